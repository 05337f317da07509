// The list-window template on a real query: the buttons from the server's
// permission flags and the list's records, a failing permission query, title
// sorting through the statement markers, Enter, the menu commands and the
// saved filter criteria.
#include "C_EntryGrid5.h"
#include "DataGrid.h"
#include "Database.h"
#include "GridColumn.h"
#include "Guard.h"
#include "LanguageDispatcher.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

//! A list window as the module's windows derive it.
class ListWindow : public TF_EntryGrid5 {
    Q_OBJECT
public:
    // The condition goes inside the derived table, so it limits the records without touching the
    // marker lines. The statement's lines have a fixed role: the template finds the place for a
    // filter and for the sort order by the two markers, and a title click replaces the line after
    // the second one.
    explicit ListWindow(const QString &condition = {})
    {
        setObjectName(QStringLiteral("F_Lista"));
        MainTable->setSql({QStringLiteral("select * from (select id, nome, valor from tst_item ") + condition
                               + QStringLiteral(") t"),
                           QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("order by id")});
        auto *layout = new QVBoxLayout(body());
        edtA = new QLineEdit(body());
        edtA->setObjectName(QStringLiteral("edtA"));
        edtB = new QLineEdit(body());
        edtB->setObjectName(QStringLiteral("edtB"));
        grid = new ui::DataGrid(body());
        grid->setObjectName(QStringLiteral("grdLista"));
        grid->setDataSource(DS_MainTable);
        // Sorting in the grid itself is switched off, so the order of the rows comes from the
        // statement alone.
        grid->setLocalSorting(false);
        for (const char *field : {"ID", "NOME", "VALOR"})
            grid->addColumn(QLatin1String(field), QLatin1String(field), QLatin1String(field));
        layout->addWidget(edtA);
        layout->addWidget(edtB);
        layout->addWidget(grid);
        // The new-record button is followed through its signal, while editing and deleting arrive
        // through the two overrides below. The counters let a test see that each was called
        // exactly once.
        connect(B_Novo, &QToolButton::clicked, this, [this] { ++novo; });
    }

    void B_AlteraClick() override { ++altera; }
    void B_ExcluiClick() override { ++exclui; }

    QLineEdit *edtA;
    QLineEdit *edtB;
    ui::DataGrid *grid;
    int novo = 0;
    int altera = 0;
    int exclui = 0;
};

// Lists the keys in the order of the rows, so a sort can be checked with one comparison.
QList<int> ids(const data::Query &query)
{
    QList<int> result;
    for (int row = 0; row < query.rowCount(); ++row)
        result << query.value(row, query.fieldIndex(QStringLiteral("ID"))).toInt();
    return result;
}

void screenshot(QWidget *window, const QString &name)
{
    // Does nothing unless the environment variable names a directory, so normal runs write no
    // files.
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

} // namespace

// Each test builds its own ListWindow on the small table made in init(). The windows open their
// queries when shown, so whatever must influence opening, such as flags, hidden buttons or a
// dropped function, has to be arranged before show().
class TestEntryGrid5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void buttonsFromPermissionsAndRecords_data();
    void buttonsFromPermissionsAndRecords();
    void hiddenButtonsKeepTheirState();
    void printWithoutAGridDoesNothing();
    void buttonsFollowPostsAndDeletes();
    void failingPermissionQueryLeavesTheListClosed();
    void titleClick();
    void titleClickOnAView_data();
    void titleClickOnAView();
    void enterMovesTheFocus();
    void menuItemsPressTheirButtons();
    void criteriaAreCopiedAndDiscardedOnClose();
    void switchingTheLanguageRetranslates();

private:
    //! Connects Database1 as the demo's read-only user, with these flags.
    void connectAsUserWith(const QVariant &noInsert, const QVariant &noUpdate, const QVariant &noDelete);

    QSqlDatabase m_db;
    QStringList m_errors;
};

