// The main window's allocation-group, cost-object and chart-of-accounts pages
// on the demo data: a new group's defaults and calculation order, the swap of
// neighbouring groups (refusals, one write for both rows, a refused write
// leaving both as they were), the cost type and group of analytical cost
// objects only, the cost nature rules of accounts, group rows left in editing
// posted by the window's commands, and the copy command.
#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbLookupComboBox.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioCopiar.h"
#include "U_ParametrosCusteioDetalhesGrupo.h"
#include "U_ParametrosCusteioDetalhesGrupoDistribuicao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

// Drives the cost parameters window through real clicks and edits, then checks each result both in
// the window's own queries and in the database. Every test gets a new demo database, an
// application session and a separate checker session. The message box answerer and the error hook
// record into m_asked and m_errors instead of stopping the run. A test prepares its data, calls
// open(), registers the steps for a modal window before the click that opens it, and compares at
// the end. Preparation has to come before open(), because the window loads its lists from the
// database.
class TestGruposRateio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newGroupGoesLast_data();
    void newGroupGoesLast();
    void swapAtEitherEndIsRefused_data();
    void swapAtEitherEndIsRefused();
    void swapWritesBothGroupsAndKeepsTheMovedOneSelected();
    void refusedSwapLeavesBothGroupsAndShowsTheError();
    void accountColumnChecksTheCompany();
    void costObjectTypeAndGroup_data();
    void costObjectTypeAndGroup();
    void accountNature_data();
    void accountNature();
    void editedGroupIsPostedByTheWindowsCommands_data();
    void editedGroupIsPostedByTheWindowsCommands();
    void copyOpensOnTheCurrentPeriod();
    void windowsFollowTheLanguage_data();
    void windowsFollowTheLanguage();

private:
    void open();
    // Reads one value through the checker session, so a change that the window has made but not
    // committed does not show up here.
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }
    // Gives the calculation orders by group key, so position 0 is group 1 whatever the order on
    // screen. The max() turns a deleted group into a null row instead of no row, and coalesce
    // makes that -1. The untouched demo data gives 1, 2, 3, 5: the gap before 5 tells an order
    // apart from a row position.
    QList<double> storedOrders()
    {
        QList<double> orders;
        for (int id = 1; id <= 4; ++id)
            orders << stored(QStringLiteral("select coalesce(max(ordem_calculo), -1) from velqa_cst.grupo_rateio"
                                            " where id_grupo_rateio = %1")
                                 .arg(id))
                          .toDouble();
        return orders;
    }
    //! Chooses an item of a drop-down list column on a record, as the user does.
    void choose(ui::DataGrid *grid, int record, const QString &column, const QString &item);

    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    TF_ParametrosCusteio *m_main = nullptr;
    QList<ui::MessageBox::Request> m_asked;
    // The reply to any question that offers more than a single OK button. init() sets it back to
    // yes, so a test that changes it does not affect the next one.
    int m_answer = ui::mrYes;
    QStringList m_errors;
};

void TestGruposRateio::initTestCase()
{
    // The default locale decides how Qt formats and parses numbers typed or shown in controls,
    // such as the decimal comma. Fixing it makes the run independent of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Builds the world of one test. The order matters: the database must exist before the data module
// attaches to it, and both hooks must be in place before SetEmpresa and the windows run code that
// could raise a message or an error.
void TestGruposRateio::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    m_asked.clear();
    m_errors.clear();
    m_answer = ui::mrYes;
    // Records every request, then replies at once so that no message box waits for a user. A box
    // with only an OK button gets mrOk, since yes would not be one of its buttons; the others get
    // m_answer.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return request.buttons == ui::MessageBox::Ok ? int(ui::mrOk) : m_answer;
    });
    // Errors that reach the hook are kept as text. Most tests end by requiring this list to be
    // empty and print its contents if it is not, so an error inside a click handler still fails
    // the test.
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    DataModule_Library->SetEmpresa(2);
}

