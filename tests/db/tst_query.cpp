// Query against the real database: fields, parameters, navigation, editing
// states and events, the cached-update cycle and its failures, transactions,
// anonymous blocks, errors and the notifications of a DataSource.

#include "Abort.h"
#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UpdateSql.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <ctime>
#include <memory>

using data::Query;
using testsupport::TestDatabase;

// Exercises Query on a small table of three rows that init() creates anew for each run. Read tests
// use query(); editing tests use items(), which opens the table with cached updates and the
// statements held in m_update. An edit goes from a field into the row by post(), from the rows
// into the database by applyUpdates(), and is settled by commitUpdates() or undone by
// cancelUpdates(). The tests check each stage from both sides: the Query for what it holds, and
// scalar() for what the database holds.
class TestQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsAndValues();
    void namedParameters();
    void emptyTextIsNull();
    void navigation();
    void editingStates();
    void eventOrder();
    void cachedUpdateCycle();
    void cancelUpdatesRestoresRows();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void valuesAsRead_data();
    void valuesAsRead();
    void repeatedTextEdits();
    void failedApplyKeepsCache();
    void rowChangedElsewhere_data();
    void rowChangedElsewhere();
    void transactions();
    void blocks();
    void serverErrors();
    void dataSourceNotifications();

private:
    //! An editable query over the table item, ordered by id.
    std::unique_ptr<Query> items(const QString &modifyWhere = QStringLiteral("id = :OLD_ID"));
    std::unique_ptr<Query> query(const QString &sql);
    // Reads through Qt's default connection and past Query, so a check on the database does not
    // depend on the cache being tested.
    QVariant scalar(const QString &sql) { return testsupport::scalar(QSqlDatabase::database(), sql); }
    QList<double> ids(Query &q);

    std::unique_ptr<data::Database> m_db;
    // Shared by the queries items() returns, which get a plain pointer to it, so it has to outlive
    // them. They are locals of the test functions and are gone before cleanup() resets it.
    std::unique_ptr<data::UpdateSql> m_update;
};

void TestQuery::initTestCase()
{
    // A time zone away from the server's: dates must still arrive as written.
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C library take up the new TZ now. The zone also decides the expected 01:00 in
    // valuesAsRead_data().
    tzset();
}

void TestQuery::init()
{
    QSqlDatabase db = TestDatabase::fresh(testsupport::Template::Schema);
    testsupport::exec(db, "CREATE TABLE item (id numeric PRIMARY KEY, nome varchar(30), valor numeric(12,2), data timestamp(0))");
    // The tests rely on these values: row 1 has a date without a time, row 2 a NULL date, row 3 an
    // accented name, a NULL number and a date with a time.
    testsupport::exec(db, "INSERT INTO item VALUES (1, 'um', 1.5, '2024-01-31'), (2, 'dois', 2.25, NULL),"
                          " (3, 'três', NULL, '2024-03-01 10:30:00')");
    m_db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    m_db->attach(db);
    m_update = std::make_unique<data::UpdateSql>();
    // Parameters take the names of the fields, and the prefix OLD_ asks for the value before the
    // edit. The statement for changed rows is missing here because items() sets it for each test.
    m_update->setInsertSql({"INSERT INTO item (id, nome, valor, data)", "VALUES (:ID, :NOME, :VALOR, :DATA)"});
    m_update->setDeleteSql({"DELETE item WHERE id = :OLD_ID"});
}

void TestQuery::cleanup()
{
    m_update.reset();
    m_db.reset();
    TestDatabase::dropAll();
}

std::unique_ptr<Query> TestQuery::query(const QString &sql)
{
    auto q = std::make_unique<Query>();
    // Spelled in lower case, while init() registers Data_Base, so each test also relies on the
    // name being found whatever its case.
    q->setDatabaseName(QStringLiteral("data_base"));
    q->setSqlText(sql);
    return q;
}

// Writes modifyWhere into the shared m_update, so a second call in the same test replaces the
// statement of the first. The query comes back open on its first row, with the columns id, nome,
// valor and data at the indexes 0 to 3.
std::unique_ptr<Query> TestQuery::items(const QString &modifyWhere)
{
    m_update->setModifySql({"UPDATE item SET nome = :NOME, valor = :VALOR, data = :DATA",
                            "WHERE " + modifyWhere});
    auto q = query(QStringLiteral("SELECT * FROM item ORDER BY id"));
    q->setCachedUpdates(true);
    q->setUpdateObject(m_update.get());
    q->open();
    return q;
}

// Reads by row number, which leaves the current row and any edit in progress as they are.
QList<double> TestQuery::ids(Query &q)
{
    QList<double> result;
    for (int row = 0; row < q.rowCount(); ++row)
        result << q.value(row, q.fieldIndex("id")).toDouble();
    return result;
}

