#pragma once
// Display patterns for numbers, as the windows write them: ',' asks for
// thousands grouping, the first '.' is the decimal point, '0' is a digit
// always shown, '#' a digit shown when significant, text in quotes and any
// other character is shown as written (a '%' does not scale the value), and
// ';' separates the sections for positive, negative and zero values.
// Separators come from the locale: "#,##0.00" of 1234.5 in pt_BR is "1.234,50".

#include <QLocale>
#include <QString>

namespace data {

//! Formats value by the pattern; an empty pattern gives the value with up
//! to 15 significant digits. Halves round away from zero.
QString formatFloat(const QString &format, double value, const QLocale &locale = QLocale());

} // namespace data
