#pragma once
// Fresh PostgreSQL databases for tests. scripts/test starts a throwaway cluster,
// loads the schema into two template databases (schema only, and schema with
// the demo data) and exports their names; each test case takes a fresh copy
// in init() and drops it in cleanup(), so no test depends on another.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace testsupport {

enum class Template { Schema, Demo };

class TestDatabase {
public:
    //! Creates a new database copied from the template and opens a QPSQL
    //! connection to it (default connection name unless one is given).
    static QSqlDatabase fresh(Template from = Template::Demo,
                              const QString &connectionName = QLatin1String(QSqlDatabase::defaultConnection));

    //! Name of the database the last fresh() created.
    static QString currentName();

    //! Opens another connection (another server session) to the current database,
    //! optionally as another user.
    static QSqlDatabase connect(const QString &connectionName, const QString &user = {});

    //! Libpq connection string for the current database (for code that opens
    //! its own connection, like the module's self-made connection).
    static QString connectionString(const QString &user = {});

    //! Closes every connection opened here and drops the databases created.
    static void dropAll();

    //! Runs a statement on a connection of the test cluster's maintenance database.
    static void admin(const QString &sql);
};

//! Executes a statement and fails the test (QFAIL semantics via qFatal-free
//! exception) with the server message when it does not succeed.
void exec(const QSqlDatabase &db, const QString &sql);

//! First column of the first row of a query.
QVariant scalar(const QSqlDatabase &db, const QString &sql);

//! A count(*) or other whole number a query returns.
qlonglong count(const QSqlDatabase &db, const QString &sql);

//! Runs a statement and returns its error (no error when it succeeded).
QSqlError tryExec(const QSqlDatabase &db, const QString &sql);

} // namespace testsupport
