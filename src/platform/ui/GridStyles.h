#pragma once
// The grid style repository of the module: the styles cxStyle1 to cxStyle23
// and the style sheets "Default" (plain table views) and "Default2" (banded
// views) that say which style paints which part of a grid.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace ui {

//! One style: a background colour, a text colour and a font; a part the style
//! leaves unset keeps the grid's own.
struct GridStyle {
    std::optional<QColor> color;
    std::optional<QColor> textColor;
    std::optional<QFont> font;
};

//! The parts of a grid a style sheet paints.
struct GridStyleSheet {
    QString caption;
    GridStyle content;
    GridStyle contentEven;
    GridStyle contentOdd;
    GridStyle inactive;
    GridStyle selection;
    GridStyle footer;
    GridStyle group;
    GridStyle groupByBox;
    GridStyle header;
    GridStyle indicator;
    GridStyle preview;
    GridStyle bandHeader;
};

class GridStyles {
public:
    //! cxStyle<number>, 1 to 23; an empty style for other numbers.
    static GridStyle style(int number);
    //! "Default" or "Default2" (any other name gives "Default").
    static const GridStyleSheet &sheet(const QString &name = QStringLiteral("Default"));
};

} // namespace ui
