// The record-window template on real queries: saving and its rollback, the
// close question's three answers, deleting, the read-only lock for a user
// without the update permission and its restore, the read-only display, the
// exit handler run before saving, Enter with key preview, title sorting.
#include "C_DetailGrid5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DbEdit.h"
#include "GridColumn.h"
#include "Guard.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "UpdateSql.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

//! A tool button of another kind: the lock leaves it alone.
class RoundButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

//! The caller's side: a query on the fixture table with its update statements.
struct Items {
    // The declaration order matters on the way out: members are destroyed in reverse, so source
    // goes before the query whose address it holds. A copy of Items would have a source still
    // pointing at the query of the first one.
    data::Query query;
    data::UpdateSql updates;
    data::DataSource source{&query};

    // Opens the query at once, so an Items can only be made after init() has attached a session to
    // Database1.
    Items()
    {
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("select id, nome, valor from tst_item"), QStringLiteral("order by id")});
        // With cached updates a posted change stays in the query until it is applied with the
        // statements below. That is why the tests check both updatesPending() and the table
        // itself.
        query.setCachedUpdates(true);
        query.setUpdateObject(&updates);
        updates.setInsertSql({QStringLiteral("insert into tst_item (id, nome, valor) values (:ID, :NOME, :VALOR)")});
        // The key is among the columns written, so the row has to be found by the value it had
        // before the edit, :OLD_ID, and not by :ID.
        updates.setModifySql({QStringLiteral("update tst_item set id = :ID, nome = :NOME, valor = :VALOR"),
                              QStringLiteral(" where id = :OLD_ID")});
        updates.setDeleteSql({QStringLiteral("delete from tst_item where id = :OLD_ID")});
        query.open();
    }
    // A failed QVERIFY returns from this helper only. The test is marked as failed but goes on
    // with whatever row is current.
    void moveTo(int id) { QVERIFY(query.locate(QStringLiteral("ID"), double(id))); }
};

//! A record window as the module's windows derive it.
class RecordWindow : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Builds the controls by hand and calls FormCreate() last, when they all exist. Controls that
    // a test adds to body() later have not been through FormCreate().
    explicit RecordWindow(data::DataSource *source)
    {
        setObjectName(QStringLiteral("F_Record"));
        auto *layout = new QVBoxLayout(body());
        edtNome = new ui::DbEdit(body());
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->setDataSource(source);
        edtNome->setDataField(QStringLiteral("NOME"));
        edtValor = new ui::DbEdit(body());
        edtValor->setObjectName(QStringLiteral("edtValor"));
        edtValor->setDataSource(source);
        edtValor->setDataField(QStringLiteral("VALOR"));
        memo = new QPlainTextEdit(body());
        memo->setObjectName(QStringLiteral("memo"));
        grid = new ui::DataGrid(body());
        grid->setObjectName(QStringLiteral("grdItens"));
        grid->setDataSource(source);
        // The grid must not reorder rows by itself: the order has to come from the query, which
        // titleClickSortsTheQuery() checks there.
        grid->setLocalSorting(false);
        for (const char *field : {"ID", "NOME", "VALOR"})
            grid->addColumn(QLatin1String(field), QLatin1String(field), QLatin1String(field));
        for (QWidget *w : {static_cast<QWidget *>(edtNome), static_cast<QWidget *>(edtValor),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(grid)})
            layout->addWidget(w);
        edtNome->setFocus();
        FormCreate();
    }

    // Counts the runs of the show handler, which can be more than the times the window appears:
    // insertKeySavesAndStartsANewRecord() gets 2 from a single opening. The count goes up only if
    // the base handler returns normally.
    void FormShow() override
    {
        TF_DetailGrid5::FormShow();
        ++shows;
    }

    ui::DbEdit *edtNome;
    ui::DbEdit *edtValor;
    QPlainTextEdit *memo;
    ui::DataGrid *grid;
    int shows = 0;
};

