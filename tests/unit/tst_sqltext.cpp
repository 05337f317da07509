// Statement text: the rewrites of the dialect and the named parameters,
// always leaving quoted text and comments alone.

#include "Dialect.h"
#include "StatementParams.h"

#include <QTest>

using data::Dialect;
using Step = data::Dialect::Step;
using Steps = QList<Step>;

// Checks how statement text is turned into PostgreSQL form and how named parameters are found and
// numbered. Qt Test runs a `_data` slot first to fill a table, then runs the slot of the same name
// once per row, fetching columns by name and comparing the result. Single statements go through
// `rewrite`, blocks through `translate`, which yields an ordered list of steps. Those steps travel
// through the table as variants, so `Step` has to be known to the meta-type system.
Q_DECLARE_METATYPE(Step)

namespace QTest {
template<>
char *toString(const Step &step)
{
    // The test library frees this string with `delete[]`, so it must be a `qstrdup` copy; the
    // temporary UTF-8 buffer is gone once the statement ends. A commit step is printed by its kind
    // because its text is empty here.
    return qstrdup(step.kind == Step::Kind::Commit ? "COMMIT" : step.text.toUtf8().constData());
}
} // namespace QTest

class TestSqlText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewrite_data();
    void rewrite();
    void blocks_data();
    void blocks();
    void paramNames_data();
    void paramNames();
    void positional();
};

void TestSqlText::rewrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // The sequence name becomes a quoted, lower-case argument, while the alias and `FROM DUAL`
    // keep their spelling.
    QTest::newRow("sequence with schema")
        << "SELECT VELQA_CST.SQ_BASE_CUSTO.NEXTVAL SEQUENCIAL FROM DUAL"
        << "SELECT nextval('velqa_cst.sq_base_custo') SEQUENCIAL FROM DUAL";
    QTest::newRow("sequence without schema") << "select sq_x.nextval from dual" << "select nextval('sq_x') from dual";
    // In a three-part name the last dot turns into two underscores, leaving schema and function.
    // The empty parentheses are added because PostgreSQL needs them in a call.
    QTest::newRow("package function without arguments")
        << "select VELQA.PKG_VELQA.Get_Empresa EMPRESA from dual"
        << "select VELQA.PKG_VELQA__Get_Empresa() EMPRESA from dual";
    QTest::newRow("package function inside a call")
        << "SELECT NVL(velqa.pkg_velqa.get_NO_INSERT,0) NO_INSERT from DUAL"
        << "SELECT NVL(velqa.pkg_velqa__get_NO_INSERT(),0) NO_INSERT from DUAL";
    QTest::newRow("package function with arguments")
        << "select velqa.pkg_erro.mensagem_erro(:1) mensagem from dual"
        << "select velqa.pkg_erro__mensagem_erro(:1) mensagem from dual";
    // An existing argument list gets no second pair of parentheses, and two-part names inside it,
    // such as `b.id_unidade`, are left as columns.
    QTest::newRow("package function with column arguments")
        << "select VELQA_CST.PKG_BASE_CUSTO.QTDE_CUSTEIO(b.id_unidade, b.data_inicial, 'G') q from t b"
        << "select VELQA_CST.PKG_BASE_CUSTO__QTDE_CUSTEIO(b.id_unidade, b.data_inicial, 'G') q from t b";
    QTest::newRow("two-part names stay")
        << "select b.data_inicial from velqa_cst.base_custo b"
        << "select b.data_inicial from velqa_cst.base_custo b";
    QTest::newRow("server date") << "SELECT SYSDATE \"Data\" FROM DUAL" << "SELECT LOCALTIMESTAMP(0) \"Data\" FROM DUAL";
    QTest::newRow("server date in an expression") << "where d < sysdate-1" << "where d < LOCALTIMESTAMP(0)-1";
    QTest::newRow("quotes and comments untouched")
        << "select 'a.b.c sysdate', \"x.y.z\" /* p.q.r.nextval */ from t -- s.t.u sysdate"
        << "select 'a.b.c sysdate', \"x.y.z\" /* p.q.r.nextval */ from t -- s.t.u sysdate";
    // The leading colon makes this a parameter, so the keyword rule must not touch it.
    QTest::newRow("parameter named like a keyword") << "where d < :sysdate" << "where d < :sysdate";
    QTest::newRow("cast stays") << "select x::date from t" << "select x::date from t";
    QTest::newRow("delete without from")
        << "DELETE VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO"
        << "DELETE FROM VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO";
    QTest::newRow("delete with from") << "delete from t where x = 1" << "delete from t where x = 1";
    // PostgreSQL's `SET ROLE` has no `IDENTIFIED BY` clause, so everything after the role name
    // goes.
    QTest::newRow("role password dropped") << "SET ROLE VELQA_USER IDENTIFIED BY S3CR3TPASSWORD" << "SET ROLE VELQA_USER";
}

