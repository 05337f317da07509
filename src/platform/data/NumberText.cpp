/*
 * Reads the trimmed text by the locale's rules and refuses a result that is not finite.
 */
#include "NumberText.h"

#include <cmath>

namespace data {

std::optional<double> parseNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace data
