// The allocation-group window and its distribution entry on the demo data,
// opened from the main window as the module opens them: closing a group only
// when every unit adds up exactly to its percentage (units named, same
// descriptions added together), closing and reopening, a new group stored
// before its first distribution row (and refused without an account), the
// unit and cost-object checks of the entry with the object's production
// lines, percentages edited in the grid, the account checks, and writes the
// server refuses.
#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbLookupComboBox.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"
#include "MessageBox.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioDetalhesGrupo.h"
#include "U_ParametrosCusteioDetalhesGrupoDistribuicao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// These must match the demo data to the letter, because the tests compare them with labels, group
// titles and refusal texts. Chapeco is unit 2 and SaoMiguel is unit 3.
const QString Chapeco = QStringLiteral("Frigorífico de Suínos Chapecó");
const QString SaoMiguel = QStringLiteral("Frigorífico de Bovinos São Miguel do Oeste");

//! Types into a field and leaves it with Tab, as the user does.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    // The old content is selected first so that typing replaces it. An empty text needs the Delete
    // key, since typing nothing would leave the old value standing. The closing Tab takes the
    // focus away, which is what makes the windows check the code and fill the description beside
    // it.
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

//! The footer text of a unit's group in the distribution grid.
QString unitFooter(ui::DataGrid *grid, ui::GridColumn *column, const QString &unit)
{
    // The groups are the top-level rows of the grid's model and the footer is the last child row
    // of its group, hence rowCount - 1. Group titles are matched by their end, so a caption in
    // front of the unit's name does no harm. When no group matches, a readable text comes back and
    // shows up in the failed comparison instead of an empty string.
    ui::GridModel *model = grid->model();
    for (const QModelIndex &group : model->groupIndexes()) {
        if (model->groupText(group).endsWith(unit))
            return model->index(model->rowCount(group) - 1, column->index(), group).data().toString();
    }
    return QStringLiteral("no group of ") + unit;
}

} // namespace

// Each test function, and each data row of it, runs between init() and cleanup() on a database of
// its own, so a test may close groups, rename units or add triggers without restoring them. The
// checks on stored data go through a second connection, so they prove that a window committed its
// work and did not merely show it.
class TestDetalhesGrupo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void closingNeedsEveryUnitAtThePercentage_data();
    void closingNeedsEveryUnitAtThePercentage();
    void closingRecordsTheUserAndReopeningClearsIt();
    void newGroupWithoutAccountIsRefusedAtItsFirstRow();
    void firstRowStoresTheNewGroupFirst();
    void entryChecksUnitAndCostObject_data();
    void entryChecksUnitAndCostObject();
    void existingRowListsItsLines();
    void lookupsOfferOnlyAnalyticalRows();
    void accountTypedInTheGroup_data();
    void accountTypedInTheGroup();
    void percentEditedInTheGridIsStoredAtOnce();
    void novoSavesTheGroupAndGoesOnWithANewOne();
    void refusedWriteShowsTheErrorAndWritesNothing_data();
    void refusedWriteShowsTheErrorAndWritesNothing();

private:
    //! Opens the group window on a group of the main window's list.
    template <typename Act>
    void editGroup(double group, Act act)
    {
        // The action is registered before the click because the click returns after the window has
        // been dealt with: act runs inside it, and code after editGroup() sees the window closed.
        // That is why act may capture locals by reference. A failed QVERIFY or QCOMPARE leaves
        // just the function or lambda it stands in, so the calling test still goes on to its later
        // checks.
        QVERIFY(m_main->Q_GrupoRateio->locate(QStringLiteral("ID_GRUPO_RATEIO"), group));
        whenShown(*F_ParametrosCusteioDetalhesGrupo, act);
        m_main->btnModGruposRateio->click();
    }
    // Reads the first value of the statement through the checker session, so an open transaction
    // of the windows stays invisible here.
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }
    QString situation(double group)
    {
        // Gives situation and closing user in one text, such as "P/" for an open group or "F/" and
        // the user for a closed one. Without coalesce a null user would turn the whole
        // concatenation into null in SQL.
        return stored(QStringLiteral("select situacao || '/' || coalesce(usuario_fechamento, '')"
                                     " from velqa_cst.grupo_rateio where id_grupo_rateio = %1")
                          .arg(group))
            .toString();
    }
    QStringList askedTexts() const
    {
        // The texts keep the order in which the boxes appeared, so tests can tell the question
        // (index 0) from the refusal that follows it (index 1).
        QStringList texts;
        for (const auto &request : m_asked)
            texts << request.text;
        return texts;
    }
    void useErrorWindow()
    {
        // Replaces the collecting hook of init() with the one that reports through F_Erro. From
        // then on errors no longer reach m_errors, so a test using this reads the error window
        // instead. cleanup() deletes F_Erro, which is null in the other tests.
        F_Erro = new TF_Erro;
        ui::setErrorHook(TranslateError);
    }

    // The session the windows work on, handed to Database1 in init().
    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    TF_ParametrosCusteio *m_main = nullptr;
    // Every message box since init(), questions and plain notices alike, in order of appearance.
    QList<ui::MessageBox::Request> m_asked;
    // The reply to boxes that offer a choice. Tests switch it to mrNo just before the click whose
    // question they want to decline; init() puts it back to mrYes.
    int m_answer = ui::mrYes;
    // Texts of the exceptions that reached the error hook; tests expecting no failure check that
    // it is empty at their end.
    QStringList m_errors;
};

