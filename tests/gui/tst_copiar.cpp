// The copy dialog on the demo data, opened by the main window's copy command:
// its refusals, the confirmation naming the new start, the copy made by the
// database (a new open period with every detail row, the source untouched),
// the wait window laid over the main window once, and a copy the server
// refuses.
#include "Database.h"
#include "DbLookupComboBox.h"
#include "Guard.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioCopiar.h"
#include "U_Wait.h"

#include <QPlainTextEdit>
#include <functional>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

//! The detail tables of a period.
const QStringList DetailTables = {
    QStringLiteral("base_custo_linha"), QStringLiteral("base_custo_mercado"), QStringLiteral("produto_mercado"),
    QStringLiteral("base_custo_grupo"), QStringLiteral("base_custo_uf"),      QStringLiteral("base_custo_referencia"),
};

//! Records the wait windows shown and where.
class WaitWatcher : public QObject {
public:
    // Screen geometry at each show event, in order of showing. An empty list means that no wait
    // window appeared while the filter was installed.
    QList<QRect> shown;

protected:
    // Installed on the application, so it sees the events of other objects before they do. It
    // returns false to let each event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TF_Wait *>(watched))
            shown << static_cast<QWidget *>(watched)->geometry();
        return false;
    }
};

} // namespace

// Each test prepares rows through m_checker, lets copy() drive the dialog, and then compares the
// recorded messages and the committed rows. Since the checks use a session apart from the
// application's, a copy left uncommitted would count as not made.
class TestCopiar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void confirmedCopyStartsTheNextPeriod_data();
    void confirmedCopyStartsTheNextPeriod();
    void answeringNoWritesNothing();
    void copyIntoAnotherUnitStartsThatUnitsPeriod();
    void refusedCopyShowsTheErrorAndWritesNothing();

private:
    //! Opens the dialog on a period of the main window's list, picks the
    //! destination unit and presses "&Copiar"; the dialog is then closed.
    void copy(double period, double destination);
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }
    //! Per detail table: rows of the period and the sum of their keys.
    QStringList details(double period)
    {
        // Each entry reads "count/key sum", for example "3/60" for three rows with the keys 10, 20
        // and 30; a table without rows gives "0/0". Copied rows get keys of their own, so a good
        // copy has the same count and another sum.
        QStringList result;
        for (const QString &table : DetailTables)
            result << stored(QStringLiteral("select count(*) || '/' || coalesce(sum(id_%1), 0) from velqa_cst.%1"
                                            " where id_base_custo = %2")
                                 .arg(table)
                                 .arg(period))
                          .toString();
        return result;
    }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }

    // The session handed to the data module, on which the windows under test work.
    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    // Created by copy() and deleted by cleanup(), so it is still there for checks after the dialog
    // has closed.
    TF_ParametrosCusteio *m_main = nullptr;
    // Every message box request since init, questions and errors alike, in the order they came.
    QList<ui::MessageBox::Request> m_asked;
    //! Called with the copy dialog just before "&Copiar" is pressed.
    std::function<void(QWidget *)> m_beforeCopy;
    // Reply given to boxes that offer more than an Ok button. A test that wants a refusal sets it
    // before calling copy().
    int m_answer = ui::mrYes;
    QStringList m_errors;
    // Whether the dialog was still visible right after "&Copiar" was pressed. It stays false if
    // the dialog callback did not get that far.
    bool m_stayedOpen = false;
};

void TestCopiar::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Builds the database, the data module and the hooks anew for each row. The module gets its
// connection before SetEmpresa is called on it.
void TestCopiar::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    m_errors.clear();
    m_beforeCopy = {};
    m_answer = ui::mrYes;
    // Answers in place of the user, so no box waits for a click. A box with only an Ok button gets
    // mrOk; others get m_answer.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return request.buttons == ui::MessageBox::Ok ? int(ui::mrOk) : m_answer;
    });
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    DataModule_Library->SetEmpresa(2);
}

