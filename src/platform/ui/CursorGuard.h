#pragma once
// Shows the hourglass cursor for the lifetime of the guard and restores the
// previous cursor when it ends, also when an exception leaves the scope.

#include <QCursor>
#include <QGuiApplication>

namespace ui {

class CursorGuard {
public:
    CursorGuard() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QGuiApplication::restoreOverrideCursor(); }
    CursorGuard(const CursorGuard &) = delete;
    CursorGuard &operator=(const CursorGuard &) = delete;
};

} // namespace ui
