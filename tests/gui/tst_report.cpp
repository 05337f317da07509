// The banded report engine: layout into pages, and what reaches a PDF file,
// a printer and a raster image.

#include "Report.h"
#include "RowSource.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// An in-memory row source: one list of column names and, per row, a list of values in the same
// order. The tests hand a report its address through `setRows`, so a `Rows` has to outlive the
// rendering; each test keeps it as a local declared before the report.
class Rows : public RowSource
{
public:
    Rows(QStringList columns, QList<QVariantList> rows)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    {
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &column) const override
    {
        // An unknown column gives index -1, for which `QList::value` returns an invalid QVariant,
        // as it does for a row shorter than the column list. The row index has no such cushion:
        // `at` needs 0 <= row < `rowCount()`.
        return m_rows.at(row).value(m_columns.indexOf(column));
    }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// Rows numbered from 1, in the two columns that `listing` prints. A count of 0 still gives the
// column names, with no rows under them.
Rows numberedRows(int count)
{
    QList<QVariantList> rows;
    // The number goes in as a double, yet `paging` expects it on paper without decimals: row 25
    // has to read "25 Item 25".
    for (int i = 1; i <= count; ++i)
        rows.append({double(i), QStringLiteral("Item %1").arg(i)});
    return Rows({QStringLiteral("NUMERO"), QStringLiteral("NOME")}, rows);
}

// Runs a command-line tool and returns its standard output as text. A tool that is missing, exits
// with an error or takes over 30 seconds gives a warning, not a failure: the caller then gets
// whatever was written, possibly nothing, and its own comparisons fail.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

//! The text of each page of a PDF file, in reading layout.
QStringList pdfPages(const QString &fileName)
{
    // The "-" sends the text to standard output, and `-layout` keeps the columns of a row side by
    // side on one line, which the patterns of the tests rely on.
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. One piece at most is dropped, so a blank last page still counts. `split` returns
    // at least one piece, which makes `last()` valid even on empty output; the result is then an
    // empty list.
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The value that pdfinfo prints after "key:", or an empty string when no line starts with that
// key. The key goes into the pattern unescaped, so it must hold no regular expression characters.
QString pdfInfo(const QString &fileName, const QString &key)
{
    const QString info = run(QStringLiteral("pdfinfo"), {fileName});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

const QFont Small(QStringLiteral("Arial"), 8);

//! A4 portrait, margins 10 mm: 277 mm of height. Header 20 + column header 7
//! + footer 10 leave 240 mm, room for 24 details of 10 mm.
Report listing(const RowSource *rows)
{
    Report r;
    r.setTitle(QStringLiteral("Relação de teste"));
    r.setRows(rows);
    Band &header = r.band(Band::Kind::PageHeader);
    header.height = 20;
    // The width 0 stretches the label to the right edge of the band, so the right-aligned title
    // follows the page size that `pageSetup` sets afterwards.
    header.add(Element::label({0, 5, 0, 8}, QStringLiteral("Relação de teste"),
                              QFont(QStringLiteral("Arial"), 14, QFont::Bold), Qt::AlignRight));
    header.add(Element::hLine(0, 18));
    Band &columns = r.band(Band::Kind::ColumnHeader);
    columns.height = 7;
    columns.background = Qt::lightGray;
    columns.add(Element::label({0, 1, 20, 5}, QStringLiteral("Número"), Small, Qt::AlignRight));
    columns.add(Element::label({30, 1, 60, 5}, QStringLiteral("Nome"), Small));
    Band &detail = r.band(Band::Kind::Detail);
    detail.height = 10;
    // Fields find their values by column name. A source without NUMERO, as in
    // `bandTallerThanPage`, answers this one with an invalid QVariant.
    detail.add(Element::field({0, 1, 20, 5}, QStringLiteral("NUMERO"), Small, Qt::AlignRight));
    detail.add(Element::field({30, 1, 60, 5}, QStringLiteral("NOME"), Small));
    Band &footer = r.band(Band::Kind::PageFooter);
    footer.height = 10;
    footer.add(Element::hLine(0, 0));
    footer.add(Element::label({0, 2, 60, 0}, QStringLiteral("Velqa - Sistemas Corporativos"), Small));
    footer.add(Element::label({120, 2, 15, 0}, QStringLiteral("Emissão:"), Small));
    footer.add(Element::systemText({135, 2, 20, 0}, Element::System::Date, Small));
    // Starts at 150 mm and, with width 0, ends at the band's right edge: 200 mm from the paper's
    // left on A4 portrait. `pageSetup` measures that edge.
    footer.add(Element::systemText({150, 2, 0, 0}, Element::System::PageOfPages, Small, Qt::AlignRight));
    return r;
}

// Copies of the page's text items whose whole text equals the given one, in page order. Wrapped
// text is laid out as one item per line, so it can't be found by its full string. The list may be
// empty: callers check its size before `first()`, or take `value(0)`, which gives a default item.
QList<PageItem> textsOf(const Document::Page &page, const QString &text)
{
    QList<PageItem> found;
    for (const PageItem &item : page) {
        if (item.kind == PageItem::Kind::Text && item.text == text)
            found.append(item);
    }
    return found;
}

} // namespace

// Qt Test runs the slots in the order declared, with `initTestCase` once ahead of them, and
// repeats a test for each row of its `_data` slot. Layout is checked in millimetres on the
// rendered document; text, page size and page ranges are also checked on real PDF files, read back
// with pdftotext and pdfinfo.
class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pdfText();
    void paging_data();
    void paging();
    void pageSetup_data();
    void pageSetup();
    void titleAndSummary_data();
    void titleAndSummary();
    void stretch_data();
    void stretch();
    void bandTallerThanPage();
    void geometry_data();
    void geometry();
    void printerPageRange();
    void rasterPaint();

private:
    // Holds the PDF files until the test object goes. The data rows of one test write to the same
    // file name in turn, so each run must read its file back before the next one starts.
    QTemporaryDir m_dir;
};

void TestReport::initTestCase()
{
    // The expected texts are Brazilian: 05/03/2024 for a date, 1.234,50 for a number. `QLocale()`
    // in the format function of `pdfText` picks up this default, so the machine's own locale must
    // not decide it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

void TestReport::pdfText()
{
    // One date at midnight and one with a time, because they print differently: the first as the
    // date alone, the second with 14:30:00 after it. The missing VALOR of the second row puts a
    // null value through the format function.
    const Rows rows({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("VALOR")},
                    {{1.0, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1234.5},
                     {12.0, QDateTime(QDate(2024, 3, 6), QTime(14, 30)), QVariant()}});
    Report r;
    r.setRows(&rows);
    Band &header = r.band(Band::Kind::PageHeader);
    header.height = 20;
    Element &company = header.add(Element::label({0, 2, 100, 0}, QStringLiteral("Empresa:"), Small));
    company.name = QStringLiteral("lbEmpresa");
    Band &detail = r.band(Band::Kind::Detail);
    detail.height = 5;
    detail.add(Element::field({0, 0, 10, 5}, QStringLiteral("CODIGO"), Small, Qt::AlignRight));
    detail.add(Element::field({20, 0, 40, 5}, QStringLiteral("DATA"), Small));
    Element &value = detail.add(Element::field({70, 0, 30, 5}, QStringLiteral("VALOR"), Small, Qt::AlignRight));
    // The function receives the raw value, null included, and its result is what gets printed:
    // 1234.5 becomes "1.234,50" and the null becomes "(nada)".
    value.format = [](const QVariant &v) { return v.isNull() ? QStringLiteral("(nada)") : QLocale().toString(v.toDouble(), 'f', 2); };
    Band &footer = r.band(Band::Kind::PageFooter);
    footer.height = 5;
    footer.add(Element::systemText({0, 0, 60, 0}, Element::System::DateTime, Small));
    footer.add(Element::systemText({100, 0, 0, 0}, Element::System::PageNumber, Small, Qt::AlignRight));

    // Users set a label's caption through its name before rendering.
    r.element(QStringLiteral("lbEmpresa"))->text = QStringLiteral("Empresa: FRIGORÍFICO MODELO");
    // A name that no element bears gives a null pointer.
    QCOMPARE(r.element(QStringLiteral("nenhum")), nullptr);

    const QString file = m_dir.filePath(QStringLiteral("text.pdf"));
    QVERIFY(r.render().writePdf(file));
    const QStringList pages = pdfPages(file);
    QCOMPARE(pages.size(), 1);
    const QString text = pages.first();
    QVERIFY2(text.contains(QStringLiteral("Empresa: FRIGORÍFICO MODELO")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+05/03/2024\\s+1.234,50"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b12\\s+06/03/2024 14:30:00\\s+\\(nada\\)"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\s+1\\s*$"),
                                             QRegularExpression::MultilineOption)));
}

void TestReport::paging_data()
{
    // `firstRowOfPage` holds the number of the first row on each page, so its length is also the
    // expected page count. With 24 rows to a page, 49 rows start pages at 1, 25 and 49. A 0 stands
    // for a page without rows.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("firstRowOfPage");

    QTest::newRow("no rows: one page all the same") << 0 << QList<int>{0};
    QTest::newRow("one full page") << 24 << QList<int>{1};
    QTest::newRow("one row more") << 25 << QList<int>{1, 25};
    QTest::newRow("three pages") << 49 << QList<int>{1, 25, 49};
}

void TestReport::paging()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, firstRowOfPage);

    const Rows source = numberedRows(rows);
    const QString file = m_dir.filePath(QStringLiteral("paging.pdf"));
    QVERIFY(listing(&source).render().writePdf(file));
    const QStringList pages = pdfPages(file);
    // Must come before the loop, which indexes `firstRowOfPage` by the pages found in the file.
    QCOMPARE(pages.size(), firstRowOfPage.size());

    const QString count = QString::number(pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QString &text = pages.at(p);
        QVERIFY2(text.contains(QStringLiteral("Relação de teste")), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Número\\s+Nome"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Velqa - Sistemas Corporativos\\s+Emissão:\\s+%1")
                                                     .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))));
        QVERIFY2(text.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(count)), qPrintable(text));

        // The detail rows of this page, in order, and no other.
        const int first = firstRowOfPage.at(p);
        // A page ends one row before the next page's first, and the last page ends at the last
        // row. With 25 rows, page one runs from 1 to 24 and page two from 25 to 25.
        const int last = p + 1 < pages.size() ? firstRowOfPage.at(p + 1) - 1 : rows;
        QStringList expected, found;
        // For the report without rows `first` and `last` are both 0; the test `i >= 1` keeps the
        // loop from expecting an "Item 0".
        for (int i = first; i >= 1 && i <= last; ++i)
            expected << QStringLiteral("%1 Item %1").arg(i);
        // Matches lines made up of a number and an item name and nothing else, so headers and
        // footers stay out and a row that is missing, repeated or out of order shows up in the
        // comparison.
        const QRegularExpression detail(QStringLiteral("^\\s*(\\d+)\\s+(Item \\d+)\\s*$"),
                                        QRegularExpression::MultilineOption);
        for (const auto &m : detail.globalMatch(text))
            found << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        QCOMPARE(found, expected);
    }
}

