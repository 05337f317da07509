// The multi-selection lookup dialog on the demo's branches: single and
// multiple selection, the active/inactive strip and its condition, the
// selection commands, the one-row rule, red inactive rows, a failing first
// search, and the parameters reset after every call; the same dialog with its
// widgets built on first use.
#include "C_PesquisaGlobal5Report.h"
#include "DataGrid.h"
#include "Database.h"
#include "Field.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// SEL and ATIVO serve the dialog itself and are not counted as result fields: calls() asks for
// ResultField 1 and expects CODIGO from this query and from companies alike. Rows 0 to 4 are the
// active branches 2 to 6 and row 5 is the inactive branch 7, so the order by keeps every row
// number used below valid.
const QString branches = QStringLiteral(
    "select 0 SEL, f.codigo_filial CODIGO, e.razao_social NOME, f.ativo ATIVO"
    "  from velqa_fis.filial f join velqa_fis.empresa e on e.codigo_empresa = f.codigo_empresa_filial"
    " order by f.codigo_filial");
// With neither SEL nor ATIVO in it, this query gives the plain case: no strip, and the current row
// as the answer.
const QString companies = QStringLiteral(
    "select codigo_empresa CODIGO, razao_social NOME from velqa_fis.empresa order by codigo_empresa");

} // namespace

// Open() blocks until the dialog closes, so each test arms a zero timer first and works the dialog
// from inside that call, through its public widgets and its query. Checks on the returned list
// follow once Open() is back. Every test and data row starts from a new database, data module and
// dialog.
class TestPesquisaGlobal5Report : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void calls_data();
    void calls();
    void inactiveRowsAreRed();
    void secondCallShowsAllItsColumns();
    void builtOnFirstUse();

private:
    // Created without a parent, so cleanup() has to delete it; builtOnFirstUse() puts another
    // instance in its place.
    TF_PesquisaGlobal5Report *m_dialog = nullptr;
    QSqlDatabase m_db;
    // Message boxes raised since init(), in order; calls() compares their number and the first
    // text.
    QList<ui::MessageBox::Request> m_asked;
};

void TestPesquisaGlobal5Report::init()
{
    // The database and the data module come before the dialog, whose queries depend on them;
    // cleanup() takes them down in the opposite order.
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    // Boxes are answered at once with OK and recorded, as nobody is there to close one and a modal
    // box would stop the run.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return int(ui::mrOk);
    });
    // An error reaching the hook fails the test, so a case described as failing silently also
    // proves that nothing was reported here.
    ui::setErrorHook([](const std::exception &e) { QFAIL(e.what()); });
    m_dialog = new TF_PesquisaGlobal5Report;
}

void TestPesquisaGlobal5Report::cleanup()
{
    delete m_dialog;
    // The answerer captures this object and is installed globally, so it is removed again before
    // the next test sets its own.
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

// Acts are a small script run by calls(): "row n" makes row n current, "mark n" also sets its SEL,
// "count n" checks the number of rows, and the other words click a control. Rows count from 0, so
// "row 2" on companies returns code 3.
void TestPesquisaGlobal5Report::calls_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("search"); // typed before the call
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<QStringList>("result"); // "none": no list
    QTest::addColumn<int>("messages");

    QTest::newRow("single: no strip, the current row's first column")
        << companies << false << QString() << QStringList{"row 2", "ok"} << false << QStringList{"3"} << 0;
    // Marking row 3 before row 0 shows that the order of marking does not matter: the result is 2,
    // 5 and not 5, 2.
    QTest::newRow("multi: marked rows in row order, active ones only")
        << branches << true << QString() << QStringList{"mark 3", "mark 0", "ok"} << true << QStringList{"2", "5"} << 0;
    // Inverting after selecting all leaves nothing marked, so the single mark on row 1 yields just
    // branch 3.
    QTest::newRow("multi: select all, invert, then one marked")
        << branches << true << QString() << QStringList{"all", "invert", "mark 1", "ok"} << true << QStringList{"3"}
        << 0;
    // The expected value is an empty list, which is different from no list: OK was pressed, but
    // nothing was marked.
    QTest::newRow("multi: deselect all gives an empty list")
        << branches << true << QString() << QStringList{"all", "none", "ok"} << true << QStringList{} << 0;
    // There is no "ok" among the acts: the first search finds a single row and the dialog closes
    // by itself with that row's code.
    QTest::newRow("multi: one row found is returned unmarked")
        << branches << true << QStringLiteral("guarulhos") << QStringList{} << true << QStringList{"5"} << 0;
    // The first click shows both states; the second takes the active ones away, leaving only
    // branch 7, and the one-row rule then closes the dialog without OK.
    QTest::newRow("inactive only: the one inactive branch")
        << branches << true << QString() << QStringList{"inativos", "ativos"} << true << QStringList{"7"} << 0;
    QTest::newRow("both states: every branch")
        << branches << true << QString() << QStringList{"inativos", "all", "ok"} << true
        << QStringList{"2", "3", "4", "5", "6", "7"} << 0;
    // Unticking the only ticked state brings up the message, and the five active rows already
    // listed stay as they were.
    QTest::newRow("neither state: message and no search")
        << branches << true << QString() << QStringList{"ativos", "count 5", "cancel"} << true << QStringList{"none"}
        << 1;
    QTest::newRow("double click marks and confirms")
        << branches << true << QString() << QStringList{"row 1", "double"} << true << QStringList{"3"} << 0;
    // The word occurs in the SQL only as a literal, so the text names ATIVO while the result has
    // no such column. No list comes back, no box is shown and the error hook stays quiet.
    QTest::newRow("ATIVO named but not a column: the call fails silently")
        << QStringLiteral("select codigo_empresa CODIGO, razao_social NOME from velqa_fis.empresa"
                          " where 'ATIVO' <> ''")
        << false << QString() << QStringList{} << true << QStringList{"none"} << 0;
    QTest::newRow("cancel") << companies << false << QString() << QStringList{"cancel"} << false
                            << QStringList{"none"} << 0;
}

