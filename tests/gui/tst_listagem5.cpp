// The listing of a list window's grid: column placement, alignment by grid
// kind, the turn to landscape and the dropped columns, the company logo, the
// rendered PDF, the print command of the main window, and the export of the
// rows as .xlsx (read back from the sheet's XML) and .csv.
#include "C_EntryGrid5.h"
#include "DataGrid.h"
#include "DataSource.h"
#include "Database.h"
#include "Field.h"
#include "FileDialog.h"
#include "GridColumn.h"
#include "Guard.h"
#include "MessageBox.h"
#include "NumEdit.h"
#include "Query.h"
#include "Sheet.h"
#include "TableExport.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Listagem5.h"
#include "U_ParametrosCusteio.h"
#include "U_Preview.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;
using Kind = TF_Listagem5::TipoGrid;

// Lets the grid kind travel through the test data table, which stores its values as QVariant. The
// macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(TF_Listagem5::TipoGrid)

namespace {

//! The text of one file of a zip archive.
QString unzipped(const QString &archive, const QString &member)
{
    // With -p the member's bytes go to standard output and nothing is written to disk. A missing
    // tool, archive or member gives an empty string, which then fails the caller's contains().
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Width and height in whole points, such as "595x842" for the 595.28 x 841.89 of an upright A4
// page; rounding takes away the decimals that pdfinfo prints. When the line is not found, the
// whole output is returned, so that a failed comparison shows what the tool said.
QString pdfPageSize(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    tool.waitForFinished();
    const QString info = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    return m.hasMatch() ? QString::number(qRound(m.captured(1).toDouble())) + u'x'
                              + QString::number(qRound(m.captured(2).toDouble()))
                        : info;
}

} // namespace

// Each test and each data row gets a fresh demo database, query and data source from init(). A
// test then builds a grid on them, hands it to a listing with CriaRelatorio(), and looks either at
// the bands' elements or at the rendered or exported result.
class TestListagem5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void columnsTurnThePageAndDropWhatDoesNotFit_data();
    void columnsTurnThePageAndDropWhatDoesNotFit();
    void alignmentAndColumnsByGridKind_data();
    void alignmentAndColumnsByGridKind();
    void gridWithoutDataSetPrintsHeaderAndFooterOnly();
    void logoOfTheCompanyReadOnce_data();
    void logoOfTheCompanyReadOnce();
    void pdfHasThePageAndTheTexts();
    void mainWindowPrintsItsPeriodsInThePreview();
    void exportWritesNumbersDatesAndTexts();

private:
    //! A grid over the demo's periods of unit 2 with columns of these widths
    //! bound to ID_BASE_CUSTO, PERIODO, DATA_INICIAL, ... in turn.
    ui::DataGrid *grid(const QList<int> &widths);

    QSqlDatabase m_db;
    data::Query *m_query = nullptr;
    data::DataSource *m_source = nullptr;
    // Made by grid() and deleted in cleanup(); it stays null in a test that builds no grid there.
    ui::DataGrid *m_grid = nullptr;
    // Shared by the tests and not emptied between them, so the files written here need names of
    // their own.
    QTemporaryDir m_dir;
};

void TestListagem5::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    DataModule_Library->SetEmpresa(2);
    // A message nobody expects would open a modal box and stall the run. Here it is logged and
    // answered with OK instead.
    ui::MessageBox::setAnswerer([](const ui::MessageBox::Request &r) {
        qWarning() << "unexpected message" << r.text;
        return int(ui::mrOk);
    });
    m_query = new data::Query;
    m_query->setDatabaseName(QStringLiteral("Data_Base"));
    m_query->setSql({QStringLiteral("select ID_BASE_CUSTO, PERIODO, DATA_INICIAL, DATA_FINAL, MOD_ABATE,"
                                    " 'Unidade ' || ID_UNIDADE DESCRICAO"),
                     QStringLiteral("  from VELQA_CST.BASE_CUSTO where ID_UNIDADE = 2 order by ID_BASE_CUSTO")});
    m_query->open();
    m_query->fieldByName(QStringLiteral("MOD_ABATE")).setDisplayFormat(QStringLiteral("#,##0.00"));
    m_source = new data::DataSource(m_query);
}

