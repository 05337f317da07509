// The data grid over a real query: the model (checked by
// QAbstractItemModelTester), editing with validation, lookup lists, grouping
// and footer sums, navigation keys, title-click sorting, and the focused row
// following the current record both ways.

#include "DataGrid.h"
#include "DataSource.h"
#include "Database.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using data::Query;
using ui::GridColumn;

namespace {

// Five products in three groups, and the list of types.
const char *const setup[] = {
    "create table grid_item (id numeric primary key, grupo varchar(20), nome varchar(40),"
    " valor numeric(12,2), tipo varchar(2), ativo numeric(1))",
    "insert into grid_item values (1, 'Bovinos', 'Alcatra', 10.5, 'A', 1), (2, 'Bovinos', 'Picanha', 20.25, 'B', 0),"
    " (3, 'Suinos', 'Lombo', 7, 'A', 1), (4, 'Aves', 'Peito', 3.75, null, 1), (5, 'Suinos', 'Costela', 5, 'B', 0)",
    "create table grid_tipo (codigo varchar(2), descricao varchar(30))",
    "insert into grid_tipo values ('A', 'Tipo A'), ('B', 'Tipo B')",
};

// Member order matters here. The window is declared after the queries and sources, so it is
// destroyed before them and takes the grid with it while the data it is bound to still exists. The
// two pointer members follow the window because they are created as its children.
struct Grid {
    data::Database database{QStringLiteral("Data_Base")};
    Query query;
    data::DataSource source{&query};
    Query types;
    data::DataSource typeSource{&types};
    QWidget window;
    QLineEdit *other = new QLineEdit(&window);
    ui::DataGrid *grid = new ui::DataGrid(&window);
    GridColumn *id, *grupo, *nome, *valor, *tipo, *ativo;

    Grid()
    {
        // Attaches the default connection, the same one init() ran the setup statements on, so
        // both queries find the tables once they look the database up by name.
        database.attach(QSqlDatabase::database());
        for (Query *q : {&query, &types})
            q->setDatabaseName(QStringLiteral("Data_Base"));
        // The order by id fixes the numbering used throughout the tests: a record number is
        // zero-based, so record 1 is id 2 (Picanha) and record 4 is id 5 (Costela).
        query.setSqlText(QStringLiteral("select id, grupo, nome, valor, tipo, ativo from grid_item order by id"));
        // With cached updates a post leaves the change pending in the query, which is why tests
        // can check updatesPending() after a row has been posted.
        query.setCachedUpdates(true);
        types.setSqlText(QStringLiteral("select codigo, descricao from grid_tipo order by codigo"));
        id = grid->addColumn(QStringLiteral("colId"), QStringLiteral("ID"), QStringLiteral("Código"), 50);
        id->setReadOnly(true);
        grupo = grid->addColumn(QStringLiteral("colGrupo"), QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 80);
        nome = grid->addColumn(QStringLiteral("colNome"), QStringLiteral("NOME"), QStringLiteral("Nome"), 120);
        valor = grid->addColumn(QStringLiteral("colValor"), QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
        valor->setAlignment(Qt::AlignRight);
        valor->setDisplayFormat(QStringLiteral("#,##0.00"));
        tipo = grid->addColumn(QStringLiteral("colTipo"), QStringLiteral("TIPO"), QStringLiteral("Tipo"), 80);
        // The cell keeps the code and shows the description: a stored 'A' appears as "Tipo A".
        tipo->setLookup(&typeSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        ativo = grid->addColumn(QStringLiteral("colAtivo"), QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 40);
        // Maps the numeric field to a check box: 1 is checked, 0 is unchecked.
        ativo->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
        grid->setDataSource(&source);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(grid);
        window.resize(640, 320);
    }

    // Opens the type list before the products, then shows and activates the window. The result is
    // false when the window does not become active in time; callers wrap it in QVERIFY because key
    // events and focus checks mean little in an inactive window.
    bool open()
    {
        types.open();
        query.open();
        window.show();
        window.activateWindow();
        grid->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }

    ui::GridModel *model() const { return grid->model(); }
    ui::GridView *view() const { return grid->view(); }
    // Focuses a record's cell through the view, as a click would.
    void focus(int record, GridColumn *column)
    {
        // Goes through indexOfRecord() because a record number need not be the row number in the
        // model: sorting reorders the rows and grouping puts them under parents.
        view()->setCurrentIndex(model()->indexOfRecord(record, column->index()));
    }
    // Returns the line edit the user types into, whether it is the cell editor itself or a child
    // inside a compound one, such as a button editor. The result is null when no editor is open,
    // so tests call it only after startEditing() or typing has opened one.
    QLineEdit *textEditor() const
    {
        QWidget *editor = grid->editor();
        if (auto *text = qobject_cast<QLineEdit *>(editor))
            return text;
        return editor ? editor->findChild<QLineEdit *>() : nullptr;
    }
};

} // namespace

// Each test builds its own Grid on a fresh database and observes failures through two hooks:
// exceptions handed to the error hook end up in m_errors, and message box texts in m_asked. Both
// lists are shared by the tests and emptied by init(), so the counts a test compares are its own.
class tst_DataGrid : public QObject {
    Q_OBJECT

