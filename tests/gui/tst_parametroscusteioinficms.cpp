// The ICMS information dialog over the unit-period window on the demo data
// (period 223, market 1 current): its refusals, the rates it writes for
// families and groups that share one ICMS group and for those that mix them,
// a second identical run, a write that fails halfway, and the command of the
// unit-period window that opens it.
#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "Guard.h"
#include "MessageBox.h"
#include "NumEdit.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioInfICMS.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"
#include "Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Runs the dialog as a user meets it, inside the event loop of its parent window. A test hands its
// steps to onPeriod223, which queues them and then calls AlteraRegistro; the steps run while that
// call waits, and the comparisons after it see the finished state. Rows are read through
// m_checker, a connection of its own, so a write shows there once it is committed. init sends
// message boxes to m_asked and errors to m_errors, and the tests compare both, so a refusal and an
// unexpected exception cannot be confused.
const QString Mixed = QStringLiteral("Operação não permitida! Família 1 - Carne Suína In Naturae Grupo 1 - "
                                     "Cortes Suínos Congelados possui produtos com Grupos de ICMS diferentes.");

// Call this before the call that shows the window: the zero timer fires in the event loop which
// that later call runs. act is copied into the callback, but whatever it captures by reference
// must live until that loop ends.
template <typename Act>
void whenShown(QDialog &window, Act act)
{
    QTimer::singleShot(0, &window, [&window, act] {
        // A failed QTRY_VERIFY below returns from this callback at once. The guard still hides the
        // window then; without it the modal loop would go on and the test would hang instead of
        // failing.
        const auto hideAtEnd = qScopeGuard([&window] {
            // act may have closed the window already, and then there is nothing left to end.
            if (window.isVisible())
                window.hide();
        });
        // On a timeout this returns before act, so the steps do not run in a window that cannot
        // take the focus.
        QTRY_VERIFY(window.isActiveWindow());
        act();
    });
}

//! Runs act on the next modal window other than the given one. Polls without
//! blocking: a dialog may process events while it is being built.
template <typename Act>
void whenModal(QWidget *over, Act act)
{
    // Being a child of over, the timer goes away with it if no other modal window ever comes.
    auto *poll = new QTimer(over);
    QObject::connect(poll, &QTimer::timeout, over, [over, act, poll] {
        QWidget *modal = QApplication::activeModalWidget();
        // Three reasons to try again at the next tick: no modal window yet, the given window is
        // itself the modal one, or the new one is not shown yet.
        if (!modal || modal == over || !modal->isVisible())
            return;
        // Stopped before act runs, because act may run an event loop of its own and another tick
        // would then start act a second time.
        poll->stop();
        // The timer is still delivering its signal here, so a plain delete would destroy the
        // callback, and the act stored in it, while it runs.
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

void screenshot(QWidget *window, const QString &name)
{
    // Without the environment variable nothing is written. The folder must exist, as save does not
    // create it.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

//! Every exception row of the period, all columns, in key order: what a run may change.
const QString AllExceptions = QStringLiteral(
    "select 'P', row_to_json(m)::text from velqa_cst.produto_mercado m where id_base_custo = 223"
    " union all "
    "select 'G', row_to_json(g)::text from velqa_cst.base_custo_grupo g where id_base_custo = 223"
    " order by 1, 2");

} // namespace

// init and cleanup run around each test and each data row, so the six rows of refusalsWriteNothing
// get six fresh databases and no test builds on the rows another one wrote.
class TestInfICMS : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void destinationInCapitalsAndLookups();
    void ratesOfFamiliesAndGroups();
    void secondRunChangesNothing();
    void failedWriteLeavesEveryRow();
    void commandOfTheUnitPeriodWindow();

private:
    //! Runs act with the unit-period window showing period 223, market 1 current.
    template <typename Act>
    void onPeriod223(Act act)
    {
        // A failure here, as with any QVERIFY in a helper, leaves onPeriod223 alone; the calling
        // test goes on to its next line.
        QVERIFY(m_main->MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 223.0));
        // Must stand before AlteraRegistro, which does not return until the window is closed;
        // queued after it, the steps would come too late to close the window.
        whenShown(*m_window, act);
        m_window->AlteraRegistro(m_main->MainTable);
    }
    //! Fills the dialog and confirms; true when it closed accepted.
    static bool confirm(TF_ParametrosCusteioInfICMS &dialog, const QString &destino, double categoria,
                        bool perProduct)
    {
        dialog.edtDestino->setText(destino);
        dialog.edtCategoria->setValue(categoria);
        dialog.ckbCriarExcecao->setChecked(perProduct);
        // click runs the connected handler before it returns, so the outcome can be read on the
        // next line.
        dialog.B_Confirmar->click();
        // Both conditions are needed when one dialog is used twice: QDialog's show does not reset
        // the result, so after a refused second run Accepted could still stand from the first. The
        // visible window tells the two apart.
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }
    // One string for each row, its table mark followed by all its columns as JSON. Two snapshots
    // are equal only if no row of period 223 was added, removed or altered, in whichever market.
    QStringList snapshot() const
    {
        QStringList rows;
        QSqlQuery q(m_checker);
        q.exec(AllExceptions);
        while (q.next())
            rows << q.value(0).toString() + q.value(1).toString();
        return rows;
    }
    // The tests rely on a null result in two cases: when no row matches, as for a removed group
    // exception, and when the column itself is NULL.
    QVariant stored(const QString &sql) const { return scalar(m_checker, sql); }
    // Comparing the whole list with a list of one text also proves that no second message came up.
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }

    QSqlDatabase m_db;
    QSqlDatabase m_checker;
    TF_ParametrosCusteio *m_main = nullptr;
    // Not owned: taken from the global pointer once m_main exists and merely set to null in
    // cleanup, after m_main is deleted.
    TF_ParametrosCusteioUnidadesDetalhe *m_window = nullptr;
    QList<ui::MessageBox::Request> m_asked;
    QStringList m_errors;
};

