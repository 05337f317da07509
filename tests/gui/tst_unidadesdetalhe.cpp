// The unit-period window on the demo data, opened from the main window as the
// module opens it: pages and locks by the period row, the detail rows written
// one by one, the save order, the market-following exception grids, the typed
// codes of the button columns and their lookups, the reference grid's groups,
// the import-layout page, and a save that the server refuses halfway.
#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "Report.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"
#include "U_Preview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// One text covers several causes: a line already used by the period, one of another unit, one not
// in costing and input that isn't a number. typedCodesAreChecked() compares it exactly.
const QString LinhaErro =
    QStringLiteral("Linha de Produção não encontrada ou já cadastrada para a unidade selecionada!");
const QString ProdutoErro = QStringLiteral("Produto não cadastrado!");

//! Runs act once the window shows modally and is active; hides the window
//! afterwards if act left it open, so the entry operation returns.
template <typename Act>
void whenShown(QDialog &window, Act act)
{
    // The timer is armed before the window opens and fires inside the window's own modal event
    // loop, since the call that opens it doesn't return until it closes. act is copied, but
    // whatever it captures by reference has to live until then.
    QTimer::singleShot(0, &window, [&window, act] {
        // A failing check returns from the lambda it stands in, not from the test function.
        // Without this guard the modal loop would then go on waiting for someone to close the
        // window.
        const auto hideAtEnd = qScopeGuard([&window] {
            if (window.isVisible())
                window.hide();
        });
        QTRY_VERIFY(window.isActiveWindow());
        act();
    });
}

//! Runs act on the next modal window other than the given one.
template <typename Act>
void whenModal(QWidget *over, Act act)
{
    // Has to be called before the click or call that opens the dialog, because that one blocks.
    // The timer then fires in the dialog's event loop.
    QTimer::singleShot(0, over, [over, act] {
        // Polls until a second modal window is on top. If none appears in time the check fails and
        // act isn't run, so a test that needs its result has to notice that itself.
        QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget() != over);
        act(QApplication::activeModalWidget());
    });
}

void screenshot(QWidget *window, const QString &name)
{
    // Without the environment variable nothing is written. The folder has to exist already; a
    // failed save is ignored and doesn't fail the test.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

//! Brings every page that holds the widget to the front.
void showPagesOf(QWidget *widget)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page's parent is the stack and
    // its grandparent the tab widget. The walk goes on up to the window, which also covers tabs
    // nested in tabs. The stack check leaves out children of the tab bar, whose grandparent is the
    // tab widget too. The loop condition guarantees a parent before the grandparent is asked for.
    for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            pages && qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
}

bool tabVisible(QTabWidget *pages, QWidget *page)
{
    // indexOf() finds hidden tabs as well. For a widget that is no page of this tab widget it
    // gives -1, which counts as not visible.
    return pages->isTabVisible(pages->indexOf(page));
}

} // namespace

// Each data row gets its own database, data module and main window from init(), and cleanup()
// takes them down again, so a test may change the demo data freely. The checks mostly run inside
// the callback given to editPeriod(), while the unit-period window is open modally; what has to
// hold after closing is checked behind that call, through the second session.
class TestUnidadesDetalhe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAndLocksFollowThePeriod_data();
    void pagesAndLocksFollowThePeriod();
    void detailRowsAreWrittenOneByOne_data();
    void detailRowsAreWrittenOneByOne();
    void detailRowsAreStoredBeforeTheHeader_data();
    void detailRowsAreStoredBeforeTheHeader();
    void exceptionsFollowTheMarket();
    void typedCodesAreChecked_data();
    void typedCodesAreChecked();
    void lookupsFillTheRow();
    void stateOfOriginInCapitals();
    void referencePricesGroupedAndExpanded();
    void layoutPageHasOnePage();
    void failedSaveLeavesNoHalfWrittenPeriod();
    void failedDetailWriteStaysWithTheUser_data();
    void failedDetailWriteStaysWithTheUser();

private:
    //! Opens the unit-period window on a period of the main window's list.
    template <typename Act>
    void editPeriod(double key, Act act)
    {
        // If the period isn't in the main window's list, this returns before the window opens and
        // act doesn't run; the test function itself goes on after the call.
        QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), key));
        // The order matters: AlteraRegistro() blocks until the window is closed, so act has to be
        // scheduled first.
        whenShown(*m_window, act);
        m_window->AlteraRegistro(m_main->MainTable);
    }
    // Reads through the second session, so a value found here has been committed, not merely
    // written in the window's own transaction.
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }
    // Gives the texts asked since init() or since the test last cleared m_asked, in the order they
    // came.
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }

    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    TF_ParametrosCusteio *m_main = nullptr;
    // Taken from the global pointer once the main window exists. cleanup() deletes the main window
    // and just resets this pointer, so it must not be used after that.
    TF_ParametrosCusteioUnidadesDetalhe *m_window = nullptr;
    QList<ui::MessageBox::Request> m_asked;
    // Read at the moment a question is asked, so a test can change it between two clicks.
    int m_answer = ui::mrYes;
    // Filled by the error hook. An error that a handler reports doesn't stop the test, which is
    // why the tests check this list at their end.
    QStringList m_errors;
};

void TestUnidadesDetalhe::initTestCase()
{
    // Number and date texts follow the default locale. Fixing it before any window is created
    // keeps them from depending on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestUnidadesDetalhe::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    // The module is created and attached to the fresh database before the windows, which work
    // through it. The lookup window is a global too, used by whichever button column opens a
    // lookup.
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;

    m_asked.clear();
    m_errors.clear();
    m_answer = ui::mrYes;
    // Questions are recorded and answered from m_answer, so no message box has to be clicked. The
    // lambda holds this object's pointer, therefore cleanup() takes it out again.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return m_answer;
    });
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });

    // The session works for a branch of head office 1, whose units' periods the main window lists.
    DataModule_Library->SetEmpresa(2);
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_window = F_ParametrosCusteioUnidadesDetalhe;
    QVERIFY(m_window);
}

