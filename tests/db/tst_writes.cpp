// Writing a table's rows through UpdateSql::forTable with a second user on
// the same rows: only changed columns are written, another user's change is
// never overwritten or deleted silently, saved rows are read back, and a row
// whose write failed at once goes back to the user.

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"
#include "UpdateSql.h"

#include <QSqlDatabase>
#include <QTest>
#include <memory>

using data::Query;
using testsupport::TestDatabase;

// Runs each test against a freshly built database whose three rows have ids 1 to 3. A test opens
// the rows with items(), then lets elsewhere() change the same table over a second connection, so
// the query is left holding old values the server no longer has. The test edits or removes a row
// and calls applyUpdates(), and checks the outcome both in the query's fields and by reading the
// table directly through scalar(). That order matters: a change made before items() would simply
// be read as the starting value. Since the query sorts by id, row index n is the row with id n +
// 1.
class TestWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void otherUsersColumnSurvives();
    void editedColumnChangedElsewhere_data();
    void editedColumnChangedElsewhere();
    void storedValuesAreNoConflict_data();
    void storedValuesAreNoConflict();
    void deleteOfAChangedRow_data();
    void deleteOfAChangedRow();
    void unchangedRowWritesNothing();
    void savedRowsAreReadBack();
    void failedWriteGoesBackToTheUser_data();
    void failedWriteGoesBackToTheUser();
    void joinedTransaction();

private:
    std::unique_ptr<Query> items();
    // Reads on the default connection, which has to be the one m_db drives: joinedTransaction()
    // updates a row there and expects m_db->rollback() to undo it.
    QVariant scalar(const QString &sql) { return testsupport::scalar(QSqlDatabase::database(), sql); }
    // The change must be committed when this returns. An open transaction would keep the row
    // locked, and the write under test would wait for it instead of finding a conflict.
    void elsewhere(const QString &sql) { testsupport::exec(TestDatabase::connect(QStringLiteral("outro")), sql); }

    // Lives from init() to cleanup(). A test's queries are locals, so they are destroyed before
    // cleanup() resets this.
    std::unique_ptr<data::Database> m_db;
    QObject m_owner;
};

void TestWrites::init()
{
    QSqlDatabase db = TestDatabase::fresh(testsupport::Template::Schema);
    testsupport::exec(db, "CREATE TABLE item (id numeric PRIMARY KEY, nome varchar(30), valor numeric(12,3),"
                          " taxa numeric, data timestamp(0), calculado varchar(40))");
    // a value the server computes on every write
    testsupport::exec(db, "CREATE FUNCTION item_calcula() RETURNS trigger LANGUAGE plpgsql AS $$"
                          " BEGIN NEW.calculado := coalesce(NEW.nome, '?') || '/' || coalesce(NEW.valor, 0); RETURN NEW; END $$");
    // Created before the rows are inserted, so they start with a computed value too: row 1 gets
    // 'um/0.415' and row 3, with both inputs NULL, gets '?/0'.
    testsupport::exec(db, "CREATE TRIGGER item_calcula BEFORE INSERT OR UPDATE ON item"
                          " FOR EACH ROW EXECUTE FUNCTION item_calcula()");
    // The values are picked to be hard to compare: 0.415 and 0.1 have no exact binary form, 1.0/3
    // is stored with more digits than a double holds, and there are NULLs in a text, a number and
    // a date column.
    testsupport::exec(db, "INSERT INTO item (id, nome, valor, taxa, data) VALUES"
                          " (1, 'um', 0.415, 0.1, '2024-01-31 23:59:59'), (2, 'dois', 777.77, 1e-7, NULL),"
                          " (3, NULL, NULL, 1.0/3, '2024-03-01 10:30:00')");
    // items() asks for this database as "data_base", so finding it by name must ignore case.
    m_db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    m_db->attach(db);
}

void TestWrites::cleanup()
{
    m_db.reset();
    TestDatabase::dropAll();
}

