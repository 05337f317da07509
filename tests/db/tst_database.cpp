// The database component: its alias, a borrowed connection against one it
// opens by itself (with its after-connect hook), and closing its data sets.

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QTest>
#include <memory>

using testsupport::TestDatabase;

// QtTest calls init and cleanup around each test function, so every test has a database of its own
// and leaves nothing for the next.
class TestDatabaseComponent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aliasIgnoresCase();
    void borrowedConnection();
    void closedBorrowedConnectionKeepsTheEdit();
    void selfMadeConnection();
    void connectionFailures();
    void closeDataSets();

private:
    // Returns the query still closed: the alias is just a name here, and a test decides when
    // opening it has to find the database.
    std::unique_ptr<data::Query> query(const QString &alias, const QString &sql)
    {
        auto q = std::make_unique<data::Query>();
        q->setDatabaseName(alias);
        q->setSqlText(sql);
        return q;
    }
    // The server process id identifies a session, so equal numbers from two queries mean that they
    // ran on the same connection.
    double backendPid(const QString &alias)
    {
        auto q = query(alias, "SELECT pg_backend_pid() PID");
        q->open();
        return q->fieldByName("pid").asFloat();
    }
};

void TestDatabaseComponent::init()
{
    TestDatabase::fresh(testsupport::Template::Schema);
}

void TestDatabaseComponent::cleanup()
{
    TestDatabase::dropAll();
}

void TestDatabaseComponent::aliasIgnoresCase()
{
    {
        data::Database db(QStringLiteral("Data_Base"));
        QCOMPARE(data::Database::byName("data_base"), &db);
        QCOMPARE(data::Database::byName("DATA_BASE"), &db);
        // The alias differs from the registered one only in case, so a second database under it
        // must be refused while db lives.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, data::Database(QStringLiteral("Data_base")));
        db.attach(QSqlDatabase::database());
        auto q = query("Data_base", "SELECT 1 UM FROM dual");
        q->open();
        QCOMPARE(q->fieldByName("um").asFloat(), 1.0);
    }
    // Leaving the block destroyed db, which must free the alias: the lookup finds nothing and a
    // query naming it cannot open.
    QCOMPARE(data::Database::byName("Data_Base"), nullptr);
    auto orphan = query("Data_Base", "SELECT 1 FROM dual");
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, orphan->open());
}

void TestDatabaseComponent::borrowedConnection()
{
    QSqlDatabase host = QSqlDatabase::database();
    const double hostPid = testsupport::scalar(host, "SELECT pg_backend_pid()").toDouble();
    int hooks = 0;
    {
        data::Database db(QStringLiteral("Data_Base"));
        db.afterConnect = [&hooks](data::Database &) { ++hooks; };
        db.attach(host);
        QVERIFY(db.isBorrowed());
        QCOMPARE(backendPid("Data_Base"), hostPid);   // the host's own session
        db.detach();
        QVERIFY(!db.isConnected());
    }
    // The hook belongs to connections the component opens itself; attaching the host's connection
    // must not run it.
    QCOMPARE(hooks, 0);
    QVERIFY(host.isOpen());   // dropping the copy never closes the host's connection
    QCOMPARE(testsupport::scalar(host, "SELECT 1").toInt(), 1);
}

void TestDatabaseComponent::closedBorrowedConnectionKeepsTheEdit()
{
    const QString hostName = QStringLiteral("host-connection");
    {
        // A clone under its own name can be closed here without closing the default connection.
        QSqlDatabase host = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), hostName);
        QVERIFY(host.open());
        data::Database db(QStringLiteral("Data_Base"));
        // These parameters would let the component connect by itself, so the test can tell that it
        // does not do so once the host's connection is closed.
        db.setParams({QStringLiteral("SERVER NAME=") + host.databaseName()});
        db.attach(host);
        auto q = query("Data_Base", "SELECT 1 ID, 'a' NOME FROM dual");
        q->setCachedUpdates(true);
        q->open();
        q->edit();
        q->fieldByName("NOME").setValue(QStringLiteral("b"));

        host.close();
        // The failed start must change nothing else: no transaction is open, the connection still
        // counts as borrowed, and the query keeps its edit with the unsaved "b".
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, db.startTransaction());
        QVERIFY(!db.inTransaction());
        QVERIFY(db.isBorrowed());          // no connection of its own behind the host's back
        QVERIFY(q->isActive());
        QCOMPARE(q->state(), data::Query::State::Edit);
        QCOMPARE(q->fieldByName("NOME").asString(), QStringLiteral("b"));
    }
    // Called after the block, because Qt wants all copies of the connection and their queries gone
    // before its name is removed.
    QSqlDatabase::removeDatabase(hostName);
}