void TestReport::pageSetup_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QString>("pdfSize");
    QTest::addColumn<qreal>("printableWidth");

    // The printable width is the paper's less two margins of 10 mm: 210 - 20 = 190, 297 - 20 = 277
    // and, for Letter, 215.9 - 20 = 195.9. The PDF size is in points of 1/72 inch, so 210 mm gives
    // 595. The widths are written with a decimal point because the column's type is `qreal`.
    QTest::newRow("A4 portrait") << QPageSize::A4 << QPageLayout::Portrait << "595 x 842 pts (A4)" << 190.0;
    QTest::newRow("A4 landscape") << QPageSize::A4 << QPageLayout::Landscape << "842 x 595 pts (A4)" << 277.0;
    QTest::newRow("Letter portrait") << QPageSize::Letter << QPageLayout::Portrait << "612 x 792 pts (letter)" << 195.9;
}

void TestReport::pageSetup()
{
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QString, pdfSize);
    QFETCH(qreal, printableWidth);

    const Rows rows = numberedRows(3);
    Report r = listing(&rows);
    r.setPageSize(QPageSize(size));
    r.setOrientation(orientation);
    // Compares in whole tenths of a millimetre, which leaves rounding in the last digits out of
    // it.
    QCOMPARE(qRound(r.printableWidth() * 10), qRound(printableWidth * 10));

    const QString file = m_dir.filePath(QStringLiteral("setup.pdf"));
    QVERIFY(r.render().writePdf(file));
    QCOMPARE(pdfInfo(file, QStringLiteral("Page size")), pdfSize);
    // The page number is right-aligned to the band, whatever its width.
    const Document doc = r.render();
    const PageItem pageOf = textsOf(doc.page(0), QStringLiteral("Página 1 de 1")).value(0);
    // Item positions count from the paper's edge, not from the margin, hence the 10 mm added: 190
    // + 10 = 200 mm on A4 portrait.
    QCOMPARE(qRound(pageOf.rect.right() * 10), qRound((printableWidth + 10) * 10));
}

