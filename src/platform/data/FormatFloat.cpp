#include "FormatFloat.h"

#include <QStringList>
#include <cmath>

namespace data {
namespace {

// What one section of a pattern asks for.
struct Section {
    int integerPlaces = 0;     // '0' and '#' before the decimal point
    int minimumInteger = 0;    // places from the first '0' to the decimal point
    int decimalPlaces = 0;     // '0' and '#' after the decimal point
    int minimumDecimals = 0;   // places up to the last '0' after the point
    bool grouping = false;     // a ',' anywhere
    bool hasDigits = false;
};

// Splits a pattern into sections at ';' outside quotes.
QStringList sections(const QString &format)
{
    QStringList result(QString{});
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            result.append(QString());
            continue;
        }
        result.last() += c;
    }
    return result;
}

Section scan(const QString &pattern)
{
    Section s;
    QChar quote;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(',')) {
            s.grouping = true;
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            s.hasDigits = true;
            if (afterPoint) {
                ++s.decimalPlaces;
                if (c == QLatin1Char('0'))
                    s.minimumDecimals = s.decimalPlaces;
            } else {
                ++s.integerPlaces;
                zeroSeen = zeroSeen || c == QLatin1Char('0');
                if (zeroSeen)
                    ++s.minimumInteger;
            }
        }
    }
    return s;
}

// Decimal digits of |value| rounded to 'decimals' places, halves away from
// zero, as a person reads the number: the binary value is first taken to 15
// significant digits, so that 1.005 is 1.005 and rounds to 1.01.
void digitsOf(double value, int decimals, QString &integer, QString &fraction)
{
    const QString scientific = QString::number(std::fabs(value), 'e', 14);   // d.dddddddddddddde±x
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString mantissa = scientific.left(e);
    mantissa.remove(1, 1);   // the point
    const int exponent = scientific.mid(e + 1).toInt();

    // digits[0] stands for 10^exponent; keep those down to 10^-decimals
    const int keep = exponent + 1 + decimals;
    QString digits;
    if (keep >= 0) {
        digits = mantissa.left(keep).leftJustified(keep, QLatin1Char('0'));
        const bool up = keep < mantissa.size() && mantissa[keep] >= QLatin1Char('5');
        if (up) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[i] == QLatin1Char('9'))
                digits[i--] = QLatin1Char('0');
            if (i >= 0)
                digits[i] = QChar(digits[i].unicode() + 1);
            else
                digits.prepend(QLatin1Char('1'));
        }
    }
    if (digits.size() < decimals)
        digits = digits.rightJustified(decimals, QLatin1Char('0'));
    integer = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
}

QString render(const QString &pattern, const Section &s, double value, const QLocale &locale)
{
    QString integer;
    QString fraction;
    digitsOf(value, s.decimalPlaces, integer, fraction);
    if (integer.size() < s.minimumInteger)
        integer = integer.rightJustified(s.minimumInteger, QLatin1Char('0'));
    while (fraction.size() > s.minimumDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const QString group = locale.groupSeparator();
    QString out;
    auto putDigit = [&](qsizetype index) {   // index into 'integer'
        out += integer[index];
        const qsizetype remaining = integer.size() - index - 1;
        if (s.grouping && remaining > 0 && remaining % 3 == 0)
            out += group;
    };

    QChar quote;
    bool afterPoint = false;
    int integerSeen = 0;
    int decimalSeen = 0;
    // the integer digits not covered by placeholders go with the first one
    const qsizetype overflow = std::max<qsizetype>(0, integer.size() - s.integerPlaces);
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(',')) {
            // grouping flag only
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            if (!fraction.isEmpty())
                out += locale.decimalPoint();
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && afterPoint) {
            if (decimalSeen < fraction.size())
                out += fraction[decimalSeen];
            ++decimalSeen;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (integerSeen == 0) {
                for (qsizetype i = 0; i < overflow; ++i)
                    putDigit(i);
            }
            // this placeholder's digit, counted from the right
            const qsizetype index = integer.size() - (s.integerPlaces - integerSeen);
            if (index >= overflow && index >= 0)
                putDigit(index);
            ++integerSeen;
        } else {
            out += c;
        }
    }
    return out;
}

// True when the value shows as zero once rounded to the section's places.
bool isZero(const Section &s, double value)
{
    QString integer;
    QString fraction;
    digitsOf(value, s.decimalPlaces, integer, fraction);
    return integer.isEmpty() && fraction.count(QLatin1Char('0')) == fraction.size();
}

} // namespace

QString formatFloat(const QString &format, double value, const QLocale &locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty() || std::fabs(value) >= 1e18) {
        QString plain = locale.toString(value, 'g', 15);
        plain.remove(locale.groupSeparator());
        return plain;
    }

    const QStringList parts = sections(format);
    const QString positive = parts[0];
    const Section first = scan(positive);
    if (!first.hasDigits)
        return render(positive, first, 0.0, locale);

    const bool zero = isZero(first, value);
    if (zero && parts.size() > 2 && !parts[2].isEmpty())
        return render(parts[2], scan(parts[2]), 0.0, locale);
    if (value < 0 && parts.size() > 1 && !parts[1].isEmpty())
        return render(parts[1], scan(parts[1]), value, locale);
    const QString text = render(positive, first, value, locale);
    return value < 0 && !zero ? QLatin1Char('-') + text : text;
}

} // namespace data
