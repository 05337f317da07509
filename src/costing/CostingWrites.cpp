#include "CostingWrites.h"

#include "Query.h"
#include "UpdateSql.h"

namespace costing {

data::UpdateSql *writesTable(data::Query *query, const char *name, const QString &table, const QString &key,
                             const QStringList &columns)
{
    auto *updates = new data::UpdateSql(query->parent());
    updates->setObjectName(QLatin1String(name));
    QStringList values;
    QStringList assignments;
    for (const QString &column : columns) {
        values << u':' + column;
        if (column.compare(key, Qt::CaseInsensitive) != 0)
            assignments << column + QStringLiteral(" = :") + column;
    }
    updates->setInsertSql({QStringLiteral("insert into %1 (%2)").arg(table, columns.join(QStringLiteral(", "))),
                           QStringLiteral("values (%1)").arg(values.join(QStringLiteral(", ")))});
    updates->setModifySql({QStringLiteral("update %1 set").arg(table), u"  " + assignments.join(QStringLiteral(",\n  ")),
                           QStringLiteral(" where %1 = :OLD_%1").arg(key)});
    updates->setDeleteSql({QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(table, key)});
    query->setCachedUpdates(true);
    query->setUpdateObject(updates);
    return updates;
}

void writeAtOnce(data::Query &query)
{
    query.applyUpdates();
    query.commitUpdates();
}

} // namespace costing
