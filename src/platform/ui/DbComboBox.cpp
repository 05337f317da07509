/*
 * Keeps the shown item equal to the field's text: data changes select an item, and a user's choice
 * goes through guarded code into the field.
 */
#include "DbComboBox.h"

#include "Guard.h"

namespace ui {

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this] { reload(); });
    connect(this, &QComboBox::activated, this, &DbComboBox::choose);
}

void DbComboBox::setItems(const QStringList &items)
{
    clear();
    addItems(items);
    reload();
}

void DbComboBox::reload()
{
    const data::Field *f = m_link->field();
    setCurrentIndex(f && m_link->hasValue() ? findText(f->asString(), Qt::MatchFixedString) : -1);
}

void DbComboBox::choose(int index)
{
    bool written = false;
    ui::guarded([&] {
        data::Field *f = m_link->field();
        if (!f || !m_link->edit())
            return;
        f->setAsString(itemText(index));
        // Set before changed() is emitted, so an error in a handler doesn't bring reload() after a
        // finished write.
        written = true;
        Q_EMIT changed();
    });
    if (!written)
        reload();
}

} // namespace ui
