#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>

namespace report {

//! One printable element of a band: a fixed text, a column's value, a system
//! text (page number, date), a line, a frame or a picture.
//! Geometry is in the report's unit, relative to the band's top left corner
//! (which lies on the left page margin). A width of 0 reaches the right edge
//! of the band; a text of height 0 is one line of its font high.
struct Element
{
    enum class Kind { Label, Field, System, Line, Frame, Image };
    enum class System { PageNumber, PageCount, PageOfPages, Date, Time, DateTime };

    Kind kind = Kind::Label;
    QString name;   //!< lets users find the element again (Report::element)
    QRectF rect;
    bool enabled = true;

    // Texts (Label, Field, System)
    QString text;   //!< Label: the caption; Field: the column name
    System system = System::PageNumber;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool stretch = false;  //!< wrapped text grows the element and its band
    std::function<QString(const QVariant &)> format;  //!< Field: value to text; displayText() when unset
    QColor color = Qt::black;  //!< text, line and frame colour
    QColor background;         //!< invalid: transparent

    // Lines and frames
    Qt::Orientation orientation = Qt::Horizontal;  //!< a line runs along the top or the left edge
    qreal penWidth = 0.75;  //!< points

    // Pictures
    QImage image;
    bool keepAspect = false;  //!< false: stretched to the frame

    static Element label(const QRectF &rect, const QString &text, const QFont &font,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static Element field(const QRectF &rect, const QString &column, const QFont &font,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static Element systemText(const QRectF &rect, System system, const QFont &font,
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static Element hLine(qreal x, qreal y, qreal width = 0);
    static Element vLine(qreal x, qreal y, qreal height);
    static Element frame(const QRectF &rect);
    static Element picture(const QRectF &rect, const QImage &image, bool keepAspect = false);
};

//! The text a value prints as when its element has no format of its own:
//! whole numbers without decimals, no thousands separators, dates as
//! "dd/MM/yyyy" (with the time when it is not midnight).
QString displayText(const QVariant &value);

} // namespace report
