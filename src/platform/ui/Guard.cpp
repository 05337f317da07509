#include "Guard.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace ui {

namespace {

void plainMessage(const std::exception &error)
{
    MessageBox::show(QString::fromUtf8(error.what()), MessageBox::Error, MessageBox::Ok);
}

ErrorHook &hook()
{
    static ErrorHook current;
    return current;
}

} // namespace

ErrorHook setErrorHook(ErrorHook next)
{
    return std::exchange(hook(), std::move(next));
}

void reportError(const std::exception &error) noexcept
{
    try {
        if (hook())
            hook()(error);
        else
            plainMessage(error);
    } catch (const data::Abort &) {
    } catch (const std::exception &failure) {
        // The hook itself failed (for example the error window could not ask
        // the database): fall back to the plain box with the original text.
        try {
            plainMessage(error);
        } catch (...) {
            qWarning("Unreported error: %s (%s)", error.what(), failure.what());
        }
    } catch (...) {
        qWarning("Unreported error: %s", error.what());
    }
}

void endHandlers(QObject *owner)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(owner);
    QObject::disconnect(owner, nullptr, owner, nullptr);
    const QList<QObject *> parts = owner->findChildren<QObject *>();
    for (QObject *part : parts)
        QObject::disconnect(part, nullptr, owner, nullptr);
}

} // namespace ui