    QStringList m_errors;
    // The hook and the answerer that were installed before this class ran, kept so that
    // cleanupTestCase() can put them back.
    ui::ErrorHook m_previousHook;
    ui::MessageBox::Answerer m_previousAnswerer;
    QStringList m_asked;
    // The reply given to every message box. The answerer reads it at the moment of the question,
    // so a test can change it between two key presses.
    int m_answer = ui::mrYes;

private Q_SLOTS:
    // Runs once before the tests. The Brazilian locale has to be set before a grid formats or
    // parses anything, since the expected texts use a decimal comma and a grouping point, as in
    // "1.234,50".
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_previousHook = ui::setErrorHook([this](const std::exception &e) { m_errors << QString::fromUtf8(e.what()); });
        // Records the question and replies at once, so a test that triggers a message box does not
        // wait for a user.
        m_previousAnswerer = ui::MessageBox::setAnswerer([this](const ui::MessageBox::Request &r) {
            m_asked << r.text;
            return m_answer;
        });
    }
    void cleanupTestCase()
    {
        ui::setErrorHook(m_previousHook);
        ui::MessageBox::setAnswerer(m_previousAnswerer);
    }
    // Runs before each test function and also before each data row, so a row of
    // numbersTypedInACell never sees what the previous one stored.
    void init()
    {
        testsupport::TestDatabase::fresh(testsupport::Template::Schema);
        // The order of the statements counts: each table is created before its rows are inserted.
        for (const char *statement : setup)
            testsupport::exec(QSqlDatabase::database(), QString::fromUtf8(statement));
        m_errors.clear();
        m_asked.clear();
        m_answer = ui::mrYes;
    }
    // By the time this runs the test function has returned and its local Grid is gone, so no query
    // of the grid is still using the database being dropped.
    void cleanup() { testsupport::TestDatabase::dropAll(); }

    // Drives the model through inserts, removals, grouping, sorting and closing while the tester
    // watches its signals. Most of the checking is done by the tester, which fails the test when
    // the rows announced and the rows present disagree; the explicit counts only pin down the main
    // steps.
    void modelStaysConsistent()
    {
        Grid g;
        // Attached before open(), so the change from an empty model to five rows is checked as
        // well.
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(g.open());
        QCOMPARE(g.model()->rowCount(), 5);
        g.query.append();                   // a row appears at the end
        QCOMPARE(g.model()->rowCount(), 6);
        g.query.cancel();                   // and goes again
        g.query.first();
        // insert() puts the new row before the current one, hence the first() above: the new
        // record becomes number 0 and the others move up by one.
        g.query.insert();                   // a row before the first one
        g.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Novo"));
        g.query.post();
        QCOMPARE(g.model()->rowCount(), 6);
        QCOMPARE(g.grid->displayText(0, g.nome), QStringLiteral("Novo"));
        // After the insert the order is Novo, Alcatra, Picanha and so on, so this removes Picanha
        // and leaves Alcatra as the last record of Bovinos.
        g.query.setCurrentRow(2);
        g.query.remove();
        QCOMPARE(g.model()->rowCount(), 5);
        g.grupo->setGroupIndex(0);          // grouped: a tree
        g.valor->setGroupSummary(GridColumn::Summary::Sum);
        g.grid->fullExpand();
        // Record 1 is Alcatra, now alone in its group, so this removal empties the whole group and
        // not just one row of it.
        g.query.setCurrentRow(1);
        g.query.remove();
        // A group index of -1 takes the column out of the grouping and the model goes back to a
        // flat list.
        g.grupo->setGroupIndex(-1);
        g.nome->setSortOrder(GridColumn::Sort::Descending); // sorted: an index over the rows
        g.query.close();
        QCOMPARE(g.model()->rowCount(), 0);
    }

