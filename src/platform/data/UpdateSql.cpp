/*
 * Writes one changed row back to the database and checks that exactly one row was reached. The
 * statement text comes either from the table, key and columns or from lines set by hand; its
 * parameter names are then looked up as fields of the query and bound to the row's current or old
 * values. When a table write reaches no row, a second query by key alone finds out whether the row
 * was changed or deleted, and the outcome is thrown as a conflict.
 */
#include "UpdateSql.h"

#include "DatabaseError.h"
#include "Executor.h"
#include "Param.h"
#include "Query.h"
#include "RowBuffer.h"
#include "StatementParams.h"

#include <memory>

namespace data {
namespace {

ParamType paramType(FieldType type)
{
    switch (type) {
    case FieldType::Float:
        return ParamType::Float;
    case FieldType::String:
        return ParamType::String;
    case FieldType::DateTime:
        return ParamType::DateTime;
    case FieldType::Boolean:
        return ParamType::Boolean;
    case FieldType::Blob:
        return ParamType::Blob;
    case FieldType::Unknown:
        break;
    }
    return ParamType::Unknown;
}

// The words hold accented letters, so apply() decodes them as UTF-8 before putting them in a
// message.
const char *kindName(UpdateSql::Kind kind)
{
    switch (kind) {
    case UpdateSql::Kind::Insert:
        return "inclusão";
    case UpdateSql::Kind::Modify:
        return "alteração";
    case UpdateSql::Kind::Delete:
        return "exclusão";
    }
    return "";
}

QString join(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The condition that a column still holds the value the row was read with,
// compared as the database stores it: numbers as the doubles they were read
// as, date-times as timestamps, texts as written (a NULL read may be an empty
// text that another program wrote).
QString stillHolds(const QString &column, FieldType type, const QVariant &old)
{
    // In SQL an equality with NULL is never true, so a NULL read needs its own test. It adds no
    // :OLD_ parameter to the statement.
    if (old.isNull())
        return type == FieldType::String ? QStringLiteral("(%1 is null or %1 = '')").arg(column)
                                         : QStringLiteral("%1 is null").arg(column);
    switch (type) {
    case FieldType::Float:
        return QStringLiteral("cast(%1 as double precision) = cast(:OLD_%1 as double precision)").arg(column);
    case FieldType::Blob:
    // An empty condition means that the column goes unchecked; tableSql() leaves it out. This
    // holds for values that were present: a blob read as NULL was already given its "is null" test
    // above.
    case FieldType::Unknown:
        return {};
    default:
        return QStringLiteral("%1 = :OLD_%1").arg(column);
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls count as the same whatever their types, and a null against a value, even an empty
    // text, counts as a change.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

} // namespace

UpdateSql::UpdateSql(QObject *parent)
    : QObject(parent)
{
}

UpdateSql *UpdateSql::forTable(Query *query, const QString &table, const QString &key, const QStringList &columns)
{
    auto *updates = new UpdateSql(query->parent());
    updates->setTable(table, key, columns);
    query->setCachedUpdates(true);
    query->setUpdateObject(updates);
    return updates;
}

void UpdateSql::setTable(const QString &table, const QString &key, const QStringList &columns)
{
    m_table = table;
    m_key = key;
    m_columns = columns;
    // The key must be among the columns, because an insert writes it and a modify can change it,
    // the row being found by its old value.
    if (!columns.contains(key, Qt::CaseInsensitive))
        m_columns.prepend(key);
}

QStringList UpdateSql::sql(Kind kind) const
{
    // While a table is set, lines given to setSql() are kept but not returned from here.
    if (writesTable()) {
        QStringList set, values;
        for (const QString &column : m_columns) {
            // Columns ID and NAME give "ID = :ID, NAME = :NAME" for an update and "(:ID, :NAME)"
            // for an insert.
            set << QStringLiteral("%1 = :%1").arg(column);
            values << u':' + column;
        }
        switch (kind) {
        case Kind::Insert:
            return {QStringLiteral("insert into %1").arg(m_table),
                    QStringLiteral("  (%1)").arg(m_columns.join(QStringLiteral(", "))),
                    QStringLiteral("values"), QStringLiteral("  (%1)").arg(values.join(QStringLiteral(", ")))};
        case Kind::Modify:
            return {QStringLiteral("update %1").arg(m_table), QStringLiteral("set"),
                    u"  " + set.join(QStringLiteral(",\n  ")), QStringLiteral("where"),
                    QStringLiteral("  %1 = :OLD_%1").arg(m_key)};
        case Kind::Delete:
            return {QStringLiteral("delete from %1").arg(m_table), QStringLiteral("where"),
                    QStringLiteral("  %1 = :OLD_%1").arg(m_key)};
        }
    }
    switch (kind) {
    case Kind::Insert:
        return m_insert;
    case Kind::Modify:
        return m_modify;
    case Kind::Delete:
        return m_delete;
    }
    return {};
}

void UpdateSql::setSql(Kind kind, const QStringList &lines)
{
    switch (kind) {
    case Kind::Insert:
        m_insert = lines;
        break;
    case Kind::Modify:
        m_modify = lines;
        break;
    case Kind::Delete:
        m_delete = lines;
        break;
    }
}

QStringList UpdateSql::tableSql(Kind kind, const Query &query, const std::vector<QVariant> *values,
                                const std::vector<QVariant> *oldValues) const
{
    // An insert has no earlier row to compare with, so it writes all columns and leaves both value
    // lists unused.
    if (kind == Kind::Insert)
        return sql(kind);

    // a modify writes the changed columns; a delete writes none but checks them all
    QStringList set, checks;
    for (const QString &column : m_columns) {
        const Field &field = query.fieldByName(column);
        // The lists are in field order, so the field's index picks the value, not the column's
        // place in m_columns. Both lists must reach that index, as the access is unchecked.
        const QVariant &old = (*oldValues)[size_t(field.index())];
        if (kind == Kind::Modify) {
            // An unchanged column is neither written nor checked, so two users who modify
            // different columns of one row do not collide. If only QTY goes from 5 to 6, the
            // update sets QTY alone and asks that QTY still be 5.
            if (sameValue((*values)[size_t(field.index())], old))
                continue;
            set << QStringLiteral("%1 = :%1").arg(column);
        }
        // The key's old value is already the first condition of the where clause, so it needs no
        // second check.
        if (column.compare(m_key, Qt::CaseInsensitive) != 0) {
            if (const QString check = stillHolds(column, field.dataType(), old); !check.isEmpty())
                checks << check;
        }
    }
    // The empty list tells apply() that there is nothing to write. A delete goes on even though
    // its set list is empty.
    if (kind == Kind::Modify && set.isEmpty())
        return {};
    QStringList lines;
    if (kind == Kind::Modify)
        lines << QStringLiteral("update %1").arg(m_table) << QStringLiteral("set")
              << u"  " + set.join(QStringLiteral(",\n  "));
    else
        lines << QStringLiteral("delete from %1").arg(m_table);
    lines << QStringLiteral("where") << QStringLiteral("  %1 = :OLD_%1").arg(m_key);
    for (const QString &check : checks)
        lines << u"  and " + check;
    return lines;
}

namespace {

//! Binds :COL to the row's value of COL and :OLD_COL to the value it was read with.
struct RowParams {
    // Owns the parameters that lookup() hands out as plain pointers.
    std::vector<std::unique_ptr<Param>> params;

    RowParams(const QString &text, const Query &query, const std::vector<QVariant> &values,
              const std::vector<QVariant> &oldValues)
    {
        for (const QString &name : StatementParams::names(text)) {
            // For :OLD_QTY the prefix is cut to find field QTY, and the value comes from
            // oldValues. The parameter keeps its full name, since lookup() is asked for it by that
            // name.
            const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            const Field &field = query.fieldByName(old ? name.mid(4) : name);
            auto param = std::make_unique<Param>(name);
            param->setDataType(paramType(field.dataType()));
            param->setValue((old ? oldValues : values)[size_t(field.index())]);
            params.push_back(std::move(param));
        }
    }
    Executor::ParamLookup lookup() const
    {
        // The returned function refers to this object, so the RowParams must outlive the call that
        // uses it; both callers keep it as a local variable until then. An unknown name gives a
        // null pointer.
        return [this](const QString &name) -> const Param * {
            for (const auto &param : params) {
                if (param->name().compare(name, Qt::CaseInsensitive) == 0)
                    return param.get();
            }
            return nullptr;
        };
    }
};

} // namespace

bool UpdateSql::apply(Kind kind, Query &query, const std::vector<QVariant> &values,
                      const std::vector<QVariant> &oldValues) const
{
    const QString text = join(writesTable() ? tableSql(kind, query, &values, &oldValues) : sql(kind));
    // Blank text means two things: for a table, a modify without changes, and for statements set
    // by hand, that none was given for this kind.
    if (text.trimmed().isEmpty()) {
        if (writesTable())
            return false;   // nothing of the table changed
        throw DatabaseError(QStringLiteral("Não há instrução de %1 para gravar a alteração").arg(QString::fromUtf8(kindName(kind))));
    }
    const RowParams params(text, query, values, oldValues);
    const int rows = Executor::execute(query.database(), text, params.lookup());
    if (rows == 0) {
        // reportConflict() does not return, so the throw below it is reached only for statements
        // set by hand.
        if (writesTable())
            reportConflict(kind, query, oldValues);
        throw DatabaseError(QStringLiteral("O registro não foi encontrado: foi alterado ou excluído por outro usuário"));
    }
    // The statement has already run at this point and nothing here undoes it; that is left to a
    // transaction around the call.
    if (rows > 1)
        throw DatabaseError(QStringLiteral("A gravação alcançou %1 registros em vez de um").arg(rows));
    return true;
}

void UpdateSql::reportConflict(Kind kind, Query &query, const std::vector<QVariant> &oldValues) const
{
    // Asks by the old key alone, so the row is found even when its other columns have changed.
    const QString text = QStringLiteral("select 1 from %1 where %2 = :OLD_%2").arg(m_table, m_key);
    // The text has just an :OLD_ parameter, so the old values can stand in for the current ones
    // too.
    const RowParams params(text, query, oldValues, oldValues);
    SelectResult result = Executor::select(query.database(), text, params.lookup());
    RowBuffer row(std::vector<FieldType>(result.columns().size(), FieldType::Float));
    const bool exists = result.readRow(row);
    // The first read has given the answer; the rest of the result is read to its end before
    // anything is thrown.
    while (result.readRow(row)) {
    }
    const QString reload = QStringLiteral("Atualize a tela para ver os dados atuais.");
    if (kind == Kind::Delete) {
        if (exists)
            throw WriteConflict(QStringLiteral("O registro foi alterado por outro usuário depois de lido. Nada foi excluído. ")
                                + reload);
        throw WriteConflict(QStringLiteral("O registro já foi excluído por outro usuário. ") + reload);
    }
    if (exists)
        throw WriteConflict(QStringLiteral("O registro foi alterado por outro usuário depois de lido. Nada foi gravado. ")
                            + reload + QStringLiteral(" Depois refaça a alteração."));
    throw WriteConflict(QStringLiteral("O registro foi excluído por outro usuário depois de lido. Nada foi gravado. ")
                        + reload);
}

} // namespace data