// The order matters: the window goes before the data module whose database it uses. Both database
// handles are then cleared, because Qt wants no handle left on a connection that is being removed.
// F_Erro is null in the tests that do not create it, and deleting null does nothing.
void TestCopiar::cleanup()
{
    delete m_main;
    m_main = nullptr;
    delete F_Erro;
    F_Erro = nullptr;
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

void TestCopiar::copy(double period, double destination)
{
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), period));
    m_stayedOpen = false;
    // Registered before the click on btnCopiar, because that click returns only when the dialog
    // has closed again. What happens inside the dialog must therefore be in this callback.
    whenModal(m_main, [this, destination](QWidget *window) {
        auto *dialog = qobject_cast<TF_ParametrosCusteioCopiar *>(window);
        QVERIFY(dialog);
        dialog->cmbEmpresa->setKeyValue(destination);
        // Choosing the unit must also move the dialog's own query to it, not just change the text
        // shown.
        QCOMPARE(dialog->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), destination);
        if (m_beforeCopy)
            m_beforeCopy(dialog);
        dialog->SpeedButton1->click();
        // Read before B_Sair closes the dialog; afterwards it would be false in every case.
        m_stayedOpen = dialog->isVisible();
        dialog->B_Sair->click();
    });
    m_main->btnCopiar->click();
}

// Each row gives a source period, a destination unit, an optional statement that sets up the case,
// and the one message expected.
void TestCopiar::refusals_data()
{
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("destination");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("message");

    const QString notClosed = QStringLiteral("O parâmetro com data de vigência em %1, ainda não foi encerrado. Efetue o"
                                             " fechamento antes de fazer a cópia.");
    // Unit 6 has periods in the demo data, so they are deleted first to reach this refusal.
    QTest::newRow("destination without periods") << 223.0 << 6.0
                                                 << "delete from velqa_cst.base_custo where id_unidade = 6"
                                                 << "Não existem parâmetros para está unidade!";
    // Period 224 belongs to unit 2 and is open, so it blocks a copy into its own unit.
    QTest::newRow("the source is its unit's open period") << 224.0 << 2.0 << "" << notClosed.arg("01/12/2026");
    // Source and destination both have an open period. The message names 01/12/2024, the
    // destination's, and not the source's 01/12/2026.
    QTest::newRow("open source onto a unit with an open period") << 224.0 << 7.0 << ""
                                                                 << notClosed.arg("01/12/2024");
    QTest::newRow("destination has another open period") << 223.0 << 7.0 << "" << notClosed.arg("01/12/2024");
    // Ending period 712 on 31/12/2024 removes the open period that gives the refusal of the row
    // above. The check behind it then answers, and names the last period's start and end.
    QTest::newRow("no destination period at the source's start")
        << 223.0 << 7.0
        << "update velqa_cst.base_custo set data_final = '2024-12-31' where id_base_custo = 712"
        << "Não existem parâmetros para esta data, o último parâmetro vigente está dentro do período01/12/2024"
           " à 31/12/2024";
}

// Runs the copy and checks that a refusal shows one error box, asks for no confirmation, leaves
// the dialog open and adds no period.
void TestCopiar::refusals()
{
    QFETCH(double, period);
    QFETCH(double, destination);
    QFETCH(QString, prepare);
    QFETCH(QString, message);
    if (!prepare.isEmpty())
        exec(m_checker, prepare);
    // Counted after the preparation, so that rows deleted by it do not look like an effect of the
    // copy.
    const int periods = stored(QStringLiteral("select count(*) from velqa_cst.base_custo")).toInt();

    copy(period, destination);

    QCOMPARE(askedTexts(), QStringList{message});
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
    QVERIFY(m_stayedOpen);
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo")).toInt(), periods);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestCopiar::confirmedCopyStartsTheNextPeriod_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::newRow("wait window laid over the main window") << false;
    QTest::newRow("wait window already showing") << true;
}

