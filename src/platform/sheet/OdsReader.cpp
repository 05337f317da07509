// OpenDocument spreadsheets: the first table of content.xml. Rows and cells
// repeated by number-rows-repeated / number-columns-repeated are stored once
// per position only when they hold something; repeated empty rows and cells
// only move the position on.

#include "SheetBuilder.h"
#include "XmlPackages.h"
#include "ZipPackage.h"

#include <QXmlStreamReader>

#include <cmath>
#include <vector>

namespace sheet {

namespace {

// Elements and attributes are matched by these namespace URIs, not by prefix, so a document may
// bind whatever prefixes it likes.
constexpr QStringView officeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView tableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView textNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView calcextNs = u"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// Longest text of one cell, 1,048,576 UTF-16 units; a cell that would pass it is reported as
// corrupt.
constexpr qsizetype maxCellText = 1 << 20;

bool is(const QXmlStreamReader &xml, QStringView ns, QStringView name)
{
    return xml.name() == name && xml.namespaceUri() == ns;
}

// The result points into the given list and must not outlive it. Use this rather than value()
// where an attribute that is present but empty differs from one that is absent.
const QXmlStreamAttribute *find(const QXmlStreamAttributes &attributes, QStringView ns, QStringView name)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == name && a.namespaceUri() == ns)
            return &a;
    return nullptr;
}

// An absent attribute gives a null view and an empty one an empty view; callers that test
// isEmpty() treat both alike.
QStringView value(const QXmlStreamAttributes &attributes, QStringView ns, QStringView name)
{
    const QXmlStreamAttribute *a = find(attributes, ns, name);
    return a ? a->value() : QStringView();
}

// A repeat count: at least 1, and never more than the limit plus one (beyond
// which nothing can be stored anyway).
qint64 repeatCount(const QXmlStreamAttributes &attributes, QStringView name, qint64 limit)
{
    const QStringView text = value(attributes, tableNs, name);
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 1)
        return 1;
    // With a limit of 1000, a count of 5000 becomes 1001: still past the limit, yet small enough
    // to keep the loops in readRow() short.
    return std::min(n, limit + 1);
}

// "PT12H30M05.5S" (also with days, and negative) as days.
bool parseDuration(QStringView text, double &days)
{
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.sliced(1);
    }
    if (!text.startsWith(u'P'))
        return false;
    // Everything is summed in seconds and divided once at the end: "PT12H30M05.5S" gives 43200 +
    // 1800 + 5.5 = 45005.5 seconds, about 0.5209 days.
    double seconds = 0;
    // Before the T only D is accepted, after it only H, M and S. An M therefore means minutes, and
    // durations with years or months are refused.
    bool inTime = false;
    bool any = false;
    qsizetype i = 1;
    while (i < text.size()) {
        if (text[i] == u'T') {
            inTime = true;
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.'))
            ++i;
        // Each number needs at least one character, at most 20, and a unit letter after it; "PT5"
        // fails because the text ends with the digits.
        if (i == start || i >= text.size() || i - start > 20)
            return false;
        bool ok = false;
        const double n = text.sliced(start, i - start).toDouble(&ok);
        if (!ok)
            return false;
        const QChar unit = text[i++];
        if (unit == u'D' && !inTime)
            seconds += n * 86400;
        else if (unit == u'H' && inTime)
            seconds += n * 3600;
        else if (unit == u'M' && inTime)
            seconds += n * 60;
        else if (unit == u'S' && inTime)
            seconds += n;
        else
            return false;
        any = true;
    }
    // "P" or "PT" without a single number is not a duration.
    if (!any)
        return false;
    days = (negative ? -seconds : seconds) / 86400.0;
    return std::isfinite(days);
}

// Walks the table in one forward pass: read() finds it, readRow() collects a row, readCell() types
// each cell, and readCellText() with readParagraph() gathers the text. Below read(), each reading
// method starts on its element's start tag and finishes on the matching end tag, so the next end
// tag a caller's loop sees is its own. A new branch must keep to this, or rows and cells lose
// their nesting. The reader and the builder are held by reference and must outlive the object.
class OdsSheet {
public:
    OdsSheet(QXmlStreamReader &xml, SheetBuilder &out) : m_xml(xml), m_out(out) {}