void TestQuery::fieldsAndValues()
{
    // The names cover three rules: an unquoted name comes out in upper case, a quoted one keeps
    // its spelling, and the second id becomes ID_1 so that lookups stay unambiguous.
    auto q = query("SELECT id, nome \"Nome Completo\", valor, data, 5::int qtd, date '2024-02-29' dia, id\n"
                   "FROM item ORDER BY id");
    q->open();
    QStringList names;
    for (const data::Field *f : q->fields())
        names << f->fieldName();
    QCOMPARE(names, QStringList({"ID", "Nome Completo", "VALOR", "DATA", "QTD", "DIA", "ID_1"}));
    QCOMPARE(q->rowCount(), 3);

    // every number is a double, dates are date-times, lookup ignores case
    QCOMPARE(q->fieldByName("qtd").dataType(), data::FieldType::Float);
    QCOMPARE(q->fieldByName("qtd").value().typeId(), QMetaType::Double);
    QCOMPARE(q->fieldByName("Id").value().typeId(), QMetaType::Double);
    QCOMPARE(q->fieldByName("nome completo").asString(), QStringLiteral("um"));
    // The size is the length declared in varchar(30), not that of the value um.
    QCOMPARE(q->fieldByName("nome completo").size(), 30);
    QCOMPARE(q->fieldByName("dia").value(), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    QCOMPARE(q->fieldByName("data").value(), QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))));
    // The arguments are row and column, both counted from 0: this is the date of id 3.
    QCOMPARE(q->value(2, 3), QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 30))));
    QVERIFY(q->value(2, 2).isNull());
    // The two lookups differ on an unknown name: findField() gives null, fieldByName() throws.
    QVERIFY(!q->findField("nada"));
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->fieldByName("nada"));
}

void TestQuery::namedParameters()
{
    // a name written twice, in two spellings, is one parameter with one value
    auto q = query("SELECT id FROM item WHERE id = :Id OR id = :ID + 1 ORDER BY id");
    QCOMPARE(q->paramCount(), 1);
    // With the one value 1 the condition reads id = 1 OR id = 2, so finding both rows shows that
    // both spellings received it.
    q->paramByName("id").setAsFloat(1);
    q->open();
    QCOMPARE(ids(*q), QList<double>({1, 2}));

    // values stay with their names when the statement changes
    q->setSqlText("SELECT id FROM item WHERE id >= :id ORDER BY id");
    QVERIFY(!q->isActive());
    q->open();
    QCOMPARE(ids(*q), QList<double>({1, 2, 3}));

    // dates are matched as written, whatever the time zones
    auto byDate = query("SELECT id FROM item WHERE data = :quando");
    // A conversion between the client's zone and the server's would move 10:30 by some hours, and
    // the row would not be found.
    byDate->paramByName("quando").setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
    byDate->open();
    QCOMPARE(ids(*byDate), QList<double>({3}));
    auto write = query("UPDATE item SET data = :quando WHERE id = :id");
    write->paramByName("quando").setAsDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    write->paramByName("id").setAsFloat(2);
    write->execSql();
    QCOMPARE(write->rowsAffected(), 1);
    // to_char formats the date on the server, so a shift in writing cannot be hidden by an
    // opposite shift in reading.
    QCOMPARE(scalar("SELECT to_char(data, 'YYYY-MM-DD HH24:MI:SS') FROM item WHERE id = 2").toString(),
             QStringLiteral("2024-06-01 00:00:00"));

    // an unassigned parameter is NULL; an unknown name is an error
    auto unset = query("SELECT id FROM item WHERE id = :nenhum");
    // Comparing with NULL is not true for any row, so the result is empty and no error is raised.
    unset->open();
    QVERIFY(unset->isEmpty());
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, unset->paramByName("outro"));
}

void TestQuery::emptyTextIsNull()
{
    auto insert = query("INSERT INTO item (id, nome) VALUES (10, :nome)");
    insert->paramByName("nome").setAsString(QString());
    insert->execSql();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 10 AND nome IS NULL").toInt(), 1);

    // Here the empty text is already in the table, put there past Query. PostgreSQL keeps it apart
    // from NULL, so the field has to turn it into one on reading, as Oracle would.
    testsupport::exec(QSqlDatabase::database(), "UPDATE item SET nome = '' WHERE id = 1");
    auto q = items();
    QVERIFY(q->fieldByName("NOME").isNull());

    q->setCurrentRow(1);
    q->edit();
    q->fieldByName("NOME").setValue(QString(""));
    // The value becomes NULL as soon as it is set, before the post, so the code of a window sees
    // the same as the database will.
    QVERIFY(q->fieldByName("NOME").isNull());
    q->post();
    q->applyUpdates();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 2 AND nome IS NULL").toInt(), 1);
}

