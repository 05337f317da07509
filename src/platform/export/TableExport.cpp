/*
 * Turns a table of values into a spreadsheet workbook or a semicolon-separated text file. Both
 * writers take the titles from the columns, then ask the source for each cell by row and column
 * and let the column's kind and the value's type decide its form. The workbook is built as XML
 * texts that refer to each other by style number, relationship id and part name, so these must be
 * changed together. Either output is complete in memory before the target is touched, and a
 * failure to write it is thrown as a runtime_error naming the file.
 */
#include "TableExport.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <cmath>
#include <stdexcept>

namespace exporting {

namespace {

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, reason).toStdString());
}

// A plain date becomes the start of its day, so callers can treat a zero time as "no time given".
// Values that do not convert give an invalid date-time.
QDateTime dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

//! Sheet names may not hold some characters and are at most 31 long.
QByteArray sheetNameFor(const QString &name)
{
    QString result;
    // Forbidden characters are dropped, not replaced: "Jan/2024" becomes "Jan2024". A name with
    // nothing left falls back to a fixed one, as a sheet needs a name.
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            result += c;
    result = result.trimmed().left(31);
    return (result.isEmpty() ? QStringLiteral("Planilha1") : result).toUtf8();
}

} // namespace

namespace {

//! Text as XML character data: markup escaped, characters XML cannot hold dropped.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Works on UTF-16 units. Both halves of a surrogate pair lie above 0x20 and pass through,
        // while control characters other than tab and line breaks are dropped.
        const ushort u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u == '"')
            out += QLatin1String("&quot;");
        else if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r')
            out += c;
    }
    return out;
}

//! "A", "B", ... "Z", "AA", ... for a 0-based column.
QString columnName(int column)
{
    QString name;
    // There is no zero digit in this numbering, hence the n - 1. Column 27 starts with n = 28: 27
    // % 26 = 1 gives B, then n = 27 / 26 = 1 gives A, which makes "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

//! Days since the spreadsheet epoch (30 December 1899), the time as a fraction.
double serialDate(const QDateTime &when)
{
    // Uses the date and clock time as they stand, with no time zone conversion. 1 January 2000 at
    // 18:00 gives 36526.75.
    const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
    return double(days) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

// Adds one entry to the archive; name is its path inside, while fileName serves only the error
// message. The entry is closed before returning, since the archive takes one open entry at a time.
void addPart(QuaZip &zip, const QString &fileName, const QString &name, const QByteArray &data)
{
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || part.write(data) != data.size())
        fail(fileName, QStringLiteral("a parte %1 não pôde ser gravada").arg(name));
    part.close();
    // Closing finishes the entry's compressed data and can itself fail, so the error is read after
    // it.
    if (part.getZipError() != ZIP_OK)
        fail(fileName, QStringLiteral("a parte %1 não pôde ser gravada").arg(name));
}

} // namespace

