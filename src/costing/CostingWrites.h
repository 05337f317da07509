#pragma once
// How the costing windows write the rows of their queries: each query writes
// one table by its key, and rows posted or deleted in a grid are written and
// committed the moment they are posted or deleted.

#include <QStringList>

namespace data { class Query; class UpdateSql; }

namespace costing {

//! Makes the query write one table (schema.table) by its key column, through
//! an update object of the given name that belongs to the query's parent;
//! columns are the table's columns the query holds under the same names.
data::UpdateSql *writesTable(data::Query *query, const char *name, const QString &table, const QString &key,
                             const QStringList &columns);

//! Writes the query's posted or deleted rows now. When the write fails the
//! row is back as the user left it (a posted row in editing, a deleted one
//! in the list) and the error propagates.
void writeAtOnce(data::Query &query);

} // namespace costing