void TestPesquisaGlobal5Report::calls()
{
    QFETCH(QString, sql);
    QFETCH(bool, multi);
    QFETCH(QString, search);
    QFETCH(QStringList, acts);
    QFETCH(bool, strip);
    QFETCH(QStringList, result);
    QFETCH(int, messages);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    d.parametrosPesquisa.Sql = sql;
    d.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    d.parametrosPesquisa.ResultField = 1;
    d.parametrosPesquisa.DefaultField = 2; // NOME
    d.Word_Search->setText(search);
    bool stripShown = false;
    // Armed before Open() because that call does not return while the dialog is up; the timer
    // fires in the dialog's own event loop.
    QTimer::singleShot(0, &d, [&] {
        // Read before the first search, since a search that finds one row closes the dialog and
        // hides the strip with it, as in the "guarulhos" case.
        stripShown = d.pnlAtivo->isVisible();
        // The first search is a queued call; delivering it here makes sure the rows are there
        // before the first act.
        QCoreApplication::sendPostedEvents(&d, QEvent::MetaCall); // the first search
        for (const QString &act : acts) {
            // An act can close the dialog, through OK or the one-row rule; later acts must not
            // touch it then.
            if (!d.isVisible())
                break;
            // Everything after the first space, so "mark 3" gives "3" and a word alone gives an
            // empty text.
            const QString arg = act.section(u' ', 1);
            data::Query &q = *d.Query;
            if (act.startsWith(u"row")) {
                q.setCurrentRow(arg.toInt());
            } else if (act.startsWith(u"mark")) {
                q.setCurrentRow(arg.toInt());
                // The mark goes through the query's edit and post, as an ordinary change to the
                // SEL field of the current row.
                q.edit();
                q.fieldByName(QStringLiteral("SEL")).setValue(1);
                q.post();
            } else if (act == u"all") {
                d.b_SelecionarTodos->click();
            } else if (act == u"none") {
                d.b_DesmarcarTodos->click();
            } else if (act == u"invert") {
                d.b_InverterSelecao->click();
            } else if (act == u"ativos") {
                d.chkAtivos->click();
            } else if (act == u"inativos") {
                d.chkInativos->click();
            } else if (act.startsWith(u"count")) {
                QCOMPARE(q.recordCount(), arg.toInt());
            } else if (act == u"double") {
                d.cxGrid1DBTableView1DblClick();
            } else if (act == u"ok") {
                d.B_OK->click();
            } else if (act == u"cancel") {
                d.B_Cancela->click();
            }
        }
        // A script that leaves the dialog open would keep Open() from returning; rejecting it
        // gives no list.
        if (d.isVisible())
            d.reject();
    });
    const std::optional<QStringList> values = d.Open();
    // Cases without a list are left out here, as a call that fails may end before the strip is
    // ever shown.
    if (strip && result != QStringList{"none"})
        QVERIFY(stripShown);
    if (!strip)
        QVERIFY(!stripShown);
    if (result == QStringList{"none"})
        QVERIFY(!values);
    else
        QCOMPARE(values.value_or(QStringList{"none"}), result);
    QCOMPARE(m_asked.size(), messages);
    if (messages)
        QCOMPARE(m_asked.first().text, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // Every call leaves the parameters reset.
    QVERIFY(d.parametrosPesquisa.Sql.isEmpty());
    QVERIFY(!d.parametrosPesquisa.utilizaMultiplasSelecao);
    QCOMPARE(d.parametrosPesquisa.DefaultField.toInt(), 2);
    QCOMPARE(d.parametrosPesquisa.DefaultOperator.toInt(), 3);
    QVERIFY(d.parametrosPesquisa.nomeCampoAtivo.isEmpty());
    // The query is closed as well, so the codes had to be read before Open() returned.
    QVERIFY(!d.Query->isActive());
}

void TestPesquisaGlobal5Report::inactiveRowsAreRed()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    d.parametrosPesquisa.Sql = branches;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    QTimer::singleShot(0, &d, [&] {
        QCoreApplication::sendPostedEvents(&d, QEvent::MetaCall);
        // Shows the inactive branch next to the five active ones, giving the six rows checked
        // below.
        d.chkInativos->click();
        data::Query &q = *d.Query;
        QCOMPARE(q.recordCount(), 6);
        QCOMPARE(d.ComboBox1->count(), 2); // neither SEL nor ATIVO offered
        QVERIFY(d.grdColunSelecionado->isVisible());
        QVERIFY(!d.grdAtivo->isVisible());
        // The current row is neither of the two drawn next, so the red of row 5 has to come from
        // the row passed in and not from the query's position.
        q.setCurrentRow(0);
        for (int row : {1, 5}) {
            ui::GridCellStyle style{Qt::white, Qt::black, QFont()};
            // The drawing handler is called directly with a black on white style, which makes the
            // colours testable without reading pixels.
            d.cxGrid1DBTableView1CustomDrawCell({row, d.dataColumns.at(1), false, false}, style);
            QCOMPARE(style.text, row == 5 ? QColor(Qt::red) : QColor(Qt::black));
        }
        // The selected flag gives the row its own background and white text, whatever the colours
        // passed in.
        ui::GridCellStyle selected{Qt::white, Qt::black, QFont()};
        d.cxGrid1DBTableView1CustomDrawCell({0, d.dataColumns.at(1), true, false}, selected);
        QCOMPARE(selected.background, QColor(10, 36, 106));
        QCOMPARE(selected.text, QColor(Qt::white));
        d.reject();
    });
    QVERIFY(!d.Open());
}