void TestInfICMS::initTestCase()
{
    // The default reaches QLocale objects made after this call, so it is set before the first
    // window is built.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestInfICMS::init()
{
    // The order matters: the database comes first, then the module attached to it, then the
    // windows that work through the module.
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    // The F3 step of destinationInCapitalsAndLookups expects exactly this global instance to open,
    // so it has to exist before any dialog is used.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    m_asked.clear();
    m_errors.clear();
    // Answers each message box with OK and keeps its request. No box waits for a click, and the
    // tests can check text and icon afterwards.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return int(ui::mrOk);
    });
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    DataModule_Library->SetEmpresa(2);
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_window = F_ParametrosCusteioUnidadesDetalhe;
}

void TestInfICMS::cleanup()
{
    // Taken down in the reverse order of init: windows before the module they use, and the module
    // before the connection it is attached to.
    delete m_main;
    m_main = nullptr;
    m_window = nullptr;
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    // PostgreSQL refuses to drop a database that still has connections, so both handles are
    // released before dropAll.
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

void TestInfICMS::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<double>("categoria");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Destination and category are both missing here, so getting the message about the destination
    // proves which check runs first.
    QTest::newRow("no destination, checked first") << QString() << 0.0
                                                   << QStringLiteral("É obrigatório informar um Destino.")
                                                   << QStringLiteral("edtDestino");
    QTest::newRow("no category") << QStringLiteral("SC") << 0.0
                                 << QStringLiteral("É obrigatório informar a Categoria.")
                                 << QStringLiteral("edtCategoria");
    // An empty focus column means that the row does not check the focus; the test skips that
    // comparison.
    QTest::newRow("unknown destination") << QStringLiteral("XY") << 1.0
                                         << QStringLiteral("Destino não localizado! Por favor verifique.")
                                         << QString();
    QTest::newRow("inactive category") << QStringLiteral("SC") << 5.0
                                       << QStringLiteral("Categoria não localizada! Por favor verifique.")
                                       << QString();
    // Category 4 passes the check that refuses category 5 in the row above, so the refusal comes
    // from the later search for rates.
    QTest::newRow("no rate for destination and category")
        << QStringLiteral("SC") << 4.0
        << QStringLiteral("Não foi localizado Família e Grupo para o destino e categoria informados. "
                          "Por favor verifique.")
        << QStringLiteral("edtDestino");
    // The same SC and category 1 are accepted in ratesOfFamiliesAndGroups; the check box is the
    // whole difference.
    QTest::newRow("mixed ICMS groups without the check box") << QStringLiteral("SC") << 1.0 << Mixed
                                                             << QStringLiteral("edtDestino");
}

