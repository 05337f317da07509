/*
 * Sends each request to the installed answerer or, when there is none, to Qt's own file dialog.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace ui {

namespace {
FileDialog::Answerer &answerer()
{
    // Starts as an empty function, so Qt's dialogs are used until setAnswerer() installs one.
    static FileDialog::Answerer current;
    return current;
}
} // namespace

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption,
                                    const QString &directory, const QString &filter)
{
    if (answerer())
        return answerer()({caption, directory, filter});
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter, QString *selectedFilter)
{
    if (answerer())
        return answerer()({caption, directory, filter, true});
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter);
}

FileDialog::Answerer FileDialog::setAnswerer(Answerer next)
{
    return std::exchange(answerer(), std::move(next));
}

} // namespace ui
