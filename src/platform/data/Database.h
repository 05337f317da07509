#pragma once
// A named database component: the alias every query names (matched without
// regard to case), the connection behind it — a borrowed copy of the host's
// connection or one it opens itself from its NAME=VALUE parameter list — and
// the explicit transaction the windows start, commit and roll back.

#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace data {

class Query;

class Database : public QObject {
    Q_OBJECT
public:
    //! Registers the alias databaseName; a second component under the same
    //! alias (any case) is refused with a DatabaseError.
    explicit Database(const QString &databaseName, QObject *parent = nullptr);
    ~Database() override;

    //! The component registered under this alias, any case; nullptr when none.
    static Database *byName(const QString &databaseName);

    QString databaseName() const { return m_name; }

    //! Uses a copy of a connection opened elsewhere. The after-connect hook
    //! does not run; detaching drops the copy and never closes the connection.
    void attach(const QSqlDatabase &borrowed);
    //! Closes every data set on this component, then drops a borrowed copy or
    //! closes a connection opened here. The parameter list is kept.
    void detach();
    //! Connects by itself from the parameter list unless already connected,
    //! then runs the after-connect hook. Failures throw DatabaseError.
    void open();
    bool isConnected() const;
    bool isBorrowed() const { return m_borrowed; }
    //! True when the server session is gone (the server ended it, the
    //! network failed, the host closed its connection): no statement can
    //! run on it any more.
    bool isConnectionLost() const;

    //! The connection, opening it by itself first when none is attached. A
    //! borrowed connection that was closed meanwhile is an error: the data
    //! sets stay as they are.
    QSqlDatabase connection();

    //! Parameter list as NAME=VALUE lines. A self-made connection reads
    //! SERVER NAME (database), HOST NAME, PORT, USER NAME and PASSWORD; a
    //! missing entry falls back to the PostgreSQL client environment.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines) { m_params = lines; }
    //! Value of one parameter, name matched without regard to case; empty when absent.
    QString param(const QString &name) const;

    //! Runs after a self-made connection opens (never for a borrowed one).
    //! An exception it throws propagates to the operation that connected;
    //! the connection stays open.
    std::function<void(Database &)> afterConnect;

    // Explicit transaction; outside one every statement commits by itself.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    //! Closes every open query on this component.
    void closeDataSets();
    //! Queries currently open on this component.
    QList<Query *> dataSets() const { return m_dataSets; }

    //! Runs one statement without parameters (no dialect rewriting); throws DatabaseError.
    void execute(const QString &statement);

private:
    friend class Query;
    friend class TransactionGuard;
    friend class Executor;
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);
    QString newSavepointName();
    //! A statement that failed inside a transaction can only be freed on the
    //! server once the transaction is over (or rolled back to a savepoint).
    void holdFailed(const QSqlQuery &statement);
    void dropFailed() { m_failed.clear(); }

    QString m_name;
    QSqlDatabase m_db;
    QString m_ownConnectionName;
    bool m_borrowed = false;
    bool m_inTransaction = false;
    int m_savepointCounter = 0;
    QStringList m_params;
    QList<Query *> m_dataSets;
    QList<QSqlQuery> m_failed;
};

} // namespace data
