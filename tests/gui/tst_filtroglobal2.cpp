// The filter dialog on the main window's period list over the demo data: each
// operator on each kind of column against the rows the database returns,
// connectors, invalid dates and values, repeated and removed filters, the
// list's own parameters, the criteria the window keeps, and hostile values
// that must neither change the statement text nor lose their meaning.
#include "C_FiltroGlobal2.h"
#include "Database.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
#include "DbEdit.h"
#include "DbLookupComboBox.h"
#include "Field.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

using Criterio = TF_FiltroGlobal2::Criterio;

//! "E|CAMPO|OPERADOR|valor1|valor2" rows.
QList<Criterio> criteria(const QStringList &rows)
{
    QList<Criterio> result;
    for (const QString &row : rows) {
        // Splits at every bar and keeps empty parts: "E|ID_UNIDADE|IGUAL|2|" gives five fields,
        // the last one empty. value() returns an empty string for a missing field. Nothing is
        // trimmed, so blanks around a value reach the dialog, but a value cannot itself contain a
        // bar.
        const QStringList f = row.split(QLatin1Char('|'));
        result.append({f.value(0), f.value(1), f.value(2), f.value(3), f.value(4)});
    }
    return result;
}

} // namespace

class TestFiltroGlobal2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void criteriaAgainstTheDatabase_data();
    void criteriaAgainstTheDatabase();
    void hostileValuesStayOutOfTheStatement_data();
    void hostileValuesStayOutOfTheStatement();
    void invalidDateShowsTheDateMessageAndChangesNothing();
    void refusedTrialLeavesTheListAsItWas_data();
    void refusedTrialLeavesTheListAsItWas();
    void secondFilterReplacesTheFirstAndNoCriteriaRemovesIt();
    void listParametersKeepTheirValues();
    void criteriaAreKeptOnlyAfterAnAppliedFilter();
    void dialogControlsFollowTheOperator();
    void mainWindowMenuReachesTheHiddenButtons();

private:
    //! Runs the window's filter command; the dialog gets these criteria and
    //! is confirmed (or cancelled).
    void filter(const QList<Criterio> &rows, bool confirm = true);
    // Both return ids in ascending order, so a list on screen and a direct query can be compared
    // whatever order the window uses.
    QList<double> listed();
    QList<double> expected(const QString &condition);

    QSqlDatabase m_db;
    TF_ParametrosCusteio *m_window = nullptr;
    // Emptied only in init(), so the number of messages counts over all filter() calls of one
    // test.
    QList<ui::MessageBox::Request> m_asked;
    QList<Criterio> m_offered; // the criteria the dialog showed on opening
};

void TestFiltroGlobal2::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    // Answers each message box from code and keeps the request, so no box waits for a user and the
    // tests can check its text and icon.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return int(ui::mrOk);
    });
    ui::setErrorHook(TranslateError);
    // The company is chosen before the window is built, so that the window opens on its list.
    DataModule_Library->SetEmpresa(2);
    m_window = new TF_ParametrosCusteio;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Four units with 24 periods each. The counts in the tests below build on these 96 rows.
    QCOMPARE(m_window->MainTable->recordCount(), 96); // units 2 to 5 of head office 1
}