void TestCopiar::confirmedCopyStartsTheNextPeriod()
{
    QFETCH(bool, waiting);
    // Unit 2 without its open December: its last period, 223, ends on 30/11/2026.
    exec(m_checker, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo = 224"));
    // Taken before the copy, to serve both as the pattern for the new rows and as proof that the
    // source did not change.
    const QStringList source = details(223);
    const QString sourceRow = stored(QStringLiteral("select b::text from velqa_cst.base_custo b where id_base_custo = 223"))
                                  .toString();
    TF_Wait *earlier = nullptr;
    // Puts up a wait window beforehand, as if another step had already opened one. The copy must
    // then use it and leave it in place.
    if (waiting) {
        earlier = F_Wait = new TF_Wait;
        F_Wait->show();
    }
    // Runs when the test function ends, also after a failed check, so a wait window does not pass
    // on to the next row.
    const auto dropWait = qScopeGuard([] {
        delete F_Wait;
        F_Wait = nullptr;
    });
    WaitWatcher watcher;
    qApp->installEventFilter(&watcher);

    copy(223, 2);
    // Removed before the checks, so the list holds only what was shown during the copy.
    qApp->removeEventFilter(&watcher);

    // The proposed start is the day after the unit's last end: 30/11/2026 gives 01/12/2026.
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Será inserido um parâmetro com o período de vigência inicial em"
                                                      " 01/12/2026. Confirma a operação ?")});
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Question);
    QVERIFY(m_stayedOpen); // and no message after the copy
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));

    // A new open period of the unit from 01/12/2026, with copies of every detail row.
    const double created = stored(QStringLiteral("select id_base_custo from velqa_cst.base_custo where id_unidade = 2"
                                                 " and data_inicial = '2026-12-01'"))
                               .toDouble();
    // If no such period was found, the empty result converts to 0 and fails here too.
    QVERIFY(created > 1024);
    // Nulls are turned into words, so an open end and a missing data_apuracao can be compared as
    // text. The expected text takes mod_abate from the source row, since the copy must carry it
    // over.
    QCOMPARE(stored(QStringLiteral("select periodo || ' ' || coalesce(data_final::text, 'aberto') || ' '"
                                   " || coalesce(data_apuracao::text, 'não apurado') || ' ' || mod_abate::float"
                                   " from velqa_cst.base_custo where id_base_custo = %1")
                        .arg(created))
                 .toString(),
             stored(QStringLiteral("select '12/2026 aberto não apurado ' || mod_abate::float from velqa_cst.base_custo"
                                   " where id_base_custo = 223"))
                 .toString());
    const QStringList copied = details(created);
    for (int i = 0; i < DetailTables.size(); ++i) {
        // The part before the slash is the row count, which must match. The key sum must differ
        // unless the table had no rows for the source, where both sides are "0/0".
        QCOMPARE(copied[i].section(u'/', 0, 0), source[i].section(u'/', 0, 0));
        QVERIFY2(source[i].startsWith(QLatin1String("0/")) || copied[i] != source[i], qPrintable(DetailTables[i]));
    }
    // Keeps the loop from passing on empty tables alone: the source must have rows at least in
    // base_custo_linha.
    QVERIFY(!source.first().startsWith(QLatin1String("0/")));
    // The source is as it was.
    QCOMPARE(details(223), source);
    // The whole row is compared as text, so a change in any of its columns would show.
    QCOMPARE(stored(QStringLiteral("select b::text from velqa_cst.base_custo b where id_base_custo = 223")).toString(),
             sourceRow);
    // The list is not refreshed by the copy.
    QVERIFY(!m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), created));

    if (waiting) {
        QVERIFY(watcher.shown.isEmpty());
        QCOMPARE(F_Wait, earlier);
        QVERIFY(F_Wait->isVisible());
    } else {
        // The wait window starts 20 pixels below the top of the main window's frame and is 20 less
        // tall, so the bottom edges meet: a frame of 800 by 600 at y 100 gives 800 by 580 at y
        // 120. The list has one entry, so it was shown once.
        const QRect main = m_main->frameGeometry();
        QCOMPARE(watcher.shown, (QList<QRect>{QRect(main.x(), main.y() + 20, main.width(), main.height() - 20)}));
        // A wait window opened by the copy is also removed by it, and the pointer is cleared.
        QVERIFY(!F_Wait);
    }
}

