/*
 * Paints the button pictures with QPainter and puts them on flat tool buttons. glyph() draws one
 * picture per call into a transparent pixmap twice the size of its 16-unit grid, and speedButton()
 * shows the resulting icon at 16 × 16 on a button of fixed size. Nothing is cached or shared
 * between calls.
 */
#include "SpeedButtons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace speedbuttons {

QIcon glyph(Glyph kind)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2); // drawn on a 16 × 16 grid
    // Leaves the grey pen and the fill set, so a case that calls it picks its own pen before
    // drawing on.
    const auto sheet = [&p](const QColor &fill) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(fill);
        p.drawRect(QRectF(2.5, 1.5, 10, 13));
    };
    // There is no default: a Glyph added without a case here yields an empty, transparent icon.
    switch (kind) {
    case Glyph::Add:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 60));
        p.drawRoundedRect(QRectF(6.5, 2, 3, 12), 1, 1);
        p.drawRoundedRect(QRectF(2, 6.5, 12, 3), 1, 1);
        break;
    case Glyph::Modify: {
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(QColor(240, 190, 40));
        QPainterPath pencil;
        pencil.moveTo(3, 13);
        pencil.lineTo(4, 10);
        pencil.lineTo(11, 3);
        pencil.lineTo(13, 5);
        pencil.lineTo(6, 12);
        pencil.closeSubpath();
        p.drawPath(pencil);
        // This end piece shares the edge from (11, 3) to (13, 5) with the body, so the two shapes
        // must be moved together.
        p.setBrush(QColor(220, 90, 90));
        p.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(12, 2), QPointF(14, 4), QPointF(13, 5)}));
        break;
    }
    case Glyph::Delete:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawRoundedRect(QRectF(2, 6.5, 12, 3), 1, 1);
        break;
    case Glyph::Lookup:
        p.setPen(QPen(QColor(40, 70, 140), 2));
        p.setBrush(QColor(210, 230, 250));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        break;
    case Glyph::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 180));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // The white mark has to follow the blue disc, which would otherwise cover it.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 6.5, 2, 6));
        break;
    case Glyph::Import:
        sheet(Qt::white);
        p.setPen(QPen(QColor(0, 120, 60), 1));
        for (qreal y : {5.5, 8.5, 11.5})
            p.drawLine(QPointF(4, y), QPointF(11, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 60));
        // Drawn last, so that it lies over the lines and the right edge of the sheet.
        p.drawPolygon(QPolygonF({QPointF(9, 8), QPointF(15, 11.5), QPointF(9, 15)}));
        break;
    case Glyph::Layout:
        sheet(Qt::white);
        p.setPen(QPen(QColor(40, 70, 140), 1));
        p.drawLine(QPointF(4, 4.5), QPointF(11, 4.5));
        p.setPen(QPen(QColor(150, 150, 150), 0.8));
        for (qreal y : {7.0, 9.0, 11.0, 13.0})
            p.drawLine(QPointF(4, y), QPointF(11, y));
        p.drawLine(QPointF(7, 6), QPointF(7, 14));
        break;
    case Glyph::Up:
    case Glyph::Down: {
        p.setPen(QPen(QColor(20, 60, 130), 0.8));
        p.setBrush(QColor(60, 120, 210));
        const QPolygonF up({QPointF(8, 2), QPointF(14, 9), QPointF(10.5, 9), QPointF(10.5, 14),
                            QPointF(5.5, 14), QPointF(5.5, 9), QPointF(2, 9)});
        if (kind == Glyph::Down) {
            // The two calls turn y into 16 - y, so the tip moves from 2 to 14. Scaling first would
            // send the arrow out of the pixmap.
            p.translate(0, 16);
            p.scale(1, -1);
        }
        p.drawPolygon(up);
        break;
    }
    }
    return QIcon(pixmap);
}

QToolButton *speedButton(const char *name, Glyph picture, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(glyph(picture));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 26);
    // A click leaves the focus in the edit being typed in, so its focus-out handling doesn't run.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace speedbuttons