void writeXlsx(const QString &fileName, const QString &sheetName, const QList<Column> &columns,
               const TableSource &rows)
{
    // Cell styles: 0 plain, 1 bold titles, 2 date, 3 date and time, 4 + n the
    // number pattern n of the columns.
    QStringList patterns;
    // Runs parallel to columns. It stays 0 for text and date columns and for numbers without a
    // pattern; dates get their style cell by cell.
    QList<int> numberStyle;
    for (const Column &column : columns) {
        int style = 0;
        if (column.kind == Column::Kind::Number && !column.numberFormat.isEmpty()) {
            // Columns with equal patterns share a style: "0.00", "0", "0.00" give 4, 5, 4.
            qsizetype at = patterns.indexOf(column.numberFormat);
            if (at < 0) {
                at = patterns.size();
                patterns << column.numberFormat;
            }
            style = 4 + int(at);
        }
        numberStyle << style;
    }

    QString sheet;
    sheet.reserve(64 + rows.rowCount() * columns.size() * 24);
    sheet += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\""
                           " activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>");
    // The cols element is opened at the first column with a width, because it may not be empty,
    // and it has to come before sheetData.
    bool widths = false;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns.at(c).width <= 0)
            continue;
        if (!widths)
            sheet += QLatin1String("<cols>");
        widths = true;
        // A width of 140 is written as 20.00; arg() uses a decimal point here whatever the locale.
        sheet += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                     .arg(c + 1)
                     .arg(columns.at(c).width / 7.0, 0, 'f', 2);
    }
    if (widths)
        sheet += QLatin1String("</cols>");
    sheet += QLatin1String("<sheetData><row r=\"1\">");
    // Titles are stored inline in the cells, so the package needs no shared strings part. Passing
    // both texts to one arg() call keeps a "%1" inside a title from being replaced.
    for (qsizetype c = 0; c < columns.size(); ++c)
        sheet += QStringLiteral("<c r=\"%1\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                     .arg(columnName(int(c)) + QLatin1Char('1'), xmlText(columns.at(c).title));
    sheet += QLatin1String("</row>");
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Sheet rows count from 1 and the titles take the first, so source row 0 becomes row 2.
        const QString rowNumber = QString::number(r + 2);
        sheet += QLatin1String("<row r=\"") + rowNumber + QLatin1String("\">");
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant value = rows.value(r, int(c));
            // An empty cell can be left out because each written cell carries its own reference,
            // such as C5.
            if (value.isNull())
                continue;
            const QString ref = columnName(int(c)) + rowNumber;
            // Inside the switch, continue means that the cell is written and goes to the next
            // column, while break falls to the text form below. A value that does not fit its
            // column's kind thus still appears as text.
            switch (columns.at(c).kind) {
            case Column::Kind::Number: {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number)) {
                    // Seventeen significant digits are enough to read back the same double; the
                    // decimal point does not depend on the locale.
                    sheet += QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>")
                                 .arg(ref)
                                 .arg(numberStyle.at(c))
                                 .arg(QString::number(number, 'g', 17));
                    continue;
                }
                break;
            }
            case Column::Kind::Date: {
                const QDateTime date = dateOf(value);
                // Spreadsheet dates begin in 1900.
                if (date.isValid() && date.date().year() >= 1900) {
                    // Midnight selects the style without a time, any other time the one that shows
                    // it.
                    sheet += QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>")
                                 .arg(ref)
                                 .arg(date.time() == QTime(0, 0) ? 2 : 3)
                                 .arg(QString::number(serialDate(date), 'g', 17));
                    continue;
                }
                break;
            }
            case Column::Kind::Text:
                break;
            }
            // Reached by text columns, by numbers that do not convert or are not finite, and by
            // dates that are invalid or before 1900.
            const QString text = value.typeId() == QMetaType::QDateTime
                ? dateOf(value).toString(QStringLiteral("dd/MM/yyyy"))
                : value.toString();
            sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                         .arg(ref, xmlText(text));
        }
        sheet += QLatin1String("</row>");
    }
    sheet += QLatin1String("</sheetData></worksheet>");

    QString numFmts;
    QString numberXfs;
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        // Ids 164 and 165 belong to the two date formats, so pattern i takes 166 + i. The second
        // pattern gets format 167 and cell style 5. The pattern goes in with the last arg(), so a
        // percent sign in it is not taken for a placeholder.
        numFmts += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(166 + i).arg(xmlText(patterns.at(i)));
        numberXfs += QStringLiteral("<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>")
                         .arg(166 + i);
    }
    // Cells name a style by its position in cellXfs: the four fixed entries must stay first and in
    // this order, with numberXfs after them, to match the numbers chosen above. The counts have to
    // follow any entry added.
    const QString styles =
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">")
        + QStringLiteral("<numFmts count=\"%1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                         "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy hh:mm:ss\"/>")
              .arg(2 + patterns.size())
        + numFmts
        + QLatin1String("</numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>")
        + QStringLiteral("<cellXfs count=\"%1\">").arg(4 + patterns.size())
        + QLatin1String("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
                        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                        "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>")
        + numberXfs
        + QLatin1String("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
                        "</cellStyles></styleSheet>");

    // The sheet's r:id must equal the id in xl/_rels/workbook.xml.rels. The name is shortened
    // before it is escaped, so the limit counts real characters and no entity is cut in half.
    const QString workbook =
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<sheets><sheet name=\"")
        + xmlText(QString::fromUtf8(sheetNameFor(sheetName)))
        + QLatin1String("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");

    // the package is put together in memory and then saved as a whole, so a
    // failure never leaves half a file behind
    QBuffer package;
    {
        // Lives in a block of its own, so the archive is finished and gone before the buffer's
        // bytes are read below.
        QuaZip zip(&package);
        if (!zip.open(QuaZip::mdCreate))
            fail(fileName, QStringLiteral("o arquivo não pôde ser criado"));
        // A further XML part would need its content type listed here, as well as a relationship
        // that leads to it.
        addPart(zip, fileName, QStringLiteral("[Content_Types].xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                "</Types>");
        addPart(zip, fileName, QStringLiteral("_rels/.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                "</Relationships>");
        addPart(zip, fileName, QStringLiteral("xl/workbook.xml"), workbook.toUtf8());
        addPart(zip, fileName, QStringLiteral("xl/_rels/workbook.xml.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                "</Relationships>");
        addPart(zip, fileName, QStringLiteral("xl/styles.xml"), styles.toUtf8());
        addPart(zip, fileName, QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8());
        zip.close();
        // Closing writes the archive's directory, without which the package cannot be opened, so
        // its result is checked as well.
        if (zip.getZipError() != ZIP_OK)
            fail(fileName, QStringLiteral("o arquivo não pôde ser fechado"));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), which runs
    // only after a full write. After a failure an existing file keeps its content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(package.data()) != package.data().size() || !file.commit())
        fail(fileName, file.errorString());
}

// Quotes a field only if it holds the separator, a quote or a line break, doubling the quotes
// inside: a;"b" becomes "a;""b""". A comma alone needs no quoting.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

void writeCsv(const QString &fileName, const QList<Column> &columns, const TableSource &rows)
{
    // Numbers follow the program's default locale but without group separators: with a decimal
    // comma, 1234.5 is written as 1234,5. The semicolon between fields keeps that comma from
    // splitting the number.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QByteArray out("\xEF\xBB\xBF"); // the mark that makes spreadsheet programs read UTF-8
    const auto line = [&out](const QStringList &fields) {
        out += fields.join(QLatin1Char(';')).toUtf8();
        out += "\r\n";
    };
    QStringList titles;
    for (const Column &column : columns)
        titles << csvField(column.title);
    line(titles);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant value = rows.value(r, int(c));
            QString text;
            // The empty text is still added as a field, since a line places its values by order
            // alone and later ones would shift left.
            if (value.isNull()) {
                // empty field
            } else if (columns.at(c).kind == Column::Kind::Number && value.canConvert<double>()) {
                // The shortest form that reads back as the same double, without an exponent; the
                // column's number pattern plays no part here.
                text = locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
            } else if (columns.at(c).kind == Column::Kind::Date || value.typeId() == QMetaType::QDateTime) {
                const QDateTime date = dateOf(value);
                text = date.toString(date.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            } else {
                text = value.toString();
            }
            fields << csvField(text);
        }
        line(fields);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        fail(fileName, file.errorString());
}

} // namespace exporting
