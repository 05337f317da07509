// The database the module runs on: its tables and columns, keys and foreign
// keys, privileges, the session-private tables and the loader.

#include "TestDatabase.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace testsupport;

// Runs plain SQL against a PostgreSQL database built anew from the demo template and judges the
// outcome by row counts, read-back values and SQLSTATE codes. Data-driven tests take their
// statements from the matching _data function, so a new table or rule usually needs just one more
// row there. Most tests work through the default connection; those about privileges or session
// privacy open a second, named one beside it. Expected counts and keys such as period 223 or group
// 4 come from the demo data, so a change to that data can break tests without any change to the
// schema.
class tst_DbSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and, for data-driven ones, before each data
    // row. Deletes, updates and used-up sequence values therefore never reach the next case, and
    // tests may change demo rows without restoring them.
    void init() { TestDatabase::fresh(Template::Demo); }
    // Runs after a failed case too, so connections a test opened and left when a check returned
    // early are not its own concern.
    void cleanup() { TestDatabase::dropAll(); }

    // Qt Test pairs functions by name: moduleTable_data fills the rows, then moduleTable runs once
    // per row. Renaming one without the other breaks the pairing, and QFETCH would find no data.
    void moduleTable_data();
    void moduleTable();
    void sequencesStartAfterTheDemoKeys_data();
    void sequencesStartAfterTheDemoKeys();
    void periodDetailsGoWithThePeriod();
    void distributionGoesWithItsGroup();
    void referencedRowsCannotBeDeleted_data();
    void referencedRowsCannotBeDeleted();
    void rulesOfThePeriodTables_data();
    void rulesOfThePeriodTables();
    void privilegesOfTheModuleRole_data();
    void privilegesOfTheModuleRole();
    void sessionTableIsPrivateToEachSession();
    void rowsOfEndedSessionsAreRemoved();
    void stagedPricesArePrivateToEachSession();
    void loadingTwiceIsRefused();
};

