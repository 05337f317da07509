// Office Open XML workbooks: the first worksheet found through the package's
// relationships, its shared strings, and the number formats that make a cell
// a date.

#include "NumberFormat.h"
#include "SheetBuilder.h"
#include "XmlPackages.h"
#include "ZipPackage.h"

#include <QDate>
#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace sheet {

namespace {

// One entry of a .rels part, kept in a hash under its Id. The target has been through resolve(),
// so it can be handed to the zip package as a part name.
struct Relationship {
    QString type;
    QString target;
};

// The folder keeps its trailing slash: "xl/workbook.xml" gives "xl/". Without a slash lastIndexOf
// gives -1, so the result is left(0), an empty string that stands for the package root.
QString folderOf(const QString &part)
{
    return part.left(part.lastIndexOf(u'/') + 1);
}

// A relationship target made a part name: relative to the source's folder
// unless it starts with '/'; "." and ".." resolved.
QString resolve(const QString &folder, const QString &target)
{
    const QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString &segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            // A ".." that would climb above the package root is dropped: "../../a.xml" seen from
            // "xl/" becomes "a.xml".
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (segment != u".") {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

// Opens a part, moves the reader onto its root element and lets parse run. Errors are dealt with
// here in one place, so the parse callbacks just loop until atEnd(), which also turns true after
// an XML error.
template<typename Parse>
void readPart(ZipPackage &zip, const QString &name, Parse &&parse)
{
    auto device = zip.open(name);
    QXmlStreamReader xml(device.get());
    enterRoot(xml, zip.builder(), name);
    if (!xml.hasError())
        parse(xml);
    // A read that the device cut short reaches the reader as broken XML too. failPart therefore
    // gets the device as well and can name the real cause.
    if (xml.hasError())
        zip.failPart(name, *device, xml.errorString());
    // The device may have noticed damage without the reader meeting an XML error, so it is asked
    // even after a parse that went through.
    zip.checkPart(name, *device);
}

// Texts of SpreadsheetML escape characters XML cannot hold as _xHHHH_.
QString unescape(QString text)
{
    qsizetype at = text.indexOf(u"_x");
    // An escape takes seven characters. In "a_x000D_b" at is 1, the four digits start at 3 and the
    // closing "_" is at 7; the result is "a", U+000D, "b". The length test keeps these positions
    // inside the text.
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const QStringView hex = QStringView(text).sliced(at + 2, 4);
        const ushort code = text[at + 6] == u'_' ? hex.toUShort(&ok, 16) : 0;
        if (ok) {
            text.replace(at, 7, QChar(code));
            // The search goes on behind the character just put in, so an escaped underscore cannot
            // begin another escape: "_x005F_x000D_" becomes "_x000D_" and stays that way.
            at = text.indexOf(u"_x", at + 1);
        } else {
            at = text.indexOf(u"_x", at + 2);
        }
    }
    return text;
}

// The text of a string item (<si>, <is>): its <t> and the <t> of its runs,
// without phonetic runs; the reader ends on the item's end element.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    const int depth = 1;
    // Counts the open elements, the item itself being the first. The <t> and <rPh> branches
    // consume their own end elements, so the level rises just for the others, such as a run.
    int level = depth;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"t") {
                text += xml.readElementText();
            } else if (xml.name() == u"rPh") {
                xml.skipCurrentElement();
            } else {
                ++level;
            }
            break;
        case QXmlStreamReader::EndElement:
            --level;
            break;
        default:
            break;
        }
    }
    return text.contains(u"_x") ? unescape(text) : text;
}

// The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels"; an empty source
// gives "_rels/.rels", those of the package itself. Without such a part the map is empty, and the
// caller falls back on default names.
QHash<QString, Relationship> readRelationships(ZipPackage &zip, const QString &source)
{
    QHash<QString, Relationship> relationships;
    const QString folder = folderOf(source);
    const QString name = folder + QStringLiteral("_rels/") + source.mid(folder.size()) + QStringLiteral(".rels");
    if (!zip.contains(name))
        return relationships;
    readPart(zip, name, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto attributes = xml.attributes();
            // An external target is an address outside the package, so it must not be resolved
            // into a part name.
            if (attributes.value(QLatin1String("TargetMode")) == u"External")
                continue;
            relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                                 {attributes.value(QLatin1String("Type")).toString(),
                                  resolve(folder, attributes.value(QLatin1String("Target")).toString())});
        }
    });
    return relationships;
}

