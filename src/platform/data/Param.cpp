/*
 * Keeps a parameter's value as given and converts it to the declared type only in boundValue(),
 * when it is handed to the driver. The setAs setters fix type and value together, while setValue()
 * leaves a known type alone.
 */
#include "Param.h"

namespace data {
namespace {

ParamType typeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ParamType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ParamType::Integer;
    case QMetaType::QString:
    case QMetaType::QChar:
        return ParamType::String;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ParamType::DateTime;
    case QMetaType::Bool:
        return ParamType::Boolean;
    case QMetaType::QByteArray:
        return ParamType::Blob;
    default:
        return ParamType::Unknown;
    }
}

} // namespace

void Param::setValue(const QVariant &value)
{
    // A Float parameter given the text "12" stays Float, and boundValue() yields 12.0. A value
    // typeOf() cannot place leaves the type open for the next one.
    if (m_type == ParamType::Unknown)
        m_type = typeOf(value);
    m_value = value;
}

void Param::setAsFloat(double value)
{
    m_type = ParamType::Float;
    m_value = value;
}

void Param::setAsInteger(qlonglong value)
{
    m_type = ParamType::Integer;
    m_value = value;
}

void Param::setAsString(const QString &value)
{
    m_type = ParamType::String;
    m_value = value;
}

void Param::setAsDateTime(const QDateTime &value)
{
    m_type = ParamType::DateTime;
    m_value = value;
}

void Param::setAsBoolean(bool value)
{
    m_type = ParamType::Boolean;
    m_value = value;
}

QVariant Param::boundValue() const
{
    // A null of a known type is bound as a typed null, so the type is not lost.
    const bool null = m_value.isNull();
    switch (m_type) {
    case ParamType::Unknown:
        return null ? QVariant() : m_value;
    case ParamType::Float:
        return null ? QVariant(QMetaType::fromType<double>()) : QVariant(m_value.toDouble());
    case ParamType::Integer:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(m_value.toLongLong());
    // The text itself decides here, because an empty string is not a null variant yet must be
    // bound as NULL.
    case ParamType::String: {
        const QString text = m_value.toString();
        return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
    }
    case ParamType::DateTime: {
        if (null)
            return QVariant(QMetaType::fromType<QDateTime>());
        // typeOf() counts a bare date as DateTime, so it becomes the first moment of that day.
        if (m_value.typeId() == QMetaType::QDate)
            return m_value.toDate().startOfDay();
        return m_value.toDateTime();
    }
    case ParamType::Boolean:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(m_value.toBool());
    case ParamType::Blob:
        return null ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(m_value.toByteArray());
    }
    return {};
}

} // namespace data