// Both calls use one dialog instance: the first shows two columns, the second needs six. Columns
// left hidden by the first call would make the second count too low.
void TestPesquisaGlobal5Report::secondCallShowsAllItsColumns()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    const auto visibleColumns = [&d] {
        int n = 0;
        for (const ui::GridColumn *c : d.dataColumns)
            n += c->isVisible() ? 1 : 0;
        return n;
    };
    int first = 0, second = 0;
    d.parametrosPesquisa.Sql = companies;
    QTimer::singleShot(0, &d, [&] { first = visibleColumns(); d.reject(); });
    d.Open();
    d.parametrosPesquisa.Sql = QStringLiteral("select codigo_empresa A, razao_social B, nome_fantasia C, cnpj D,"
                                              " cidade E, uf F from velqa_fis.empresa");
    QTimer::singleShot(0, &d, [&] { second = visibleColumns(); d.reject(); });
    d.Open();
    QCOMPARE(first, 2);
    QCOMPARE(second, 6);
}

// The shared instance the module creates at load builds its widgets on the
// first Open: none before, and the parameters set before it are the call's.
void TestPesquisaGlobal5Report::builtOnFirstUse()
{
    // The dialog from init() already has its widgets, so it is replaced; cleanup() deletes the new
    // one through the same pointer.
    delete m_dialog;
    m_dialog = new TF_PesquisaGlobal5Report(nullptr, ui::Build::OnFirstUse);
    TF_PesquisaGlobal5Report &d = *m_dialog;
    QVERIFY(d.findChildren<QWidget *>().isEmpty());
    // Only parameters are set before Open(), as there is no widget yet to type a search into.
    // ResultField keeps its default, which gives CODIGO too: row 3 returns 5.
    d.parametrosPesquisa.Sql = branches;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    bool stripShown = false;
    QTimer::singleShot(0, &d, [&] {
        QCoreApplication::sendPostedEvents(&d, QEvent::MetaCall); // the first search
        stripShown = d.pnlAtivo->isVisible();
        data::Query &q = *d.Query;
        q.setCurrentRow(3);
        q.edit();
        q.fieldByName(QStringLiteral("SEL")).setValue(1);
        q.post();
        d.B_OK->click();
    });
    QCOMPARE(d.Open().value_or(QStringList{"none"}), QStringList{"5"});
    QVERIFY(stripShown);
}

QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
