// The two earlier lookup dialogs on the demo's companies. The second
// generation: "Contendo" first, no confirmation by a single row, a ROWID
// column offered, the value bound, the title order. The first generation:
// the WordSearch pattern, the search box emptied on every opening, the
// alternating title order and its statement split, the kept row. Both work
// the same whether their widgets are built at once or on first use.
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "DataGrid.h"
#include "Database.h"
#include "Field.h"
#include "GridColumn.h"
#include "GridView.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

// Both dialogs are run through their own blocking Open: a test first queues its steps on a zero
// timer, then calls Open, and the steps run in the loop of the shown dialog and must end it by a
// button or key. What they see goes into locals captured by reference, which are compared once
// Open has returned. titleOrder is the exception, as it checks the rewriting of a statement as
// plain text without opening a dialog. init answers message boxes with OK and makes any error that
// reaches the hook fail the test.
class TestPesquisaGlobal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void secondGenerationSearch_data();
    void secondGenerationSearch();
    void secondGenerationOffersRowIdAndOrdersByTitle_data();
    void secondGenerationOffersRowIdAndOrdersByTitle();
    void titleOrder_data();
    void titleOrder();
    void firstGenerationSearchAndResults_data();
    void firstGenerationSearchAndResults();

private:
    QSqlDatabase m_db;
    // Only firstGenerationSearchAndResults compares this list.
    QList<ui::MessageBox::Request> m_asked;
};

void TestPesquisaGlobal::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_asked.clear();
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return int(ui::mrOk);
    });
    // QFAIL marks the running test as failed but returns from this hook alone, so the steps in
    // progress carry on and can still close the dialog.
    ui::setErrorHook([](const std::exception &e) { QFAIL(e.what()); });
}

// The module creates its shared dialogs at load with their widgets built on
// first use; built at once or later, a dialog works the same.
namespace {

// Shared by two data functions; the column name must match the QFETCH in both tests.
void addBuildRows()
{
    QTest::addColumn<bool>("onFirstUse");
    QTest::newRow("built at once") << false;
    QTest::newRow("built on first use") << true;
}

//! No widget before the first use when the dialog was created so.
bool builtAsAsked(const QDialog &dialog, ui::Build build)
{
    // Fails in both directions: a dialog built at once but without widgets, and a deferred one
    // that already has some. It must be asked before anything uses the dialog.
    return dialog.findChildren<QWidget *>().isEmpty() == (build == ui::Build::OnFirstUse);
}

} // namespace

