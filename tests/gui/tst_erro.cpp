// The error window: the server's translation of failed statements, the
// clipboard text, the ways to close it, and the online-accounting sequence
// that lists the recorded inconsistencies and clears them again.
#include "DataGrid.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Guard.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

//! Acts on every modal window that shows while it lives, from the event loop
//! of the window's own exec(); remembers which windows showed.
class ModalDriver {
public:
    // The callback runs inside the timer's slot, while the code that opened the window is still
    // blocked in exec(). It must therefore end by closing that window, or the test never gets
    // control back.
    explicit ModalDriver(std::function<void(QWidget *)> act) : m_act(std::move(act))
    {
        // The lambda captures this without a context object. That holds because the timer is a
        // member: it dies with the driver and takes the connection along.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // The timer keeps ticking while a window stays open, so this check gives each window a
            // single call. A window object that closes and shows again under the same driver is
            // not acted on twice.
            if (!modal || modal == m_current)
                return;
            // Set before the callback runs. A callback may spin the event loop itself, as the
            // Enter case in closing() does, and a tick arriving then must find the window already
            // handled.
            m_current = modal;
            shown << modal->objectName();
            m_act(modal);
        });
        m_timer.start(10);
    }

    QStringList shown;

private:
    std::function<void(QWidget *)> m_act;
    // A QPointer turns null when the window is deleted, so a later window that happens to get the
    // same address still counts as new.
    QPointer<QWidget> m_current;
    QTimer m_timer;
};

void screenshot(QWidget *window, const QString &name)
{
    // Saves pictures only when the environment variable names a directory; an ordinary run writes
    // nothing.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

//! Runs a statement the way a window's handler does: inside the guard, so a
//! failure reaches the installed error hook.
void runGuarded(const QString &statement)
{
    ui::guarded([&] {
        data::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({statement});
        query.execSql();
    });
}

QString clipboardAfterCopy()
{
    F_Erro->Copiarinformaestcnicas1Click();
    return QGuiApplication::clipboard()->text();
}

//! The raw message as the clipboard's technical part holds it.
QString technicalMessage()
{
    // Goes through the real copy command, so each call also replaces what the clipboard held.
    const QString text = clipboardAfterCopy();
    const QString banner = QStringLiteral("****** Mensagem Técnica ******\r\n");
    // Takes everything after the second banner and drops the final CR LF that the copy adds, so
    // line breaks inside the message survive. The text must contain the banner, because the
    // position is not checked.
    return text.mid(text.indexOf(banner) + banner.size()).chopped(2);
}

// The demo's cattle unit 3 keeps its accounting online and holds three
// inconsistent open documents; account 1029 is posted to by one of them.
const QString ProvokeCtbOnline =
    QStringLiteral("update velqa_fis.conta_contabil set natureza_custo = 'I' where codigo_conta_contabil = 1029");

} // namespace

class TestErro : public QObject {
    Q_OBJECT
    QSqlDatabase db;

    int pendingCompanies() { return scalar(db, "select count(*) from velqa_fis.pkg_inconsistencia_contabil__pendentes()").toInt(); }
    int recordedRows() { return scalar(db, "select count(*) from velqa_fis.inconsistencia_contabilizacao").toInt(); }

