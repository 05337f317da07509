// The server routines the module calls, run on the demo data: session
// settings, permission flags, error messages, online accounting, cost
// calculation counts, the copy of a period and the import of staged prices.

#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

using namespace testsupport;

namespace {

//! The user message the server makes of an error text.
QString translated(const QSqlDatabase &db, const QString &message)
{
    // The message is bound, not pasted into the statement, since error texts contain quotes. A
    // failure here ends the whole run with qFatal, because QVERIFY cannot return from a function
    // that has a result.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select velqa.pkg_erro__mensagem_erro(?)"));
    q.addBindValue(message);
    if (!q.exec() || !q.next())
        qFatal("mensagem_erro failed: %s", qPrintable(q.lastError().text()));
    return q.value(0).toString();
}

// A failing QVERIFY2 returns from this helper alone and the calling test goes on, so the callers
// use it as their last step.
void verifyContainsAll(const QString &text, const QStringList &fragments)
{
    for (const QString &f : fragments)
        QVERIFY2(text.contains(f), qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(text, f)));
}

// The tables whose rows belong to a period. The checks build column names from these: each table
// needs a key called id_ plus its own name, such as id_base_custo_uf, and the period in
// id_base_custo.
const char *const detailTables[] = {"base_custo_linha", "base_custo_mercado", "produto_mercado",
                                    "base_custo_grupo", "base_custo_uf", "base_custo_referencia"};

//! The columns of a detail table other than its key and its period.
QString contentColumns(const QSqlDatabase &db, const QString &table)
{
    // Reading the columns from the catalogue brings a column added later into the comparison by
    // itself. The fixed order keeps the source's and the copy's values in matching positions.
    return scalar(db, QStringLiteral("select string_agg(column_name, ', ' order by ordinal_position) "
                                     "from information_schema.columns where table_schema = 'velqa_cst' "
                                     "and table_name = '%1' and column_name not in ('id_%1', 'id_base_custo')")
                          .arg(table)).toString();
}

} // namespace

// Each test function, and each data row of one, runs on a fresh demo database. Tests may therefore
// commit changes without undoing them, and a row cannot rely on what an earlier row did.
class tst_DbRoutines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { TestDatabase::fresh(Template::Demo); }
    void cleanup() { TestDatabase::dropAll(); }

    void compatibilityHelpers_data();
    void compatibilityHelpers();
    void currentCompanyBelongsToTheSession();
    void permissionFlagsOfTheLogin_data();
    void permissionFlagsOfTheLogin();
    void nlsParametersReadDatesDayFirst();
    void treeOfAccountsAndCostObjects_data();
    void treeOfAccountsAndCostObjects();
    void errorMessageOfAFailingStatement_data();
    void errorMessageOfAFailingStatement();
    void errorMessageOfASerializationFailure();
    void errorMessageOfADeadlock();
    void errorMessageOfALostConnection();
    void otherTextsComeBackUnchanged_data();
    void otherTextsComeBackUnchanged();
    void onlineAccountingRefusesAndLeavesInconsistencies();
    void costCalculationCounts_data();
    void costCalculationCounts();
    void copyStartsANewOpenPeriod();
    void copyIntoAnotherUnit();
    void importMergesTheStagedPrices_data();
    void importMergesTheStagedPrices();
    void routinesRefuseWhatTheyCannotDo_data();
    void routinesRefuseWhatTheyCannotDo();
};

void tst_DbRoutines::compatibilityHelpers_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nvl of null") << "nvl(null::numeric, 0)" << "0";
    QTest::newRow("nvl of a value") << "nvl('a', 'b')" << "a";
    // The expected text has a time of midnight, so trunc must return a timestamp; a date would
    // print without the hours.
    QTest::newRow("trunc to the day") << "trunc(timestamp '2026-05-17 13:45:10')" << "2026-05-17 00:00:00";
    QTest::newRow("trunc to the month") << "trunc(timestamp '2026-05-17 13:45:10', 'MM')" << "2026-05-01 00:00:00";
    QTest::newRow("trunc to the year") << "trunc(timestamp '2026-05-17 13:45:10', 'YYYY')" << "2026-01-01 00:00:00";
    // 5 + 4 * 1.0 gives the numeric 9.0, which PostgreSQL does not turn into the integer its own
    // lpad takes. Padding to 9 puts four blanks before the five letters.
    QTest::newRow("lpad to a numeric length") << "lpad('Abate', length('Abate') + 4 * 1.0)" << "    Abate";
    // Both numbers must be taken as text: "125.5" followed by "7" gives "125.57", not a sum.
    QTest::newRow("upper of a number") << "upper(125.5) || lower(7)" << "125.57";
    QTest::newRow("dual") << "(select dummy from dual)" << "X";
}