//! Runs act once the window shows modally and is active; hides the window
//! afterwards if act left it open, so the entry operation returns.
template <typename Act>
void whenShown(QDialog &window, Act act)
{
    // Must be called before the entry operation, which blocks until the window closes; the timer
    // then fires inside that operation's event loop. act is copied because whenShown() has
    // returned by then, while the test's locals that act refers to are still alive, the test being
    // inside the blocked call.
    QTimer::singleShot(0, &window, [&window, act] {
        // A failed check returns from the lambda it stands in, possibly before the window was
        // closed. The guard hides the window on every way out; without it the modal loop would go
        // on and the test would hang.
        const auto hideAtEnd = qScopeGuard([&window] {
            if (window.isVisible())
                window.hide();
        });
        // Focus and key events depend on the window being active, which may come some time after
        // it is shown, so this polls instead of checking once.
        QTRY_VERIFY(window.isActiveWindow());
        act();
    });
}

// Does nothing unless VELQA_SCREENSHOT_DIR is set, so normal runs write no files. The result of
// save() is ignored: a directory that can't be written to doesn't fail a test.
void screenshot(QWidget *window, const QString &name)
{
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

// Selecting everything first makes the first key replace the old text, so typing "Zeta" over
// "Alfa" gives "Zeta" and not "AlfaZeta". The focus stays in the edit afterwards, so a following
// click() on a button finds the text still being edited there.
void typeInto(ui::DbEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// The tests share one pattern: make an Items and a window, queue the user's actions with
// whenShown(), call the blocking entry operation, then check the query and the committed rows.
// Values that change when the window closes are copied to locals inside the queued lambda. A check
// that fails in the lambda ends only the lambda, so the checks after the entry operation still
// run.
class TestDetailGrid5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void saveWritesTheRecordInATransaction();
    void failedSaveRollsBackAndKeepsEditing_data();
    void failedSaveRollsBackAndKeepsEditing();
    void closeQuestion_data();
    void closeQuestion();
    void deleteRecord_data();
    void deleteRecord();
    void failedDeleteBringsTheRecordBack();
    void lockForUserWithoutUpdateAndRestore();
    void consultaDisablesSaveAndNew();
    void exitHandlerRunsOnceBeforeSaving_data();
    void exitHandlerRunsOnceBeforeSaving();
    void insertKeySavesAndStartsANewRecord();
    void enterWithKeyPreview();
    void titleClickSortsTheQuery();
    void switchingTheLanguageRetranslates();

private:
    QVariant stored(const QString &sql) { return scalar(m_checker, sql); }

    QSqlDatabase m_db;
    QSqlDatabase m_checker; // a session of its own: sees only committed rows
    // Every message box request in order, error messages as well as questions, so a size of 0
    // means that no box of any kind came up.
    QList<ui::MessageBox::Request> m_asked;
    int m_answer = ui::mrYes;
    // Texts of the exceptions that reached the error hook. A data::Abort is expected to leave no
    // entry here; a refused SQL statement leaves one.
    QStringList m_errors;
};

// Runs before every test and every data row, so each starts with the same three rows. The tables
// and grants come before the checker session and the module, which both work on the finished
// database.
void TestDetailGrid5::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    // The check on valor lets a test have the server itself refuse a save, by storing -1.
    exec(m_db, QStringLiteral("create table tst_item (id numeric(10) primary key, nome varchar(30),"
                              " valor numeric(12,2) check (valor >= 0))"));
    exec(m_db, QStringLiteral("create table tst_item_filho (id_item numeric(10) references tst_item)"));
    // The three orders are chosen to tell sorts apart: by id and by nome the rows come as 1, 2, 3,
    // but by valor (10, 20, 30) as 2, 3, 1.
    exec(m_db, QStringLiteral("insert into tst_item values (1, 'Alfa', 30), (2, 'Beta', 10), (3, 'Gama', 20)"));
    // This child row makes item 3 impossible to delete, while items 1 and 2 stay free.
    exec(m_db, QStringLiteral("insert into tst_item_filho values (3)"));
    // Every login may change both tables, so the lock expected for the read-only user can't come
    // from the rights on these tables.
    exec(m_db, QStringLiteral("grant select, insert, update, delete on tst_item, tst_item_filho to public"));
    m_checker = TestDatabase::connect(QStringLiteral("checker"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);

    // The test object is the same for all tests, so what the previous one recorded has to be
    // cleared here.
    m_asked.clear();
    m_errors.clear();
    m_answer = ui::mrYes;
    // No box waits for a user: the request is recorded and m_answer returned. m_answer is read at
    // the time of the question, so a test can change it while the window is open.
    ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &request) {
        m_asked << request;
        return m_answer;
    });
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
}