void TestPesquisaGlobal::cleanup()
{
    // The answerer refers to this test object, so it is taken away along with the error hook
    // before the module goes.
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

void TestPesquisaGlobal::secondGenerationSearch_data()
{
    QTest::addColumn<int>("operador");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("identical");
    QTest::addColumn<int>("rows");

    // The operator numbers differ between generations: here 1 is Contendo, while
    // TF_PesquisaGlobal5 shows Iniciado for 1.
    QTest::newRow("operator 1 is Contendo") << 1 << "guarulhos" << false << 1;
    QTest::newRow("Iniciado") << 2 << "velqa" << false << 6;
    // Pasted into the statement, this text would close the quote and add a condition that holds
    // for each row; zero rows show it was compared as a value.
    QTest::newRow("quote matched as text") << 1 << "' or ''='" << false << 0;
    // Searched as typed, so the capital G has to match; the underscore stands for the final s of
    // Guarulhos.
    QTest::newRow("underscore matches one letter") << 1 << "Guarulho_" << true << 1;
}

void TestPesquisaGlobal::secondGenerationSearch()
{
    QFETCH(int, operador);
    QFETCH(QString, value);
    QFETCH(bool, identical);
    QFETCH(int, rows);
    TF_PesquisaGlobal2 dialog;
    // Stays -1 if the steps do not run or the query is not open, so neither can pass for a search
    // with zero rows.
    int found = -1;
    QString statement;
    QTimer::singleShot(0, &dialog, [&] {
        QCOMPARE(dialog.ComboBox2->currentText(), operador == 1 ? QStringLiteral("Contendo") : QStringLiteral("Iniciado"));
        dialog.Word_Search->setText(value);
        (identical ? dialog.RadioIdentico : dialog.RadioMaiuscula)->setChecked(true);
        dialog.B_Pesquisa->click();
        found = dialog.Query->isActive() ? dialog.Query->recordCount() : -1;
        statement = dialog.Query->sqlText();
        // A single row does not confirm the dialog.
        QVERIFY(dialog.isVisible());
        // With no row there is nothing to pick, so that case ends by the cancel button and expects
        // a null result.
        if (rows)
            dialog.B_OK->click();
        else
            dialog.B_Cancela->click();
    });
    // Result column 1 is CODIGO and search column 2 is NOME, so a name is searched and a company
    // code comes back.
    const QVariant result = dialog.Open(QStringLiteral("select codigo_empresa CODIGO, razao_social NOME from velqa_fis.empresa"),
                                        1, 2, operador, pgWordSearch);
    QCOMPARE(found, rows);
    // Looks behind the last marker, where the condition is written; the typed text must not stand
    // there, which shows that it is bound as a parameter.
    QVERIFY(!statement.section(ClausulaWhere, -1).contains(value));
    QCOMPARE(result.isNull(), rows == 0);
    // With six rows the test fixes no particular company, so the code itself is compared for a
    // single match only.
    if (rows == 1)
        QCOMPARE(result.toDouble(), 5.0);
}

void TestPesquisaGlobal::secondGenerationOffersRowIdAndOrdersByTitle_data()
{
    addBuildRows();
}

void TestPesquisaGlobal::secondGenerationOffersRowIdAndOrdersByTitle()
{
    QFETCH(bool, onFirstUse);
    const ui::Build build = onFirstUse ? ui::Build::OnFirstUse : ui::Build::Now;
    TF_PesquisaGlobal2 dialog(nullptr, build);
    QVERIFY(builtAsAsked(dialog, build));
    QStringList offered;
    QList<double> ordered;
    QTimer::singleShot(0, &dialog, [&] {
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            offered << dialog.ComboBox1->itemText(i);
        // Unlike in TF_PesquisaGlobal5, which hides a ROWID column and leaves it out of the list,
        // the column stays visible here.
        QVERIFY(dialog.DBGrid1->columns().at(0)->isVisible());
        dialog.DBGrid1TitleClick(dialog.DBGrid1->columns().at(1)); // by NOME
        dialog.DBGrid1TitleClick(dialog.DBGrid1->columns().at(1)); // again: still ascending
        data::Query &q = *dialog.Query;
        // The walk leaves the query at its end, so the step below has to set the current row
        // itself.
        for (q.first(); !q.eof(); q.next())
            ordered << q.field(0).asFloat();
        QCOMPARE(dialog.Query->sql().filter(QStringLiteral("ORDER BY")).size(), 2); // the marker and one line
        // Enter in the grid confirms the current row.
        q.setCurrentRow(1);
        // Rows count from 0, so row 1 of the order 10, 1, 5 is company 1, the result expected
        // below.
        QTest::keyClick(dialog.DBGrid1->view(), Qt::Key_Return);
    });
    const QVariant result = dialog.Open(QStringLiteral("select codigo_empresa ROWID, razao_social NOME from velqa_fis.empresa"
                                                       " where codigo_empresa in (1, 5, 10)"),
                                        1, 1, 1, pgWordSearch);
    QCOMPARE(offered, (QStringList{"ROWID", "NOME"}));
    // "Agroindustrial Serra Gaúcha", "Velqa Alimentos", "Velqa ... Guarulhos"
    QCOMPARE(ordered, (QList<double>{10, 1, 5}));
    QCOMPARE(result.toDouble(), 1.0);
}

void TestPesquisaGlobal::titleOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("after");

    const QString base = QStringLiteral("select a, b from t");
    // The input ends with a line break, as a statement kept in lines does; the expected text shows
    // it removed before the ordering is added. The comment at the end records the direction for
    // the next click.
    QTest::newRow("first click: ascending") << base + u"\r\n" << "\"a\"" << base + u" order by \"a\" ASC /* ORDER ASC */";
    QTest::newRow("second click: descending")
        << base + u" order by \"a\" ASC /* ORDER ASC */\r\n" << "\"a\""
        << base + u" order by \"a\" DESC /* ORDER DESC */";
    QTest::newRow("third click: ascending again")
        << base + u" order by \"a\" DESC /* ORDER DESC */\r\n" << "\"a\"" << base + u" order by \"a\" ASC /* ORDER ASC */";
    // The recorded direction counts only for the same column: after a on ASC, a click on b starts
    // at ASC and does not turn to DESC.
    QTest::newRow("another title starts ascending")
        << base + u" order by \"a\" ASC /* ORDER ASC */\r\n" << "\"b\"" << base + u" order by \"b\" ASC /* ORDER ASC */";
    // Everything after the first where is kept whole, including the where of the inner select and
    // its parameter; just the old ordering by a is replaced.
    QTest::newRow("condition kept, split at the first where")
        << QStringLiteral("select a from t where x in (select y from u where z = :WordSearch) order by a\r\n") << "\"a\""
        << QStringLiteral("select a from t where x in (select y from u where z = :WordSearch) order by \"a\" ASC /* ORDER ASC */");
    // Here the ordering has no direction comment and names the very column clicked, and the result
    // has no ordering at all.
    QTest::newRow("ordering already the bare column: none written")
        << QStringLiteral("select a from t order by \"a\"\r\n") << "\"a\"" << QStringLiteral("select a from t");
}

void TestPesquisaGlobal::titleOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, column);
    QFETCH(QString, after);
    // Called on the class without a dialog, so these rows test the text alone.
    QCOMPARE(TF_PesquisaGlobal::Ordenado(before, column), after);
}

