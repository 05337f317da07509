// The statements the windows write in Oracle's words, run against the
// server routines, sequences and helpers of the real schema.

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QTest>
#include <memory>

using testsupport::TestDatabase;

// Runs the application's Oracle-style statements through Query and compares what comes back. For
// each test function and each data row, Qt Test calls init() first, which registers a Database
// under the name Data_Base on a fresh schema, and cleanup() last, which takes both away. The tests
// get their statements from query(), which reaches that Database by its name. The functions ending
// in _data fill tables whose rows feed the function of the same name, one run per row, so no run
// sees the changes of another.
class TestDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void statementsRun_data();
    void statementsRun();
    void sequenceNextValue();
    void companyThroughPackage();
    void rolePasswordStaysHere();
    void numbersAndDatesAsText_data();
    void numbersAndDatesAsText();
    void dateArithmetic_data();
    void dateArithmetic();

private:
    // Returns a Query that is not yet opened, so the caller can bind parameters before open() or
    // execSql(). The name set here has to match the one init() gives m_db, since nothing else
    // links the two.
    std::unique_ptr<data::Query> query(const QString &sql)
    {
        auto q = std::make_unique<data::Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSqlText(sql);
        return q;
    }
    std::unique_ptr<data::Database> m_db;
};

void TestDialect::init()
{
    m_db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    m_db->attach(TestDatabase::fresh(testsupport::Template::Schema));
}

void TestDialect::cleanup()
{
    // The Database goes first, so that it does not outlive the test databases it is attached to.
    m_db.reset();
    TestDatabase::dropAll();
}

void TestDialect::statementsRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");   // empty: a statement run with execSql

    // The column checked is the last of the three. NVL turns an unset flag into 0, which is what
    // lets the not-null check in statementsRun() hold.
    QTest::newRow("permission flags")
        << "SELECT NVL(velqa.pkg_velqa.get_NO_INSERT,0) NO_INSERT, NVL(velqa.pkg_velqa.get_NO_UPDATE,0) NO_UPDATE,"
           " NVL(velqa.pkg_velqa.get_NO_DELETE,0) NO_DELETE from DUAL"
        << "NO_DELETE";
    // The quoted alias keeps its mixed case. statementsRun() also uses this name to pick the row
    // that gets the extra check on milliseconds.
    QTest::newRow("server date") << "SELECT SYSDATE \"Data\" FROM DUAL" << "Data";
    QTest::newRow("database user") << "select user \"USER\" from dual" << "USER";
    // The one statement in this table with a parameter. It is named 1, as Oracle numbers them, and
    // statementsRun() gives it a value.
    QTest::newRow("error translation") << "select velqa.pkg_erro.mensagem_erro(:1) mensagem from dual" << "MENSAGEM";
    QTest::newRow("costing counts")
        << "select VELQA_CST.PKG_BASE_CUSTO.QTDE_CUSTEIO(1, SYSDATE, SYSDATE, 'G') QUANTIDADE from dual"
        << "QUANTIDADE";
    QTest::newRow("session conventions") << "BEGIN VELQA.SET_NLS_PARAMETERS; END;" << "";
    QTest::newRow("inconsistencies recorded")
        << "BEGIN  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;" << "";
    // DELETE stands without FROM, as Oracle allows, and shares the block with a procedure call, so
    // both have to be translated inside one BEGIN ... END.
    QTest::newRow("inconsistencies cleared")
        << "BEGIN  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
           "  DELETE VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
        << "";
}

void TestDialect::statementsRun()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    auto q = query(sql);
    // findParam() gives null when the statement has no such parameter, so the other rows of the
    // table pass through here unbound.
    if (data::Param *p = q->findParam("1"))
        p->setAsString("ORA-00001: unique constraint violated");
    if (column.isEmpty()) {
        q->execSql();
        return;
    }
    q->open();
    QCOMPARE(q->rowCount(), 1);
    QVERIFY(!q->fieldByName(column).isNull());
    // Oracle's SYSDATE counts whole seconds, so a fraction left over from the server's clock would
    // show up here as milliseconds.
    if (column == "Data")
        QCOMPARE(q->fieldByName(column).asDateTime().time().msec(), 0);
}