void TestQuery::navigation()
{
    auto q = items();
    QList<double> walked;
    for (q->first(); !q->eof(); q->next())
        walked << q->fieldByName("ID").asFloat();
    QCOMPARE(walked, QList<double>({1, 2, 3}));
    // The next() that runs past the end sets eof() but stays on the last row, index 2.
    QCOMPARE(q->currentRow(), 2);

    // last() reports eof() at once, without a further next().
    q->last();
    QVERIFY(q->eof());
    q->prior();
    q->prior();
    // Two steps back from row 2 lead to row 0, yet bof() is still false. It turns true when
    // prior() finds no row to go to, which is what ends a loop running backwards.
    QVERIFY(!q->bof());
    q->prior();
    QVERIFY(q->bof());
    QCOMPARE(q->currentRow(), 0);
    // moveBy() returns the rows really moved: from row 0 there are 2 of the 5 asked for, and
    // running out of rows sets eof().
    QCOMPARE(q->moveBy(5), 2);
    QVERIFY(q->eof());

    QVERIFY(q->locate("nome", QStringLiteral("DOIS"), Query::LocateOption::CaseInsensitive));
    QCOMPARE(q->fieldByName("id").asInteger(), 2);
    QVERIFY(q->locate("NOME", QStringLiteral("tr"), Query::LocateOption::PartialKey));
    QCOMPARE(q->fieldByName("id").asInteger(), 3);
    // Several fields are joined by semicolons, and the list holds one value for each, in the same
    // order. All of them must match the same row.
    QVERIFY(q->locate("id;nome", QVariantList{1, QStringLiteral("um")}));
    QCOMPARE(q->currentRow(), 0);
    QVERIFY(!q->locate("id;nome", QVariantList{1, QStringLiteral("dois")}));
    // Text that is not a number cannot match a numeric field. That counts as not found rather than
    // as an error, and a search that finds nothing leaves the current row alone.
    QVERIFY(!q->locate("valor", QStringLiteral("não é número")));
    QCOMPARE(q->currentRow(), 0);

    q->setCurrentRow(2);
    const Query::Bookmark mark = q->bookmark();
    q->first();
    q->gotoBookmark(mark);
    QCOMPARE(q->fieldByName("id").asInteger(), 3);
    q->remove();
    // The bookmark belongs to the record and not to its position, so it ends with the removed row.
    QVERIFY(!q->bookmarkValid(mark));
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->gotoBookmark(mark));
}

void TestQuery::editingStates()
{
    auto q = items();
    // A field takes values while its record is being edited or inserted. In browse state setting
    // one is an error.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->fieldByName("nome").setValue("x"));

    q->edit();
    QCOMPARE(q->state(), Query::State::Edit);
    q->fieldByName("nome").setValue("alterado");
    QVERIFY(q->fieldByName("nome").isModified());
    QCOMPARE(q->fieldByName("nome").oldValue().toString(), QStringLiteral("um"));
    q->cancel();
    QCOMPARE(q->state(), Query::State::Browse);
    QCOMPARE(q->fieldByName("nome").asString(), QStringLiteral("um"));
    QVERIFY(!q->updatesPending());

    // a before-post handler refuses by throwing: the record stays in editing
    q->beforePost = [](Query &dataSet) {
        if (dataSet.fieldByName("valor").asFloat() < 0)
            throw data::Abort();
    };
    q->edit();
    q->fieldByName("valor").setAsString(QStringLiteral("-1"));
    QVERIFY_THROWS_EXCEPTION(data::Abort, q->post());
    QCOMPARE(q->state(), Query::State::Edit);
    QCOMPARE(q->fieldByName("valor").asFloat(), -1.0);
    QVERIFY(!q->updatesPending());
    // typed text follows the user's locale
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // In this locale the point groups thousands and the comma starts the decimals, so the text is
    // 1234.5. The comma and point in the display format below are roles, not characters: the
    // locale supplies those.
    q->fieldByName("valor").setAsString(QStringLiteral("1.234,5"));
    QCOMPARE(q->fieldByName("valor").asFloat(), 1234.5);
    QCOMPARE(q->fieldByName("valor").displayText(), QStringLiteral("1234,5"));
    q->fieldByName("valor").setDisplayFormat("#,##0.00");
    QCOMPARE(q->fieldByName("valor").displayText(), QStringLiteral("1.234,50"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, q->fieldByName("valor").setAsString("doze"));
    // The default locale holds for the whole process, so it is put back before other tests read or
    // show numbers.
    QLocale::setDefault(QLocale::c());
    q->post();
    QVERIFY(q->updatesPending());

    // moving on posts a changed record and drops an untouched new one
    q->append();
    // An appended record counts as a row at once. Left without a value it vanishes on first(),
    // back to 3 rows; with its id set, as in the next step, it is posted and stays.
    QCOMPARE(q->rowCount(), 4);
    q->first();
    QCOMPARE(q->rowCount(), 3);
    q->append();
    q->fieldByName("id").setValue(7);
    q->first();
    QCOMPARE(ids(*q), QList<double>({1, 2, 3, 7}));

    // a query without cached updates is read-only
    auto readOnly = query("SELECT * FROM item");
    // Cached updates were not switched on for this query, so edit() refuses.
    readOnly->open();
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, readOnly->edit());
}

void TestQuery::eventOrder()
{
    auto q = items();
    QStringList seen;
    // Builds a handler that notes its own name. The name is copied into the inner function and the
    // list is taken by reference, so all handlers write to one list in the order they fire.
    const auto log = [&seen](const char *name) { return [&seen, name](Query &) { seen << name; }; };
    // The handlers are set after items() has opened the query, so the list starts with the append
    // and not with that first opening.
    q->beforeInsert = log("beforeInsert");
    q->onNewRecord = log("onNewRecord");
    q->afterInsert = [&seen](Query &dataSet) {
        seen << "afterInsert";
        dataSet.fieldByName("id").setValue(40);   // the key, as a window draws it from a sequence
    };
    q->beforeScroll = log("beforeScroll");
    q->afterScroll = log("afterScroll");
    q->beforePost = log("beforePost");
    q->afterPost = log("afterPost");
    q->beforeDelete = log("beforeDelete");
    q->afterDelete = log("afterDelete");
    q->beforeClose = log("beforeClose");
    q->afterClose = log("afterClose");
    q->beforeOpen = log("beforeOpen");
    q->afterOpen = log("afterOpen");

    q->append();
    q->first();   // the new row carries its key, so it is posted
    // Removes the row of id 1, to which first() has moved. No beforeScroll comes with a removal,
    // but afterScroll does, because another record has become current.
    q->remove();
    q->close();
    q->open();
    QCOMPARE(seen, QStringList({"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
                                "beforePost", "afterPost", "beforeScroll", "afterScroll",
                                "beforeDelete", "afterDelete", "afterScroll",
                                "beforeClose", "afterClose", "beforeOpen", "afterOpen", "afterScroll"}));
}