void TestDetalhesGrupo::initTestCase()
{
    // Percentages are typed as "60,5" and footers are compared with "60,50 %", so the decimal
    // comma must not depend on the locale of the machine running the tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestDetalhesGrupo::init()
{
    // The order matters: the database must exist before the checker can connect, the data module
    // must be attached before windows use it, and both hooks are in place before the main window
    // is built so that nothing it reports is lost.
    m_db = TestDatabase::fresh(Template::Demo);
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    m_asked.clear();
    m_errors.clear();
    m_answer = ui::mrYes;
    // Stands in for the user. A box with just an OK button gets mrOk whatever m_answer holds, so a
    // test that declines questions still acknowledges notices in the normal way.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return request.buttons == ui::MessageBox::Ok ? int(ui::mrOk) : m_answer;
    });
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
    DataModule_Library->SetEmpresa(2);
    m_main = new TF_ParametrosCusteio;
    m_main->show();
    // A failure here makes Qt Test skip the test function, so no test works on a window that did
    // not appear.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->pgParametros->setCurrentWidget(m_main->tbGrupoRateio);
}

void TestDetalhesGrupo::cleanup()
{
    // The main window goes first, while the data module and the connection it uses still exist.
    // The next check then proves that the distribution entry went with it and that its global
    // pointer was reset, so the following init() starts from null.
    delete m_main;
    m_main = nullptr;
    QVERIFY(!F_ParametrosCusteioDetalhesGrupoDistribuicao);
    delete F_Erro;
    F_Erro = nullptr;
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    // The hooks capture this test object and write to its lists, so they are removed once the
    // windows are gone.
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    // Both handles are released before the databases are dropped, since a connection that is still
    // referenced cannot be removed cleanly in Qt.
    m_db = m_checker = QSqlDatabase();
    TestDatabase::dropAll();
}

// The rows build on the demo's percentages. In group 2 unit 2 stands at 100 and unit 3 at 90, of
// which cost object 122 holds 40. In group 4 50 % is to be distributed and each unit has 50. Group
// 3 has no distribution rows. An empty refusal means that the group must close.
void TestDetalhesGrupo::closingNeedsEveryUnitAtThePercentage_data()
{
    QTest::addColumn<double>("group");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("distribuir"); // typed in the window; empty: left as stored
    QTest::addColumn<QString>("refusal");

    // %1 takes the unit names and %2 the percentage to distribute; the last percent sign has no
    // digit after it and stays as text. The two-argument arg() fills both places in one pass.
    const QString differs = QStringLiteral("Atenção! A(s) Unidade(s) ( %1 ), estão com os percentuais de distribuição"
                                           " diferente de %2 %");
    QTest::newRow("no distribution") << 3.0 << "" << ""
                                     << "ATENÇÃO! Não foi informado a Distribuição! ";
    // 50 from the other rows plus 49.5 gives 99.5 for unit 3. Half a point is enough to refuse,
    // and unit 2, exact at 100, must not be named.
    QTest::newRow("one unit half a point short")
        << 2.0
        << "update velqa_cst.grupo_rateio_distribuicao set valor_distribuicao = 49.5"
           " where id_grupo_rateio = 2 and id_unidade = 3 and codigo_objeto_custo = 122"
        << "" << differs.arg(SaoMiguel, QStringLiteral("100"));
    // Both units reach 100, but the 50 typed in the window becomes the yardstick, so both are
    // wrong. The expected text also fixes the order of the names, with unit 3 before unit 2.
    QTest::newRow("units at 100 when 50 is distributed")
        << 2.0
        << "update velqa_cst.grupo_rateio_distribuicao set valor_distribuicao = 50"
           " where id_grupo_rateio = 2 and id_unidade = 3 and codigo_objeto_custo = 122"
        << "50" << differs.arg(SaoMiguel + QStringLiteral(", ") + Chapeco, QStringLiteral("50"));
    // Renaming unit 5 gives two units the same description. Each is right at 50, yet together they
    // make 100 against 50, and the shared name appears once in the message.
    QTest::newRow("units with one description add up")
        << 4.0 << "update velqa_cst.unidade set descricao = 'Frigorífico de Suínos Chapecó' where id_unidade = 5"
        << "" << differs.arg(Chapeco, QStringLiteral("50"));
    QTest::newRow("every unit at 50 of 50") << 4.0 << "" << "" << "";
    // Raising object 122 from 40 to 50 brings unit 3 from 90 to 100, so both units match and the
    // group closes.
    QTest::newRow("every unit at 100") << 2.0
                                       << "update velqa_cst.grupo_rateio_distribuicao set valor_distribuicao = 50"
                                          " where id_grupo_rateio = 2 and id_unidade = 3 and codigo_objeto_custo = 122"
                                       << "" << "";
}