void tst_DbRoutines::compatibilityHelpers()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // The cast to text lets one comparison serve numbers, timestamps and strings. The parentheses
    // make it cover the whole expression, since :: binds tighter than ||.
    QCOMPARE(scalar(QSqlDatabase::database(), QStringLiteral("select (%1)::text").arg(expression)).toString(), expected);
}

void tst_DbRoutines::currentCompanyBelongsToTheSession()
{
    const QSqlDatabase one = QSqlDatabase::database();
    const QSqlDatabase other = TestDatabase::connect(QStringLiteral("other"));
    // Null before anything was set: a new session starts without a company.
    QVERIFY(scalar(one, QStringLiteral("select velqa.pkg_velqa__get_empresa()")).isNull());

    exec(one, QStringLiteral("select velqa.pkg_velqa__set_empresa(3)"));
    exec(other, QStringLiteral("select velqa.pkg_velqa__set_empresa(10)"));

    // The first session is read after the second one set its company. A value shared between
    // sessions would give 10 here instead of 3.
    QCOMPARE(scalar(one, QStringLiteral("select velqa.pkg_velqa__get_empresa()")).toInt(), 3);
    QCOMPARE(scalar(other, QStringLiteral("select velqa.pkg_velqa__get_empresa()")).toInt(), 10);
}

void tst_DbRoutines::permissionFlagsOfTheLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("flags");

    // The expected text holds the insert, update and delete flags in this order, with a dash for
    // Null: "---" means three Nulls, "111" that all three are denied.
    QTest::newRow("login without a permission row") << "" << "---";
    QTest::newRow("may do everything") << "velqa_demo_total" << "000";
    QTest::newRow("may only look") << "velqa_demo_consulta" << "111";
}

void tst_DbRoutines::permissionFlagsOfTheLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, flags);
    const QSqlDatabase db = TestDatabase::connect(QStringLiteral("login"), login);
    const QString read = QStringLiteral("select coalesce(velqa.pkg_velqa__get_no_insert()::text, '-') "
                                        "|| coalesce(velqa.pkg_velqa__get_no_update()::text, '-') "
                                        "|| coalesce(velqa.pkg_velqa__get_no_delete()::text, '-')");

    QCOMPARE(scalar(db, read).toString(), flags);
    // SET ROLE changes the current user but not the session's login. Reading the same flags again
    // shows that they follow the login.
    exec(db, QStringLiteral("set role velqa_user"));
    QCOMPARE(scalar(db, read).toString(), flags);
}

void tst_DbRoutines::nlsParametersReadDatesDayFirst()
{
    const QSqlDatabase db = QSqlDatabase::database();
    // The setting must outlast the call, since a separate statement reads the date. Day first,
    // 01/02/2026 is the first of February; month first it would be the second of January.
    exec(db, QStringLiteral("select velqa.set_nls_parameters()"));
    QCOMPARE(scalar(db, QStringLiteral("select '01/02/2026'::timestamp::text")).toString(),
             QStringLiteral("2026-02-01 00:00:00"));
}

void tst_DbRoutines::treeOfAccountsAndCostObjects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("expected");

    QTest::newRow("level of a root") << "velqa_fis.pkg_conta_contabil__nivel('4')" << 1;
    QTest::newRow("level of a leaf") << "velqa_fis.pkg_conta_contabil__nivel('4.1.03.001')" << 4;
    QTest::newRow("level of nothing") << "velqa_fis.pkg_conta_contabil__nivel('')" << 0;
    QTest::newRow("root account") << "velqa_fis.pkg_conta_contabil__possui_filhos(1025)" << 1;
    QTest::newRow("middle account") << "velqa_fis.pkg_conta_contabil__possui_filhos(1034)" << 1;
    QTest::newRow("analytical account") << "velqa_fis.pkg_conta_contabil__possui_filhos(1035)" << 0;
    // Needs the accounts the test function inserts: "6.1" continues "6" but belongs to company 1,
    // while account 10100 belongs to company 10. Without a check of the company the answer would
    // be 1.
    QTest::newRow("child in another company is no child") << "velqa_fis.pkg_conta_contabil__possui_filhos(10100)" << 0;
    QTest::newRow("unknown account") << "velqa_fis.pkg_conta_contabil__possui_filhos(1)" << 0;
    QTest::newRow("root cost object") << "velqa_ger.pkg_objeto_custo__possui_filhos(1)" << 1;
    QTest::newRow("analytical cost object") << "velqa_ger.pkg_objeto_custo__possui_filhos(146)" << 0;
    // A plain prefix match would take the inserted "2.03.0020" for a child of "2.03.002"; the
    // match has to include the dot that separates the levels.
    QTest::newRow("longer classification is no child") << "velqa_ger.pkg_objeto_custo__possui_filhos(232)" << 0;
}