void TestDialect::sequenceNextValue()
{
    auto q = query("SELECT VELQA_CST.SQ_BASE_CUSTO.NEXTVAL SEQUENCIAL FROM DUAL");
    q->open();
    const double first = q->fieldByName("SEQUENCIAL").asFloat();
    // Closing and opening again has to run the statement a second time. If the first result were
    // reused, the value would not advance by one. Nothing else draws from the sequence in this
    // fresh database, so first + 1 is exact.
    q->close();
    q->open();
    QCOMPARE(q->fieldByName("SEQUENCIAL").asFloat(), first + 1);
    QCOMPARE(q->fieldByName("SEQUENCIAL").value().typeId(), QMetaType::Double);
}

void TestDialect::companyThroughPackage()
{
    // The company is set by one statement and read by another, so the package's value has to last
    // between them in the session, as an Oracle package variable does.
    auto set = query("BEGIN VELQA.PKG_VELQA.SET_EMPRESA(:empresa); END;");
    set->paramByName("empresa").setAsFloat(12);
    set->execSql();
    auto get = query("select VELQA.PKG_VELQA.Get_Empresa EMPRESA from dual");
    get->open();
    QCOMPARE(get->fieldByName("EMPRESA").asInteger(), 12);
}

void TestDialect::rolePasswordStaysHere()
{
    const QString password = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123");
    auto setRole = query("SET ROLE VELQA_USER IDENTIFIED BY " + password);
    setRole->execSql();
    auto who = query("select current_user QUEM from dual");
    who->open();
    // PostgreSQL folds an unquoted role name to lower case, hence velqa_user for the VELQA_USER of
    // the statement.
    QCOMPARE(who->fieldByName("QUEM").asString(), QStringLiteral("velqa_user"));

    // The role is missing, so the statement must fail, and the error text is the place where the
    // password could leak. Both message() and what() are checked, because a caller may show or log
    // either one.
    auto wrong = query("SET ROLE papel_inexistente IDENTIFIED BY " + password);
    try {
        wrong->execSql();
        QFAIL("a role that does not exist was enabled");
    } catch (const data::DatabaseError &e) {
        QVERIFY2(!e.message().contains(password) && !QString::fromUtf8(e.what()).contains(password),
                 qPrintable(e.message()));
    }
}

void TestDialect::numbersAndDatesAsText_data()
{
    QTest::addColumn<QString>("condition");   // on the columns of the rows below, with :v
    QTest::addColumn<QString>("value");       // bound as text, as the lookup dialogs bind it
    QTest::addColumn<QList<int>>("ids");

    // As text the column n reads 10, 1.5 and -12.25, so 1% finds the rows 1 and 2, and the minus
    // sign keeps row 3 out.
    QTest::newRow("number starting") << "n LIKE :v" << "1%" << QList<int>{1, 2};
    QTest::newRow("integral number without decimals") << "n LIKE :v" << "10" << QList<int>{1};
    // PostgreSQL itself would write 10.00 and 1.50, and %0 would then find both rows. With the
    // zeros dropped as in Oracle, 10 is the one text that still ends in 0.
    QTest::newRow("no trailing zeros") << "n LIKE :v" << "%0" << QList<int>{1};
    QTest::newRow("fraction") << "n LIKE :v" << "1.5" << QList<int>{2};
    QTest::newRow("negative") << "n LIKE :v" << "-%" << QList<int>{3};
    QTest::newRow("pattern characters") << "n LIKE :v" << "1_5" << QList<int>{2};
    QTest::newRow("without an escape character") << "n LIKE :v ESCAPE ''" << "1%" << QList<int>{1, 2};
    // The value is 1e20. It has to be written out in digits, since a text with an exponent would
    // not begin with 1000.
    QTest::newRow("double, no exponent") << "d LIKE :v" << "1000%" << QList<int>{2};
    QTest::newRow("double fraction") << "d LIKE :v" << "0.1" << QList<int>{1};
    QTest::newRow("integer") << "i LIKE :v" << "%7" << QList<int>{1, 3};
    QTest::newRow("count") << "c LIKE :v" << "1" << QList<int>{1, 2, 3};
    // A time of midnight is left out of the text, so the pattern without a time matches the whole
    // value. The next row has 10:30:00 and shows its time.
    QTest::newRow("date at midnight, day first") << "ts LIKE :v" << "01/03/1965" << QList<int>{1};
    QTest::newRow("date with its time") << "ts LIKE :v" << "%/2024 10:30:00" << QList<int>{2};
    QTest::newRow("date column") << "dt LIKE :v" << "%/12/%" << QList<int>{3};
    QTest::newRow("upper of number") << "Upper(n) LIKE :v" << "%.5" << QList<int>{2};
    QTest::newRow("lower of double") << "Lower(d) LIKE :v" << "0.%" << QList<int>{1};
    QTest::newRow("upper of integer") << "Upper(i) LIKE :v" << "-%" << QList<int>{2};
    QTest::newRow("upper of date") << "Upper(ts) LIKE :v" << "__/03/1965" << QList<int>{1};
    QTest::newRow("lower of date column") << "Lower(dt) LIKE :v" << "25/12/1969" << QList<int>{3};
    // The text 10 must be compared with 10.00 as a number. Turning n into text for equality too
    // would bring the comparison down to spelling.
    QTest::newRow("equality stays numeric") << "n = :v" << "10" << QList<int>{1};
    QTest::newRow("text keeps its own LIKE") << "s LIKE :v" << "10.00" << QList<int>{1};
    QTest::newRow("upper of text") << "Upper(s) LIKE :v" << "AB%" << QList<int>{2};
    // Two literals must still compare as plain text. Row 3 has a NULL s, which does not match even
    // the pattern %.
    QTest::newRow("literals, null text") << "'abc' LIKE 'a%' AND s LIKE :v" << "%" << QList<int>{1, 2};
}

