/*
 * Sets up the session's database component and prepares a connection once it is made. The
 * constructor gives Database1 its alias, parameters and afterConnect hook, then loads the grid
 * texts. On connecting, the hook enables the role, sets the NLS parameters and selects the
 * company, in that order. Queries reach the connection through the alias, not through a pointer.
 */
#include "U_Datamodule_Library.h"

#include "Database.h"
#include "GridLocalizer.h"
#include "LanguageDispatcher.h"
#include "Query.h"
#include "Settings.h"

#include <QLocale>

// The constructor does not fill this pointer in; the destructor clears it when it points to the
// object being destroyed, so a second instance can come and go without harm to it.
TDataModule_Library *DataModule_Library = nullptr;

namespace {
const QString kDataBase = QStringLiteral("Data_Base");
}

TDataModule_Library::TDataModule_Library(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new ui::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Database1 = new data::Database(kDataBase, this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(designTimeParams());
    Database1->afterConnect = [this](data::Database &db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // The Database child detaches (a borrowed connection is only dropped) in its destructor.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QStringList TDataModule_Library::designTimeParams()
{
    const session::Settings settings = session::Settings::load();
    // Entries are NAME=VALUE texts. Account and password are fixed here, when the module is
    // constructed, while the role password is read again at each connection. DEFAULT COMPANY is
    // read back by Database1AfterConnect().
    QStringList params = {
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    return params;
}

void TDataModule_Library::DataModuleCreate()
{
    ui::GridLocalizer::loadBesideExecutable();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    data::Query q;
    q.setDatabaseName(kDataBase);
    q.setSql({QStringLiteral("BEGIN VELQA.PKG_VELQA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSql();
}

void TDataModule_Library::Database1AfterConnect(data::Database &sender)
{
    // One query object serves the three statements in turn. The role comes first so that the two
    // calls into the VELQA schema run with it enabled.
    data::Query q;
    q.setDatabaseName(sender.databaseName());

    // The role password is handed to the server only; it never reaches a log.
    q.setSql({QStringLiteral("SET ROLE VELQA_USER IDENTIFIED BY ") + session::Settings::load().rolePassword});
    q.execSql();

    q.setSql({QStringLiteral("BEGIN VELQA.SET_NLS_PARAMETERS; END;")});
    q.execSql();

    bool ok = false;
    // The text is read by the rules of the default locale. "1" gives company 1; an empty or
    // non-numeric text leaves ok false and also ends at company 1.
    double empresa = QLocale().toDouble(sender.param(QStringLiteral("DEFAULT COMPANY")), &ok);
    if (!ok)
        empresa = 1;
    q.setSql({QStringLiteral("BEGIN VELQA.PKG_VELQA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}
