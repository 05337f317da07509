#include "Executor.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "Param.h"
#include "SqlTokenizer.h"
#include "StatementParams.h"
#include "TransactionGuard.h"

#include "RowBuffer.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace data {
namespace {

using Conversion = SelectResult::Conversion;

FieldType fieldType(int metaType, Conversion &conversion)
{
    conversion = Conversion::None;
    switch (metaType) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        conversion = Conversion::ToDouble;
        return FieldType::Float;
    case QMetaType::QDate:
        conversion = Conversion::DateToDateTime;
        return FieldType::DateTime;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QString:
        conversion = Conversion::EmptyTextToNull;
        return FieldType::String;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

void convertValue(QVariant &value, Conversion conversion)
{
    switch (conversion) {
    case Conversion::None:
        break;
    case Conversion::ToDouble:
        value = value.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(value.toDouble());
        break;
    case Conversion::DateToDateTime:
        value = value.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(value.toDate().startOfDay());
        break;
    case Conversion::EmptyTextToNull:
        // the database the windows were written for knows no empty text
        if (!value.isNull() && static_cast<const QString *>(value.constData())->isEmpty())
            value = QVariant(QMetaType::fromType<QString>());
        break;
    }
}

// Whether the rows of a PostgreSQL query can be read straight from libpq's
// results: texts in UTF-8, as the driver itself reads them.
bool readsDirectly(const QSqlQuery &query)
{
    const QVariant connection = query.driver()->handle();
    // the driver hands its handles out under their C struct names
    if (qstrcmp(connection.typeName(), "pg_conn*") != 0)
        return false;
    const auto *conn = *static_cast<PGconn *const *>(connection.constData());
    return conn && PQclientEncoding(conn) == pg_char_to_encoding("UTF8");
}

// The libpq result holding the query's current row, and that row's index in
// it: the whole result, or one row of a result read row by row.
std::pair<const PGresult *, int> directRow(const QSqlQuery &query)
{
    const QVariant handle = query.result()->handle();
    if (qstrcmp(handle.typeName(), "pg_result*") != 0)
        return {nullptr, 0};
    const auto *result = *static_cast<PGresult *const *>(handle.constData());
    if (!result || (PQresultStatus(result) != PGRES_SINGLE_TUPLE && PQresultStatus(result) != PGRES_TUPLES_OK))
        return {nullptr, 0};
    const int rows = PQntuples(result);
    const int row = query.at() < rows ? query.at() : 0;
    return row < rows ? std::pair{result, row} : std::pair<const PGresult *, int>{nullptr, 0};
}


// Unquoted names come back in lower case; they are shown in upper case, as
// the windows name them. Quoted aliases keep their spelling.
QString presentedName(const QString &name)
{
    return name == name.toLower() && name != name.toUpper() ? name.toUpper() : name;
}


// Comments play no part in running a statement, and the driver's own scan
// for placeholders does not know them: an apostrophe in a comment would
// make it misread the quotes that follow.
QString withoutComments(const QString &sql)
{
    QString result;
    result.reserve(sql.size());
    for (const SqlToken &t : SqlTokenizer::tokenize(sql)) {
        if (t.kind == SqlToken::Kind::Comment)
            result += QLatin1Char(' ');
        else
            result += SqlTokenizer::textOf(sql, t);
    }
    return result;
}

} // namespace

QSqlQuery Executor::run(Database &db, const QString &sql, const ParamLookup &params, bool forwardOnly)
{
    QSqlQuery query(db.connection());
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    query.setForwardOnly(forwardOnly);
    const QStringList names = StatementParams::names(sql);
    if (names.isEmpty()) {
        if (!query.exec(sql))
            throw DatabaseError::fromSqlError(query.lastError());
        return query;
    }

    std::vector<QVariant> values;
    std::vector<bool> isDate;
    for (const QString &name : names) {
        const Param *param = params ? params(name) : nullptr;
        if (!param)
            throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
        const bool date = param->dataType() == ParamType::DateTime;
        QVariant value = param->boundValue();
        // Dates travel as plain text and are typed in the statement, so that
        // no time-zone conversion can move them.
        if (date && !value.isNull())
            value = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        values.push_back(value);
        isDate.push_back(date);
    }
    const QString text = StatementParams::positional(withoutComments(sql), names, [&](int index) {
        return isDate[size_t(index)] ? QStringLiteral("::timestamp") : QString();
    });
    if (!query.prepare(text))
        throw DatabaseError::fromSqlError(query.lastError());
    for (size_t i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i]);
    if (!query.exec()) {
        const DatabaseError error = DatabaseError::fromSqlError(query.lastError());
        if (db.inTransaction())
            db.holdFailed(query);
        throw error;
    }
    return query;
}

namespace {

bool changesRows(const QString &statement)
{
    for (const SqlToken &t : SqlTokenizer::tokenize(statement)) {
        if (!t.significant())
            continue;
        return SqlTokenizer::isWord(statement, t, QLatin1StringView("INSERT"))
            || SqlTokenizer::isWord(statement, t, QLatin1StringView("UPDATE"))
            || SqlTokenizer::isWord(statement, t, QLatin1StringView("DELETE"));
    }
    return false;
}

} // namespace