// Each row names a table, the columns that must exist in it and whether the demo data must have
// filled it. Extra columns in the database go unnoticed; a renamed or dropped one fails. With
// demoRows false the row count is not looked at, so such a table may be empty or not.
void tst_DbSchema::moduleTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("demoRows");

    QTest::newRow("base_custo") << "velqa_cst.base_custo"
        << "id_base_custo, id_unidade, id_unidade_abate, periodo, dias_producao, mod_abate, cif_abate, mod_miudos, "
           "cif_miudos, mod_desossa, cif_desossa, frete, frete_exportacao, despesa_exportacao, administrativo, "
           "margem_seguranca, frete_compra, comissao_compra, aproveitamento_abate, aproveitamento_desossa, "
           "rastreabilidade, mod_tendal, cif_tendal, mod_subproduto, cif_subproduto, seguro_carga, processo_exportacao, "
           "data_inicial, data_final, mod_industrializado, cif_industrializado, preco_medio_inicial, preco_medio_final, "
           "mod_revenda, cif_revenda, criterio_mp, criterio_mod, criterio_cif, criterio_data_op, criterio_rateio, "
           "criterio_receita, criterio_miudos, criterio_apuracao_abate, validacao_acerto_pendente, modo_custo_indireto, "
           "dias_producao_abate, dias_producao_revenda, exibe_rendimento_abate, custo_embalagem, tipo_fechamento, "
           "data_apuracao, usuario_apuracao" << true;
    QTest::newRow("base_custo_linha") << "velqa_cst.base_custo_linha"
        << "id_base_custo_linha, id_base_custo, id_linha, mod_linha, cif_linha, dias_producao_linha, administrativo" << true;
    QTest::newRow("base_custo_mercado") << "velqa_cst.base_custo_mercado"
        << "id_mercado, id_base_custo, id_base_custo_mercado, icms, pis_cofins, outros_tributos, frete, seguro_carga, "
           "despesa_exportacao, processo_exportacao, comissao" << true;
    QTest::newRow("produto_mercado") << "velqa_cst.produto_mercado"
        << "id_produto_mercado, id_produto, id_mercado, icms_deb, icms_cre, comissao, pis_cofins, incluir_frete, "
           "incluir_administracao, id_ficha_tecnica, rendimento_padrao, outros_tributos, frete, id_base_custo, "
           "despesa_exportacao, processo_exportacao, mod, cif, administrativo, criterio_receita, criterio_rateio" << true;
    QTest::newRow("base_custo_grupo") << "velqa_cst.base_custo_grupo"
        << "id_base_custo_grupo, id_base_custo, id_mercado, codigo_familia, codigo_grupo, icms_deb, icms_cre, "
           "pis_cofins, outros_tributos, frete, despesa_exportacao, processo_exportacao, comissao, mod, cif, "
           "administrativo, criterio_rateio, criterio_receita" << true;
    QTest::newRow("base_custo_uf") << "velqa_cst.base_custo_uf"
        << "id_base_custo_uf, id_base_custo, uf, aproveitamento_credito" << true;
    QTest::newRow("base_custo_referencia") << "velqa_cst.base_custo_referencia"
        << "id_base_custo_referencia, id_base_custo, id_produto, preco_unitario" << true;
    QTest::newRow("base_custo_referencia_tmp") << "velqa_cst.base_custo_referencia_tmp"
        << "id_produto, preco_unitario" << false;
    QTest::newRow("grupo_rateio") << "velqa_cst.grupo_rateio"
        << "id_grupo_rateio, descricao, codigo_conta_contabil, metodo_rateio, unidade_medida, ordem_calculo, "
           "situacao, usuario_fechamento, percentual_distribuir" << true;
    QTest::newRow("grupo_rateio_distribuicao") << "velqa_cst.grupo_rateio_distribuicao"
        << "id_grupo_rateio_distribuicao, id_grupo_rateio, id_unidade, codigo_objeto_custo, valor_distribuicao" << true;
    QTest::newRow("unidade") << "velqa_cst.unidade"
        << "id_unidade, codigo_unidade, descricao, tnsnames, dblink, u_abate_suino, u_abate_bovino, "
           "u_industrializado, u_revenda" << true;
    QTest::newRow("parametros") << "velqa_cst.parametros"
        << "id_unidade, id_produto_sebo, id_produto_osso, aproveitamento, aproveitamento_rateio, preco_medio_metodo, "
           "data_inicio_sistema, analise_condenacoes" << true;
    QTest::newRow("mercado") << "velqa_cst.mercado" << "id_mercado, descricao" << true;
    QTest::newRow("linha_industrial") << "velqa_cst.linha_industrial" << "id_linha" << true;
    QTest::newRow("empresa") << "velqa_fis.empresa"
        << "codigo_empresa, razao_social, usa_plano_contas_espelho, logotipo" << true;
    QTest::newRow("filial") << "velqa_fis.filial"
        << "codigo_empresa, codigo_empresa_filial, codigo_filial, ativo, coligada" << true;
    QTest::newRow("conta_contabil") << "velqa_fis.conta_contabil"
        << "codigo_conta_contabil, codigo_empresa, conta, descricao, classificacao, tipo_classificacao, "
           "natureza_custo, ativa, codigo_conta_resultado, codigo_grupo_empenho, codigo_conta_destino, "
           "id_plano_contas_referencial" << true;
    QTest::newRow("plano_contas_referencial") << "velqa_fis.plano_contas_referencial"
        << "id_plano_contas_referencial" << true;
    QTest::newRow("grupo_empenho") << "velqa_ger.grupo_empenho" << "codigo_grupo_empenho" << true;
    QTest::newRow("regiao_uf") << "velqa_fis.regiao_uf" << "codigo_regiao_uf, descricao" << true;
    QTest::newRow("inconsistencia_contabilizacao") << "velqa_fis.inconsistencia_contabilizacao"
        << "codigo_empresa, data, chave, especie, documento, descricao_erro" << false;
    QTest::newRow("objeto_custo") << "velqa_ger.objeto_custo"
        << "codigo_objeto_custo, descricao, classificacao, tipo_custo, id_grupo_rateio, ativo" << true;
    QTest::newRow("linha_producao") << "velqa_pcp.linha_producao"
        << "id_linha_producao, descricao, codigo_empresa, codigo_objeto_custo" << true;
    // The schema is part of the row name here because velqa_mat has tables called grupo and
    // familia as well, and rows with equal names could not be told apart in the test output.
    QTest::newRow("pcp.grupo") << "velqa_pcp.grupo" << "id_grupo, descricao, id_familia" << true;
    QTest::newRow("pcp.familia") << "velqa_pcp.familia" << "id_familia, descricao" << true;
    QTest::newRow("produto") << "velqa_ven.produto"
        << "sequencial_produto, codigo_produto, descricao, id_grupo" << true;
    QTest::newRow("v_produto") << "velqa_ven.v_produto"
        << "sequencial_produto, codigo_familia, familia, codigo_grupo, grupo, sequencial_grupo_icms, ativo" << true;
    QTest::newRow("item_grupo_icms") << "velqa_ven.item_grupo_icms"
        << "sequencial_grupo_icms, destino, sequencial_categoria_pedido, aliquota" << true;
    QTest::newRow("categoria_pedido") << "velqa_ven.categoria_pedido"
        << "sequencial_categoria_pedido, descricao, ativa" << true;
    QTest::newRow("mat.familia") << "velqa_mat.familia" << "codigo_familia, nome" << true;
    QTest::newRow("mat.grupo") << "velqa_mat.grupo" << "codigo_familia, codigo_grupo, nome" << true;
    QTest::newRow("config_velqa") << "velqa.config_velqa" << "*" << true;
    QTest::newRow("velqa_session") << "velqa.velqa_session" << "name, c_value, n_value" << false;
    // The only name without a schema: it has to be found through the connection's search path, so
    // this row also covers that setting.
    QTest::newRow("dual") << "dual" << "*" << true;
}