void TestDatabaseComponent::selfMadeConnection()
{
    data::Database db(QStringLiteral("Data_Base"));
    db.setParams({"SERVER NAME=" + TestDatabase::currentName(), "default company=12"});
    // The parameter was given as "default company" and is read in capitals, so names are matched
    // without regard to case.
    QCOMPARE(db.param("DEFAULT COMPANY"), QStringLiteral("12"));
    QStringList hookRan;
    db.afterConnect = [&hookRan](data::Database &sender) {
        // The hook opens a query through the same alias, so the new connection must already be
        // usable at this point; otherwise the query would try to connect again.
        auto q = std::make_unique<data::Query>();
        q->setDatabaseName(sender.databaseName());
        q->setSqlText("SELECT current_database() NOME FROM dual");
        q->open();
        hookRan << q->fieldByName("nome").asString();
    };
    // the first query connects, and the hook runs once on that connection
    const double pid = backendPid("data_base");
    QCOMPARE(hookRan, QStringList{TestDatabase::currentName()});
    QVERIFY(!db.isBorrowed());
    // A pid other than the default connection's shows a session of its own. The second query then
    // gets the same pid, and the hook count stays at 1.
    QVERIFY(pid != testsupport::scalar(QSqlDatabase::database(), "SELECT pg_backend_pid()").toDouble());
    QCOMPARE(backendPid("data_base"), pid);
    QCOMPARE(hookRan.size(), 1);

    // The server may take a moment to end a session after the client closes it, so the check below
    // polls instead of looking once.
    db.detach();
    QVERIFY(!db.isConnected());
    // the server session ends once the connection made here is closed
    QTRY_COMPARE(testsupport::scalar(QSqlDatabase::database(),
                                     "SELECT count(*) FROM pg_stat_activity WHERE pid = " + QString::number(pid))
                     .toDouble(),
                 0.0);
}

void TestDatabaseComponent::connectionFailures()
{
    data::Database db(QStringLiteral("Data_Base"));
    db.setParams({"SERVER NAME=nao_existe"});
    // A try block instead of the exception macro, because the message must also name the database
    // that could not be opened.
    try {
        db.open();
        QFAIL("connected to a database that does not exist");
    } catch (const data::DatabaseError &e) {
        QVERIFY2(e.message().contains("nao_existe"), qPrintable(e.message()));
    }
    QVERIFY(!db.isConnected());

    // a failing after-connect step reaches the query that connected; the connection stays
    db.setParams({"SERVER NAME=" + TestDatabase::currentName()});
    db.afterConnect = [](data::Database &) { throw data::DatabaseError(QStringLiteral("papel inválido")); };
    auto q = query("Data_Base", "SELECT 1 FROM dual");
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->open());
    QVERIFY(db.isConnected());
    // The connection survived the hook's exception, so this second open does not connect again and
    // the throwing hook does not run.
    q->open();
    QVERIFY(q->isActive());
}

void TestDatabaseComponent::closeDataSets()
{
    data::Database db(QStringLiteral("Data_Base"));
    db.attach(QSqlDatabase::database());
    auto a = query("Data_Base", "SELECT 1 FROM dual");
    auto b = query("Data_Base", "SELECT 2 FROM dual");
    // Never opened, so dataSets counts two of the three queries.
    auto closed = query("Data_Base", "SELECT 3 FROM dual");
    a->open();
    b->open();
    QCOMPARE(db.dataSets().size(), 2);
    db.closeDataSets();
    QVERIFY(!a->isActive());
    QVERIFY(!b->isActive());
    QVERIFY(db.dataSets().isEmpty());
    // detaching closes them too
    a->open();
    db.detach();
    QVERIFY(!a->isActive());
}

// Runs on a QCoreApplication: the tests need no display.
QTEST_GUILESS_MAIN(TestDatabaseComponent)
#include "tst_database.moc"