void TestQuery::cachedUpdateCycle()
{
    auto q = items();
    q->edit();
    q->fieldByName("nome").setValue("UM");
    q->post();
    // a row deleted and a new row with its key: applied in the order of change
    q->setCurrentRow(1);
    q->remove();
    q->append();
    // The new row takes the key of the one just removed. If the insert were sent before the
    // delete, the primary key would reject it.
    q->fieldByName("id").setValue(2);
    q->fieldByName("nome").setValue("outro dois");
    q->fieldByName("data").setValue(QDate(2024, 5, 2));
    q->post();
    QVERIFY(q->updatesPending());
    // Posting changes the rows in memory; the table still has the old name until applyUpdates().
    QCOMPARE(scalar("SELECT nome FROM item WHERE id = 2").toString(), QStringLiteral("dois"));

    q->applyUpdates();
    QCOMPARE(scalar("SELECT string_agg(id || ':' || nome, ',' ORDER BY id) FROM item").toString(),
             QString::fromUtf8("1:UM,2:outro dois,3:três"));
    QCOMPARE(scalar("SELECT data FROM item WHERE id = 2").toDateTime(), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    QVERIFY(q->updatesPending());   // until committed
    q->first();
    // Applying does not yet make the new value the old one. Until commitUpdates() the field still
    // knows um, so a rolled back save can be applied again.
    QCOMPARE(q->fieldByName("nome").oldValue().toString(), QStringLiteral("um"));
    q->commitUpdates();
    QVERIFY(!q->updatesPending());
    QCOMPARE(q->fieldByName("nome").oldValue().toString(), QStringLiteral("UM"));
}

void TestQuery::cancelUpdatesRestoresRows()
{
    auto q = items();
    // insert() puts the new row before the current one, which gives 9, 1, 2, 3. That is why id 2
    // is at index 2 below.
    q->insert();   // before row 0
    q->fieldByName("id").setValue(9);
    q->post();
    q->setCurrentRow(2);   // id 2
    q->remove();
    q->locate("id", 3);
    q->edit();
    q->fieldByName("nome").setValue("x");
    q->post();
    q->first();            // the new row, gone again without a trace
    // The database has not seen this row, so its removal leaves no delete to send. The rows left
    // are 1 and 3.
    q->remove();
    QCOMPARE(ids(*q), QList<double>({1, 3}));

    q->cancelUpdates();
    QVERIFY(!q->updatesPending());
    // The deleted row returns to its old place between 1 and 3, not to the end.
    QCOMPARE(ids(*q), QList<double>({1, 2, 3}));
    QVERIFY(q->locate("id", 3));
    QCOMPARE(q->fieldByName("nome").asString(), QString::fromUtf8("três"));
    q->applyUpdates();   // nothing left to write
    QCOMPARE(scalar("SELECT count(*) FROM item").toInt(), 3);
}

namespace {

// Equal values, a NULL of any type equal to any other NULL.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // With a NULL on either side the result depends on the other being NULL too. Comparing the
    // variants directly could tell a NULL text from a NULL number, which does not matter here.
    return a.isNull() || b.isNull() ? a.isNull() == b.isNull() : a == b;
}

} // namespace

void TestQuery::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");      // as set through the field
    QTest::addColumn<QVariant>("expected");   // as read back, from the buffer and from the database

    const QVariant null;
    const QString accented = QString::fromUtf8("Ação: ÇÃO ñ € 日本 \U0001F600");
    QString longText;
    // Four hundred numbered copies make a text far longer than the column's 30 characters, and a
    // piece lost or repeated would show.
    for (int i = 0; i < 400; ++i)
        longText += accented + QString::number(i);
    QTest::newRow("number") << "valor" << QVariant(1234567.89) << QVariant(1234567.89);
    QTest::newRow("negative fraction") << "valor" << QVariant(-0.01) << QVariant(-0.01);
    QTest::newRow("zero") << "valor" << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("number as text") << "valor" << QVariant("42.5") << QVariant(42.5);
    QTest::newRow("null number") << "valor" << null << null;
    QTest::newRow("accented text") << "nome" << QVariant(accented) << QVariant(accented);
    QTest::newRow("long text") << "nome" << QVariant(longText) << QVariant(longText);
    // Empty text becomes NULL, but the single blank two rows below must stay a blank.
    QTest::newRow("empty text is null") << "nome" << QVariant(QString("")) << null;
    QTest::newRow("null text") << "nome" << null << null;
    QTest::newRow("blank text") << "nome" << QVariant(" ") << QVariant(" ");
    // This and the next row lie before 1970, where times counted from the epoch are negative. The
    // epoch row then tests the value zero, which must not be taken for a missing date.
    QTest::newRow("date before 1970") << "data" << QVariant(QDateTime(QDate(1969, 12, 31), QTime(0, 0)))
                                      << QVariant(QDateTime(QDate(1969, 12, 31), QTime(0, 0)));
    QTest::newRow("old date and time") << "data" << QVariant(QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59)))
                                       << QVariant(QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59)));
    QTest::newRow("epoch") << "data" << QVariant(QDateTime(QDate(1970, 1, 1), QTime(0, 0)))
                           << QVariant(QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    QTest::newRow("a date alone") << "data" << QVariant(QDate(2024, 2, 29))
                                  << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Text is read with the day first, and the result keeps its time to the second.
    QTest::newRow("date as text") << "data" << QVariant("31/12/1899 12:00:01")
                                  << QVariant(QDateTime(QDate(1899, 12, 31), QTime(12, 0, 1)));
    QTest::newRow("null date") << "data" << null << null;
}