void TestReport::titleAndSummary_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");

    // A 10 mm title leaves room for 23 details on the first page.
    QTest::newRow("summary fits below the last row") << 22 << 1;
    // 23 rows take all 230 mm and leave nothing for the 10 mm summary. With 22 rows exactly 10 mm
    // are left, and the summary must use them.
    QTest::newRow("summary moves to a page of its own") << 23 << 2;
}

void TestReport::titleAndSummary()
{
    QFETCH(int, rows);
    QFETCH(int, pages);

    const Rows source = numberedRows(rows);
    Report r = listing(&source);
    r.band(Band::Kind::Title).height = 10;
    r.band(Band::Kind::Title).add(Element::label({0, 2, 0, 0}, QStringLiteral("Título"), Small));
    r.band(Band::Kind::Summary).height = 10;
    r.band(Band::Kind::Summary).add(Element::label({0, 2, 0, 0}, QStringLiteral("Fim"), Small));

    const Document doc = r.render();
    QCOMPARE(doc.pageCount(), pages);
    const Document::Page &first = doc.page(0);
    // The same page as `first` when there is one. The page count has been checked by now, so the
    // index is valid.
    const Document::Page &last = doc.page(pages - 1);
    // The title once, between the page header and the column header.
    QCOMPARE(textsOf(first, QStringLiteral("Título")).size(), 1);
    // By the band heights the tops lie at 15 mm for the page header's text, 10 + 20 + 2 = 32 mm
    // for the title and 10 + 20 + 10 + 1 = 41 mm for the column header.
    const qreal title = textsOf(first, QStringLiteral("Título")).first().rect.top();
    QVERIFY(title > textsOf(first, QStringLiteral("Relação de teste")).first().rect.top());
    QVERIFY(title < textsOf(first, QStringLiteral("Nome")).first().rect.top());
    // The summary once, after the last row, above the footer.
    QCOMPARE(textsOf(last, QStringLiteral("Fim")).size(), 1);
    const qreal end = textsOf(last, QStringLiteral("Fim")).first().rect.top();
    // With two pages the summary stands alone on the second, where there is no row to compare it
    // with and `first()` would have an empty list.
    if (pages == 1)
        QVERIFY(end > textsOf(last, QStringLiteral("Item %1").arg(rows)).first().rect.top());
    QVERIFY(end < textsOf(last, QStringLiteral("Emissão:")).first().rect.top());
    for (int p = 1; p < pages; ++p)
        QCOMPARE(textsOf(doc.page(p), QStringLiteral("Título")).size(), 0);
}

