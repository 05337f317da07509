// The spreadsheet readers: one workbook saved by LibreOffice in each format
// must read the same; texts split over records; csv conventions; files that
// are broken, hostile or not spreadsheets give a SheetError naming the file.

#include "Sheet.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <functional>

using sheet::CellType;
using sheet::Format;
using sheet::Sheet;
using sheet::SheetError;

namespace {

// The source directory is joined in as a literal at compile time, so the tests run from any
// working directory.
QString fixture(const QString &name)
{
    return QStringLiteral(VELQA_SOURCE_DIR "/tests/data/sheets/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    // qFatal ends the run because QFAIL returns without a value and can't be used in a function
    // that returns bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

using Parts = QList<QPair<QString, QByteArray>>;

// Builds the archive in memory and writes the parts in list order. That order matters: the limits
// test looks for the sheet as the last entry.
QByteArray zipOf(const Parts &parts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create zip");
    for (const auto &[name, content] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            qFatal("cannot add %s", qPrintable(name));
        file.write(content);
        // An archive takes one open entry at a time, so each is closed before the next one starts.
        file.close();
    }
    // Closing writes the index at the end of the archive; returning the bytes earlier would give a
    // broken zip.
    zip.close();
    return bytes;
}

// A minimal xlsx whose first sheet's <sheetData> holds the given rows.
QByteArray xlsxWith(const QByteArray &sheetData, const QByteArray &sharedStrings = {})
{
    // The workbook lists a chart sheet first, so a reader must look at the relationship type to
    // find the cells. The worksheet's target is absolute and contains "..", which has to be
    // resolved to xl/worksheets/sheet1.xml.
    Parts parts{
        {"[Content_Types].xml", R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Grafico" sheetId="2" r:id="rC"/><sheet name="A" sheetId="1" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/><Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/../worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + sheetData + "</sheetData></worksheet>"},
    };
    // Without shared strings the part is left out altogether, and the sheet stays the last entry
    // of the zip.
    if (!sharedStrings.isEmpty())
        parts.append({"xl/sharedStrings.xml", R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sharedStrings + "</sst>"});
    return zipOf(parts);
}

// A minimal ods whose first table holds the given rows.
QByteArray odsWith(const QByteArray &rows)
{
    return zipOf({
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", R"(<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="A">)"
                            + rows + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    });
}

// UTC on purpose: QDateTime compares points in time, so a local time here would make the result
// depend on the machine's time zone.
QVariant date(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // Types are compared first because QVariant may convert between numbers when comparing; a 1.0
    // must not pass for true, nor the text "1003" for the number.
    if (actual.metaType() != expected.metaType())
        return false;
    // The tolerance is relative, so an expected 0 is matched by an exact 0 and nothing near it.
    if (expected.metaType().id() == QMetaType::Double)
        return qFuzzyCompare(actual.toDouble(), expected.toDouble());
    return actual == expected;
}

QString show(const QVariant &v)
{
    // The type name is part of the text, otherwise a failure could read "1003, expected 1003".
    return v.isValid() ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString())
                       : QStringLiteral("empty");
}

// Compares a used range cell by cell with the expected rows (an invalid
// QVariant: an empty cell).
void compareRows(const Sheet &sheet, const QList<QVariantList> &rows)
{
    // A failing check leaves this helper but not its caller: the test is marked failed and its
    // remaining lines still run.
    QCOMPARE(sheet.usedRange().rowCount, rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            // cell() counts from 1 inside the used range, the lists from 0. Columns beyond an
            // expected row are not looked at, which is why workbook() and others check columnCount
            // themselves.
            const QVariant actual = sheet.cell(r + 1, c + 1);
            if (!sameValue(actual, rows[r][c]))
                QFAIL(qPrintable(QStringLiteral("cell (%1,%2): %3, expected %4")
                                     .arg(r + 1).arg(c + 1).arg(show(actual), show(rows[r][c]))));
        }
    }
}

// Reads from memory under a made-up name. Its ending names no spreadsheet format, and
// damagedFilesNeverCrash() expects to find the name in the error messages.
std::unique_ptr<Sheet> read(const QByteArray &bytes, const sheet::Limits &limits = {})
{
    return Sheet::fromData(bytes, QStringLiteral("teste.dat"), limits);
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbook_data();
    void workbook();
    void textsAcrossRecords_data();
    void textsAcrossRecords();
    void csv_data();
    void csv();
    void xlsxCells();
    void odsRepeats();
    void badFiles_data();
    void badFiles();
    void limits_data();
    void limits();
    void damagedFilesNeverCrash_data();
    void damagedFilesNeverCrash();
};

void TestSheet::workbook_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Format>("format");
    QTest::newRow("xls") << "precos.xls" << Format::Xls;
    QTest::newRow("xlsx") << "precos.xlsx" << Format::Xlsx;
    QTest::newRow("ods") << "precos.ods" << Format::Ods;
    QTest::newRow("csv") << "precos.csv" << Format::Csv;
}

// One workbook (precos.fods) saved in each format: titles at B2, a text code
// with blanks, a formula for every result kind, dates, a boolean, an empty
// row and column gaps; a second sheet further out that must not count.
void TestSheet::workbook()
{
    QFETCH(QString, file);
    QFETCH(Format, format);
    const auto sheet = Sheet::open(fixture(file));
    // Checked before the cells, as the expected values below differ for csv.
    QCOMPARE(sheet->format(), format);

    const sheet::UsedRange range = sheet->usedRange();
    // The range's origin counts from 0, so B2 is row 1, column 1, whereas cell() counts from 1.
    QCOMPARE(range.firstRow, 1);
    QCOMPARE(range.firstColumn, 1);
    // Columns B to G. The sixth is there because of "fim" alone, which sits in one row near the
    // end.
    QCOMPARE(range.columnCount, 6);

    const QVariant none;
    const bool csv = format == Format::Csv;
    // The csv file holds what the cells showed: dates, booleans and
    // percentages as text; a quoted "1003" reads as a number, as spreadsheet
    // programs read it.
    const QVariant validity1 = csv ? QVariant("15/01/2026") : date(2026, 1, 15);
    const QVariant validity2 = csv ? QVariant("01/02/2026 10:30") : date(2026, 2, 1, 10, 30);
    const QVariant yes = csv ? QVariant("TRUE") : QVariant(true);
    const QVariant no = csv ? QVariant("FALSE") : QVariant(false);
    // The empty fourth row lies between filled ones and has to keep its place. "13%" is 0.125 as
    // displayed, so the csv has lost the exact value.
    compareRows(*sheet, {
        {"Código", "Descrição", "Preço", "Validade", "Ativo", none},
        {1001.0, "Picanha", 45.9, validity1, yes, none},
        {" 1002 ", "Alcatra maturação", 91.8, validity2, no, none},
        {none, none, none, none, none, none},
        {csv ? QVariant(1003.0) : QVariant("1003"), "Fraldinha", "#DIV/0!", none, none, none},
        {1004.0, "Picanha especial", csv ? QVariant("13%") : QVariant(0.125), none, none, none},
        {1005.0, none, -3.75, none, none, "fim"},
        {1006.0, yes, 50.49, none, none, none},
    });
    // The same "#DIV/0!" is an error in the workbook formats, but csv has no way to tell it from
    // typed text.
    QCOMPARE(sheet->type(5, 3), csv ? CellType::Text : CellType::Error);
    // Outside the range.
    QVERIFY(!sheet->cell(0, 1).isValid());
    // The range has 8 rows and 6 columns, so row 9 and column 7 are the first positions outside.
    QVERIFY(!sheet->cell(9, 1).isValid());
    QVERIFY(!sheet->cell(1, 7).isValid());
}

void TestSheet::textsAcrossRecords_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "textos.xls";
    QTest::newRow("xlsx") << "textos.xlsx";
    QTest::newRow("ods") << "textos.ods";
}

