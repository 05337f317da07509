#include "Executor.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "Param.h"
#include "SqlTokenizer.h"
#include "StatementParams.h"
#include "TransactionGuard.h"

#include <QSqlError>
#include <memory>
#include <vector>

namespace data {
namespace {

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

QSqlQuery Executor::select(Database &db, const QString &sql, const ParamLookup &params)
{
    const QList<Dialect::Step> steps = Dialect::translate(sql);
    if (steps.size() != 1 || steps[0].kind != Dialect::Step::Kind::Statement || Dialect::isBlock(sql))
        throw DatabaseError(QStringLiteral("A instrução não retorna registros"));
    QSqlQuery query = run(db, steps[0].text, params, true);
    if (!query.isSelect())
        throw DatabaseError(QStringLiteral("A instrução não retorna registros"));
    return query;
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
