// The reference-price import of 50,000 rows into period 100025 of the scale
// data (which holds the prices of products 1000001-1050000; the file brings
// 1025001-1075000: half updated, half new), 'A' and 'S':
//   subject:  what the module sends: empty the staging rows, stage the 50,000
//             rows through the data layer in one statement, and the block
//             calling importa_base_custo_referencia with its commit;
//   baseline: PostgreSQL's COPY of the same rows into a plain table, then a
//             plain set-based merge (update the existing, insert the new; or
//             delete all and insert) committed in one transaction.
// Runs alternate; the period's prices are put back as loaded before each.

#include "BenchSupport.h"

#include "Database.h"
#include "Param.h"
#include "Query.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace {

constexpr int rows = 50000;
constexpr int runs = 5;
constexpr int firstProduct = 1025001;

double price(int i) { return 5 + (i * 7919 % 4000) / 100.0 + 0.25; }

void reset(QSqlDatabase &db)
{
    bench::exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia where id_base_custo = 100025"));
    bench::exec(db, QStringLiteral(
        "insert into velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)"
        " select nextval('velqa_cst.sq_base_custo_referencia'), 100025, 1000000 + i, round(5 + (i * 7919 % 4000) / 100.0, 2)"
        " from generate_series(1, 50000) as i"));
}

double subject(char operation)
{
    const bench::Stopwatch watch;
    {
        data::Query empty;
        empty.setDatabaseName(QStringLiteral("data_base"));
        empty.setSql({QStringLiteral("begin"), QStringLiteral("  delete from VELQA_CST.BASE_CUSTO_REFERENCIA_TMP;"),
                      QStringLiteral("  commit;"), QStringLiteral("end;")});
        empty.execSql();
    }
    {
        QString ids = QStringLiteral("{"), prices = QStringLiteral("{");
        ids.reserve(rows * 9);
        prices.reserve(rows * 8);
        for (int i = 0; i < rows; ++i) {
            if (i) {
                ids += u',';
                prices += u',';
            }
            ids += QString::number(firstProduct + i);
            prices += QString::number(price(i), 'f', 2);
        }
        data::Query stage;
        stage.setDatabaseName(QStringLiteral("data_base"));
        stage.setSql({QStringLiteral("insert into VELQA_CST.BASE_CUSTO_REFERENCIA_TMP (ID_PRODUTO, PRECO_UNITARIO)"),
                      QStringLiteral("select * from unnest(cast(:ids as numeric[]), cast(:precos as numeric[]))")});
        stage.paramByName(QStringLiteral("ids")).setAsString(ids + u'}');
        stage.paramByName(QStringLiteral("precos")).setAsString(prices + u'}');
        stage.execSql();
    }
    {
        data::Query merge;
        merge.setDatabaseName(QStringLiteral("Data_base"));
        merge.setSql({QStringLiteral("begin"),
                      QStringLiteral("  VELQA_CST.PKG_BASE_CUSTO_REFERENCIA.IMPORTA_BASE_CUSTO_REFERENCIA(:p_operacao, "
                                     ":p_id_base_custo);"),
                      QStringLiteral("  commit;"), QStringLiteral("end;")});
        merge.paramByName(QStringLiteral("p_operacao")).setAsString(QString(QLatin1Char(operation)));
        merge.paramByName(QStringLiteral("p_id_base_custo")).setAsFloat(100025);
        merge.execSql();
    }
    return watch.seconds();
}

void check(PGconn *conn, PGresult *result, ExecStatusType expected)
{
    if (PQresultStatus(result) != expected) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    PQclear(result);
}

double baseline(QSqlDatabase &db, char operation)
{
    const QVariant handle = db.driver()->handle();
    auto *conn = *static_cast<PGconn *const *>(handle.constData());
    const bench::Stopwatch watch;
    bench::exec(db, QStringLiteral("truncate bench_copia"));
    QByteArray text;
    text.reserve(rows * 18);
    for (int i = 0; i < rows; ++i)
        text += QByteArray::number(firstProduct + i) + '\t' + QByteArray::number(price(i), 'f', 2) + '\n';
    check(conn, PQexec(conn, "copy bench_copia (id_produto, preco_unitario) from stdin"), PGRES_COPY_IN);
    if (PQputCopyData(conn, text.constData(), int(text.size())) != 1 || PQputCopyEnd(conn, nullptr) != 1) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    check(conn, PQgetResult(conn), PGRES_COMMAND_OK);
    while (PGresult *rest = PQgetResult(conn))
        PQclear(rest);

    bench::exec(db, QStringLiteral("begin"));
    if (operation == 'S') {
        bench::exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia where id_base_custo = 100025"));
    } else {
        bench::exec(db, QStringLiteral("update velqa_cst.base_custo_referencia r set preco_unitario = c.preco_unitario"
                                       " from bench_copia c where r.id_base_custo = 100025 and r.id_produto = c.id_produto"));
    }
    bench::exec(db, QStringLiteral(
        "insert into velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)"
        " select nextval('velqa_cst.sq_base_custo_referencia'), 100025, c.id_produto, c.preco_unitario from bench_copia c"
        " where not exists (select 1 from velqa_cst.base_custo_referencia r"
        "                    where r.id_base_custo = 100025 and r.id_produto = c.id_produto)"));
    bench::exec(db, QStringLiteral("commit"));
    return watch.seconds();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QSqlDatabase db = bench::connect();
    data::Database database(QStringLiteral("Data_Base"));
    database.attach(db);
    bench::exec(db, QStringLiteral("create temp table bench_copia (id_produto numeric(10), preco_unitario numeric(15,4))"));

    for (const char operation : {'A', 'S'}) {
        const auto pairs = bench::paired(
            runs,
            [&] {
                reset(db);
                return baseline(db, operation);
            },
            [&] {
                reset(db);
                return subject(operation);
            });
        const QByteArray name = QByteArrayLiteral("db_import_50k_") + operation;
        bench::figure(name + "_copy_merge", bench::medianBaseline(pairs), "s");
        bench::figure(name, bench::medianSubject(pairs), "s");
        bench::target(name + "_vs_copy_merge", bench::medianRatio(pairs), "x", 3, 2, "median of paired runs");
    }
    reset(db);
    bench::exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    return 0;
}
