#pragma once
// The insert, modify and delete statements that write a cached-updates
// Query's changed rows. In them :COL takes the row's current value of field
// COL and :OLD_COL the value it had when read (names in any case).

#include <QObject>
#include <QStringList>
#include <vector>

namespace data {

class Query;

class UpdateSql : public QObject {
    Q_OBJECT
public:
    enum class Kind { Insert, Modify, Delete };

    explicit UpdateSql(QObject *parent = nullptr);

    QStringList insertSql() const { return m_insert; }
    QStringList modifySql() const { return m_modify; }
    QStringList deleteSql() const { return m_delete; }
    void setInsertSql(const QStringList &lines) { m_insert = lines; }
    void setModifySql(const QStringList &lines) { m_modify = lines; }
    void setDeleteSql(const QStringList &lines) { m_delete = lines; }
    QStringList sql(Kind kind) const;
    void setSql(Kind kind, const QStringList &lines);

    //! Runs the statement of one kind for a row of the query, given its
    //! current and old values (in field order). A DML statement that changes
    //! no row or more than one throws DatabaseError.
    void apply(Kind kind, Query &query, const std::vector<QVariant> &values,
               const std::vector<QVariant> &oldValues) const;

private:
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
};

} // namespace data
