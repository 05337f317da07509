// The costing module's main window on the demo database: the head offices and
// the preselection of the session company's head office, the unit filter of
// the company structure, the period list's order, counts and formats, the
// period rules of every save, and a save cut off by a lost connection.
#include "C_DetailGrid5.h"
#include "DataGrid.h"
#include "Database.h"
#include "DbLookupComboBox.h"
#include "Field.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Leaves the query at its end, so a caller that needs a current row must locate one again
// afterwards.
QList<double> columnValues(data::Query &query, const QString &field)
{
    QList<double> values;
    for (query.first(); !query.eof(); query.next())
        values << query.fieldByName(field).asFloat();
    return values;
}

// Drops the time of day and turns null into an invalid QDate. An open period therefore compares
// equal to QDate(), which the test rows also use for "no end date".
QDate date(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDateTime().date();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row that saves or deletes periods
// leaves nothing behind for the next. The tests act through the window and its MainTable, then
// judge the result through m_checker, the recorded message boxes and the state of the dataset.
class TestParametrosCusteio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void headOfficeOfTheSessionCompanyIsPreselected_data();
    void headOfficeOfTheSessionCompanyIsPreselected();
    void unitFilterOfTheCompanyStructure_data();
    void unitFilterOfTheCompanyStructure();
    void periodListShowsCountsAndFormats();
    void periodRules_data();
    void periodRules();
    void newRowGetsItsKeyAndPassesWithEmptyEnd();
    void doubleClickEditsThePeriodInTheUnitWindow();
    void deletePeriod_data();
    void deletePeriod();
    void lostConnectionDuringSaveWritesNothing();
    void shiftedPeriodKeepsItsNewStart();
    void anotherUsersChange_data();
    void anotherUsersChange();
    void headOfficeChosenAsAUserDoes_data();
    void headOfficeChosenAsAUserDoes();
    void closingAndDestroyingRunNoCloseUp();

private:
    // The checks inside open() and moveTo() return only from the helper when they fail. The test
    // is marked as failed but its body goes on.
    void open(double company);
    void selectCompany(double code);
    void moveTo(double period);
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }

    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    TF_ParametrosCusteio *m_window = nullptr;
    // The message boxes in the order they appeared, questions and errors alike. Tests compare both
    // their texts and their number.
    QList<ui::MessageBox::Request> m_asked;
    // The reply to boxes with more than an Ok button; init() resets it to Yes.
    int m_answer = ui::mrYes;
    // Runs while a question is open, before its answer goes back, so a test can change the world
    // in the middle of a save.
    std::function<void()> m_onQuestion;
};

void TestParametrosCusteio::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    // The window reaches its database through this global, so it must exist and be attached before
    // open() builds the window.
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    m_answer = ui::mrYes;
    m_onQuestion = {};
    // Replaces the real dialogs, so no box waits for a user. The lambda holds this, and cleanup()
    // takes it out again before the test object can go.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        if (request.icon == ui::MessageBox::Question && m_onQuestion)
            m_onQuestion();
        // An Ok-only box gets mrOk even in a row that answers No, so m_answer affects only real
        // choices.
        return request.buttons == ui::MessageBox::Ok ? int(ui::mrOk) : m_answer;
    });
    ui::setErrorHook(TranslateError);
}

// Tears down in reverse order of use: first the window, then the hooks and the data module it
// works with, then the database handles, and last the databases themselves.
void TestParametrosCusteio::cleanup()
{
    // The pointer is null when a test has already destroyed its window; deleting null does
    // nothing.
    delete m_window;
    m_window = nullptr;
    QVERIFY(!F_ParametrosCusteio);
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = m_checker = QSqlDatabase(); // the connections go with no handle left on them
    TestDatabase::dropAll();
}

