/*
 * Asks the user a question and turns the answer into a ModalResult. show() packs the text,
 * caption, icon and button set into a Request, then hands it to the installed answerer or, when
 * there is none, to runDialog(). The answerer is the one piece of shared state; setAnswerer()
 * swaps it and gives back the old one, so a caller can restore it afterwards.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

MessageBox::Answerer &answerer()
{
    static MessageBox::Answerer current;
    return current;
}

int runDialog(const MessageBox::Request &request)
{
    // Indexed by MessageBox::Icon, so the order must follow that enum: Error is 1 and picks
    // QMessageBox::Critical.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    QMessageBox box(icons[request.icon], request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    struct Choice { QAbstractButton *button; int result; };
    QList<Choice> choices;
    // The order of the add() calls matters: the first button becomes the default and the last one
    // the Esc button. With YesNo, Esc therefore returns mrNo (7).
    auto add = [&](const char *text, QMessageBox::ButtonRole role, int result) {
        choices.append({box.addButton(QCoreApplication::translate("MessageBox", text), role), result});
    };
    switch (request.buttons) {
    case MessageBox::Ok:
        add(QT_TRANSLATE_NOOP("MessageBox", "OK"), QMessageBox::AcceptRole, mrOk);
        break;
    case MessageBox::YesNo:
        add(QT_TRANSLATE_NOOP("MessageBox", "&Sim"), QMessageBox::YesRole, mrYes);
        add(QT_TRANSLATE_NOOP("MessageBox", "&Não"), QMessageBox::NoRole, mrNo);
        break;
    case MessageBox::YesNoCancel:
        add(QT_TRANSLATE_NOOP("MessageBox", "&Sim"), QMessageBox::YesRole, mrYes);
        add(QT_TRANSLATE_NOOP("MessageBox", "&Não"), QMessageBox::NoRole, mrNo);
        add(QT_TRANSLATE_NOOP("MessageBox", "Cancela"), QMessageBox::RejectRole, mrCancel);
        break;
    }
    // The first button is the default; Esc answers Cancel, else No, else OK.
    box.setDefaultButton(qobject_cast<QPushButton *>(choices.first().button));
    box.setEscapeButton(choices.last().button);
    box.exec();
    // With buttons of its own, exec() returns no usable result, so the clicked button is looked up
    // instead.
    for (const Choice &choice : choices)
        if (box.clickedButton() == choice.button)
            return choice.result;
    return choices.last().result;
}

} // namespace

QString MessageBox::caption(Icon icon)
{
    switch (icon) {
    case Warning: return QCoreApplication::translate("MessageBox", "Advertência");
    case Error: return QCoreApplication::translate("MessageBox", "Erro");
    case Information: return QCoreApplication::translate("MessageBox", "Informação");
    case Question: return QCoreApplication::translate("MessageBox", "Confirmação");
    }
    return {};
}

int MessageBox::show(const QString &text, Icon icon, Buttons buttons)
{
    const Request request{text, caption(icon), icon, buttons};
    if (answerer())
        return answerer()(request);
    return runDialog(request);
}

MessageBox::Answerer MessageBox::setAnswerer(Answerer next)
{
    return std::exchange(answerer(), std::move(next));
}

} // namespace ui