std::unique_ptr<Query> TestWrites::items()
{
    auto q = std::make_unique<Query>(&m_owner);
    q->setDatabaseName(QStringLiteral("data_base"));
    q->setSql({"select i.*, upper(i.nome) nome_maiusculo", "  from item i", " order by i.id"});
    // NOME_MAIUSCULO is left out of the column list because it exists only in the select, not in
    // the table.
    auto *updates = data::UpdateSql::forTable(q.get(), QStringLiteral("item"), QStringLiteral("ID"),
                                              {"ID", "NOME", "VALOR", "TAXA", "DATA", "CALCULADO"});
    Q_UNUSED(updates);
    q->open();
    return q;
}

void TestWrites::otherUsersColumnSurvives()
{
    auto q = items();
    // The query still holds valor 0.415 at this point. A save that wrote all columns would put
    // 0.415 back over 123.456.
    elsewhere("UPDATE item SET valor = 123.456 WHERE id = 1");
    q->edit();
    q->fieldByName("NOME").setValue("primeiro");
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    QCOMPARE(scalar("SELECT nome || ' ' || valor FROM item WHERE id = 1").toString(), "primeiro 123.456");
    // the list shows what is stored now: the other user's value and the trigger's
    QCOMPARE(q->fieldByName("VALOR").asFloat(), 123.456);
    QCOMPARE(q->fieldByName("CALCULADO").asString(), "primeiro/123.456");
    // The table row alone cannot supply this field; it has to be obtained again from the query's
    // own expression, upper(i.nome).
    QCOMPARE(q->fieldByName("NOME_MAIUSCULO").asString(), "PRIMEIRO");
}

void TestWrites::editedColumnChangedElsewhere_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");

    QTest::newRow("number") << 0 << "VALOR" << QVariant(1.0) << "UPDATE item SET valor = 777.77 WHERE id = 1"
                            << "alterado por outro usuário";
    QTest::newRow("text") << 1 << "NOME" << QVariant("nosso") << "UPDATE item SET nome = 'deles' WHERE id = 2"
                          << "alterado por outro usuário";
    // One second is the smallest step timestamp(0) can store: 2024-01-31 23:59:59 becomes
    // 2024-02-01 00:00:00. The invalid QTime() in the new value makes QDateTime use midnight.
    QTest::newRow("date") << 0 << "DATA" << QVariant(QDateTime(QDate(2025, 1, 1), QTime()))
                          << "UPDATE item SET data = data + interval '1 second' WHERE id = 1"
                          << "alterado por outro usuário";
    QTest::newRow("null set by them") << 2 << "NOME" << QVariant("nosso") << "UPDATE item SET nome = 'deles' WHERE id = 3"
                                      << "alterado por outro usuário";
    QTest::newRow("row deleted") << 0 << "NOME" << QVariant("nosso") << "DELETE FROM item WHERE id = 1"
                                 << "excluído por outro usuário";
}

void TestWrites::editedColumnChangedElsewhere()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, other);
    QFETCH(QString, message);

    auto q = items();
    q->setCurrentRow(row);
    // Casting the whole row to text covers all columns in one comparison, including the one the
    // trigger computes.
    const QString before = scalar(QStringLiteral("SELECT i::text FROM item i WHERE id = %1").arg(row + 1)).toString();
    q->edit();
    q->fieldByName(column).setValue(value);
    q->post();
    elsewhere(other);
    const QString theirs = scalar(QStringLiteral("SELECT i::text FROM item i WHERE id = %1").arg(row + 1)).toString();
    // Without a real change by the other user, the rest of the test would prove nothing.
    QVERIFY(theirs != before);
    try {
        q->applyUpdates();
        QFAIL("another user's change was overwritten");
    } catch (const data::WriteConflict &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // After a conflict in applyUpdates() the edit stays pending, unlike applyAndCommitUpdates(),
    // which hands it back to the user.
    QVERIFY(q->updatesPending());
    QCOMPARE(scalar(QStringLiteral("SELECT i::text FROM item i WHERE id = %1").arg(row + 1)).toString(), theirs);
}