// Creates and shows the main window. It is separate from init() so that a test can first change
// the data through m_checker and have the window load the result.
void TestGruposRateio::open()
{
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

// Takes the test down in reverse order of construction: the windows go before the data module
// whose database they use, and the connections before the databases.
void TestGruposRateio::cleanup()
{
    delete m_main;
    m_main = nullptr;
    // The details window goes away with the main window, and its global pointer must be null
    // afterwards. A pointer left set would carry a destroyed window into the next test.
    QVERIFY(!F_ParametrosCusteioDetalhesGrupo);
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    // Both callbacks capture this test object and outlive a single test, so they are taken out
    // here. This also removes the TranslateError hook that one test installs.
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    // QSqlDatabase objects are shared handles, and Qt regards a connection as in use while a copy
    // of it exists. Both members are therefore emptied before the databases are dropped.
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

// Record is a row position in the grid's data, and column is the object name of the column, not
// its caption. The item is looked up by its displayed text, so it has to match the drop-down list
// exactly.
void TestGruposRateio::choose(ui::DataGrid *grid, int record, const QString &column, const QString &item)
{
    ui::GridColumn *c = grid->columnByName(column);
    QVERIFY(c);
    grid->view()->setCurrentIndex(grid->model()->indexOfRecord(record, c->index()));
    grid->setFocusedColumn(c);
    QVERIFY(grid->startEditing());
    auto *list = qobject_cast<QComboBox *>(grid->editor());
    QVERIFY(list);
    const int index = list->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    list->setCurrentIndex(index);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
    // Without this line, code that listens for the user's choice would not run.
    Q_EMIT list->activated(index);
}

void TestGruposRateio::newGroupGoesLast_data()
{
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<double>("order");

    // The references from cost objects and the distribution rows go first, so nothing points at a
    // group when the groups are deleted. With no group left to count from, the new one starts at
    // order 1.
    QTest::newRow("the first group ever") << "update velqa_ger.objeto_custo set id_grupo_rateio = null;"
                                             " delete from velqa_cst.grupo_rateio_distribuicao;"
                                             " delete from velqa_cst.grupo_rateio"
                                          << 1.0;
    // Orders 1, 2 and 5 remain, and the new group gets 5 + 1 = 6. Counting the three rows would
    // give 4 instead and put the new group before an existing one.
    QTest::newRow("after 1, 2 and 5") << "delete from velqa_cst.grupo_rateio where id_grupo_rateio = 3" << 6.0;
}

void TestGruposRateio::newGroupGoesLast()
{
    QFETCH(QString, prepare);
    QFETCH(double, order);
    exec(m_checker, prepare);
    open();

    TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
    double key = 0;
    // The steps run while the details window is open, which happens inside the click further down.
    // They fill key by reference, and the code after the click relies on it.
    whenShown(w, [&] {
        data::Query &g = *w.MainTable;
        // The details window edits the main window's own query, not a copy. That is why the list
        // can show the new group without being opened again.
        QCOMPARE(&g, m_main->Q_GrupoRateio);
        QCOMPARE(g.state(), data::Query::State::Insert);
        key = g.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat();
        // The demo groups have keys 1 to 4. The key is 5 in both data rows, even with the table
        // emptied, because deleting rows does not turn a sequence back.
        QCOMPARE(key, 5.0); // the sequence continues after the demo's groups
        QCOMPARE(g.fieldByName(QStringLiteral("ORDEM_CALCULO")).asFloat(), order);
        QCOMPARE(g.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).asString(), QStringLiteral("P"));
        QCOMPARE(g.fieldByName(QStringLiteral("METODO_RATEIO")).asString(), QStringLiteral("DF"));
        QCOMPARE(g.fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("P"));
        QCOMPARE(g.fieldByName(QStringLiteral("PERCENTUAL_DISTRIBUIR")).asFloat(), 100.0);
        QCOMPARE(w.cmbMetodoRateio->currentText(), QStringLiteral("Distribuição Fixa"));
        QCOMPARE(w.cmbUnidadeMedida->currentText(), QStringLiteral("Porcentagem"));
        // For a new group the method is fixed and the order is assigned by the window, so neither
        // control accepts input.
        QVERIFY(!w.cmbMetodoRateio->isEnabled());
        QVERIFY(w.edtOrdemCalculo->isReadOnly());
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Fechar"));

        g.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Frete Interno"));
        w.edtConta->setFocus();
        // 139 is the reduced code that a user types. Leaving the field resolves it to the full
        // account code 1039, which is what the group stores.
        QTest::keyClicks(w.edtConta, QStringLiteral("139"));
        QTest::keyClick(w.edtConta, Qt::Key_Tab); // leaving the field looks the account up
        QCOMPARE(g.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).asFloat(), 1039.0);
        w.B_Grava->click();
        QVERIFY(!w.isVisible());
    });
    m_main->btnAddGruposRateio->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(u'\n')));

    // Joins the whole row into one text so that a single comparison covers all of it; for the
    // second data row that is "6 P DF P 100 Frete Interno". The cast to float prints the
    // percentage as 100, without any trailing decimals.
    QCOMPARE(stored(QStringLiteral("select ordem_calculo || ' ' || situacao || ' ' || metodo_rateio || ' '"
                                   " || unidade_medida || ' ' || percentual_distribuir::float || ' ' || descricao"
                                   " from velqa_cst.grupo_rateio where id_grupo_rateio = %1")
                        .arg(key))
                 .toString(),
             QStringLiteral("%1 P DF P 100 Frete Interno").arg(order));
    // The list shows the new group last, and on it.
    data::Query &groups = *m_main->Q_GrupoRateio;
    QCOMPARE(groups.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat(), key);
    QCOMPARE(groups.currentRow(), groups.rowCount() - 1);
    // The status description is not typed anywhere in this test; the row has to show the text that
    // belongs to status P after the save.
    QCOMPARE(groups.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(), QStringLiteral("Pendente"));
}