void tst_DbRoutines::treeOfAccountsAndCostObjects()
{
    QFETCH(QString, expression);
    QFETCH(int, expected);
    // The rows below are inserted for each expression, including those that do not need them,
    // because each data row starts on a new database.
    const QSqlDatabase db = QSqlDatabase::database();
    // "2.03.0020" begins like "2.03.002" without continuing it; "6.1" of
    // company 1 continues "6" of company 10 in another chart of accounts.
    exec(db, QStringLiteral("insert into velqa_ger.objeto_custo (codigo_objeto_custo, descricao, classificacao) "
                            "values (900, 'Utilidades - ampliação', '2.03.0020')"));
    exec(db, QStringLiteral("insert into velqa_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, "
                            "classificacao, tipo_classificacao) values (10100, 10, 900, 'Outras', '6', 'D'), "
                            "(1100, 1, 900, 'Outras', '6.1', 'D')"));
    QCOMPARE(scalar(db, QStringLiteral("select %1").arg(expression)).toInt(), expected);
}

// Each row is a login, a statement that breaks one rule, and pieces its message must contain.
// Pieces rather than whole texts leave the rest of the wording free.
void tst_DbRoutines::errorMessageOfAFailingStatement_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("fragments");

    QTest::newRow("unique key")
        << "" << "insert into velqa_cst.base_custo_linha (id_base_custo_linha, id_base_custo, id_linha) values (9001, 223, 201)"
        << QStringList{"Registro duplicado em linhas de produção do período", "período de custeio 223",
                       "linha de produção 201"};
    // The insert gives no end date, so the new period is open. Unit 2 already has an open one, and
    // the message must state that rule, not just the columns.
    QTest::newRow("unique index")
        << "" << "insert into velqa_cst.base_custo (id_base_custo, id_unidade, data_inicial) values (9001, 2, '2027-01-01')"
        << QStringList{"Registro duplicado em períodos de custeio", "período aberto (sem data final) para a unidade",
                       "unidade 2"};
    // The message must name the record asked for and also the table that still uses it, so that
    // the user knows where to look.
    QTest::newRow("deleting a referenced row")
        << "" << "delete from velqa_cst.mercado where id_mercado = 4"
        << QStringList{"Não é possível excluir este registro de mercados (mercado 4)", "usado em mercados do período"};
    QTest::newRow("deleting a group in use")
        << "" << "delete from velqa_cst.grupo_rateio where id_grupo_rateio = 1"
        << QStringList{"grupos de rateio (grupo de rateio 1)", "usado em objetos de custo"};
    QTest::newRow("unknown reference")
        << "" << "insert into velqa_cst.produto_mercado (id_produto_mercado, id_produto, id_mercado, id_base_custo) "
                 "values (9001, 999999, 1, 223)"
        << QStringList{"Referência inválida em exceções por produto do período", "produto 999999",
                       "não está cadastrado em produtos"};
    // The reference consists of family and group together, so both numbers must appear, not just
    // the group that has no match.
    QTest::newRow("unknown reference of two columns")
        << "" << "insert into velqa_cst.base_custo_grupo (id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, "
                 "codigo_grupo) values (9001, 223, 1, 1, 9)"
        << QStringList{"família 1, grupo 9", "não está cadastrado em grupos de materiais"};
    // The statement leaves out the account. The user must read the field's label and the table's,
    // not the column's name.
    QTest::newRow("not null")
        << "" << "insert into velqa_cst.grupo_rateio (id_grupo_rateio, ordem_calculo) values (9001, 9)"
        << QStringList{"Campo obrigatório não informado: conta contábil, em grupos de rateio."};
    // The new end, 31 October, lies before the period's start, so a check constraint fails and its
    // rule must be told in words.
    QTest::newRow("check")
        << "" << "update velqa_cst.base_custo set data_final = '2026-10-31' where id_base_custo = 223"
        << QStringList{"Valor inválido em períodos de custeio: a data final do período não pode ser menor que a data inicial."};
    // "SCX" has three characters where the column takes two.
    QTest::newRow("too long")
        << "" << "update velqa_cst.base_custo_uf set uf = 'SCX' where id_base_custo = 223"
        << QStringList{"Texto longo demais", "no máximo 2 caracteres"};
    // This statement is valid in itself; it is the login's missing right that refuses it, so the
    // message must name that login.
    QTest::newRow("permission denied")
        << "velqa_demo_consulta" << "update velqa_fis.empresa set razao_social = 'X' where codigo_empresa = 1"
        << QStringList{"O usuário velqa_demo_consulta não tem permissão para esta operação em empresas."};
}