// 400 distinct texts, a third with characters beyond Latin-1: in the xls the
// shared strings run over several CONTINUE records, which change between one
// and two bytes a character.
void TestSheet::textsAcrossRecords()
{
    QFETCH(QString, file);
    const auto sheet = Sheet::open(fixture(file));
    QCOMPARE(sheet->usedRange().rowCount, 400);
    QCOMPARE(sheet->usedRange().columnCount, 1);
    for (int i = 1; i <= 400; ++i) {
        // Number 150 gives "Produto 0150 ... lote 050", since 150 * 7 % 1000 is 50 padded to three
        // digits. A text taken from the wrong index shows up at once.
        QString expected = QStringLiteral("Produto %1 corte especial de exportação lote %2")
                               .arg(i, 4, 10, QLatin1Char('0'))
                               .arg(i * 7 % 1000, 3, 10, QLatin1Char('0'));
        // The dash and the curly quotes are outside Latin-1, so every third text needs two bytes a
        // character.
        if (i % 3 == 0)
            expected += QStringLiteral(" — “premium”");
        QCOMPARE(sheet->cell(i, 1).toString(), expected);
    }
}

void TestSheet::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QVariantList>>("rows");
    const QVariant none;

    // A doubled quote inside quotes is one quote, and a line break there belongs to the cell, not
    // to the row structure. The quoted "1002" still reads as a number.
    QTest::newRow("Windows-1252, ';', decimal comma, quotes")
        << QByteArray("C\xf3" "digo;Descri\xe7\xe3o;Pre\xe7o\r\n"
                      "1001;\"Picanha \"\"A\"\"\r\nmaturada\";1.234,56\r\n"
                      "\"1002\";Alcatra;45,9\r\n")
        << QList<QVariantList>{{"Código", "Descrição", "Preço"},
                               {1001.0, "Picanha \"A\"\r\nmaturada", 1234.56},
                               {1002.0, "Alcatra", 45.9}};
    // In this file the comma groups thousands, as in "1,234.50". "7,5" has a single digit after
    // it, which is no group, so 7.5 is expected.
    QTest::newRow("UTF-8 with BOM, ',', decimal point")
        << QByteArray("\xef\xbb\xbf" "código,preço\n1,\"1,234.50\"\n2,-1.5E+03\n3,\"7,5\"\n")
        << QList<QVariantList>{{"código", "preço"}, {1.0, 1234.5}, {2.0, -1500.0}, {3.0, 7.5}};
    // Either mark could be grouping or decimal here. The ';' file takes the comma as decimal, so
    // 1.234 is one thousand two hundred thirty-four and 1,234 is a little over one.
    QTest::newRow("three digits after one mark follow the file's convention")
        << QByteArray("a;b\n1.234;1,234\n")
        << QList<QVariantList>{{"a", "b"}, {1234.0, 1.234}};
    // The first column is empty throughout and falls outside the range, so "x" is in column 1; the
    // blank line in the middle still counts as a row.
    QTest::newRow("gaps and an empty line")
        << QByteArray(";x\n\n;;y\n")
        << QList<QVariantList>{{"x", none}, {none, none}, {none, "y"}};
    // Surrounding blanks are kept and prevent a number: " 7" stays text.
    QTest::newRow("not numbers stay text")
        << QByteArray("1.2.3;12a;- ;1,23,4; 7\n")
        << QList<QVariantList>{{"1.2.3", "12a", "- ", "1,23,4", " 7"}};
    // The length is given explicitly because UTF-16 puts a zero byte after each of these
    // characters, where a plain C string would end. The mark fits a little-endian machine, which
    // stores the literal in that order.
    QTest::newRow("tab separated, UTF-16 with BOM")
        << (QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(u"a\tb\r\n1\t2,5\r\n"), 22))
        << QList<QVariantList>{{"a", "b"}, {1.0, 2.5}};
}