void TestParametrosCusteio::open(double company)
{
    // The session company has to be set before the window is built, because the preselected head
    // office depends on it.
    DataModule_Library->SetEmpresa(company);
    m_window = new TF_ParametrosCusteio;
    QCOMPARE(F_ParametrosCusteio, m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Writes a picture only when the environment variable names a directory. Each later open() in
    // the same run overwrites it.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        m_window->grab().save(QString::fromLocal8Bit(dir) + u"/parametroscusteio.png");
}

// Sets the key and calls the close-up handler by hand, which refreshes the period list without
// opening the drop-down. headOfficeChosenAsAUserDoes covers the real gestures.
void TestParametrosCusteio::selectCompany(double code)
{
    m_window->cmbEmpresa->setKeyValue(code);
    m_window->cmbEmpresaCloseUp();
}

void TestParametrosCusteio::moveTo(double period)
{
    // locate() finds only rows in the current list, so the period must belong to a unit of the
    // selected head office.
    QVERIFY(m_window->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), period));
}

void TestParametrosCusteio::headOfficeOfTheSessionCompanyIsPreselected_data()
{
    QTest::addColumn<double>("session");
    QTest::addColumn<double>("selected");
    QTest::newRow("branch 2 selects its head office 1") << 2.0 << 1.0;
    // -1 is no company code: it tells the test to take whichever head office the query lists
    // first.
    QTest::newRow("head office 10 without branch rows: first row") << 10.0 << -1.0;
}

void TestParametrosCusteio::headOfficeOfTheSessionCompanyIsPreselected()
{
    QFETCH(double, session);
    QFETCH(double, selected);
    open(session);

    data::Query &empresas = *m_window->Q_Empresa;
    // The codes are sorted because only the set matters here, not the display order. The walk
    // moves the cursor of Q_Empresa, so the selection is read from the key value of the box below.
    QList<double> codes = columnValues(empresas, QStringLiteral("CODIGO_EMPRESA"));
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<double>{1, 6, 10}));

    if (selected < 0) {
        empresas.first();
        selected = empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    }
    QVERIFY(m_window->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), selected));
    QCOMPARE(m_window->cmbEmpresa->keyValue().toDouble(), selected);
    QCOMPARE(m_window->pgParametros->currentWidget(), m_window->tbPeriodo);
    // isHidden() reports the widget's own flag, so the result does not depend on whether the page
    // around the button is showing.
    QVERIFY(!m_window->btnCopiar->isHidden());
    QVERIFY(m_window->B_Novo->isHidden());
}

void TestParametrosCusteio::unitFilterOfTheCompanyStructure_data()
{
    QTest::addColumn<double>("company");
    QTest::addColumn<QList<double>>("units");
    // Expected units must be in ascending order without repeats, because the test compares them
    // with a sorted list stripped of duplicates.
    QTest::newRow("branches, not the affiliate nor the inactive one") << 1.0 << QList<double>{2, 3, 4, 5};
    QTest::newRow("a head office without branch rows lists its own") << 10.0 << QList<double>{10};
    QTest::newRow("an affiliate head office without units") << 6.0 << QList<double>{};
}

