/*
 * Plays the application beep unless a handler is set; play and setHandler share the handler
 * through one function-local static.
 */
#include "Beep.h"

#include <QApplication>

namespace ui {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> current;
    return current;
}
} // namespace

void Beep::play()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

std::function<void()> Beep::setHandler(std::function<void()> next)
{
    return std::exchange(handler(), std::move(next));
}

} // namespace ui
