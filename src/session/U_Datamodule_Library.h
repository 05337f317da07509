#pragma once
// The session module shared by every window: the database component
// Database1 (alias Data_Base), its set-up on a self-made connection, the
// session's current company, the language dispatcher and the grid styles.

#include <QObject>
#include <QStringList>

namespace data { class Database; }
namespace ui { class LanguageDispatcher; }

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    data::Database *Database1 = nullptr;
    ui::LanguageDispatcher *siLangDispatcher_Main = nullptr;

    //! The parameter list Database1 starts with (account and password from the settings).
    static QStringList designTimeParams();

    //! Makes the company the session's current company on the server.
    void SetEmpresa(double codigo_empresa);

    void DataModuleCreate();
    void Database1AfterConnect(data::Database &sender);
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TDataModule_Library *DataModule_Library;