    // Checks what a cell shows as opposed to what the field holds: formatted numbers, lookup
    // texts, check states and the default alignment.
    void cellsShowFormatsListsAndChecks()
    {
        Grid g;
        QVERIFY(g.open());
        QCOMPARE(g.grid->displayText(1, g.valor), QStringLiteral("20,25"));
        QCOMPARE(g.grid->displayText(0, g.tipo), QStringLiteral("Tipo A"));
        // Record 3 (Peito) has a null type; it shows as empty text, not as an error or a raw code.
        QCOMPARE(g.grid->displayText(3, g.tipo), QString());
        QCOMPARE(g.model()->data(g.model()->indexOfRecord(0, g.ativo->index()), Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        QCOMPARE(g.model()->data(g.model()->indexOfRecord(1, g.ativo->index()), Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        QCOMPARE(g.model()->headerData(g.nome->index(), Qt::Horizontal).toString(), QStringLiteral("Nome"));
        // numbers stand right unless the column says otherwise
        QCOMPARE(g.id->alignment(), Qt::AlignRight);
        QCOMPARE(g.nome->alignment(), Qt::AlignLeft);
        // The default alignment is derived anew from what the column shows: ID is numeric and
        // stands right, but with a lookup it shows text and moves left. An explicit alignment then
        // overrides the derived one.
        g.id->setLookup(&g.typeSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
        QCOMPARE(g.id->alignment(), Qt::AlignLeft);   // shows the list's text
        g.id->setAlignment(Qt::AlignCenter);
        QCOMPARE(g.id->alignment(), Qt::AlignCenter);
        g.types.close();                    // the list changes: the texts follow
        // Same codes with other descriptions. Record 0 keeps its code 'A', so its text can only
        // change to "Outro A" if the grid reads the list again.
        g.types.setSqlText(QStringLiteral("select codigo, 'Outro ' || codigo descricao from grid_tipo"));
        g.types.open();
        QCOMPARE(g.grid->displayText(0, g.tipo), QStringLiteral("Outro A"));
    }

    // Follows one edit through its stages: typing fills the editor alone, Return stores the text
    // in the field and puts the query in Edit, and leaving the row posts the record.
    void editingStoresAndLeavingThRowPosts()
    {
        Grid g;
        QVERIFY(g.open());
        g.focus(1, g.nome);
        QCOMPARE(g.query.currentRow(), 1);
        // The key that opens the editor must not be lost: this "F" and the "raldinha" typed next
        // into the focused editor make up "Fraldinha".
        QTest::keyClicks(g.view(), QStringLiteral("F"));           // typing opens the editor
        QVERIFY(g.grid->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("raldinha"));
        QCOMPARE(g.query.state(), Query::State::Browse);            // nothing stored yet
        QTest::keyClick(g.textEditor(), Qt::Key_Return);
        QVERIFY(!g.grid->isEditing());
        QCOMPARE(g.query.state(), Query::State::Edit);
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Fraldinha"));
        QTest::keyClick(g.view(), Qt::Key_Down);                    // leaving the row posts it
        QCOMPARE(g.query.state(), Query::State::Browse);
        QCOMPARE(g.query.currentRow(), 2);
        QVERIFY(g.query.updatesPending());
        QCOMPARE(g.grid->displayText(1, g.nome), QStringLiteral("Fraldinha"));

        g.focus(2, g.valor);                                         // numbers in the locale
        QVERIFY(g.grid->startEditing());
        // Typed with a decimal comma, stored as the number 1234.5, and shown through the column's
        // format as "1.234,50".
        g.textEditor()->setText(QStringLiteral("1234,5"));
        QVERIFY(g.grid->postEditor());
        QCOMPARE(g.query.fieldByName(QStringLiteral("VALOR")).asFloat(), 1234.5);
        QCOMPARE(g.grid->displayText(2, g.valor), QStringLiteral("1.234,50"));
        QCOMPARE(g.model()->flags(g.model()->indexOfRecord(2, g.id->index())) & Qt::ItemIsEditable,
                 Qt::ItemFlags());                                   // read-only column
    }

    // A number cell takes a finite number in the user's locale; any other
    // text is refused with a message and the cell stays open.
    void numbersTypedInACell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");   // NaN: refused
        // NaN marks the rows to be refused. It compares unequal even to itself, so the test has to
        // recognise it with std::isnan() and not with ==.
        const double refused = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("nan") << "nan" << refused;
        QTest::newRow("inf") << "inf" << refused;
        QTest::newRow("-inf") << "-inf" << refused;
        // Well formed, but beyond the range of a double, which ends near 1.8e308; it must be
        // refused and not stored as infinity.
        QTest::newRow("1e400") << "1e400" << refused;
        // Overflows as well, and its length checks the message: the test wants fewer than 100
        // characters, so the typed text cannot be repeated in full.
        QTest::newRow("5,000 nines") << QString(5000, u'9') << refused;
        // The point groups thousands and the comma starts the decimals, so this is 1234.5 and not
        // 1.2345.
        QTest::newRow("pt_BR grouping and decimals") << "1.234,5" << 1234.5;
        QTest::newRow("negative") << "-0,25" << -0.25;
    }
    void numbersTypedInACell()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        Grid g;
        QVERIFY(g.open());
        g.focus(0, g.valor);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(typed);
        QTest::keyClick(g.textEditor(), Qt::Key_Return);
        // Read before the branch because both outcomes need it: an accepted number must have
        // reached the field, while a refused one must leave the 10.5 of record 0 untouched.
        const double value = g.query.fieldByName(QStringLiteral("VALOR")).asFloat();
        if (std::isnan(stored)) {
            QCOMPARE(m_errors.size(), 1);
            QVERIFY2(m_errors[0].contains(QStringLiteral("não é um número válido")), qPrintable(m_errors[0]));
            QVERIFY(m_errors[0].size() < 100);
            QVERIFY(g.grid->isEditing());
            QCOMPARE(value, 10.5);
        } else {
            QVERIFY(m_errors.isEmpty());
            QCOMPARE(value, stored);
        }
    }

    // A refused value holds the user in the cell. Three ways out are tried (Return, the Down key
    // and a focus change), and each one validates again and reports the refusal again.
    void validationKeepsTheCellOpen()
    {
        Grid g;
        QVERIFY(g.open());
        QStringList validated;
        // A non-empty result is the refusal message, an empty one accepts. The value comes by
        // reference, so what the function leaves in it is what gets stored.
        g.nome->onValidate = [&](QVariant &value) -> QString {
            validated << value.toString();
            if (value.toString().size() < 3)
                return QStringLiteral("Nome curto demais!");
            value = value.toString().toUpper();                      // a validation may change the value
            return {};
        };
        g.focus(0, g.nome);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(QStringLiteral("ab"));
        QTest::keyClick(g.textEditor(), Qt::Key_Return);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Nome curto demais!")});
        QVERIFY(g.grid->isEditing());                                // still open, value kept
        QCOMPARE(g.textEditor()->text(), QStringLiteral("ab"));
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Alcatra"));
        QTest::keyClick(g.view(), Qt::Key_Down);                     // nor can the row be left
        QCOMPARE(g.query.currentRow(), 0);
        QVERIFY(g.grid->isEditing());
        g.other->setFocus();                                         // nor the grid
        QCOMPARE(QApplication::focusWidget(), g.textEditor());
        // One message for each attempt to leave: Return, Down and the move to the other field.
        QCOMPARE(m_errors.size(), 3);
        g.textEditor()->setText(QStringLiteral("maminha"));
        QTest::keyClick(g.textEditor(), Qt::Key_Return);
        QVERIFY(!g.grid->isEditing());
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("MAMINHA"));
        // The list holds the value as typed, because it is recorded before the conversion to upper
        // case that reached the field.
        QCOMPARE(validated.last(), QStringLiteral("maminha"));

        // Unchanged text is not validated again.
        const qsizetype calls = validated.size();
        QVERIFY(g.grid->startEditing());
        QTest::keyClick(g.textEditor(), Qt::Key_Return);
        QCOMPARE(validated.size(), calls);
    }

    // A post that comes from outside the grid must not miss text still in the open editor: the
    // query's post first has the grid store it, and a refusal there stops the post.
    void postingStoresAnOpenEditor()
    {
        Grid g;
        QVERIFY(g.open());
        g.nome->onValidate = [](QVariant &value) {
            return value.toString().isEmpty() ? QStringLiteral("Informe o nome!") : QString();
        };
        g.focus(3, g.nome);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(QStringLiteral("Coxa"));
        // Typing alone leaves the query in Browse, so the record is put in Edit explicitly before
        // it can be posted.
        g.query.edit();
        g.query.post();                                              // a toolbar save, say
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Coxa"));
        QVERIFY(!g.grid->isEditing());

        QVERIFY(g.grid->startEditing());
        g.textEditor()->clear();
        g.query.edit();
        // The user is told once, through the error hook; the Abort itself only unwinds the caller
        // and adds no second message, as the single entry in m_errors shows.
        QVERIFY_THROWS_EXCEPTION(data::Abort, g.query.post());       // the refusal stops the post
        QCOMPARE(g.query.state(), Query::State::Edit);
        QVERIFY(g.grid->isEditing());
        QCOMPARE(m_errors, QStringList{QStringLiteral("Informe o nome!")});
    }

    // With postOnChoose, choosing an entry stores its code and posts the record in one step, so
    // the query is back in Browse without the row being left.
    void listChoicePostsTheRow()
    {
        Grid g;
        QVERIFY(g.open());
        g.tipo->setPostOnChoose(true);
        g.focus(3, g.tipo);
        QVERIFY(g.grid->startEditing());
        auto *list = qobject_cast<QComboBox *>(g.grid->editor());
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        // A null type matches no entry, so nothing is preselected; the list has just the two types
        // and no blank line.
        QCOMPARE(list->currentIndex(), -1);                          // no type yet
        list->setCurrentIndex(1);
        // Emitted by hand because QComboBox sends activated() only for a choice made by the user,
        // not for setCurrentIndex(). Index 1 is code 'B', as the types are ordered by code.
        Q_EMIT list->activated(1);
        QCOMPARE(g.query.state(), Query::State::Browse);
        QCOMPARE(g.query.fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));
        QCOMPARE(g.grid->displayText(3, g.tipo), QStringLiteral("Tipo B"));
        QVERIFY(g.query.updatesPending());
    }

    // A check cell toggles directly, without an editor, by the space bar and by the mouse. Record
    // 1 starts at 0, goes to 1 with the key and returns to 0 with the click.
    void checkColumnToggles()
    {
        Grid g;
        QVERIFY(g.open());
        g.ativo->setPostOnChoose(true);
        g.focus(1, g.ativo);
        QTest::keyClick(g.view(), Qt::Key_Space);
        QCOMPARE(g.query.fieldByName(QStringLiteral("ATIVO")).asFloat(), 1.0);
        QCOMPARE(g.query.state(), Query::State::Browse);
        const QRect cell = g.view()->visualRect(g.model()->indexOfRecord(1, g.ativo->index()));
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view around it.
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g.query.fieldByName(QStringLiteral("ATIVO")).asFloat(), 0.0);
    }

