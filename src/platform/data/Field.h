#pragma once
// One column of a Query, seen through its current record: value, old value,
// null test, modified flag, display format and display text. Fields are
// created by Query::open() in statement order and live until the query closes.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace data {

class Query;

//! Data types as the windows see them: every number is a Float.
enum class FieldType { Unknown, Float, String, DateTime, Boolean, Blob };

class Field {
public:
    Field(Query *query, int index, const QString &name, FieldType type, int size);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query *dataSet() const { return m_query; }
    //! Position in the statement's column list, 0-based.
    int index() const { return m_index; }
    //! Column name: unquoted names in upper case, quoted aliases as written.
    QString fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    //! Declared width of a text column; 0 when unknown or not text.
    int size() const { return m_size; }

    //! Value in the current record; null when the query has no record.
    QVariant value() const;
    //! Sets the value in the current record (query in edit or insert state,
    //! else DatabaseError). The value is converted to the field's type: an
    //! empty text becomes NULL, numbers become double, dates become date-times.
    void setValue(const QVariant &value);
    //! Value as last read from or written to the database; NULL in a new row.
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    void clear() { setValue(QVariant()); }
    //! True once set during the current edit or insert.
    bool isModified() const;

    double asFloat() const;          // NULL gives 0
    int asInteger() const;           // rounded; NULL gives 0
    QString asString() const;        // NULL gives ""; numbers in the C locale
    QDateTime asDateTime() const;    // NULL gives an invalid date-time
    bool asBoolean() const;
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(int value) { setValue(double(value)); }
    //! Text as typed by a user: numbers and dates are read in the application's
    //! locale ("dd/MM/yyyy" dates); text that does not convert throws std::invalid_argument.
    void setAsString(const QString &text);
    void setAsDateTime(const QDateTime &value) { setValue(value); }

    //! Display pattern (see formatFloat) used by displayText() for Float fields.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    //! Value as shown to the user: NULL as "", numbers by the display format
    //! (or plainly) in the application's locale, dates as "dd/MM/yyyy" with
    //! the time appended when it is not midnight.
    QString displayText() const;
    //! displayText() of any value of this field's type.
    QString displayText(const QVariant &value) const;

    //! Caption a grid or label shows for the field; the field name unless set.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }

    //! Called before a new value is stored; throwing refuses the value.
    std::function<void(Field &, const QVariant &newValue)> onValidate;
    //! Called after a new value has been stored.
    std::function<void(Field &)> onChange;

    //! Converts any value to this field's storage form (NULL stays NULL).
    QVariant convert(const QVariant &value) const;

private:
    Query *m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    QString m_displayFormat;
    QString m_displayLabel;
};

} // namespace data
