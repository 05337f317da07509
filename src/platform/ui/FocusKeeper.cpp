/*
 * Classifies focus losses by their reason, with one shared flag that silences exit checks while
 * focus is taken back.
 */
#include "FocusKeeper.h"

#include <QFocusEvent>
#include <QWidget>

namespace ui {

namespace {
bool keeping = false;
}

bool FocusKeeper::isExit(const QFocusEvent *event)
{
    if (keeping)
        return false;
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void FocusKeeper::keep(QWidget *control)
{
    // A nested call leaves clearing the flag to the outermost one.
    const bool outer = !keeping;
    keeping = true;
    control->setFocus(Qt::OtherFocusReason);
    if (outer)
        keeping = false;
}

} // namespace ui