void tst_DbRoutines::errorMessageOfAFailingStatement()
{
    QFETCH(QString, login);
    QFETCH(QString, statement);
    QFETCH(QStringList, fragments);
    const QSqlDatabase db = TestDatabase::connect(QStringLiteral("login"), login);

    const QSqlError error = tryExec(db, statement);
    // Without this check a statement that wrongly succeeds would show up further down as a
    // puzzling missing fragment.
    QVERIFY(error.isValid());

    // The failed statement ran outside a transaction block, so the same session can go on to
    // translate its own error.
    verifyContainsAll(translated(db, error.text()), fragments);
}

void tst_DbRoutines::errorMessageOfASerializationFailure()
{
    const QSqlDatabase one = QSqlDatabase::database();
    const QSqlDatabase other = TestDatabase::connect(QStringLiteral("other"));
    exec(one, QStringLiteral("begin isolation level repeatable read"));
    // Under repeatable read the snapshot is taken by the first query, not by BEGIN. This read must
    // come before the other session's update, or the later update would meet no conflict.
    scalar(one, QStringLiteral("select descricao from velqa_cst.grupo_rateio where id_grupo_rateio = 3"));
    exec(other, QStringLiteral("update velqa_cst.grupo_rateio set descricao = 'Vapor' where id_grupo_rateio = 3"));

    const QSqlError error = tryExec(one, QStringLiteral("update velqa_cst.grupo_rateio set descricao = 'Frio' "
                                                        "where id_grupo_rateio = 3"));
    // A failed transaction refuses every further statement until it ends, so the rollback comes
    // before translated uses this session. The error was already kept in a variable.
    exec(one, QStringLiteral("rollback"));

    // 40001 is the SQLSTATE of a serialization failure. Checking it first shows that the intended
    // error was met before its message is judged.
    QCOMPARE(error.nativeErrorCode(), QStringLiteral("40001"));
    verifyContainsAll(translated(one, error.text()), {"alterados por outro usuário ao mesmo tempo", "Nada foi gravado"});
}

// Two sessions update two markets in opposite order. This session waits last
// and checks first (shorter deadlock_timeout), so it is the one refused.
void tst_DbRoutines::errorMessageOfADeadlock()
{
    const QSqlDatabase db = QSqlDatabase::database();
    const QString database = TestDatabase::currentName();
    // Two signals fix the order: the other session reports that it holds market 1, and this one
    // lets it go on after locking market 2. Without them one session could finish before the other
    // begins, and no deadlock would arise.
    std::promise<void> otherHoldsMarket1, goOn;
    std::future<void> held = otherHoldsMarket1.get_future();
    std::thread other([&, go = goOn.get_future()] {
        {
            // The connection is made inside the thread because Qt allows a connection to be used
            // only in the thread that created it. The inner block ends the query and the
            // connection object before removeDatabase.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("deadlock"));
            c.setDatabaseName(database);
            c.open();
            QSqlQuery q(c);
            // A waiting session looks for a deadlock after this time, and the one that finds it is
            // cancelled. With 60 seconds here and 200 milliseconds in the main session, the main
            // session gets the error.
            q.exec(QStringLiteral("set deadlock_timeout = '60s'"));
            q.exec(QStringLiteral("begin"));
            q.exec(QStringLiteral("update velqa_cst.mercado set tipo = tipo where id_mercado = 1"));
            // Sent after the update has returned, when the lock on market 1 is held.
            otherHoldsMarket1.set_value();
            go.wait();
            q.exec(QStringLiteral("update velqa_cst.mercado set tipo = tipo where id_mercado = 2"));
            q.exec(QStringLiteral("rollback"));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("deadlock"));
    });
    held.wait();
    exec(db, QStringLiteral("set deadlock_timeout = '200ms'"));
    exec(db, QStringLiteral("begin"));
    exec(db, QStringLiteral("update velqa_cst.mercado set tipo = tipo where id_mercado = 2"));
    goOn.set_value();
    // A connection of its own, outside any transaction: within db's open transaction, repeated
    // reads of pg_stat_activity would keep returning the first snapshot.
    const QSqlDatabase watch = TestDatabase::connect(QStringLiteral("watch"));
    QTRY_VERIFY(count(watch, QStringLiteral("select count(*) from pg_stat_activity "
                                            "where datname = current_database() and wait_event_type = 'Lock'")) > 0);

    // The other session is already waiting for market 2, so asking for market 1 now closes the
    // circle. The call returns with the error once the deadlock is found.
    const QSqlError error = tryExec(db, QStringLiteral("update velqa_cst.mercado set tipo = tipo where id_mercado = 1"));
    // Ends the failed transaction, so that translated can use the session below.
    exec(db, QStringLiteral("rollback"));
    // Joined before the checks that follow: a failing check returns at once, and destroying a
    // thread that is still joinable would end the program.
    other.join();

    // 40P01 is the SQLSTATE of a detected deadlock.
    QCOMPARE(error.nativeErrorCode(), QStringLiteral("40P01"));
    verifyContainsAll(translated(db, error.text()), {"deadlock", "Nada foi gravado; tente novamente."});
}

