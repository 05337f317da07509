#include "TemplateParts.h"

#include "C_Form5.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace templateparts {

QFrame *whitePanel(const QString &name, int height, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFixedHeight(height);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    return frame;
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
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    button->setPalette(palette);
    return button;
}

bool ownEnabled(const QWidget *widget)
{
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
    layout->addWidget(body, 1);
    return body;
}

} // namespace templateparts