// Compares just the tail of the type URI, because the transitional and strict forms of the format
// differ in what comes before it. A hash has no fixed order, so of two relationships with the same
// type either may be returned.
QString targetOfType(const QHash<QString, Relationship> &relationships, QStringView type)
{
    for (const Relationship &r : relationships)
        if (r.type.endsWith(type))
            return r.target;
    return {};
}

// Whether each cell format (the s of a cell) shows a date.
std::vector<bool> readDateStyles(ZipPackage &zip, const QString &name)
{
    std::vector<bool> dates;
    QHash<int, bool> custom;
    readPart(zip, name, [&](QXmlStreamReader &xml) {
        // <xf> elements also stand under <cellStyleXfs>. The s of a cell counts those of <cellXfs>
        // alone, so letting the others in would shift the positions in dates.
        bool inCellFormats = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                inCellFormats = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == u"numFmt") {
                custom.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                              isDateFormatCode(attributes.value(QLatin1String("formatCode"))));
            } else if (xml.name() == u"cellXfs") {
                inCellFormats = true;
            } else if (inCellFormats && xml.name() == u"xf") {
                const int id = attributes.value(QLatin1String("numFmtId")).toInt();
                // A format code given in the part wins over the built-in meaning of its id. This
                // relies on the <numFmt> elements coming before <cellXfs>, as they do in the
                // format's schema.
                const auto it = custom.constFind(id);
                dates.push_back(it != custom.cend() ? *it : isBuiltInDateFormat(id));
            }
        }
    });
    return dates;
}

// "B12" → row 11, column 1; false for anything else.
bool parseReference(QStringView ref, qint64 &row, qint64 &column)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Letters are digits of base 26 that run from 1 to 26: "AB" gives 1 * 26 + 2 = 28, hence
    // column 27. The loop reads up to four letters so that the test after it can notice the fourth
    // and refuse it.
    while (i < ref.size() && i < 4 && ref[i] >= u'A' && ref[i] <= u'Z')
        c = c * 26 + (ref[i++].unicode() - u'A' + 1);
    if (i == 0 || i > 3)
        return false;
    const QStringView digits = ref.sliced(i);
    // Nine digits at most keep the number far from overflow, and without a leading zero it is at
    // least 1, so the row below cannot become negative.
    if (digits.isEmpty() || digits.size() > 9 || digits[0] == u'0')
        return false;
    qint64 r = 0;
    for (const QChar d : digits) {
        if (d < u'0' || d > u'9')
            return false;
        r = r * 10 + (d.unicode() - u'0');
    }
    // Written only on success: a refused reference leaves the caller's position as it was.
    row = r - 1;
    column = c - 1;
    return true;
}

// What readCell needs besides the position. It holds references, one of them to a local of
// readXlsx, so it must not outlive that call.
struct SheetContext {
    ZipPackage &zip;
    SheetBuilder &out;
    const std::vector<bool> &dateStyles;
    bool date1904;
    quint32 sharedStrings;
};