void tst_DbRoutines::errorMessageOfALostConnection()
{
    const QSqlDatabase db = QSqlDatabase::database();
    const QSqlDatabase lost = TestDatabase::connect(QStringLiteral("lost"));
    const int pid = scalar(lost, QStringLiteral("select pg_backend_pid()")).toInt();
    // With a timeout given, the server call waits up to 5000 milliseconds for the process to end.
    // The next statement on the lost connection then meets a closed session instead of racing with
    // it.
    exec(db, QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));

    const QSqlError error = tryExec(lost, QStringLiteral("select 1"));
    QVERIFY(error.isValid());

    // The lost connection cannot run the translation, so the other one does.
    verifyContainsAll(translated(db, error.text()), {"A conexão com o banco de dados foi perdida."});
}

// Texts that must pass through untouched: ones that are no server error, and ones a routine
// already wrote for the user.
void tst_DbRoutines::otherTextsComeBackUnchanged_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("not a database error") << "Access violation at address 0040A1B2. Read of address 00000000";
    // P0001 is the code of an exception raised by a routine. The prefix and the code at the end
    // must stay too.
    QTest::newRow("error raised by a routine") << "ERROR:  O período de custeio 9 não existe; nada foi copiado.\n(P0001)";
    QTest::newRow("online accounting") << "ERROR:  CTB_ONLINE: a contabilização on-line da empresa 3 encontrou 1 inconsistência(s)";
    QTest::newRow("empty") << "";
}

void tst_DbRoutines::otherTextsComeBackUnchanged()
{
    QFETCH(QString, message);
    // Compares the whole text, unlike the error tests, since not one character may change.
    QCOMPARE(translated(QSqlDatabase::database(), message), message);
}

// Unit 3 keeps its accounting online, and its open documents of December are
// inconsistent (see db/demo/50_contabilizacao.sql).
void tst_DbRoutines::onlineAccountingRefusesAndLeavesInconsistencies()
{
    const QSqlDatabase db = QSqlDatabase::database();
    const QSqlDatabase other = TestDatabase::connect(QStringLiteral("other"));
    const QString record = QStringLiteral("select velqa_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    // Gives the stored rows as company/key pairs in key order, and an empty text when there are
    // none, so one comparison covers both content and count.
    const QString recorded = QStringLiteral("select coalesce(string_agg(codigo_empresa || '/' || chave, ',' order by chave), '') "
                                            "from velqa_fis.inconsistencia_contabilizacao");

    const QSqlError refused = tryExec(db, QStringLiteral("update velqa_fis.conta_contabil set natureza_custo = 'I' "
                                                         "where codigo_conta_contabil = 1029"));
    QVERIFY2(refused.text().contains(QStringLiteral("CTB_ONLINE")), qPrintable(refused.text()));
    // The old value is still there: the refusal undid the update.
    QCOMPARE(scalar(db, QStringLiteral("select natureza_custo from velqa_fis.conta_contabil "
                                       "where codigo_conta_contabil = 1029")).toString(), QStringLiteral("D"));

    // The other session met no inconsistency, so recording from it must write nothing. What was
    // found is kept per session.
    exec(other, record);
    QCOMPARE(scalar(other, recorded).toString(), QString());
    // The refused statement was rolled back, yet its findings must remain in the session, so that
    // this separate call can still store the three documents.
    exec(db, record);
    QCOMPARE(scalar(db, recorded).toString(), QStringLiteral("3/3901,3/3902,3/3903"));
    QVERIFY(scalar(db, QStringLiteral("select descricao_erro from velqa_fis.inconsistencia_contabilizacao where chave = 3901"))
                .toString().startsWith(QStringLiteral("Documento desbalanceado")));

    // Clears the session's findings, and the next statement the stored rows. Recording again must
    // then add nothing; had the findings remained, the three rows would come back.
    exec(db, QStringLiteral("select velqa_fis.pkg_inconsistencia_contabil__zera_inconsistencia()"));
    exec(db, QStringLiteral("delete from velqa_fis.inconsistencia_contabilizacao"));
    exec(db, record);
    QCOMPARE(scalar(db, recorded).toString(), QString());

    // Closing period 324 is refused, while the same change to period 224, of unit 2, goes through.
    QVERIFY(tryExec(db, QStringLiteral("update velqa_cst.base_custo set data_final = '2026-12-31' "
                                       "where id_base_custo = 324")).text().contains(QStringLiteral("CTB_ONLINE")));
    QVERIFY(!tryExec(db, QStringLiteral("update velqa_cst.base_custo set data_final = '2026-12-31' "
                                        "where id_base_custo = 224")).isValid());
    // Account 1028 accepts the change that account 1029 was refused, so changing this column is
    // not refused as such.
    QVERIFY(!tryExec(db, QStringLiteral("update velqa_fis.conta_contabil set natureza_custo = 'I' "
                                        "where codigo_conta_contabil = 1028")).isValid());
}

// The arguments are unit, first day, last day and kind, where "G" counts generated calculations
// and "F" closed ones. They are kept as SQL text so that a row can pass an unquoted null.
void tst_DbRoutines::costCalculationCounts_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("expected");

    QTest::newRow("generated in a month") << "2, '2026-11-01', '2026-11-30', 'G'" << 21;
    QTest::newRow("closed in a month") << "2, '2026-11-01', '2026-11-30', 'F'" << 11;
    // The same 21 as without an hour: the time given with the last day must not change the count.
    QTest::newRow("last day counted whatever its hour") << "2, '2026-11-01', '2026-11-30 15:00', 'G'" << 21;
    // The range covers just two days, one on each side of a month's end, and each end must count.
    QTest::newRow("both ends included") << "2, '2026-11-30', '2026-12-01', 'G'" << 2;
    // A null last day leaves the range open, so everything from 1 December on is counted.
    QTest::newRow("open period") << "2, '2026-12-01', null, 'G'" << 9;
    QTest::newRow("open period, closed ones") << "2, '2026-12-01', null, 'F'" << 0;
    QTest::newRow("computed period") << "3, '2026-10-01', '2026-10-31', 'F'" << 22;
    QTest::newRow("unit without calculations then") << "7, '2025-01-01', null, 'G'" << 0;
}

