/*
 * Gives each test its own PostgreSQL database, cloned from a template named by an environment
 * variable, and runs SQL on it. A shared state records what was created, so one closing call can
 * remove it. Creating and dropping go through a separate admin connection to the postgres
 * database. A fresh database must be made first, since further connections and connection strings
 * refer to the latest one.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

namespace testsupport {
namespace {

QString env(const char *name)
{
    // An unset variable and an empty one both abort the whole test run, as qFatal does not return.
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test, which starts the test database.", name);
    return value;
}

struct State {
    QStringList databases;
    QStringList connections;
    QString current;
    int counter = 0;
};

State &state()
{
    static State s;
    return s;
}

QSqlDatabase open(const QString &connectionName, const QString &database, const QString &user)
{
    // Reusing a name replaces the old connection; QSqlDatabase copies still held from it stop
    // working.
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setDatabaseName(database);
    if (!user.isEmpty())
        db.setUserName(user);
    if (!db.open())
        throw std::runtime_error(QString("cannot connect to " + database + ": " + db.lastError().text()).toStdString());
    // Recorded only once open; a reused name is listed twice, which dropAll tolerates by checking
    // that it still exists.
    state().connections << connectionName;
    return db;
}

} // namespace

void TestDatabase::admin(const QString &sql)
{
    const QString name = QStringLiteral("testsupport-admin");
    {
        // The admin connection stays registered and open between calls, so only the first call
        // normally connects.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open())
            throw std::runtime_error(QString("cannot reach the test cluster: " + db.lastError().text()).toStdString());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(QString(sql + ": " + q.lastError().text()).toStdString());
    }
}

QSqlDatabase TestDatabase::fresh(Template from, const QString &connectionName)
{
    const QString templ = env(from == Template::Demo ? "VELQA_TEST_TEMPLATE_DEMO" : "VELQA_TEST_TEMPLATE_SCHEMA");
    State &s = state();
    // Process id and counter keep names apart across parallel runs: the first call in process 4711
    // gives t_4711_1, the next t_4711_2.
    const QString name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s.counter);
    admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templ));
    // Noted before connecting, so dropAll removes the database even if open throws.
    s.databases << name;
    s.current = name;
    return open(connectionName, name, {});
}

QString TestDatabase::currentName()
{
    return state().current;
}

QSqlDatabase TestDatabase::connect(const QString &connectionName, const QString &user)
{
    return open(connectionName, state().current, user);
}

QString TestDatabase::connectionString(const QString &user)
{
    QString s = QStringLiteral("dbname=%1").arg(state().current);
    if (!user.isEmpty())
        s += QStringLiteral(" user=%1").arg(user);
    return s;
}

void TestDatabase::dropAll()
{
    State &s = state();
    for (const QString &c : std::as_const(s.connections)) {
        if (QSqlDatabase::contains(c)) {
            // Passing false fetches the connection without reopening it.
            QSqlDatabase::database(c, false).close();
            QSqlDatabase::removeDatabase(c);
        }
    }
    s.connections.clear();
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    for (const QString &d : std::as_const(s.databases))
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
    s.databases.clear();
}

void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(QString(sql + ": " + q.lastError().text()).toStdString());
}

QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(QString(sql + ": " + q.lastError().text()).toStdString());
    // No row gives an invalid QVariant, which count turns into 0, as it does NULL.
    return q.next() ? q.value(0) : QVariant();
}

qlonglong count(const QSqlDatabase &db, const QString &sql)
{
    return scalar(db, sql).toLongLong();
}

QSqlError tryExec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.exec(sql);
    // Failure is returned, not thrown, so a test can check for an expected error; success gives an
    // error of type NoError.
    return q.lastError();
}

} // namespace testsupport
