#pragma once
// Display patterns for numbers, as the windows write them: ',' asks for
// thousands grouping, the first '.' is the decimal point, '0' is a digit
// always shown, '#' a digit shown when significant, text in quotes and any
// other character is shown as written (a '%' does not scale the value), and
// ';' separates the sections for positive, negative and zero values. Without
// a placeholder before the point the whole number is written at the point
// (".00" of 1.5 is "1.50"). "E+", "E-", "e+" or "e-" followed by one to four
// '0's asks for an exponent ("0.00E+00" of 1123.4567 is "1.12E+03"; '-' shows
// the sign of negative exponents only).
// Separators come from the locale: "#,##0.00" of 1234.5 in pt_BR is "1.234,50".

#include <QLocale>
#include <QString>

namespace data {

//! Formats value by the pattern. An empty pattern, or a value of 10^18 or
//! more without an exponent pattern, gives the general form: up to 15
//! significant digits, with an exponent below 0.0001 and from 10^15 on
//! ("5E-5", "1E15"). Halves round away from zero.
QString formatFloat(const QString &format, double value, const QLocale &locale = QLocale());

} // namespace data