void TestFiltroGlobal2::cleanup()
{
    // The window goes first, while the data module it works with still exists.
    delete m_window;
    m_window = nullptr;
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

void TestFiltroGlobal2::filter(const QList<Criterio> &rows, bool confirm)
{
    bool acted = false;
    // Queued before the command is triggered, because trigger() does not return until the dialog
    // closes. The lambda then runs in the dialog's own event loop.
    QTimer::singleShot(0, m_window, [&] {
        TF_FiltroGlobal2 *dialog = m_window->F_FiltroGlobal2;
        // A failed check in this lambda only leaves the lambda. The flag acted then stays false,
        // which the check after the command reports in the test itself.
        QVERIFY(dialog && dialog->isVisible());
        data::Query &q = *dialog->Q_Criterio;
        // Records what the dialog offers before anything is edited; this is how tests see which
        // criteria the window kept.
        m_offered.clear();
        for (q.first(); !q.eof(); q.next())
            m_offered.append({q.fieldByName(QStringLiteral("CONECTOR")).asString(),
                              q.fieldByName(QStringLiteral("CAMPO")).asString(),
                              q.fieldByName(QStringLiteral("OPERADOR")).asString(),
                              q.fieldByName(QStringLiteral("VALOR1")).asString(),
                              q.fieldByName(QStringLiteral("VALOR2")).asString()});
        // Starts from an empty set, so the given rows are the complete criteria. With no rows,
        // confirming means no filter at all, and cancelling must discard even this removal.
        while (!q.isEmpty())
            q.remove();
        for (const Criterio &c : rows) {
            // Goes through the dialog's own data set, as its controls do; each row is posted
            // before the next one is appended.
            q.append();
            q.fieldByName(QStringLiteral("CONECTOR")).setValue(c.conector);
            q.fieldByName(QStringLiteral("CAMPO")).setValue(c.campo);
            q.fieldByName(QStringLiteral("OPERADOR")).setValue(c.operador);
            q.fieldByName(QStringLiteral("VALOR1")).setValue(c.valor1);
            q.fieldByName(QStringLiteral("VALOR2")).setValue(c.valor2);
            q.post();
        }
        acted = true;
        (confirm ? dialog->B_OK : dialog->B_Cancela)->click();
    });
    m_window->Filtro1->trigger();
    QVERIFY(acted);
    // Once the command returns, the window must no longer hold a pointer to the dialog.
    QVERIFY(!m_window->F_FiltroGlobal2);
}

QList<double> TestFiltroGlobal2::listed()
{
    QList<double> ids;
    data::Query &q = *m_window->MainTable;
    const int column = q.fieldIndex(QStringLiteral("ID_BASE_CUSTO"));
    // Reads by row number rather than by moving through the records, so the current record stays
    // where a test left it.
    for (int row = 0; row < q.rowCount(); ++row)
        ids << q.value(row, column).toDouble();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<double> TestFiltroGlobal2::expected(const QString &condition)
{
    // Asks the database directly, independent of the window's statement. The fixed unit list
    // repeats the window's own limit, and the brackets around the condition keep an "or" in it
    // from reaching beyond those units.
    QSqlQuery query(m_db);
    const bool ok = query.exec(QStringLiteral("select b.id_base_custo from velqa_cst.base_custo b"
                                              " join velqa_cst.unidade u on u.id_unidade = b.id_unidade"
                                              " where b.id_unidade in (2, 3, 4, 5) and (%1) order by 1")
                                   .arg(condition));
    // A failed query yields an empty list like one without matches, so the reason is printed.
    if (!ok)
        qWarning() << query.lastError().text();
    QList<double> ids;
    while (query.next())
        ids << query.value(0).toDouble();
    return ids;
}

void TestFiltroGlobal2::criteriaAgainstTheDatabase_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("count");

    QTest::newRow("IGUAL number") << QStringList{"E|ID_UNIDADE|IGUAL|2|"} << "b.id_unidade = 2" << 24;
    QTest::newRow("DIFERENTE number") << QStringList{"E|ID_UNIDADE|DIFERENTE|2|"} << "b.id_unidade <> 2" << 72;
    // This pair pins the boundary: id 520 is left out by MAIOR and included by MAIOR IGUAL, hence
    // 4 and 5 rows.
    QTest::newRow("MAIOR number") << QStringList{"E|ID_BASE_CUSTO|MAIOR|520|"} << "b.id_base_custo > 520" << 4;
    QTest::newRow("MAIOR IGUAL number") << QStringList{"E|ID_BASE_CUSTO|MAIOR IGUAL|520|"}
                                        << "b.id_base_custo >= 520" << 5;
    // January and February for four units make 8 rows; the next case includes 1 March itself and
    // so finds 12.
    QTest::newRow("MENOR date") << QStringList{"E|DATA_INICIAL|MENOR|01/03/2025|"}
                                << "b.data_inicial < date '2025-03-01'" << 8;
    QTest::newRow("MENOR IGUAL date, a day without zeros")
        << QStringList{"E|DATA_INICIAL|MENOR IGUAL|1/3/2025|"} << "b.data_inicial <= date '2025-03-01'" << 12;
    QTest::newRow("INICIADO text") << QStringList{"E|DESCRICAO_UNIDADE|INICIADO|Frigor|"}
                                   << "u.descricao like 'Frigor%'" << 48;
    QTest::newRow("FINALIZADO text") << QStringList{"E|PERIODO|FINALIZADO|/2025|"} << "b.periodo like '%/2025'"
                                     << 48;
    // The blanks around the value are dropped before the pattern is built; with them kept, the
    // expected condition would not match.
    QTest::newRow("CONTENDO text") << QStringList{"E|DESCRICAO_UNIDADE|CONTENDO|  Bovinos |"}
                                   << "u.descricao like '%Bovinos%'" << 24;
    QTest::newRow("CONTENDO: underscore matches any letter") << QStringList{"E|DESCRICAO_UNIDADE|CONTENDO|Su_nos|"}
                                                             << "b.id_unidade = 2" << 24;
    // Both ends count: the month ends of January to April for four units make 16 rows.
    QTest::newRow("ENTRE dates") << QStringList{"E|DATA_FINAL|ENTRE|31/01/2026|30/04/2026"}
                                 << "b.data_final between date '2026-01-31' and date '2026-04-30'" << 16;
    QTest::newRow("ENTRE numbers") << QStringList{"E|ID_BASE_CUSTO|ENTRE|210|215"}
                                   << "b.id_base_custo between 210 and 215" << 6;
    // Each item of the list is trimmed on its own, so " 2 , 4" means the two units 2 and 4.
    QTest::newRow("DENTRO numbers") << QStringList{"E|ID_UNIDADE|DENTRO| 2 , 4|"} << "b.id_unidade in (2, 4)"
                                    << 48;
    QTest::newRow("DENTRO texts") << QStringList{"E|PERIODO|DENTRO|01/2025,02/2025|"}
                                  << "b.periodo in ('01/2025', '02/2025')" << 8;
    QTest::newRow("DENTRO dates") << QStringList{"E|DATA_INICIAL|DENTRO|01/01/2025, 01/12/2026|"}
                                  << "b.data_inicial in (date '2025-01-01', date '2026-12-01')" << 8;
    // Neither value is a date, yet no message may appear, because the operator takes no value.
    // Each of the four units has one period without an end date.
    QTest::newRow("NULO ignores its values") << QStringList{"E|DATA_FINAL|NULO|xyz|abc"} << "b.data_final is null"
                                             << 4;
    QTest::newRow("IGUAL with an empty text finds nothing") << QStringList{"E|PERIODO|IGUAL||"} << "false" << 0;
    QTest::newRow("first connector ignored, E joins with AND")
        << QStringList{"OU|ID_UNIDADE|IGUAL|2|", "E|DATA_FINAL|NULO||"}
        << "b.id_unidade = 2 and b.data_final is null" << 1;
    // E binds tighter than OU: one open period of unit 2 plus all 24 of unit 3 make 25. Grouping
    // the last two criteria first would leave only that one row.
    QTest::newRow("OU after E")
        << QStringList{"E|ID_UNIDADE|IGUAL|2|", "E|DATA_FINAL|NULO||", "OU|ID_UNIDADE|IGUAL|3|"}
        << "(b.id_unidade = 2 and b.data_final is null) or b.id_unidade = 3" << 25;
    // Three month ends for four units give 12 rows and unit 2 gives 24. Its three rows in that
    // range are in both sets, so 12 + 24 - 3 = 33.
    QTest::newRow("end date ENTRE two dates OU unit IGUAL 2")
        << QStringList{"E|DATA_FINAL|ENTRE|01/01/2026|31/03/2026", "OU|ID_UNIDADE|IGUAL|2|"}
        << "b.data_final between date '2026-01-01' and date '2026-03-31' or b.id_unidade = 2" << 33;
}

void TestFiltroGlobal2::criteriaAgainstTheDatabase()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, condition);
    QFETCH(int, count);
    filter(criteria(rows));
    QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.value(0).text));
    const QList<double> want = expected(condition);
    // The fixed count guards the comparison itself: without it, a wrong condition or changed demo
    // data could make two empty lists agree.
    QCOMPARE(want.size(), count);
    QCOMPARE(listed(), want);
    // The kept ordering follows the new conditions.
    const QStringList sql = m_window->MainTable->sql();
    // The new conditions must go in before the ordering, which stays the last line. The marker
    // line may appear once only, however the statement was rebuilt.
    QCOMPARE(sql.last(), QStringLiteral(" order by DATA_INICIAL desc, ID_UNIDADE"));
    QCOMPARE(sql.filter(ClausulaWhere).size(), 1);
}

