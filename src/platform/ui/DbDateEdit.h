#pragma once
// Nullable date edit bound to a field: a text box for "dd/mm/yyyy" (empty for
// no date) with a button that opens a calendar. Typed text is stored into the
// field when the focus leaves the control or the record is posted; a text that
// is not a date is refused with a beep and the field's date comes back.

#include "FieldLink.h"

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui {

class DbDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }

    //! The date shown; null when the box is empty or does not hold a date.
    QDate date() const;
    QLineEdit *lineEdit() const { return m_edit; }

    //! Writes the typed date into the field now.
    void updateRecord();
    //! Opens the calendar under the control.
    void showCalendar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void store(const QDate &date);

    FieldLink *m_link;
    QLineEdit *m_edit;
    QToolButton *m_button;
    bool m_modified = false;
};

} // namespace ui