void TestUnidadesDetalhe::cleanup()
{
    // The main window goes first, while the data module, the lookup window and both hooks still
    // exist, since closing windows may still use them.
    delete m_main;
    m_main = nullptr;
    m_window = nullptr;
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    // Both handles have to be released before dropAll(): Qt counts a connection as in use while a
    // copy of it exists, and PostgreSQL refuses to drop a database that still has sessions.
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

void TestUnidadesDetalhe::pagesAndLocksFollowThePeriod_data()
{
    QTest::addColumn<double>("period");
    QTest::addColumn<bool>("abate");
    QTest::addColumn<bool>("revenda");
    QTest::addColumn<bool>("computed");
    QTest::addColumn<bool>("perKg");
    QTest::addColumn<int>("lines");

    // The flags vary independently: 223 and 222 differ just in the computed lock, and the resale
    // period shows the unit per kilogram without having the slaughter page.
    QTest::newRow("pig slaughter, closed") << 223.0 << true << false << false << true << 3;
    QTest::newRow("pig slaughter, computed") << 222.0 << true << false << true << true << 3;
    QTest::newRow("processed goods, CF") << 423.0 << false << false << false << false << 5;
    QTest::newRow("resale") << 524.0 << false << true << false << true << 1;
}

void TestUnidadesDetalhe::pagesAndLocksFollowThePeriod()
{
    QFETCH(double, period);
    QFETCH(bool, abate);
    QFETCH(bool, revenda);
    QFETCH(bool, computed);
    QFETCH(bool, perKg);
    QFETCH(int, lines);

    // The window is reused: a computed period shown before leaves nothing behind.
    editPeriod(222, [this] { m_window->B_Sair->click(); });
    editPeriod(period, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        screenshot(&w, QStringLiteral("unidadesdetalhe-%1").arg(period));
        QCOMPARE(w.windowTitle(), QStringLiteral("Parametrização Unidades - Detalhes"));
        QVERIFY(w.B_Novo->isHidden());
        QCOMPARE(tabVisible(w.pgLinhas, w.tbAbate), abate);
        QVERIFY(tabVisible(w.pgLinhas, w.tbProducao));
        QCOMPARE(tabVisible(w.pgLinhas, w.tbRevenda), revenda);
        // The first page that applies is in front. For the resale period 524 the resale tab is
        // visible, yet the window opens on the production page.
        QCOMPARE(w.pgLinhas->currentWidget(), abate ? w.tbAbate : w.tbProducao);
        QCOMPARE(w.pgOutrosParametros->currentWidget(), w.TabSheet1);
        // The expected name is read by the checker from the period's unit, so the label isn't
        // compared with the window's own data.
        QCOMPARE(w.txtEmpresa->text(),
                 stored(QStringLiteral("select descricao from velqa_cst.unidade u join velqa_cst.base_custo b"
                                       " on b.id_unidade = u.id_unidade where b.id_base_custo = %1")
                            .arg(period))
                     .toString());

        // The computed-period lock
        QCOMPARE(w.edtAbateDiasProducao->isReadOnly(), computed);
        QCOMPARE(w.edtAbateMO->isReadOnly(), computed);
        QCOMPARE(w.edtAbateCI2->isReadOnly(), computed);
        QCOMPARE(w.edtAbateADM->isReadOnly(), computed);
        const QColor button = w.palette().color(QPalette::Button);
        // A locked field takes the button colour as its background. The comparison runs both ways:
        // in a period that isn't computed the two colours have to differ.
        QCOMPARE(w.edtAbateMO->palette().color(QPalette::Base) == button, computed);
        // This field is read-only in a computed period like the others, but it keeps a background
        // other than the button colour in either case.
        QVERIFY(w.edtAbateADM->palette().color(QPalette::Base) != button);
        // Adding and deleting lines is blocked twice, at the buttons and in the grid itself, so
        // the keyboard can't get round the disabled buttons.
        QCOMPARE(w.B_AddProducao->isEnabled(), !computed);
        QCOMPARE(w.B_ExcluiProducao->isEnabled(), !computed);
        QCOMPARE(w.grdProducao->allowInsert(), !computed);
        QCOMPARE(w.grdProducao->allowDelete(), !computed);
        for (const char *field : {"MOD_LINHA", "CIF_LINHA", "DIAS_PRODUCAO_LINHA"})
            QCOMPARE(w.grdProducao->columnByField(QLatin1String(field))->isReadOnly(), computed);
        // The lock covers the three columns above and no more here: the lines' administrative cost
        // can be typed even in a computed period, although the slaughter field for it is
        // read-only.
        QVERIFY(!w.grdProducao->columnByField(QStringLiteral("ADMINISTRATIVO"))->isReadOnly());
        // canEdit() is asked instead of isReadOnly() because it tells whether a cell can really be
        // opened. The line code and the state column stay open for the computed period as well.
        QVERIFY(w.grdProducao->canEdit(w.grdProducaoID_BASE_CUSTO));
        QVERIFY(w.grdOutrosParametrosCredito->canEdit(w.grdOutrosParametrosCredito->columnByField(
            QStringLiteral("UF"))));

        // "/ Kg" on the slaughter labels and in the lines' formats
        QCOMPARE(!w.lblCustoMaoObraAbate->isHidden(), perKg);
        QCOMPARE(!w.lblCustoAdministrativoAbate->isHidden(), perKg);
        QCOMPARE(w.Q_Producao->rowCount(), lines);
        // The suffix is part of the display format, not of the value. Period 423 has five lines,
        // and their format must not end with it.
        QCOMPARE(w.Q_Producao->fieldByName(QStringLiteral("MOD_LINHA")).displayFormat().endsWith(
                     QLatin1String(" /Kg")),
                 perKg);
        QCOMPARE(w.Q_BaseCustoMercado->fieldByName(QStringLiteral("ICMS")).displayFormat(),
                 QStringLiteral("#,##0.00 %"));

        // Every detail query belongs to the period; the exceptions to its first market.
        for (data::Query *detail : {w.Q_BaseCustoMercado, w.Q_BaseUF, w.Q_BaseCustoReferencia})
            QCOMPARE(detail->rowCount(),
                     stored(QStringLiteral("select count(*) from velqa_cst.%1 where id_base_custo = %2")
                                .arg(detail == w.Q_BaseCustoMercado ? QStringLiteral("base_custo_mercado")
                                     : detail == w.Q_BaseUF         ? QStringLiteral("base_custo_uf")
                                                                    : QStringLiteral("base_custo_referencia"))
                                .arg(period))
                         .toInt());
        // After opening, the market query stands on its first row. The exceptions have to be
        // filtered by period and market together; by period alone the count would include those of
        // the other markets.
        const double market = w.Q_BaseCustoMercado->fieldByName(QStringLiteral("ID_MERCADO")).asFloat();
        QCOMPARE(w.Q_ProdutoMercado->rowCount(),
                 stored(QStringLiteral("select count(*) from velqa_cst.produto_mercado"
                                       " where id_base_custo = %1 and id_mercado = %2")
                            .arg(period)
                            .arg(market))
                     .toInt());
    });
    // Checked after the window has closed, so errors raised while closing count too.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::detailRowsAreWrittenOneByOne_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("prepare");

    QTest::newRow("production line") << "Q_Producao" << "B_AddProducao" << "B_ExcluiProducao"
                                     << "base_custo_linha" << QVariantMap{{"ID_LINHA", 203.0}, {"MOD_LINHA", 1.5}}
                                     << "delete from velqa_cst.base_custo_linha where id_base_custo = 223"
                                        " and id_linha = 203";
    QTest::newRow("market") << "Q_BaseCustoMercado" << "btnOutrosParametrosAddMercado"
                            << "btnOutrosParametrosExcMercado" << "base_custo_mercado"
                            << QVariantMap{{"ID_MERCADO", 5.0}, {"ICMS", 12.0}} << "";
    QTest::newRow("product exception") << "Q_ProdutoMercado" << "btnOutrosParametrosAddProdExcecoes"
                                       << "btnOutrosParametrosExcProdExcecoes" << "produto_mercado"
                                       << QVariantMap{{"ID_PRODUTO", 51.0}, {"ICMS_DEB", 7.0}} << "";
    QTest::newRow("group exception") << "Q_BaseGrupo" << "btnOutrosParametrosAddGrupoExcecoes"
                                     << "btnOutrosParametrosExcGrupoExcecoes" << "base_custo_grupo"
                                     << QVariantMap{{"CODIGO_FAMILIA", 2.0}, {"CODIGO_GRUPO", 1.0}} << "";
    QTest::newRow("ICMS credit") << "Q_BaseUF" << "btnOutrosParametrosAddCredito" << "btnOutrosParametrosExcCredito"
                                 << "base_custo_uf" << QVariantMap{{"UF", "SP"}, {"APROVEITAMENTO_CREDITO", 75.0}}
                                 << "";
    QTest::newRow("reference price") << "Q_BaseCustoReferencia" << "btnOutrosParametrosAddRef"
                                     << "btnOutrosParametrosExcRef" << "base_custo_referencia"
                                     << QVariantMap{{"ID_PRODUTO", 3151.0}, {"PRECO_UNITARIO", 21.5}} << "";
}

