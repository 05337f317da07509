/*
 * Gives typed, plain-text and user-facing access to one column, holding only its description and
 * display settings while the query holds the values. Each read asks the query again, so it follows
 * the current row. Writes meet in setValue(), which passes the value through convert() before
 * handing it to the query; text that cannot be converted throws std::invalid_argument before the
 * query is touched. User text takes one step more: setAsString() parses it first and passes on a
 * number or date already typed.
 */
#include "Field.h"

#include "FormatFloat.h"
#include "NumberText.h"
#include "Query.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace data {
namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

[[noreturn]] void invalid(const QString &text, const char *what)
{
    // A pasted page of digits is named by its start.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
    // Both arguments go into one arg() call, so a "%2" inside the user's text is shown as typed
    // and not replaced.
    throw std::invalid_argument(QStringLiteral("'%1' não é %2").arg(shown, QString::fromUtf8(what)).toStdString());
}

// Tries each format against the whole trimmed text, so "31/01/2024 10:30" fails the first and
// matches the second. Slashed dates are day first: "02/03/2024" is 2 March. A format without a
// time gives midnight.
QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {dateTimeFormat, QStringLiteral("dd/MM/yyyy HH:mm"), dateFormat,
                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime value = QDateTime::fromString(t, format);
        if (value.isValid())
            return value;
    }
    return {};
}

QString dateText(const QDateTime &value)
{
    // Midnight stands for "no time", so 31/01/2024 00:00:00 becomes "31/01/2024"; parseDateTime()
    // reads either form back.
    return value.toString(value.time() == QTime(0, 0) ? dateFormat : dateTimeFormat);
}

} // namespace

Field::Field(Query *query, int index, const QString &name, FieldType type, int size)
    : m_query(query)
    , m_index(index)
    , m_name(name)
    , m_type(type)
    , m_size(size)
{
}

QVariant Field::value() const
{
    const int row = m_query->currentRow();
    return row < 0 ? QVariant() : m_query->value(row, m_index);
}

void Field::setValue(const QVariant &value)
{
    m_query->setFieldValue(m_index, convert(value));
}

QVariant Field::oldValue() const
{
    return m_query->oldFieldValue(m_index);
}

bool Field::isModified() const
{
    return m_query->isFieldModified(m_index);
}

double Field::asFloat() const
{
    return value().toDouble();
}

int Field::asInteger() const
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value().toDouble()));
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::DateTime:
        return dateText(v.toDateTime());
    default:
        return v.toString();
    }
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

bool Field::asBoolean() const
{
    return value().toBool();
}

void Field::setAsString(const QString &text)
{
    // Blank text means NULL for types other than String; a String field keeps typed spaces, and
    // only a truly empty text becomes NULL, in convert().
    if (text.trimmed().isEmpty() && m_type != FieldType::String) {
        clear();
        return;
    }
    switch (m_type) {
    case FieldType::Float: {
        const std::optional<double> number = parseNumber(text);
        if (!number)
            invalid(text, "um número válido");
        // Passed on as a double, so convert() does not read the text again under the C locale.
        setValue(*number);
        return;
    }
    case FieldType::DateTime: {
        const QDateTime date = parseDateTime(text);
        if (!date.isValid())
            invalid(text, "uma data válida");
        setValue(date);
        return;
    }
    default:
        setValue(text);
    }
}

QString Field::displayText() const
{
    return displayText(value());
}

QString Field::displayText(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
        // With the pattern "0.00", 1.005 shows 1 and 01 around the locale's decimal point.
        return formatFloat(m_displayFormat, value.toDouble());
    case FieldType::DateTime:
        return dateText(value.toDateTime());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QVariant Field::convert(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            // Text arriving as a value is read in the C locale, unlike text typed by a user, which
            // setAsString() parses.
            const std::optional<double> number = parseNumber(text, QLocale::c());
            if (!number)
                invalid(text, "um número válido");
            return *number;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        // NaN and infinities are refused along with values that have no numeric form.
        if (!ok || !std::isfinite(number))
            invalid(value.toString(), "um número válido");
        return number;
    }
    case FieldType::String: {
        // Same 15-digit form as asString(), so a double stored in a text column reads alike.
        const QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15)
                                                                 : value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().startOfDay();
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        const QDateTime date = parseDateTime(text);
        if (!date.isValid())
            invalid(text, "uma data válida");
        return date;
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Unknown:
        break;
    }
    return value;
}

} // namespace data