// Runs after failed tests too. The hooks are removed because they refer to this object, and the
// module is deleted before the handles are cleared because its Database1 is attached to one of
// those sessions.
void TestDetailGrid5::cleanup()
{
    ui::MessageBox::setAnswerer({});
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = m_checker = QSqlDatabase(); // the connections go with no handle left on them
    TestDatabase::dropAll();
}

void TestDetailGrid5::saveWritesTheRecordInATransaction()
{
    Items items;
    RecordWindow window(&items.source);
    // Both flags start with the opposite of the expected result, so the test also fails if
    // OnCommit is never called.
    bool inTransaction = false;
    bool deleting = true;
    // The flag tells the two uses of OnCommit apart: false for a save, true for a deletion. The
    // transaction has to be open at this moment, so that what a handler writes is committed or
    // rolled back with the record.
    window.OnCommit = [&](bool flag) {
        deleting = flag;
        inTransaction = DataModule_Library->Database1->inTransaction();
    };

    whenShown(window, [&] {
        QCOMPARE(items.query.state(), data::Query::State::Insert);
        QCOMPARE(QApplication::focusWidget(), window.edtNome); // FirstTabField
        // The window has no edit for the key, so it is set directly on the query.
        items.query.fieldByName(QStringLiteral("ID")).setValue(10);
        typeInto(window.edtNome, QStringLiteral("Delta"));
        typeInto(window.edtValor, QStringLiteral("5"));
        screenshot(&window, QStringLiteral("detailgrid5-novo"));
        window.B_Grava->click();
    });
    window.NovoRegistro(&items.query);

    QVERIFY(m_errors.isEmpty());
    QVERIFY(!window.isVisible());
    // The typed 5 comes back as 5.00 because the column is numeric(12,2).
    QCOMPARE(stored(QStringLiteral("select nome || '/' || valor from tst_item where id = 10")).toString(),
             QStringLiteral("Delta/5.00"));
    QCOMPARE(items.query.state(), data::Query::State::Browse);
    QVERIFY(!items.query.updatesPending());
    QVERIFY(inTransaction);
    QVERIFY(!deleting);
    QVERIFY(!DataModule_Library->Database1->inTransaction());
}

void TestDetailGrid5::failedSaveRollsBackAndKeepsEditing_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("reported");
    // The two refusals differ in who reports them: here 5 is a valid value and the handler shows
    // its own message and aborts, so the error hook must stay silent. In the next row -1 gets past
    // the handler and the server's error must reach the hook once.
    QTest::newRow("refused by the before-post check") << 5.0 << true << false;
    QTest::newRow("refused by a constraint") << -1.0 << false << true;
}