void TestQuery::valuesRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    // The long text does not fit varchar(30), so the column is widened, and this happens before
    // items() opens the table and learns its columns.
    testsupport::exec(QSqlDatabase::database(), "ALTER TABLE item ALTER nome TYPE text");
    auto q = items();
    const int c = q->fieldIndex(column);
    // The values as opened, kept to compare with after cancelUpdates().
    std::vector<QVariant> before;
    for (int row = 0; row < q->rowCount(); ++row)
        before.push_back(q->value(row, c));
    auto columnIs = [&](const std::vector<QVariant> &values) {
        for (size_t row = 0; row < values.size(); ++row) {
            if (!sameValue(q->value(int(row), c), values[row]))
                return false;
        }
        return true;
    };

    q->setCurrentRow(1);
    q->edit();
    q->fieldByName(column).setValue(value);
    q->post();
    // The value goes through both ways of writing: an update of id 2 and an insert of id 4. The
    // new row takes index 1 and pushes id 2 to index 2.
    q->insert();   // before id 2
    q->fieldByName("id").setValue(4);
    q->fieldByName(column).setValue(value);
    q->post();
    QCOMPARE(ids(*q), QList<double>({1, 4, 2, 3}));
    QVERIFY(columnIs({before[0], expected, expected, before[2]}));

    q->applyUpdates();
    // No order is needed, since both rows must hold the same value.
    auto stored = query("SELECT " + column + " FROM item WHERE id IN (2, 4)");
    stored->open();
    QCOMPARE(stored->rowCount(), 2);
    QVERIFY(sameValue(stored->value(0, 0), expected));
    QVERIFY(sameValue(stored->value(1, 0), expected));
    if (!expected.isNull())
        QCOMPARE(stored->value(0, 0).toString(), expected.toString());   // the same wall-clock time

    q->setCurrentRow(2);   // id 2, its edit undone with the delete
    q->remove();
    // The changes were applied but not committed with commitUpdates(), so cancelling still returns
    // to the rows as opened: id 4 goes, and id 2 comes back with its first value.
    q->cancelUpdates();
    QCOMPARE(ids(*q), QList<double>({1, 2, 3}));
    QVERIFY(columnIs(before));
}

// Numbers and date-times of every server type as the rows are read: numbers
// as doubles (NaN and the infinities too), dates and date-times at their
// wall-clock time; a date-time repeated on the next row, after a NULL or
// after another one reads the same.
void TestQuery::valuesAsRead_data()
{
    QTest::addColumn<QStringList>("rows");       // one expression a row, the first typed
    QTest::addColumn<QVariantList>("expected");

    // These NULLs carry a type because valuesAsRead() compares types even where the value is
    // missing.
    const QVariant nullNumber(QMetaType::fromType<double>());
    const QVariant nullDateTime(QMetaType::fromType<QDateTime>());
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int sec = 0, int ms = 0) {
        return QVariant(QDateTime(QDate(y, m, d), QTime(h, mi, sec, ms)));
    };
    // The last number is 2 to the 53rd plus 1, which a double cannot hold. It is rounded to the
    // even neighbour ending in 992.
    QTest::newRow("integers") << QStringList{"7::int2", "-40000::int4", "NULL", "9007199254740993::int8"}
                              << QVariantList{7.0, -40000.0, nullNumber, 9007199254740992.0};
    // Digits beyond the precision of a double are rounded to the nearest one, so the last value
    // reads as plain 0.1.
    QTest::newRow("numeric") << QStringList{"1234567.89::numeric(12,2)", "-0.01", "123456789012345678901234567890",
                                            "0.1000000000000000000000000001"}
                             << QVariantList{1234567.89, -0.01, 1.2345678901234568e29, 0.1};
    // A float4 must read as the double nearest to its text, 1.1. Widening its bits would give
    // about 1.10000002.
    QTest::newRow("real") << QStringList{"1.1::float4", "NULL", "-3.4e38::float4"}
                          << QVariantList{1.1, nullNumber, -3.4e38};
    QTest::newRow("double precision") << QStringList{"1e300::float8", "-2.5e-308", "0.1", "NULL"}
                                      << QVariantList{1e300, -2.5e-308, 0.1, nullNumber};
    QTest::newRow("NaN and infinities") << QStringList{"'NaN'::numeric", "'-Infinity'::float8", "'Infinity'::float8"}
                                        << QVariantList{qQNaN(), -qInf(), qInf()};
    QTest::newRow("date-times repeated, after a NULL and after another")
        << QStringList{"timestamp '2024-01-31 10:30:00'", "timestamp '2024-01-31 10:30:00'", "NULL",
                       "timestamp '2024-01-31 10:30:00'", "timestamp '1899-12-30 00:00:00'",
                       "timestamp '2024-01-31 10:30:00.250'"}
        << QVariantList{at(2024, 1, 31, 10, 30), at(2024, 1, 31, 10, 30), nullDateTime, at(2024, 1, 31, 10, 30),
                        at(1899, 12, 30), at(2024, 1, 31, 10, 30, 0, 250)};
    // The year 99 must stay in the first century and not be taken for 1999.
    QTest::newRow("dates") << QStringList{"date '2024-02-29'", "date '2024-02-29'", "date '2024-03-01'",
                                          "date '0099-01-01'"}
                           << QVariantList{at(2024, 2, 29), at(2024, 2, 29), at(2024, 3, 1), at(99, 1, 1)};
    // Summer time began at midnight here on 4/11/2018: that day starts at 01:00.
    QTest::newRow("a day without its midnight")
        << QStringList{"date '2018-11-04'", "NULL::date", "date '2018-11-05'"}
        << QVariantList{at(2018, 11, 4, 1), nullDateTime, at(2018, 11, 5)};
}

