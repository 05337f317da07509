#pragma once
// Drop-down list over the rows of a list data set: each item shows the list
// field and stands for the key field's value. Bound to a field (optional), it
// shows the item whose key equals the field and writes the chosen key into
// it; unbound, it is a selector whose keyValue() the window reads.

#include "FieldLink.h"

#include <QComboBox>

namespace ui {

class DbLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }

    data::DataSource *listSource() const { return m_listSource; }
    void setListSource(data::DataSource *source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; reloadList(); }
    QString listField() const { return m_listField; }
    void setListField(const QString &name) { m_listField = name; reloadList(); }

    //! Key of the shown item; null when none is shown.
    QVariant keyValue() const;
    //! Shows the item of this key (none when no row has it).
    void setKeyValue(const QVariant &key);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    //! The user's choice is complete: the drop-down list closed (after the
    //! item chosen in it took effect), or the choice changed with the list
    //! closed (arrow keys, wheel). Hiding the box with its window is none.
    void closeUp();

private:
    void reloadList();
    void reload();
    void choose(int index);
    int indexOfKey(const QVariant &key) const;
    void finishCloseUp();

    FieldLink *m_link;
    QPointer<data::DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QList<QMetaObject::Connection> m_listConnections;
    QVariant m_selected; // the key an unbound selector shows, kept while its list reloads
    bool m_dropped = false;        // the list is open
    bool m_closeUpPending = false; // the list closed; the close-up waits for the choice
};

} // namespace ui