    // Reads up to the end of the first table; false when there is none.
    bool read();

private:
    // One cell element held back until its row is complete. It covers the columns from column to
    // column + repeat - 1. For a date, number holds days; for a boolean, 0 or 1.
    struct Pending {
        qint64 column;
        qint64 repeat;
        CellType type;
        double number;
        QString text;
    };

    void readRow();
    void readCell(std::vector<Pending> &cells, qint64 &column);
    QString readCellText();
    void readParagraph(QString &text, bool &lastWasSpace);
    void append(QString &text, QStringView part);

    QXmlStreamReader &m_xml;
    SheetBuilder &m_out;
    // Zero-based position of the next row element, counting the repeats of those before it.
    qint64 m_row = 0;
};

bool OdsSheet::read()
{
    bool inSpreadsheet = false;
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        // The spreadsheet closed before any table was met.
        if (token == QXmlStreamReader::EndElement && is(m_xml, officeNs, u"spreadsheet"))
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The root and body elements are entered simply by reading on. Anything else outside the
        // spreadsheet element, and whatever precedes the first table inside it, is skipped whole,
        // so a table nested there is not mistaken for a sheet.
        if (is(m_xml, officeNs, u"spreadsheet")) {
            inSpreadsheet = true;
        } else if (inSpreadsheet && is(m_xml, tableNs, u"table")) {
            break;
        } else if (inSpreadsheet || !(is(m_xml, officeNs, u"document-content") || is(m_xml, officeNs, u"body")
                                      || is(m_xml, officeNs, u"document"))) {
            m_xml.skipCurrentElement();   // styles, scripts, settings
        }
    }
    // atEnd() is also true after a parse error, so readOds() looks at hasError() before it uses
    // this result.
    if (m_xml.atEnd())
        return false;

    // Inside the table: rows, possibly in header, group and row-set elements.
    int depth = 0;
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Rows and skipped elements consume their own end tags, so only the grouping elements
            // counted in depth and the table itself end here. A group takes depth from 0 to 1 and
            // back; the next end tag at 0 closes the table.
            if (depth-- == 0)
                return true;   // </table:table>
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (is(m_xml, tableNs, u"table-row")) {
            readRow();
        } else if (is(m_xml, tableNs, u"table-header-rows") || is(m_xml, tableNs, u"table-row-group")
                   || is(m_xml, tableNs, u"table-rows")) {
            ++depth;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Reached only when the reader stops before the table's end tag; readOds() then finds the
    // parse error first.
    return true;
}

// The stream can be read only once, but a repeated row must be written several times, so its cells
// are buffered and stored after the row's end tag.
void OdsSheet::readRow()
{
    const qint64 repeat = repeatCount(m_xml.attributes(), u"number-rows-repeated", m_out.limits().maxRows);
    std::vector<Pending> cells;
    qint64 column = 0;
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;   // </table:table-row>
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Covered cells lie under a merged one but still take up columns; skipping them would
        // shift every later cell of the row to the left.
        if (is(m_xml, tableNs, u"table-cell") || is(m_xml, tableNs, u"covered-table-cell"))
            readCell(cells, column);
        else
            m_xml.skipCurrentElement();
    }
    // A row cut off by a parse error is not stored, although the rows before it already are.
    if (m_xml.hasError())
        return;
    if (!cells.empty()) {
        // Texts are stored once, however often the row or the cell repeats.
        std::vector<quint32> texts(cells.size());
        // The ids run parallel to cells; for cells without text they stay 0 and are not used.
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].type == CellType::Text || cells[i].type == CellType::Error)
                texts[i] = m_out.addSharedText(cells[i].text);
        // A cell with repeat 4 in a row repeated 3 times is added 12 times. Positions come out in
        // rising order, by row and then by column.
        for (qint64 r = m_row; r < m_row + repeat; ++r) {
            for (size_t i = 0; i < cells.size(); ++i) {
                const Pending &cell = cells[i];
                for (qint64 c = cell.column; c < cell.column + cell.repeat; ++c) {
                    switch (cell.type) {
                    case CellType::Number: m_out.addNumber(r, c, cell.number); break;
                    case CellType::Date: m_out.addDate(r, c, cell.number); break;
                    case CellType::Boolean: m_out.addBoolean(r, c, cell.number != 0); break;
                    case CellType::Text: m_out.addSharedText(r, c, texts[i]); break;
                    case CellType::Error: m_out.addError(r, c, cell.text); break;
                    case CellType::NoResult: m_out.addNoResult(r, c); break;
                    // readCell() never hands over an empty cell; the case only completes the
                    // switch.
                    case CellType::Empty: break;
                    }
                }
            }
        }
    }
    // This also runs for rows without content: with m_row at 2, ten repeated empty rows put the
    // next one at 12.
    m_row += repeat;
}

