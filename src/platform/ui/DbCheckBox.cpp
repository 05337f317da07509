/*
 * The field decides the tick: a click writes the opposite value, then the box is set again from
 * the field.
 */
#include "DbCheckBox.h"

#include "Guard.h"

namespace ui {

DbCheckBox::DbCheckBox(QWidget *parent) : QCheckBox(parent)
{
    m_link = new FieldLink(this, [this] { reload(); });
}

void DbCheckBox::reload()
{
    const data::Field *f = m_link->field();
    const bool on = f && m_link->hasValue()
                 && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    ui::guarded([this] {
        data::Field *f = m_link->field();
        if (!f || !m_link->edit())
            return;
        f->setAsString(isChecked() ? m_unchecked : m_checked);
    });
    // Also runs when nothing was written, which leaves the box at the field's state.
    reload();
}

} // namespace ui