void TestParametrosCusteio::unitFilterOfTheCompanyStructure()
{
    QFETCH(double, company);
    QFETCH(QList<double>, units);
    open(2);
    selectCompany(company);

    data::Query &periods = *m_window->MainTable;
    // The demo data holds 24 periods for each listed unit: four branches give 96 rows, company 10
    // gives 24, and company 6 gives an empty list.
    QCOMPARE(periods.recordCount(), int(units.size()) * 24);
    QList<double> listed = columnValues(periods, QStringLiteral("ID_UNIDADE"));
    // Newest first; one start date lists its units in order.
    QDateTime previousStart;
    // Has no meaning until previousStart is valid, that is, from the second row on.
    double previousUnit = 0;
    for (periods.first(); !periods.eof(); periods.next()) {
        const QDateTime start = periods.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime();
        const double unit = periods.fieldByName(QStringLiteral("ID_UNIDADE")).asFloat();
        if (previousStart.isValid()) {
            // Equal starts are allowed, but then the unit must strictly grow. A unit listed twice
            // for one start date fails as well as a wrong order.
            QVERIFY(start <= previousStart);
            if (start == previousStart)
                QVERIFY(unit > previousUnit);
        }
        previousStart = start;
        previousUnit = unit;
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. For company 1
    // it reduces 96 values to 2, 3, 4, 5.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    QCOMPARE(listed, units);
}

void TestParametrosCusteio::periodListShowsCountsAndFormats()
{
    open(2);
    moveTo(223);
    data::Query &periods = *m_window->MainTable;
    QCOMPARE(periods.fieldByName(QStringLiteral("QUANTIDADE_GERADOS")).asInteger(), 21);
    QCOMPARE(periods.fieldByName(QStringLiteral("QUANTIDADE_FECHADAS")).asInteger(), 11);
    QCOMPARE(periods.fieldByName(QStringLiteral("DESCRICAO_UNIDADE")).asString(),
             QStringLiteral("Frigorífico de Suínos Chapecó"));
    QCOMPARE(date(periods.fieldByName(QStringLiteral("DATA_INICIAL_MES")).value()), QDate(2026, 11, 1));
    QCOMPARE(periods.fieldByName(QStringLiteral("MOD_ABATE")).displayFormat(), QStringLiteral("#,##0.00"));
    QCOMPARE(periods.fieldByName(QStringLiteral("CRITERIO_CIF")).displayFormat(), QStringLiteral("#,##0.00"));
    QCOMPARE(m_window->cxGrid1DBBandedTableView1->bandCount(), 3);

    // The list reads both counts in one go; every row agrees with the
    // routine other callers ask, open periods included.
    int openPeriods = 0;
    for (periods.first(); !periods.eof(); periods.next()) {
        // Only %4 is quoted here. The dates bring their own quotes, so that an open period can
        // pass a bare null instead of the text 'null'.
        const QString routine = QStringLiteral("select velqa_cst.pkg_base_custo__qtde_custeio(%1, %2, %3, '%4')");
        const auto dateArgument = [&periods](const char *field) {
            const data::Field &f = periods.fieldByName(QLatin1String(field));
            return f.isNull() ? QStringLiteral("null")
                              : QString(u'\'' + f.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'');
        };
        const QString arguments[] = {periods.fieldByName(QStringLiteral("ID_UNIDADE")).asString(),
                                     dateArgument("DATA_INICIAL"), dateArgument("DATA_FINAL")};
        // Adds 1 for a row without an end date and 0 otherwise.
        openPeriods += periods.fieldByName(QStringLiteral("DATA_FINAL")).isNull();
        // Pairs the kind the routine expects with the list column that must hold the same count: G
        // with QUANTIDADE_GERADOS, F with QUANTIDADE_FECHADAS.
        for (const auto &[kind, field] : {std::pair{"G", "QUANTIDADE_GERADOS"}, std::pair{"F", "QUANTIDADE_FECHADAS"}})
            QCOMPARE(periods.fieldByName(QLatin1String(field)).asInteger(),
                     scalar(m_db, routine.arg(arguments[0], arguments[1], arguments[2], QLatin1String(kind))).toInt());
    }
    // Without an open period in the list the null argument would never be tried and the loop would
    // pass without proving that case.
    QVERIFY(openPeriods > 0);
}

// The rows rest on three consecutive periods of one unit: 222 and 223 are closed, 223 running from
// 01/11/2026 to 30/11/2026, and 224 is open from 01/12/2026. An invalid newEnd clears the end
// date, which means reopening the period.
void TestParametrosCusteio::periodRules_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<double>("period");
    QTest::addColumn<QDate>("newEnd");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QDate>("openStart"); // start of the open period 224 afterwards

    // %1 is the day after the new end date: an end of 15/12/2026 announces 16/12/2026. The texts
    // are compared in full, so a changed letter or accent in the program fails the row.
    const QString shift = QStringLiteral("A data inicial do próximo período aberto 01/12/2026 será alterada para %1. "
                                         "Confirma a operação ?");
    const QString before = QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial do período!");
    const QString reopen = QStringLiteral("Atenção! Não é permitido reabrir este período, pois existe o período "
                                          "iniciado em 01/12/2026 aberto.");
    const QString later = QStringLiteral("Atenção! Não é possivel alterar a Data Final, pois existe Período "
                                         "posterior com Data Final informada!");
    // Closes 224, the only open period of this group, to set up the cases in which no open period
    // stands in the way.
    const QString close224 = QStringLiteral("update velqa_cst.base_custo set data_final = date '2026-12-31'"
                                            " where id_base_custo = 224");
    const QDate dec1(2026, 12, 1);

    // A period of a single day is valid. The open period moves backwards here, from 01/12/2026 to
    // 02/11/2026, so that no gap is left.
    QTest::newRow("end equal to start is accepted")
        << QString() << 223.0 << QDate(2026, 11, 1) << int(ui::mrYes) << QStringList{shift.arg("02/11/2026")}
        << true << QDate(2026, 11, 2);
    // The date order is checked before the question about the open period; the error is the only
    // box expected.
    QTest::newRow("end one day before start")
        << QString() << 223.0 << QDate(2026, 10, 31) << int(ui::mrYes) << QStringList{before} << false << dec1;
    QTest::newRow("moving the end shifts the open period: Yes")
        << QString() << 223.0 << QDate(2026, 12, 15) << int(ui::mrYes) << QStringList{shift.arg("16/12/2026")}
        << true << QDate(2026, 12, 16);
    // Answering No cancels the save without an error box: the question is the only message, yet
    // the save counts as not passed.
    QTest::newRow("moving the end shifts the open period: No")
        << QString() << 223.0 << QDate(2026, 12, 15) << int(ui::mrNo) << QStringList{shift.arg("16/12/2026")}
        << false << dec1;
    // 223 already has an end date, so the end of 222 can no longer move, even though the new date
    // itself would be in order.
    QTest::newRow("end changed while the next period is closed")
        << QString() << 222.0 << QDate(2026, 10, 15) << int(ui::mrYes) << QStringList{later} << false << dec1;
    QTest::newRow("reopening while another period is open")
        << QString() << 223.0 << QDate() << int(ui::mrYes) << QStringList{reopen} << false << dec1;
    // No period is open here, so the refusal comes from the closed period after 222 and carries a
    // different text from the row above.
    QTest::newRow("reopening when the next period is closed")
        << close224 << 222.0 << QDate() << int(ui::mrYes) << QStringList{later} << false << dec1;
    // With nothing after it and nothing else open, 224 may lose its end date, and no question is
    // asked.
    QTest::newRow("reopening the last period when none is open")
        << close224 << 224.0 << QDate() << int(ui::mrYes) << QStringList{} << true << dec1;
}