void TestSqlText::rewrite()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(Dialect::rewrite(sql), expected);
}

void TestSqlText::blocks_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Steps>("expected");

    const auto stmt = [](const char *text) { return Step{Step::Kind::Statement, QString::fromUtf8(text)}; };
    const Step commit{Step::Kind::Commit, {}};

    QTest::newRow("call with a parameter")
        << "BEGIN VELQA.PKG_VELQA.SET_EMPRESA(:empresa); END;"
        << Steps{stmt("SELECT VELQA.PKG_VELQA__SET_EMPRESA(:empresa)")};
    // Standing alone as a block statement, a two-part name is a call and gains `()`; `rewrite`
    // leaves such names alone inside a query.
    QTest::newRow("two-part call without arguments")
        << "BEGIN VELQA.SET_NLS_PARAMETERS; END;" << Steps{stmt("SELECT VELQA.SET_NLS_PARAMETERS()")};
    // Steps are split at semicolons, not at line ends, and each one also gets the dialect
    // rewrites, here the added `FROM`.
    QTest::newRow("joined without line breaks")
        << "BEGIN  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
        << Steps{stmt("SELECT VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL__zera_inconsistencia()"),
                 stmt("DELETE FROM VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO")};
    // The semicolon in `'x;y'` does not split the update, and `commit` comes back as its own kind
    // of step rather than as text to run.
    QTest::newRow("lines with commit")
        << "begin\n  update t set a = 'x;y' where b = :b;\n  commit;\nend;"
        << Steps{stmt("update t set a = 'x;y' where b = :b"), commit};
    QTest::newRow("nested parentheses and quoted semicolons")
        << "BEGIN p.q.r(f(1, 2), 'a;b'); END;" << Steps{stmt("SELECT p.q__r(f(1, 2), 'a;b')")};
    QTest::newRow("not a block") << "SELECT 1 FROM DUAL" << Steps{stmt("SELECT 1 FROM DUAL")};
    // A lone `BEGIN` has no body or `END`, so it must pass through as a plain statement.
    QTest::newRow("transaction start is not a block") << "BEGIN" << Steps{stmt("BEGIN")};
}

void TestSqlText::blocks()
{
    QFETCH(QString, sql);
    QFETCH(Steps, expected);
    QCOMPARE(Dialect::translate(sql), expected);
}

void TestSqlText::paramNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    // Names match without regard to case and the first spelling is kept: `:A` and `:b` add nothing
    // to `a` and `B`.
    QTest::newRow("repeated name, any case")
        << "select :a, :B from t where x = :A or y = :b" << QStringList{"a", "B"};
    QTest::newRow("numbered") << "WHERE K = :1" << QStringList{"1"};
    QTest::newRow("not in quotes, comments or casts")
        << "select ':x', \"y:z\", a::date, :real /* :c */ -- :d\nfrom t" << QStringList{"real"};
    QTest::newRow("accented name") << "where c = :código" << QStringList{QString::fromUtf8("código")};
}

void TestSqlText::paramNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    QCOMPARE(data::StatementParams::names(sql), expected);
}

void TestSqlText::positional()
{
    const QString sql = QStringLiteral("where a = :x or b = :X and c = :y and d = ':x'");
    const QString text = data::StatementParams::positional(sql, {"x", "y"}, [](int index) {
        // The callback index counts from zero in the name list while placeholders count from one,
        // so index 1 is `y` and gives `$2::timestamp`. An empty string adds no suffix.
        return index == 1 ? QStringLiteral("::timestamp") : QString();
    });
    QCOMPARE(text, QStringLiteral("where a = $1 or b = $1 and c = $2::timestamp and d = ':x'"));
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