void TestReport::stretch_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::newRow("stretching text grows the band") << true;
    QTest::newRow("fixed text is cut at its frame") << false;
}

void TestReport::stretch()
{
    QFETCH(bool, stretch);

    // The closing "FIM" appears on paper only if the last line of the text was drawn.
    const QString longText = QStringList(40, QStringLiteral("palavra")).join(QLatin1Char(' ')) + QStringLiteral(" FIM");
    const Rows rows({QStringLiteral("NOME"), QStringLiteral("DESCRICAO")},
                    {{QStringLiteral("primeira"), longText},
                     {QStringLiteral("segunda"), QStringLiteral("curta")},
                     {QStringLiteral("terceira"), QVariant()},
                     {QStringLiteral("quarta"), QStringLiteral("curta")}});
    Report r;
    r.setRows(&rows);
    Band &detail = r.band(Band::Kind::Detail);
    detail.height = 4;
    detail.add(Element::field({0, 0, 30, 4}, QStringLiteral("NOME"), Small));
    Element &description = detail.add(Element::field({40, 0, 50, 4}, QStringLiteral("DESCRICAO"), Small));
    description.wordWrap = true;
    description.stretch = stretch;

    const Document doc = r.render();
    QCOMPARE(doc.pageCount(), 1);
    const Document::Page &page = doc.page(0);
    const PageItem first = textsOf(page, QStringLiteral("primeira")).value(0);
    const PageItem second = textsOf(page, QStringLiteral("segunda")).value(0);
    // Short and empty texts keep the band's own height.
    const qreal third = textsOf(page, QStringLiteral("terceira")).value(0).rect.top();
    const qreal fourth = textsOf(page, QStringLiteral("quarta")).value(0).rect.top();
    QCOMPARE(third - second.rect.top(), 4.0);
    QCOMPARE(fourth - third, 4.0);
    QList<PageItem> lines;
    for (const PageItem &item : page) {
        // Picks the description's lines by position: the field starts 40 mm to the right of the
        // name, and the first row ends where the second begins. The descriptions of later rows
        // share the left edge but lie no higher than the second row's top.
        if (item.rect.left() == first.rect.left() + 40 && item.rect.top() < second.rect.top())
            lines.append(item);
    }

    if (stretch) {
        QVERIFY(lines.size() >= 5);
        QCOMPARE(lines.last().text.right(3), QStringLiteral("FIM"));
        QStringList words;
        for (const PageItem &line : lines) {
            // The field runs from 40 to 90 mm, measured from the name's left edge; the tiny
            // allowance is for floating-point rounding.
            QVERIFY(line.rect.right() <= first.rect.left() + 90 + 1e-6);
            words += line.text.split(QLatin1Char(' '));
        }
        // Joining the lines with single spaces must give back the original text, so a word lost,
        // repeated or split at a line break fails here, and so does a space left at the end of a
        // line.
        QCOMPARE(words.join(QLatin1Char(' ')), longText);
        // The next row starts right below the last line of the wrapped text.
        QCOMPARE(second.rect.top(), lines.last().rect.bottom());
    } else {
        // Two lines of 8 pt type need more than 5.6 mm, so a 4 mm frame holds one. The cut text
        // must not push the second row down either.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(second.rect.top(), first.rect.top() + 4);
    }

    // The same on paper: all words of the stretched text, one line otherwise.
    const QString file = m_dir.filePath(QStringLiteral("stretch.pdf"));
    QVERIFY(doc.writePdf(file));
    const QString text = pdfPages(file).value(0);
    // How many words fit on the single line depends on the font at hand, so the count comes from
    // the layout itself; paper and layout must agree.
    QCOMPARE(text.count(QStringLiteral("palavra")), stretch ? 40 : lines.first().text.count(QStringLiteral("palavra")));
    QCOMPARE(text.contains(QStringLiteral("FIM")), stretch);
}