    // Grouping and sums are set up before the query opens, so the first load already has to build
    // the tree. The second half changes a record so that it moves to another group and checks that
    // sums, expansion and focus follow.
    void groupsAndFooters()
    {
        Grid g;
        g.grupo->setGroupIndex(0);
        g.valor->setFooterSummary(GridColumn::Summary::Sum, QStringLiteral("#,##0.00 %"));
        g.valor->setGroupSummary(GridColumn::Summary::Sum, QStringLiteral("#,##0.00"));
        g.nome->setFooterSummary(GridColumn::Summary::Count, QStringLiteral("Total:,0"));
        QVERIFY(g.open());
        ui::GridModel *m = g.model();
        QCOMPARE(m->rowCount(), 3);                                 // Aves, Bovinos, Suinos
        const QModelIndex bovinos = m->index(1, 0);
        QCOMPARE(m->kind(bovinos), ui::GridModel::RowKind::Group);
        QCOMPARE(m->groupText(bovinos), QStringLiteral("Grupo: Bovinos"));
        // The footer is an ordinary child row placed after the records, so it counts in rowCount()
        // but has to be told apart by kind().
        QCOMPARE(m->rowCount(bovinos), 3);                          // two records and the group footer
        QCOMPARE(m->record(m->index(1, 0, bovinos)), 1);
        const QModelIndex footer = m->index(2, g.valor->index(), bovinos);
        QCOMPARE(m->kind(footer), ui::GridModel::RowKind::GroupFooter);
        // The group's own records: 10.5 + 20.25 = 30.75.
        QCOMPARE(footer.data().toString(), QStringLiteral("30,75"));
        // The whole query: 10.5 + 20.25 + 7 + 3.75 + 5 = 46.5. The percent sign in the format is
        // plain text and does not multiply the value by 100.
        QCOMPARE(g.grid->footerText(g.valor), QStringLiteral("46,50 %"));
        QCOMPARE(g.grid->footerText(g.nome), QStringLiteral("Total:5"));

        g.grid->fullExpand();
        QVERIFY(g.view()->isExpanded(bovinos));
        g.query.setCurrentRow(4);                                   // the focused row follows the record
        QCOMPARE(g.grid->focusedRecord(), 4);

        g.query.setCurrentRow(2);                                   // a change regroups and updates the sums
        g.query.edit();
        // Lombo moves from Suinos to Bovinos and its value drops from 7 to 1.25. Suinos still has
        // Costela, so there are three groups afterwards.
        g.query.fieldByName(QStringLiteral("GRUPO")).setValue(QStringLiteral("Bovinos"));
        g.query.fieldByName(QStringLiteral("VALOR")).setValue(1.25);
        g.query.post();
        QCOMPARE(m->rowCount(), 3);
        // The index is fetched again because one taken before the regrouping cannot be relied on
        // once the model has changed.
        const QModelIndex grown = m->index(1, 0);
        QCOMPARE(m->groupRecordCount(grown), 3);
        // Three records push the footer to row 3, and its sum becomes 30.75 + 1.25 = 32. The grand
        // total becomes 46.5 - 7 + 1.25 = 40.75.
        QCOMPARE(m->index(3, g.valor->index(), grown).data().toString(), QStringLiteral("32,00"));
        QVERIFY(g.view()->isExpanded(grown));                        // expansion survives the regrouping
        QCOMPARE(g.grid->footerText(g.valor), QStringLiteral("40,75 %"));
        QCOMPARE(g.grid->focusedRecord(), 2);

        g.grid->fullCollapse();
        QVERIFY(!g.view()->isExpanded(m->index(1, 0)));
    }

