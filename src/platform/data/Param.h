#pragma once
// A named parameter of a statement (":name"). A name that occurs several
// times in the statement is one parameter and gives every occurrence its value.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

enum class ParamType { Unknown, Float, Integer, String, DateTime, Boolean, Blob };

class Param {
public:
    explicit Param(const QString &name) : m_name(name) {}

    //! The name as first written in the statement, without the colon.
    QString name() const { return m_name; }
    ParamType dataType() const { return m_type; }
    void setDataType(ParamType type) { m_type = type; }

    QVariant value() const { return m_value; }
    //! Sets the value; a parameter without a type takes it from the value.
    void setValue(const QVariant &value);
    bool isNull() const { return m_value.isNull(); }
    //! NULL, keeping the data type.
    void clear() { m_value = QVariant(); }

    void setAsFloat(double value);
    void setAsInteger(qlonglong value);
    //! Text; an empty text is bound as NULL.
    void setAsString(const QString &value);
    void setAsDateTime(const QDateTime &value);
    void setAsBoolean(bool value);

    double asFloat() const { return m_value.toDouble(); }
    QString asString() const { return m_value.toString(); }
    QDateTime asDateTime() const { return m_value.toDateTime(); }

    //! The value as handed to the driver: typed, empty text as NULL, an
    //! unassigned parameter as NULL.
    QVariant boundValue() const;

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

} // namespace data