void TestFiltroGlobal2::hostileValuesStayOutOfTheStatement_data()
{
    QTest::addColumn<QString>("description"); // unit 2's description for the case
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");

    // The description equals the value, so all 24 rows of unit 2 must be found: the quote and the
    // comment signs are compared as plain text.
    QTest::newRow("quote and comment") << "Frigo' OR 1=1 --" << "IGUAL" << "Frigo' OR 1=1 --" << 24;
    QTest::newRow("statement separator") << "X; delete from velqa_cst.base_custo" << "INICIADO"
                                         << "X; delete" << 24;
    // Spliced into the statement, this value would close the pattern and make the condition true
    // for every row. As a value it is text that no description contains.
    QTest::newRow("quote never matches more") << "Frigorífico" << "CONTENDO" << "' or '1'='1" << 0;
    // PostgreSQL's LIKE takes a backslash as its escape by default, so \B would stand for a plain
    // B and miss the path. Finding 24 rows shows that the backslash is matched literally.
    QTest::newRow("backslash is an ordinary character") << "C:\\Bases\\Chapecó" << "CONTENDO" << ":\\B" << 24;
    // The description ends in a percent sign. If the backslash escaped the wildcard, this pattern
    // would match it; taken literally, it needs a backslash that the description lacks, so nothing
    // is found.
    QTest::newRow("backslash does not escape the pattern") << "Chapecó_100%" << "FINALIZADO" << "\\%" << 0;
    QTest::newRow("percent keeps its meaning") << "Chapecó 100 por cento" << "INICIADO" << "Chap%cento" << 24;
}