    // Two grouping levels, products by group and then by type. The model tester runs along because
    // parents and children now span several levels.
    void nestedGroups()
    {
        Grid g;
        g.grupo->setGroupIndex(0);
        g.tipo->setGroupIndex(1);
        g.valor->setGroupSummary(GridColumn::Summary::Sum, QStringLiteral("#,##0.00"));
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(g.open());
        ui::GridModel *m = g.model();
        QCOMPARE(m->rowCount(), 3);
        QStringList tree;
        for (const QModelIndex &group : m->groupIndexes())
            tree << m->groupPath(group).join(QLatin1String(" / ")) + u'=' + QString::number(m->groupRecordCount(group));
        // Groups are listed with each parent before its children, and an outer count includes the
        // records of its inner groups. A null type forms a group of its own with an empty text.
        QCOMPARE(tree, (QStringList{"Grupo: Aves=1", "Grupo: Aves / Tipo: =1", "Grupo: Bovinos=2",
                                    "Grupo: Bovinos / Tipo: Tipo A=1", "Grupo: Bovinos / Tipo: Tipo B=1", "Grupo: Suinos=2",
                                    "Grupo: Suinos / Tipo: Tipo A=1", "Grupo: Suinos / Tipo: Tipo B=1"}));
        const QModelIndex suinos = m->index(2, 0);
        QCOMPARE(m->rowCount(suinos), 3);                            // two types and the group footer
        const QModelIndex typeB = m->index(1, 0, suinos);
        QCOMPARE(m->record(m->index(0, 0, typeB)), 4);               // Costela
        // The outer footer adds up both inner groups: 7 + 5 = 12.
        QCOMPARE(m->index(2, g.valor->index(), suinos).data().toString(), QStringLiteral("12,00"));
        g.query.setCurrentRow(4);
        QCOMPARE(g.grid->focusedRecord(), 4);
        // Nothing was expanded by hand in this test; moving the query to record 4 opened the
        // groups above it.
        QVERIFY(g.view()->isExpanded(typeB));                        // the focused record is shown
    }

