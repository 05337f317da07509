/*
 * Builds the looks of a grid from a numbered table of styles. makeSheet() asks style() for the
 * number behind each part, and sheet() hands out references to two finished sheets that are shared
 * by all callers. A colour or font left empty in a style stays an empty optional, so the painting
 * code supplies its own, as GridView does with value_or().
 */
#include "GridStyles.h"

#include "Fonts.h"

namespace ui {

namespace {

GridStyle make(std::optional<QColor> color, std::optional<QColor> text, std::optional<QFont> f)
{
    return GridStyle{color, text, f};
}

const QColor white(255, 255, 255);
const QColor navy(10, 36, 106);
const QColor silver(212, 208, 200);
const QColor grey(128, 128, 128);

GridStyleSheet makeSheet(bool banded)
{
    GridStyleSheet s;
    s.caption = QStringLiteral("Windows Standard");
    s.content = GridStyles::style(1);
    s.contentEven = GridStyles::style(2);
    s.contentOdd = GridStyles::style(3);
    s.footer = GridStyles::style(4);
    s.group = GridStyles::style(5);
    s.groupByBox = GridStyles::style(6);
    s.header = GridStyles::style(7);
    s.inactive = GridStyles::style(8);
    s.indicator = GridStyles::style(9);
    s.preview = GridStyles::style(10);
    s.selection = GridStyles::style(11);
    // In the plain sheet bandHeader keeps three empty optionals, so nothing is overridden there.
    if (banded)
        s.bandHeader = GridStyles::style(12);
    return s;
}

} // namespace

GridStyle GridStyles::style(int number)
{
    const QFont verdana = makeFont({"Verdana"}, 8);
    switch (number) {
    case 1: return make(white, {}, verdana);
    case 2: return make(QColor(241, 240, 237), {}, verdana);
    case 3: return make(white, {}, verdana);
    case 4: return make(silver, {}, verdana);
    // The background comes first, then the text: group rows get silver text on grey.
    case 5: return make(grey, silver, verdana);
    case 6: return make(QColor(58, 110, 165), white, verdana);
    case 7: return make(QColor(222, 222, 188), {}, verdana);
    case 8: return make(navy, white, verdana);
    case 9: return make(silver, {}, verdana);
    case 10: return make(white, navy, verdana);
    case 11: return make(navy, white, verdana);
    case 12: return make(silver, {}, makeFont({"Tahoma"}, 10));
    case 13: case 16: case 17: case 20: case 22: case 23:
        return make({}, {}, makeFont({"Tahoma"}, 10));
    case 18: case 19: case 21:
        return make({}, {}, makeFont({"Tahoma"}, 10, true));
    default:
        return {};
    }
}

// Both sheets are built on the first call that reaches them and then reused. The name is compared
// with case, so "default2" gives the plain sheet.
const GridStyleSheet &GridStyles::sheet(const QString &name)
{
    static const GridStyleSheet plain = makeSheet(false);
    static const GridStyleSheet banded = makeSheet(true);
    return name == QLatin1String("Default2") ? banded : plain;
}

} // namespace ui