void TestParametrosCusteio::periodRules()
{
    QFETCH(QString, preset);
    QFETCH(double, period);
    QFETCH(QDate, newEnd);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    QFETCH(QDate, openStart);

    // Must run before open(), so that the window loads its list with the preset already in place.
    if (!preset.isEmpty())
        exec(m_checker, preset);
    open(2);
    // Kept for the refused rows, in which the stored end date must still be this one.
    const QDate endBefore = date(stored(QStringLiteral("select data_final from velqa_cst.base_custo"
                                                       " where id_base_custo = %1").arg(period)));
    data::Query &periods = *m_window->MainTable;
    moveTo(period);
    periods.edit();
    // An invalid QDate becomes a null QVariant, which clears the field instead of storing an
    // invalid date.
    periods.fieldByName(QStringLiteral("DATA_FINAL")).setValue(newEnd.isValid() ? QVariant(QDateTime(newEnd, QTime()))
                                                                                 : QVariant());
    m_answer = answer;
    TF_ParametrosCusteioUnidadesDetalhe *detail = F_ParametrosCusteioUnidadesDetalhe;
    // Opening the unit window from the grid would normally come first. The test calls Grava()
    // directly, so it hands over the dataset itself.
    detail->MainTable = &periods;
    // False when Grava() does not complete. An error has by then been shown, so it is already in
    // m_asked.
    const bool passed = ui::guarded([detail] { detail->Grava(); });

    QStringList asked;
    for (const auto &request : std::as_const(m_asked)) {
        asked << request.text;
        // The shift question is told apart by its opening words; the other expected messages are
        // errors with a single Ok button.
        const bool question = request.text.startsWith(QStringLiteral("A data inicial"));
        QCOMPARE(request.icon, question ? ui::MessageBox::Question : ui::MessageBox::Error);
        QCOMPARE(request.buttons, question ? ui::MessageBox::YesNo : ui::MessageBox::Ok);
    }
    QCOMPARE(asked, messages);
    QCOMPARE(passed, saved);
    // Holds for both outcomes: a refused or declined save must also end the transaction it began.
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    // A refused save leaves the row in Edit with the typed date still in it, so the user can
    // correct it without starting again.
    QCOMPARE(periods.state(), saved ? data::Query::State::Browse : data::Query::State::Edit);
    QCOMPARE(date(periods.fieldByName(QStringLiteral("DATA_FINAL")).value()), newEnd);
    const QDate endAfter = date(stored(QStringLiteral("select data_final from velqa_cst.base_custo"
                                                      " where id_base_custo = %1").arg(period)));
    QCOMPARE(endAfter, saved ? newEnd : endBefore);
    QCOMPARE(date(stored(QStringLiteral("select data_inicial from velqa_cst.base_custo where id_base_custo = 224"))),
             openStart);
    // the list shows the open period as stored, moved or not
    if (saved) {
        // Comes last because it moves the cursor; the checks above read the edited row.
        moveTo(224);
        QCOMPARE(date(periods.fieldByName(QStringLiteral("DATA_INICIAL")).value()), openStart);
    }
}