void TestDetalhesGrupo::closingNeedsEveryUnitAtThePercentage()
{
    QFETCH(double, group);
    QFETCH(QString, prepare);
    QFETCH(QString, distribuir);
    QFETCH(QString, refusal);
    // Runs on the checker session and before the window opens, so the window reads the changed
    // rows as committed data.
    if (!prepare.isEmpty())
        exec(m_checker, prepare);

    editGroup(group, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        if (!distribuir.isEmpty())
            typeAndLeave(w.DBEdit1, distribuir);
        w.btnFechar->click();
        // The confirmation comes before the check, so the question is asked even for a group that
        // cannot be closed. value(1) gives an empty string when no second box appeared, which lets
        // one comparison serve both outcomes; the count then rules out further boxes.
        QCOMPARE(askedTexts().value(0), QStringLiteral("Deseja fechar o Rateio?"));
        QCOMPARE(askedTexts().value(1), refusal.isEmpty() ? QString() : refusal);
        QCOMPARE(askedTexts().size(), refusal.isEmpty() ? 1 : 2);
        if (!refusal.isEmpty())
            QCOMPARE(m_asked.at(1).icon, group == 3 ? ui::MessageBox::Warning : ui::MessageBox::Error);
        // The caption tells the state the window believes it is in: a refused group still offers
        // to close, a closed one offers to reopen. The stored situation is compared after leaving,
        // to show that screen and database agree.
        QCOMPARE(w.btnFechar->text(), refusal.isEmpty() ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
        w.B_Sair->click();
    });
    QCOMPARE(situation(group).left(1), refusal.isEmpty() ? QStringLiteral("F") : QStringLiteral("P"));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDetalhesGrupo::closingRecordsTheUserAndReopeningClearsIt()
{
    // Asked through the checker session. The comparison further down relies on both sessions being
    // logged in as the same database user.
    const QString user = stored(QStringLiteral("select user")).toString();
    editGroup(4, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        QCOMPARE(w.windowTitle(), QStringLiteral("Parametrização Unidades - Detalhes - Grupo Rateio"));
        screenshot(&w, QStringLiteral("detalhesgrupo"));
        // Collects the seven controls that follow the group's situation, each as true when locked.
        // Read-only and enabled states are turned the same way round, so one comparison with seven
        // equal values catches a single control left behind.
        const auto locked = [&w] {
            return QList<bool>{w.edtDescricao->isReadOnly(), w.edtConta->isReadOnly(), w.DBEdit1->isReadOnly(),
                               !w.btnConta->isEnabled(), !w.grdDistribuicao->isEnabled(),
                               !w.B_AddPeriodo->isEnabled(), !w.B_ExcluiPeriodo->isEnabled()};
        };
        QCOMPARE(locked(), QList<bool>(7, false));

        // Declining the question must leave both the stored situation and the caption untouched.
        m_answer = ui::mrNo;
        w.btnFechar->click();
        QCOMPARE(situation(4), QStringLiteral("P/"));
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Fechar"));

        m_answer = ui::mrYes;
        w.btnFechar->click();
        // The checker sees the new situation at once, so closing commits by itself and does not
        // wait for the save button.
        QCOMPARE(situation(4), QStringLiteral("F/") + user);
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Reabrir"));
        QCOMPARE(locked(), QList<bool>(7, true));
        QVERIFY(w.B_Grava->isEnabled()); // the toolbar stays as it is
        // After closing, the record is back in Edit and already carries the new situation's
        // description, so the window can go on without being reopened.
        QCOMPARE(w.MainTable->state(), data::Query::State::Edit);
        QCOMPARE(w.MainTable->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(), QStringLiteral("Fechado"));

        w.btnFechar->click();
        QCOMPARE(askedTexts().last(), QStringLiteral("Deseja reabrir o Rateio?"));
        QCOMPARE(situation(4), QStringLiteral("P/"));
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Fechar"));
        QCOMPARE(locked(), QList<bool>(7, false));
        // These three controls stay locked although the group is open again. They do not depend on
        // the situation, which is why locked() leaves them out; reopening must not unlock them by
        // mistake.
        QVERIFY(!w.cmbMetodoRateio->isEnabled());
        QVERIFY(!w.cmbUnidadeMedida->isEnabled());
        QVERIFY(w.edtOrdemCalculo->isReadOnly());
        w.B_Sair->click();
    });
    // The window is reused: a closed group shows closed.
    editGroup(1, [&] {
        // The previous visit left the controls unlocked, so opening group 1 has to lock them
        // afresh from the stored situation.
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Reabrir"));
        QVERIFY(w.edtDescricao->isReadOnly());
        QCOMPARE(w.Q_Distribuicao->rowCount(), 11);
        w.B_Sair->click();
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDetalhesGrupo::newGroupWithoutAccountIsRefusedAtItsFirstRow()
{
    // Adding a group has its own button, so the action is registered directly instead of through
    // editGroup(). The window object must already exist here, since it is dereferenced before the
    // click.
    TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
    whenShown(w, [&] {
        // The description is set so that the missing account is the one thing the refusal can be
        // about.
        w.MainTable->fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Sem conta"));
        w.B_AddPeriodo->click();
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("Atenção! Informe a conta contábil!")});
        // No action is registered for the entry, because it must not open. The group also has to
        // remain in Insert, which shows that the refused attempt did not store half a group.
        QVERIFY(!F_ParametrosCusteioDetalhesGrupoDistribuicao->isVisible());
        QCOMPARE(w.MainTable->state(), data::Query::State::Insert);
        w.btnFechar->click(); // closing is refused the same way
        QCOMPARE(askedTexts().last(), QStringLiteral("ATENÇÃO! Não foi informado a Distribuição! "));
        // Declines saving on the way out. The count of four groups below is the demo's own number,
        // so neither attempt left a row behind.
        m_answer = ui::mrNo;
        w.B_Sair->click();
    });
    m_main->btnAddGruposRateio->click();
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.grupo_rateio")).toInt(), 4);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDetalhesGrupo::firstRowStoresTheNewGroupFirst()
{
    // Two actions are nested here: the group window's action registers the one for the entry, then
    // presses the button that opens it. The inner one finishes with the entry closed before the
    // outer one goes on to the grid.
    TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
    TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
    whenShown(w, [&] {
        typeAndLeave(w.edtDescricao, QStringLiteral("Tratamento de Efluentes"));
        // The user types the short code 139, while the row stores 1039, as the account tests show.
        // The description beside the field proves that the short code was resolved.
        typeAndLeave(w.edtConta, QStringLiteral("139"));
        QCOMPARE(w.txtConta->text(), QStringLiteral("Material de Limpeza e Higienização"));
        whenShown(entry, [&] {
            // The group is stored before its rows refer to it.
            QCOMPARE(stored(QStringLiteral("select descricao || ' ' || ordem_calculo from velqa_cst.grupo_rateio"
                                           " where id_grupo_rateio = 5"))
                         .toString(),
                     QStringLiteral("Tratamento de Efluentes 6"));
            QCOMPARE(entry.windowTitle(),
                     QStringLiteral("Parametrização Unidades - Detalhes - Grupo Rateio - Distribuição"));
            QCOMPARE(entry.MainTable->state(), data::Query::State::Insert);
            // The entry opens on a new row that already points to the group just stored, while the
            // production lines stay closed until a cost object is known.
            QCOMPARE(entry.MainTable->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asFloat(), 5.0);
            QVERIFY(!entry.Q_Linhas->isActive());
            typeAndLeave(entry.edtEmpresa, QStringLiteral("2"));
            QCOMPARE(entry.txtEmpresa->text(), Chapeco);
            typeAndLeave(entry.edtObjetoCusto, QStringLiteral("111"));
            QCOMPARE(entry.txtObjetoCusto->text(), QStringLiteral("Abate de Suínos"));
            QCOMPARE(entry.Q_Linhas->rowCount(), 3); // the object's lines in every unit
            typeAndLeave(entry.edtPercentual, QStringLiteral("60,5"));
            screenshot(&entry, QStringLiteral("detalhesgrupodistribuicao"));
            entry.B_Grava->click();
            QVERIFY(!entry.isVisible());
        });
        w.B_AddPeriodo->click();
        // Storing the group moved it from Insert to Edit, so the later save updates group 5 and
        // does not insert a second one.
        QCOMPARE(w.MainTable->state(), data::Query::State::Edit);
        QCOMPARE(w.Q_Distribuicao->rowCount(), 1);
        // With a single row the grid total and the unit's footer are the same, 60,50 %, which
        // shows that the new row was read back and both sums were computed again.
        QCOMPARE(w.grdDistribuicao->footerText(w.grdDistribuicaoVALOR_DISTRIBUICAO), QStringLiteral("60,50 %"));
        QCOMPARE(unitFooter(w.grdDistribuicao, w.grdDistribuicaoVALOR_DISTRIBUICAO, Chapeco),
                 QStringLiteral("60,50 %"));
        w.B_Grava->click();
        QVERIFY(!w.isVisible());
    });
    m_main->btnAddGruposRateio->click();
    // The cast to float prints 60.5 whatever number of decimals the column keeps, so the expected
    // text does not depend on its scale.
    QCOMPARE(stored(QStringLiteral("select id_unidade || ' ' || codigo_objeto_custo || ' ' || valor_distribuicao::float"
                                   " from velqa_cst.grupo_rateio_distribuicao where id_grupo_rateio = 5"))
                 .toString(),
             QStringLiteral("2 111 60.5"));
    // Saving by the buttons must go through without any question or notice, so not even the
    // leaving question may appear.
    QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(u'\n')));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

// The values of lines tell three cases apart: -1 when the list is closed, 0 when it was opened and
// found nothing, and a positive number of lines. Object 12 is refused with the list closed, while
// unknown and inactive objects leave it open and empty. focusKept is true where the code is
// refused, so the user stays in the field to correct it; an emptied unit is accepted and lets the
// focus go.
void TestDetalhesGrupo::entryChecksUnitAndCostObject_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description"); // the text beside the field
    QTest::addColumn<int>("lines");           // -1: the list is closed
    QTest::addColumn<bool>("focusKept");

    QTest::newRow("unit") << "edtEmpresa" << "4" << "" << "Industrializados Concórdia" << -1 << false;
    QTest::newRow("unknown unit") << "edtEmpresa" << "99" << "Empresa não cadastrada no Sistema!" << "" << -1 << true;
    QTest::newRow("no unit") << "edtEmpresa" << "" << "" << "" << -1 << false;
    QTest::newRow("analytical cost object") << "edtObjetoCusto" << "122" << "" << "Desossa de Bovinos" << 1 << false;
    QTest::newRow("cost object with children")
        << "edtObjetoCusto" << "12" << "Atenção! Este Objeto de Custo não é Analítico!" << "" << -1 << true;
    QTest::newRow("unknown cost object") << "edtObjetoCusto" << "999"
                                         << "Objeto de Custo inválido ou não cadastrado." << "" << 0 << true;
    QTest::newRow("inactive cost object") << "edtObjetoCusto" << "232"
                                          << "Objeto de Custo inválido ou não cadastrado." << "" << 0 << true;
}