void TestSheet::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QVariantList>, rows);
    const auto sheet = read(bytes);
    QCOMPARE(sheet->format(), Format::Csv);
    compareRows(*sheet, rows);
}

// What LibreOffice does not write: cells without references, inline and
// shared strings with escapes, a formula saved without its result, a formula
// text result; the first sheet is a chart sheet and is passed over.
void TestSheet::xlsxCells()
{
    // A cell or row without a reference follows the one before: after C3 come D3 and E3, and the
    // second row is row 4. The shared index 1 is the second string, whose phonetic reading must
    // not be added to "um".
    const auto sheet = read(xlsxWith(
        R"(<row r="3"><c r="C3" t="s"><v>1</v></c><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c><f>A1*2</f></c></row>)"
        R"(<row><c r="C4" t="str"><f>D1</f><v>texto_x000D_</v></c><c t="e"><v>#N/A</v></c><c t="b"><v>1</v></c></row>)",
        R"(<si><t>zero</t></si><si><r><t>um</t></r><rPh><t>fonética</t></rPh></si>)"));
    QCOMPARE(sheet->format(), Format::Xlsx);
    const sheet::UsedRange range = sheet->usedRange();
    // Both origins come from the reference C3, counted from 0.
    QCOMPARE(range.firstRow, 2);
    QCOMPARE(range.firstColumn, 2);
    QCOMPARE(range.columnCount, 3);
    compareRows(*sheet, {{"um", "inline", QVariant()}, {"texto\r", "#N/A", true}});
    // cell() returns an invalid QVariant here just as for an empty cell; type() is what tells a
    // formula without a result apart, and the cell is included in the count below.
    QCOMPARE(sheet->type(1, 3), CellType::NoResult);
    QCOMPARE(sheet->cellCount(), 6);
}