SelectResult::SelectResult(QSqlQuery query)
    : m_query(std::move(query))
{
    const QSqlRecord record = m_query.record();
    const int count = record.count();
    m_conversions.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        Column column;
        column.type = fieldType(field.metaType().id(), m_conversions[size_t(i)]);
        column.name = presentedName(field.name());
        column.size = column.type == FieldType::String ? std::max(0, field.length()) : 0;
        m_columns.push_back(std::move(column));
    }
    m_lastDateTimes.resize(size_t(count));
    m_direct = readsDirectly(m_query);
}

namespace {

// Reads a cell of a number column straight from libpq's text: what the
// driver would read from it, without its QVariant. Texts the driver reads in
// its own way (NaN, infinities) are left to it.
bool readNumber(QByteArrayView text, double &number)
{
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && std::isfinite(number);
}

// Reads a cell of a date column ("2024-01-31") or of a date-time column
// without time zone ("2024-01-31 10:30:00") as the driver would, at the local
// wall-clock time written; an invalid date-time for any other text (fractions
// of a second, time zones, years beyond four digits, BC), left to the driver.
QDateTime readDateTime(QByteArrayView text, bool dateOnly)
{
    const auto digits = [&text](qsizetype at, qsizetype count, int &value) {
        value = 0;
        for (qsizetype k = at; k < at + count; ++k) {
            const char ch = text[k];
            if (ch < '0' || ch > '9')
                return false;
            value = value * 10 + (ch - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    if (text.size() != (dateOnly ? 10 : 19) || text[4] != '-' || text[7] != '-' || !digits(0, 4, year)
        || !digits(5, 2, month) || !digits(8, 2, day))
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    if (dateOnly)
        return date.startOfDay();
    int hour = 0, minute = 0, second = 0;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !digits(11, 2, hour) || !digits(14, 2, minute)
        || !digits(17, 2, second))
        return {};
    const QTime time(hour, minute, second);
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

bool SelectResult::readRow(RowBuffer &rows)
{
    if (!m_query.next()) {
        if (m_query.lastError().isValid())
            throw DatabaseError::fromSqlError(m_query.lastError());
        return false;
    }
    const auto [pg, at] = m_direct ? directRow(m_query) : std::pair<const PGresult *, int>{nullptr, 0};
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const FieldType type = m_columns[i].type;
        if (pg && (type == FieldType::String || type == FieldType::Float || type == FieldType::DateTime)) {
            const int c = int(i);
            if (PQgetisnull(pg, at, c)) {
                rows.appendNull();
                continue;
            }
            const QByteArrayView text(PQgetvalue(pg, at, c), PQgetlength(pg, at, c));
            if (type == FieldType::String) {
                rows.appendUtf8(text);
                continue;
            }
            if (type == FieldType::Float) {
                if (double number; readNumber(text, number)) {
                    rows.appendNumber(number);
                    continue;
                }
            } else {
                // Lists are mostly ordered by their dates: the same date-time
                // as the row before is not read again.
                LastDateTime &last = m_lastDateTimes[i];
                if (last.value.isValid() && QByteArrayView(last.text) == text) {
                    rows.appendDateTime(last.value);
                    continue;
                }
                QDateTime read = readDateTime(text, m_conversions[i] == Conversion::DateToDateTime);
                if (!read.isValid()) {
                    QVariant value = m_query.value(c);
                    convertValue(value, m_conversions[i]);
                    if (value.typeId() != QMetaType::QDateTime || value.isNull() || !value.toDateTime().isValid()) {
                        rows.appendValue(value);
                        continue;
                    }
                    read = value.toDateTime();
                }
                last.text = text.toByteArray();
                last.value = read;
                rows.appendDateTime(read);
                continue;
            }
        }
        QVariant value = m_query.value(int(i));
        convertValue(value, m_conversions[i]);
        rows.appendValue(value);
    }
    return true;
}

SelectResult Executor::select(Database &db, const QString &sql, const ParamLookup &params)
{
    const QList<Dialect::Step> steps = Dialect::translate(sql);
    if (steps.size() != 1 || steps[0].kind != Dialect::Step::Kind::Statement || Dialect::isBlock(sql))
        throw DatabaseError(QStringLiteral("A instrução não retorna registros"));
    QSqlQuery query = run(db, steps[0].text, params, true);
    if (!query.isSelect())
        throw DatabaseError(QStringLiteral("A instrução não retorna registros"));
    return SelectResult(std::move(query));
}

int Executor::execute(Database &db, const QString &sql, const ParamLookup &params)
{
    if (!Dialect::isBlock(sql)) {
        const QString statement = Dialect::rewrite(sql);
        const QSqlQuery query = run(db, statement, params);
        return changesRows(statement) ? query.numRowsAffected() : -1;
    }
    // A block is all or nothing, as on the server it was written for; a
    // COMMIT inside it ends the transaction the block runs in (and the
    // caller's, as it would there).
    auto guard = std::make_unique<TransactionGuard>(db);
    for (const Dialect::Step &step : Dialect::translate(sql)) {
        if (step.kind == Dialect::Step::Kind::Commit) {
            guard->commit();
            if (db.inTransaction())
                db.commit();
            guard = std::make_unique<TransactionGuard>(db);
        } else {
            run(db, step.text, params);
        }
    }
    guard->commit();
    return -1;
}

} // namespace data