void TestDetalhesGrupo::entryChecksUnitAndCostObject()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, description);
    QFETCH(int, lines);
    QFETCH(bool, focusKept);

    // Group 3 has no distribution rows, so a single stored row would show up in both counts at the
    // end.
    editGroup(3, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
        whenShown(entry, [&] {
            // The data rows name the field by its object name, so one function serves both fields;
            // the check catches a renamed control before it is used.
            auto *edit = entry.findChild<ui::DbEdit *>(field);
            QVERIFY(edit);
            typeAndLeave(edit, typed);
            QCOMPARE(askedTexts(), message.isEmpty() ? QStringList() : QStringList{message});
            if (!message.isEmpty())
                QCOMPARE(m_asked.first().icon, message.startsWith(QLatin1String("Objeto")) ? ui::MessageBox::Warning
                                                                                          : ui::MessageBox::Error);
            const bool unit = field == QLatin1String("edtEmpresa");
            QCOMPARE((unit ? entry.txtEmpresa : entry.txtObjetoCusto)->text(), description);
            QCOMPARE(entry.Q_Linhas->isActive() ? entry.Q_Linhas->rowCount() : -1, lines);
            // The window's own focus widget is asked, not the application's, so the result does
            // not depend on the window being active on the desktop.
            QCOMPARE(entry.focusWidget() == edit, focusKept);
            m_answer = ui::mrNo; // leave without saving the row
            entry.B_Sair->click();
        });
        w.B_AddPeriodo->click();
        QCOMPARE(w.Q_Distribuicao->rowCount(), 0);
        w.B_Sair->click();
    });
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.grupo_rateio_distribuicao"
                                   " where id_grupo_rateio = 3"))
                 .toInt(),
             0);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDetalhesGrupo::existingRowListsItsLines()
{
    editGroup(2, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
        // The modify button works on the current row of the grid's query, so the row has to be
        // located first.
        QVERIFY(w.Q_Distribuicao->locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), 122.0));
        whenShown(entry, [&] {
            // With an existing row the descriptions and the lines must be there on opening, before
            // any field is left; for a new row they appear after the codes are typed.
            QCOMPARE(entry.MainTable->state(), data::Query::State::Edit);
            QCOMPARE(entry.txtEmpresa->text(), SaoMiguel);
            QCOMPARE(entry.txtObjetoCusto->text(), QStringLiteral("Desossa de Bovinos"));
            QCOMPARE(entry.Q_Linhas->rowCount(), 1);
            QCOMPARE(entry.Q_Linhas->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                     QStringLiteral("Desossa de Bovinos"));
            typeAndLeave(entry.edtPercentual, QStringLiteral("50"));
            entry.B_Grava->click();
        });
        w.B_ModPeriodo->click();
        // The row goes from 40 to 50, so unit 3 moves from 90 to 100. The footer shows it without
        // the group window being reopened.
        QCOMPARE(unitFooter(w.grdDistribuicao, w.grdDistribuicaoVALOR_DISTRIBUICAO, SaoMiguel),
                 QStringLiteral("100,00 %"));
        w.B_Sair->click();
    });
    QCOMPARE(stored(QStringLiteral("select valor_distribuicao::float from velqa_cst.grupo_rateio_distribuicao"
                                   " where id_grupo_rateio = 2 and codigo_objeto_custo = 122"))
                 .toDouble(),
             50.0);
    QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(u'\n')));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