void TestFiltroGlobal2::hostileValuesStayOutOfTheStatement()
{
    QFETCH(QString, description);
    QFETCH(QString, operador);
    QFETCH(QString, value);
    QFETCH(int, count);
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral("update velqa_cst.unidade set descricao = ? where id_unidade = 2"));
    update.addBindValue(description);
    QVERIFY(update.exec());
    m_window->B_LocalizaClick();

    // Built directly rather than through criteria(), so no character of the value is taken as a
    // separator.
    filter({{QStringLiteral("E"), QStringLiteral("DESCRICAO_UNIDADE"), operador, value, QString()}});
    QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.value(0).text));
    QCOMPARE(m_window->MainTable->recordCount(), count);
    const QString text = m_window->MainTable->sqlText();
    // The value must travel as a parameter, so its text may not occur anywhere in the statement.
    // The column name cannot be a parameter and appears as a quoted identifier instead.
    QVERIFY(!text.contains(value));
    QVERIFY(text.contains(QLatin1String("\"descricao_unidade\"")));
    // Counts the whole table, beyond the listed units, to show that the embedded delete did not
    // run.
    QCOMPARE(scalar(m_db, QStringLiteral("select count(*) from velqa_cst.base_custo")).toInt(), 7 * 24 - 12);
}

void TestFiltroGlobal2::invalidDateShowsTheDateMessageAndChangesNothing()
{
    filter(criteria({"E|ID_UNIDADE|IGUAL|3|"}));
    const QStringList before = m_window->MainTable->sql();
    // The first date is valid and the second does not exist in the calendar, so both ends of the
    // range have to be checked.
    filter(criteria({"E|DATA_FINAL|ENTRE|01/01/2026|31/02/2026"}));
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text, QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
    // The filter on unit 3 stays in force, with its statement and its 24 rows.
    QCOMPARE(m_window->MainTable->sql(), before);
    QCOMPARE(m_window->MainTable->recordCount(), 24);
    // The edited criteria are lost: the last applied ones come back.
    filter({}, false);
    // The dialog was opened again and cancelled just to read what it offers: the criterion on unit
    // 3, not the refused range.
    QCOMPARE(m_offered.size(), 1);
    QCOMPARE(m_offered.first().campo, QStringLiteral("ID_UNIDADE"));
}

void TestFiltroGlobal2::refusedTrialLeavesTheListAsItWas_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("CONTENDO on a number") << QStringList{"E|ID_UNIDADE|CONTENDO|2|"};
    QTest::newRow("a text on a number column") << QStringList{"E|ID_UNIDADE|IGUAL|dois|"};
    // One item that is not a number refuses the whole list; the valid 2 is not applied alone.
    QTest::newRow("one bad item of a DENTRO list") << QStringList{"E|ID_UNIDADE|DENTRO|2,x|"};
    QTest::newRow("a column the list does not have") << QStringList{"E|NAO_EXISTE|IGUAL|2|"};
}