    // Each row gives the navigation mode, the key, the starting cell and the cell expected
    // afterwards. Plain mode moves within the record and wraps there, while Cells mode crosses to
    // the neighbouring record and stops at the end.
    void navigationKeys_data()
    {
        // The enum and the key travel as int and are cast back in the test.
        QTest::addColumn<int>("navigation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startRecord");
        QTest::addColumn<QString>("startColumn");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("column");

        const int plain = int(ui::DataGrid::Navigation::Plain), cells = int(ui::DataGrid::Navigation::Cells);
        QTest::newRow("plain Enter: next column") << plain << int(Qt::Key_Return) << 0 << "colId" << 0 << "colGrupo";
        QTest::newRow("plain Enter: last column wraps in the row") << plain << int(Qt::Key_Return) << 0 << "colAtivo" << 0 << "colId";
        QTest::newRow("cells Enter: next cell") << cells << int(Qt::Key_Enter) << 2 << "colNome" << 2 << "colValor";
        QTest::newRow("cells Tab: last cell to the next row") << cells << int(Qt::Key_Tab) << 2 << "colAtivo" << 3 << "colId";
        QTest::newRow("cells Backtab: first cell to the previous row") << cells << int(Qt::Key_Backtab) << 2 << "colId" << 1 << "colAtivo";
        QTest::newRow("cells Tab on the last record stays") << cells << int(Qt::Key_Tab) << 4 << "colAtivo" << 4 << "colAtivo";
    }
    void navigationKeys()
    {
        QFETCH(int, navigation);
        QFETCH(int, key);
        QFETCH(int, startRecord);
        QFETCH(QString, startColumn);
        QFETCH(int, record);
        QFETCH(QString, column);
        Grid g;
        g.grid->setNavigation(ui::DataGrid::Navigation(navigation));
        QVERIFY(g.open());
        g.focus(startRecord, g.grid->columnByName(startColumn));
        // A real Shift+Tab arrives as Key_Backtab with the Shift modifier, so the modifier is sent
        // along.
        QTest::keyClick(g.view(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(g.grid->focusedRecord(), record);
        // The query must have moved too, not just the highlighted cell.
        QCOMPARE(g.query.currentRow(), record);
        QCOMPARE(g.grid->focusedColumn()->objectName(), column);
    }

    // Leaving an open editor by Tab stores its text and opens the next cell. Esc then works in two
    // stages: the first closes the editor, the second cancels the whole record, including the name
    // stored before.
    void enterWhileEditingMovesAndKeepsEditing()
    {
        Grid g;
        g.grid->setNavigation(ui::DataGrid::Navigation::Cells);
        QVERIFY(g.open());
        g.focus(0, g.nome);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(QStringLiteral("Contra-filé"));
        QTest::keyClick(g.textEditor(), Qt::Key_Tab);
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Contra-filé"));
        QCOMPARE(g.grid->focusedColumn(), g.valor);
        QVERIFY(g.grid->isEditing());                                // the next cell opens for typing
        QTest::keyClick(g.textEditor(), Qt::Key_Escape);             // Esc closes the editor
        QVERIFY(!g.grid->isEditing());
        QTest::keyClick(g.view(), Qt::Key_Escape);                   // a second Esc cancels the record
        QCOMPARE(g.query.state(), Query::State::Browse);
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Alcatra"));
    }

    // Title clicks cycle a local sort that reorders the model's rows only. Record numbers keep
    // referring to the query's order, so index(0, 0) tells which record has come to the top.
    void titleClickSorts()
    {
        Grid g;
        QVERIFY(g.open());
        QList<GridColumn *> clicked;
        connect(g.grid, &ui::DataGrid::titleClicked, this, [&](GridColumn *column) { clicked << column; });
        QHeaderView *header = g.view()->header();
        auto clickTitle = [&](GridColumn *column) {
            // Aims 10 pixels into the section, in viewport coordinates, to hit the title itself
            // and stay off the border where the header would start a resize.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column->index()) + 10, header->height() / 2));
        };
        clickTitle(g.nome);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first(), g.nome);
        QCOMPARE(g.nome->sortOrder(), GridColumn::Sort::Ascending);
        QCOMPARE(g.model()->record(g.model()->index(0, 0)), 0);      // Alcatra
        QCOMPARE(g.model()->record(g.model()->index(4, 0)), 1);      // Picanha
        clickTitle(g.nome);
        QCOMPARE(g.nome->sortOrder(), GridColumn::Sort::Descending);
        QCOMPARE(g.model()->record(g.model()->index(0, 0)), 1);
        clickTitle(g.valor);                                         // another title takes the indicator
        QCOMPARE(g.nome->sortOrder(), GridColumn::Sort::None);
        QCOMPARE(g.model()->record(g.model()->index(0, 0)), 3);      // 3,75 first
        QCOMPARE(g.query.currentRow(), 0);                           // the query's order and record stay
        QCOMPARE(g.grid->focusedRecord(), 0);

        g.grid->setLocalSorting(false);                              // the window sorts by itself
        clickTitle(g.grupo);
        QCOMPARE(clicked.size(), 4);
        // The click is still signalled, as the fourth in the list, but the column takes no sort
        // order and the rows are back in the query's order.
        QCOMPARE(g.grupo->sortOrder(), GridColumn::Sort::None);
        QCOMPARE(g.model()->record(g.model()->index(0, 0)), 0);
    }

    // Moving the query moves the grid's focus and the reverse. The canFocusRecord callback can
    // refuse a move made in the grid, but not one made by the query.
    void focusFollowsTheRecordBothWays()
    {
        Grid g;
        QVERIFY(g.open());
        QCOMPARE(g.grid->focusedRecord(), 0);
        g.query.last();
        QCOMPARE(g.grid->focusedRecord(), 4);
        g.focus(2, g.nome);
        QCOMPARE(g.query.currentRow(), 2);

        QList<int> asked;
        g.grid->canFocusRecord = [&](int record) {
            asked << record;
            return record != 1;
        };
        g.focus(1, g.nome);                                          // refused: stays on 2
        QCOMPARE(g.query.currentRow(), 2);
        QCOMPARE(g.grid->focusedRecord(), 2);
        g.focus(3, g.nome);
        QCOMPARE(g.query.currentRow(), 3);
        g.query.first();                                             // asked too, the answer not used
        // One question for each move, including the refused one and the one the query made by
        // itself.
        QCOMPARE(asked, (QList<int>{1, 3, 0}));
    }

    // Leaving a changed row posts it first. When beforePost throws Abort, the move is given up:
    // query and grid both stay on record 0 and the record remains in Edit with the change.
    void refusedPostKeepsTheRow()
    {
        Grid g;
        g.query.beforePost = [this](Query &) {
            ui::MessageBox::show(QStringLiteral("Recusado!"), ui::MessageBox::Error);
            throw data::Abort();
        };
        QVERIFY(g.open());
        g.focus(0, g.nome);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(QStringLiteral("X"));
        QVERIFY(g.grid->postEditor());
        g.focus(3, g.nome);
        QCOMPARE(m_asked, QStringList{QStringLiteral("Recusado!")});
        QVERIFY(m_errors.isEmpty());                                  // the silent cancel shows nothing more
        QCOMPARE(g.query.currentRow(), 0);
        QCOMPARE(g.grid->focusedRecord(), 0);
        QCOMPARE(g.query.state(), Query::State::Edit);
    }

    // The keyboard commands for records: Insert adds one before the current record, Esc takes it
    // back, and Ctrl+Delete removes one after a question.
    void insertAndDeleteKeys()
    {
        Grid g;
        QVERIFY(g.open());
        g.focus(2, g.nome);
        QTest::keyClick(g.view(), Qt::Key_Insert);
        QCOMPARE(g.query.state(), Query::State::Insert);
        QCOMPARE(g.query.rowCount(), 6);
        // The new row takes the number of the record it was inserted before, so the focus is on 2
        // again, but the column moves from the name to the first one.
        QCOMPARE(g.grid->focusedRecord(), 2);                        // the new row, in its first cell
        QCOMPARE(g.grid->focusedColumn(), g.id);
        QTest::keyClick(g.view(), Qt::Key_Escape);
        QCOMPARE(g.query.rowCount(), 5);

        // Answering no must leave the record in place; the same key is then repeated with yes.
        m_answer = ui::mrNo;
        QTest::keyClick(g.view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_asked, QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(g.query.rowCount(), 5);
        m_answer = ui::mrYes;
        QTest::keyClick(g.view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(g.query.rowCount(), 4);

        g.grid->setAllowInsert(false);
        QTest::keyClick(g.view(), Qt::Key_Insert);
        QCOMPARE(g.query.rowCount(), 4);
    }

    // The button's handler writes to the query itself, and F3 triggers it both from the cell and
    // from inside the open editor, for as long as the column allows it.
    void buttonColumnAndF3()
    {
        Grid g;
        g.nome->setEditor(GridColumn::Editor::Button);
        g.nome->setButtonOnF3(true);
        int pressed = 0;
        g.nome->onButtonClick = [&] {
            ++pressed;
            g.query.edit();
            g.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Escolhido"));
        };
        QVERIFY(g.open());
        g.focus(1, g.nome);
        QTest::keyClick(g.view(), Qt::Key_F3);
        QCOMPARE(pressed, 1);
        QCOMPARE(g.grid->displayText(1, g.nome), QStringLiteral("Escolhido"));
        QVERIFY(g.grid->startEditing());
        QTest::keyClick(g.textEditor(), Qt::Key_F3);                 // in the editor too; it shows the result
        QCOMPARE(pressed, 2);
        QCOMPARE(g.textEditor()->text(), QStringLiteral("Escolhido"));
        g.nome->setButtonOnF3(false);
        QTest::keyClick(g.textEditor(), Qt::Key_F3);
        QCOMPARE(pressed, 2);
    }

    // Nothing of a grid runs once its destruction has begun: an editor with
    // a change still open is dropped, not stored.
    void destroyedWithAnOpenEditor_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("text editor") << false;
        QTest::newRow("button editor") << true;
    }
    // Deleting the grid takes the focus from an editor with changed text, an event that would
    // normally lead to storing it. The record must stay as it was and no message may appear.
    void destroyedWithAnOpenEditor()
    {
        QFETCH(bool, button);
        Grid g;
        if (button)
            g.nome->setEditor(GridColumn::Editor::Button);
        QVERIFY(g.open());
        g.focus(1, g.nome);
        QVERIFY(g.grid->startEditing());
        g.textEditor()->setText(QStringLiteral("Mudado"));
        QCOMPARE(QApplication::focusWidget(), g.textEditor());
        // Deleting a child widget removes it from its parent, so the window does not delete it a
        // second time. The pointer dangles from here on, and the checks below use only the query.
        delete g.grid;
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(g.query.state(), Query::State::Browse);
        QCOMPARE(g.query.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Picanha"));
    }

    // The stretched section sizes must not overwrite a column's own width(). Otherwise the narrow
    // layout would become the new base and the proportions would be lost when the window grows.
    void autoWidthKeepsTheProportions()
    {
        Grid g;
        QVERIFY(g.open());
        g.grid->setAutoWidth(true);
        QHeaderView *header = g.grid->view()->header();
        const auto widths = [&] {
            QList<int> sizes;
            for (GridColumn *column : {g.id, g.grupo, g.nome, g.valor, g.tipo, g.ativo})
                sizes.append(header->sectionSize(column->index()));
            return sizes;
        };
        // A narrow first layout squeezes every column to its minimum ...
        g.window.resize(60, 200);
        // Delivers the pending layout events now, so that the narrow size is really laid out
        // before the next resize.
        QCoreApplication::sendPostedEvents();
        g.window.resize(940, 320);
        QCoreApplication::sendPostedEvents();
        // ... and a wide one spreads the columns' own widths again (50:80:120:80:80:40).
        const QList<int> sizes = widths();
        QCOMPARE(g.nome->width(), 120);
        QCOMPARE(g.id->width(), 50);
        // The widths 120 and 40 give a ratio of 3 to 1. Rounding ativo by one pixel counts three
        // times here, hence the tolerance of 3.
        QVERIFY2(qAbs(sizes[2] - 3 * sizes[5]) <= 3, qPrintable(QString::number(sizes[2]) + u' ' + QString::number(sizes[5])));
        QVERIFY(qAbs(sizes[1] - sizes[3]) <= 1);
        int total = 0;
        for (int size : sizes)
            total += size;
        // The sum must match to the pixel, so what is lost in rounding each column has to be given
        // to some column.
        QCOMPARE(total, g.grid->view()->viewport()->width());
    }

    // A column whose share is narrower than its caption gets the caption's
    // room, taken from the others, which keep their proportions; a band's
    // caption widens its columns alike; a number column keeps the room of its
    // values; only when all that cannot fit do the columns overflow, each
    // with its room, behind the scroll bar.
    void autoWidthGivesCaptionsTheirRoom()
    {
        Grid g;
        QVERIFY(g.open());
        // The longest caption goes on the narrowest column (40), whose proportional share cannot
        // hold it.
        g.ativo->setCaption(QStringLiteral("Ativo na data de referência"));
        const int band = g.grid->addBand(QStringLiteral("Uma faixa de título bem mais longa"));
        g.id->setBand(band);
        g.grid->setAutoWidth(true);
        g.window.resize(700, 320);
        QCoreApplication::sendPostedEvents();
        QHeaderView *header = g.grid->view()->header();
        const QFontMetrics metrics(header->font());
        const auto width = [&](GridColumn *column) { return header->sectionSize(column->index()); };
        const int viewport = g.grid->view()->viewport()->width();

        QVERIFY(width(g.ativo) >= metrics.horizontalAdvance(g.ativo->caption()) + 8);
        QVERIFY(width(g.id) >= metrics.horizontalAdvance(g.grid->bandCaption(band)) + 4);
        // Own widths of 120 and 80 mean that twice the first equals three times the second; the
        // small tolerance is for rounding.
        QVERIFY2(qAbs(width(g.nome) * 2 - width(g.grupo) * 3) <= 4, "the others keep their proportions (120:80)");
        int total = 0;
        for (GridColumn *column : {g.id, g.grupo, g.nome, g.valor, g.tipo, g.ativo})
            total += width(column);
        QCOMPARE(total, viewport);

        // Values are measured in the view's font, captions in the header's, since the two may
        // differ.
        const QFontMetrics values(g.grid->view()->font());
        int widest = 0;
        for (int record = 0; record < g.query.rowCount(); ++record)
            widest = qMax(widest, values.horizontalAdvance(g.grid->displayText(record, g.valor)));
        QVERIFY(width(g.valor) >= widest + 6);

        // Too narrow for all the columns: the number column must still show its widest value in
        // full, while for the long caption half of its one-line width is enough.
        g.window.resize(200, 320);
        QCoreApplication::sendPostedEvents();
        QVERIFY(width(g.ativo) >= metrics.horizontalAdvance(g.ativo->caption()) / 2);
        QVERIFY(width(g.valor) >= widest + 6);
        // the grid shows the view's scroll bar under its footer
        const auto *scroll = g.grid->findChild<QScrollBar *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->isVisible());
    }

    // Each cause is tried on its own: the read-only flag is cleared before the grid is disabled,
    // and the grid enabled again before the query is changed. The refusals are silent, so m_errors
    // stays empty.
    void readOnlyAndDisabledGridsDoNotEdit()
    {
        Grid g;
        QVERIFY(g.open());
        g.focus(0, g.nome);
        g.grid->setReadOnly(true);
        QVERIFY(!g.grid->startEditing());
        QTest::keyClicks(g.view(), QStringLiteral("x"));
        QVERIFY(!g.grid->isEditing());
        g.grid->setReadOnly(false);
        g.grid->setEnabled(false);
        QVERIFY(!g.grid->canEdit(g.nome));
        g.grid->setEnabled(true);
        // Without cached updates the reopened query accepts no changes, and the grid takes that
        // over although its own flags allow editing.
        g.query.setCachedUpdates(false);                             // a read-only query
        g.query.open();
        QVERIFY(!g.grid->canEdit(g.nome));
        QVERIFY(!g.grid->startEditing());
        QVERIFY(m_errors.isEmpty());
    }
};

// Creates the QApplication the widgets need and runs the test slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_DataGrid)
#include "tst_datagrid.moc"