void TestGruposRateio::swapAtEitherEndIsRefused_data()
{
    QTest::addColumn<double>("group");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    // Group 1 has no predecessor and group 4 no successor. These are the two ends of the list,
    // where a swap has no partner.
    QTest::newRow("first group earlier") << 1.0 << "btnAdiantaOrdem" << "Atenção! Ordem atual igual a anterior!";
    QTest::newRow("last group later") << 4.0 << "btnAtrasaOrdem" << "Atenção! Ordem atual igual a próxima!";
}

void TestGruposRateio::swapAtEitherEndIsRefused()
{
    QFETCH(double, group);
    QFETCH(QString, button);
    QFETCH(QString, message);
    open();
    data::Query &groups = *m_main->Q_GrupoRateio;
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), group));
    // The data row names the button by its object name, so renaming the button in the window
    // breaks this lookup.
    m_main->findChild<QToolButton *>(button)->click();

    QCOMPARE(askedTexts(), QStringList{message});
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
    QCOMPARE(groups.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat(), group);
    // A refusal must leave no trace: no row waiting to be written, the reordering flag off again,
    // and the stored orders as they were. A flag left on would outlast the refused click.
    QVERIFY(!groups.updatesPending());
    QVERIFY(!m_main->v_reordenando);
    QCOMPARE(storedOrders(), (QList<double>{1, 2, 3, 5}));
}

void TestGruposRateio::swapWritesBothGroupsAndKeepsTheMovedOneSelected()
{
    // Removing group 3 before the window opens leaves groups 1, 2 and 4 with orders 1, 2 and 5.
    // The partner of a swap is thus the neighbouring row, not the group whose order is one lower.
    exec(m_checker, QStringLiteral("delete from velqa_cst.grupo_rateio where id_grupo_rateio = 3"));
    open();
    data::Query &groups = *m_main->Q_GrupoRateio;
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 4.0));
    m_main->btnAdiantaOrdem->click();

    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Groups 4 and 2 exchange their values: group 4 goes from 5 to 2 and group 2 from 2 to 5. The
    // gap is kept, nothing is renumbered, and -1 stands for the deleted group 3.
    QCOMPARE(storedOrders(), (QList<double>{1, 5, -1, 2}));
    QCOMPARE(groups.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat(), 4.0);
    // Rows count from 0, so the moved group is now second. The query and the grid are checked
    // separately, because the grid's focus has to follow the query after the rows change places.
    QCOMPARE(groups.currentRow(), 1);
    QCOMPARE(m_main->cxGrid2DBTableView1->focusedRecord(), 1);
    m_main->pgParametros->setCurrentWidget(m_main->tbGrupoRateio);
    screenshot(m_main, QStringLiteral("gruposrateio"));
    QVERIFY(!m_main->v_reordenando);

    // And back again, one place later.
    m_main->btnAtrasaOrdem->click();
    // The same two groups exchange 2 and 5 once more. This also shows that the first swap left the
    // window ready for another, with the selection still on group 4.
    QCOMPARE(storedOrders(), (QList<double>{1, 2, -1, 5}));
    QCOMPARE(groups.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat(), 4.0);
    QCOMPARE(groups.currentRow(), 2);
}

