#include "DbLookupComboBox.h"

#include "Guard.h"

namespace ui {

namespace {

// Keys compare by value: the numbers of a key field and of a bound field
// both arrive as double, texts as text.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this] { reload(); });
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::choose);
}

void DbLookupComboBox::setListSource(data::DataSource *source)
{
    for (const auto &connection : std::as_const(m_listConnections))
        disconnect(connection);
    m_listConnections.clear();
    m_listSource = source;
    if (source) {
        auto refresh = [this] { reloadList(); };
        m_listConnections << connect(source, &data::DataSource::dataSetChanged, this, refresh)
                          << connect(source, &data::DataSource::rowInserted, this, refresh)
                          << connect(source, &data::DataSource::rowRemoved, this, refresh)
                          << connect(source, &data::DataSource::rowChanged, this, refresh);
    }
    reloadList();
}

void DbLookupComboBox::reloadList()
{
    clear();
    data::Query *list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (list && list->isActive()) {
        const int key = list->fieldIndex(m_keyField);
        const int text = list->fieldIndex(m_listField);
        if (key >= 0 && text >= 0) {
            const data::Field &textField = list->field(text);
            for (int row = 0; row < list->rowCount(); ++row)
                addItem(textField.displayText(list->value(row, text)), list->value(row, key));
        }
    }
    if (m_link->fieldName().isEmpty())
        setCurrentIndex(indexOfKey(m_selected));
    else
        reload();
}

int DbLookupComboBox::indexOfKey(const QVariant &key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

QVariant DbLookupComboBox::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void DbLookupComboBox::setKeyValue(const QVariant &key)
{
    m_selected = key;
    setCurrentIndex(indexOfKey(key));
}

void DbLookupComboBox::reload()
{
    if (m_link->fieldName().isEmpty())
        return;
    const data::Field *f = m_link->field();
    setCurrentIndex(f && m_link->hasValue() ? indexOfKey(f->value()) : -1);
}

void DbLookupComboBox::choose(int index)
{
    if (m_link->fieldName().isEmpty()) {
        m_selected = itemData(index);
    } else {
        bool written = false;
        ui::guarded([&] {
            data::Field *f = m_link->field();
            if (!f || !m_link->edit())
                return;
            f->setValue(itemData(index));
            written = true;
        });
        if (!written)
            reload();
    }
    m_closeUpPending = true;
    finishCloseUp();
}

void DbLookupComboBox::showPopup()
{
    QComboBox::showPopup();
    m_dropped = true;
}

void DbLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!std::exchange(m_dropped, false))
        return;   // hidden with its window: no list was open
    // A click on an item or Enter chooses it only after the list has closed:
    // the close-up then follows the choice (choose). Closed without a choice
    // (Esc, a click elsewhere), it follows once this event is handled.
    m_closeUpPending = true;
    QMetaObject::invokeMethod(this, &DbLookupComboBox::finishCloseUp, Qt::QueuedConnection);
}

void DbLookupComboBox::finishCloseUp()
{
    if (!std::exchange(m_closeUpPending, false))
        return;
    ui::guarded([this] { Q_EMIT closeUp(); });
}

} // namespace ui
