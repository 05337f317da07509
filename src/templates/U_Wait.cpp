/*
 * Shows a translucent window with a waiting text and a progress line over another window for as
 * long as a guard lives. The guard that creates F_Wait also deletes it; a guard nested inside
 * finds it visible and leaves it alone. Texts are painted with repaint, which draws at once, so
 * they appear even while the operation keeps the event loop from running.
 */
#include "U_Wait.h"

#include "Fonts.h"

#include <QEvent>
#include <QLabel>
#include <QShowEvent>

TF_Wait::TF_Wait(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Wait"));
    resize(862, 475);
    setWindowOpacity(120.0 / 255.0);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = ui::makeFont({"Arial"});
    font.setPixelSize(64);
    font.setBold(true);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    Label1->setPalette(palette);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 202, width(), 83);

    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(20);
    small.setBold(true);
    lblProgresso->setFont(small);
    lblProgresso->setPalette(palette);
    lblProgresso->setAlignment(Qt::AlignCenter);
    lblProgresso->setGeometry(0, 290, width(), 30);
    retranslate();
}

void TF_Wait::setProgress(const QString &text)
{
    lblProgresso->setText(text);
    lblProgresso->repaint();
}

void TF_Wait::retranslate()
{
    Label1->setText(tr("Aguarde..."));
}

void TF_Wait::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The labels span the window, whose width the guard sets after construction, so they are laid out
// again on each showing.
void TF_Wait::FormShow()
{
    Label1->setGeometry(0, 202, width(), 83);
    lblProgresso->setGeometry(0, 290, width(), 30);
    repaint();
}

void TF_Wait::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

WaitGuard::WaitGuard(QWidget *covered)
{
    if (F_Wait && F_Wait->isVisible())
        return;
    F_Wait = new TF_Wait;
    m_created = true;
    const QRect frame = covered->frameGeometry();
    // A window at y 100 with height 600 gets an overlay at y 120 with height 580; both end at 700.
    F_Wait->setGeometry(frame.x(), frame.y() + 20, frame.width(), frame.height() - 20);
    F_Wait->show();
    F_Wait->repaint();
}

WaitGuard::~WaitGuard()
{
    if (!m_created)
        return;
    delete F_Wait;
    // The next guard tests this pointer before using it, so it must not keep the deleted window's
    // address.
    F_Wait = nullptr;
}