void tst_DbRoutines::costCalculationCounts()
{
    QFETCH(QString, arguments);
    QFETCH(int, expected);
    QCOMPARE(scalar(QSqlDatabase::database(),
                    QStringLiteral("select velqa_cst.pkg_base_custo__qtde_custeio(%1)").arg(arguments)).toInt(),
             expected);
}

void tst_DbRoutines::copyStartsANewOpenPeriod()
{
    const QSqlDatabase db = QSqlDatabase::database();
    // Unit 2's open period has to end first: the copy refuses a unit that has one, as the row
    // "copy while the unit has an open period" shows.
    exec(db, QStringLiteral("update velqa_cst.base_custo set data_final = '2026-12-31' where id_base_custo = 224"));

    exec(db, QStringLiteral("select velqa_cst.pkg_base_custo__copia(223, timestamp '2027-01-01')"));

    const QString period = QStringLiteral("select %1 from velqa_cst.base_custo where id_unidade = 2 "
                                          "and data_inicial = '2027-01-01'");
    // The coalesce tries the calculation date, then its user, then a fixed text. Reading "não
    // apurado" therefore proves that both are empty in the copy, whatever the source holds.
    QCOMPARE(scalar(db, period.arg(QStringLiteral("periodo || '|' || coalesce(data_final::text, 'aberto') || '|' "
                                                  "|| coalesce(data_apuracao::text, usuario_apuracao, 'não apurado')")))
                 .toString(), QStringLiteral("01/2027|aberto|não apurado"));
    const qlonglong id = scalar(db, period.arg(QStringLiteral("id_base_custo"))).toLongLong();
    QVERIFY(id > 1024);

    // The period's columns except those that must or may differ in the copy: its key, label, dates
    // and calculation marks. A column added to the table later is compared without a change here.
    const QString rates = scalar(db, QStringLiteral("select string_agg(column_name, ', ') from information_schema.columns "
                                                    "where table_schema = 'velqa_cst' and table_name = 'base_custo' and "
                                                    "column_name not in ('id_base_custo', 'periodo', 'data_inicial', "
                                                    "'data_final', 'data_apuracao', 'usuario_apuracao')")).toString();
    // EXCEPT treats two Nulls as equal, which a comparison with = would not. Each side is one row,
    // so an empty result means that all listed values agree.
    QCOMPARE(count(db, QStringLiteral("select count(*) from (select %1 from velqa_cst.base_custo where id_base_custo = 223 "
                                      "except select %1 from velqa_cst.base_custo where id_base_custo = %2) d")
                           .arg(rates).arg(id)), 0);
    for (const char *table : detailTables) {
        const QString t = QString::fromLatin1(table);
        // Fills in the columns and the table and leaves %3 open. As the lowest marker left, it
        // takes the period in rows.arg(223) or rows.arg(id).
        const QString rows = QStringLiteral("select %1 from velqa_cst.%2 where id_base_custo = %3")
                                 .arg(contentColumns(db, t), t);
        const qlonglong sourceRows = count(db, QStringLiteral("select count(*) from (%1) s").arg(rows.arg(223)));
        // The demo period must have rows in every table, or the comparisons below would pass on
        // two empty sets.
        QVERIFY2(sourceRows > 0, table);
        QCOMPARE(count(db, QStringLiteral("select count(*) from (%1) s").arg(rows.arg(id))), sourceRows);
        // EXCEPT ALL also counts repeated rows. Together with the equal row counts above, an empty
        // difference in one direction proves that both sets are the same.
        QCOMPARE(count(db, QStringLiteral("select count(*) from (%1 except all %2) d").arg(rows.arg(223), rows.arg(id))), 0);
        // Each copied row needs a new key: a key not above the source's highest is counted as an
        // error.
        QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.%1 where id_base_custo = %2 and id_%1 <= "
                                          "(select max(id_%1) from velqa_cst.%1 where id_base_custo = 223)").arg(t).arg(id)),
                 0);
    }
}

