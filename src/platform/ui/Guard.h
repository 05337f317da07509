#pragma once
// The handler guard: every slot and event handler of the module runs inside
// guarded(), so no exception crosses Qt's event loop. The silent cancel
// (data::Abort) ends the handler quietly; any other exception goes to the
// error hook, which shows a plain error box until the error window installs
// its own.

#include "Abort.h"

#include <QObject>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

class QObject;

namespace ui {

using ErrorHook = std::function<void(const std::exception &)>;

//! Installs the hook for unhandled errors (an empty one restores the plain
//! message box); returns the previous hook.
ErrorHook setErrorHook(ErrorHook hook);

//! Hands an error to the installed hook; never throws.
void reportError(const std::exception &error) noexcept;

//! Runs a handler; returns true when it completed, false when it was
//! cancelled or failed (the failure already reported).
template <typename Handler>
bool guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const data::Abort &) {
    } catch (const std::exception &error) {
        reportError(error);
    } catch (...) {
        reportError(std::runtime_error("Unknown error"));
    }
    return false;
}

//! Connects a signal to a member function of the receiver that runs inside
//! guarded(); the signal's arguments are not passed on.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
}

//! First statement of the destructor of a window or grid: no handler of
//! the object runs from here on. Every signal that the object or one of its
//! parts sends to it is disconnected (parts signal as they go: a combo box
//! closes its list when it is hidden, an editor loses the focus) and an
//! application-wide event filter of the object is removed.
void endHandlers(QObject *owner);

} // namespace ui