void TestDialect::numbersAndDatesAsText()
{
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QList<int>, ids);
    // The casts in the first row give the columns their types, and the later rows follow them.
    // ORDER BY id puts the rows found in the order of the expected list.
    auto q = query("WITH t(id, n, d, i, c, ts, dt, s) AS (VALUES"
                   " (1, 10.00::numeric(12,2), 0.1::float8, 7, 1::bigint, timestamp '1965-03-01', date '2024-01-31', '10.00'::varchar),"
                   " (2, 1.50, 1e20, -3, 1, timestamp '2024-02-01 10:30:00', NULL, 'abc'),"
                   " (3, -12.25, NULL, 17, 1, NULL, date '1969-12-25', NULL))"
                   " SELECT id FROM t WHERE " + condition + " ORDER BY id");
    q->paramByName("v").setAsString(value);
    q->open();
    QList<int> found;
    for (q->first(); !q->eof(); q->next())
        found << q->field(0).asInteger();
    QCOMPARE(found, ids);
}

void TestDialect::dateArithmetic_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");   // as text

    // 2024 is a leap year: 29 days back from 1 March is 1 February, and the thirtieth day gives 31
    // January.
    QTest::newRow("days back") << "timestamp '2024-03-01' - 30" << "2024-01-31 00:00:00";
    QTest::newRow("half a day back") << "timestamp '1960-01-01' - 0.5" << "1959-12-31 12:00:00";
    // The numeric third is cut off after a number of digits, so times 86400 it falls just short of
    // 28800 seconds. The result must be rounded to whole seconds: eight hours before midnight is
    // 16:00:00.
    QTest::newRow("whole seconds") << "timestamp '2024-03-01' - 1/3::numeric" << "2024-02-29 16:00:00";
    QTest::newRow("server date") << "trunc(SYSDATE - 1) = trunc(SYSDATE) - 1" << "true";
    QTest::newRow("date column") << "date '2024-03-01' - 1.5" << "2024-02-28 12:00:00";
    // Number-of-days arithmetic must leave PostgreSQL's own operators alone: two timestamps still
    // give an interval, and the untyped literals below are still read as a timestamp and an
    // interval.
    QTest::newRow("dates apart") << "timestamp '2024-03-01' - timestamp '2024-02-01'" << "29 days";
    QTest::newRow("untyped date apart") << "timestamp '2024-03-01' - '2024-02-01'" << "29 days";
    QTest::newRow("untyped interval added") << "timestamp '2024-03-01' + '1 day'" << "2024-03-02 00:00:00";
    QTest::newRow("date plus days") << "date '2024-02-28' + 2" << "2024-03-01";
}

void TestDialect::dateArithmetic()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    // The cast binds tighter than the minus sign. Without the parentheses it would apply to the
    // last operand instead of the result.
    auto q = query("SELECT (" + expression + ")::text RESULT FROM DUAL");
    q->open();
    QCOMPARE(q->fieldByName("RESULT").asString(), result);
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