// Takes the type from the attributes where they give one and from the cell's paragraphs otherwise.
// Only cells that are not empty are appended, but column moves on for all of them.
void OdsSheet::readCell(std::vector<Pending> &cells, qint64 &column)
{
    // The views that value() returns point into this list, so it is kept for the whole call.
    const auto attributes = m_xml.attributes();
    const qint64 repeat = repeatCount(attributes, u"number-columns-repeated", m_out.limits().maxColumns);
    const QString valueType = value(attributes, officeNs, u"value-type").toString();
    // Only the attribute's presence counts. It separates a formula saved without a result,
    // NoResult, from a cell that is simply empty.
    const bool formula = find(attributes, tableNs, u"formula");
    const bool error = value(attributes, calcextNs, u"value-type") == u"error";

    // The cell keeps the column from before the advance: at column 3 with a repeat of 2 it covers
    // 3 and 4, and the next cell starts at 5.
    Pending cell{column, repeat, CellType::Empty, 0, {}};
    column += repeat;
    // Callers set the type before calling this, because a missing or empty value replaces it with
    // NoResult or Empty. A value that is there but cannot be parsed makes the file corrupt.
    const auto number = [&](QStringView name, auto parse) {
        const QStringView text = value(attributes, officeNs, name);
        if (text.isEmpty()) {
            cell.type = formula ? CellType::NoResult : CellType::Empty;
            return;
        }
        if (!parse(text.trimmed(), cell.number))
            m_out.corrupt(QStringLiteral("o valor '%1' de uma célula é inválido").arg(text.left(40)));
    };
    const auto toDouble = [](QStringView text, double &value) {
        bool ok = false;
        value = text.toDouble(&ok);
        return ok;
    };

    // Tested before the office type, so that a cell carrying both marks counts as an error; its
    // displayed text is kept.
    if (error) {
        cell.type = CellType::Error;
        cell.text = readCellText();
    } else if (valueType == u"float" || valueType == u"percentage" || valueType == u"currency") {
        cell.type = CellType::Number;
        number(u"value", toDouble);
    } else if (valueType == u"date") {
        cell.type = CellType::Date;
        number(u"date-value", parseIsoDateTime);
    } else if (valueType == u"time") {
        // A time is stored as a date with a fraction of a day: "PT6H" becomes 0.25, which
        // Sheet::cell() returns as 06:00 on 1899-12-30.
        cell.type = CellType::Date;
        number(u"time-value", parseDuration);
    } else if (valueType == u"boolean") {
        cell.type = CellType::Boolean;
        const QStringView v = value(attributes, officeNs, u"boolean-value");
        if (v.isEmpty())
            cell.type = formula ? CellType::NoResult : CellType::Empty;
        cell.number = v == u"true" || v == u"1";
    } else if (valueType == u"string") {
        cell.type = CellType::Text;
        // The attribute wins over the paragraphs even when it is empty, hence the test with
        // find().
        cell.text = find(attributes, officeNs, u"string-value")
            ? value(attributes, officeNs, u"string-value").toString()
            : readCellText();
    } else {
        // No type: a cell that holds nothing, unless a paragraph in it does.
        cell.text = readCellText();
        // Visible text takes precedence over a formula's missing result.
        cell.type = !cell.text.isEmpty() ? CellType::Text : formula ? CellType::NoResult : CellType::Empty;
    }
    // When the value came from attributes the reader is still on the cell's start tag. After
    // readCellText() it is on the end tag, and skipping again would swallow the rest of the row.
    if (m_xml.isStartElement())
        m_xml.skipCurrentElement();
    if (cell.type != CellType::Empty)
        cells.push_back(std::move(cell));
}

// The length is tested before the text grows, so the limit applies to the whole cell and not to a
// single paragraph.
void OdsSheet::append(QString &text, QStringView part)
{
    if (text.size() + part.size() > maxCellText)
        m_out.corrupt(QStringLiteral("uma célula tem mais de %1 caracteres").arg(formatCount(maxCellText)));
    text += part;
}

