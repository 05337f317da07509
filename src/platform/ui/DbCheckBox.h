#pragma once
// Check box bound to a field: checked when the field's text equals the
// checked value (letter case ignored); clicking writes the checked or
// unchecked value into the field.

#include "FieldLink.h"

#include <QCheckBox>

namespace ui {

class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &value) { m_checked = value; reload(); }
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &value) { m_unchecked = value; reload(); }

protected:
    void nextCheckState() override;

private:
    void reload();

    FieldLink *m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
};

} // namespace ui