// Repeated rows and cells: empty repeats only move on, filled ones repeat
// their value.
void TestSheet::odsRepeats()
{
    const auto sheet = read(odsWith(
        R"(<table:table-row table:number-rows-repeated="1000000"><table:table-cell table:number-columns-repeated="16000"/></table:table-row>)"
        R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="3"/>)"
        R"(<table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>a<text:s text:c="2"/>b</text:p><text:p>c</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="time" office:time-value="PT36H30M00S"/></table:table-row>)"
        R"(<table:table-row table:number-rows-repeated="1048000"><table:table-cell/></table:table-row>)"));
    const sheet::UsedRange range = sheet->usedRange();
    // The million empty rows move the position without being stored, and the 1048000 empty ones at
    // the end must not widen the range.
    QCOMPARE(range.firstRow, 1000000);
    QCOMPARE(range.firstColumn, 3);
    QCOMPARE(range.rowCount, 2);
    QCOMPARE(range.columnCount, 3);
    // Two repeated rows with three filled cells each; the empty repeats are not counted.
    QCOMPARE(sheet->cellCount(), 6);
    // 36 h 30 min is one day and 12:30 counted from 30 December 1899, which gives the 31st at
    // 12:30.
    const QVariant time = date(1899, 12, 31, 12, 30);
    compareRows(*sheet, {{"a  b\nc", "a  b\nc", time}, {"a  b\nc", "a  b\nc", time}});
}

void TestSheet::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray xls = fixtureBytes("precos.xls");
    QTest::newRow("empty") << QByteArray() << "está vazio";
    // The length is needed because the bytes contain zeros.
    QTest::newRow("an image") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "não é uma planilha";
    QTest::newRow("a zip of something else") << zipOf({{"word/document.xml", "<w/>"}}) << "não é uma planilha";
    QTest::newRow("a text document") << zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"}})
                                     << "não é uma planilha";
    QTest::newRow("xls truncated") << xls.left(xls.size() / 2) << "truncado ou corrompido";
    QTest::newRow("xlsx truncated") << fixtureBytes("precos.xlsx").chopped(100) << "truncado ou corrompido";
    QTest::newRow("ods truncated") << fixtureBytes("precos.ods").left(3000) << "truncado ou corrompido";
    // The message names the line where the quote opens, not the end of the data where the reader
    // notices it.
    QTest::newRow("csv with an open quote") << QByteArray("a;b\n1;\"x\n2;y\n") << "aspas abertas na linha 2";

    // A LABELSST record whose length claims more than the stream holds.
    QByteArray lying = xls;
    const qsizetype label = lying.indexOf(QByteArray("\xfd\x00\x0a\x00", 4));
    // Stops if the record isn't found: with -1 the two writes below would change bytes at the
    // start of the file instead.
    QVERIFY(label > 0);
    // The length is stored low byte first, so the two writes turn 10 into 65520.
    lying[label + 2] = '\xf0';
    lying[label + 3] = '\xff';
    QTest::newRow("xls record longer than its stream") << lying << "truncado ou corrompido";

    // The workbook's BOF says Excel 5.0.
    QByteArray biff5 = xls;
    const qsizetype bof = biff5.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    QVERIFY(bof > 0);
    // This is the high byte of the version field: 0x0600 becomes 0x0500.
    biff5[bof + 5] = '\x05';
    QTest::newRow("Excel 5.0") << biff5 << "versão antiga do Excel";

    QTest::newRow("xls with a password") << fixtureBytes("senha.xls") << "protegido por senha";
    QTest::newRow("ods with a password") << fixtureBytes("senha.ods") << "protegido por senha";
    // The index counts from 0 and the message from 1, so index 5 is reported as text 6.
    QTest::newRow("xlsx with a bad shared string index")
        << xlsxWith(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)", "<si><t>a</t></si>")
        << "aponta para o texto 6 de uma lista de 1";
    QTest::newRow("xlsx with a bad cell reference") << xlsxWith(R"(<row><c r="1A"><v>1</v></c></row>)")
                                                    << "referência de célula '1A' é inválida";
    // Refused at the declaration itself, so no entity gets expanded.
    QTest::newRow("ods declaring entities")
        << zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml", R"(<?xml version="1.0"?><!DOCTYPE d [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><d>&b;</d>)"}})
        << "declara uma DTD";
    // Numbers inside an xlsx are written with a point whatever the locale, so the comma is an
    // error and not 1.5.
    QTest::newRow("xlsx with a bad number") << xlsxWith(R"(<row><c r="A1"><v>1,5</v></c></row>)")
                                            << "valor numérico da célula A1 é inválido";
}