void TestInfICMS::refusalsWriteNothing()
{
    QFETCH(QString, destino);
    QFETCH(double, categoria);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    const QStringList before = snapshot();
    onPeriod223([&] {
        // The dialog lives on the stack of these steps, so it is gone before whenShown hides the
        // window that is its parent.
        TF_ParametrosCusteioInfICMS dialog(m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!confirm(dialog, destino, categoria, false));
        QCOMPARE(askedTexts(), QStringList{message});
        QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
        QVERIFY(dialog.isVisible());
        if (!focus.isEmpty())
            QCOMPARE(dialog.focusWidget()->objectName(), focus);
    });
    // Compared after the window has closed, so a write made on closing would be noticed too.
    QCOMPARE(snapshot(), before);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestInfICMS::destinationInCapitalsAndLookups()
{
    onPeriod223([&] {
        TF_ParametrosCusteioInfICMS dialog(m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Obter Informações de ICMS"));
        screenshot(&dialog, QStringLiteral("inficms"));
        // Focus moves only in the active window.
        QApplication::setActiveWindow(&dialog);
        // Asks the application, whose focus widget is set only while one of its windows is active;
        // the next line asks the dialog, which remembers its own focus widget even when inactive.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.edtDestino);
        QCOMPARE(dialog.focusWidget(), dialog.edtDestino);

        // Typed small letters show as capitals; leaving shows the description.
        QTest::keyClicks(dialog.edtDestino, QStringLiteral("pr"));
        QCOMPARE(dialog.edtDestino->text(), QStringLiteral("PR"));
        // Tab makes the field lose the focus, and that is what starts the lookup of the
        // description.
        QTest::keyClick(dialog.edtDestino, Qt::Key_Tab);
        QCOMPARE(dialog.txtDestino->text(), QStringLiteral("Paraná"));
        QCOMPARE(dialog.focusWidget(), dialog.edtCategoria);

        // F3 opens the category lookup on the active categories; the pick is looked up.
        whenModal(&dialog, [](QWidget *lookup) {
            QCOMPARE(lookup, F_PesquisaGlobal5);
            // The inactive category 5, refused in refusalsWriteNothing, must not be among these
            // rows.
            QCOMPARE(F_PesquisaGlobal5->Query->rowCount(), 4);
            QVERIFY(F_PesquisaGlobal5->Query->locate(QStringLiteral("Categoria Pedido"), 2.0));
            F_PesquisaGlobal5->B_OKClick();
        });
        // The key press returns only after the lookup has closed, which is why whenModal had to be
        // set up first and the value can be compared directly below.
        QTest::keyClick(dialog.edtCategoria, Qt::Key_F3);
        QCOMPARE(double(dialog.edtCategoria->value()), 2.0);
        QCOMPARE(dialog.txtCategoria->text(), QStringLiteral("Venda para Revenda (Atacado)"));

        // A destination that does not exist keeps the focus and clears its description.
        QApplication::setActiveWindow(&dialog);
        dialog.edtDestino->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog.edtDestino);
        // Put in by code rather than typed; the check is expected on leaving the field, not on
        // each key.
        dialog.edtDestino->setText(QStringLiteral("ZZ"));
        QTest::keyClick(dialog.edtDestino, Qt::Key_Tab);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("Destino não localizado! Por favor verifique.")});
        QCOMPARE(dialog.focusWidget(), dialog.edtDestino);
        QVERIFY(dialog.txtDestino->text().isEmpty());

        // Showing again starts empty.
        dialog.hide();
        dialog.show();
        QVERIFY(dialog.edtDestino->text().isEmpty());
        QVERIFY(dialog.edtCategoria->text().isEmpty());
        QVERIFY(!dialog.ckbCriarExcecao->isChecked());
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestInfICMS::ratesOfFamiliesAndGroups()
{
    // Market 1 has a group exception for the mixed family and group, which must go;
    // market 3 has one too, which stays.
    exec(m_checker, QStringLiteral("insert into velqa_cst.base_custo_grupo"
                                   " (id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, codigo_grupo,"
                                   "  icms_deb, icms_cre) values (990001, 223, 1, 1, 1, 3, 4)"));
    // Kept to prove that the run updates the existing exception of family 1, group 2 in place: its
    // rate changes while these two values stay.
    const QVariant groupBefore = stored(QStringLiteral(
        "select icms_cre || '/' || coalesce(mod::text, '-') from velqa_cst.base_custo_grupo"
        " where id_base_custo = 223 and id_mercado = 1 and codigo_familia = 1 and codigo_grupo = 2"));
    // In SQL, joining text with NULL gives NULL, which would hide a difference in the other value;
    // coalesce writes a dash instead.
    const QVariant productBefore = stored(QStringLiteral(
        "select coalesce(icms_cre::text, '-') || '/' || coalesce(mod::text, '-') from velqa_cst.produto_mercado"
        " where id_base_custo = 223 and id_mercado = 1 and id_produto = 1"));
    const QString otherProduct = QStringLiteral("select row_to_json(m)::text from velqa_cst.produto_mercado m"
                                                " where id_base_custo = 223 and id_mercado = 1 and id_produto = 301");
    const QVariant productOfOneGroup = stored(otherProduct);
    // Without this check a missing row would give null before and null after, and the comparison
    // further down would pass without proving anything.
    QVERIFY(!productOfOneGroup.isNull());
    const QVariant otherMarket = stored(QStringLiteral(
        "select row_to_json(g)::text from velqa_cst.base_custo_grupo g"
        " where id_base_custo = 223 and id_mercado = 3"));

    onPeriod223([&] {
        TF_ParametrosCusteioInfICMS dialog(m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(confirm(dialog, QStringLiteral("SC"), 1, true));
    });
    QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(u'\n')));

    const auto group = [this](int familia, int grupo) {
        return stored(QStringLiteral("select icms_deb from velqa_cst.base_custo_grupo where id_base_custo = 223"
                                     " and id_mercado = 1 and codigo_familia = %1 and codigo_grupo = %2")
                          .arg(familia)
                          .arg(grupo));
    };
    const auto product = [this](int id) {
        return stored(QStringLiteral("select icms_deb from velqa_cst.produto_mercado where id_base_custo = 223"
                                     " and id_mercado = 1 and id_produto = %1")
                          .arg(id));
    };
    // Families and groups of one ICMS group: one group exception each, the group's rate
    // to SC for category 1; an existing one keeps its other values.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.base_custo_grupo"
                                   " where id_base_custo = 223 and id_mercado = 1"))
                 .toInt(),
             17);
    // The existing exception takes the new rate, while the next comparison shows its other values
    // unchanged.
    QCOMPARE(group(1, 2).toDouble(), 7.0);
    QCOMPARE(stored(QStringLiteral("select icms_cre || '/' || coalesce(mod::text, '-') from velqa_cst.base_custo_grupo"
                                   " where id_base_custo = 223 and id_mercado = 1 and codigo_familia = 1"
                                   " and codigo_grupo = 2")),
             groupBefore);
    QCOMPARE(group(2, 3).toDouble(), 12.0);
    QCOMPARE(group(4, 2).toDouble(), 17.0);
    QCOMPARE(group(6, 1).toDouble(), 0.0);
    QVERIFY(stored(QStringLiteral("select icms_cre from velqa_cst.base_custo_grupo where id_base_custo = 223"
                                  " and id_mercado = 1 and codigo_familia = 7 and codigo_grupo = 1"))
                .isNull());

    // The mixed family and group: its group exception goes, every available product
    // gets its own rate (variants ending in 9 are in ICMS group 2).
    QVERIFY(group(1, 1).isNull());
    // Joined to the products because an exception row holds just the product's id, not its family
    // and group.
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.produto_mercado m join velqa_ven.produto p"
                                   " on p.sequencial_produto = m.id_produto where m.id_base_custo = 223"
                                   " and m.id_mercado = 1 and p.codigo_familia = 1 and p.codigo_grupo = 1"))
                 .toInt(),
             240);
    // Products 1 and 10 share family 1 and group 1 but get 7 and 12, two rates that one group
    // exception could not hold.
    QCOMPARE(product(1).toDouble(), 7.0);
    QCOMPARE(product(10).toDouble(), 12.0);
    QVERIFY(product(49).isNull()); // suspended
    QCOMPARE(stored(QStringLiteral("select coalesce(icms_cre::text, '-') || '/' || coalesce(mod::text, '-')"
                                   " from velqa_cst.produto_mercado where id_base_custo = 223 and id_mercado = 1"
                                   " and id_produto = 1")),
             productBefore);
    // Products of families and groups with one ICMS group keep their exceptions as they were.
    QCOMPARE(stored(otherProduct), productOfOneGroup);
    QCOMPARE(stored(QStringLiteral("select row_to_json(g)::text from velqa_cst.base_custo_grupo g"
                                   " where id_base_custo = 223 and id_mercado = 3")),
             otherMarket);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestInfICMS::secondRunChangesNothing()
{
    // Filled between the two runs, while the window is still open, and compared after it has
    // closed.
    QStringList afterFirst;
    onPeriod223([&] {
        TF_ParametrosCusteioInfICMS dialog(m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(confirm(dialog, QStringLiteral("RS"), 2, true));
        afterFirst = snapshot();
        // The same dialog object is shown again; showing empties its fields, so confirm fills all
        // of them anew.
        dialog.show();
        QVERIFY(confirm(dialog, QStringLiteral("RS"), 2, true));
    });
    // Guards the next line, since two empty snapshots would also be equal.
    QVERIFY(!afterFirst.isEmpty());
    // The JSON holds the id columns too, so deleting the rows and inserting them again under new
    // ids would count as a change even with equal rates.
    QCOMPARE(snapshot(), afterFirst);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestInfICMS::failedWriteLeavesEveryRow()
{
    // The last step of the write (a new group exception) fails on the server.
    exec(m_checker, QStringLiteral("create function public.falha_teste() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'gravação recusada pelo teste'; end $$"));
    // Fires on inserts alone, so deletes, updates and product rows go through before the failure.
    exec(m_checker, QStringLiteral("create trigger tg_falha before insert on velqa_cst.base_custo_grupo"
                                   " for each row execute function public.falha_teste()"));
    // Product 10 starts with rate 1. A completed run gives it 12, as ratesOfFamiliesAndGroups
    // shows, so a product step that was not rolled back would be visible in the snapshot.
    exec(m_checker, QStringLiteral("insert into velqa_cst.produto_mercado (id_produto_mercado, id_base_custo,"
                                   " id_mercado, id_produto, icms_deb) values (990001, 223, 1, 10, 1)"));
    // Taken after the preparation above, so the added product row belongs to the expected state.
    const QStringList before = snapshot();
    onPeriod223([&] {
        TF_ParametrosCusteioInfICMS dialog(m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!confirm(dialog, QStringLiteral("SC"), 1, true));
        QCOMPARE(m_asked.size(), 1);
        // Only the start is compared, because the server's own text follows it; the next check
        // looks for the trigger's message in that text.
        QVERIFY2(m_asked.first().text.startsWith(QStringLiteral("Falha ao inserir exceções! Erro: ")),
                 qPrintable(m_asked.first().text));
        QVERIFY(m_asked.first().text.contains(QStringLiteral("gravação recusada pelo teste")));
        QCOMPARE(m_asked.first().icon, ui::MessageBox::Error);
        QVERIFY(dialog.isVisible());
    });
    QCOMPARE(snapshot(), before);
    // Needed beside the snapshot: m_checker would see the old rows just as well if the transaction
    // were still open and merely uncommitted.
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestInfICMS::commandOfTheUnitPeriodWindow()
{
    onPeriod223([&] {
        TF_ParametrosCusteioUnidadesDetalhe &w = *m_window;
        const int groups = w.Q_BaseGrupo->rowCount();
        QCOMPARE(groups, 2);

        // Confirmed in the dialog: the exception grids show what it wrote.
        whenModal(&w, [this](QWidget *modal) {
            // Gives null for any other modal window, so the check below fails instead of using the
            // wrong dialog.
            auto *dialog = qobject_cast<TF_ParametrosCusteioInfICMS *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->parent(), m_window);
            QVERIFY(confirm(*dialog, QStringLiteral("SC"), 1, true));
        });
        // Returns once the dialog has closed, so the row counts below are those after its write.
        w.btnGrupoObterInfICMS->click();
        QCOMPARE(w.Q_BaseGrupo->rowCount(), 17);
        // 240 of these belong to the mixed family and group, as counted in
        // ratesOfFamiliesAndGroups; the other two are exceptions of other groups that the run
        // leaves alone.
        QCOMPARE(w.Q_ProdutoMercado->rowCount(), 242);

        // A new market row without a market: refused before the dialog opens.
        m_asked.clear();
        bool opened = false;
        // A safety net: should the dialog open after all, this notes it and rejects it, so that
        // the test fails instead of waiting in the dialog's loop.
        QTimer::singleShot(0, &w, [&opened] {
            if (auto *dialog = qobject_cast<TF_ParametrosCusteioInfICMS *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        w.btnOutrosParametrosAddMercado->click();
        w.btnGrupoObterInfICMS->click();
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("Informe o Mercado!")});
        QVERIFY(!opened);
        // Drops the unfinished market row before the window is hidden.
        w.Q_BaseCustoMercado->cancel();
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

QTEST_MAIN(TestInfICMS)
#include "tst_parametroscusteioinficms.moc"
