/*
 * Gives FieldLink a callback that shows the field's display text, or nothing without a value.
 */
#include "DbLabel.h"

namespace ui {

DbLabel::DbLabel(QWidget *parent) : QLabel(parent)
{
    m_link = new FieldLink(this, [this] {
        const data::Field *f = m_link->field();
        setText(f && m_link->hasValue() ? f->displayText() : QString());
    });
}

} // namespace ui