void TestUnidadesDetalhe::detailRowsAreWrittenOneByOne()
{
    QFETCH(QString, query);
    QFETCH(QString, add);
    QFETCH(QString, remove);
    QFETCH(QString, table);
    QFETCH(QVariantMap, values);
    QFETCH(QString, prepare);
    // Runs before the window opens, so its queries load the rows without the deleted one.
    if (!prepare.isEmpty())
        exec(m_checker, prepare);
    // Key column and sequence are both derived from the table's name: base_custo_uf gives
    // id_base_custo_uf and sq_base_custo_uf.
    const QString keyColumn = u"id_" + table;
    // Reading last_value doesn't advance the sequence. A new key above it shows that the key came
    // from the sequence. The strict comparison needs a sequence that has been drawn from before,
    // since an unused one already shows its first value.
    const int sequenceBefore =
        stored(QStringLiteral("select last_value from velqa_cst.sq_%1").arg(table)).toInt();

    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        auto *q = w.findChild<data::Query *>(query);
        QVERIFY(q);
        ui::DataGrid *grid = nullptr;
        // The grid is found through the query it displays, so the data rows don't have to name it.
        for (auto *g : w.findChildren<ui::DataGrid *>())
            if (g->query() == q)
                grid = g;
        QVERIFY(grid);
        w.findChild<QToolButton *>(add)->click();
        QCOMPARE(q->state(), data::Query::State::Insert);
        QCOMPARE(grid->focusedColumn(), grid->columns().first()); // a new row starts in its first cell
        // The key and the period are already filled in right after the click, before anything is
        // posted.
        const double key = q->fieldByName(keyColumn).asFloat();
        QVERIFY(key > sequenceBefore);
        QCOMPARE(q->fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat(), 223.0);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q->fieldByName(it.key()).setValue(it.value());
        q->post();

        // Stored and committed at once, seen by another session.
        const QString row = QStringLiteral("select count(*) from velqa_cst.%1 where %2 = %3 and id_base_custo = 223")
                                .arg(table, keyColumn)
                                .arg(key);
        QCOMPARE(stored(row).toInt(), 1);
        // Besides being visible to the other session, the row must leave neither cached changes
        // nor an open transaction in the window's own session.
        QVERIFY(!q->updatesPending());
        QVERIFY(!DataModule_Library->Database1->inTransaction());

        // The remove button acts on the current row, so the cursor is put on the new one before
        // each click.
        QVERIFY(q->locate(keyColumn, key));
        // The same click is tried with both answers: after No the row is still stored, after Yes
        // it is gone. That makes exactly two questions.
        m_answer = ui::mrNo;
        w.findChild<QToolButton *>(remove)->click();
        QCOMPARE(stored(row).toInt(), 1);
        m_answer = ui::mrYes;
        QVERIFY(q->locate(keyColumn, key));
        w.findChild<QToolButton *>(remove)->click();
        QCOMPARE(stored(row).toInt(), 0);
        QCOMPARE(askedTexts(), QStringList(2, QStringLiteral("Deseja excluir o registro?")));

        // Only detail rows changed: leaving asks nothing and keeps them.
        w.B_Sair->click();
        QVERIFY(!w.isVisible());
    });
    // Still the two questions from deleting, so leaving the window added none.
    QCOMPARE(askedTexts().size(), 2);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::detailRowsAreStoredBeforeTheHeader_data()
{
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("headerSaved");

    // 223 runs from 01/11/2026 to 30/11/2026; 224 is the open period after it.
    QTest::newRow("header saved") << QDate(2026, 11, 27) << true;
    // 31/10 lies one day before the period's start on 01/11, so the header is refused although the
    // detail rows have been stored by then.
    QTest::newRow("header refused") << QDate(2026, 10, 31) << false;
}

