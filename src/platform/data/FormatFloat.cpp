#include "FormatFloat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    bool scientific = false;   // an exponent: E+, E-, e+ or e- and its '0's
    int exponentDigits = 0;    // the '0's after the exponent's sign (at most 4)
};

// The exponent part of a pattern starts at `at`: 'E' or 'e', then '+' or
// '-'. Returns how many characters it takes (0 when there is none there)
// and the number of its digit places.
int exponentAt(const QString &pattern, qsizetype at, int *digits)
{
    const QChar c = pattern[at];
    if ((c != QLatin1Char('E') && c != QLatin1Char('e')) || at + 1 >= pattern.size()
        || (pattern[at + 1] != QLatin1Char('+') && pattern[at + 1] != QLatin1Char('-')))
        return 0;
    int zeros = 0;
    while (zeros < 4 && at + 2 + zeros < pattern.size() && pattern[at + 2 + zeros] == QLatin1Char('0'))
        ++zeros;
    if (digits)
        *digits = zeros;
    return 2 + zeros;
}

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
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (const int length = s.scientific ? 0 : exponentAt(pattern, i, &s.exponentDigits)) {
            s.scientific = true;
            i += length - 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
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

// The significant digits of |value| (not 0) rounded to `count` digits,
// halves away from zero after taking the binary value to 15 digits, and the
// power of ten of the first one.
QString significantDigits(double value, int count, int &exponent)
{
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString mantissa = scientific.left(e);
    mantissa.remove(1, 1);
    exponent = scientific.mid(e + 1).toInt();
    if (count >= mantissa.size())
        return mantissa.leftJustified(count, QLatin1Char('0'));
    QString digits = mantissa.left(count);
    if (mantissa[count] >= QLatin1Char('5')) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            digits.prepend(QLatin1Char('1'));
            digits.chop(1);
            ++exponent;
        }
    }
    return digits;
}

// The number parts a section shows: the whole-number digits (no leading
// zeros), the decimal digits and, for an exponent pattern, the exponent.
struct Parts {
    QString integer;
    QString fraction;
    int exponent = 0;
};

Parts partsOf(const Section &s, double value)
{
    Parts parts;
    if (!s.scientific) {
        digitsOf(value, s.decimalPlaces, parts.integer, parts.fraction);
        return parts;
    }
    // Exponent form: as many significant digits as the pattern has
    // placeholders, the placeholders before the point taking the first ones.
    const int count = std::max(1, s.integerPlaces + s.decimalPlaces);
    QString digits;
    if (value == 0) {
        digits = QString(count, QLatin1Char('0'));
    } else {
        int exponent = 0;
        digits = significantDigits(value, count, exponent);
        parts.exponent = exponent + 1 - s.integerPlaces;
    }
    parts.integer = digits.left(s.integerPlaces);
    parts.fraction = digits.mid(s.integerPlaces, s.decimalPlaces);
    while (parts.integer.startsWith(QLatin1Char('0')))
        parts.integer.remove(0, 1);
    return parts;
}

QString exponentText(QChar letter, QChar sign, int digits, int exponent)
{
    QString text(letter);
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (sign == QLatin1Char('+'))
        text += QLatin1Char('+');
    return text + QString::number(std::abs(exponent)).rightJustified(digits, QLatin1Char('0'));
}

QString render(const QString &pattern, const Section &s, double value, const QLocale &locale)
{
    Parts parts = partsOf(s, value);
    QString &integer = parts.integer;
    QString &fraction = parts.fraction;
    if (integer.size() < s.minimumInteger)
        integer = integer.rightJustified(s.minimumInteger, QLatin1Char('0'));
    while (fraction.size() > s.minimumDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const QString group = locale.groupSeparator();
    QString out;
    auto putDigit = [&](qsizetype index) {   // index into 'integer'
        out += integer[index];
        const qsizetype remaining = integer.size() - index - 1;
        if (s.grouping && !s.scientific && remaining > 0 && remaining % 3 == 0)
            out += group;
    };
    // the integer digits not covered by placeholders go with the first one,
    // or, when there is none, in front of the decimal point
    const qsizetype overflow = std::max<qsizetype>(0, integer.size() - s.integerPlaces);

    QChar quote;
    bool afterPoint = false;
    bool exponentDone = false;
    int integerSeen = 0;
    int decimalSeen = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        int digits = 0;
        if (const int length = exponentDone ? 0 : exponentAt(pattern, i, &digits)) {
            exponentDone = true;
            out += exponentText(c, pattern[i + 1], digits, parts.exponent);
            i += length - 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(',')) {
            // grouping flag only
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            if (s.integerPlaces == 0)
                for (qsizetype d = 0; d < integer.size(); ++d)
                    putDigit(d);
            if (!fraction.isEmpty())
                out += locale.decimalPoint();
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && afterPoint) {
            if (decimalSeen < fraction.size())
                out += fraction[decimalSeen];
            ++decimalSeen;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (integerSeen == 0) {
                for (qsizetype d = 0; d < overflow; ++d)
                    putDigit(d);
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
    if (s.scientific)
        return value == 0;
    QString integer;
    QString fraction;
    digitsOf(value, s.decimalPlaces, integer, fraction);
    return integer.isEmpty() && fraction.count(QLatin1Char('0')) == fraction.size();
}

// The general form: up to 15 significant digits, without trailing zeros;
// an exponent (no '+', no leading zeros: 5E-5, 1E15) below 0.0001 and from
// 10^15 on.
QString general(double value, const QLocale &locale)
{
    if (value == 0)
        return QStringLiteral("0");
    int exponent = 0;
    QString digits = significantDigits(value, 15, exponent);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text;
    if (exponent < -4 || exponent >= 15) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += locale.decimalPoint() + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        text = QLatin1Char('0') + locale.decimalPoint() + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        const int whole = exponent + 1;
        text = digits.left(whole).leftJustified(whole, QLatin1Char('0'));
        if (digits.size() > whole)
            text += locale.decimalPoint() + digits.mid(whole);
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString formatFloat(const QString &format, double value, const QLocale &locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return general(value, locale);

    const QStringList parts = sections(format);
    const QString positive = parts[0];
    const Section first = scan(positive);
    if (!first.scientific && std::fabs(value) >= 1e18)
        return general(value, locale);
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