void TestParametrosCusteio::newRowGetsItsKeyAndPassesWithEmptyEnd()
{
    open(2);
    data::Query &periods = *m_window->MainTable;
    periods.append();
    // The key is there right after append(), before any other field is filled in.
    QVERIFY(periods.fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat() >= 1025);
    periods.fieldByName(QStringLiteral("ID_UNIDADE")).setAsFloat(2);
    periods.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(QDate(2027, 1, 1), QTime()));
    // Posts straight to the table, without Grava(). DATA_FINAL stays empty, so the row is an open
    // period and must pass without any message.
    QVERIFY(ui::guarded([&periods] { periods.post(); }));
    QVERIFY(m_asked.isEmpty());
    // Drops the pending row, so the test ends without writing it to the database.
    periods.cancelUpdates();
}

void TestParametrosCusteio::doubleClickEditsThePeriodInTheUnitWindow()
{
    open(2);
    moveTo(223);
    data::Query &periods = *m_window->MainTable;
    bool shownEditing = false;
    // The double click does not return while the unit window is open, so the checks are queued
    // beforehand and run in the event loop of that window. If they never run or give up waiting,
    // shownEditing stays false and the test fails below.
    QTimer::singleShot(0, m_window, [&] {
        QTRY_VERIFY(F_ParametrosCusteioUnidadesDetalhe->isVisible());
        shownEditing = periods.state() == data::Query::State::Edit
            && periods.fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat() == 223;
        // Closing the window lets the double click return. As nothing was changed, the dataset
        // must then be back in Browse.
        F_ParametrosCusteioUnidadesDetalhe->hide();
    });
    Q_EMIT m_window->cxGrid1DBBandedTableView1->doubleClicked();
    QVERIFY(shownEditing);
    QCOMPARE(periods.state(), data::Query::State::Browse);
}