void TestUnidadesDetalhe::detailRowsAreStoredBeforeTheHeader()
{
    QFETCH(QDate, end);
    QFETCH(bool, headerSaved);

    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        w.btnOutrosParametrosModMercado->click();
        QCOMPARE(w.Q_BaseCustoMercado->state(), data::Query::State::Edit);
        w.Q_BaseCustoMercado->fieldByName(QStringLiteral("ICMS")).setValue(11.25);
        w.Q_BaseUF->insert();
        w.Q_BaseUF->fieldByName(QStringLiteral("UF")).setValue(QStringLiteral("SP"));
        // The field holds a date with time, so the end date is given as the start of its day.
        w.MainTable->fieldByName(QStringLiteral("DATA_FINAL")).setValue(end.startOfDay());
        // Two detail rows are still open at this point: the market in editing with its new ICMS
        // and a new state row that hasn't been posted. Saving has to post both before it turns to
        // the header.
        w.B_Grava->click();

        QCOMPARE(w.isVisible(), !headerSaved);
        if (!headerSaved) {
            // After the refusal the header stays in editing, so the user can correct the date and
            // save again.
            QCOMPARE(w.MainTable->state(), data::Query::State::Edit);
            QVERIFY(askedTexts().contains(
                QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial do período!")));
        }
    });
    // Both detail values are expected whatever happened to the header; just the end date below
    // depends on headerSaved.
    QCOMPARE(stored(QStringLiteral("select icms from velqa_cst.base_custo_mercado"
                                   " where id_base_custo = 223 and id_mercado = 1"))
                 .toDouble(),
             11.25);
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_uf where id_base_custo = 223"
                                   " and uf = 'SP'"))
                 .toInt(),
             1);
    QCOMPARE(stored(QStringLiteral("select data_final from velqa_cst.base_custo where id_base_custo = 223"))
                 .toDate(),
             headerSaved ? end : QDate(2026, 11, 30));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::exceptionsFollowTheMarket()
{
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        ui::DataGrid *markets = w.grdOutrosParametrosMercado;
        // Moves the grid's current index as a user's click would, so the query's cursor and the
        // exceptions have to follow by themselves. indexOfRecord() translates the record number
        // into the index the view needs.
        const auto focusMarket = [&](int record) {
            markets->view()->setCurrentIndex(markets->model()->indexOfRecord(record, 0));
        };
        const auto marketParam = [](data::Query *q) { return q->paramByName(QStringLiteral("id_mercado")).asFloat(); };

        // Market 1 first: products 1, 301, 1251; groups 1/2 and 3/1.
        QCOMPARE(w.Q_ProdutoMercado->rowCount(), 3);
        QCOMPARE(w.Q_BaseGrupo->rowCount(), 2);
        // Records count from 0, so this is the second row, whose market number is 2.
        focusMarket(1);
        QCOMPARE(w.Q_BaseCustoMercado->currentRow(), 1);
        QCOMPARE(marketParam(w.Q_ProdutoMercado), 2.0);
        QCOMPARE(w.Q_ProdutoMercado->rowCount(), 1);
        // A market without group exceptions gives an open query with no rows. That differs from
        // the closed query expected below for a row that has no market yet.
        QCOMPARE(w.Q_BaseGrupo->rowCount(), 0);
        focusMarket(2);
        QCOMPARE(marketParam(w.Q_BaseGrupo), 3.0);
        QCOMPARE(w.Q_BaseGrupo->rowCount(), 1);

        // A new market row without a market: no exceptions, and none can be added.
        w.btnOutrosParametrosAddMercado->click();
        QVERIFY(!w.Q_ProdutoMercado->isActive());
        QVERIFY(!w.Q_BaseGrupo->isActive());
        // One adding and one modifying button, one from each exception grid. The list is cleared
        // before each click so that exactly one question is seen per button.
        for (QToolButton *button : {w.btnOutrosParametrosAddProdExcecoes, w.btnOutrosParametrosModGrupoExcecoes}) {
            m_asked.clear();
            button->click();
            QCOMPARE(askedTexts(), QStringList{QStringLiteral("Informe o Mercado!")});
            QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
        }
        // Once it has its market, the exceptions can be added for it.
        w.Q_BaseCustoMercado->fieldByName(QStringLiteral("ID_MERCADO")).setValue(5.0);
        w.btnOutrosParametrosAddProdExcecoes->click();
        QCOMPARE(w.Q_ProdutoMercado->state(), data::Query::State::Insert);
        QCOMPARE(w.Q_ProdutoMercado->fieldByName(QStringLiteral("ID_MERCADO")).asFloat(), 5.0);
        w.Q_ProdutoMercado->cancel();
        w.Q_BaseCustoMercado->cancel();

        // Declining to delete a market still reloads its exceptions.
        focusMarket(2);
        // Both queries are closed by hand so that the reload can be seen: if they are open again
        // after the click, the button's handler reopened them, even though the answer is No.
        w.Q_ProdutoMercado->close();
        w.Q_BaseGrupo->close();
        m_answer = ui::mrNo;
        w.btnOutrosParametrosExcMercado->click();
        // Four rows, as the deletion was declined.
        QCOMPARE(w.Q_BaseCustoMercado->rowCount(), 4);
        QVERIFY(w.Q_BaseGrupo->isActive());
        QCOMPARE(marketParam(w.Q_BaseGrupo), 3.0);
        QCOMPARE(w.Q_BaseGrupo->rowCount(), 1);
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::typedCodesAreChecked_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("button"); // the add or modify button; empty: the row is put into editing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariantMap>("expected");

    // Each row types one code into one column. An empty error means the code is accepted and the
    // expected fields are compared; in the refused rows there are no expected fields.
    QTest::newRow("line used by another row") << "grdProducaoID_BASE_CUSTO" << "B_AddProducao" << "203" << LinhaErro
                                              << QVariantMap{};
    QTest::newRow("line retyped on its own row") << "grdProducaoID_BASE_CUSTO" << "" << "0201" << ""
                                                 << QVariantMap{{"DESCRICAO", "Abate de Suínos"}};
    QTest::newRow("line of another unit") << "grdProducaoID_BASE_CUSTO" << "B_AddProducao" << "301" << LinhaErro
                                          << QVariantMap{};
    QTest::newRow("line not in costing") << "grdProducaoID_BASE_CUSTO" << "B_AddProducao" << "204" << LinhaErro
                                         << QVariantMap{};
    // Input that isn't a number has to end in the ordinary message instead of a conversion error.
    QTest::newRow("line not a number") << "grdProducaoID_BASE_CUSTO" << "B_AddProducao" << "abc" << LinhaErro
                                       << QVariantMap{};
    // What the user types is the product's code, not its key: code 100051 stands for ID_PRODUTO
    // 51, and further down 103201 for 3201.
    QTest::newRow("product exception") << "grdOutrosParametrosExcecoesID_PRODUTO"
                                       << "btnOutrosParametrosAddProdExcecoes" << "100051" << ""
                                       << QVariantMap{{"ID_PRODUTO", 51.0},
                                                      {"NOME_PRODUTO", "Paleta Suína sem Osso Congelada"}};
    QTest::newRow("unknown product exception") << "grdOutrosParametrosExcecoesID_PRODUTO"
                                               << "btnOutrosParametrosAddProdExcecoes" << "999999" << ProdutoErro
                                               << QVariantMap{};
    // A group number has a meaning just within its family, so a new family empties the group and
    // its name.
    QTest::newRow("family clears the group") << "grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA"
                                             << "btnOutrosParametrosModGrupoExcecoes" << "2" << ""
                                             << QVariantMap{{"NOME_FAMILIA", "Carne Bovina In Natura"},
                                                            {"CODIGO_GRUPO", QVariant()},
                                                            {"NOME_GRUPO", QVariant()}};
    QTest::newRow("unknown family") << "grdOutrosParametrosGrupoExecoesCODIGO_FAMILIA"
                                    << "btnOutrosParametrosAddGrupoExcecoes" << "99"
                                    << QStringLiteral("Familia não cadastrada!") << QVariantMap{};
    QTest::newRow("group of the row's family") << "grdOutrosParametrosGrupoExecoesCODIGO_GRUPO"
                                               << "btnOutrosParametrosModGrupoExcecoes" << "3" << ""
                                               << QVariantMap{{"NOME_GRUPO", "Carcaças e Meias-Carcaças"}};
    // Together with the row above: the family of the row has a group 3 but no group 4.
    QTest::newRow("group missing in the family") << "grdOutrosParametrosGrupoExecoesCODIGO_GRUPO"
                                                 << "btnOutrosParametrosModGrupoExcecoes" << "4"
                                                 << QStringLiteral("Grupo não cadastrado!") << QVariantMap{};
    QTest::newRow("reference product") << "cxGridDBColumn3" << "btnOutrosParametrosAddRef" << "101051" << ""
                                       << QVariantMap{{"NOME_PRODUTO", "Picanha Bovina Resfriada"},
                                                      {"FAMILIA", "Bovinos"},
                                                      {"GRUPO", "Cortes Bovinos"}};
    // A product without a family is accepted; the family field then stays null.
    QTest::newRow("reference product without family") << "cxGridDBColumn3" << "btnOutrosParametrosAddRef" << "103201"
                                                      << "" << QVariantMap{{"ID_PRODUTO", 3201.0},
                                                                           {"FAMILIA", QVariant()}};
    QTest::newRow("unknown reference product") << "cxGridDBColumn3" << "btnOutrosParametrosAddRef" << "999999"
                                               << ProdutoErro << QVariantMap{};
}

