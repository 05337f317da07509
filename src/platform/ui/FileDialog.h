#pragma once
// The file-open dialog of the module, replaceable by a function in tests.

#include <QString>
#include <functional>

class QWidget;

namespace ui {

class FileDialog {
public:
    struct Request {
        QString caption;
        QString directory;
        QString filter;
    };
    //! Returns the chosen path, or an empty text when the user cancels.
    using Answerer = std::function<QString(const Request &)>;

    static QString getOpenFileName(QWidget *parent, const QString &caption,
                                   const QString &directory = {}, const QString &filter = {});

    //! Replaces the dialog (an empty function restores it); returns the previous one.
    static Answerer setAnswerer(Answerer answerer);
};

} // namespace ui
