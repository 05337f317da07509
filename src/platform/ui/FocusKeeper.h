#pragma once
// Exit checks of edits: tells a real exit (the focus moves to another control
// of the window) from a window switch or a popup, and takes the focus back
// when a control refuses to be left.

class QFocusEvent;
class QWidget;

namespace ui {

class FocusKeeper {
public:
    //! True when the focus-out event leaves the control for another control;
    //! false for window switches, popups and while a refused exit is undone.
    static bool isExit(const QFocusEvent *event);

    //! Gives the focus back to a control that refused to be left. While it
    //! does, the control that was about to get the focus runs no exit check.
    static void keep(QWidget *control);
};

} // namespace ui
