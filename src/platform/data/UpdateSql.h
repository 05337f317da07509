#pragma once
// The insert, modify and delete statements that write a cached-updates
// Query's changed rows.
//
// Most queries write one table by its key: forTable() names the table, the
// key and the columns, and the statements are built for each row:
//  - a modify writes only the columns whose values changed, and only while
//    they still hold the values the row was read with;
//  - a delete removes the row only while every column is still as read;
//  - a row changed or deleted meanwhile by another user is a WriteConflict,
//    and nothing is written.
// Hand-written statements remain possible for anything else: in them :COL
// takes the row's current value of field COL and :OLD_COL the value it had
// when read (names in any case).

#include "DatabaseError.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace data {

class Query;

//! A row that another user changed or deleted since it was read.
class WriteConflict : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

class UpdateSql : public QObject {
    Q_OBJECT
public:
    enum class Kind { Insert, Modify, Delete };

    explicit UpdateSql(QObject *parent = nullptr);

    //! An update object writing one table (schema.table) by its key column;
    //! columns are the table's columns the query holds under the same names
    //! (the key among them). It belongs to the query's parent and becomes the
    //! query's update object, with cached updates on.
    static UpdateSql *forTable(Query *query, const QString &table, const QString &key, const QStringList &columns);

    //! Makes this update object write one table by its key (as forTable()).
    void setTable(const QString &table, const QString &key, const QStringList &columns);
    //! Whether the statements are built from a table, key and columns.
    bool writesTable() const { return !m_table.isEmpty(); }
    QString table() const { return m_table; }
    QString key() const { return m_key; }
    QStringList columns() const { return m_columns; }

    QStringList insertSql() const { return sql(Kind::Insert); }
    QStringList modifySql() const { return sql(Kind::Modify); }
    QStringList deleteSql() const { return sql(Kind::Delete); }
    void setInsertSql(const QStringList &lines) { m_insert = lines; }
    void setModifySql(const QStringList &lines) { m_modify = lines; }
    void setDeleteSql(const QStringList &lines) { m_delete = lines; }
    //! The statement of a kind: as set, or for a table the one that writes
    //! (or removes) a row whose every column changed.
    QStringList sql(Kind kind) const;
    void setSql(Kind kind, const QStringList &lines);

    //! Runs the statement of one kind for a row of the query, given its
    //! current and old values (in field order). Returns false when there was
    //! nothing to write (a modify that changes no column of the table). A
    //! statement that changes no row throws WriteConflict (for a table) or
    //! DatabaseError; one that changes more than one row throws DatabaseError.
    bool apply(Kind kind, Query &query, const std::vector<QVariant> &values,
               const std::vector<QVariant> &oldValues) const;

private:
    //! The statement a table write runs for one row; empty when nothing changed.
    QStringList tableSql(Kind kind, const Query &query, const std::vector<QVariant> *values,
                         const std::vector<QVariant> *oldValues) const;
    [[noreturn]] void reportConflict(Kind kind, Query &query, const std::vector<QVariant> &oldValues) const;

    QString m_table;
    QString m_key;
    QStringList m_columns;
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
};

} // namespace data