void TestReport::bandTallerThanPage()
{
    // A stretched detail taller than a page goes on a page of its own instead
    // of pushing itself on to new pages for ever.
    const QString huge = QStringList(3000, QStringLiteral("texto")).join(QLatin1Char(' '));
    const Rows rows({QStringLiteral("NOME"), QStringLiteral("DESCRICAO")},
                    {{QStringLiteral("a"), QStringLiteral("curta")}, {QStringLiteral("b"), huge}, {QStringLiteral("c"), QStringLiteral("curta")}});
    Report r = listing(&rows);
    Element &description = r.band(Band::Kind::Detail).add(Element::field({100, 1, 50, 5}, QStringLiteral("DESCRICAO"), Small));
    description.wordWrap = description.stretch = true;

    const Document doc = r.render();
    // Row "a" stays on the first page, "b" doesn't fit below it and gets the second, and "c" finds
    // no room after it and starts the third.
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(textsOf(doc.page(1), QStringLiteral("b")).size(), 1);
    QCOMPARE(textsOf(doc.page(2), QStringLiteral("c")).size(), 1);
}

void TestReport::geometry_data()
{
    QTest::addColumn<Report::Unit>("unit");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("expected");  // millimetres on the paper

    // Band at 10 mm from the top, margins 10 mm (band width 190 mm).
    QTest::newRow("millimetres") << Report::Unit::Millimetre << QRectF(25.4, 5, 50, 4) << QRectF(35.4, 15, 50, 4);
    // A report pixel is 1/96 inch: 96 px are 25.4 mm, plus the 10 mm margin 35.4; 48 px are 12.7
    // mm, giving 22.7; 192 px are 50.8 mm and 24 px are 6.35 mm.
    QTest::newRow("report pixels") << Report::Unit::Pixel << QRectF(96, 48, 192, 24) << QRectF(35.4, 22.7, 50.8, 6.35);
    // The band ends at 10 + 190 = 200 mm and the label starts at 160, which leaves a width of 40.
    QTest::newRow("width 0 reaches the band's edge") << Report::Unit::Millimetre << QRectF(150, 0, 0, 5) << QRectF(160, 10, 40, 5);
    QTest::newRow("... in pixels too") << Report::Unit::Pixel << QRectF(0, 0, 0, 19) << QRectF(10, 10, 190, 5.03);
}