void TestQuery::valuesAsRead()
{
    QFETCH(QStringList, rows);
    QFETCH(QVariantList, expected);
    QStringList values;
    // Each expression is paired with its position, and the query sorts by it, because VALUES alone
    // promises no order. For two rows this gives (0, a), (1, b).
    for (int n = 0; n < rows.size(); ++n)
        values << QStringLiteral("(%1, %2)").arg(n).arg(rows[n]);
    auto q = query("SELECT v FROM (VALUES " + values.join(", ") + ") t (n, v) ORDER BY n");
    q->open();
    QCOMPARE(q->rowCount(), expected.size());
    for (int row = 0; row < q->rowCount(); ++row) {
        const QVariant read = q->value(row, 0);
        const QVariant &want = expected[row];
        // The type is compared on its own, since equality of variants converts between number
        // types and would accept an integer for a double.
        QCOMPARE(read.typeId(), want.typeId());
        QCOMPARE(read.isNull(), want.isNull());
        if (want.isNull())
            continue;
        // NaN is not equal to itself, so it needs its own test.
        if (want.typeId() == QMetaType::Double && qIsNaN(want.toDouble()))
            QVERIFY(qIsNaN(read.toDouble()));
        else
            QCOMPARE(read, want);
        // Equal date-times name the same instant, possibly in different zones. The texts compare
        // the clock time shown, down to the millisecond.
        if (want.typeId() == QMetaType::QDateTime)
            QCOMPARE(read.toDateTime().toString(Qt::ISODateWithMs), want.toDateTime().toString(Qt::ISODateWithMs));
    }
}

void TestQuery::repeatedTextEdits()
{
    auto q = items();
    // The texts grow and shrink, with an empty one and one of the full 30 characters among them,
    // so each post replaces a value of another length. The rows beside it are checked every time
    // to show that they keep their own text.
    const QStringList texts = {QString::fromUtf8("ação"), "", QString(30, QLatin1Char('z')), "x",
                               QString::fromUtf8("três")};
    for (const QString &text : texts) {
        q->setCurrentRow(0);
        q->edit();
        q->fieldByName("nome").setValue("rascunho");   // replaced before the post
        q->fieldByName("nome").setValue(text);
        q->post();
        QVERIFY(sameValue(q->value(0, 1), text.isEmpty() ? QVariant() : QVariant(text)));
        QCOMPARE(q->value(1, 1).toString(), QStringLiteral("dois"));
        QCOMPARE(q->value(2, 1).toString(), QString::fromUtf8("três"));
    }
    q->edit();
    q->fieldByName("nome").setValue("descartado");
    // The two ways back differ: cancel() returns to the last posted text, três, while
    // cancelUpdates() further down returns to um, as the row was opened.
    q->cancel();
    QCOMPARE(q->fieldByName("nome").asString(), QString::fromUtf8("três"));
    q->cancelUpdates();
    QCOMPARE(q->value(0, 1).toString(), QStringLiteral("um"));
}