void TestPesquisaGlobal::firstGenerationSearchAndResults_data()
{
    addBuildRows();
}

void TestPesquisaGlobal::firstGenerationSearchAndResults()
{
    QFETCH(bool, onFirstUse);
    const ui::Build build = onFirstUse ? ui::Build::OnFirstUse : ui::Build::Now;
    TF_PesquisaGlobal dialog(nullptr, build);
    QVERIFY(builtAsAsked(dialog, build));
    // The caller's statement goes into Query before the dialog is used.
    dialog.Query->setSql({QStringLiteral("select codigo_empresa CODIGO, razao_social NOME, uf UF from velqa_fis.empresa"),
                          QStringLiteral(" where upper(razao_social) like :WordSearch")});
    // Makes Open return the second column, NOME, which is compared with GetResults(2) below.
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    QList<int> counts;
    QStringList patterns;
    QString box;
    QList<double> titleOrder;
    QTimer::singleShot(0, &dialog, [&] {
        box = dialog.Word_Search->text();
        counts << dialog.Query->recordCount(); // every row: the empty pattern
        dialog.Word_Search->setText(QStringLiteral("  velqa "));
        dialog.RadioButton2->setChecked(true);
        dialog.B_Pesquisa->click();
        // The blanks around the text are dropped, the letters raised and a percent sign added
        // behind, so "  velqa " becomes VELQA% and matches names that start with it.
        patterns << dialog.Query->paramByName(QStringLiteral("WordSearch")).asString();
        counts << dialog.Query->recordCount();
        dialog.RadioButton3->setChecked(true);
        dialog.Word_Search->setText(QStringLiteral("guarulhos"));
        dialog.B_Pesquisa->click();
        // With RadioButton3 the percent sign goes in front: %GUARULHOS matches names that end with
        // the text.
        patterns << dialog.Query->paramByName(QStringLiteral("WordSearch")).asString();
        counts << dialog.Query->recordCount();
        dialog.RadioButton1->setChecked(true);
        dialog.Word_Search->setText(QStringLiteral("Frigor"));
        dialog.B_Pesquisa->click();
        // Title clicks keep the parameter; the second one orders descending.
        dialog.DBGrid1TitleClick(dialog.DBGrid1->columns().at(0));
        // The first click orders ascending and this one turns it round, so the two companies found
        // come as 7, then 2.
        dialog.DBGrid1TitleClick(dialog.DBGrid1->columns().at(0));
        data::Query &q = *dialog.Query;
        for (q.first(); !q.eof(); q.next())
            titleOrder << q.field(0).asFloat();
        // The loop above ran past the last row. Going back to the first makes company 7 the one
        // that OK confirms.
        q.first();
        dialog.B_OK->click();
    });
    const QVariant result = dialog.Open();
    QCOMPARE(box, QString());
    // All 8 companies for the empty pattern, then 6 and 1 for the two searches.
    QCOMPARE(counts, (QList<int>{8, 6, 1}));
    QCOMPARE(patterns, (QStringList{"VELQA%", "%GUARULHOS"}));
    QCOMPARE(titleOrder, (QList<double>{7, 2}));
    // The values of the confirmed row remain readable although the query is already closed, as
    // checked two lines below.
    QCOMPARE(dialog.GetResults(1).toDouble(), 7.0);
    QCOMPARE(result, dialog.GetResults(2));
    QVERIFY(!dialog.Query->isActive());
    // The search modes showed their whole texts.
    for (QWidget *mode : QList<QWidget *>{dialog.Label1, dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3})
        QVERIFY2(mode->width() >= mode->sizeHint().width(), qPrintable(mode->objectName()));

    // A failed reordering restores the statement.
    const QStringList statement = dialog.Query->sql();
    // The same dialog is opened a second time, which also shows that closing it after the first
    // use left it usable.
    QTimer::singleShot(0, &dialog, [&] {
        QCOMPARE(dialog.Word_Search->text(), QString()); // emptied again
        ui::GridColumn bogus(QStringLiteral("bogus"), dialog.DBGrid1);
        bogus.setFieldName(QStringLiteral("NAO_EXISTE"));
        // The statement has no such field, so the reordering must fail. The hook from init would
        // fail the test on any error it received, so the user hears of this one through the
        // message box alone.
        QVERIFY(!ui::guarded([&] { dialog.DBGrid1TitleClick(&bogus); }));
        // The query must be open again after the failure, not merely hold its old text.
        QVERIFY(dialog.Query->isActive());
        dialog.B_Cancela->click();
    });
    // Cancelling gives null, even though the first Open on this dialog returned a value.
    QVERIFY(dialog.Open().isNull());
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text, QStringLiteral("Erro no filtro!"));
    QCOMPARE(dialog.Query->sql(), statement);
}

QTEST_MAIN(TestPesquisaGlobal)
#include "tst_pesquisaglobal.moc"
