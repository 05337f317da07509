/*
 * Builds the widgets and layouts that list and record windows share: a white toolbar strip stacked
 * above a body. The builders hand each new widget to the parent passed in, which owns it under
 * Qt's rules, and set its object name. Nothing is kept between calls; the caller places the
 * returned parts, with stackToolBar and bodyBelow doing the stacking.
 */
#include "TemplateParts.h"

#include "C_Form5.h"

#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace templateparts {

QFrame *whitePanel(const QString &name, int height, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFixedHeight(height);
    // Without auto-fill a plain child shows its parent's background, and the white Window colour
    // would have no effect.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    return frame;
}

QToolBar *whiteToolBar(const QString &name, QWidget *panel)
{
    auto *bar = new QToolBar(panel);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setIconSize(QSize(12, 12));
    bar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));
    return bar;
}

QFrame *divider(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFrame *bevel(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(2);
    return line;
}

QToolButton *toolButton(const QString &name, QStyle::StandardPixmap picture, QWidget *toolBar)
{
    QToolButton *button =
        TF_Global_Form5::makeToolButton(name, {}, toolBar->style()->standardIcon(picture), {}, toolBar);
    QPalette palette = button->palette();
    // Changes just the disabled colour group, so the caption's enabled colour stays as
    // makeToolButton left it.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    button->setPalette(palette);
    return button;
}

bool ownEnabled(const QWidget *widget)
{
    // Qt sets this attribute when the widget itself is disabled. A button left enabled inside a
    // disabled panel gives true here, while isEnabled() gives false.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

void stackToolBar(QWidget *panel, QWidget *topStrip, QWidget *toolBar, QWidget *bevel)
{
    auto *bar = new QVBoxLayout(panel);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(topStrip);
    bar->addWidget(toolBar);
    bar->addWidget(bevel);
}

QWidget *bodyBelow(QWidget *window, QWidget *toolBarArea)
{
    auto *body = new QWidget(window);
    body->setObjectName(QStringLiteral("body"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBarArea);
    // Stretch 1 against the toolbar area's 0 sends extra height to the body.
    layout->addWidget(body, 1);
    return body;
}

QIcon printerIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(150, 150, 160));
    // Painting order makes the overlaps: the casing, from y 12, covers the end of the upper sheet
    // at 13, and the lower sheet is then drawn over the casing from y 20.
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26.5), QPointF(19, 26.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
    return QIcon(pixmap);
}


} // namespace templateparts