void TestUnidadesDetalhe::typedCodesAreChecked()
{
    QFETCH(QString, column);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QVariantMap, expected);

    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        ui::GridColumn *code = nullptr;
        // The column is searched by name in the window's grids, so the data rows needn't say which
        // grid it belongs to.
        for (auto *grid : w.findChildren<ui::DataGrid *>())
            if (ui::GridColumn *c = grid->columnByName(column))
                code = c;
        QVERIFY(code);
        ui::DataGrid *grid = code->grid();
        // The grid may lie on a page at the back; it is brought to the front before the cell is
        // opened.
        showPagesOf(grid);
        if (button.isEmpty())
            grid->query()->edit();
        else
            w.findChild<QToolButton *>(button)->click();
        grid->setFocusedColumn(code);
        QVERIFY(grid->startEditing());
        // A button column's editor is a compound widget, and the text field is a child of it named
        // "text".
        auto *text = grid->editor()->findChild<QLineEdit *>(QStringLiteral("text"));
        QVERIFY(text);
        text->setText(typed);
        // postEditor() runs the column's validation and returns false when the code is refused.
        // Within this lambda the local variable hides the method of the same name.
        const bool stored = grid->postEditor();
        QCOMPARE(stored, error.isEmpty());
        // A refused code gives exactly one message, an accepted one none.
        QCOMPARE(m_errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(grid->isEditing(), !error.isEmpty()); // a refused code keeps the cell open
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(grid->query()->fieldByName(it.key()).value(), it.value());
        // A refused code leaves the cell open, so the editor is closed first and then the row's
        // change is dropped.
        if (grid->isEditing())
            grid->cancelEditor();
        grid->query()->cancel();
    });
}