void TestFiltroGlobal2::refusedTrialLeavesTheListAsItWas()
{
    QFETCH(QStringList, rows);
    filter(criteria({"E|ID_UNIDADE|IGUAL|4|"}));
    // Moves off the first row, so that the check below can tell a restored position from a list
    // merely reopened at its start.
    m_window->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 410.0);
    const QStringList before = m_window->MainTable->sql();
    filter(criteria(rows));
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text, QStringLiteral("Erro no Critério de Seleção!"));
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
    // After the refusal everything is as before the attempt: the statement, the open list, the
    // current row and the rows themselves.
    QCOMPARE(m_window->MainTable->sql(), before);
    QVERIFY(m_window->MainTable->isActive());
    QCOMPARE(m_window->MainTable->fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat(), 410.0);
    QCOMPARE(listed(), expected(QStringLiteral("b.id_unidade = 4")));
    filter({}, false);
    // The refused criteria are not kept either; the dialog offers the unit 4 filter again.
    QCOMPARE(m_offered.size(), 1);
    QCOMPARE(m_offered.first().valor1, QStringLiteral("4"));
}

void TestFiltroGlobal2::secondFilterReplacesTheFirstAndNoCriteriaRemovesIt()
{
    const QStringList original = m_window->MainTable->sql();
    filter(criteria({"E|ID_UNIDADE|IGUAL|2|"}));
    filter(criteria({"E|ID_UNIDADE|IGUAL|3|", "E|DATA_FINAL|NULO||"}));
    // Only unit 3's open period is left. Conditions of the first filter still in place would
    // demand units 2 and 3 at once and find nothing.
    QCOMPARE(listed(), QList<double>{324});
    const QStringList sql = m_window->MainTable->sql();
    QCOMPARE(sql.filter(ClausulaWhere).size(), 1);
    // The marker and the line that starts the condition are counted separately, since either could
    // pile up when a filter replaces another.
    QCOMPARE(sql.filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1);
    // NULO adds no parameter, and the value of the replaced filter must be gone.
    QCOMPARE(m_window->MainTable->paramCount(), 2); // codigo_matriz and the one value

    filter({});
    QCOMPARE(m_window->MainTable->recordCount(), 96);
    // Removing the filter takes the marker line out as well, so the expected statement is the
    // original without it.
    QStringList unfiltered = original;
    unfiltered.removeAll(ClausulaWhere);
    QCOMPARE(m_window->MainTable->sql(), unfiltered);
    // The next filter goes after the base query again, ahead of the ordering.
    filter(criteria({"E|ID_UNIDADE|IGUAL|5|"}));
    // This filter has no marker to go by and must find its place between the base query and the
    // ordering by itself.
    QCOMPARE(listed(), expected(QStringLiteral("b.id_unidade = 5")));
    QCOMPARE(m_window->MainTable->sql().last(), original.last());
}

void TestFiltroGlobal2::listParametersKeepTheirValues()
{
    filter(criteria({"E|DATA_FINAL|NULO||"}));
    // Rewriting the statement must not lose the value the window had set for its own parameter.
    QCOMPARE(m_window->MainTable->paramByName(QStringLiteral("codigo_matriz")).value().toDouble(), 1.0);
    QCOMPARE(listed(), (QList<double>{224, 324, 424, 524}));
    // Another head office reopens the filtered list with its own parameter value.
    m_window->cmbEmpresa->setKeyValue(10.0);
    m_window->cmbEmpresaCloseUp();
    QCOMPARE(listed(), QList<double>{1024});
}

void TestFiltroGlobal2::criteriaAreKeptOnlyAfterAnAppliedFilter()
{
    filter(criteria({"E|ID_UNIDADE|IGUAL|2|", "OU|PERIODO|CONTENDO|2026|"}));
    filter(criteria({"E|ID_UNIDADE|IGUAL|9|"}), false); // cancelled: nothing changes
    // What this cancelled call was offered on opening is the pair applied just before it, in the
    // same order and with its connectors.
    QCOMPARE(m_offered.size(), 2);
    QCOMPARE(m_offered.at(1).conector, QStringLiteral("OU"));
    QCOMPARE(m_offered.at(1).operador, QStringLiteral("CONTENDO"));
    QCOMPARE(m_offered.at(1).valor1, QStringLiteral("2026"));
    filter({}, false);
    // Offered after the cancelled edit, and still the applied pair: the criterion on unit 9 left
    // no trace.
    QCOMPARE(m_offered.size(), 2);
    // All 24 periods of unit 2, plus the 12 periods of 2026 for each of the other three units.
    QCOMPARE(m_window->MainTable->recordCount(), 24 + 36);
}

