#pragma once
// Drop-down list of fixed texts bound to a field: shows the item equal to the
// field's text (none when no item matches); choosing an item writes its text
// into the field at once.

#include "FieldLink.h"

#include <QComboBox>

namespace ui {

class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }

    void setItems(const QStringList &items);

Q_SIGNALS:
    //! The user chose an item and it was written into the field.
    void changed();

private:
    void reload();
    void choose(int index);

    FieldLink *m_link;
};

} // namespace ui
