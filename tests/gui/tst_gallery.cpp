// A gallery of the controls on business-like data: a banded grid, a grouped
// grid with group and grid footers and an editable column, a lookup grid with
// check boxes and red inactive rows, a dialog with the data-aware edits and
// the numeric edit, and the wait window. Each is checked where its styles
// show, and saved as PNG to $VELQA_SCREENSHOT_DIR when that is set.

#include "C_Form5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "DbLookupComboBox.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "NumEdit.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Wait.h"

#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using ui::GridColumn;

namespace {

// Run in order before each test, so a table is created before it is filled. In g_periodo, g / 3 is
// an integer division that picks the month and g % 3 picks the unit, giving three units a month.
// For g = 13 that is unit 11, UNIDADE NORTE, 05/2024, 79 generated and 13 closed; rows below 9
// have both counts equal. The tests rely on the exact values: the first company's shares add up to
// 100, the second's to 87.5, and accounts 3103 and 3105 are the inactive ones.
const char *const setup[] = {
    "create table g_periodo (id_unidade numeric, descricao_unidade varchar(40), periodo varchar(7),"
    " data_inicial timestamp(0), data_final timestamp(0), gerados numeric, fechados numeric)",
    "insert into g_periodo select 10 + (g % 3), (array['FRIGORÍFICO CENTRAL', 'UNIDADE NORTE', 'UNIDADE SUL'])[1 + g % 3],"
    " to_char(date '2024-01-01' + (g / 3) * interval '1 month', 'MM/YYYY'),"
    " date '2024-01-01' + (g / 3) * interval '1 month', date '2024-01-01' + ((g / 3) + 1) * interval '1 month' - interval '1 day',"
    " 40 + g * 3, case when g < 9 then 40 + g * 3 else g end from generate_series(0, 13) g",
    "create table g_distribuicao (codigo_objeto_custo numeric, descricao varchar(40), valor_distribuicao numeric(12,2),"
    " descricao_empresa varchar(40))",
    "insert into g_distribuicao values (1101, 'Abate bovino', 35, 'FRIGORÍFICO CENTRAL'),"
    " (1102, 'Desossa', 40, 'FRIGORÍFICO CENTRAL'), (1103, 'Miúdos', 25, 'FRIGORÍFICO CENTRAL'),"
    " (2101, 'Abate suíno', 60, 'UNIDADE NORTE'), (2102, 'Embutidos', 27.5, 'UNIDADE NORTE')",
    "create table g_lookup (sel numeric, codigo numeric, descricao varchar(40), classificacao varchar(20), ativo numeric)",
    "insert into g_lookup values (1, 3101, 'Custo direto de produção', '3.1.01', 1), (0, 3102, 'Mão de obra direta', '3.1.02', 1),"
    " (1, 3103, 'Energia elétrica', '3.1.03', 0), (0, 3104, 'Embalagens', '3.1.04', 1), (0, 3105, 'Fretes sobre compras', '3.1.05', 0),"
    " (0, 3106, 'Manutenção industrial', '3.1.06', 1)",
    "create table g_grupo (id numeric, descricao varchar(40), conta numeric, descricao_conta varchar(40), metodo varchar(2),"
    " data_fechamento timestamp(0), percentual numeric(12,2), fechado numeric)",
    "insert into g_grupo values (7, 'Rateio da energia elétrica', 3103, 'Energia elétrica', 'DF', '2024-03-31', 123456.5, 1)",
    "create table g_metodo (codigo varchar(2), descricao varchar(30))",
    "insert into g_metodo values ('DF', 'Distribuição fixa'), ('PR', 'Proporcional')",
};

// Owns what a test's controls read from. Members are destroyed in reverse order: sources, then the
// queries they point to, then the database. Tests declare it before their window or dialog, so the
// controls go first and are never left with a dead source.
struct Data {
    data::Database database{QStringLiteral("Data_Base")};
    std::vector<std::unique_ptr<data::Query>> queries;
    std::vector<std::unique_ptr<data::DataSource>> sources;

