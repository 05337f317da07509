/*
 * Thin helpers over the query layer: one ties a query to the table it writes, the other applies
 * and commits its pending rows together.
 */
#include "CostingWrites.h"

#include "Query.h"
#include "UpdateSql.h"

namespace costing {

data::UpdateSql *writesTable(data::Query *query, const char *name, const QString &table, const QString &key,
                             const QStringList &columns)
{
    auto *updates = data::UpdateSql::forTable(query, table, key, columns);
    updates->setObjectName(QLatin1String(name));
    return updates;
}

void writeAtOnce(data::Query &query)
{
    query.applyAndCommitUpdates();
}

} // namespace costing