void TestParametrosCusteio::deletePeriod_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("referenced");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("confirmed") << int(ui::mrYes) << false << true;
    QTest::newRow("declined") << int(ui::mrNo) << false << false;
    QTest::newRow("refused by a reference") << int(ui::mrYes) << true << false;
}

void TestParametrosCusteio::deletePeriod()
{
    QFETCH(int, answer);
    QFETCH(bool, referenced);
    QFETCH(bool, deleted);
    if (referenced) {
        // A foreign key to the period makes the database itself refuse the delete, after the user
        // has already confirmed it.
        exec(m_checker, QStringLiteral("create table tst_uso_periodo (id_base_custo numeric(10)"
                                       " references velqa_cst.base_custo)"));
        exec(m_checker, QStringLiteral("insert into tst_uso_periodo values (224)"));
    }
    open(2);
    data::Query &periods = *m_window->MainTable;
    moveTo(224);
    m_answer = answer;
    m_window->B_ExcluiPeriodo->click();

    // value(0) gives an empty request when nothing was asked, so a missing question shows up as a
    // failed comparison and not as a crash.
    QCOMPARE(m_asked.value(0).text, TF_DetailGrid5::IDS_0());
    // The refused delete shows the confirmation and then the error; the other two rows show the
    // confirmation alone.
    QCOMPARE(m_asked.size(), referenced ? 2 : 1);
    if (referenced)
        QCOMPARE(m_asked.last().icon, ui::MessageBox::Error);
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    // After a refused delete the period must be back in the list, not only still in the table.
    QCOMPARE(periods.locate(QStringLiteral("ID_BASE_CUSTO"), 224.0), !deleted);
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo where id_base_custo = 224")).toInt(),
             deleted ? 0 : 1);
}

void TestParametrosCusteio::lostConnectionDuringSaveWritesNothing()
{
    // Read on m_db, the connection the data module works with, so this is the server process that
    // carries the save.
    const QVariant pid = scalar(m_db, QStringLiteral("select pg_backend_pid()"));
    open(2);
    data::Query &periods = *m_window->MainTable;
    moveTo(223);
    periods.edit();
    // The new end date differs from the stored 30/11/2026, which brings up the question the hook
    // below waits for.
    periods.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(QDate(2026, 12, 15), QTime()));
    // The connection goes while the save asks about the open period, inside its transaction.
    m_onQuestion = [this, pid] {
        // Sent from the second session, which survives and can still read the tables afterwards.
        // The answer stays Yes, so the save carries on and runs into the dead connection.
        scalar(m_checker, QStringLiteral("select pg_terminate_backend(%1)").arg(pid.toInt()));
    };
    TF_ParametrosCusteioUnidadesDetalhe *detail = F_ParametrosCusteioUnidadesDetalhe;
    detail->MainTable = &periods;
    QVERIFY(!ui::guarded([detail] { detail->Grava(); }));

    QCOMPARE(periods.state(), data::Query::State::Edit);
    // PostgreSQL rolls back the open transaction of a terminated session, so neither the new end
    // of 223 nor the shift of 224 may be visible.
    QCOMPARE(date(stored(QStringLiteral("select data_final from velqa_cst.base_custo where id_base_custo = 223"))),
             QDate(2026, 11, 30));
    QCOMPARE(date(stored(QStringLiteral("select data_inicial from velqa_cst.base_custo where id_base_custo = 224"))),
             QDate(2026, 12, 1));
    // At least the question and the error; the count is left open because the loss may be reported
    // more than once.
    QVERIFY(m_asked.size() >= 2);
    QCOMPARE(m_asked.last().icon, ui::MessageBox::Error);
    // The rollback on the dead connection fails too; the save's own error is the one shown.
    QVERIFY(!m_asked.last().text.isEmpty());
}