    // Ties the name Data_Base to the default connection, which init() has just pointed at a fresh
    // database. Queries find it by that name.
    Data() { database.attach(QSqlDatabase::database()); }
    // Opens a query and returns its source, which stays owned here. Both live on the heap, so
    // earlier pointers remain valid when the vectors grow, and sources[i] always belongs to
    // queries[i].
    data::DataSource *open(const QString &sql)
    {
        auto query = std::make_unique<data::Query>();
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->setSqlText(sql);
        query->setCachedUpdates(true);
        query->open();
        // Must come before the move below, which leaves the local query null. The object itself
        // stays at the same address, so the source's pointer holds.
        sources.push_back(std::make_unique<data::DataSource>(query.get()));
        queries.push_back(std::move(query));
        return sources.back().get();
    }
};

// Does nothing when the variable is unset or empty, so the checks run the same without pictures. A
// failed write marks the running test as failed, but QVERIFY returns only from this helper and the
// caller goes on.
void save(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELQA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Grabs the whole widget and reads one point of it, given in the coordinates of the inner widget.
// That one must be a descendant of the first, as mapTo() requires.
QColor pixel(QWidget *widget, QWidget *inside, QPoint at)
{
    return widget->grab().toImage().pixelColor(inside->mapTo(widget, at));
}

} // namespace

class tst_Gallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts, such as 187,50 % and 123.456,50, use Brazilian separators, so the result
    // must not depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // Runs before each test function, so no test sees rows changed by another.
    void init()
    {
        testsupport::TestDatabase::fresh(testsupport::Template::Schema);
        for (const char *statement : setup)
            testsupport::exec(QSqlDatabase::database(), QString::fromUtf8(statement));
    }
    // Runs after each test, also a failed one. The test's locals are gone by then, so its queries
    // no longer exist when the databases are dropped.
    void cleanup() { testsupport::TestDatabase::dropAll(); }

    void bandedGrid()
    {
        Data data;
        QWidget window;
        auto *grid = new ui::DataGrid(&window);
        grid->setStyles(ui::GridStyles::sheet(QStringLiteral("Default2")));
        grid->setReadOnly(true);
        // addBand() returns the number that setBand() takes below. This first band has no caption.
        const int general = grid->addBand(QString());
        const int validity = grid->addBand(QStringLiteral("Vigência"));
        const int costing = grid->addBand(QStringLiteral("Custeios"));
        struct Col { const char *field, *caption; int band, width; Qt::Alignment align; };
        // The order here fixes the column numbers used in the checks: 3 is DATA_INICIAL, the first
        // under Vigência, and 6 is FECHADOS, the last.
        const Col columns[] = {
            {"ID_UNIDADE", "Código", general, 60, Qt::AlignRight},
            {"DESCRICAO_UNIDADE", "Empresa", general, 200, Qt::AlignLeft},
            {"PERIODO", "Mês Referência", general, 110, Qt::AlignCenter},
            {"DATA_INICIAL", "Inicial", validity, 90, Qt::AlignCenter},
            {"DATA_FINAL", "Final", validity, 90, Qt::AlignCenter},
            {"GERADOS", "Gerados", costing, 70, Qt::AlignRight},
            {"FECHADOS", "Fechados", costing, 70, Qt::AlignRight},
        };
        for (const Col &c : columns) {
            // Name and field share the same plain ASCII string; only the captions have accents and
            // need the UTF-8 conversion.
            GridColumn *column = grid->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                                                 QString::fromUtf8(c.caption), c.width);
            column->setBand(c.band);
            column->setAlignment(c.align);
            column->setHeaderAlignment(Qt::AlignCenter);
        }
        // The widths above add up to 690, which need not match the view inside a 720 wide window.
        // Auto width has to stretch or shrink them to fit, and the last check of this test
        // measures that.
        grid->setAutoWidth(true);
        grid->setDataSource(data.open(QStringLiteral("select * from g_periodo order by data_inicial desc, id_unidade")));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(720, 330);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The current record is set through the query, not by a click in the grid.
        data.queries[0]->setCurrentRow(1);