void TestWrites::storedValuesAreNoConflict_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");

    // every column whose old value goes into the check, as read back from the server
    QTest::newRow("numeric(12,3) 0.415") << 0 << "VALOR";
    QTest::newRow("numeric 0.1") << 0 << "TAXA";
    QTest::newRow("numeric 1e-7") << 1 << "TAXA";
    // An exact comparison against the old value cut down to a double would not match the stored
    // digits and would report a conflict nobody caused.
    QTest::newRow("numeric 1/3") << 2 << "TAXA";
    QTest::newRow("timestamp(0)") << 0 << "DATA";
    // In SQL, comparing with = NULL never yields true, so an old NULL needs its own form of check
    // or this row would look changed.
    QTest::newRow("null number") << 2 << "VALOR";
    QTest::newRow("null date") << 1 << "DATA";
}

void TestWrites::storedValuesAreNoConflict()
{
    QFETCH(int, row);
    QFETCH(QString, column);

    auto q = items();
    q->setCurrentRow(row);
    q->edit();
    data::Field &field = q->fieldByName(column);
    // Both new values differ from everything stored in init(), so the column counts as changed and
    // its old value is checked. No second user writes here, so an exception means a false
    // conflict.
    field.setValue(field.dataType() == data::FieldType::DateTime ? QVariant(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)))
                                                                 : QVariant(42.0));
    q->post();
    q->applyUpdates();
    q->commitUpdates();

    // and a delete compares every column as read
    q->remove();
    // Depends on the first save having refreshed the row: setting VALOR to 42 turns calculado from
    // 'um/0.415' into 'um/42.000', and the delete would conflict if it still compared the earlier
    // text.
    q->applyUpdates();
    q->commitUpdates();
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM item WHERE id = %1").arg(row + 1)).toInt(), 0);
}

void TestWrites::deleteOfAChangedRow_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");

    QTest::newRow("changed") << "UPDATE item SET taxa = 0.2 WHERE id = 1" << "alterado por outro usuário";
    QTest::newRow("text changed") << "UPDATE item SET nome = 'x' WHERE id = 1"
                                                            << "alterado por outro usuário";
    QTest::newRow("deleted") << "DELETE FROM item WHERE id = 1" << "já foi excluído";
}

void TestWrites::deleteOfAChangedRow()
{
    QFETCH(QString, other);
    QFETCH(QString, message);

    auto q = items();
    elsewhere(other);
    // Counted after the other user's write, so the expected number is 2 when that user deleted the
    // row and 3 otherwise.
    const qlonglong rows = scalar("SELECT count(*) FROM item").toLongLong();
    q->remove();
    try {
        q->applyUpdates();
        QFAIL("a row another user changed was deleted without a word");
    } catch (const data::WriteConflict &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QCOMPARE(scalar("SELECT count(*) FROM item").toLongLong(), rows);

    // an empty text stored by another program reads as NULL and is no conflict
    elsewhere("UPDATE item SET nome = '' WHERE id = 3");
    // A new query is needed because q was opened before nome became an empty text.
    auto fresh = items();
    fresh->setCurrentRow(2);
    QVERIFY(fresh->fieldByName("NOME").isNull());
    fresh->remove();
    fresh->applyUpdates();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 3").toInt(), 0);
}

void TestWrites::unchangedRowWritesNothing()
{
    auto q = items();
    // PostgreSQL gives a row version a new xmin on any UPDATE, even one that stores equal values,
    // so an unchanged xmin proves no statement reached the row.
    const QString xmin = scalar("SELECT xmin::text FROM item WHERE id = 1").toString();
    q->edit();
    q->fieldByName("NOME").setValue("outro");
    q->fieldByName("NOME").setValue("um");   // back to what was read
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    QCOMPARE(scalar("SELECT xmin::text FROM item WHERE id = 1").toString(), xmin);
}

void TestWrites::savedRowsAreReadBack()
{
    auto q = items();
    q->append();
    q->fieldByName("ID").setValue(10.0);
    q->fieldByName("NOME").setValue("novo");
    // VALOR stays unset, so the trigger computes 'novo/0' for this row.
    q->post();
    // a row the save changes by a statement of its own
    q->touchRow(2.0);
    // The direct update and applyUpdates() share one transaction, and the update comes first so
    // that reading row 2 back finds 5 instead of 777.77.
    m_db->startTransaction();
    testsupport::exec(QSqlDatabase::database(), "UPDATE item SET valor = 5 WHERE id = 2");
    q->applyUpdates();
    m_db->commit();
    q->commitUpdates();
    QCOMPARE(q->fieldByName("CALCULADO").asString(), "novo/0");
    QVERIFY(q->locate("ID", 2.0));
    QCOMPARE(q->fieldByName("VALOR").asFloat(), 5.0);
    QCOMPARE(q->fieldByName("CALCULADO").asString(), "dois/5.000");

    // editing the touched row afterwards is no conflict: its old values are the stored ones
    q->edit();
    q->fieldByName("VALOR").setValue(6.0);
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    QCOMPARE(scalar("SELECT valor FROM item WHERE id = 2").toDouble(), 6.0);
}

void TestWrites::failedWriteGoesBackToTheUser_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("modified") << "modify";
    QTest::newRow("inserted") << "insert";
    QTest::newRow("deleted") << "delete";
}

