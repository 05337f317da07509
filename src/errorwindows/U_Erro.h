#pragma once
// U_Erro: TF_Erro, the window every unhandled error of the module ends in.
// Translate asks the server for a message the user understands and shows it;
// errors of the online accounting ("CTB_ONLINE") list the accounting
// inconsistencies instead.

#include "LazyBuild.h"

#include <QDialog>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    //! With ui::Build::OnFirstUse the widgets are built by the first
    //! Translate() or showing (see LazyBuild.h).
    explicit TF_Erro(QWidget *parent = nullptr, ui::Build build = ui::Build::Now);
    //! Builds the widgets unless they are built already.
    void ensureBuilt();
    void setVisible(bool visible) override;
    ~TF_Erro() override;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    //! Shows the server's message for the error modally, or records, lists
    //! and clears the accounting inconsistencies when the error's text holds
    //! "CTB_ONLINE". Failures of the accounting sequence propagate.
    void Translate(QObject *Sender, const std::exception &E);

    //! What the window shows for an error when the connection to the
    //! server has been lost (the server cannot translate it then).
    static const QString ConexaoPerdida;

    void SpeedButton1Click();
    //! Puts the shown message and the raw message on the clipboard.
    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void showTranslated(const QString &message);
    void processAccountingInconsistencies();

    QString sMensagemTecnica;
    bool m_built = false;
};

//! The shared instance, created when the module loads and freed by LibExit.
extern TF_Erro *F_Erro;

//! The module's handler of unhandled errors, for ui::setErrorHook: F_Erro's
//! Translate (a plain error box while there is no F_Erro).
void TranslateError(const std::exception &E);
