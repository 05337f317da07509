#include "Fonts.h"

#include <QStringList>

namespace ui {

QFont makeFont(std::initializer_list<const char *> families, qreal points, bool bold)
{
    QStringList names;
    for (const char *family : families)
        names << QString::fromUtf8(family);   // allocated: not a view of this library's data
    QFont font(names.value(0));
    font.setFamilies(names);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace ui
