#pragma once
// The file dialogs of the module (open and save), replaceable by a function in tests.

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
        //! True for a save dialog.
        bool save = false;
    };
    //! Returns the chosen path, or an empty text when the user cancels.
    using Answerer = std::function<QString(const Request &)>;

    static QString getOpenFileName(QWidget *parent, const QString &caption,
                                   const QString &directory = {}, const QString &filter = {});

    //! Asks for a file to write; the filter the user chose goes to
    //! selectedFilter when given. An empty text when the user cancels.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory = {},
                                   const QString &filter = {}, QString *selectedFilter = nullptr);

    //! Replaces the dialog (an empty function restores it); returns the previous one.
    static Answerer setAnswerer(Answerer answerer);
};

} // namespace ui