void TestSheet::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Every row is saved under the .xls name, also the zip and csv ones, so the expected messages
    // depend on the content being recognised.
    const QString path = dir.filePath(QStringLiteral("planilha.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before reading so that buffered bytes reach the disk.
    file.close();
    try {
        Sheet::open(path);
        QFAIL("no error");
    } catch (const SheetError &e) {
        // The opening quote right before the name shows that the message leaves out the directory.
        QVERIFY2(e.message().contains(QLatin1String("'planilha.xls'")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestSheet::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // A sheet part of 4 MB that compresses to a few kilobytes.
    QByteArray big;
    // Each row has 26 bytes, about 2.6 million in all, well beyond the 1 MB that limits() allows
    // for a part.
    for (int i = 0; i < 100000; ++i)
        big += "<row><c><v>1</v></c></row>";
    QTest::newRow("zip bomb") << xlsxWith(big) << "passa de 1 MB descompactada";
    // The same, with an index that says the sheet holds 1000 bytes: no more
    // than that is unpacked, and what was cut off is missed.
    QByteArray understated = xlsxWith(big);
    // The last index header belongs to the sheet, because xlsxWith() adds that part last when
    // there are no shared strings.
    const qsizetype entry = understated.lastIndexOf("PK\x01\x02");
    // The name follows 46 bytes of fixed header. Checking it makes sure the right entry is
    // changed.
    QVERIFY(entry > 0 && understated.mid(entry + 46, 24) == "xl/worksheets/sheet1.xml");
    // The unpacked size is at offset 24, low byte first: 0xe8 0x03 is 1000.
    understated.replace(entry + 24, 4, QByteArray("\xe8\x03\x00\x00", 4));
    QTest::newRow("zip bomb with a lying index") << understated << "truncado ou corrompido";
    // That would be 100 billion cells, so the limit has to act before the repeats are stored.
    QTest::newRow("ods filled row repeated without end")
        << odsWith(R"(<table:table-row table:number-rows-repeated="2000000000"><table:table-cell table:number-columns-repeated="50" office:value-type="float" office:value="1"/></table:table-row>)")
        << "mais de 10.000 células";
    QTest::newRow("ods text spaces without end")
        << odsWith(R"(<table:table-row><table:table-cell office:value-type="string"><text:p><text:s text:c="2000000000"/></text:p></table:table-cell></table:table-row>)")
        << "mais de 1.048.576 caracteres";
    QTest::newRow("csv beyond the last row") << QByteArray(2000, '\n') + "x" << "limite de 1.000 linhas";
    QTest::newRow("xlsx beyond the last column") << xlsxWith(R"(<row><c r="XFD1"><v>1</v></c></row>)")
                                                 << "limite de 100 colunas";
}

void TestSheet::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Small limits keep the inputs small. The messages in limits_data() quote these numbers, so
    // the two must change together.
    sheet::Limits limits;
    limits.maxPartBytes = 1 << 20;
    limits.maxCells = 10'000;
    limits.maxRows = 1000;
    limits.maxColumns = 100;
    try {
        read(bytes, limits);
        QFAIL("no error");
    } catch (const SheetError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestSheet::damagedFilesNeverCrash_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"precos.xls", "precos.xlsx", "precos.ods", "precos.csv"})
        QTest::newRow(file) << file;
}

// A short, fixed run of the damage fuzzing does at length: cut and flipped
// bytes give a sheet or a SheetError, nothing else.
void TestSheet::damagedFilesNeverCrash()
{
    QFETCH(QString, file);
    const QByteArray original = fixtureBytes(file);
    // The fixed seed makes each run damage the same bytes, and a failure can be repeated. It
    // starts anew for each file.
    QRandomGenerator random(20261215);
    int errors = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = original;
        if (i % 3 == 0) {
            // The upper bound is excluded: at least one byte stays and at least one is cut.
            bytes.truncate(random.bounded(qsizetype(1), bytes.size()));
        } else {
            // Between one and eight bytes are overwritten; n is drawn once, before the loop.
            for (int k = 0, n = 1 + random.bounded(8); k < n; ++k)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        }
        try {
            const auto sheet = read(bytes);
            const sheet::UsedRange range = sheet->usedRange();
            // Cells are read as well, since damage may show up there. The cap of 50 keeps a
            // nonsensical range from running for ages.
            for (int r = 1; r <= std::min(range.rowCount, 50); ++r)
                for (int c = 1; c <= std::min(range.columnCount, 50); ++c)
                    (void)sheet->cell(r, c);
        } catch (const SheetError &e) {
            // Any other exception is not caught here and fails the test.
            QVERIFY(e.message().contains(QLatin1String("'teste.dat'")));
            ++errors;
        }
    }
    // If no variant were refused, the damage would not be reaching the reader's checks.
    QVERIFY(errors > 0);
}

QTEST_GUILESS_MAIN(TestSheet)
#include "tst_sheet.moc"
