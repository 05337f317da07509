/*
 * Keeps a registry of named database components and, for each, the connection its statements run
 * on. That connection is either the copy given to attach() or one made by open(); connection()
 * hands it out and opens one on demand, unless a borrowed one has closed. detach() is the common
 * reset that attach(), open() and the destructor pass through, so changing connections also closes
 * the open queries and forgets the transaction.
 */
#include "Database.h"

#include "DatabaseError.h"
#include "Query.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace data {
namespace {

QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> databases;
    return databases;
}

QString key(const QString &name)
{
    // Every registry access goes through this form, so " Main " and "MAIN" are the same alias.
    return name.trimmed().toCaseFolded();
}

} // namespace

Database::Database(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , m_name(databaseName)
{
    // Checked before inserting: a constructor that throws runs no destructor, so the first
    // component's entry stays in place.
    if (registry().contains(key(databaseName)))
        throw DatabaseError(QStringLiteral("Já existe um banco de dados com o nome '%1'").arg(databaseName));
    registry().insert(key(databaseName), this);
}

Database::~Database()
{
    detach();
    registry().remove(key(m_name));
}

Database *Database::byName(const QString &databaseName)
{
    return registry().value(key(databaseName), nullptr);
}

void Database::attach(const QSqlDatabase &borrowed)
{
    detach();
    m_db = borrowed;
    m_borrowed = true;
}

void Database::detach()
{
    // The order matters: queries and held statements go first, while their connection still
    // exists, and m_db is emptied before removeDatabase(), which expects no copy of the connection
    // to be in use.
    closeDataSets();
    dropFailed();
    m_inTransaction = false;
    m_borrowed = false;
    m_db = QSqlDatabase();
    if (!m_ownConnectionName.isEmpty()) {
        QSqlDatabase::removeDatabase(m_ownConnectionName);   // closes the connection made here
        m_ownConnectionName.clear();
    }
}

bool Database::isConnected() const
{
    return m_db.isValid() && m_db.isOpen();
}

bool Database::isConnectionLost() const
{
    if (!m_db.isValid())
        return false;
    if (!m_db.isOpen())
        return m_borrowed;   // a connection of its own is opened again on use
    const QVariant handle = m_db.driver()->handle();
    // the driver hands its handle out under the C struct's name
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    // The variant holds the PGconn pointer itself, hence the double indirection. PQstatus()
    // reports what libpq has already noticed and sends nothing to the server.
    const PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

void Database::open()
{
    if (isConnected())
        return;
    // Clears what is left of an earlier connection that has closed, its registered name included.
    detach();
    static int counter = 0;
    const QString connectionName = QStringLiteral("velqa-data-%1-%2").arg(m_name).arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setDatabaseName(param(QStringLiteral("SERVER NAME")));
        db.setHostName(param(QStringLiteral("HOST NAME")));
        if (const QString port = param(QStringLiteral("PORT")); !port.isEmpty())
            db.setPort(port.toInt());
        db.setUserName(param(QStringLiteral("USER NAME")));
        db.setPassword(param(QStringLiteral("PASSWORD")));
        if (!db.open()) {
            // The error is copied out first, because the next two lines discard the connection it
            // is read from.
            const DatabaseError error = DatabaseError::fromSqlError(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw error;
        }
        m_db = db;
    }
    // Recorded before the hook runs, so that detach() can still close the connection if the hook
    // throws.
    m_ownConnectionName = connectionName;
    if (afterConnect)
        afterConnect(*this);
}

QSqlDatabase Database::connection()
{
    if (m_borrowed && !isConnected()) {
        // The host closed its connection. Connecting again by ourselves would
        // close every data set, a row being saved included; say so instead.
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi encerrada pelo sistema."));
    }
    if (!isConnected())
        open();
    return m_db;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first '=' separates, and the first matching line wins: "HOST NAME=a=b" gives
        // "a=b". The name is trimmed, the value is not.
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::startTransaction()
{
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("Já existe uma transação ativa"));
    // Fetched before the flag is set, since connecting may go through detach(), which resets it.
    QSqlDatabase db = connection();
    if (!db.transaction())
        throw DatabaseError::fromSqlError(db.lastError());
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("Não há transação ativa"));
    // Cleared before the outcome is known, so a failed commit does not block the next
    // startTransaction().
    m_inTransaction = false;
    const bool committed = m_db.commit();
    dropFailed();
    if (!committed)
        throw DatabaseError::fromSqlError(m_db.lastError());
}

void Database::rollback()
{
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("Não há transação ativa"));
    m_inTransaction = false;
    const bool rolledBack = m_db.rollback();
    dropFailed();
    if (!rolledBack)
        throw DatabaseError::fromSqlError(m_db.lastError());
}

void Database::closeDataSets()
{
    // closing unregisters the query, so work on a copy
    const QList<Query *> open = m_dataSets;
    for (Query *query : open)
        query->close();
}

void Database::execute(const QString &statement)
{
    QSqlQuery query(connection());
    if (!query.exec(statement))
        throw DatabaseError::fromSqlError(query.lastError());
}

void Database::registerDataSet(Query *query)
{
    if (!m_dataSets.contains(query))
        m_dataSets.append(query);
}

void Database::unregisterDataSet(Query *query)
{
    m_dataSets.removeOne(query);
}

void Database::holdFailed(const QSqlQuery &statement)
{
    m_failed.append(statement);
}

QString Database::newSavepointName()
{
    // detach() does not reset the counter, so names go on from velqa_savepoint_1 to
    // velqa_savepoint_2 across connections.
    return QStringLiteral("velqa_savepoint_%1").arg(++m_savepointCounter);
}

} // namespace data
