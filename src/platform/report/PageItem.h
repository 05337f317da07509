#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

namespace report {

//! A laid-out piece of one page, in millimetres from the paper's top left
//! corner. A line runs from rect.topLeft() to rect.bottomRight().
struct PageItem
{
    enum class Kind { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = true;       //!< text is cut at the rectangle's edges
    QColor color;           //!< text, line or frame colour; invalid: no outline
    QColor background;      //!< invalid: transparent
    qreal penWidth = 0.75;  //!< points
    QImage image;
    bool keepAspect = false;
};

} // namespace report
