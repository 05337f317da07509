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

QString tr(const char *text)
{
    return QCoreApplication::translate("MessageBox", text);
}

int runDialog(const MessageBox::Request &request)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    QMessageBox box(icons[request.icon], request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    struct Choice { QAbstractButton *button; int result; };
    QList<Choice> choices;
    auto add = [&](const char *text, QMessageBox::ButtonRole role, int result) {
        choices.append({box.addButton(tr(text), role), result});
    };
    switch (request.buttons) {
    case MessageBox::Ok:
        add("OK", QMessageBox::AcceptRole, mrOk);
        break;
    case MessageBox::YesNo:
        add("&Sim", QMessageBox::YesRole, mrYes);
        add("&Não", QMessageBox::NoRole, mrNo);
        break;
    case MessageBox::YesNoCancel:
        add("&Sim", QMessageBox::YesRole, mrYes);
        add("&Não", QMessageBox::NoRole, mrNo);
        add("Cancela", QMessageBox::RejectRole, mrCancel);
        break;
    }
    // The first button is the default; Esc answers Cancel, else No, else OK.
    box.setDefaultButton(qobject_cast<QPushButton *>(choices.first().button));
    box.setEscapeButton(choices.last().button);
    box.exec();
    for (const Choice &choice : choices)
        if (box.clickedButton() == choice.button)
            return choice.result;
    return choices.last().result;
}

} // namespace

QString MessageBox::caption(Icon icon)
{
    switch (icon) {
    case Warning: return tr("Advertência");
    case Error: return tr("Erro");
    case Information: return tr("Informação");
    case Question: return tr("Confirmação");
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