void TestGruposRateio::refusedSwapLeavesBothGroupsAndShowsTheError()
{
    // The server refuses the second of the two writes of the swap.
    exec(m_checker, QStringLiteral("create function tst_recusa() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'Grupo 2 bloqueado pelo teste'; end $$"));
    // The condition limits the trigger to group 2. The write of group 3 is accepted on its own, so
    // only undoing the whole transaction can bring its old order back.
    exec(m_checker, QStringLiteral("create trigger tst_recusa before update on velqa_cst.grupo_rateio for each row"
                                   " when (old.id_grupo_rateio = 2) execute function tst_recusa()"));
    F_Erro = new TF_Erro;
    // The guard frees the error window on every way out, including a failed check that returns
    // early. cleanup() does not delete F_Erro.
    const auto dropErrorWindow = qScopeGuard([] {
        delete F_Erro;
        F_Erro = nullptr;
    });
    // Replaces the recording hook from init() with the application's own handler, which shows the
    // error in F_Erro. As a result m_errors says nothing in this test; the text is read from the
    // window instead.
    ui::setErrorHook(TranslateError);
    open();
    data::Query &groups = *m_main->Q_GrupoRateio;
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 3.0));
    QString shown;
    whenModal(m_main, [&shown](QWidget *dialog) {
        QCOMPARE(dialog, F_Erro);
        shown = F_Erro->Memo1->toPlainText();
        // The error window is modal, so the click below does not return until it is closed.
        F_Erro->close();
    });
    m_main->btnAdiantaOrdem->click();

    QVERIFY2(shown.contains(QStringLiteral("Grupo 2 bloqueado pelo teste")), qPrintable(shown));
    QCOMPARE(storedOrders(), (QList<double>{1, 2, 3, 5}));
    // The failed swap must end its transaction. If it stayed open, later writes would join it and
    // remain invisible to the checker session.
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QVERIFY(!m_main->v_reordenando);
    // The list shows what is stored; nothing waits to be written by the next save.
    QVERIFY(!groups.updatesPending());
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 3.0));
    QCOMPARE(groups.fieldByName(QStringLiteral("ORDEM_CALCULO")).asFloat(), 3.0);
    // Posts an ordinary edit of group 3, which the trigger lets through. If the row still carried
    // order 2 from the failed swap, this save could write it, and the stored orders would no
    // longer be 1, 2, 3, 5.
    m_main->Q_GrupoRateio->edit();
    m_main->Q_GrupoRateio->fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Vapor"));
    m_main->Q_GrupoRateio->post();
    QCOMPARE(storedOrders(), (QList<double>{1, 2, 3, 5}));
}

void TestGruposRateio::accountColumnChecksTheCompany()
{
    open();
    data::Query &groups = *m_main->Q_GrupoRateio;
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 3.0));

    // Reduced codes belong to a company: 139 is head office 1's, 9999 nobody's.
    QVariant value = QStringLiteral("9999");
    QString text;
    bool error = false;
    // The validation handler is called directly, without typing into the grid. guarded() returns
    // false when the handler stops with a refusal and true when it runs to its end.
    QVERIFY(!ui::guarded([&] { m_main->cxGrid2DBTableView1Column4PropertiesValidate(value, text, error); }));
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("ATENÇÃO! Conta não cadastrada para essa empresa.")});
    QCOMPARE(m_asked.first().icon, ui::MessageBox::Warning);
    // A refused code must also clear the account fields of the row; otherwise the group would keep
    // an account that does not match what was typed.
    for (const char *field : {"CONTA", "CODIGO_CONTA_CONTABIL", "DESCRICAO_CONTA"})
        QVERIFY(groups.fieldByName(QLatin1String(field)).isNull());

    value = QStringLiteral("139");
    QVERIFY(ui::guarded([&] { m_main->cxGrid2DBTableView1Column4PropertiesValidate(value, text, error); }));
    // The accepted code fills in both the full account code and its description, so the row is
    // complete before it is posted.
    QCOMPARE(groups.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).asFloat(), 1039.0);
    QCOMPARE(groups.fieldByName(QStringLiteral("DESCRICAO_CONTA")).asString(),
             QStringLiteral("Material de Limpeza e Higienização"));

    // The lookup offers the selected company's accounts.
    whenModal(m_main, [this](QWidget *dialog) {
        QCOMPARE(dialog, F_PesquisaGlobal5);
        // The row count is compared with a direct count for company 1, so the test fails both when
        // accounts of other companies appear and when some are left out.
        QCOMPARE(F_PesquisaGlobal5->Query->rowCount(),
                 stored(QStringLiteral("select count(*) from velqa_fis.conta_contabil where codigo_empresa = 1"))
                     .toInt());
        QVERIFY(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"), 135.0));
        F_PesquisaGlobal5->B_OKClick();
    });
    m_main->cxGrid2DBTableView1Column4PropertiesButtonClick();
    // The choice in the search window takes the same path as a typed code: reduced code 135
    // becomes account 1035 and replaces 1039.
    QCOMPARE(groups.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).asFloat(), 1035.0);
    // Drops the account changes, so the row is not left in editing when cleanup() deletes the
    // window.
    groups.cancel();
}