// The values 30, 10 and 20 put the records in the order 2, 3, 1 when sorted by valor, which
// differs from the order by id and by name; a sort on the wrong column therefore cannot pass. The
// grant is needed because some tests reconnect as another user.
void TestEntryGrid5::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    exec(m_db, QStringLiteral("create table tst_item (id numeric(10) primary key, nome varchar(30), valor numeric)"));
    exec(m_db, QStringLiteral("insert into tst_item values (1, 'Alfa', 30), (2, 'Beta', 10), (3, 'Gama', 20)"));
    exec(m_db, QStringLiteral("grant select on tst_item to public"));
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    m_errors.clear();
    ui::setErrorHook([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
}

void TestEntryGrid5::cleanup()
{
    // The hook captures this object, so it is taken away before the data module is deleted.
    ui::setErrorHook({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

void TestEntryGrid5::connectAsUserWith(const QVariant &noInsert, const QVariant &noUpdate, const QVariant &noDelete)
{
    // The flags are written with the first connection, and then Database1 is moved to the user
    // they belong to, so that the permission query of the window answers for that user. Windows
    // must be created after this call.
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral("update velqa.usuario_permissao set no_insert = ?, no_update = ?, no_delete = ?"
                                  " where usuario = 'velqa_demo_consulta'"));
    update.addBindValue(noInsert);
    update.addBindValue(noUpdate);
    update.addBindValue(noDelete);
    QVERIFY(update.exec());
    // Exactly one row must change; with none, the test would run on the demo's original flags and
    // could pass for the wrong reason.
    QCOMPARE(update.numRowsAffected(), 1);
    DataModule_Library->Database1->detach();
    DataModule_Library->Database1->attach(TestDatabase::connect(QStringLiteral("consulta"),
                                                                QStringLiteral("velqa_demo_consulta")));
}

// A flag of 1 forbids and 0 allows. Editing and deleting also need a record, while adding does
// not, so an empty list with all rights leaves just the new button enabled.
void TestEntryGrid5::buttonsFromPermissionsAndRecords_data()
{
    QTest::addColumn<QVariantList>("flags"); // no_insert, no_update, no_delete of the user
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<bool>("exclui");
    // A null variant that still has a type, bound as SQL NULL. It stands for a flag that was not
    // set and must count as permission.
    const QVariant null{QMetaType::fromType<double>()};
    QTest::newRow("all rights") << QVariantList{0, 0, 0} << true << true << true << true;
    QTest::newRow("all rights, empty list") << QVariantList{0, 0, 0} << false << true << false << false;
    QTest::newRow("no insert") << QVariantList{1, 0, 0} << true << false << true << true;
    QTest::newRow("no update") << QVariantList{0, 1, 0} << true << true << false << true;
    QTest::newRow("no delete") << QVariantList{0, 0, 1} << true << true << true << false;
    QTest::newRow("no update, empty list") << QVariantList{0, 1, 0} << false << true << false << false;
    QTest::newRow("Null allows") << QVariantList{null, null, null} << true << true << true << true;
    QTest::newRow("read-only user") << QVariantList{1, 1, 1} << true << false << false << false;
}

void TestEntryGrid5::buttonsFromPermissionsAndRecords()
{
    QFETCH(QVariantList, flags);
    QFETCH(bool, records);
    QFETCH(bool, novo);
    QFETCH(bool, altera);
    QFETCH(bool, exclui);

    connectAsUserWith(flags[0], flags[1], flags[2]);
    // No record has a negative id, so this condition gives an open but empty list.
    ListWindow window(records ? QString() : QStringLiteral("where id < 0"));
    window.show();

    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    QVERIFY(window.MainTable->isActive());
    QCOMPARE(window.MainTable->isEmpty(), !records);
    // The list of filter criteria is opened along with the main list and starts with no rows.
    QVERIFY(window.Q_Criterio_Filtro2->isActive() && window.Q_Criterio_Filtro2->isEmpty());
    QCOMPARE(window.B_Novo->isEnabled(), novo);
    QCOMPARE(window.B_Altera->isEnabled(), altera);
    QCOMPARE(window.B_Exclui->isEnabled(), exclui);
    QCOMPARE(window.Novo1->isEnabled(), novo);
    QCOMPARE(window.Altera1->isEnabled(), altera);
    QCOMPARE(window.Exclui1->isEnabled(), exclui);
    // Printing needs a record; filtering is always offered.
    QCOMPARE(window.B_Print->isEnabled(), records);
    QCOMPARE(window.Imprime1->isEnabled(), records);
    QVERIFY(!window.B_Filtro->isHidden() && window.B_Filtro->isEnabled() && window.Filtro1->isEnabled());
    QVERIFY(window.B_Pesquisa_Principal->isHidden());
    QVERIFY(window.B_Sair->isEnabled() && window.Sair1->isEnabled());
    // Wrapping the name in QByteArray compares the characters; two plain char pointers would be
    // compared by address.
    if (QTest::currentDataTag() == QByteArray("all rights"))
        screenshot(&window, QStringLiteral("entrygrid5"));
}

void TestEntryGrid5::printWithoutAGridDoesNothing()
{
    ListWindow window;
    window.show();
    QVERIFY(window.B_Print->isEnabled());
    window.B_Print->click(); // no Grid, cxGridTV or cxGridBandTV: no preview to wait for
    // Had a preview been opened modally, the click would have waited for it. Getting here with no
    // modal window shows that printing gave up quietly.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
}

void TestEntryGrid5::hiddenButtonsKeepTheirState()
{
    // The user may edit and the list has records, so a visible edit button would be enabled. It
    // stays disabled because it is hidden, and its menu entry follows it. The delete button is the
    // counterpart: visible, and therefore set from flag and records.
    connectAsUserWith(1, 0, 0);
    ListWindow window;
    window.B_Novo->hide();
    window.B_Altera->hide();
    window.B_Altera->setEnabled(false);
    window.show();

    QVERIFY(!window.B_Novo->isEnabled() && !window.Novo1->isEnabled()); // B_Novo follows the flag, hidden or not
    QVERIFY(!window.B_Altera->isEnabled() && !window.Altera1->isEnabled());
    QVERIFY(window.B_Exclui->isEnabled() && window.Exclui1->isEnabled());
}

void TestEntryGrid5::buttonsFollowPostsAndDeletes()
{
    // Starting from a single record lets one removal empty the list. The buttons must follow each
    // change at once, without the window being reopened.
    ListWindow window(QStringLiteral("where id = 1"));
    window.show();
    QVERIFY(window.B_Altera->isEnabled());

    window.MainTable->remove();
    QVERIFY(!window.B_Altera->isEnabled() && !window.Exclui1->isEnabled());
    window.MainTable->append();
    window.MainTable->fieldByName(QStringLiteral("ID")).setValue(9);
    window.MainTable->post();
    QVERIFY(window.B_Altera->isEnabled() && window.Exclui1->isEnabled());
}

void TestEntryGrid5::failingPermissionQueryLeavesTheListClosed()
{
    // Without this function the permission query fails during show(). One error is reported, the
    // main list is not opened, and the buttons keep what they had before: new enabled, edit
    // disabled as set here.
    exec(m_db, QStringLiteral("drop function velqa.pkg_velqa__get_no_update()"));
    ListWindow window;
    window.B_Altera->setEnabled(false);
    window.show();

    QCOMPARE(m_errors.size(), 1);
    QVERIFY(!window.MainTable->isActive());
    QVERIFY(window.B_Novo->isEnabled() && !window.B_Altera->isEnabled()); // states as designed
}

void TestEntryGrid5::titleClick()
{
    ListWindow window;
    window.show();
    // The old "order by id" line is replaced rather than joined by a second one, and both markers
    // survive for the next click. The name is written in lower case because it is quoted, and
    // PostgreSQL stores the unquoted name valor that way. No direction is added here.
    window.CliqueTitulo(window.grid->columnByField(QStringLiteral("VALOR")));
    QVERIFY(window.MainTable->isActive());
    QCOMPARE(ids(*window.MainTable), (QList<int>{2, 3, 1}));
    QCOMPARE(window.MainTable->sql().mid(1),
             (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                          QStringLiteral("ORDER BY \"valor\"")}));
    QVERIFY(window.B_Altera->isEnabled()); // reopening ran the after-open handler
}

// The indicator shows the present order and the click asks for the other one: ascending turns into
// DESC, while descending or none gives ASC. Descending by valor, 30, 20, 10, is the order 1, 3, 2.
void TestEntryGrid5::titleClickOnAView_data()
{
    QTest::addColumn<ui::GridColumn::Sort>("indicator");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("no indicator") << ui::GridColumn::Sort::None << "ASC" << QList<int>{2, 3, 1};
    QTest::newRow("ascending") << ui::GridColumn::Sort::Ascending << "DESC" << QList<int>{1, 3, 2};
    QTest::newRow("descending") << ui::GridColumn::Sort::Descending << "ASC" << QList<int>{2, 3, 1};
}

void TestEntryGrid5::titleClickOnAView()
{
    QFETCH(ui::GridColumn::Sort, indicator);
    QFETCH(QString, direction);
    QFETCH(QList<int>, order);

    ListWindow window;
    window.show();
    ui::GridColumn *valor = window.grid->columnByField(QStringLiteral("VALOR"));
    // Indicator and focus are set by hand to stand for the state of the view at the click. Sorting
    // by NOME would give 1, 2, 3 or 3, 2, 1, so the expected orders prove that VALOR was used.
    valor->setSortOrder(indicator);
    window.grid->setFocusedColumn(valor);
    // The column passed is not used: the focused column decides.
    window.CliqueTituloCxGrid(window.grid, window.grid->columnByField(QStringLiteral("NOME")));

    QCOMPARE(window.MainTable->sql().last(), QStringLiteral("ORDER BY \"valor\" ") + direction);
    // The filter marker must appear once after the statement has been rebuilt, neither lost nor
    // doubled, or later filters would not find their place.
    QCOMPARE(window.MainTable->sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
    QCOMPARE(ids(*window.MainTable), order);
}

void TestEntryGrid5::enterMovesTheFocus()
{
    ListWindow window;
    window.show();
    // The application has a focus widget just while one of its windows is active, so the test
    // waits for activation before it relies on the focus.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    window.edtA->setFocus();
    QTest::keyClick(window.edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window.edtB);

    window.grid->setFocus();
    // The focus lands on a widget inside the grid, so that widget is remembered and receives the
    // keys.
    QWidget *view = QApplication::focusWidget();
    // VALOR is the last column. Enter there goes back to the first, ID, and the focus stays inside
    // the grid instead of moving to the next control as it does from the edit fields.
    window.grid->setFocusedColumn(window.grid->columnByField(QStringLiteral("VALOR")));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(window.grid->focusedColumn()->fieldName(), QStringLiteral("ID"));
    QVERIFY(window.grid->isAncestorOf(QApplication::focusWidget()));

    // Esc does not close a list window; Localiza takes the focus away.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    window.B_Localiza->click();
    QVERIFY(!window.grid->isAncestorOf(QApplication::focusWidget()));
}

void TestEntryGrid5::menuItemsPressTheirButtons()
{
    ListWindow window;
    window.show();
    window.Novo1->trigger();
    window.Altera1->trigger();
    window.Exclui1->trigger();
    QCOMPARE(window.novo, 1);
    QCOMPARE(window.altera, 1);
    QCOMPARE(window.exclui, 1);

    // The exit command comes last because it closes the window. Closing also closes the criteria
    // list, which is what discards it.
    window.Sair1->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Q_Criterio_Filtro2->isActive());
}

void TestEntryGrid5::criteriaAreCopiedAndDiscardedOnClose()
{
    ListWindow window;
    window.show();
    // The dialog's list has the same columns; the window's own list held a row before.
    ListWindow dialog;
    dialog.show();
    data::Query &source = *dialog.Q_Criterio_Filtro2;
    // This row must be gone after copying: the result has two rows, not three, so the copy
    // replaces the old criteria instead of adding to them.
    window.Q_Criterio_Filtro2->append();
    window.Q_Criterio_Filtro2->fieldByName(QStringLiteral("CAMPO")).setValue(QStringLiteral("VELHO"));
    window.Q_Criterio_Filtro2->post();
    // The five texts stand in column order, and the first is empty in the first criterion, which
    // has nothing before it to be joined to. They are written by position, so the checks after the
    // loop confirm the number of columns and that CAMPO is at index 1.
    const QStringList rows[] = {{QString(), QStringLiteral("NOME"), QStringLiteral("CONTENDO"), QStringLiteral("lf"),
                                 QString()},
                                {QStringLiteral("E"), QStringLiteral("VALOR"), QStringLiteral("ENTRE"),
                                 QStringLiteral("10"), QStringLiteral("20")}};
    for (const QStringList &row : rows) {
        source.append();
        for (int column = 0; column < row.size(); ++column)
            source.field(column).setValue(row[column]);
        source.post();
    }
    QCOMPARE(source.fieldCount(), 5);
    QCOMPARE(source.field(1).fieldName(), QStringLiteral("CAMPO"));

    TF_EntryGrid5::CopiaCriterios(source, *window.Q_Criterio_Filtro2);
    // A reference, not a second query: after close() and show() it still looks at the window's own
    // list, which is first closed and then open again without rows.
    const data::Query &copy = *window.Q_Criterio_Filtro2;
    QCOMPARE(copy.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
            QCOMPARE(copy.value(row, column), source.value(row, column));

    window.close();
    QVERIFY(!copy.isActive());
    window.show();
    QVERIFY(copy.isActive() && copy.isEmpty());
}

void TestEntryGrid5::switchingTheLanguageRetranslates()
{
    ListWindow window;
    window.show();
    ui::LanguageDispatcher &language = *DataModule_Library->siLangDispatcher_Main;
    language.setActiveLanguage(ui::LanguageDispatcher::English);
    // The captions may change once events have been processed, so the first check waits and the
    // ones after it can compare directly. Switching back at the end shows that the Portuguese
    // texts return too, including the trailing space of IDS_0.
    QTRY_COMPARE(window.B_Altera->text(), QStringLiteral("&Edit"));
    QCOMPARE(window.Sair1->text(), QStringLiteral("E&xit"));
    QCOMPARE(window.B_Altera->toolTip(), QStringLiteral("Altera o registro corrente")); // hints stay Portuguese
    QCOMPARE(TF_EntryGrid5::IDS_0(), QStringLiteral("Report"));
    language.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    QTRY_COMPARE(window.B_Altera->text(), QStringLiteral("&Altera"));
    QCOMPARE(TF_EntryGrid5::IDS_0(), QStringLiteral("Listagem "));
}

QTEST_MAIN(TestEntryGrid5)
#include "tst_entrygrid5.moc"
