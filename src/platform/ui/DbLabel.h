#pragma once
// Read-only text of a field (its display text), following the data set.

#include "FieldLink.h"

#include <QLabel>

namespace ui {

class DbLabel : public QLabel {
    Q_OBJECT
public:
    explicit DbLabel(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }

private:
    FieldLink *m_link;
};

} // namespace ui