void TestGruposRateio::costObjectTypeAndGroup_data()
{
    QTest::addColumn<double>("object");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // tipo_custo/id_grupo_rateio afterwards

    // The expected text joins type and group with a slash, and a null becomes empty. "D/" is type
    // D without a group.
    QTest::newRow("type of an analytical object") << 146.0 << "cxGridDBTableView1TIPO_CUSTO" << "Despesas" << ""
                                                  << "D/";
    // The list shows group descriptions, but the row stores the key, here 3. The C in "C/3" is the
    // type the object already had, which must survive the change of group.
    QTest::newRow("group of an analytical object") << 132.0 << "cxGridDBTableView1ID_GRUPO_RATEIO"
                                                   << "Vapor e Refrigeração" << "" << "C/3";
    // An object with children and a root are both refused with the same message. "/" means that
    // type and group stay null.
    QTest::newRow("type of an object with children") << 11.0 << "cxGridDBTableView1TIPO_CUSTO" << "Custo"
                                                     << "Atenção! Este Objeto de Custo não é Analítico!" << "/";
    QTest::newRow("group of a root") << 2.0 << "cxGridDBTableView1ID_GRUPO_RATEIO" << "Energia Elétrica"
                                     << "Atenção! Este Objeto de Custo não é Analítico!" << "/";
}

