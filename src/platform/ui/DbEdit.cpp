/*
 * Holds typed text apart from the field until it is stored, with m_modified marking the
 * difference. A key that changes the text, or an input method event, must first pass
 * prepareInput(); updateRecord() stores the text on leaving or when the link calls it. reload()
 * overwrites the text from the field and clears the mark.
 */
#include "DbEdit.h"

#include "FocusKeeper.h"
#include "Guard.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link = new FieldLink(this, [this] { reload(); }, [this] { updateRecord(); });
    connect(this, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    reload();
}

void DbEdit::reload()
{
    const data::Field *f = field();
    QString shown;
    if (f && m_link->hasValue())
        shown = hasFocus() ? FieldLink::editText(*f, f->value()) : f->displayText();
    if (shown != text())
        setText(shown);
    m_modified = false;
}

void DbEdit::updateRecord()
{
    if (!m_modified)
        return;
    data::Field *f = field();
    if (!f || !m_link->edit())
        return;
    // When the field throws here, m_modified stays set and the text still counts as unsaved.
    f->setAsString(text());
    m_modified = false;
}

// Before a key changes the text: the data set must be editable and editing.
bool DbEdit::prepareInput()
{
    // QLineEdit itself ignores typing while read-only, so the data set needn't start editing.
    if (isReadOnly())
        return true;
    bool ok = false;
    ui::guarded([&] { ok = m_link->edit(); });
    return ok;
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    const bool changesText = (!event->text().isEmpty() && event->text().at(0).isPrint())
                          || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                          || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (event->key() == Qt::Key_Escape && m_modified) {
        reload(); // Esc first drops what was typed
        event->accept();
        return;
    }
    if (changesText && !prepareInput()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (prepareInput())
        QLineEdit::inputMethodEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_modified)
        reload();
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!FocusKeeper::isExit(event))
        return;
    const bool stored = ui::guarded([this] { updateRecord(); });
    // A failed store skips onExit; either failure returns before reload(), so the typed text isn't
    // overwritten here.
    if (!stored || (onExit && !ui::guarded(onExit))) {
        FocusKeeper::keep(this);
        return;
    }
    // The focus has gone by now, so this switches from edit text to display text.
    reload();
}

} // namespace ui