void TestUnidadesDetalhe::lookupsFillTheRow()
{
    exec(m_checker, QStringLiteral("delete from velqa_cst.base_custo_linha where id_base_custo = 223"
                                   " and id_linha = 202"));
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        // Schedules the choice for the next lookup, so it is called before the handler that opens
        // the dialog. It checks the number of rows offered, then picks the one with the given
        // code.
        const auto choose = [&](double code, int expectedRows) {
            // Captures by copy on purpose: choose() has returned by the time this runs, and
            // references to its parameters would dangle.
            whenModal(&w, [=](QWidget *dialog) {
                QCOMPARE(dialog, F_PesquisaGlobal5);
                QCOMPARE(F_PesquisaGlobal5->Query->rowCount(), expectedRows);
                QVERIFY(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"), code));
                F_PesquisaGlobal5->B_OKClick();
            });
        };

        // Production lines: only the unit's costing lines the period does not use yet.
        w.B_AddProducao->click();
        choose(202, 1);
        // The column's button handler is called directly. It returns when the lookup closes, so
        // the row can be checked right after it.
        w.grdProducaoID_BASE_CUSTOPropertiesButtonClick();
        QCOMPARE(w.Q_Producao->fieldByName(QStringLiteral("ID_LINHA")).asFloat(), 202.0);
        QCOMPARE(w.Q_Producao->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Desossa de Suínos"));
        w.Q_Producao->post();
        QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_linha"
                                       " where id_base_custo = 223 and id_linha = 202"))
                     .toInt(),
                 1);

        // A family replaces the row's group; the group lookup offers that family's groups.
        QVERIFY(w.Q_BaseGrupo->locate(QStringLiteral("CODIGO_FAMILIA"), 1.0));
        // Seven families are offered and number 4 is taken. The handler puts the browsed row into
        // editing by itself, as the state check below shows.
        choose(4, 7);
        w.grdOutrosParametrosGrupoExecoesCODIGO_FAMILIAPropertiesButtonClick();
        QCOMPARE(w.Q_BaseGrupo->state(), data::Query::State::Edit);
        QCOMPARE(w.Q_BaseGrupo->fieldByName(QStringLiteral("NOME_FAMILIA")).asString(), QStringLiteral("Embutidos"));
        QVERIFY(w.Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_GRUPO")).isNull());
        // Family 4 is in the row now, so its four groups are offered, though the row hasn't been
        // posted yet.
        choose(2, 4);
        w.grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesButtonClick();
        QCOMPARE(w.Q_BaseGrupo->fieldByName(QStringLiteral("NOME_GRUPO")).asString(), QStringLiteral("Linguiças"));

        // Cancelling a lookup changes nothing.
        whenModal(&w, [](QWidget *) { F_PesquisaGlobal5->B_CancelaClick(); });
        w.grdOutrosParametrosGrupoExecoesCODIGO_GRUPOPropertiesButtonClick();
        QCOMPARE(w.Q_BaseGrupo->fieldByName(QStringLiteral("CODIGO_GRUPO")).asFloat(), 2.0);
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::stateOfOriginInCapitals()
{
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        ui::DataGrid *grid = w.grdOutrosParametrosCredito;
        showPagesOf(grid);
        w.btnOutrosParametrosAddCredito->click();
        grid->setFocusedColumn(grid->columnByField(QStringLiteral("UF")));
        QVERIFY(grid->startEditing());
        // This column has a plain text editor, so the editor itself is the line edit, unlike in
        // the button columns.
        auto *text = qobject_cast<QLineEdit *>(grid->editor());
        QVERIFY(text);
        // The letters are sent as key events, because the conversion to capitals is to be seen
        // while typing, before the cell is posted.
        QTest::keyClicks(text, QStringLiteral("sp"));
        QCOMPARE(text->text(), QStringLiteral("SP"));
        // Two steps: postEditor() moves the text into the record, and post() below writes the
        // record to the database.
        QVERIFY(grid->postEditor());
        w.Q_BaseUF->post();
    });
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_uf where id_base_custo = 223"
                                   " and uf = 'SP'"))
                 .toInt(),
             1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::referencePricesGroupedAndExpanded()
{
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        ui::DataGrid *grid = w.grdOutrosParametrosReferencia;
        showPagesOf(grid);
        // Lists the captions of the groups. If one is collapsed, the result is a single
        // "collapsed: ..." entry instead, so the caption checks fail and the text names the group.
        const auto groupCaptions = [grid] {
            QStringList captions;
            for (const QModelIndex &group : grid->model()->groupIndexes()) {
                if (!grid->view()->isExpanded(group))
                    return QStringList{QStringLiteral("collapsed: ") + group.data().toString()};
                captions << group.data().toString();
            }
            return captions;
        };
        QStringList before = groupCaptions();
        QVERIFY(!before.isEmpty());
        QVERIFY(before.first().startsWith(QStringLiteral("Família: ")));
        // Makes sure that the cattle family isn't there yet; otherwise finding it after the insert
        // would prove nothing.
        QVERIFY(!before.contains(QStringLiteral("Família: Bovinos")));
        grid->view()->scrollToTop();
        screenshot(&w, QStringLiteral("unidadesdetalhe-referencia"));

        w.btnOutrosParametrosAddRef->click();
        QVariant code = QStringLiteral("101051");
        QString errorText;
        bool error = false;
        // Calls the validation handler without an open editor. The code is passed as a variable
        // because the handler takes it, the message and the error flag by reference.
        w.cxGridDBColumn3PropertiesValidate(code, errorText, error);
        QVERIFY(!error);
        w.Q_BaseCustoReferencia->fieldByName(QStringLiteral("PRECO_UNITARIO")).setValue(70.0);
        w.Q_BaseCustoReferencia->post();
        const QStringList after = groupCaptions();
        // The new row brings a family and a group the grid didn't have. Both have to appear
        // expanded, as groupCaptions() gives no normal captions otherwise.
        QVERIFY2(after.contains(QStringLiteral("Família: Bovinos")), qPrintable(after.join(u'|')));
        QVERIFY(after.contains(QStringLiteral("Grupo: Cortes Bovinos")));
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::layoutPageHasOnePage()
{
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        // Keeps -1 if the preview doesn't open or fails earlier, so the comparison after the click
        // can't pass by accident.
        int pages = -1;
        whenModal(&w, [&pages](QWidget *dialog) {
            auto *preview = qobject_cast<TF_Preview *>(dialog);
            QVERIFY(preview);
            // The preview fills its pages after it is shown, so the page count isn't read before
            // Executed is set.
            QTRY_VERIFY(preview->Executed);
            pages = preview->ppViewer1->pageCount();
            preview->ppViewer1->setZoom(PageViewer::Zoom::WholePage);
            screenshot(preview, QStringLiteral("unidadesdetalhe-leiaute"));
            // Closes the preview, which lets the click that opened it return.
            preview->B_SairClick();
        });
        w.b_leiauteImportacao->click();
        QCOMPARE(pages, 1);
        QCOMPARE(w.ppRelLayout->render().pageCount(), 1);
        QVERIFY(!w.btnImportar->isVisibleTo(&w));
        QVERIFY(!w.btnGrupoObterInfICMS->isVisibleTo(&w));
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestUnidadesDetalhe::failedSaveLeavesNoHalfWrittenPeriod()
{
    // The server refuses the period's own update, after the save has already
    // moved the start of the next open period in the same transaction.
    exec(m_checker, QStringLiteral("create function tst_recusa() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'Período 223 bloqueado pelo teste'; end $$"));
    // The condition limits the refusal to period 223. The update of 224's start passes and is
    // already part of the transaction when the refusal comes.
    exec(m_checker, QStringLiteral("create trigger tst_recusa before update on velqa_cst.base_custo for each row"
                                   " when (old.id_base_custo = 223) execute function tst_recusa()"));
    F_Erro = new TF_Erro;
    // Deletes the error window on every way out of the test, also when a check returns early.
    const auto dropErrorWindow = qScopeGuard([] {
        delete F_Erro;
        F_Erro = nullptr;
    });
    // Replaces the collecting hook of init() for this test: errors now open the error window, and
    // m_errors isn't used here. cleanup() removes the hook.
    ui::setErrorHook(TranslateError);

    QString shown;
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        // 05/12 lies past the start of period 224 on 01/12, so saving has to move that start, and
        // it asks before doing so. m_answer is Yes, so the save goes on.
        w.MainTable->fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDate(2026, 12, 5).startOfDay());
        // Scheduled before the save, because the error window opens modally inside that click. The
        // text is copied out, as the window is gone when it is checked.
        whenModal(&w, [&shown](QWidget *dialog) {
            QCOMPARE(dialog, F_Erro);
            shown = F_Erro->Memo1->toPlainText();
            F_Erro->close();
        });
        w.B_Grava->click();
        QVERIFY(w.isVisible());
        // The header is still in editing with the date the user typed, and the failed transaction
        // has been ended, so another attempt can start from there.
        QCOMPARE(w.MainTable->state(), data::Query::State::Edit);
        QCOMPARE(w.MainTable->fieldByName(QStringLiteral("DATA_FINAL")).asDateTime().date(), QDate(2026, 12, 5));
        QVERIFY(!DataModule_Library->Database1->inTransaction());
    });
    QVERIFY2(shown.contains(QStringLiteral("Período 223 bloqueado pelo teste")), qPrintable(shown));
    QVERIFY(askedTexts().first().startsWith(QStringLiteral("A data inicial do próximo período")));
    QCOMPARE(stored(QStringLiteral("select data_final from velqa_cst.base_custo where id_base_custo = 223")).toDate(),
             QDate(2026, 11, 30));
    // The first update had succeeded within the transaction. Finding 01/12 again shows that it was
    // rolled back together with the refused one.
    QCOMPARE(stored(QStringLiteral("select data_inicial from velqa_cst.base_custo where id_base_custo = 224"))
                 .toDate(),
             QDate(2026, 12, 1));
}