void TestDetalhesGrupo::lookupsOfferOnlyAnalyticalRows()
{
    editGroup(3, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
        // Prepares the search window's visit before F3 is pressed: it checks what is offered and
        // which column and operation are preset, then chooses the row by its code. The inner
        // lambda copies its captures because it runs after pick() has returned, when the
        // parameters are gone.
        const auto pick = [this](QWidget *over, const QString &column, double code, int rows, const QString &searched,
                                 const QString &operation) {
            whenModal(over, [=](QWidget *dialog) {
                QCOMPARE(dialog, F_PesquisaGlobal5);
                QCOMPARE(F_PesquisaGlobal5->Query->rowCount(), rows);
                QCOMPARE(F_PesquisaGlobal5->ComboBox1->currentText(), searched);
                QCOMPARE(F_PesquisaGlobal5->ComboBox2->currentText(), operation);
                QVERIFY(F_PesquisaGlobal5->Query->locate(column, code));
                F_PesquisaGlobal5->B_OKClick();
            });
        };
        // The expected number is counted in the database: accounts of company 1 without children.
        // An account with children in the list would make the counts differ.
        pick(&w, QStringLiteral("Código"), 139,
             stored(QStringLiteral("select count(*) from velqa_fis.conta_contabil where codigo_empresa = 1"
                                   " and velqa_fis.pkg_conta_contabil__possui_filhos(codigo_conta_contabil) = 0"))
                 .toInt(),
             QStringLiteral("Descrição"), QStringLiteral("Contendo"));
        // F3 in a code field is its lookup button.
        w.edtConta->setFocus();
        QTest::keyClick(w.edtConta, Qt::Key_F3);
        // The code chosen is 139, yet the field receives 1039, the same value that typing 139
        // gives.
        QCOMPARE(w.MainTable->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).asFloat(), 1039.0);

        whenShown(entry, [&] {
            // Unlike the account and unit searches, this one starts on the code column with a
            // "begins with" comparison. Choosing a row must have the same effect as typing the
            // code, so the description and the production lines are checked as well.
            pick(&entry, QStringLiteral("Código"), 146, 19, QStringLiteral("Objeto de Custo"),
                 QStringLiteral("Iniciado"));
            entry.edtObjetoCusto->setFocus();
            QTest::keyClick(entry.edtObjetoCusto, Qt::Key_F3);
            QCOMPARE(entry.txtObjetoCusto->text(), QStringLiteral("Curtimento de Couros"));
            QCOMPARE(entry.Q_Linhas->rowCount(), 1);
            pick(&entry, QStringLiteral("Codigo Empresa"), 10, 7, QStringLiteral("Razão Social"),
                 QStringLiteral("Contendo"));
            entry.edtEmpresa->setFocus();
            QTest::keyClick(entry.edtEmpresa, Qt::Key_F3);
            QCOMPARE(entry.txtEmpresa->text(), QStringLiteral("Serra Gaúcha - Abate e Revenda"));
            m_answer = ui::mrNo;
            entry.B_Sair->click();
        });
        w.B_AddPeriodo->click();
        // Drops the pending edit of the group, so the account picked above is not carried into
        // leaving the window.
        w.MainTable->cancel();
        w.B_Sair->click();
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

// An account of 0 stands for a field emptied by the refusal. Code 134 exists but has accounts
// below it, and 9999 does not exist, so the two get different messages.
void TestDetalhesGrupo::accountTypedInTheGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("account");

    QTest::newRow("analytical account") << "139" << "" << 1039.0;
    QTest::newRow("synthetic account") << "134" << "Atenção! Este Conta Contábil não é Analítica!" << 0.0;
    QTest::newRow("account of no company's chart") << "9999" << "ATENÇÃO! Conta não cadastrada para essa empresa."
                                                   << 0.0;
}