// A cell without a reference follows the one before it; the reference of a
// cell, where there is one, says the row too.
void readCell(QXmlStreamReader &xml, SheetContext &ctx, qint64 &row, qint64 &column)
{
    // ref is a view into these attributes and is still needed for messages after the reader has
    // moved on, so the copy must stay in scope.
    const auto attributes = xml.attributes();
    const QStringView ref = attributes.value(QLatin1String("r"));
    if (ref.isEmpty()) {
        // readWorksheet puts the column at -1 for a new row, so a first cell without a reference
        // lands in column 0. After "C5" such a cell becomes D5.
        ++column;
    } else if (!parseReference(ref, row, column)) {
        ctx.out.corrupt(QStringLiteral("a referência de célula '%1' é inválida").arg(ref.left(20)));
    }
    // A cell that stands outside a row, before one has set the position, would otherwise carry row
    // -1.
    if (row < 0)
        row = 0;
    const QString type = attributes.value(QLatin1String("t")).toString();
    const qsizetype style = attributes.value(QLatin1String("s")).toLongLong();

    QString value;
    bool hasValue = false;
    bool hasFormula = false;
    QString inlineText;
    bool hasInline = false;
    // The children are consumed up to their own end elements, so the first end element seen by
    // this loop is the cell's.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;   // </c>
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"v") {
            value = xml.readElementText();
            hasValue = true;
        } else if (xml.name() == u"is") {
            inlineText = readStringItem(xml);
            hasInline = true;
        } else {
            hasFormula |= xml.name() == u"f";
            xml.skipCurrentElement();
        }
    }
    // After an XML error the value may be cut short: nothing is stored, and readPart raises the
    // error.
    if (xml.hasError())
        return;

    SheetBuilder &out = ctx.out;
    const QString where = ref.isEmpty() ? QString() : QStringLiteral(" da célula %1").arg(ref.left(20));
    if (type == u"inlineStr") {
        if (hasInline)
            out.addText(row, column, inlineText);
        else if (hasFormula)
            out.addNoResult(row, column);
        return;
    }
    if (!hasValue) {
        // A formula saved without a result is recorded as such; a cell with neither value nor
        // formula, one that has just a style, adds nothing.
        if (hasFormula)
            out.addNoResult(row, column);
        return;
    }
    if (type.isEmpty() || type == u"n") {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            out.corrupt(QStringLiteral("o valor numérico%1 é inválido").arg(where));
        // A missing s converts to 0 and so takes the first cell format. An index outside the list
        // counts as "not a date" instead of reading past the vector.
        if (style >= 0 && style < qsizetype(ctx.dateStyles.size()) && ctx.dateStyles[style])
            out.addDate(row, column, excelSerialToDays(number, ctx.date1904));
        else
            out.addNumber(row, column, number);
    } else if (type == u"s") {
        bool ok = false;
        const uint index = value.toUInt(&ok);
        if (!ok)
            out.corrupt(QStringLiteral("o índice de texto%1 é inválido").arg(where));
        // Indexes count from zero and the message from one: index 7 in a list of 5 is reported as
        // text 8.
        if (index >= ctx.sharedStrings)
            out.corrupt(QStringLiteral("uma célula aponta para o texto %1 de uma lista de %2")
                            .arg(formatCount(qint64(index) + 1), formatCount(ctx.sharedStrings)));
        out.addSharedText(row, column, index);
    } else if (type == u"str") {
        out.addText(row, column, value.contains(u"_x") ? unescape(value) : value);
    } else if (type == u"b") {
        out.addBoolean(row, column, value.trimmed() == u"1" || value.trimmed() == u"true");
    } else if (type == u"e") {
        out.addError(row, column, value);
    } else if (type == u"d") {
        double days = 0;
        if (!parseIsoDateTime(value.trimmed(), days))
            out.corrupt(QStringLiteral("a data%1 é inválida").arg(where));
        out.addDate(row, column, days);
    } else {
        out.corrupt(QStringLiteral("o tipo de célula '%1' é desconhecido").arg(type.left(20)));
    }
}

void readWorksheet(QXmlStreamReader &xml, SheetContext &ctx)
{
    // Both start one before the first position, so that a row or cell without a number of its own,
    // counted up by one, lands on 0.
    qint64 row = -1;
    qint64 column = -1;
    bool inData = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
            inData = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"sheetData") {
            inData = true;
        } else if (inData && xml.name() == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                row = r.toLongLong(&ok) - 1;
                // Rows count from one in the file: "12" gives row 11. "0" gives -1 and is refused,
                // as is text that is no number or has more than nine characters.
                if (!ok || row < 0 || r.size() > 9)
                    ctx.out.corrupt(QStringLiteral("o número de linha '%1' é inválido").arg(r.left(20)));
            }
            column = -1;
        } else if (inData && xml.name() == u"c") {
            readCell(xml, ctx, row, column);
        } else if (!inData) {
            // Columns, views, merged cells and the like say nothing of values.
            if (xml.name() != u"worksheet")
                xml.skipCurrentElement();
        }
    }
}

} // namespace