// Production lines belong to a unit: a copy into another unit takes the rest
// of the period but only the lines of the destination.
void tst_DbRoutines::copyIntoAnotherUnit()
{
    const QSqlDatabase db = QSqlDatabase::database();
    // Frees unit 3 from December on, so the copy is allowed. It also removes unit 2's December
    // period, so one found there afterwards could only come from a copy that went to the wrong
    // unit.
    exec(db, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo in (224, 324)"));
    // One line of unit 3 among unit 2's lines of the source period.
    exec(db, QStringLiteral("insert into velqa_cst.base_custo_linha (id_base_custo_linha, id_base_custo, id_linha, mod_linha)"
                            " select 99001, 223, min(id_linha_producao), 1.5 from velqa_pcp.linha_producao"
                            " where codigo_empresa = 3"));
    const qlonglong sourcePrices = count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia"
                                                            " where id_base_custo = 223"));

    // The third argument is the destination; the calls with two arguments copy within the source's
    // own unit.
    exec(db, QStringLiteral("select velqa_cst.pkg_base_custo__copia(223, timestamp '2026-12-01', 3)"));

    const qlonglong id = scalar(db, QStringLiteral("select id_base_custo from velqa_cst.base_custo where id_unidade = 3"
                                                   " and data_inicial = '2026-12-01' and data_final is null")).toLongLong();
    QVERIFY(id > 1024);
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo where id_unidade = 2"
                                      " and data_inicial = '2026-12-01'")), 0);
    // Lists company and value of each copied line. Just the line added above belongs to unit 3, so
    // a single "3:1.5" is right, and any line of unit 2 would lengthen the text. trim_scale
    // removes trailing zeros, so the column's number of decimals does not matter.
    QCOMPARE(scalar(db, QStringLiteral("select string_agg(lp.codigo_empresa || ':' || trim_scale(bl.mod_linha), ',')"
                                       " from velqa_cst.base_custo_linha bl join velqa_pcp.linha_producao lp"
                                       " on lp.id_linha_producao = bl.id_linha where bl.id_base_custo = %1").arg(id))
                 .toString(), QStringLiteral("3:1.5"));
    // Prices belong to products, not to a unit's lines, so all of them must arrive.
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia where id_base_custo = %1")
                           .arg(id)), sourcePrices);
}

void tst_DbRoutines::importMergesTheStagedPrices_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("prices");
    QTest::addColumn<QString>("untouched");

    // Updating keeps the 60 prices and adds product 3300, which makes 61. Product 3 is not staged
    // and keeps its price.
    QTest::newRow("update") << "A" << 61 << "3=11.61";
    // Overwriting leaves just the staged products. Four rows name three of them, so 3 prices
    // remain and product 3 has none.
    QTest::newRow("overwrite") << "S" << 3 << "";
}

