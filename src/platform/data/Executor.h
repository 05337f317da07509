#pragma once
// Runs statement text on a Database the way the windows expect: through the
// Dialect, with named parameters bound by position (one value per name),
// anonymous blocks atomically, and every failure as a DatabaseError.

#include <QSqlQuery>
#include <QString>
#include <functional>

namespace data {

class Database;
class Param;

class Executor {
public:
    //! The parameter of a name (any case); nullptr when there is none.
    using ParamLookup = std::function<const Param *(const QString &name)>;

    //! Runs one statement that returns rows, to be read once, front to back,
    //! while the server still sends them (its size is unknown); positioned
    //! before its first row, numbers as double.
    static QSqlQuery select(Database &db, const QString &sql, const ParamLookup &params);
    //! Runs a statement, or the statements of an anonymous block as one unit
    //! (undone together when one fails). Returns the rows an INSERT, UPDATE
    //! or DELETE changed; -1 for anything else.
    static int execute(Database &db, const QString &sql, const ParamLookup &params);

private:
    //! forwardOnly: the rows are read once, front to back, while they arrive.
    static QSqlQuery run(Database &db, const QString &sql, const ParamLookup &params, bool forwardOnly = false);
};

} // namespace data