// The order matters. The package's relationships lead to the workbook, the workbook's lead to
// sheets, styles and strings, and the worksheet comes last because its cells need the date formats
// and the number of shared strings. Where a relationship is lacking, the usual names beside the
// workbook are tried.
void readXlsx(ZipPackage &zip, SheetBuilder &out)
{
    out.setFormat(Format::Xlsx);
    QString workbook = targetOfType(readRelationships(zip, QString()), u"/officeDocument");
    if (workbook.isEmpty())
        workbook = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbook))
        out.notSpreadsheet();
    const auto relationships = readRelationships(zip, workbook);

    bool date1904 = false;
    QStringList sheetIds;
    readPart(zip, workbook, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == u"workbookPr") {
                const QStringView v = attributes.value(QLatin1String("date1904"));
                date1904 = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet") {
                // The wanted id is the one with a namespace prefix (r:id). Its URI is not
                // compared, since the strict and transitional formats use different ones.
                for (const QXmlStreamAttribute &a : attributes)
                    if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                        sheetIds.append(a.value().toString());
            }
        }
    });

    // The first sheet that is a worksheet (not a chart sheet).
    QString worksheet;
    // Goes through the sheets in workbook order; an id without a relationship or with another type
    // is passed over.
    for (const QString &id : std::as_const(sheetIds)) {
        const auto it = relationships.constFind(id);
        if (it != relationships.cend() && it->type.endsWith(u"/worksheet")) {
            worksheet = it->target;
            break;
        }
    }
    if (worksheet.isEmpty())
        out.noWorksheet();

    QString styles = targetOfType(relationships, u"/styles");
    if (styles.isEmpty())
        styles = folderOf(workbook) + QStringLiteral("styles.xml");
    std::vector<bool> dateStyles;
    // Without a styles part the vector stays empty, and readCell then takes numeric cells as plain
    // numbers.
    if (zip.contains(styles))
        dateStyles = readDateStyles(zip, styles);

    QString strings = targetOfType(relationships, u"/sharedStrings");
    if (strings.isEmpty())
        strings = folderOf(workbook) + QStringLiteral("sharedStrings.xml");
    // The strings go to the builder in file order, because cells name them by position.
    if (zip.contains(strings)) {
        readPart(zip, strings, [&](QXmlStreamReader &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                    out.addSharedText(readStringItem(xml));
            }
        });
    }

    // sharedTextCount() has to be asked after the strings are in; before that, readCell would
    // refuse good indexes.
    SheetContext ctx{zip, out, dateStyles, date1904, out.sharedTextCount()};
    readPart(zip, worksheet, [&](QXmlStreamReader &xml) { readWorksheet(xml, ctx); });
}

void enterRoot(QXmlStreamReader &xml, SheetBuilder &out, const QString &part)
{
    // Empty or malformed content ends the loop without a root element. The reader then holds an
    // error, and readPart skips the parse.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A DTD comes before the root element, so it is refused before content that could use its
        // entities is read.
        if (token == QXmlStreamReader::DTD)
            out.corrupt(QStringLiteral("a parte '%1' declara uma DTD, o que planilhas não fazem").arg(part));
        if (token == QXmlStreamReader::StartElement)
            return;
    }
}

bool parseIsoDateTime(QStringView text, double &days)
{
    // YYYY-MM-DD, then optionally THH:MM[:SS[.fraction]], and a zone that is ignored.
    const auto number = [&](qsizetype at, qsizetype size, int &value) {
        // The length is checked before a digit is read, so callers may ask for positions past the
        // end and simply get false.
        if (at + size > text.size())
            return false;
        value = 0;
        for (qsizetype i = at; i < at + size; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
            value = value * 10 + (text[i].unicode() - u'0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0;
    // The order of these tests matters: number() checks the length itself, but text[4] and text[7]
    // are plain indexing and need the length test before them.
    if (!number(0, 4, y) || text.size() < 10 || text[4] != u'-' || !number(5, 2, mo) || text[7] != u'-'
        || !number(8, 2, d))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    double seconds = 0;
    if (text.size() > 10) {
        int h = 0, mi = 0, s = 0;
        // Hours need their minutes: "2026-01-15T10" is refused by the length test, which also
        // keeps text[13] within the text.
        if (text[10] != u'T' || !number(11, 2, h) || text.size() < 16 || text[13] != u':' || !number(14, 2, mi))
            return false;
        qsizetype at = 16;
        if (at < text.size() && text[at] == u':') {
            if (!number(at + 1, 2, s))
                return false;
            at += 3;
        }
        double fraction = 0;
        if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
            double scale = 0.1;
            ++at;
            while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
                // Digits are added with falling weight: ".25" gives 2 * 0.1 + 5 * 0.01.
                fraction += (text[at++].unicode() - u'0') * scale;
                scale /= 10;
            }
        }
        // Hour 24 and second 60 pass. "T24:00" makes 86400 seconds, one whole day, and so means
        // midnight of the next day; second 60 leaves room for a leap second.
        if (h > 24 || mi > 59 || s > 60)
            return false;
        const QStringView zone = text.sliced(at);
        // The zone is checked for its shape, "Z" or six characters with a sign first such as
        // "+03:00", and then dropped, so the result is the time as written.
        if (!zone.isEmpty() && zone != u"Z" && !(zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-')))
            return false;
        seconds = h * 3600.0 + mi * 60.0 + s + fraction;
    }
    // "1900-01-01T12:00" lies two days after 1899-12-30 and gives 2 + 43200 / 86400 = 2.5.
    days = double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()) + seconds / 86400.0;
    return true;
}

} // namespace sheet