void TestGruposRateio::costObjectTypeAndGroup()
{
    QFETCH(double, object);
    QFETCH(QString, column);
    QFETCH(QString, item);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    open();
    m_main->pgParametros->setCurrentWidget(m_main->tbObjetoCusto);
    data::Query &objects = *m_main->Q_ObjetoCusto;
    QCOMPARE(objects.rowCount(), 28); // the active ones
    QVERIFY(objects.locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), object));
    // The position and the classification text are kept to prove that the row is still in its
    // place, with its other columns intact, after the write.
    const int record = objects.currentRow();
    const QString before = objects.fieldByName(QStringLiteral("DESCRICAO_CLASSIFICACAO")).asString();

    choose(m_main->cxGridDBTableView1, record, column, item);

    QCOMPARE(askedTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // Choosing an item writes the row at once, so the query is already back in browse state. The
    // accounts page differs: there the row is written only when it is left.
    QCOMPARE(objects.state(), data::Query::State::Browse);
    QVERIFY(!objects.updatesPending());
    // The local variable from the data row hides the method of the same name, hence the explicit
    // this.
    QCOMPARE(this->stored(QStringLiteral("select coalesce(tipo_custo, '') || '/' || coalesce(id_grupo_rateio::text, '')"
                                         " from velqa_ger.objeto_custo where codigo_objeto_custo = %1")
                              .arg(object))
                 .toString(),
             stored);
    // The row shows what is stored, and the grid what the row holds.
    QCOMPARE(objects.currentRow(), record);
    // Splitting keeps empty parts, so "/" still gives two of them and parts[1] exists in every
    // data row.
    const QStringList parts = stored.split(u'/');
    QCOMPARE(objects.fieldByName(QStringLiteral("TIPO_CUSTO")).asString(), parts[0]);
    QCOMPARE(objects.fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asString(), parts[1]);
    QCOMPARE(objects.fieldByName(QStringLiteral("DESCRICAO_CLASSIFICACAO")).asString(), before);
    screenshot(m_main, QStringLiteral("objetoscusto"));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestGruposRateio::accountNature_data()
{
    QTest::addColumn<double>("account");
    QTest::addColumn<QString>("item"); // empty: the same nature chosen again
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");

    QTest::newRow("analytical cost account") << 1039.0 << "Indireto" << "" << "I";
    QTest::newRow("direct cost becomes indirect") << 1028.0 << "Indireto" << "" << "I";
    // Only accounts of type cost take a nature, and among those only analytical ones. The two
    // refusals have different messages, which tells the two rules apart.
    QTest::newRow("revenue account") << 1021.0 << "Direto"
                                     << "Atenção! Informe Natureza em Contas Contábies do tipo \"Custo\"" << "";
    // The same account as above, but with its nature left empty. The row passes without a message,
    // so the rule must not block a post that gives no nature.
    QTest::newRow("revenue account posted unchanged") << 1021.0 << "" << "" << "";
    QTest::newRow("synthetic cost account") << 1034.0 << "Indireto"
                                            << "Atenção! Esta Conta Contábil não é Analítica!" << "";
}

void TestGruposRateio::accountNature()
{
    QFETCH(double, account);
    QFETCH(QString, item);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    open();
    m_main->pgParametros->setCurrentWidget(m_main->TabSheetPlanoContas);
    data::Query &accounts = *m_main->Q_PlanoContas;
    QCOMPARE(accounts.paramByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 1.0);
    QVERIFY(accounts.locate(QStringLiteral("CODIGO_CONTA_CONTABIL"), account));
    const int record = accounts.currentRow();
    // An empty item stands for a row put into editing with no new nature. The null is set directly
    // on the field, because there is no drop-down text to look for.
    if (item.isEmpty()) {
        accounts.edit();
        accounts.fieldByName(QStringLiteral("NATUREZA_CUSTO")).setValue(QVariant());
    } else {
        choose(m_main->cxGridDBTableViewPlanoContas, record, QStringLiteral("cxGridDBTableViewPlanoContasNATUREZA_CUSTO"),
               item);
    }
    // Moves the value from the open editor into the field but does not save the row, so the state
    // is still edit afterwards.
    QVERIFY(m_main->cxGridDBTableViewPlanoContas->postEditor());
    QCOMPARE(accounts.state(), data::Query::State::Edit); // written when the row is left
    // Going to another row is what triggers the post and its checks. Row 0 is the target, or row 1
    // when the account is itself in row 0, since the current row has to change.
    m_main->cxGridDBTableViewPlanoContas->view()->setCurrentIndex(
        m_main->cxGridDBTableViewPlanoContas->model()->indexOfRecord(record == 0 ? 1 : 0, 0));

    QCOMPARE(askedTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    if (!refusal.isEmpty())
        QCOMPARE(m_asked.first().icon, ui::MessageBox::Warning);
    QCOMPARE(accounts.state(), data::Query::State::Browse);
    QVERIFY(!accounts.updatesPending());
    QCOMPARE(this->stored(QStringLiteral("select coalesce(natureza_custo, '') from velqa_fis.conta_contabil"
                                         " where codigo_conta_contabil = %1")
                              .arg(account))
                 .toString(),
             stored);
    // The focus has moved away, so the account is located again. After a refusal the row must show
    // the stored nature, not the rejected choice.
    QVERIFY(accounts.locate(QStringLiteral("CODIGO_CONTA_CONTABIL"), account));
    QCOMPARE(accounts.fieldByName(QStringLiteral("NATUREZA_CUSTO")).asString(), stored);
    screenshot(m_main, QStringLiteral("planocontas"));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestGruposRateio::editedGroupIsPostedByTheWindowsCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("page change") << "page";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("copy") << "copy";
    QTest::newRow("closing the window") << "close";
}

void TestGruposRateio::editedGroupIsPostedByTheWindowsCommands()
{
    QFETCH(QString, command);
    open();
    data::Query &groups = *m_main->Q_GrupoRateio;
    // The groups page has to be current first: a tab widget reports a page change only when the
    // page really differs, and the first command depends on that report.
    m_main->pgParametros->setCurrentWidget(m_main->tbGrupoRateio);
    QVERIFY(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 3.0));
    // The row is left in editing on purpose, without post(). Whatever reaches the table below was
    // posted by the command itself.
    groups.edit();
    groups.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Vapor, Frio e Ar Comprimido"));

    if (command == QLatin1String("page")) {
        m_main->pgParametros->setCurrentWidget(m_main->tbObjetoCusto);
    } else if (command == QLatin1String("refresh")) {
        m_main->B_Localiza->click();
    } else if (command == QLatin1String("copy")) {
        // Only the opening of the copy dialog matters here, so it is closed at once with B_Sair.
        // The group must be stored although nothing was copied.
        whenModal(m_main, [](QWidget *dialog) {
            QVERIFY(qobject_cast<TF_ParametrosCusteioCopiar *>(dialog));
            static_cast<TF_ParametrosCusteioCopiar *>(dialog)->B_Sair->click();
        });
        m_main->btnCopiar->click();
    } else {
        m_main->close();
    }
    // Read through the checker session, so the description must be committed and not just posted
    // to the window's query.
    QCOMPARE(stored(QStringLiteral("select descricao from velqa_cst.grupo_rateio where id_grupo_rateio = 3")).toString(),
             QStringLiteral("Vapor, Frio e Ar Comprimido"));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestGruposRateio::copyOpensOnTheCurrentPeriod()
{
    open();
    // Period 323 belongs to unit 3 while init() selected company 2. The two differ, so the
    // dialog's choice shows which of them it follows.
    QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 323.0));
    m_main->pgParametros->setCurrentWidget(m_main->TabSheetPlanoContas);
    const int periods = m_main->MainTable->rowCount();
    // A QPointer becomes null by itself when the dialog is destroyed, which makes it possible to
    // check the release after the click.
    QPointer<TF_ParametrosCusteioCopiar> copy;
    whenModal(m_main, [&copy](QWidget *dialog) {
        copy = qobject_cast<TF_ParametrosCusteioCopiar *>(dialog);
        QVERIFY(copy);
        QCOMPARE(copy->parentWidget(), F_ParametrosCusteio);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Copiar Parâmetros Custo"));
        QCOMPARE(copy->cmbEmpresa->keyValue().toDouble(), 3.0); // the period's own unit
        QCOMPARE(copy->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 3.0);
        screenshot(copy, QStringLiteral("copiar"));
        copy->B_Sair->click();
    });
    m_main->btnCopiar->click();
    QVERIFY(copy.isNull()); // released when it closed
    // Leaving with B_Sair must not create a period, so the count taken before the dialog is
    // unchanged.
    QCOMPARE(m_main->MainTable->rowCount(), periods);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestGruposRateio::windowsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    // The position of each text matters: the first twelve match the captions collected while the
    // details window is open, the last two those of the copy dialog. A new caption has to be added
    // at the same place in all three languages. The & marks the shortcut key and is part of the
    // comparison.
    const QStringList portuguese = {
        QStringLiteral("Grupos de Rateio"), QStringLiteral("Ordem"), QStringLiteral("Grupo Rateio"),
        QStringLiteral("Natureza"), QStringLiteral("&Copiar"),
        QStringLiteral("Parametrização Unidades - Detalhes - Grupo Rateio"), QStringLiteral("&Fechar"),
        QStringLiteral("Ordem Cálculo"), QStringLiteral("Distribuição"), QStringLiteral("Percentual"),
        QStringLiteral("Parametrização Unidades - Detalhes - Grupo Rateio - Distribuição"),
        QStringLiteral("Linhas de Produção Relacionadas ao Objeto de Custo"), QStringLiteral("Copiar Parâmetros Custo"),
        QStringLiteral("Destino")};
    QTest::newRow("Portuguese") << 1 << portuguese;
    QTest::newRow("Spanish") << 2
                             << QStringList{QStringLiteral("Grupos de Prorrateo"), QStringLiteral("Orden"),
                                            QStringLiteral("Grupo de Prorrateo"), QStringLiteral("Naturaleza"),
                                            QStringLiteral("&Copiar"),
                                            QStringLiteral("Parametrización de Unidades - Detalles - Grupo de Prorrateo"),
                                            QStringLiteral("&Cerrar"), QStringLiteral("Orden de Cálculo"),
                                            QStringLiteral("Distribución"), QStringLiteral("Porcentaje"),
                                            QStringLiteral("Parametrización de Unidades - Detalles - Grupo de Prorrateo"
                                                           " - Distribución"),
                                            QStringLiteral("Líneas de Producción Relacionadas al Objeto de Costo"),
                                            QStringLiteral("Copiar Parámetros de Costo"), QStringLiteral("Destino")};
    QTest::newRow("English") << 3
                             << QStringList{QStringLiteral("Allocation Groups"), QStringLiteral("Order"),
                                            QStringLiteral("Allocation Group"), QStringLiteral("Nature"),
                                            QStringLiteral("&Copy"),
                                            QStringLiteral("Unit Parameters - Details - Allocation Group"),
                                            QStringLiteral("C&lose"), QStringLiteral("Calculation Order"),
                                            QStringLiteral("Distribution"), QStringLiteral("Percentage"),
                                            QStringLiteral("Unit Parameters - Details - Allocation Group - Distribution"),
                                            QStringLiteral("Production Lines Linked to the Cost Object"),
                                            QStringLiteral("Copy Cost Parameters"), QStringLiteral("Destination")};
}