void TestWrites::failedWriteGoesBackToTheUser()
{
    QFETCH(QString, kind);

    auto q = items();
    q->setCurrentRow(1);
    // Each kind fails for its own reason: the modify finds nome no longer 'dois', the delete finds
    // a changed row, and the insert meets key 20, already taken.
    elsewhere("UPDATE item SET nome = 'deles', taxa = 9 WHERE id = 2");
    elsewhere("INSERT INTO item (id, nome) VALUES (20, 'ocupado')");
    if (kind == "modify") {
        q->edit();
        q->fieldByName("NOME").setValue("nosso");
        q->post();
    } else if (kind == "insert") {
        q->append();
        q->fieldByName("ID").setValue(20.0);   // the key another user took
        q->fieldByName("NOME").setValue("nosso");
        q->post();
    } else {
        q->remove();
    }
    // Taken after the local change: 2 for the delete, so the returned row makes 3 again.
    const int rows = q->rowCount();
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->applyAndCommitUpdates());
    QVERIFY(!q->updatesPending());
    if (kind == "delete") {
        QCOMPARE(q->rowCount(), rows + 1);   // the row is back in the list
        QCOMPARE(q->state(), Query::State::Browse);
        return;
    }
    // the row is in editing again with what the user typed; cancel shows the list as read
    QCOMPARE(q->state(), kind == "insert" ? Query::State::Insert : Query::State::Edit);
    QCOMPARE(q->fieldByName("NOME").asString(), "nosso");
    QVERIFY(q->isModified());
    q->cancel();
    // Cancelling drops the appended row, going from 4 to 3, while a modified row stays in the list
    // with its old values.
    QCOMPARE(q->rowCount(), 3);
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE nome = 'nosso'").toInt(), 0);
}

void TestWrites::joinedTransaction()
{
    auto q = items();
    m_db->startTransaction();
    testsupport::exec(QSqlDatabase::database(), "UPDATE item SET taxa = 7 WHERE id = 3");
    {
        data::TransactionGuard joined(*m_db, data::TransactionGuard::Mode::Join);
        q->edit();
        q->fieldByName("NOME").setValue("junto");
        q->post();
        // commitUpdates() is deliberately not called, so the edit remains pending and can be
        // written again after the rollback.
        q->applyUpdates();
        joined.commit();
    }
    QVERIFY(m_db->inTransaction());   // the owner ends it
    m_db->rollback();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE nome = 'junto' OR taxa = 7").toInt(), 0);

    {
        // With no transaction open, the same Join mode starts one, and its commit() ends it.
        data::TransactionGuard own(*m_db, data::TransactionGuard::Mode::Join);
        QVERIFY(m_db->inTransaction());
        // Writes 'junto' a second time. The rollback restored nome to 'um', so the old value still
        // matches.
        q->applyUpdates();
        own.commit();
    }
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE nome = 'junto'").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestWrites)
#include "tst_writes.moc"