void TestFiltroGlobal2::dialogControlsFollowTheOperator()
{
    // Created directly rather than by the window's command, so the test can work the controls and
    // read the result afterwards.
    TF_FiltroGlobal2 dialog(m_window);
    // Queued first, because Filtro() further down blocks until the dialog closes.
    QTimer::singleShot(0, &dialog, [&] {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filtro"));
        QCOMPARE(dialog.DBComboBox1->count(), m_window->MainTable->fieldCount());
        dialog.DBNavigator1Insert->click();
        data::Query &q = *dialog.Q_Criterio;
        // A new row comes with defaults: connector E, operator IGUAL and a column already chosen.
        QCOMPARE(q.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
        QCOMPARE(q.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("IGUAL"));
        QCOMPARE(q.fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("ID_BASE_CUSTO"));
        q.fieldByName(QStringLiteral("VALOR1")).setValue(QStringLiteral("1"));
        q.fieldByName(QStringLiteral("VALOR2")).setValue(QStringLiteral("2"));
        dialog.DBComboBox2->setCurrentIndex(dialog.DBComboBox2->findText(QStringLiteral("ENTRE")));
        // Changing the index from code does not emit activated, the signal for a user's choice, so
        // the test emits it itself.
        Q_EMIT dialog.DBComboBox2->activated(dialog.DBComboBox2->currentIndex());
        // ENTRE needs both values, so the second one survives the change of operator and its field
        // accepts input.
        QCOMPARE(q.fieldByName(QStringLiteral("VALOR2")).asString(), QStringLiteral("2"));
        dialog.DBEdit2Click();
        QVERIFY(!dialog.DBEdit2->isReadOnly());
        Q_EMIT dialog.DBComboBox2->activated(dialog.DBComboBox2->findText(QStringLiteral("NULO")));
        // NULO takes no values: both are cleared, and clicking either field leaves it read-only.
        QVERIFY(q.fieldByName(QStringLiteral("VALOR1")).isNull());
        QVERIFY(q.fieldByName(QStringLiteral("VALOR2")).isNull());
        dialog.DBEdit1Click();
        QVERIFY(dialog.DBEdit1->isReadOnly());
        dialog.DBEdit2Click();
        QVERIFY(dialog.DBEdit2->isReadOnly());
        for (int i = 0; i < 9; ++i)
            dialog.DBNavigator1Insert->click();
        // The first row plus nine more; deleting then removes a single row.
        QCOMPARE(q.recordCount(), 10);
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(dir) + u"/filtroglobal2.png");
        dialog.DBNavigator1Delete->click();
        QCOMPARE(q.recordCount(), 9);
        dialog.B_Cancela->click();
    });
    dialog.Filtro(*m_window->MainTable);
    // Cancelling leaves OK false and the caller's list unfiltered.
    QVERIFY(!dialog.OK);
    QCOMPARE(m_window->MainTable->recordCount(), 96);
}

void TestFiltroGlobal2::mainWindowMenuReachesTheHiddenButtons()
{
    // The buttons stay hidden, so the menu entries and their shortcuts are the way to these
    // commands and must be visible and enabled.
    QVERIFY(m_window->B_Filtro->isHidden());
    QVERIFY(m_window->B_Print->isHidden());
    QVERIFY(m_window->Filtro1->isVisible() && m_window->Filtro1->isEnabled());
    QVERIFY(m_window->Imprime1->isVisible() && m_window->Imprime1->isEnabled());
    QCOMPARE(m_window->Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(m_window->Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Ctrl+F opens the filter dialog.
    bool opened = false;
    // Queued before the key press, which returns only after the dialog it opens has been cancelled
    // here.
    QTimer::singleShot(0, m_window, [&] {
        opened = m_window->F_FiltroGlobal2 && m_window->F_FiltroGlobal2->isVisible();
        if (m_window->F_FiltroGlobal2)
            m_window->F_FiltroGlobal2->B_Cancela->click();
    });
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(opened);
}

QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtroglobal2.moc"