void TestGruposRateio::windowsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    open();
    ui::LanguageDispatcher &dispatcher = *DataModule_Library->siLangDispatcher_Main;
    // Restores Portuguese even when a failed check returns before the explicit switch at the end.
    const auto backToPortuguese = qScopeGuard([&dispatcher] { dispatcher.setActiveLanguage(ui::LanguageDispatcher::Portuguese); });
    m_main->pgParametros->setCurrentWidget(m_main->tbGrupoRateio);
    TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
    // The entry window, not shown here, is built before the switch: its texts change with it.
    F_ParametrosCusteioDetalhesGrupoDistribuicao->ensureBuilt();
    const TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
    QStringList captions;
    // The modify button opens the details window on the current group, so one is selected first.
    QVERIFY(m_main->Q_GrupoRateio->locate(QStringLiteral("ID_GRUPO_RATEIO"), 4.0));
    whenShown(w, [&] {
        // The open windows follow the switch.
        dispatcher.setActiveLanguage(language);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).toLower();
        QTest::qWait(50); // let the layouts take the new texts
        screenshot(m_main, u"gruposrateio-" + tag);
        screenshot(&w, u"detalhesgrupo-" + tag);
        // Collects the captions in the order of the expected lists, from the main window, the
        // details window and the entry window in turn.
        captions << m_main->pgParametros->tabText(1)
                 << m_main->cxGrid2DBTableView1->columns().first()->caption()
                 << m_main->cxGridDBTableView1->columnByName(QStringLiteral("cxGridDBTableView1ID_GRUPO_RATEIO"))->caption()
                 << m_main->cxGridDBTableViewPlanoContas
                        ->columnByName(QStringLiteral("cxGridDBTableViewPlanoContasNATUREZA_CUSTO"))
                        ->caption()
                 << m_main->btnCopiar->text() << w.windowTitle() << w.btnFechar->text() << w.Label4->text()
                 << w.grbDistribuicao->title() << w.grdDistribuicaoVALOR_DISTRIBUICAO->caption() << entry.windowTitle()
                 << entry.GroupBox1->title();
        w.B_Sair->click();
    });
    m_main->btnModGruposRateio->click();
    // The copy dialog is made for each use, in the language of the moment.
    whenModal(m_main, [&](QWidget *dialog) {
        auto *copy = qobject_cast<TF_ParametrosCusteioCopiar *>(dialog);
        QVERIFY(copy);
        screenshot(copy, u"copiar-" + QString::fromLatin1(QTest::currentDataTag()).toLower());
        captions << copy->windowTitle() << copy->Label1->text();
        copy->B_Sair->click();
    });
    m_main->btnCopiar->click();
    // Compared only after both windows have closed; a check that returned early inside the steps
    // could skip the click that closes the window.
    QCOMPARE(captions, expected);
    dispatcher.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    // Switching back must work as well. The texts are polled, because they may arrive only after
    // events have been processed.
    QTRY_COMPARE(w.btnFechar->text(), QStringLiteral("&Fechar"));
    QTRY_COMPARE(m_main->pgParametros->tabText(1), QStringLiteral("Grupos de Rateio"));
}

QTEST_MAIN(TestGruposRateio)
#include "tst_gruposrateio.moc"