void TestCopiar::answeringNoWritesNothing()
{
    exec(m_checker, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo = 224"));
    m_answer = ui::mrNo;
    copy(223, 2);
    QCOMPARE(askedTexts().size(), 1);
    QVERIFY(m_stayedOpen);
    // With 224 deleted there is no period of unit 2 from this date on, so a row found here could
    // only come from the copy.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo where id_unidade = 2"
                                   " and data_inicial >= '2026-12-01'"))
                 .toInt(),
             0);
    QVERIFY(!F_Wait);
}

// The source is unit 2's period and the destination is unit 3, so the new period must belong to
// the unit chosen in the dialog.
void TestCopiar::copyIntoAnotherUnitStartsThatUnitsPeriod()
{
    // Unit 3 without its open December: its last period ends on 30/11/2026.
    exec(m_checker, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo in (224, 324)"));
    copy(223, 3);
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Será inserido um parâmetro com o período de vigência inicial em"
                                                      " 01/12/2026. Confirma a operação ?")});
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Lists the units having a period from that date. The result "3" means one new period for unit
    // 3 and none for unit 2, which is why 224 had to be deleted as well.
    QCOMPARE(stored(QStringLiteral("select string_agg(id_unidade::text, ',') from velqa_cst.base_custo"
                                   " where data_inicial = '2026-12-01' and id_unidade in (2, 3)"))
                 .toString(),
             QStringLiteral("3"));
}

// A trigger makes the server refuse rows of one detail table, to show that a failed copy leaves
// neither a period nor detail rows behind.
void TestCopiar::refusedCopyShowsTheErrorAndWritesNothing()
{
    exec(m_checker, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo = 224"));
    exec(m_checker, QStringLiteral("create function tst_recusa() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'Cópia recusada pelo teste'; end $$"));
    exec(m_checker, QStringLiteral("create trigger tst_recusa before insert on velqa_cst.base_custo_referencia"
                                   " for each row execute function tst_recusa()"));
    F_Erro = new TF_Erro;
    // Replaces the collecting hook of init, so the error goes to the F_Erro window and m_errors
    // stays empty in this test.
    ui::setErrorHook(TranslateError);
    const int lines = stored(QStringLiteral("select count(*) from velqa_cst.base_custo_linha")).toInt();
    QString shown;
    bool waitWindowGone = false;
    // copy() calls this just before it presses the button, so the inner callback is already
    // waiting when the error window opens. The captured locals outlive both callbacks because
    // copy() returns only after the dialog has closed.
    m_beforeCopy = [&shown, &waitWindowGone](QWidget *copyDialog) {
        // The error window opens over the copy dialog, the wait window already gone.
        whenModal(copyDialog, [&shown, &waitWindowGone](QWidget *window) {
            QCOMPARE(window, F_Erro);
            shown = F_Erro->Memo1->toPlainText();
            // Noted while the error window is still open; a check after copy() could not tell
            // whether the wait window had gone before or after it.
            waitWindowGone = !F_Wait;
            F_Erro->close();
        });
    };
    copy(223, 2);

    QVERIFY2(shown.contains(QStringLiteral("Cópia recusada pelo teste")), qPrintable(shown));
    QVERIFY(waitWindowGone);
    QVERIFY(m_stayedOpen);
    QVERIFY(!F_Wait);
    // The refusal must also end the transaction, or the application's session could not go on
    // working.
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo where id_unidade = 2"
                                   " and data_inicial >= '2026-12-01'"))
                 .toInt(),
             0);
    // Counts the rows of every period, so lines left under a period that was itself removed would
    // be found too.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_linha")).toInt(), lines);
}

QTEST_MAIN(TestCopiar)
#include "tst_copiar.moc"
