/*
 * Builds elements of the common kinds through static factories, and turns column values into
 * printable text. The factories set the members they are given and leave the rest at their
 * defaults, so a caller adds options such as wordWrap or format to the result. displayText() comes
 * in later, when the paginator prints a field that has no format.
 */
#include "Element.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace report {

namespace {

Element textElement(Element::Kind kind, const QRectF &rect, const QString &text, const QFont &font,
             Qt::Alignment alignment)
{
    Element e;
    e.kind = kind;
    e.rect = rect;
    e.text = text;
    e.font = font;
    e.alignment = alignment;
    return e;
}

} // namespace

Element Element::label(const QRectF &rect, const QString &caption, const QFont &font,
                       Qt::Alignment alignment)
{
    return textElement(Kind::Label, rect, caption, font, alignment);
}

Element Element::field(const QRectF &rect, const QString &column, const QFont &font,
                       Qt::Alignment alignment)
{
    // The column name travels in the text member; the paginator looks the row's value up by it.
    return textElement(Kind::Field, rect, column, font, alignment);
}

Element Element::systemText(const QRectF &rect, System system, const QFont &font,
                            Qt::Alignment alignment)
{
    Element e = textElement(Kind::System, rect, {}, font, alignment);
    e.system = system;
    return e;
}

Element Element::hLine(qreal x, qreal y, qreal width)
{
    Element e;
    e.kind = Kind::Line;
    e.rect = QRectF(x, y, width, 0);
    return e;
}

Element Element::vLine(qreal x, qreal y, qreal height)
{
    Element e;
    e.kind = Kind::Line;
    // Without this the paginator would take the line for a horizontal one, widen its zero width to
    // the band's right edge and drop its height.
    e.orientation = Qt::Vertical;
    e.rect = QRectF(x, y, 0, height);
    return e;
}

Element Element::frame(const QRectF &rect)
{
    Element e;
    e.kind = Kind::Frame;
    e.rect = rect;
    return e;
}

Element Element::picture(const QRectF &rect, const QImage &image, bool keepAspect)
{
    Element e;
    e.kind = Kind::Image;
    e.rect = rect;
    e.image = image;
    e.keepAspect = keepAspect;
    return e;
}

QString displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The bound keeps the cast within qint64. 1250.0 prints as "1250"; 1e15 and above,
        // infinities and NaN take the general format below.
        if (std::trunc(d) == d && std::abs(d) < 1e15)
            return locale.toString(qint64(d));
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, with the
        // locale's decimal separator.
        return locale.toString(d, 'g', 15);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return locale.toString(value.toLongLong());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

} // namespace report