void TestDetalhesGrupo::accountTypedInTheGroup()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, account);
    editGroup(3, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        typeAndLeave(w.edtConta, typed);
        QCOMPARE(askedTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused code must not bring back the account the group had before, 1037: the field is
        // emptied on screen and in the record, and the focus stays for a new attempt.
        QCOMPARE(w.MainTable->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).asFloat(), account);
        QCOMPARE(w.focusWidget() == w.edtConta, !message.isEmpty());
        if (!message.isEmpty()) {
            QVERIFY(w.edtConta->text().isEmpty());
            QVERIFY(w.txtConta->text().isEmpty());
        }
        // Leaving without saving keeps 1037 in the database, even in the row where a valid account
        // was typed.
        m_answer = ui::mrNo;
        w.B_Sair->click();
    });
    QCOMPARE(stored(QStringLiteral("select codigo_conta_contabil from velqa_cst.grupo_rateio where id_grupo_rateio = 3"))
                 .toDouble(),
             1037.0);
}

void TestDetalhesGrupo::novoSavesTheGroupAndGoesOnWithANewOne()
{
    // Read before the window opens, so the next order can be computed from it without fixing a
    // number of the demo data.
    const int lastOrder = stored(QStringLiteral("select max(ordem_calculo) from velqa_cst.grupo_rateio")).toInt();
    editGroup(3, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        typeAndLeave(w.edtDescricao, QStringLiteral("Manutencao geral"));
        w.B_Novo->click();
        // Group 3 is stored; the window now holds a new group with its defaults.
        QCOMPARE(stored(QStringLiteral("select descricao from velqa_cst.grupo_rateio where id_grupo_rateio = 3"))
                     .toString(),
                 QStringLiteral("Manutencao geral"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.MainTable->state(), data::Query::State::Insert);
        // The empty description shows that nothing of group 3 is carried over into the new record.
        QVERIFY(w.edtDescricao->text().isEmpty());
        QCOMPARE(w.MainTable->fieldByName(QStringLiteral("ORDEM_CALCULO")).asInteger(), lastOrder + 1);
        typeAndLeave(w.edtDescricao, QStringLiteral("Energia eletrica"));
        typeAndLeave(w.edtConta, QStringLiteral("139"));
        // Saving also closes the window, so no exit click follows.
        w.B_Grava->click();
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Reads the defaults that the user did not type together with the account that was. Any null
    // among them would make the whole text null and fail the comparison. trim_scale removes
    // trailing zeros, so 100.00 reads as 100.
    QCOMPARE(stored(QStringLiteral("select metodo_rateio || unidade_medida || situacao || '/'"
                                   " || trim_scale(percentual_distribuir) || '/' || codigo_conta_contabil"
                                   " from velqa_cst.grupo_rateio where descricao = 'Energia eletrica'"
                                   " and ordem_calculo = %1")
                        .arg(lastOrder + 1))
                 .toString(),
             QStringLiteral("DFPP/100/1039"));
}

void TestDetalhesGrupo::percentEditedInTheGridIsStoredAtOnce()
{
    editGroup(2, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        ui::DataGrid *grid = w.grdDistribuicao;
        // The unit's column is used for grouping, so its text appears in the group titles and the
        // column itself is hidden.
        QVERIFY(!grid->columnByField(QStringLiteral("DESCRICAO_EMPRESA"))->isVisible());
        QCOMPARE(grid->model()->groupIndexes().size(), 2);
        QCOMPARE(unitFooter(grid, w.grdDistribuicaoVALOR_DISTRIBUICAO, SaoMiguel), QStringLiteral("90,00 %"));
        // The total adds up the units: 100 for unit 2 and 90 for unit 3. It therefore exceeds 100
        // in a correct group, and closing has to look at each unit's sum instead.
        QCOMPARE(grid->footerText(w.grdDistribuicaoVALOR_DISTRIBUICAO), QStringLiteral("190,00 %"));

        QVERIFY(w.Q_Distribuicao->locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), 122.0));
        grid->setFocusedColumn(w.grdDistribuicaoVALOR_DISTRIBUICAO);
        grid->setFocus();
        // The value goes through the grid's own cell editor, not through the field, so the test
        // covers the whole path from the keys to the stored row.
        QVERIFY(grid->startEditing());
        auto *editor = qobject_cast<QLineEdit *>(grid->editor());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("50"));
        QTest::keyClick(editor, Qt::Key_Return); // Enter moves on; the row is stored

        // Browse shows that the row was posted, and the checker's value that it was committed,
        // although no save button was pressed. Both footers rise by the same 10 points.
        QCOMPARE(w.Q_Distribuicao->state(), data::Query::State::Browse);
        QCOMPARE(stored(QStringLiteral("select valor_distribuicao::float from velqa_cst.grupo_rateio_distribuicao"
                                       " where id_grupo_rateio = 2 and codigo_objeto_custo = 122"))
                     .toDouble(),
                 50.0);
        QCOMPARE(unitFooter(grid, w.grdDistribuicaoVALOR_DISTRIBUICAO, SaoMiguel), QStringLiteral("100,00 %"));
        QCOMPARE(grid->footerText(w.grdDistribuicaoVALOR_DISTRIBUICAO), QStringLiteral("200,00 %"));

        // Now the group closes.
        w.btnFechar->click();
        QCOMPARE(w.btnFechar->text(), QStringLiteral("&Reabrir"));
        w.B_Sair->click();
    });
    QCOMPARE(situation(2).left(1), QStringLiteral("F"));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