void TestDetailGrid5::failedSaveRollsBackAndKeepsEditing()
{
    QFETCH(double, valor);
    QFETCH(bool, refuse);
    QFETCH(bool, reported);

    Items items;
    // The before-post check writes another row in the save's transaction first.
    items.query.beforePost = [&](data::Query &) {
        data::Query other;
        other.setDatabaseName(QStringLiteral("Data_Base"));
        other.setSql({QStringLiteral("update tst_item set nome = 'Mexido' where id = 1")});
        other.execSql();
        if (refuse) {
            ui::MessageBox::show(QStringLiteral("Recusado"), ui::MessageBox::Error);
            // Abort stops the post without a further error message, the user having just been told
            // the reason.
            throw data::Abort();
        }
    };
    RecordWindow window(&items.source);
    bool stillOpen = false;
    bool editing = false;
    whenShown(window, [&] {
        items.query.fieldByName(QStringLiteral("ID")).setValue(10);
        items.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Delta"));
        items.query.fieldByName(QStringLiteral("VALOR")).setValue(valor);
        window.B_Grava->click();
        // Recorded before B_Sair is clicked, since both the window and the editing state are gone
        // when NovoRegistro() returns.
        stillOpen = window.isVisible();
        editing = items.query.state() != data::Query::State::Browse;
        QCOMPARE(items.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Delta"));
        // Leaving without saving drops the record.
        m_answer = ui::mrNo;
        window.B_Sair->click();
    });
    window.NovoRegistro(&items.query);

    QVERIFY(stillOpen);
    QVERIFY(editing);
    QCOMPARE(m_errors.size(), reported ? 1 : 0);
    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QCOMPARE(stored(QStringLiteral("select count(*) from tst_item where id = 10")).toInt(), 0);
    // The handler's update had already run, so "Mexido" here would mean that the rollback missed
    // statements other than the record's own.
    QCOMPARE(stored(QStringLiteral("select nome from tst_item where id = 1")).toString(), QStringLiteral("Alfa"));
    // The rollback only concerns the server; the refused record must also leave the query's cached
    // rows.
    QCOMPARE(items.query.rowCount(), 3);
    QVERIFY(!items.query.updatesPending());
}

void TestDetailGrid5::closeQuestion_data()
{
    QTest::addColumn<bool>("change");
    // Test data columns are matched by exact type, so the rows below cast the mr constants to int.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<QString>("shown");   // the query's value right after closing
    QTest::addColumn<QString>("stored");
    QTest::newRow("Cancel keeps the typed value") << true << int(ui::mrCancel) << true << "Novo nome" << "Alfa";
    QTest::newRow("No restores the stored value") << true << int(ui::mrNo) << false << "Alfa" << "Alfa";
    QTest::newRow("Yes saves") << true << int(ui::mrYes) << false << "Novo nome" << "Novo nome";
    // The answer is Cancel on purpose: if the question did come up, the window would stay open and
    // the row would fail.
    QTest::newRow("nothing changed, nothing asked") << false << int(ui::mrCancel) << false << "Alfa" << "Alfa";
}

void TestDetailGrid5::closeQuestion()
{
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    Items items;
    items.moveTo(1);
    RecordWindow window(&items.source);
    m_answer = answer;
    bool open = false;
    QString value;
    // With Cancel the query shows "Novo nome" only while the window is open. The guard in
    // whenShown() then hides it and the edit is dropped, so open and value have to be taken here.
    whenShown(window, [&] {
        if (change)
            typeInto(window.edtNome, QStringLiteral("Novo nome"));
        window.B_Sair->click();
        open = window.isVisible();
        value = items.query.fieldByName(QStringLiteral("NOME")).asString();
        if (open)
            QCOMPARE(items.query.state(), data::Query::State::Edit);
    });
    window.AlteraRegistro(&items.query);

    QCOMPARE(m_asked.size(), change ? 1 : 0);
    if (change) {
        QCOMPARE(m_asked.first().text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        QCOMPARE(m_asked.first().buttons, ui::MessageBox::YesNoCancel);
    }
    QCOMPARE(open, stillOpen);
    QCOMPARE(value, shown);
    // The fetched local named stored hides the member function, hence the explicit this.
    QCOMPARE(this->stored(QStringLiteral("select nome from tst_item where id = 1")).toString(), stored);
    // Whatever was left in editing is cancelled once the window has closed.
    QCOMPARE(items.query.state(), data::Query::State::Browse);
    QVERIFY(m_errors.isEmpty());
}

void TestDetailGrid5::deleteRecord_data()
{
    QTest::addColumn<bool>("pergunta");
    // One column serves two paths: with pergunta true it becomes m_answer and 0 is passed as the
    // third argument; with pergunta false it is the third argument itself and no box may appear.
    QTest::addColumn<int>("retorno");   // the answer given, or the one passed
    QTest::addColumn<bool>("deleted");
    QTest::newRow("asked, Yes") << true << int(ui::mrYes) << true;
    QTest::newRow("asked, No") << true << int(ui::mrNo) << false;
    QTest::newRow("not asked, Retorno 6") << false << 6 << true;
    QTest::newRow("not asked, Retorno 0") << false << 0 << false;
}

void TestDetailGrid5::deleteRecord()
{
    QFETCH(bool, pergunta);
    QFETCH(int, retorno);
    QFETCH(bool, deleted);

    Items items;
    items.moveTo(2);
    // The plain template is enough here, since deleting never shows the window; that is checked
    // below.
    TF_DetailGrid5 window;
    bool inTransaction = false;
    bool deleting = false;
    window.OnCommit = [&](bool flag) {
        deleting = flag;
        inTransaction = DataModule_Library->Database1->inTransaction();
    };
    m_answer = retorno;
    window.ExcluiRegistro(&items.query, pergunta, pergunta ? 0 : retorno);

    QCOMPARE(m_asked.size(), pergunta ? 1 : 0);
    if (pergunta) {
        QCOMPARE(m_asked.first().text, QStringLiteral("Deseja excluir registro?"));
        QCOMPARE(m_asked.first().buttons, ui::MessageBox::YesNo);
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(stored(QStringLiteral("select count(*) from tst_item where id = 2")).toInt(), deleted ? 0 : 1);
    QCOMPARE(items.query.rowCount(), deleted ? 2 : 3);
    // For the rows that delete nothing both flags keep their initial false, so one comparison
    // covers both cases: OnCommit(true) inside a transaction, or no deletion reported.
    QCOMPARE(deleting && inTransaction, deleted);
    QVERIFY(!items.query.updatesPending());
    QVERIFY(!DataModule_Library->Database1->inTransaction());
}

void TestDetailGrid5::failedDeleteBringsTheRecordBack()
{
    Items items;
    items.moveTo(3); // a child row refers to it
    TF_DetailGrid5 window;
    // ExcluiRegistro() is called directly, not from an event, so the server's refusal comes out as
    // an exception to the caller. Before that the transaction must be rolled back and the row put
    // back into the query, as the checks below require.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, window.ExcluiRegistro(&items.query, false, ui::mrYes));

    QVERIFY(!DataModule_Library->Database1->inTransaction());
    QCOMPARE(stored(QStringLiteral("select count(*) from tst_item")).toInt(), 3);
    QCOMPARE(items.query.rowCount(), 3);
    QVERIFY(!items.query.updatesPending());
    QVERIFY(items.query.locate(QStringLiteral("ID"), 3.0));
    QCOMPARE(items.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Gama"));
}

void TestDetailGrid5::lockForUserWithoutUpdateAndRestore()
{
    // The demo's read-only user, on a server session of its own.
    DataModule_Library->Database1->detach();
    DataModule_Library->Database1->attach(TestDatabase::connect(QStringLiteral("consulta"),
                                                                QStringLiteral("velqa_demo_consulta")));
    Items items;
    items.moveTo(1);
    RecordWindow window(&items.source);
    // These controls are added after FormCreate(), so the lock has to look for controls when the
    // window is opened and not rely on a list made at creation.
    auto *extra = new QToolButton(window.body());
    extra->setObjectName(QStringLiteral("btnExtra"));
    auto *disabled = new QToolButton(window.body());
    disabled->setObjectName(QStringLiteral("btnDesabilitado"));
    // Disabled before any lock: the restore must bring back this state and not simply enable
    // everything.
    disabled->setEnabled(false);
    // RoundButton is a QToolButton by inheritance, yet must stay enabled, so a plain qobject_cast
    // to QToolButton would lock too much.
    auto *round = new RoundButton(window.body());
    round->setObjectName(QStringLiteral("btnRedondo"));
    auto *push = new QPushButton(window.body());
    push->setObjectName(QStringLiteral("btnPush"));
    auto *view = new ui::DataGrid(window.body());
    view->setObjectName(QStringLiteral("cxGridView"));
    // A grid with cell navigation must stay out of the lock, whereas the window's own grid becomes
    // read-only.
    view->setNavigation(ui::DataGrid::Navigation::Cells);
    auto *menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *menuItem = menu->addAction(QStringLiteral("Extra"));
    menuItem->setObjectName(QStringLiteral("Extra1"));

    const QList<QObject *> locked{window.B_Novo,    window.B_Grava,    extra,          disabled,
                                  window.Novo1,     window.Grava1,     window.N1,      window.Adiciona1,
                                  window.Modifica1, window.Exclui1,    menuItem};
    // QAction and QWidget each have their own isEnabled() and no common base that declares it. The
    // static_cast holds only because every object passed in that is not an action is a widget.
    const auto enabled = [](QObject *o) {
        if (auto *action = qobject_cast<QAction *>(o))
            return action->isEnabled();
        return static_cast<QWidget *>(o)->isEnabled();
    };

    // The second round locks a window that is already locked. Saving the states again would record
    // "disabled" as the original state of every button, and the restore further down would then
    // enable none of them.
    for (int call = 0; call < 2; ++call) {
        whenShown(window, [&] {
            for (QObject *o : locked)
                QVERIFY2(!enabled(o), qPrintable(o->objectName()));
            QVERIFY(window.grid->isReadOnly());
            for (QObject *o : QList<QObject *>{window.B_Sair, window.Sair1, round, push})
                QVERIFY2(enabled(o), qPrintable(o->objectName()));
            QVERIFY(!view->isReadOnly());
            // The lock keeps the window's OnShow in entry 0 and leaves the property empty; the
            // controls follow from entry 1 on, starting with B_Novo.
            QVERIFY(!window.OnShow && window.SavedObjects[0].OnShow);
            QCOMPARE(window.SavedObjects[1].SavedClass, QStringLiteral("TSpeedButton"));
            QVERIFY(window.SavedObjects[1].SavedObject == window.B_Novo);
            if (call == 0)
                screenshot(&window, QStringLiteral("detailgrid5-bloqueada"));
            // Edits keep their editing ability; closing never asks to save.
            typeInto(window.edtNome, QStringLiteral("Digitado"));
            window.B_Sair->click();
            QVERIFY(!window.isVisible());
        });
        window.AlteraRegistro(&items.query);
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(items.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Alfa"));
    }
    // One entry for OnShow, 11 for the locked objects and one for the grid give 13, after two
    // locks just as after one.
    QCOMPARE(window.SavedObjectsCount, 1 + locked.size() + 1); // the classic grid too
    QCOMPARE(window.shows, 2);

    // A new record is never locked: the states of before the locks come back,
    // also after two locks in a row.
    whenShown(window, [&] {
        // Expects true for every object but the one that was disabled from the start.
        for (QObject *o : locked)
            QVERIFY2(enabled(o) == (o != disabled), qPrintable(o->objectName()));
        QVERIFY(!window.grid->isReadOnly());
        window.B_Sair->click();
    });
    window.NovoRegistro(&items.query);
    // Restoring also empties the list, so the next lock starts from the real states again.
    QCOMPARE(window.SavedObjectsCount, 0);
    QCOMPARE(window.shows, 3);
    QCOMPARE(items.query.rowCount(), 3);
    QVERIFY(m_errors.isEmpty());
}

void TestDetailGrid5::consultaDisablesSaveAndNew()
{
    Items items;
    items.moveTo(1);
    RecordWindow window(&items.source);
    // Disabled before the window opens, while its menu item Novo1 stays enabled, so that the
    // restore has two different states to bring back.
    window.B_Novo->setEnabled(false);
    whenShown(window, [&] {
        QCOMPARE(items.query.state(), data::Query::State::Browse);
        QVERIFY(!window.B_Grava->isEnabled() && !window.B_Novo->isEnabled());
        QVERIFY(!window.Grava1->isEnabled() && !window.Novo1->isEnabled());
        window.B_Sair->click();
    });
    window.ConsultaRegistro(&items.query);

    QVERIFY(window.B_Grava->isEnabled() && window.Grava1->isEnabled() && window.Novo1->isEnabled());
    QVERIFY(!window.B_Novo->isEnabled()); // its own state of before
}

void TestDetailGrid5::exitHandlerRunsOnceBeforeSaving_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

void TestDetailGrid5::exitHandlerRunsOnceBeforeSaving()
{
    QFETCH(bool, refuse);
    Items items;
    items.moveTo(1);
    RecordWindow window(&items.source);
    int calls = 0;
    QString seen;
    // Clicking B_Grava with click() doesn't move the focus, so edtNome is never left by the user;
    // the save itself has to run this handler.
    window.edtNome->onExit = [&] {
        ++calls;
        seen = items.query.fieldByName(QStringLiteral("NOME")).asString();
        if (refuse) {
            ui::MessageBox::show(QStringLiteral("Nome inválido"), ui::MessageBox::Error);
            throw data::Abort();
        }
    };
    bool stillOpen = false;
    bool handlerBack = false;
    QWidget *focusAfter = nullptr;
    whenShown(window, [&] {
        typeInto(window.edtNome, QStringLiteral("Zeta"));
        window.B_Grava->click();
        stillOpen = window.isVisible();
        // Whatever the save does to avoid a second run, the handler has to be in place again
        // afterwards, also when it threw.
        handlerBack = bool(window.edtNome->onExit);
        focusAfter = QApplication::focusWidget();
    });
    window.AlteraRegistro(&items.query);

    // Checked after the window has closed, so losing the focus on closing must not run the handler
    // a second time either.
    QCOMPARE(calls, 1);
    QCOMPARE(seen, QStringLiteral("Zeta")); // the text was stored before the handler ran
    QVERIFY(handlerBack);
    QCOMPARE(stillOpen, refuse);
    if (refuse)
        QCOMPARE(focusAfter, window.edtNome);
    QCOMPARE(stored(QStringLiteral("select nome from tst_item where id = 1")).toString(),
             refuse ? QStringLiteral("Alfa") : QStringLiteral("Zeta"));
}

void TestDetailGrid5::insertKeySavesAndStartsANewRecord()
{
    Items items;
    RecordWindow window(&items.source);
    window.B_Novo->hide(); // as the windows that offer no new-record button
    int rowsAfterInsert = 0;
    whenShown(window, [&] {
        items.query.fieldByName(QStringLiteral("ID")).setValue(10);
        items.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Delta"));
        // The key has to work even though B_Novo is hidden, so it can't depend on the button being
        // visible.
        QTest::keyClick(window.edtNome, Qt::Key_Insert);
        QCOMPARE(items.query.state(), data::Query::State::Insert);
        rowsAfterInsert = items.query.rowCount();
        window.B_Sair->click(); // the empty new record asks nothing
    });
    window.NovoRegistro(&items.query);

    QVERIFY(m_errors.isEmpty());
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(stored(QStringLiteral("select nome from tst_item where id = 10")).toString(), QStringLiteral("Delta"));
    // Three fixture rows, the saved "Delta" and the empty new record make 5. Leaving drops the
    // empty one, hence 4 at the end.
    QCOMPARE(rowsAfterInsert, 5);
    QCOMPARE(window.shows, 2); // the show handler ran again for the new record
    QCOMPARE(items.query.rowCount(), 4);
}

void TestDetailGrid5::enterWithKeyPreview()
{
    Items items;
    items.moveTo(1);
    RecordWindow window(&items.source);
    whenShown(window, [&] {
        // A single-line edit: the focus moves on, the key goes no further.
        window.edtNome->setFocus();
        QTest::keyClick(window.edtNome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.edtValor);
        // A multi-line box takes the line break.
        window.memo->setFocus();
        QTest::keyClick(window.memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.memo);
        // Exactly one line break: the key must be neither swallowed by the preview nor handled
        // twice.
        QCOMPARE(window.memo->toPlainText(), QStringLiteral("\n"));
        // A grid: the selected column moves right, from the last to the first.
        window.grid->setFocus();
        // The grid passes the focus on to an inner widget, and the keys have to be sent there to
        // arrive as a user's would.
        QWidget *view = QApplication::focusWidget();
        window.grid->setFocusedColumn(window.grid->columnByField(QStringLiteral("NOME")));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window.grid->focusedColumn()->fieldName(), QStringLiteral("VALOR"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window.grid->focusedColumn()->fieldName(), QStringLiteral("ID"));
        // isAncestorOf() is false for the widget itself, so this holds only while the focus is
        // still on a widget inside the grid.
        QVERIFY(window.grid->isAncestorOf(QApplication::focusWidget()));
        window.B_Sair->click();
    });
    window.AlteraRegistro(&items.query);
    QVERIFY(m_errors.isEmpty());
}

void TestDetailGrid5::titleClickSortsTheQuery()
{
    Items items;
    // Replaces the fixture's text, which ends in an order by of its own, so that the sort clause
    // is the only one in the statement.
    items.query.setSql({QStringLiteral("select id, nome, valor from tst_item")});
    RecordWindow window(&items.source);
    const auto ids = [&] {
        QList<int> result;
        for (int row = 0; row < items.query.rowCount(); ++row)
            result << items.query.value(row, 0).toInt();
        return result;
    };
    window.CliqueTitulo(window.grid->columnByField(QStringLiteral("VALOR")));
    QVERIFY(items.query.isActive());
    // Ascending by valor: 10 is item 2, 20 is item 3 and 30 is item 1.
    QCOMPARE(ids(), (QList<int>{2, 3, 1}));
    window.CliqueTitulo(window.grid->columnByField(QStringLiteral("NOME")));
    QCOMPARE(ids(), (QList<int>{1, 2, 3}));
    // The second sort has replaced the first: a single ORDER BY line is left and nothing of valor
    // remains. The rest of the statement is unchanged.
    QCOMPARE(items.query.sql(), (QStringList{QStringLiteral("select id, nome, valor from tst_item"),
                                             QStringLiteral("/* Clausula WHERE */"),
                                             QStringLiteral("/* Clausula ORDER BY */"),
                                             QStringLiteral("ORDER BY \"nome\"")}));
}

void TestDetailGrid5::switchingTheLanguageRetranslates()
{
    Items items;
    RecordWindow window(&items.source);
    ui::LanguageDispatcher &language = *DataModule_Library->siLangDispatcher_Main;
    language.setActiveLanguage(ui::LanguageDispatcher::Spanish);
    // The new texts may arrive only after events have been processed, so the first comparison
    // after each switch polls and the ones behind it can compare directly.
    QTRY_COMPARE(window.B_Novo->text(), QStringLiteral("&Nuevo"));
    QCOMPARE(window.Adiciona1->text(), QStringLiteral("&Añade"));
    QCOMPARE(window.B_Grava->text(), QStringLiteral("&Grava")); // no translation: Portuguese
    QCOMPARE(TF_DetailGrid5::IDS_1(), QStringLiteral("Desea gravar el registro?"));
    language.setActiveLanguage(ui::LanguageDispatcher::English);
    QTRY_COMPARE(window.Sair1->text(), QStringLiteral("E&xit"));
    QCOMPARE(TF_DetailGrid5::IDS_0(), QStringLiteral("Do you delete record?"));
    language.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    QTRY_COMPARE(window.B_Novo->text(), QStringLiteral("&Novo"));
}

// The classes with Q_OBJECT are defined in this source file and not in a header, so the generated
// moc code has to be included after them.
QTEST_MAIN(TestDetailGrid5)
#include "tst_detailgrid5.moc"