// The paragraphs of the current cell, one per line; ends on the cell's end element.
QString OdsSheet::readCellText()
{
    QString text;
    bool first = true;
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (is(m_xml, textNs, u"p") || is(m_xml, textNs, u"h")) {
            // The break goes before every paragraph but the first, so an empty paragraph still
            // counts: "a", "" and "b" give "a", an empty line and "b".
            if (!first)
                append(text, u"\n");
            first = false;
            bool lastWasSpace = true;   // leading white space is dropped
            readParagraph(text, lastWasSpace);
        } else {
            m_xml.skipCurrentElement();   // annotations, frames
        }
    }
    return text;
}

// Paragraph content: white space collapses to one space, <text:s> adds
// spaces, <text:tab> a tab, <text:line-break> a line break; spans and links
// give their text; notes and annotations nothing.
void OdsSheet::readParagraph(QString &text, bool &lastWasSpace)
{
    // Spans are read by recursion, each level returning at its own end tag. Since lastWasSpace is
    // shared by reference, white space also collapses across their borders: "a " followed by a
    // span holding " b" gives "a b".
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token == QXmlStreamReader::Characters) {
            const QStringView chars = m_xml.text();
            QString part;
            part.reserve(chars.size());
            for (const QChar c : chars) {
                const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                // Only the repeats are dropped, so white space at the end of a paragraph leaves
                // one space.
                if (space && lastWasSpace)
                    continue;
                part += space ? QChar(u' ') : c;
                lastWasSpace = space;
            }
            append(text, part);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (is(m_xml, textNs, u"s")) {
            bool ok = false;
            qint64 count = value(m_xml.attributes(), textNs, u"c").toLongLong(&ok);
            // Without a usable count the element stands for one space.
            if (!ok || count < 1)
                count = 1;
            if (text.size() + count > maxCellText)
                m_out.corrupt(QStringLiteral("uma célula tem mais de %1 caracteres").arg(formatCount(maxCellText)));
            text += QString(count, u' ');
            // These spaces are explicit and do not collapse with what follows: a count of 2 and
            // then an ordinary space give three.
            lastWasSpace = false;
            m_xml.skipCurrentElement();
        } else if (is(m_xml, textNs, u"tab")) {
            append(text, u"\t");
            lastWasSpace = false;
            m_xml.skipCurrentElement();
        } else if (is(m_xml, textNs, u"line-break")) {
            append(text, u"\n");
            // White space after the break is dropped, as at the start of a paragraph.
            lastWasSpace = true;
            m_xml.skipCurrentElement();
        } else if (is(m_xml, officeNs, u"annotation") || is(m_xml, textNs, u"note")) {
            m_xml.skipCurrentElement();
        } else {
            readParagraph(text, lastWasSpace);
        }
    }
}

} // namespace

// Checks the declared type first, then encryption, and only then parses the content. An encrypted
// part is not readable XML, so testing later would report a parse error instead of the encryption.
void readOds(ZipPackage &zip, SheetBuilder &out)
{
    out.setFormat(Format::Ods);
    if (zip.contains(QStringLiteral("mimetype"))) {
        auto device = zip.open(QStringLiteral("mimetype"));
        // The mimetype entry is optional here. Comparing only the beginning also admits the
        // spreadsheet template type, whose name continues with "-template".
        const QByteArray type = device->read(256).trimmed();
        if (!type.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            out.notSpreadsheet();
    }
    const QString manifest = QStringLiteral("META-INF/manifest.xml");
    if (zip.contains(manifest)) {
        auto device = zip.open(manifest);
        QXmlStreamReader xml(device.get());
        enterRoot(xml, out, manifest);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"encryption-data")
                out.encrypted();
    }
    const QString content = QStringLiteral("content.xml");
    if (!zip.contains(content))
        out.corrupt(QStringLiteral("a parte 'content.xml' falta no pacote"));
    // Declared before the reader that pulls from it, so that it is destroyed after it.
    auto device = zip.open(content);
    QXmlStreamReader xml(device.get());
    enterRoot(xml, out, content);
    OdsSheet sheet(xml, out);
    const bool found = !xml.hasError() && sheet.read();
    // Tested before found, because after a parse error the result of read() says nothing about
    // whether a table exists.
    if (xml.hasError())
        zip.failPart(content, *device, xml.errorString());
    // Comes before the report of a missing table, so a problem found in the part itself is raised
    // first.
    zip.checkPart(content, *device);
    if (!found)
        out.noWorksheet();
}

} // namespace sheet