void TestUnidadesDetalhe::failedDetailWriteStaysWithTheUser_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("new row") << "insert";
    QTest::newRow("changed row") << "update";
    QTest::newRow("deleted row") << "delete";
}

void TestUnidadesDetalhe::failedDetailWriteStaysWithTheUser()
{
    QFETCH(QString, kind);
    // Packs number of rows and ICMS total into one text for a comparison before and after.
    // coalesce() is needed because the sum over no rows is null, which would make the whole text
    // null; with it the result is "0:0".
    const QString markets = QStringLiteral("select count(*) || ':' || coalesce(sum(icms), 0) from velqa_cst.base_custo_mercado"
                                           " where id_base_custo = 223");
    QString before;
    editPeriod(223, [&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        data::Query &q = *w.Q_BaseCustoMercado;
        double key = 0;
        // Changing and deleting work on a row of the test's own, stored while the database still
        // accepts it. Its key is kept to find it again later.
        if (kind != QLatin1String("insert")) {
            w.btnOutrosParametrosAddMercado->click();
            key = q.fieldByName(QStringLiteral("ID_BASE_CUSTO_MERCADO")).asFloat();
            q.fieldByName(QStringLiteral("ID_MERCADO")).setValue(5.0);
            q.fieldByName(QStringLiteral("ICMS")).setValue(12.0);
            q.post();
        }
        // Taken after the preparation, so it describes the state that has to survive the refused
        // write.
        before = stored(markets).toString();
        exec(m_checker, QStringLiteral("create function tst_recusa() returns trigger language plpgsql as"
                                       " $$ begin raise exception 'Mercado recusado pelo teste'; end $$"));
        // Refuses each kind of write to the table, so it is created after the preparing insert,
        // which would fail otherwise.
        exec(m_checker, QStringLiteral("create trigger tst_recusa before insert or update or delete"
                                       " on velqa_cst.base_custo_mercado for each row execute function tst_recusa()"));
        if (kind == QLatin1String("insert")) {
            w.btnOutrosParametrosAddMercado->click();
            q.fieldByName(QStringLiteral("ID_MERCADO")).setValue(6.0);
            q.fieldByName(QStringLiteral("ICMS")).setValue(3.0);
            // guarded() catches the exception, passes it to the error hook and returns false. The
            // test calls post() itself here, so without it the exception would leave the callback.
            QVERIFY(!ui::guarded([&q] { q.post(); }));
        } else if (kind == QLatin1String("update")) {
            QVERIFY(q.locate(QStringLiteral("ID_BASE_CUSTO_MERCADO"), key));
            q.edit();
            q.fieldByName(QStringLiteral("ICMS")).setValue(13.0);
            QVERIFY(!ui::guarded([&q] { q.post(); }));
        } else {
            QVERIFY(q.locate(QStringLiteral("ID_BASE_CUSTO_MERCADO"), key));
            m_answer = ui::mrYes;
            // The click needs no guarded() around it: the handler reports the error through the
            // hook on its own.
            w.btnOutrosParametrosExcMercado->click();
        }
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(QStringLiteral("Mercado recusado pelo teste")), qPrintable(m_errors.first()));
        QCOMPARE(stored(markets).toString(), before);

        if (kind == QLatin1String("delete")) {
            // the row the database still holds is back in the list
            QVERIFY(q.locate(QStringLiteral("ID_BASE_CUSTO_MERCADO"), key));
            QCOMPARE(q.state(), data::Query::State::Browse);
            // Ends just the callback, and whenShown() hides the window. The comparison behind
            // editPeriod() still runs.
            return;
        }
        // the row stays in editing with what the user typed, and leaving asks
        QCOMPARE(q.state(), kind == QLatin1String("insert") ? data::Query::State::Insert : data::Query::State::Edit);
        // 3 is the value typed into the new row, 13 the change of a stored 12, so the refused
        // input is still there and not the stored value.
        QCOMPARE(q.fieldByName(QStringLiteral("ICMS")).asFloat(), kind == QLatin1String("insert") ? 3.0 : 13.0);
        m_asked.clear();
        // Cancel keeps the window open with the unsaved row; No, tried next, leaves and drops it.
        m_answer = ui::mrCancel;
        w.B_Sair->click();
        QVERIFY(w.isVisible());
        QCOMPARE(askedTexts(), QStringList{TF_DetailGrid5::IDS_1()});
        m_answer = ui::mrNo;
        w.B_Sair->click();
        QVERIFY(!w.isVisible());
    });
    // m_errors isn't required to be empty here, as one refusal was provoked. What counts is that
    // neither the refusal nor leaving with No changed the stored rows.
    QCOMPARE(stored(markets).toString(), before);
}

QTEST_MAIN(TestUnidadesDetalhe)
#include "tst_unidadesdetalhe.moc"