// Period 224 holds 60 prices, among them products 1, 3 and 51; product 3300
// has none there. Product 1 is staged twice: its last price counts.
void tst_DbRoutines::importMergesTheStagedPrices()
{
    QFETCH(QString, operation);
    QFETCH(int, prices);
    QFETCH(QString, untouched);
    const QSqlDatabase db = QSqlDatabase::database();
    // Gives product 3 a known price, so that the check at the end can tell an untouched price from
    // a replaced one.
    exec(db, QStringLiteral("update velqa_cst.base_custo_referencia set preco_unitario = 11.61 "
                            "where id_base_custo = 224 and id_produto = 3"));
    exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    // The rows go in one statement at a time, which gives the two prices of product 1 an order:
    // 10.00 first, 12.34 last.
    for (const char *row : {"(1, 10.00)", "(51, 20.00)", "(3300, 5.00)", "(1, 12.34)"})
        exec(db, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp (id_produto, preco_unitario) values %1")
                     .arg(QLatin1String(row)));
    // Counted before the import and again after it, to show that overwriting one period does not
    // delete from the others.
    const qlonglong otherPeriods = count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia "
                                                            "where id_base_custo <> 224"));

    exec(db, QStringLiteral("select velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('%1', 224)")
                 .arg(operation));

    // Gives product=price pairs in product order, with trailing zeros removed: 20.00 reads "20".
    // Products without a price are left out, so the result may be empty.
    const QString price = QStringLiteral("select coalesce(string_agg(id_produto || '=' || trim_scale(preco_unitario), ',' "
                                         "order by id_produto), '') from velqa_cst.base_custo_referencia "
                                         "where id_base_custo = 224 and id_produto in (%1)");
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia where id_base_custo = 224")),
             prices);
    QCOMPARE(scalar(db, price.arg(QStringLiteral("1, 51, 3300"))).toString(), QStringLiteral("1=12.34,51=20,3300=5"));
    QCOMPARE(scalar(db, price.arg(3)).toString(), untouched);
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia where id_base_custo <> 224")),
             otherPeriods);
}

void tst_DbRoutines::routinesRefuseWhatTheyCannotDo_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");

    QTest::newRow("copy into a running period")
        << "velqa_cst.pkg_base_custo__copia(223, '2026-11-15')"
        << "A unidade 2 já tem período de custeio em 15/11/2026 ou depois (o período iniciado em 01/11/2026, encerrado em 30/11/2026)";
    // The new start lies after the open period's start, but a period without an end covers every
    // later day. The refusal must say that it is still open.
    QTest::newRow("copy while the unit has an open period")
        << "velqa_cst.pkg_base_custo__copia(223, '2027-01-01')"
        << "o período iniciado em 01/12/2026, ainda aberto";
    QTest::newRow("copy of no period") << "velqa_cst.pkg_base_custo__copia(99999, '2027-01-01')"
                                       << "O período de custeio 99999 não existe";
    QTest::newRow("copy into no unit") << "velqa_cst.pkg_base_custo__copia(223, '2027-01-01', 99)"
                                       << "A unidade 99 não é uma unidade de custeio";
    // The message names unit 3: the dates are checked against the destination's periods, not the
    // source's.
    QTest::newRow("copy into a running period of another unit")
        << "velqa_cst.pkg_base_custo__copia(223, '2026-11-15', 3)"
        << "A unidade 3 já tem período de custeio em 15/11/2026 ou depois";
    // The period exists, so the letter is the one thing wrong with this call.
    QTest::newRow("import with an unknown operation")
        << "velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('X', 224)"
        << "Operação de importação inválida: X";
    QTest::newRow("import into no period")
        << "velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('S', 99999)"
        << "O período de custeio 99999 não existe";
    QTest::newRow("count of an unknown kind") << "velqa_cst.pkg_base_custo__qtde_custeio(2, '2026-11-01', null, 'X')"
                                              << "Tipo de custeio inválido: X";
}

void tst_DbRoutines::routinesRefuseWhatTheyCannotDo()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    const QSqlDatabase db = QSqlDatabase::database();
    // Gives the import something to write, so that a refused call that had already started would
    // show in the price count.
    exec(db, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (3300, 1)"));
    // Joins the numbers of periods and of prices into one text, taken before and after the call,
    // so one comparison shows that no row was added or removed.
    const QString state = QStringLiteral("select (select count(*) from velqa_cst.base_custo) || '/' || "
                                         "(select count(*) from velqa_cst.base_custo_referencia)");
    const QString before = scalar(db, state).toString();

    const QSqlError error = tryExec(db, QStringLiteral("select %1").arg(call));

    // Looks for the message inside the error, since the driver adds text of its own around it.
    QVERIFY2(error.text().contains(message), qPrintable(error.text()));
    QCOMPARE(scalar(db, state).toString(), before);
}

// Needs no display, but an application object must exist for Qt to load the PostgreSQL driver
// plugin.
QTEST_GUILESS_MAIN(tst_DbRoutines)
#include "tst_dbroutines.moc"
