// Text files of separated values: UTF-8 (with or without BOM), UTF-16 with a
// BOM, or Windows-1252; ';', ',' or tab as separator, found from the first
// lines; fields in double quotes may hold separators, doubled quotes and line
// breaks. A field written as a number (quoted or not, as spreadsheet programs
// read them) becomes a number; everything else stays text, as it was written.

#include "Readers.h"
#include "SheetBuilder.h"

#include <QStringDecoder>

#include <array>
#include <cmath>

namespace sheet {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = quint8(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? cp1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

bool looksBinary(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 65536));
    qsizetype controls = 0;
    for (const char b : head) {
        const auto u = quint8(b);
        if (u == 0)
            return true;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A)
            ++controls;
    }
    return controls * 100 > head.size();
}

QString decode(const QByteArray &data, SheetBuilder &out)
{
    const QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    for (const auto &[bom, encoding] : {std::pair{QByteArrayView("\xFF\xFE"), QStringConverter::Utf16LE},
                                        std::pair{QByteArrayView("\xFE\xFF"), QStringConverter::Utf16BE}}) {
        if (bytes.startsWith(bom)) {
            QStringDecoder decoder(encoding);
            QString text = decoder(bytes.sliced(2));
            if (decoder.hasError())
                out.corrupt(QStringLiteral("o texto em UTF-16 tem caracteres inválidos"));
            return text;
        }
    }
    if (looksBinary(bytes))
        out.notSpreadsheet();
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

// The separator that splits the first lines into the same number of fields
// (more than one); failing that, the one seen most.
QChar detectSeparator(QStringView text)
{
    constexpr std::array<char16_t, 3> candidates = {u';', u',', u'\t'};
    std::array<int, 3> total{};
    std::array<int, 3> perLine{};
    std::array<bool, 3> steady = {true, true, true};
    int lines = 0;
    bool quoted = false;
    std::array<int, 3> inLine{};
    const auto endLine = [&] {
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (lines == 0)
                perLine[i] = inLine[i];
            else if (inLine[i] != perLine[i])
                steady[i] = false;
            total[i] += inLine[i];
            inLine[i] = 0;
        }
        ++lines;
    };
    for (qsizetype i = 0; i < text.size() && lines < 50; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endLine();
        } else if (!quoted) {
            for (size_t k = 0; k < candidates.size(); ++k)
                inLine[k] += c == candidates[k];
        }
    }
    if (inLine != std::array<int, 3>{})
        endLine();
    int best = -1;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (steady[k] && perLine[k] > 0 && (best < 0 || perLine[k] > perLine[best]))
            best = int(k);
    if (best < 0)
        for (size_t k = 0; k < candidates.size(); ++k)
            if (total[k] > 0 && (best < 0 || total[k] > total[best]))
                best = int(k);
    return QChar(candidates[best < 0 ? 0 : best]);
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A field written as a number: digits with an optional sign, one decimal mark
// and thousands groups, or an exponent. A single mark followed by exactly
// three digits is read as the file's convention has it: ',' is the decimal
// mark in files separated by ';', '.' in files separated by ','; in others
// the field stays text.
bool parseNumber(QStringView field, QChar separator, double &value)
{
    QStringView s = field;
    if (s.isEmpty() || s.size() > 64)
        return false;
    bool negative = false;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        s = s.sliced(1);
    }
    QStringView exponent;
    const qsizetype e = s.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        exponent = s.sliced(e + 1);
        s = s.first(e);
        QStringView digits = exponent;
        if (!digits.isEmpty() && (digits[0] == u'+' || digits[0] == u'-'))
            digits = digits.sliced(1);
        if (!allDigits(digits) || digits.size() > 3)
            return false;
    }
    if (s.isEmpty())
        return false;

    const qsizetype lastDot = s.lastIndexOf(u'.');
    const qsizetype lastComma = s.lastIndexOf(u',');
    QChar decimal;
    QChar group;
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = lastDot > lastComma ? u'.' : u',';
        group = decimal == u'.' ? u',' : u'.';
        if (s.count(decimal) > 1)
            return false;
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar mark = lastDot >= 0 ? u'.' : u',';
        const qsizetype after = s.size() - std::max(lastDot, lastComma) - 1;
        if (s.count(mark) > 1) {
            group = mark;
        } else if (after != 3 || !exponent.isEmpty()) {
            decimal = mark;
        } else {
            const QChar convention = separator == u';' ? u',' : separator == u',' ? u'.' : QChar();
            if (convention.isNull())
                return false;
            (mark == convention ? decimal : group) = mark;
        }
    }

    QStringView integer = s;
    QStringView fraction;
    if (!decimal.isNull()) {
        const qsizetype at = s.lastIndexOf(decimal);
        integer = s.first(at);
        fraction = s.sliced(at + 1);
        if (integer.isEmpty() && fraction.isEmpty())
            return false;
        if (!fraction.isEmpty() && !allDigits(fraction))
            return false;
    }
    QString plain;
    if (!group.isNull() && integer.contains(group)) {
        // A first group of one to three digits, then groups of three.
        const auto parts = integer.split(group);
        if (parts.front().size() > 3 || !allDigits(parts.front()))
            return false;
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (parts[i].size() != 3 || !allDigits(parts[i]))
                return false;
        for (const QStringView part : parts)
            plain += part;
    } else {
        if (!integer.isEmpty() && !allDigits(integer))
            return false;
        plain = integer.isEmpty() ? QStringLiteral("0") : integer.toString();
    }
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    if (!exponent.isEmpty())
        plain += u'e' + exponent;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

void readCsv(const QByteArray &data, SheetBuilder &out)
{
    out.setFormat(Format::Csv);
    const QString text = decode(data, out);
    const QChar separator = detectSeparator(text);

    qint64 row = 0;
    qint64 column = 0;
    QString field;
    const auto store = [&] {
        if (!field.isEmpty()) {
            double number = 0;
            if (parseNumber(field, separator, number))
                out.addNumber(row, column, number);
            else
                out.addText(row, column, field);
        }
        field.clear();
    };

    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] == u'"') {
            const qsizetype open = i++;
            for (;;) {
                const qsizetype close = text.indexOf(u'"', i);
                if (close < 0) {
                    const qint64 line = QStringView(text).first(open).count(u'\n') + 1;
                    out.corrupt(QStringLiteral("as aspas abertas na linha %1 não se fecham").arg(formatCount(line)));
                }
                field += QStringView(text).sliced(i, close - i);
                i = close + 1;
                if (i < n && text[i] == u'"') {
                    field += u'"';
                    ++i;
                    continue;
                }
                break;
            }
        }
        // The rest of the field up to the separator or the end of the line
        // (text after a closing quote is kept as it is).
        qsizetype end = i;
        while (end < n && text[end] != separator && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        field += QStringView(text).sliced(i, end - i);
        i = end;
        store();
        if (i >= n)
            break;
        if (text[i] == separator) {
            ++i;
            ++column;
            if (i >= n)
                break;
            continue;
        }
        // End of line.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++row;
        column = 0;
    }
}

} // namespace sheet
