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

private:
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
    m_db.reset();
    TestDatabase::dropAll();
}

void TestDialect::statementsRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");   // empty: a statement run with execSql

    QTest::newRow("permission flags")
        << "SELECT NVL(velqa.pkg_velqa.get_NO_INSERT,0) NO_INSERT, NVL(velqa.pkg_velqa.get_NO_UPDATE,0) NO_UPDATE,"
           " NVL(velqa.pkg_velqa.get_NO_DELETE,0) NO_DELETE from DUAL"
        << "NO_DELETE";
    QTest::newRow("server date") << "SELECT SYSDATE \"Data\" FROM DUAL" << "Data";
    QTest::newRow("database user") << "select user \"USER\" from dual" << "USER";
    QTest::newRow("error translation") << "select velqa.pkg_erro.mensagem_erro(:1) mensagem from dual" << "MENSAGEM";
    QTest::newRow("costing counts")
        << "select VELQA_CST.PKG_BASE_CUSTO.QTDE_CUSTEIO(1, SYSDATE, SYSDATE, 'G') QUANTIDADE from dual"
        << "QUANTIDADE";
    QTest::newRow("session conventions") << "BEGIN VELQA.SET_NLS_PARAMETERS; END;" << "";
    QTest::newRow("inconsistencies recorded")
        << "BEGIN  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;" << "";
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
    if (data::Param *p = q->findParam("1"))
        p->setAsString("ORA-00001: unique constraint violated");
    if (column.isEmpty()) {
        q->execSql();
        return;
    }
    q->open();
    QCOMPARE(q->rowCount(), 1);
    QVERIFY(!q->fieldByName(column).isNull());
    if (column == "Data")
        QCOMPARE(q->fieldByName(column).asDateTime().time().msec(), 0);
}

void TestDialect::sequenceNextValue()
{
    auto q = query("SELECT VELQA_CST.SQ_BASE_CUSTO.NEXTVAL SEQUENCIAL FROM DUAL");
    q->open();
    const double first = q->fieldByName("SEQUENCIAL").asFloat();
    q->close();
    q->open();
    QCOMPARE(q->fieldByName("SEQUENCIAL").asFloat(), first + 1);
    QCOMPARE(q->fieldByName("SEQUENCIAL").value().typeId(), QMetaType::Double);
}

void TestDialect::companyThroughPackage()
{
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
    QCOMPARE(who->fieldByName("QUEM").asString(), QStringLiteral("velqa_user"));

    auto wrong = query("SET ROLE papel_inexistente IDENTIFIED BY " + password);
    try {
        wrong->execSql();
        QFAIL("a role that does not exist was enabled");
    } catch (const data::DatabaseError &e) {
        QVERIFY2(!e.message().contains(password) && !QString::fromUtf8(e.what()).contains(password),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