void TestQuery::failedApplyKeepsCache()
{
    auto q = items();
    q->edit();
    q->fieldByName("nome").setValue("novo");
    q->post();
    q->append();
    // The update of id 1 comes first and succeeds; this insert then breaks the primary key, with
    // SQLSTATE 23505. The failure must therefore undo a statement that had already worked.
    q->fieldByName("id").setValue(2);   // taken
    q->post();
    try {
        q->applyUpdates();
        QFAIL("a duplicate key was applied");
    } catch (const data::DatabaseError &e) {
        QCOMPARE(e.sqlState(), QStringLiteral("23505"));
    }
    // nothing of the failed apply stays in the database, everything stays in the cache
    QCOMPARE(scalar("SELECT nome FROM item WHERE id = 1").toString(), QStringLiteral("um"));
    QVERIFY(q->updatesPending());
    QVERIFY(!m_db->inTransaction());

    // The current record is still the refused one. With a free key the second apply writes it
    // together with the waiting update of id 1.
    q->edit();
    q->fieldByName("id").setValue(5);
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    // The new row has no name, and string_agg leaves NULL out, so coalesce puts a dash for it.
    QCOMPARE(scalar("SELECT string_agg(id || ':' || coalesce(nome, '-'), ',' ORDER BY id) FROM item").toString(),
             QString::fromUtf8("1:novo,2:dois,3:três,5:-"));
}

void TestQuery::rowChangedElsewhere_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("modifyWhere");
    QTest::addColumn<bool>("deleteRow");
    QTest::addColumn<QString>("message");

    QTest::newRow("edited row deleted by another user")
        << "DELETE FROM item WHERE id = 1" << "id = :OLD_ID" << false << "foi alterado ou excluído";
    QTest::newRow("deleted row deleted by another user")
        << "DELETE FROM item WHERE id = 1" << "id = :OLD_ID" << true << "foi alterado ou excluído";
    // The old valor of id 1 is 1.5, and the other user gives id 2 the same number, so the
    // condition now reaches both rows. The statement succeeds on the server, and the count of rows
    // is what gives it away.
    QTest::newRow("statement reaching two rows")
        << "UPDATE item SET valor = 1.5 WHERE id = 2" << "id = :OLD_ID OR valor = :OLD_VALOR" << false
        << "2 registros";
}

void TestQuery::rowChangedElsewhere()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, modifyWhere);
    QFETCH(bool, deleteRow);
    QFETCH(QString, message);

    auto q = items(modifyWhere);
    // Row id 3 is changed before row id 1, so by the order of change its update succeeds first.
    // The last check then shows that the failure took this one back too.
    q->setCurrentRow(2);
    q->edit();
    q->fieldByName("nome").setValue("mudou");
    q->post();
    q->first();
    if (deleteRow) {
        q->remove();
    } else {
        q->edit();
        q->fieldByName("nome").setValue("mudou também");
        q->post();
    }
    // A second connection plays the other user. Its change comes after the rows were read and
    // before they are applied.
    testsupport::exec(TestDatabase::connect("outro"), elsewhere);
    try {
        q->applyUpdates();
        QFAIL("the change was applied as if nothing had happened");
    } catch (const data::DatabaseError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(q->updatesPending());
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE nome LIKE 'mudou%'").toInt(), 0);
}

void TestQuery::transactions()
{
    auto insert = query("INSERT INTO item (id) VALUES (:id)");
    m_db->startTransaction();
    QVERIFY(m_db->inTransaction());
    insert->paramByName("id").setAsFloat(20);
    insert->execSql();
    m_db->rollback();
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 20").toInt(), 0);
    // The rollback has ended the transaction, so there is nothing left to commit, and that is an
    // error.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, m_db->commit());

    // a window's save: its own statement, then a failed apply; the
    // transaction stays usable and keeps what came before the apply
    auto q = items();
    q->append();
    q->fieldByName("id").setValue(1);   // taken
    q->post();
    m_db->startTransaction();
    insert->paramByName("id").setAsFloat(21);
    insert->execSql();
    // In PostgreSQL an error blocks the rest of a transaction unless it is rolled back to a
    // savepoint. The failed apply has to undo its own part, so that row 21 survives and the
    // corrected row can follow.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q->applyUpdates());
    QVERIFY(m_db->inTransaction());
    q->edit();
    q->fieldByName("id").setValue(22);
    q->post();
    q->applyUpdates();
    m_db->commit();
    // The cache is settled after the database has committed. In the other order a failed commit
    // would leave nothing to apply again.
    q->commitUpdates();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id IN (21, 22)").toInt(), 2);

    // rolling the window's transaction back takes an applied change with it
    q->edit();
    q->fieldByName("nome").setValue("desfeito");
    q->post();
    m_db->startTransaction();
    q->applyUpdates();
    m_db->rollback();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE nome = 'desfeito'").toInt(), 0);
    // Since commitUpdates() was not called, the change is still waiting and can be applied once
    // more.
    QVERIFY(q->updatesPending());
}

void TestQuery::blocks()
{
    // all or nothing: the first insert goes with the failing second one
    auto failing = query("BEGIN\n  INSERT INTO item (id) VALUES (30);\n  INSERT INTO item (id) VALUES (1);\nEND;");
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, failing->execSql());
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 30").toInt(), 0);
    // A block run outside a transaction must not leave one open after failing.
    QVERIFY(!m_db->inTransaction());

    // parameters reach every statement of the block
    auto block = query("BEGIN UPDATE item SET nome = :nome WHERE id = :id; DELETE item WHERE id <> :id; COMMIT; END;");
    block->paramByName("nome").setAsString("único");
    block->paramByName("id").setAsFloat(2);
    block->execSql();
    QCOMPARE(scalar("SELECT string_agg(id || ':' || nome, ',') FROM item").toString(), QString::fromUtf8("2:único"));

    // inside a window's transaction a block without COMMIT joins it
    m_db->startTransaction();
    auto joined = query("BEGIN INSERT INTO item (id) VALUES (31); END;");
    joined->execSql();
    QVERIFY(m_db->inTransaction());
    m_db->rollback();
    QCOMPARE(scalar("SELECT count(*) FROM item WHERE id = 31").toInt(), 0);
}