    //! Shows an error through Translate and closes the window with OK.
    QString translateAndClose(const std::exception &error)
    {
        // Stays empty if Translate opens no window, since only the driver's callback fills it.
        QString memo;
        ModalDriver driver([&](QWidget *window) {
            memo = F_Erro->Memo1->toPlainText();
            F_Erro->SpeedButton1->click();
            Q_UNUSED(window);
        });
        // Blocks until the driver has clicked OK. The memo is thus read while the window is still
        // open, and returned after it has closed.
        F_Erro->Translate(nullptr, error);
        return memo;
    }

private Q_SLOTS:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        db = TestDatabase::fresh(Template::Demo);
        DataModule_Library = new TDataModule_Library;
        DataModule_Library->Database1->attach(db);
        F_Erro = new TF_Erro;
        // Installed last, once the error window and the data module that the hook may need both
        // exist.
        ui::setErrorHook(TranslateError);
    }
    void cleanup()
    {
        // Teardown starts with the hook, so that no late error reaches the window deleted next.
        // The connection handle is released before the databases are dropped.
        ui::setErrorHook({});
        delete F_Erro;
        F_Erro = nullptr;
        delete DataModule_Library;
        db = {};
        TestDatabase::dropAll();
    }

    void translation_data()
    {
        QTest::addColumn<QString>("statement"); // a failing save; empty: throw `raised` instead
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<QString>("rawPart");

        QTest::newRow("duplicate key")
            << "insert into velqa_fis.empresa (codigo_empresa, razao_social) values (3, 'Outra')" << ""
            << "Registro duplicado em" << "duplicate key value violates unique constraint";
        QTest::newRow("row still referenced")
            << "delete from velqa_fis.empresa where codigo_empresa = 3" << ""
            << "Não é possível excluir este registro" << "violates foreign key constraint";
        QTest::newRow("required column")
            << "insert into velqa_fis.empresa (codigo_empresa, razao_social) values (11, null)" << ""
            << "Campo obrigatório não informado" << "violates not-null constraint";
        QTest::newRow("check rule")
            << "update velqa_fis.documento_contabil set situacao = 'X' where codigo_empresa = 3 and chave = 3901" << ""
            << "Valor inválido em" << "violates check constraint";
        // Not a database error: the server still has the last word.
        QTest::newRow("plain error the server knows")
            << "" << "deadlock detected while saving" << "A operação foi cancelada" << "deadlock detected while saving";
        // The accounting sequence is chosen by the marker in capitals. In lower case the text
        // takes the ordinary path, so the shown and the technical message both begin with it.
        QTest::newRow("marker in lower case is an ordinary error")
            << "" << "ctb_online: falhou" << "ctb_online: falhou" << "ctb_online: falhou";
    }
    void translation()
    {
        QFETCH(QString, statement);
        QFETCH(QString, raised);
        QFETCH(QString, shownStart);
        QFETCH(QString, rawPart);

        QString memo;
        QString technical;
        ModalDriver driver([&](QWidget *) {
            memo = F_Erro->Memo1->toPlainText();
            // Read while the window is open, which also shows that copying works before it is
            // closed.
            technical = technicalMessage();
            screenshot(F_Erro, QStringLiteral("erro-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
            F_Erro->SpeedButton1->click();
        });
        // Both branches enter through the guard and the installed hook. The first throws a plain
        // exception, the second lets the database refuse a statement.
        if (statement.isEmpty())
            ui::guarded([&] { throw std::runtime_error(raised.toStdString()); });
        else
            runGuarded(statement);

        // Exactly one window: the error must be neither swallowed nor reported twice.
        QCOMPARE(driver.shown, QStringList{"F_Erro"});
        QVERIFY2(memo.startsWith(shownStart), qPrintable(memo));
        QVERIFY2(technical.contains(rawPart), qPrintable(technical));
        // Ordinary errors must not start the accounting sequence, so no inconsistency may have
        // been recorded.
        QCOMPARE(recordedRows(), 0);
    }

    // The server cannot translate once the connection is gone: the window
    // says so in Portuguese and keeps the server's text as the technical one.
    void lostConnectionInTheModulesOwnWords()
    {
        // A second connection is needed because the statement ends every other backend of this
        // database. It spares only its own, through pg_backend_pid(), and the connection under
        // test is among those that go.
        QSqlDatabase admin = TestDatabase::connect(QStringLiteral("admin"));
        exec(admin, "select pg_terminate_backend(pid) from pg_stat_activity "
                    "where datname = current_database() and pid <> pg_backend_pid()");
        QString memo;
        QString technical;
        ModalDriver driver([&](QWidget *) {
            memo = F_Erro->Memo1->toPlainText();
            technical = technicalMessage();
            F_Erro->SpeedButton1->click();
        });
        // What fails here is the dead connection, met when the statement is sent.
        runGuarded(QStringLiteral("update velqa_fis.empresa set cidade = 'Chapecó' where codigo_empresa = 1"));

        QCOMPARE(driver.shown, QStringList{"F_Erro"});
        QCOMPARE(memo, TF_Erro::ConexaoPerdida);
        QVERIFY2(technical.contains(QLatin1String("connection")), qPrintable(technical));   // the server's own text
    }

    void clipboard_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one line") << "Falha na gravação"
                                  << "****** Mensagem Exibida ******\r\nFalha na gravação\r\n\r\n\r\n"
                                     "****** Mensagem Técnica ******\r\nFalha na gravação\r\n";
        // The shown part turns the line feed into CR LF, while the technical part keeps the bare
        // line feed of the original message. Split at CR LF, the text has seven lines: banner, two
        // message lines, two blank ones, banner, and the raw message as one.
        QTest::newRow("two lines: seven lines in all")
            << "Primeira linha\nSegunda linha"
            << "****** Mensagem Exibida ******\r\nPrimeira linha\r\nSegunda linha\r\n\r\n\r\n"
               "****** Mensagem Técnica ******\r\nPrimeira linha\nSegunda linha\r\n";
    }
    void clipboard()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        translateAndClose(std::runtime_error(message.toStdString()));
        // Copied after the window has closed, so the window has to keep both messages beyond its
        // exec().
        QCOMPARE(clipboardAfterCopy(), expected);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK button") << "ok";
        QTest::newRow("Enter in the memo") << "enter";
        QTest::newRow("Fechar in the memo's menu") << "menu";
    }
    void closing()
    {
        QFETCH(QString, how);
        ModalDriver driver([&](QWidget *) {
            if (how == u"ok")
                QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
            else if (how == u"enter") {
                // A key press needs an active window with focus in the memo. The wait runs the
                // event loop, and a failed check in here leaves only the callback, not the test.
                F_Erro->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(F_Erro));
                QCOMPARE(QApplication::focusWidget(), F_Erro->Memo1);
                QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
            }
            else
                F_Erro->Fechar1->trigger();
        });
        // Keeps a failing case from hanging: after three seconds the window is rejected, and the
        // Accepted check below then fails. F_Erro as context cancels the timer when cleanup()
        // deletes the window first.
        QTimer::singleShot(3000, F_Erro, &QDialog::reject); // a window that did not close
        F_Erro->Translate(nullptr, std::runtime_error("Falha"));
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Falha")); // Enter added no line
    }

    void ctbOnlineListsAndClears()
    {
        DataModule_Library->SetEmpresa(3);
        // Leaves a known message in the window. The checks at the end use it to prove that the
        // accounting error did not overwrite it.
        translateAndClose(std::runtime_error("Mensagem anterior"));

        // Starts at -1 so that a list that never opened differs from one that opened empty.
        int listed = -1;
        QStringList especies;
        QString footer;
        ModalDriver driver([&](QWidget *window) {
            auto *list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(window);
            // An unexpected window is closed so the test can go on; its name is already in
            // driver.shown and fails the comparison below.
            if (!list) {
                window->close();
                return;
            }
            listed = list->Q_Inconsistencia->rowCount();
            for (int row = 0; row < listed; ++row)
                especies << list->Q_Inconsistencia->value(row, list->Q_Inconsistencia->fieldIndex("ESPECIE")).toString();
            footer = list->cxGrid1->footerText(list->cxGrid1DBTableView1CODIGO_EMPRESA);
            QCOMPARE(recordedRows(), 3); // recorded while the list shows
            screenshot(window, QStringLiteral("inconsistencias"));
            list->B_Sair->click();
        });
        runGuarded(ProvokeCtbOnline);

        QCOMPARE(driver.shown, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
        // The refused change touches an account used by one document, yet all three of the
        // company's inconsistent documents are listed.
        QCOMPARE(listed, 3);
        QCOMPARE(especies, (QStringList{"NF-e de Entrada", "Ajuste de Estoque", "Rateio de Energia"}));
        QCOMPARE(footer, QStringLiteral("Total:3"));
        // The three rows seen while the list was open are gone once it closes, and so is the
        // company's pending mark.
        QCOMPARE(recordedRows(), 0);
        QCOMPARE(pendingCompanies(), 0);
        // The accounting error's own text is neither shown nor kept.
        QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Mensagem anterior"));
        QCOMPARE(technicalMessage(), QStringLiteral("Mensagem anterior"));
    }

    void ctbOnlineWithNothingRecordedShowsNothing()
    {
        // A company marked pending whose documents are in order records nothing.
        exec(db, "select pg_advisory_lock_shared(74820, 1)");
        // The shared advisory lock taken above is what makes the company count as pending. It
        // belongs to the session, not to a transaction, so it stays until it is released
        // explicitly or the connection ends.
        QCOMPARE(pendingCompanies(), 1);
        ModalDriver driver([](QWidget *window) { window->close(); });
        // The marker is found behind a prefix and in an exception that is not a DatabaseError, so
        // the text alone decides the path.
        F_Erro->Translate(nullptr, std::runtime_error("ORA-20001: CTB_ONLINE: nada a listar"));
        // Gives the 10 ms timer a few more ticks, to catch a modal window that Translate might
        // have left open on returning.
        QTest::qWait(30);
        QCOMPARE(driver.shown, QStringList());
        QCOMPARE(pendingCompanies(), 0); // cleared all the same
    }

    void ctbOnlineFailures_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<int>("pendingAfter");
        // The two cases fix the order of the sequence: a failure while recording leaves the
        // company pending (1), whereas a failure after it, on creating the window, still clears
        // the mark (0).
        QTest::newRow("recording fails: nothing cleared")
            << "velqa_fis.pkg_inconsistencia_contabil__grava_inconsistencia" << 1;
        QTest::newRow("the window cannot be created: cleared all the same")
            << "velqa.pkg_velqa__get_empresa" << 0;
    }
    void ctbOnlineFailures()
    {
        QFETCH(QString, broken);
        QFETCH(int, pendingAfter);

        data::DatabaseError refused(QString{});
        try {
            // Runs without the guard, so the exception arrives here and not at the hook, which
            // would already have started the sequence.
            runStatement(ProvokeCtbOnline);
            QFAIL("the change was not refused");
        } catch (const data::DatabaseError &error) {
            refused = error;
        }
        QVERIFY(refused.message().contains(u"CTB_ONLINE"));
        // Renaming makes the next call to the function fail. It is done after the refusal, so that
        // the statement itself still ran with every function in place.
        exec(db, QStringLiteral("alter function %1 rename to quebrada").arg(broken));

        ModalDriver driver([](QWidget *window) { window->close(); });
        // Translate lets the failure of its own sequence out to its caller, and opens no window
        // for it.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, F_Erro->Translate(nullptr, refused));
        QCOMPARE(driver.shown, QStringList());
        QCOMPARE(pendingCompanies(), pendingAfter);
    }

private:
    // The counterpart of runGuarded for tests that need the exception itself.
    static void runStatement(const QString &statement)
    {
        data::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({statement});
        query.execSql();
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
