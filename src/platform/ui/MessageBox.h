#pragma once
// The one modal message box of the module: an icon, a button set, a text in
// the active language, and the modal result the caller acts on. Tests replace
// the answerer so nothing waits for a human.

#include <QString>
#include <functional>

namespace ui {

//! Modal results, with the numbers the windows compare against.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class MessageBox {
public:
    enum Icon { Warning, Error, Information, Question };
    enum Buttons { Ok, YesNo, YesNoCancel };

    //! What was asked, as the answerer sees it.
    struct Request {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };
    using Answerer = std::function<int(const Request &)>;

    //! Shows the box modally over the active window and returns a ModalResult.
    static int show(const QString &text, Icon icon, Buttons buttons = Ok);

    //! Replaces the dialog by a function (an empty one restores the dialog);
    //! returns the answerer that was installed before.
    static Answerer setAnswerer(Answerer answerer);

    //! The caption shown for an icon, in the active language.
    static QString caption(Icon icon);
};

} // namespace ui