void TestParametrosCusteio::shiftedPeriodKeepsItsNewStart()
{
    open(2);
    data::Query &periods = *m_window->MainTable;
    TF_ParametrosCusteioUnidadesDetalhe *detail = F_ParametrosCusteioUnidadesDetalhe;
    detail->MainTable = &periods;
    moveTo(223);
    periods.edit();
    periods.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(QDate(2026, 12, 15), QTime()));
    // Moves the start of 224 from 01/12/2026 to 16/12/2026 in the database, so its row in the list
    // has to follow.
    QVERIFY(ui::guarded([detail] { detail->Grava(); }));

    // the next edit of the moved period writes its own change, not the old start
    moveTo(224);
    periods.edit();
    periods.fieldByName(QStringLiteral("MOD_ABATE")).setAsFloat(1.25);
    QVERIFY(ui::guarded([detail] { detail->Grava(); }));
    // Both values matter: the start shows that the shift survived the second save, and MOD_ABATE
    // shows that the second save wrote something at all.
    QCOMPARE(date(stored(QStringLiteral("select data_inicial from velqa_cst.base_custo where id_base_custo = 224"))),
             QDate(2026, 12, 16));
    QCOMPARE(stored(QStringLiteral("select mod_abate from velqa_cst.base_custo where id_base_custo = 224")).toDouble(),
             1.25);
}

void TestParametrosCusteio::anotherUsersChange_data()
{
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("ours");      // the column we edit
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("stored");    // what the row holds afterwards

    // Null joined to text gives null in PostgreSQL, so coalesce keeps one empty column from
    // blanking the whole line. The cast to float8 drops trailing zeros, giving for example "777.77
    // 0.125 30/11/2026".
    const QString row = QStringLiteral("select coalesce(mod_abate::float8::text, '-') || ' ' || coalesce(cif_abate::float8::text, '-')"
                                       " || ' ' || to_char(data_final, 'DD/MM/YYYY') from velqa_cst.base_custo"
                                       " where id_base_custo = 223");
    QTest::newRow("another column survives")
        << "update velqa_cst.base_custo set mod_abate = 777.77 where id_base_custo = 223" << "CIF_ABATE" << true
        << row;
    QTest::newRow("the same column is reported")
        << "update velqa_cst.base_custo set cif_abate = 555.5 where id_base_custo = 223" << "CIF_ABATE" << false
        << row;
    QTest::newRow("a deleted period is reported")
        << "delete from velqa_cst.base_custo where id_base_custo = 223" << "CIF_ABATE" << false
        << "select count(*)::text from velqa_cst.base_custo where id_base_custo = 223";
}

void TestParametrosCusteio::anotherUsersChange()
{
    QFETCH(QString, theirs);
    QFETCH(QString, ours);
    QFETCH(bool, saved);
    QFETCH(QString, stored);

    open(2);
    data::Query &periods = *m_window->MainTable;
    moveTo(223);
    // Runs after the list was loaded and before the edit starts, so our row still holds the old
    // values when it is saved.
    exec(m_checker, theirs);
    // Taken after the other user's change, so an unchanged result later means that their value
    // stands and ours was not written. The local variable hides the member function, hence this->.
    const QString before = this->stored(stored).toString();
    periods.edit();
    periods.fieldByName(ours).setAsFloat(0.125);
    TF_ParametrosCusteioUnidadesDetalhe *detail = F_ParametrosCusteioUnidadesDetalhe;
    detail->MainTable = &periods;
    QCOMPARE(ui::guarded([detail] { detail->Grava(); }), saved);
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    if (saved) {
        // Their MOD_ABATE and our CIF_ABATE stand side by side, so the save wrote only the column
        // that was edited.
        QVERIFY(this->stored(stored).toString().startsWith(QStringLiteral("777.77 0.125")));
        QCOMPARE(periods.fieldByName(QStringLiteral("MOD_ABATE")).asFloat(), 777.77);   // read back
        return;
    }
    QCOMPARE(this->stored(stored).toString(), before);
    QCOMPARE(periods.state(), data::Query::State::Edit);
    QVERIFY(!m_asked.isEmpty());
    // Any failure would leave the row unsaved; the wording proves that the conflict was recognised
    // as such.
    QVERIFY2(m_asked.last().text.contains(QStringLiteral("por outro usuário")), qPrintable(m_asked.last().text));
}

