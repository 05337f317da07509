#pragma once
// Driving modal windows from a test: the window's exec() runs its own event
// loop, so the test acts from a timer once the window shows.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace testsupport {

//! Runs act once the window shows modally and is active; hides the window
//! afterwards if act left it open, so the call that showed it returns.
template <typename Act>
void whenShown(QDialog &window, Act act)
{
    QTimer::singleShot(0, &window, [&window, act] {
        const auto hideAtEnd = qScopeGuard([&window] {
            if (window.isVisible())
                window.hide();
        });
        QTRY_VERIFY(window.isActiveWindow());
        act();
    });
}

//! Runs act on the next modal window other than the given one. It polls
//! without blocking, since a window may process events while it is being
//! built, before it shows; it gives up after five seconds.
template <typename Act>
void whenModal(QWidget *over, Act act)
{
    auto *poll = new QTimer(over);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, over, [over, act, poll, waited] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal != over;
        if (!found && waited->elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        QVERIFY2(found, "no modal window showed");
        act(modal);
    });
    poll->start(10);
}

//! Saves a picture of the window when VELQA_SCREENSHOT_DIR names a folder.
inline void screenshot(QWidget *window, const QString &name)
{
    if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png");
}

} // namespace testsupport
