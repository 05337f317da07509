#pragma once
// Binds one data-aware control to a field, named by its field name, of the
// data set behind a data source. The control gives two functions: reload
// (show the field's current value) and store (write pending input into the
// field before the record is posted). The link calls reload whenever the data
// set opens or closes, moves to another record, or changes the field.

#include "DataSource.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace ui {

class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject *control, std::function<void()> reload, std::function<void()> store = {});

    data::DataSource *dataSource() const { return m_source; }
    void setDataSource(data::DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    //! The bound field of the open data set; nullptr when there is none.
    data::Field *field() const;
    //! True when the data set is open, on a record and the field exists.
    bool hasValue() const;
    //! True when the data set is being edited or inserted.
    bool editing() const;
    //! True when input may go into the field: the data set can be modified
    //! (cached updates) and is editing, or browses with automatic editing on.
    bool canModify() const;
    //! Puts the data set into edit state when it browses and may edit by
    //! itself; returns whether it is editing now. Throws what edit() throws.
    bool edit();

    //! The text of a field's value while it is edited: numbers without
    //! grouping in the locale, dates as dd/MM/yyyy (with the time when it is
    //! not midnight), null as an empty text.
    static QString editText(const data::Field &field, const QVariant &value);

private:
    void reload();

    QObject *m_control;
    std::function<void()> m_reload;
    std::function<void()> m_store;
    QPointer<data::DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace ui