// The company drop-down driven as a user does, with the mouse and with the
// keyboard: the period list, the selected company and a later "&Localiza"
// all follow the head office chosen.
void TestParametrosCusteio::headOfficeChosenAsAUserDoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("keyboard, list opened") << "keyboard";
    QTest::newRow("keyboard, list closed") << "arrows";
}

void TestParametrosCusteio::headOfficeChosenAsAUserDoes()
{
    QFETCH(QString, how);
    open(2);
    ui::DbLookupComboBox *combo = m_window->cmbEmpresa;
    QCOMPARE(combo->keyValue().toDouble(), 1.0);
    // The position is looked up by company code, so the test does not depend on the order of the
    // list.
    int target = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toDouble() == 10.0)
            target = i;
    // The target must differ from the current entry, or the gestures below would change nothing
    // and prove nothing.
    QVERIFY(target >= 0 && target != combo->currentIndex());
    QSignalSpy closeUps(combo, &ui::DbLookupComboBox::closeUp);

    QAbstractItemView *list = combo->view();
    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(combo, Qt::LeftButton);
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);   // not the click that opened it
        // visualRect() is in viewport coordinates, so the click has to go to the viewport and not
        // to the list itself.
        const QRect item = list->visualRect(list->model()->index(target, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    } else if (how == QLatin1String("keyboard")) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(list->isVisible());
        // The sign gives the direction: a target above the current row is reached with Up, one
        // below with Down.
        const int steps = target - list->currentIndex().row();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        // With the list closed each arrow key changes the selection directly, and the window must
        // still be told through closeUp.
        combo->setFocus();
        const int steps = target - combo->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    QTRY_VERIFY(!list->isVisible());
    // At least one, because going several entries with the list closed may report more than once.
    QTRY_VERIFY(closeUps.size() >= 1);

    QCOMPARE(combo->keyValue().toDouble(), 10.0);
    QCOMPARE(m_window->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 10.0);
    data::Query &periods = *m_window->MainTable;
    // 24 rows in total and 24 of unit 10 together mean that no row of the former head office is
    // left.
    QCOMPARE(periods.recordCount(), 24);
    QCOMPARE(columnValues(periods, QStringLiteral("ID_UNIDADE")).count(10.0), 24);
    // A new search must keep to the chosen head office and not fall back to the one preselected at
    // the start.
    m_window->B_LocalizaClick();
    QCOMPARE(columnValues(periods, QStringLiteral("ID_UNIDADE")).count(10.0), 24);
}

// Hiding the window (closing it) or destroying it hides its company box:
// that is no close-up, and no refresh runs on a window that is going.
void TestParametrosCusteio::closingAndDestroyingRunNoCloseUp()
{
    open(2);
    QSignalSpy closeUps(m_window->cmbEmpresa, &ui::DbLookupComboBox::closeUp);
    // close() only hides the window, so it can be shown again and then destroyed while visible,
    // which covers both ways of hiding the box.
    m_window->close();
    m_window->show();
    // Empties m_window before the delete, so cleanup() does not destroy the window a second time.
    delete std::exchange(m_window, nullptr);
    // Delivers calls still waiting in the event queue, so a late close-up would be noticed too.
    QCoreApplication::processEvents();
    QCOMPARE(closeUps.size(), 0);
    QVERIFY(!F_ParametrosCusteio);
}

// Provides the QApplication that the widgets need. The moc file is included below because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestParametrosCusteio)
#include "tst_parametroscusteio.moc"
