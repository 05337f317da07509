#pragma once
// Numbers typed by users. A text is a number when it reads as a finite number
// in the user's locale ("1.234,5" in pt_BR); "nan", "inf", "1e400" and
// anything else beyond the range of a double are not, so NaN and infinities
// never reach a field.

#include <QLocale>
#include <QString>

#include <optional>

namespace data {

//! The finite number the text (trimmed) stands for in the locale; nothing
//! when it stands for none.
std::optional<double> parseNumber(const QString &text, const QLocale &locale = QLocale());

} // namespace data