// Undone in reverse: the grid goes before the source it is set on, the source before its query,
// and the query before the data module and the connection. The empty answerers take away the ones
// set by init() or a test, whose captured locals are gone by now.
void TestListagem5::cleanup()
{
    delete m_grid;
    m_grid = nullptr;
    delete m_source;
    delete m_query;
    ui::MessageBox::setAnswerer({});
    ui::FileDialog::setAnswerer({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

// The six fields repeat, so a seventh column is bound to ID_BASE_CUSTO again. Names and titles
// carry the position from 0, as in "col0" and "Coluna 0". An empty list gives a grid that has the
// data source but no columns, for tests that add their own.
ui::DataGrid *TestListagem5::grid(const QList<int> &widths)
{
    static const char *fields[] = {"ID_BASE_CUSTO", "PERIODO", "DATA_INICIAL", "DATA_FINAL", "MOD_ABATE", "DESCRICAO"};
    m_grid = new ui::DataGrid;
    m_grid->setDataSource(m_source);
    for (int i = 0; i < widths.size(); ++i) {
        const QString field = QLatin1String(fields[i % 6]);
        m_grid->addColumn(QStringLiteral("col%1").arg(i), field, QStringLiteral("Coluna %1").arg(i), widths.at(i));
    }
    return m_grid;
}

void TestListagem5::columnsTurnThePageAndDropWhatDoesNotFit_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("printed");

    // Columns start at 1 and 10 pixels after the previous one; portrait
    // holds 718 pixels, landscape 1046.
    QTest::newRow("fit exactly in portrait") << QList<int>{300, 300, 97} << false << 3;
    // With widths 300, 300 and 97 the columns start at 1, 311 and 621, and the last ends at 718,
    // just inside portrait. One pixel more ends at 719.
    QTest::newRow("one pixel more turns the page") << QList<int>{300, 300, 98} << true << 3;
    // The fourth column would start at 931 and end at 1131, beyond 1046, so it is dropped. The
    // fifth, 20 wide, would fit in its place but is dropped as well: printing stops at the first
    // column that does not fit.
    QTest::newRow("a wide one and those after it dropped") << QList<int>{300, 300, 300, 200, 20} << true << 3;
    // Starts at 1, 511 and 1021; the last column ends at 1046.
    QTest::newRow("fit exactly in landscape") << QList<int>{500, 500, 25} << true << 3;
}

void TestListagem5::columnsTurnThePageAndDropWhatDoesNotFit()
{
    QFETCH(QList<int>, widths);
    QFETCH(bool, landscape);
    QFETCH(int, printed);
    TF_Listagem5 listing;
    // Read before CriaRelatorio(), which moves the footer when the page turns; the checks below
    // need the design positions.
    const qreal footerDate = listing.QRSysData1().rect.left();
    const qreal footerPage = listing.QRSysData2().rect.left();
    listing.CriaRelatorio(grid(widths), Kind::Grid);

    QCOMPARE(listing.QuickRep().orientation() == QPageLayout::Landscape, landscape);
    QCOMPARE(listing.ColumnHeaderBand1().elements.size(), printed);
    QCOMPARE(listing.DetailBand1().elements.size(), printed);
    // The extra width of landscape, 1046 - 718. The elements on the right side move by it, while
    // QRLabel4 stays at the left edge.
    const int shift = landscape ? 328 : 0;
    QCOMPARE(listing.QRLabel5().rect.left(), 393.0 + shift);
    QCOMPARE(listing.QRSysData1().rect.left(), footerDate + shift);
    QCOMPARE(listing.QRLabel6().rect.left(), 624.0 + shift);
    QCOMPARE(listing.QRSysData2().rect.left(), footerPage + shift);
    QCOMPARE(listing.QRLabel4().rect.left(), 0.0);
    qreal left = 1;
    for (int i = 0; i < printed; ++i) {
        const report::Element &label = listing.ColumnHeaderBand1().elements.at(i);
        const report::Element &text = listing.DetailBand1().elements.at(i);
        QCOMPARE(label.rect.left(), left);
        QCOMPARE(label.rect.width(), qreal(widths.at(i)));
        QCOMPARE(label.text, QStringLiteral("Coluna %1").arg(i));
        QVERIFY(label.font.bold());
        QCOMPARE(text.rect.left(), left);
        // A detail element carries the field's name at this point, not a value from a record.
        QCOMPARE(text.text, m_grid->columns().at(i)->fieldName());
        left += widths.at(i) + 10;
    }
    // The footer's page number stays inside the band.
    QVERIFY(listing.QRSysData2().rect.right() <= listing.QuickRep().printableWidth() + 0.5);
}

void TestListagem5::alignmentAndColumnsByGridKind_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("alignments"); // per column: R or L; '-' not printed

    // ID_BASE_CUSTO (number), PERIODO (text, hidden), DATA_INICIAL (date), MOD_ABATE (number)
    QTest::newRow("data-aware grid: numbers only, hidden printed") << Kind::Grid << "RLLR";
    QTest::newRow("table view: texts and dates too, hidden printed") << Kind::TableView << "RRRR";
    QTest::newRow("banded view: hidden column left out") << Kind::BandedTableView << "R-RR";
}

void TestListagem5::alignmentAndColumnsByGridKind()
{
    QFETCH(Kind, kind);
    QFETCH(QString, alignments);
    // An empty grid from the helper, so that the four columns here can mix numbers, a hidden text
    // and a date.
    ui::DataGrid *g = grid({});
    g->addColumn(QStringLiteral("a"), QStringLiteral("ID_BASE_CUSTO"), QStringLiteral("Código"), 60);
    g->addColumn(QStringLiteral("b"), QStringLiteral("PERIODO"), QStringLiteral("Período"), 60)->setVisible(false);
    g->addColumn(QStringLiteral("c"), QStringLiteral("DATA_INICIAL"), QStringLiteral("Início"), 80);
    g->addColumn(QStringLiteral("d"), QStringLiteral("MOD_ABATE"), QStringLiteral("MOD"), 80);
    TF_Listagem5 listing;
    listing.CriaRelatorio(g, kind);
    int printed = 0;
    // One letter for each grid column, while the bands hold printed columns only, so the element
    // index moves apart from the letter: with "R-RR" the third letter checks element 1. The
    // closing size check catches a hidden column that was printed after all.
    for (const QChar a : alignments) {
        if (a == u'-')
            continue;
        const Qt::Alignment want = a == u'R' ? Qt::AlignRight : Qt::AlignLeft;
        QCOMPARE(listing.ColumnHeaderBand1().elements.at(printed).alignment & Qt::AlignHorizontal_Mask, want);
        QCOMPARE(listing.DetailBand1().elements.at(printed).alignment & Qt::AlignHorizontal_Mask, want);
        ++printed;
    }
    QCOMPARE(listing.DetailBand1().elements.size(), printed);
}

void TestListagem5::gridWithoutDataSetPrintsHeaderAndFooterOnly()
{
    // No data source is set, so the column has no field to show. The detail band must stay empty
    // and the report must still give one page instead of none.
    ui::DataGrid empty;
    empty.addColumn(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("X"), 60);
    TF_Listagem5 listing;
    listing.CriaRelatorio(&empty, Kind::Grid);
    QVERIFY(listing.DetailBand1().elements.isEmpty());
    const report::Document pages = listing.Render();
    QCOMPARE(pages.pageCount(), 1);
}

void TestListagem5::logoOfTheCompanyReadOnce_data()
{
    QTest::addColumn<double>("company");
    QTest::addColumn<bool>("logo");
    QTest::newRow("head office with its logo") << 1.0 << true;
    QTest::newRow("branch without a logo: empty image") << 2.0 << false;
}

void TestListagem5::logoOfTheCompanyReadOnce()
{
    QFETCH(double, company);
    QFETCH(bool, logo);
    DataModule_Library->SetEmpresa(company);
    TF_Listagem5 listing;
    listing.CriaRelatorio(grid({100}), Kind::Grid);
    listing.Render();
    QCOMPARE(listing.QRImage1Tag, 1);
    QCOMPARE(!listing.QRImage1().image.isNull(), logo);
    // Read once: a logo added now does not reach this report.
    exec(m_db, QStringLiteral("update velqa_fis.empresa set logotipo = (select logotipo from velqa_fis.empresa"
                              " where codigo_empresa = 1) where codigo_empresa = 2"));
    // For company 2 the update has just put a logo in the table, so a second read would turn the
    // empty image into a real one. For company 1 the image simply has to survive a second
    // rendering.
    listing.Render();
    QCOMPARE(!listing.QRImage1().image.isNull(), logo);
}

void TestListagem5::pdfHasThePageAndTheTexts()
{
    QVERIFY(m_dir.isValid());
    for (const bool wide : {false, true}) {
        TF_Listagem5 listing;
        // The narrow grid ends at 491 pixels and stays upright. The wide one ends at 901, past the
        // 718 of portrait but within landscape, so its seven columns are printed on a turned page.
        listing.CriaRelatorio(grid(wide ? QList<int>{90, 90, 90, 90, 90, 300, 90} : QList<int>{90, 90, 90, 90, 90}),
                              Kind::Grid);
        listing.QRLabel1().text = QStringLiteral("Listagem Períodos");
        const QString pdf = m_dir.filePath(wide ? QStringLiteral("wide.pdf") : QStringLiteral("narrow.pdf"));
        QCOMPARE(listing.Exporta(pdf), pdf);
        QCOMPARE(pdfPageSize(pdf), wide ? QStringLiteral("842x595") : QStringLiteral("595x842"));
        const QString text = pdfText(pdf);
        for (const QString &expected : {QStringLiteral("Listagem Períodos"), QStringLiteral("VELQA - Sistemas Corporativos"),
                                        QStringLiteral("Emissão:"), QStringLiteral("Página:"), QStringLiteral("Coluna 4"),
                                        QStringLiteral("01/2025"), QStringLiteral("201")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in\n" + text));
        if (!qEnvironmentVariableIsEmpty("VELQA_SCREENSHOT_DIR")) {
            const QString out = qEnvironmentVariable("VELQA_SCREENSHOT_DIR") + (wide ? u"/listagem-wide" : u"/listagem");
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                           QStringLiteral("60"), QStringLiteral("-f"),
                                                           QStringLiteral("1"), QStringLiteral("-l"),
                                                           QStringLiteral("1"), pdf, out});
        }
    }
}

void TestListagem5::mainWindowPrintsItsPeriodsInThePreview()
{
    TF_ParametrosCusteio window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString title;
    int pages = 0;
    QString saved = m_dir.filePath(QStringLiteral("periodos"));
    // Only a request to save gets a path; one to open gets an empty string, as if cancelled. The
    // path has no extension, and the export is expected to add ".xlsx".
    ui::FileDialog::setAnswerer([&](const ui::FileDialog::Request &request) {
        return request.save ? saved : QString();
    });
    // trigger() does not return while the modal preview is open, so what happens inside it is
    // queued beforehand and runs from the preview's own event loop. The results go into the locals
    // above and are checked after the preview has closed.
    QTimer::singleShot(0, &window, [&] {
        auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        preview->NumEdit1->setFocus(); // renders
        QTRY_VERIFY(preview->Executed);
        pages = preview->ppViewer1->pageCount();
        if (!qEnvironmentVariableIsEmpty("VELQA_SCREENSHOT_DIR"))
            preview->grab().save(qEnvironmentVariable("VELQA_SCREENSHOT_DIR") + u"/listagem-preview.png");
        auto *save = preview->findChild<QToolButton *>(QStringLiteral("B_Exporta"));
        QVERIFY(save);
        save->click();
        title = preview->ppViewer1->document().title();
        // Closes the preview; without it trigger() below would not return.
        preview->B_Sair->click();
    });
    window.Imprime1->trigger();
    QVERIFY(pages >= 2); // 96 periods
    QVERIFY(QFile::exists(saved + u".xlsx"));
    // read back by the module's own spreadsheet reader
    const auto book = sheet::Sheet::open(saved + u".xlsx");
    // One row of titles and one for each of the 96 periods.
    QCOMPARE(book->usedRange().rowCount, 1 + 96);
    QStringList titles, texts;
    for (int c = 1; c <= book->usedRange().columnCount; ++c) {
        titles << book->cell(1, c).toString();
        // Row 1 holds the titles, as rows and columns count from 1. Numbers and dates are passed
        // over, so the search below sees texts alone.
        for (int r = 2; r <= book->usedRange().rowCount; ++r)
            if (book->cell(r, c).typeId() == QMetaType::QString)
                texts << book->cell(r, c).toString();
    }
    QVERIFY2(titles.contains(QStringLiteral("Mês Referência")), qPrintable(titles.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("Frigorífico de Suínos Chapecó")));
    const QString workbook = unzipped(saved + u".xlsx", QStringLiteral("xl/workbook.xml"));
    QVERIFY2(workbook.contains(QStringLiteral("name=\"Listagem Parâmetros Custeio\"")), qPrintable(workbook));
}

void TestListagem5::exportWritesNumbersDatesAndTexts()
{
    // The query from init() is replaced by a single made-up row with one value of each sort: a
    // number, a text that needs quoting, a date, a decimal and a null.
    m_query->close();
    m_query->setSql({QStringLiteral("select 201 ID, 'Período \"A\"; 1' TEXTO, timestamp '2026-11-30 00:00:00' DIA,"
                                    " 1234.5 VALOR, cast(null as numeric) VAZIO from dual")});
    m_query->open();
    m_query->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    ui::DataGrid *g = grid({});
    for (const char *f : {"ID", "TEXTO", "DIA", "VALOR", "VAZIO"})
        g->addColumn(QLatin1String(f), QLatin1String(f), QStringLiteral("Título ") + QLatin1String(f), 80);
    TF_Listagem5 listing;
    listing.CriaRelatorio(g, Kind::TableView);
    listing.QRLabel1().text = QStringLiteral("Listagem Teste");

    // A name without an extension is exported as a spreadsheet, and the path returned is the one
    // really written.
    const QString xlsx = listing.Exporta(m_dir.filePath(QStringLiteral("teste")));
    QCOMPARE(xlsx, m_dir.filePath(QStringLiteral("teste.xlsx")));
    // Read back by the module's own spreadsheet reader: a number, a text with
    // quotes and a separator, a date, a number, and nothing.
    const auto book = sheet::Sheet::open(xlsx);
    QCOMPARE(book->usedRange().rowCount, 2);
    QCOMPARE(book->cell(1, 2), QVariant(QStringLiteral("Título TEXTO")));
    // Numbers come back as doubles, so the integer 201 is compared as 201.0.
    QCOMPARE(book->cell(2, 1), QVariant(201.0));
    QCOMPARE(book->cell(2, 2), QVariant(QStringLiteral("Período \"A\"; 1")));
    QCOMPARE(book->cell(2, 3).toDateTime().date(), QDate(2026, 11, 30));
    QCOMPARE(book->cell(2, 4), QVariant(1234.5));
    QVERIFY(!book->cell(2, 5).isValid());
    // Date and number formats are kept in the workbook's style sheet and not in the cells, so the
    // display format of VALOR has to turn up there.
    const QString styles = unzipped(xlsx, QStringLiteral("xl/styles.xml"));
    QVERIFY(styles.contains(QStringLiteral("dd/mm/yyyy")) && styles.contains(QStringLiteral("#,##0.00")));

    const QString csv = listing.Exporta(m_dir.filePath(QStringLiteral("teste.csv")));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // After the three bytes of the byte order mark: semicolons separate the fields, since the
    // comma is the decimal sign. The text holds a quote and a semicolon, so it is wrapped in
    // quotes with the inner ones doubled. 1234.5 is written as 1234,5 without the display format,
    // and the null leaves nothing after the last semicolon.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("Título ID;Título TEXTO;Título DIA;Título VALOR;Título VAZIO\r\n"
                            "201;\"Período \"\"A\"\"; 1\";30/11/2026;1234,5;\r\n"));
}

int main(int argc, char **argv)
{
    // A main of its own in place of QTEST_MAIN, so that the Brazilian locale is already the
    // default when the application and the test object are made.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    TestListagem5 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listagem5.moc"