        auto *band = grid->findChild<QWidget *>(QStringLiteral("bandHeader"));
        QVERIFY(band->isVisible());
        QHeaderView *header = grid->view()->header();
        // The left edge of column 3 is also where its band begins, so the same x serves for the
        // band above and for the header below.
        const int validityLeft = header->sectionViewportPosition(3);
        // A point 3 pixels in from the corner misses both the border and the centred caption and
        // meets plain background. The two expected colours differ, which shows that band and
        // header are styled separately.
        QCOMPARE(pixel(&window, band, QPoint(validityLeft + 3, 3)), QColor(212, 208, 200));
        QCOMPARE(pixel(&window, header, QPoint(validityLeft + 3, 3)), QColor(222, 222, 188));
        // Auto width: the columns fill the view.
        QCOMPARE(header->sectionViewportPosition(6) + header->sectionSize(6), grid->view()->viewport()->width());
        save(&window, QStringLiteral("grid_banded"));
    }

    void groupedGridWithFooters()
    {
        Data data;
        QWidget window;
        auto *grid = new ui::DataGrid(&window);
        grid->addColumn(QStringLiteral("cod"), QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 100)
            ->setReadOnly(true);
        grid->addColumn(QStringLiteral("desc"), QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 260)
            ->setReadOnly(true);
        // The only column left editable. Its format adds the percent sign without multiplying: a
        // sum of 100 reads "100,00 %".
        GridColumn *percent = grid->addColumn(QStringLiteral("pct"), QStringLiteral("VALOR_DISTRIBUICAO"),
                                              QStringLiteral("Percentual"), 120);
        percent->setAlignment(Qt::AlignRight);
        percent->setDisplayFormat(QStringLiteral("#,##0.00 %"));
        percent->setColor(QColor(255, 255, 168));
        // The group summary adds up the records of one company, the footer summary those of the
        // whole grid.
        percent->setGroupSummary(GridColumn::Summary::Sum, QStringLiteral("#,##0.00 %"));
        percent->setFooterSummary(GridColumn::Summary::Sum, QStringLiteral("#,##0.00 %"));
        GridColumn *company = grid->addColumn(QStringLiteral("emp"), QStringLiteral("DESCRICAO_EMPRESA"),
                                              QStringLiteral("Empresa"), 100);
        // Grouping by company puts its name in the group row, so the column itself is hidden.
        company->setGroupIndex(0);
        company->setVisible(false);
        grid->setNavigation(ui::DataGrid::Navigation::Cells);
        grid->setDataSource(data.open(QStringLiteral("select * from g_distribuicao order by codigo_objeto_custo")));
        // Records inside a collapsed group have no visible rectangle, and the pixel check below
        // needs one.
        grid->fullExpand();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Distribuição")));
        layout->addWidget(grid);
        window.resize(560, 330);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // 35 + 40 + 25 + 60 + 27.5 = 187.5, over both companies.
        QCOMPARE(grid->footerText(percent), QStringLiteral("187,50 %"));
        ui::GridModel *model = grid->model();
        // The first top-level row is a group row, not a record. Its children are the three records
        // at rows 0 to 2 and then the group footer at row 3, which shows 35 + 40 + 25 = 100.
        const QModelIndex central = model->index(0, 0);
        QCOMPARE(model->groupText(central), QStringLiteral("Empresa: FRIGORÍFICO CENTRAL"));
        QCOMPARE(model->index(3, percent->index(), central).data().toString(), QStringLiteral("100,00 %"));
        // The editable column keeps its colour on a row that is not focused.
        const QRect cell = grid->view()->visualRect(model->indexOfRecord(1, percent->index()));
        // The text is right-aligned in a column 120 wide, so a point near the left edge meets only
        // the cell's background.
        QCOMPARE(pixel(&window, grid->view()->viewport(), cell.topLeft() + QPoint(4, 3)), QColor(255, 255, 168));
        save(&window, QStringLiteral("grid_grouped"));
    }

    void lookupGrid()
    {
        Data data;
        QWidget window;
        auto *grid = new ui::DataGrid(&window);
        // The field is numeric, and these texts say which of its values show as ticked and as
        // unticked.
        grid->addColumn(QStringLiteral("grdColunSelecionado"), QStringLiteral("SEL"), QString(), 41)
            ->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
        // Captions are made from the field names by keeping the first letter and lowering the
        // rest: "CODIGO" becomes "Codigo".
        for (const char *field : {"CODIGO", "DESCRICAO", "CLASSIFICACAO"})
            grid->addColumn(QString::fromLatin1(field), QString::fromLatin1(field),
                            QString::fromLatin1(field).at(0) + QString::fromLatin1(field).mid(1).toLower(), 80)
                ->setHeaderAlignment(Qt::AlignCenter);
        // Hidden, but still needed: the drawing hook below reads the value through this column.
        grid->addColumn(QStringLiteral("grdAtivo"), QStringLiteral("ATIVO"), QString(), 10)->setVisible(false);
        // Called for a cell as it is drawn, and may change its style. The hook is stored in the
        // grid it captures, so the pointer does not outlive its target.
        grid->onCustomDrawCell = [grid](const ui::GridCell &cell, ui::GridCellStyle &style) {
            // A selected cell keeps the colours it came with, so an inactive row is not red while
            // selected.
            if (cell.selected)
                return;
            // Only a value of 1 counts as active; anything else, including what toInt() turns into
            // 0, is drawn in red.
            const bool active = grid->value(cell.record, grid->columnByName(QStringLiteral("grdAtivo"))).toInt() == 1;
            style.text = active ? QColor(Qt::black) : QColor(Qt::red);
        };
        grid->setDataSource(data.open(QStringLiteral("select * from g_lookup order by codigo")));
        // Comes after the data source is set, because the widths are taken from the loaded texts.
        // The initial 80 is only a starting value.
        grid->fitColumnsToContent();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(480, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The inactive row's text is red.
        const QRect cell = grid->view()->visualRect(grid->model()->indexOfRecord(2, 2));
        // Record 2 is account 3103, the third by code and inactive; column 2 is DESCRICAO, after
        // SEL and CODIGO. Only that cell is grabbed, so red elsewhere cannot satisfy the check.
        const QImage image = grid->view()->viewport()->grab(cell).toImage();
        bool red = false;
        // Smoothed glyph edges blend with the background, so the scan accepts any clearly red
        // pixel instead of an exact colour, and both loops stop at the first one.
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x) {
                const QColor c = image.pixelColor(x, y);
                red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red);
        // This is the longest description in the table, so a column that holds it holds them all.
        QVERIFY(grid->view()->header()->sectionSize(2) >= QFontMetrics(grid->view()->font())
                                                               .horizontalAdvance(QStringLiteral("Custo direto de produção")));
        save(&window, QStringLiteral("grid_lookup"));
    }

    void dialogWithDataAwareControls()
    {
        Data data;
        // Two sources: the one group record that the controls show, and the list of methods used
        // only by the lookup box.
        data::DataSource *group = data.open(QStringLiteral("select * from g_grupo"));
        data::DataSource *methods = data.open(QStringLiteral("select * from g_metodo order by codigo"));
        TF_Single_Form5 dialog;
        dialog.setWindowTitle(QStringLiteral("Grupo de Rateio"));
        auto *form = new QFormLayout(dialog.body());
        // addRow() hands the control to the dialog's body, which deletes it, so the controls below
        // are created without a parent.
        auto add = [&](const char *caption, QWidget *control) {
            form->addRow(QString::fromUtf8(caption), control);
        };
        auto *code = new ui::DbLabel;
        code->setDataSource(group);
        code->setDataField(QStringLiteral("ID"));
        add("Código", code);
        auto *description = new ui::DbEdit;
        description->setDataSource(group);
        description->setDataField(QStringLiteral("DESCRICAO"));
        add("Descrição", description);
        auto *account = new ui::DbEdit;
        account->setDataSource(group);
        account->setDataField(QStringLiteral("CONTA"));
        add("Conta Contábil", account);
        // Joins the two sources: METODO of the group holds 'DF', which is looked up in CODIGO of
        // the list, and the DESCRICAO found there is shown, "Distribuição fixa". Disabling the box
        // must not blank that text.
        auto *method = new ui::DbLookupComboBox;
        method->setDataSource(group);
        method->setDataField(QStringLiteral("METODO"));
        method->setListSource(methods);
        method->setKeyField(QStringLiteral("CODIGO"));
        method->setListField(QStringLiteral("DESCRICAO"));
        method->setEnabled(false);
        add("Método Rateio", method);
        auto *closing = new ui::DbDateEdit;
        closing->setDataSource(group);
        closing->setDataField(QStringLiteral("DATA_FECHAMENTO"));
        add("Fechamento", closing);
        // Has no data source; the value is set directly.
        auto *amount = new TNumEdit;
        amount->setValue(123456.5L);
        add("Distribuir", amount);
        auto *closed = new ui::DbCheckBox;
        closed->setText(QStringLiteral("Fechado"));
        closed->setDataSource(group);
        closed->setDataField(QStringLiteral("FECHADO"));
        add("", closed);
        dialog.setClientSize(420, 260);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Keeps the focus away from the numeric edit, which shows its number without thousands
        // separators while focused, as numericEditStates() checks.
        description->setFocus();

        // A numeric key must come out as bare digits, with no thousands separator or decimals.
        QCOMPARE(account->text(), QStringLiteral("3103"));
        QCOMPARE(method->currentText(), QStringLiteral("Distribuição fixa"));
        QCOMPARE(closing->lineEdit()->text(), QStringLiteral("31/03/2024"));
        QCOMPARE(amount->paintedText(), QStringLiteral("123.456,50"));
        QVERIFY(closed->isChecked());
        save(&dialog, QStringLiteral("form"));
    }

    void numericEditStates()
    {
        QWidget window;
        auto *layout = new QFormLayout(&window);
        // Adds one labelled edit, which the window then owns, and returns it so that a row can
        // change one more property.
        auto make = [&](const char *caption, long double value, int decimals) {
            auto *edit = new TNumEdit;
            edit->setDecimals(decimals);
            edit->setValue(value);
            layout->addRow(QString::fromUtf8(caption), edit);
            return edit;
        };
        // The first four rows exist for the picture; only the focused edit is checked.
        make("Com separadores", 1234567.891L, 2);
        make("Sem separadores", 1234567.891L, 2)->setShowSeparator(false);
        make("Negativo", -98765.4321L, 3);
        make("Desabilitado", 42, 0)->setEnabled(false);
        TNumEdit *focused = make("Com foco", 1234.5L, 2);
        window.resize(320, 190);
        window.show();
        // Without an active window setFocus() would not take effect, and the selection below would
        // stay empty.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focused->setFocus();
        // Gaining the focus selects the whole text, which is the editing form: two decimals, but
        // no dot for the thousands.
        QCOMPARE(focused->selectedText(), QStringLiteral("1234,50"));
        save(&window, QStringLiteral("numedit"));
    }

    void waitWindow()
    {
        QWidget covered;
        covered.setGeometry(50, 50, 862, 495);
        covered.show();
        // Declared after the covered widget, so it is destroyed first. F_Wait exists only while a
        // guard does, hence the picture is taken inside its scope.
        WaitGuard wait(&covered);
        QVERIFY(F_Wait->isVisible());
        save(F_Wait, QStringLiteral("wait"));
    }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_Gallery)
#include "tst_gallery.moc"