void TestReport::geometry()
{
    QFETCH(Report::Unit, unit);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, expected);

    Report r(unit);
    Band &header = r.band(Band::Kind::PageHeader);
    // Higher than the lowest bottom edge among the data rows, 48 + 24 = 72, so the band encloses
    // each of the rectangles. The report gets no rows: its page header alone has to make a page.
    header.height = 100;
    header.add(Element::label(rect, QStringLiteral("x"), Small));
    const PageItem item = textsOf(r.render().page(0), QStringLiteral("x")).value(0);
    // A tolerance in millimetres, wide enough for the rounded figures of the data: 19 px are 5.027
    // mm, written there as 5.03.
    const auto near = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
    QVERIFY2(near(item.rect.x(), expected.x()) && near(item.rect.y(), expected.y())
                 && near(item.rect.width(), expected.width()) && near(item.rect.height(), expected.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(item.rect.x()).arg(item.rect.y()).arg(item.rect.width()).arg(item.rect.height())));
}

void TestReport::printerPageRange()
{
    // The pages chosen in the print dialog are the ones printed.
    const Rows rows = numberedRows(60);
    const Document doc = listing(&rows).render();
    // 60 rows at 24 to a page: 24, 24 and 12.
    QCOMPARE(doc.pageCount(), 3);

    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file takes the same path through `QPrinter` without needing a real
    // printer, and lets the result be read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir.filePath(QStringLiteral("range.pdf"));
    printer.setOutputFileName(file);
    // `print` is given no range of its own; it travels in the printer object, where a print dialog
    // would leave it.
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
    QVERIFY(doc.print(printer));

    const QStringList pages = pdfPages(file);
    QCOMPARE(pages.size(), 1);
    // The page keeps its number and the total of the whole document, though it is the single page
    // in the file. Item 25 is the first row of page two.
    QVERIFY(pages.first().contains(QStringLiteral("Página 2 de 3")));
    QVERIFY(pages.first().contains(QStringLiteral("Item 25")));
}

void TestReport::rasterPaint()
{
    // On a raster device at 96 dpi the items land at their millimetres:
    // a red picture 10 mm from the corner, the grey column header below it.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const Rows rows = numberedRows(1);
    Report r = listing(&rows);
    // The frame covers 10 to 30 mm across and 10 to 20 mm down on the paper. At 96 dpi the
    // picture's own 4 pixels would span about 1 mm, so red in the middle of the frame takes
    // scaling.
    r.band(Band::Kind::PageHeader).add(Element::picture({0, 0, 20, 10}, red));

    const Document doc = r.render();
    // A4 at 96 dpi, 794 by 1123 pixels.
    QImage page(qRound(210 / 25.4 * 96), qRound(297 / 25.4 * 96), QImage::Format_RGB32);
    // `paintPage` gets a painter and a page number, no resolution, so the image has to carry it:
    // 96 dpi is 3780 dots per metre. With another value the items would miss the points probed
    // below.
    page.setDotsPerMeterX(qRound(96 / 0.0254));
    page.setDotsPerMeterY(qRound(96 / 0.0254));
    // A new QImage has undefined contents, and the checks outside the items need a white ground.
    page.fill(Qt::white);
    QPainter painter(&page);
    doc.paintPage(painter, 0);
    painter.end();

    const auto at = [&](qreal xMm, qreal yMm) { return page.pixelColor(qRound(xMm / 25.4 * 96), qRound(yMm / 25.4 * 96)); };
    QCOMPARE(at(20, 15), QColor(Qt::red));
    // Left of the 10 mm margin, so the picture must not spill over it.
    QCOMPARE(at(8, 15), QColor(Qt::white));
    // Half a millimetre into the band and above its captions, which start at 31 mm, so the probe
    // meets background and not a letter.
    QCOMPARE(at(100, 30.5), QColor(Qt::lightGray));  // column header band, 30 to 37 mm
    // Just below the band, in the first detail row, well to the right of where its short name
    // ends.
    QCOMPARE(at(100, 38), QColor(Qt::white));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