void TestQuery::serverErrors()
{
    testsupport::exec(QSqlDatabase::database(),
                      "CREATE FUNCTION falha() RETURNS numeric LANGUAGE plpgsql AS $$"
                      " BEGIN RAISE EXCEPTION 'CTB_ONLINE: lançamento sem conta'; END $$");
    auto q = query("SELECT falha() FROM dual");
    try {
        q->open();
        QFAIL("no error");
    } catch (const data::DatabaseError &e) {
        // The message is the bare text of the exception, without a severity or context around it,
        // so a window can show it as it is. P0001 is the state PostgreSQL gives to RAISE
        // EXCEPTION.
        QCOMPARE(e.message(), QString::fromUtf8("CTB_ONLINE: lançamento sem conta"));
        QCOMPARE(e.sqlState(), QStringLiteral("P0001"));
    }
    QVERIFY(!q->isActive());

    auto missing = query("SELECT * FROM nada WHERE id = :id");
    try {
        missing->open();
        QFAIL("no error");
    } catch (const data::DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("relation \"nada\" does not exist"));
        QCOMPARE(e.sqlState(), QStringLiteral("42P01"));
    }

    // Rows arrive while the server still computes them: an error after the
    // first rows fails the whole open, and the connection serves the next one.
    auto late = query("SELECT 'linha ' || g TEXTO, 1 / (3 - g) VALOR FROM generate_series(1, 5) g");
    try {
        late->open();
        QFAIL("no error");
    } catch (const data::DatabaseError &e) {
        QCOMPARE(e.sqlState(), QStringLiteral("22012"));
    }
    QVERIFY(!late->isActive());
    QCOMPARE(late->rowCount(), 0);
    // The next query has to work although the previous result broke off halfway.
    auto after = query("SELECT 'ok' TEXTO FROM dual");
    after->open();
    QCOMPARE(after->fieldByName("TEXTO").asString(), QStringLiteral("ok"));
}

void TestQuery::dataSourceNotifications()
{
    auto q = items();
    data::DataSource source(q.get());
    // The spies start after items() has opened the query, so the counts below cover just the steps
    // of this test.
    QSignalSpy states(&source, &data::DataSource::stateChanged);
    QSignalSpy fields(&source, &data::DataSource::fieldChanged);
    QSignalSpy inserted(&source, &data::DataSource::rowInserted);
    QSignalSpy removed(&source, &data::DataSource::rowRemoved);
    QSignalSpy changed(&source, &data::DataSource::rowChanged);
    QSignalSpy current(&source, &data::DataSource::currentChanged);
    QSignalSpy reset(&source, &data::DataSource::dataSetChanged);

    q->edit();
    q->fieldByName("nome").setValue("novo");
    QCOMPARE(fields.size(), 1);
    // The signal carries the address of the field itself, so a control can compare pointers to see
    // whether the change concerns it.
    QCOMPARE(fields.at(0).at(0).value<data::Field *>(), &q->fieldByName("nome"));
    q->post();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    q->append();
    QCOMPARE(inserted.size(), 1);
    // Rows are counted from 0, so the record appended to three rows is number 3. Cancelling it
    // reports its removal, and the last old row, number 2, becomes current.
    QCOMPARE(inserted.at(0).at(0).toInt(), 3);
    q->cancel();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(current.last().at(0).toInt(), 2);
    QCOMPARE(states.size(), 4);   // edit, browse, insert, browse
    QCOMPARE(states.last().at(0).value<Query::State>(), Query::State::Browse);

    // a control stores its pending text when the record is posted, and may stop the post
    QString pending = QStringLiteral("digitado");
    auto control = std::make_unique<QObject>();
    // The first argument ties the function to the life of the control. The function reads pending
    // by reference, so the later assignment changes what it does on the next post.
    source.addRecordUpdater(control.get(), [&] {
        if (pending == "inválido")
            throw data::Abort();
        q->fieldByName("nome").setValue(pending);
    });
    q->edit();
    q->post();
    QCOMPARE(q->fieldByName("nome").asString(), QStringLiteral("digitado"));
    pending = QStringLiteral("inválido");
    q->edit();
    QVERIFY_THROWS_EXCEPTION(data::Abort, q->post());
    QCOMPARE(q->state(), Query::State::Edit);
    q->cancel();
    // The pending text is still the refused one. If the function stayed registered, the posts in
    // the loop below would throw Abort.
    control.reset();   // a control that is gone no longer takes part

    // bulk work without notifications ends in one refresh
    reset.clear();
    changed.clear();
    q->disableControls();
    // Posts all three rows while the controls are disabled. None of them reports rowChanged, and
    // enableControls() makes up for them with a single dataSetChanged.
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName("valor").setValue(0);
        q->post();
    }
    q->enableControls();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(reset.size(), 1);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