// Each row names the table whose writes are refused, which decides the window that has to report
// it: the entry for a distribution row, the group window for the group.
void TestDetalhesGrupo::refusedWriteShowsTheErrorAndWritesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("a distribution row") << "grupo_rateio_distribuicao";
    QTest::newRow("the group") << "grupo_rateio";
}

void TestDetalhesGrupo::refusedWriteShowsTheErrorAndWritesNothing()
{
    QFETCH(QString, table);
    // The trigger raises an exception for every insert or update, so the failure comes from the
    // server after the windows' own checks have passed. It is created through the checker and
    // disappears with the test's database.
    exec(m_checker, QStringLiteral("create function tst_recusa() returns trigger language plpgsql as"
                                   " $$ begin raise exception 'Gravação recusada pelo teste'; end $$"));
    exec(m_checker, QStringLiteral("create trigger tst_recusa before insert or update on velqa_cst.%1"
                                   " for each row execute function tst_recusa()")
                        .arg(table));
    useErrorWindow();
    const bool row = table == QLatin1String("grupo_rateio_distribuicao");
    QString shown;
    // Keeps the text and closes the error window, so that the click which caused it can return.
    // The text is compared at the end, which also proves that the window appeared at all.
    const auto readError = [&shown](QWidget *dialog) {
        QCOMPARE(dialog, F_Erro);
        shown = F_Erro->Memo1->toPlainText();
        F_Erro->close();
    };
    editGroup(3, [&] {
        TF_ParametrosCusteioDetalhesGrupo &w = *F_ParametrosCusteioDetalhesGrupo;
        TF_ParametrosCusteioDetalhesGrupoDistribuicao &entry = *F_ParametrosCusteioDetalhesGrupoDistribuicao;
        if (row) {
            // All three fields are filled with valid values, so the server's refusal is the one
            // thing that can stop the row.
            whenShown(entry, [&] {
                typeAndLeave(entry.edtEmpresa, QStringLiteral("2"));
                typeAndLeave(entry.edtObjetoCusto, QStringLiteral("111"));
                typeAndLeave(entry.edtPercentual, QStringLiteral("100"));
                whenModal(&entry, readError);
                entry.B_Grava->click();
                // After the refusal the entry stays open in Insert with the typed 100, so the user
                // loses nothing and can try again. The transaction has to be ended too; left open,
                // it would take in whatever is written next.
                QVERIFY(entry.isVisible());
                QCOMPARE(entry.MainTable->state(), data::Query::State::Insert);
                QCOMPARE(entry.MainTable->fieldByName(QStringLiteral("VALOR_DISTRIBUICAO")).asFloat(), 100.0);
                QVERIFY(!DataModule_Library->Database1->inTransaction());
                m_answer = ui::mrNo;
                entry.B_Sair->click();
            });
            w.B_AddPeriodo->click();
            QCOMPARE(w.Q_Distribuicao->rowCount(), 0);
            w.B_Sair->click();
        } else {
            // "Vapor" is a shortened form of the stored "Vapor e Refrigeração". The record must
            // keep the typed text and remain in Edit, while the database keeps the long one.
            typeAndLeave(w.edtDescricao, QStringLiteral("Vapor"));
            whenModal(&w, readError);
            w.B_Grava->click();
            QVERIFY(w.isVisible());
            QCOMPARE(w.MainTable->state(), data::Query::State::Edit);
            QCOMPARE(w.MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Vapor"));
            QVERIFY(!DataModule_Library->Database1->inTransaction());
            m_answer = ui::mrNo;
            w.B_Sair->click();
        }
    });
    // The error window may put text of its own around the server's message, so it is searched for
    // and not compared as a whole.
    QVERIFY2(shown.contains(QStringLiteral("Gravação recusada pelo teste")), qPrintable(shown));
    QCOMPARE(stored(QStringLiteral("select count(*) from velqa_cst.grupo_rateio_distribuicao where id_grupo_rateio = 3"))
                 .toInt(),
             0);
    QCOMPARE(stored(QStringLiteral("select descricao from velqa_cst.grupo_rateio where id_grupo_rateio = 3")).toString(),
             QStringLiteral("Vapor e Refrigeração"));
}

QTEST_MAIN(TestDetalhesGrupo)
#include "tst_detalhesgrupo.moc"