void tst_DbSchema::moduleTable()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(bool, demoRows);
    const QSqlDatabase db = QSqlDatabase::database();

    // With limit 0 the server still resolves the table and every column name, so a missing one
    // gives an error, but no row is fetched. The two-argument arg() fills both places in one pass.
    const QSqlError error = tryExec(db, QStringLiteral("select %1 from %2 limit 0").arg(columns, table));
    QVERIFY2(!error.isValid(), qPrintable(error.text()));
    if (demoRows)
        QVERIFY(count(db, QStringLiteral("select count(*) from %1").arg(table)) > 0);
}

void tst_DbSchema::sequencesStartAfterTheDemoKeys_data()
{
    // Every table listed must follow one naming pattern, since the test builds its SQL from the
    // table name alone: for base_custo_uf the sequence is sq_base_custo_uf and the key column
    // id_base_custo_uf.
    QTest::addColumn<QString>("table");
    for (const char *t : {"base_custo", "base_custo_linha", "base_custo_mercado", "produto_mercado", "base_custo_grupo",
                          "base_custo_uf", "base_custo_referencia", "grupo_rateio", "grupo_rateio_distribuicao"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

// A new row takes its key from velqa_cst.sq_<table>: it must not collide with
// the keys the demo data already uses.
void tst_DbSchema::sequencesStartAfterTheDemoKeys()
{
    QFETCH(QString, table);
    const QSqlDatabase db = QSqlDatabase::database();
    const qlonglong next = count(db, QStringLiteral("select nextval('velqa_cst.sq_%1')").arg(table));
    const qlonglong used = count(db, QStringLiteral("select max(id_%1) from velqa_cst.%1").arg(table));
    // The comparison is strict because an equal value would already collide: with 18 as the
    // highest key in use, a next key of 18 fails and 19 passes. nextval uses up the value it
    // returns, which does no harm in a database made for this one row.
    QVERIFY2(next > used, qPrintable(QStringLiteral("next key %1, highest key in use %2").arg(next).arg(used)));
}

// Deletes one period and expects the foreign keys to take its rows in six detail tables along,
// without separate deletes.
void tst_DbSchema::periodDetailsGoWithThePeriod()
{
    const QSqlDatabase db = QSqlDatabase::database();
    const QStringList details = {"base_custo_linha", "base_custo_mercado", "produto_mercado", "base_custo_grupo",
                                 "base_custo_uf", "base_custo_referencia"};
    // Counts the rows of period 223 in one detail table. It queries afresh on each call, so the
    // same helper serves before and after the delete.
    const auto rowsOf = [&](const QString &table) {
        return count(db, QStringLiteral("select count(*) from velqa_cst.%1 where id_base_custo = 223").arg(table));
    };
    // Each detail table must hold rows of the period first; otherwise the zero counts after the
    // delete would prove nothing about the cascade.
    for (const QString &t : details)
        QVERIFY2(rowsOf(t) > 0, qPrintable(t));

    exec(db, QStringLiteral("delete from velqa_cst.base_custo where id_base_custo = 223"));

    for (const QString &t : details)
        QCOMPARE(rowsOf(t), 0);
    // Rows of other periods must survive. Without this check, a delete that emptied the whole
    // table would pass as well.
    QVERIFY(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia")) > 0);
}

// Distribution rows are removed with their group, whereas cost objects that name a group block its
// deletion. The test has to undo the second kind of reference before it can show the first.
void tst_DbSchema::distributionGoesWithItsGroup()
{
    const QSqlDatabase db = QSqlDatabase::database();
    // Detaches the cost objects from group 4. While any of them still points to it, the delete
    // below is refused with a foreign key error, as the case "group named by cost objects" shows
    // for group 1.
    exec(db, QStringLiteral("update velqa_ger.objeto_custo set id_grupo_rateio = null where id_grupo_rateio = 4"));
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.grupo_rateio_distribuicao where id_grupo_rateio = 4")), 3);

    exec(db, QStringLiteral("delete from velqa_cst.grupo_rateio where id_grupo_rateio = 4"));

    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.grupo_rateio_distribuicao where id_grupo_rateio = 4")), 0);
    // The demo data holds 18 distribution rows: 3 belong to group 4 and go with it, the other 15
    // must stay. Adding a distribution to the demo data means adjusting this number, or the 3
    // above.
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.grupo_rateio_distribuicao")), 15);
}

// Each row pairs a delete with a query that counts the same record by its key. The key must exist
// in the demo data and be referenced there: a delete that matches nothing succeeds and gives no
// error code to compare.
void tst_DbSchema::referencedRowsCannotBeDeleted_data()
{
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("stillThere");

    QTest::newRow("group named by cost objects")
        << "delete from velqa_cst.grupo_rateio where id_grupo_rateio = 1"
        << "select count(*) from velqa_cst.grupo_rateio where id_grupo_rateio = 1";
    QTest::newRow("unit with periods")
        << "delete from velqa_cst.unidade where id_unidade = 5"
        << "select count(*) from velqa_cst.unidade where id_unidade = 5";
    QTest::newRow("account of a group")
        << "delete from velqa_fis.conta_contabil where codigo_conta_contabil = 1037"
        << "select count(*) from velqa_fis.conta_contabil where codigo_conta_contabil = 1037";
    QTest::newRow("market of periods")
        << "delete from velqa_cst.mercado where id_mercado = 4"
        << "select count(*) from velqa_cst.mercado where id_mercado = 4";
    QTest::newRow("product with reference prices")
        << "delete from velqa_ven.produto where sequencial_produto = 2"
        << "select count(*) from velqa_ven.produto where sequencial_produto = 2";
    QTest::newRow("cost object in a distribution")
        << "delete from velqa_ger.objeto_custo where codigo_objeto_custo = 212"
        << "select count(*) from velqa_ger.objeto_custo where codigo_objeto_custo = 212";
    QTest::newRow("line of periods")
        << "delete from velqa_cst.linha_industrial where id_linha = 405"
        << "select count(*) from velqa_cst.linha_industrial where id_linha = 405";
}

void tst_DbSchema::referencedRowsCannotBeDeleted()
{
    QFETCH(QString, remove);
    QFETCH(QString, stillThere);
    const QSqlDatabase db = QSqlDatabase::database();

    const QSqlError error = tryExec(db, remove);

    // 23503 is the SQLSTATE for a foreign key violation. Comparing the code rather than the
    // message keeps the test independent of the server's language, and tells a refusal by the key
    // from a missing privilege or a misspelt name.
    QCOMPARE(error.nativeErrorCode(), QStringLiteral("23503"));
    // The count runs on the same connection after the failed delete. That works because the
    // statement stands alone; inside an open transaction PostgreSQL would reject further queries
    // until a rollback.
    QCOMPARE(count(db, stillThere), 1);
}

// Each statement is meant to break exactly one rule. The codes are 23505 for a duplicate, 23514
// for a failed check, 23503 for a missing referenced row and 23502 for a null in a required
// column. The explicit ids must be unused in the demo data, because a clash on the key itself
// would also give 23505 and hide a missing rule.
void tst_DbSchema::rulesOfThePeriodTables_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("sqlState");

    // Leaving out data_final makes the new period open. The demo data must already have an open
    // period for unit 2, and none starting on 2027-01-01, so that the clash can come only from the
    // open end.
    QTest::newRow("second open period of a unit")
        << "insert into velqa_cst.base_custo (id_base_custo, id_unidade, data_inicial) values (9001, 2, '2027-01-01')"
        << "23505";
    // Here data_final is given, so the rule on open periods cannot be what refuses the row; the
    // shared start date of unit 2 is.
    QTest::newRow("two periods starting on one day")
        << "insert into velqa_cst.base_custo (id_base_custo, id_unidade, data_inicial, data_final) "
           "values (9001, 2, '2026-11-01', '2026-11-15')" << "23505";
    QTest::newRow("end before start")
        << "update velqa_cst.base_custo set data_final = '2026-10-31' where id_base_custo = 223" << "23514";
    QTest::newRow("line twice in a period")
        << "insert into velqa_cst.base_custo_linha (id_base_custo_linha, id_base_custo, id_linha) values (9001, 223, 201)"
        << "23505";
    QTest::newRow("reference price twice in a period")
        << "insert into velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto) "
           "values (900001, 223, 1)" << "23505";
    QTest::newRow("state in small letters")
        << "insert into velqa_cst.base_custo_uf (id_base_custo_uf, id_base_custo, uf) values (9001, 223, 'go')" << "23514";
    // Market 1 and period 223 exist, which leaves product 999999 as the one reference that cannot
    // be resolved.
    QTest::newRow("exception for an unknown product")
        << "insert into velqa_cst.produto_mercado (id_produto_mercado, id_produto, id_mercado, id_base_custo) "
           "values (9001, 999999, 1, 223)" << "23503";
    // The insert omits codigo_conta_contabil, so the column would become null.
    QTest::newRow("group without account")
        << "insert into velqa_cst.grupo_rateio (id_grupo_rateio, ordem_calculo) values (9001, 9)" << "23502";
}

void tst_DbSchema::rulesOfThePeriodTables()
{
    QFETCH(QString, statement);
    QFETCH(QString, sqlState);
    // Only the code is compared, not the constraint's name. A statement the database accepts
    // yields no code and fails the case too.
    QCOMPARE(tryExec(QSqlDatabase::database(), statement).nativeErrorCode(), sqlState);
}

// Some rights are granted per column: on account 1039 the role may change natureza_custo but not
// descricao. For session rows and staged prices it may use the per-session names, while the _dados
// tables that hold the rows of all sessions stay closed to it.
void tst_DbSchema::privilegesOfTheModuleRole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("read periods") << "select count(*) from velqa_cst.base_custo" << true;
    QTest::newRow("write periods") << "update velqa_cst.base_custo set dias_producao = 20 where id_base_custo = 223" << true;
    QTest::newRow("take a key") << "select nextval('velqa_cst.sq_base_custo_uf')" << true;
    QTest::newRow("cost nature") << "update velqa_fis.conta_contabil set natureza_custo = 'I' where codigo_conta_contabil = 1039" << true;
    QTest::newRow("cost object type") << "update velqa_ger.objeto_custo set tipo_custo = 'C' where codigo_objeto_custo = 146" << true;
    QTest::newRow("session rows") << "insert into velqa.velqa_session (name, c_value, n_value) values ('*BDE*X', 'y', 1)" << true;
    QTest::newRow("server routine") << "select velqa.pkg_velqa__get_no_update()" << true;
    QTest::newRow("account description") << "update velqa_fis.conta_contabil set descricao = 'x' where codigo_conta_contabil = 1039" << false;
    QTest::newRow("company") << "update velqa_fis.empresa set razao_social = 'x' where codigo_empresa = 1" << false;
    QTest::newRow("products") << "delete from velqa_ven.produto where sequencial_produto = 3300" << false;
    QTest::newRow("all sessions' rows") << "select count(*) from velqa.velqa_session_dados" << false;
    QTest::newRow("all staged prices") << "select count(*) from velqa_cst.base_custo_referencia_tmp_dados" << false;
}

void tst_DbSchema::privilegesOfTheModuleRole()
{
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    // Connects as the restricted role, because the default connection's wider rights would let the
    // forbidden statements through.
    const QSqlDatabase user = TestDatabase::connect(QStringLiteral("consulta"), QStringLiteral("velqa_demo_consulta"));

    const QSqlError error = tryExec(user, statement);

    QCOMPARE(!error.isValid(), allowed);
    // 42501 means insufficient privilege. Without this check a misspelt column, or a delete
    // stopped by a foreign key, would pass for a correct refusal.
    if (!allowed)
        QCOMPARE(error.nativeErrorCode(), QStringLiteral("42501"));
}

// The host and the module share one session; another session's connection
// parameters stay out of sight, also for a superuser.
void tst_DbSchema::sessionTableIsPrivateToEachSession()
{
    const QSqlDatabase host = QSqlDatabase::database();
    const QSqlDatabase other = TestDatabase::connect(QStringLiteral("other"));
    exec(host, QStringLiteral("insert into velqa.velqa_session values ('*BDE*USER NAME', 'velqa$admin', 1), "
                              "('*BDE*LANGUAGE', '2', 2)"));
    // Uses a name the host has stored as well, so the same parameter must be able to exist once
    // per session with different values.
    exec(other, QStringLiteral("insert into velqa.velqa_session values ('*BDE*LANGUAGE', '3', 1)"));

    QCOMPARE(count(host, QStringLiteral("select count(*) from velqa.velqa_session")), 2);
    QCOMPARE(scalar(other, QStringLiteral("select string_agg(name || '=' || c_value, ',') from velqa.velqa_session"))
                 .toString(), QStringLiteral("*BDE*LANGUAGE=3"));

    // The pattern matches the host's rows too; only the caller's own row may go. The host's
    // values, read back in n_value order, must still be "velqa$admin,2".
    exec(other, QStringLiteral("delete from velqa.velqa_session where name like '*BDE*%'"));
    QCOMPARE(count(other, QStringLiteral("select count(*) from velqa.velqa_session")), 0);
    QCOMPARE(scalar(host, QStringLiteral("select string_agg(c_value, ',' order by n_value) from velqa.velqa_session"))
                 .toString(), QStringLiteral("velqa$admin,2"));

    // An update without a where clause, from a session that has no rows left, must change nothing
    // for the host.
    exec(other, QStringLiteral("update velqa.velqa_session set c_value = 'x'"));
    QCOMPARE(count(host, QStringLiteral("select count(*) from velqa.velqa_session where c_value = 'x'")), 0);
}

// Rows of a closed session stay in the _dados tables until another session writes its first
// session row; that insert clears them out.
void tst_DbSchema::rowsOfEndedSessionsAreRemoved()
{
    const QSqlDatabase db = QSqlDatabase::database();
    {
        // The block ends the life of this handle together with the connection, so nothing in the
        // test keeps the session open.
        QSqlDatabase ended = TestDatabase::connect(QStringLiteral("ended"));
        exec(ended, QStringLiteral("insert into velqa.velqa_session values ('*BDE*LANGUAGE', '2', 1)"));
        exec(ended, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 9.5)"));
        ended.close();
    }
    // The server ends a session some time after the client closes it, so this polls until the only
    // connection to the database is the one asking. Going on too early could find the old session
    // still alive and its rows rightly kept.
    QTRY_COMPARE(count(db, QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()")), 1);
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa.velqa_session_dados")), 1);

    exec(db, QStringLiteral("insert into velqa.velqa_session values ('*BDE*LANGUAGE', '1', 1)"));

    // One row was left over and one has just been added: a count of 1 instead of 2 shows that the
    // old one is gone.
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa.velqa_session_dados")), 1);
    // The insert touched only velqa_session, yet the staged prices of the ended session must be
    // cleared as well.
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia_tmp_dados")), 0);
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa.sessao_registrada")), 1);
}

// Two imports at once: each session empties and fills its own staging rows,
// and each period receives only the prices its user staged.
void tst_DbSchema::stagedPricesArePrivateToEachSession()
{
    const QSqlDatabase first = QSqlDatabase::database();
    const QSqlDatabase second = TestDatabase::connect(QStringLiteral("second"));
    exec(first, QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    exec(first, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 11.11)"));
    // The order matters: this delete comes after the first session has staged a price. If the
    // staging rows were shared, 11.11 would be lost here and the count of 2 below would fail.
    exec(second, QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    exec(second, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (1, 22.22)"));
    exec(second, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (51, 33.33)"));
    // The first session stages again after the second has filled its rows, so the two imports
    // truly overlap. Both hold product 1, at 11.11 and 22.22, which would expose any mixing of
    // prices.
    exec(first, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp values (101, 44.44)"));

    QCOMPARE(count(first, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia_tmp")), 2);
    QCOMPARE(count(second, QStringLiteral("select count(*) from velqa_cst.base_custo_referencia_tmp")), 2);

    exec(first, QStringLiteral("select velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('S', 1024)"));
    exec(second, QStringLiteral("select velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('S', 224)"));

    // Joins all reference prices of a period into one string, so a missing price, a foreign one or
    // a leftover shows in a single comparison. Sorting by product makes the text predictable, and
    // the stored prices come back with four decimals: 11.11 reads 11.1100.
    const QString prices = QStringLiteral("select string_agg(id_produto || '=' || preco_unitario, ',' order by id_produto) "
                                          "from velqa_cst.base_custo_referencia where id_base_custo = %1");
    QCOMPARE(scalar(first, prices.arg(1024)).toString(), QStringLiteral("1=11.1100,101=44.4400"));
    // Reads the second session's result through the first connection: staged rows are private, but
    // imported prices are visible to everyone.
    QCOMPARE(scalar(first, prices.arg(224)).toString(), QStringLiteral("1=22.2200,51=33.3300"));
}

// Runs the real load script against a database that is already filled and checks its exit code,
// its message and that the data stays as it was.
void tst_DbSchema::loadingTwiceIsRefused()
{
    const QSqlDatabase db = QSqlDatabase::database();
    // Marks a demo row with a text the loader would not write, so a reload that put the demo data
    // back would be noticed even if the row counts stayed equal.
    exec(db, QStringLiteral("update velqa_cst.mercado set descricao = 'Mercado Interno (alterado)' where id_mercado = 1"));
    const qlonglong products = count(db, QStringLiteral("select count(*) from velqa_ven.produto"));

    QProcess load;
    // QProcess replaces the whole environment of the child, so the current one is copied first;
    // otherwise the script would lose PATH and any connection settings. PGDATABASE then points
    // PostgreSQL's client tools to this test's own database.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), TestDatabase::currentName());
    load.setProcessEnvironment(env);
    load.start(QStringLiteral(VELQA_SOURCE_DIR "/scripts/load-db"), {QStringLiteral("--demo")});
    // Also false when the script cannot be started or runs longer than 60 seconds, so the exit
    // code below is read only from a finished process.
    QVERIFY(load.waitForFinished(60000));

    QCOMPARE(load.exitCode(), 3);
    QVERIFY2(load.readAllStandardError().contains("already holds the VELQA schema; nothing was changed"),
             "load-db must say why it changes nothing");
    QCOMPARE(count(db, QStringLiteral("select count(*) from velqa_ven.produto")), products);
    QCOMPARE(scalar(db, QStringLiteral("select descricao from velqa_cst.mercado where id_mercado = 1")).toString(),
             QStringLiteral("Mercado Interno (alterado)"));
}

// Creates a QCoreApplication instead of a GUI one, so the tests run without a display. The moc
// include below is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_DbSchema)
#include "tst_dbschema.moc"
