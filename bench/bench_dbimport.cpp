// The reference-price import of a sheet of 50,000 rows into period 100025 of
// the scale data (which holds the prices of products 1000001-1050000; the
// sheet brings 1025001-1075000: half updated, half new), 'A' and 'S':
//   subject:  the import as the dialog runs it, costing::importMarketPrices:
//             empty the staging rows, read the sheet (a csv file written
//             once), resolve the product codes, stage the rows and call
//             importa_base_custo_referencia with its commit;
//   baseline: PostgreSQL's COPY of the same file into a plain table, then a
//             plain set-based merge (the codes resolved by a join; update the
//             existing and insert the new, or delete all and insert)
//             committed in one transaction.
// Runs alternate; the period's prices are put back as loaded before each.

#include "BenchSupport.h"

#include "Database.h"
#include "MarketPriceImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace {

constexpr int rows = 50000;
constexpr int runs = 5;
constexpr int firstProduct = 1025001;
constexpr double period = 100025;

//! The sheet as a user saves it from a spreadsheet program: titles, then
//! code, description and price with a decimal comma, ';' between them.
QByteArray sheet()
{
    QByteArray text = "CODIGO;PRODUTO;PRECO\n";
    text.reserve(rows * 40);
    for (int i = 0; i < rows; ++i) {
        const double price = 5 + (i * 7919 % 4000) / 100.0 + 0.25;
        text += QByteArray::number(firstProduct + i) + ";Produto " + QByteArray::number(firstProduct + i) + ';'
              + QByteArray::number(price, 'f', 2).replace('.', ',') + '\n';
    }
    return text;
}

void reset(QSqlDatabase &db)
{
    bench::exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia where id_base_custo = 100025"));
    bench::exec(db, QStringLiteral(
        "insert into velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)"
        " select nextval('velqa_cst.sq_base_custo_referencia'), 100025, 1000000 + i, round(5 + (i * 7919 % 4000) / 100.0, 2)"
        " from generate_series(1, 50000) as i"));
}

double subject(const QString &path, char operation)
{
    const bench::Stopwatch watch;
    const costing::ImportResult result = costing::importMarketPrices(path, period, QLatin1Char(operation));
    const double seconds = watch.seconds();
    if (result.rowsRead != rows || result.staged != rows || !result.merged) {
        std::fprintf(stderr, "bench: the import read %d rows, staged %d, merged %d\n", result.rowsRead,
                     result.staged, int(result.merged));
        std::exit(1);
    }
    return seconds;
}

void check(PGconn *conn, PGresult *result, ExecStatusType expected)
{
    if (PQresultStatus(result) != expected) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    PQclear(result);
}

double baseline(QSqlDatabase &db, const QString &path, char operation)
{
    const QVariant handle = db.driver()->handle();
    auto *conn = *static_cast<PGconn *const *>(handle.constData());
    const bench::Stopwatch watch;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(file.errorString()));
        std::exit(1);
    }
    const QByteArray text = file.readAll();
    bench::exec(db, QStringLiteral("truncate bench_copia"));
    check(conn, PQexec(conn, "copy bench_copia from stdin with (format csv, delimiter ';', header)"), PGRES_COPY_IN);
    if (PQputCopyData(conn, text.constData(), int(text.size())) != 1 || PQputCopyEnd(conn, nullptr) != 1) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    check(conn, PQgetResult(conn), PGRES_COMMAND_OK);
    while (PGresult *rest = PQgetResult(conn))
        PQclear(rest);

    const QString rowsRead = QStringLiteral(
        "(select p.sequencial_produto as id_produto, replace(c.preco, ',', '.')::numeric as preco_unitario"
        " from bench_copia c join velqa_ven.produto p on p.codigo_produto = c.codigo)");
    bench::exec(db, QStringLiteral("begin"));
    if (operation == 'S') {
        bench::exec(db, QStringLiteral("delete from velqa_cst.base_custo_referencia where id_base_custo = 100025"));
    } else {
        bench::exec(db, QStringLiteral("update velqa_cst.base_custo_referencia r set preco_unitario = c.preco_unitario"
                                       " from %1 c where r.id_base_custo = 100025 and r.id_produto = c.id_produto")
                            .arg(rowsRead));
    }
    bench::exec(db, QStringLiteral(
        "insert into velqa_cst.base_custo_referencia (id_base_custo_referencia, id_base_custo, id_produto, preco_unitario)"
        " select nextval('velqa_cst.sq_base_custo_referencia'), 100025, c.id_produto, c.preco_unitario from %1 c"
        " where not exists (select 1 from velqa_cst.base_custo_referencia r"
        "                    where r.id_base_custo = 100025 and r.id_produto = c.id_produto)").arg(rowsRead));
    bench::exec(db, QStringLiteral("commit"));
    return watch.seconds();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QSqlDatabase db = bench::connect();
    data::Database database(QStringLiteral("Data_Base"));
    database.attach(db);
    bench::exec(db, QStringLiteral("create temp table bench_copia (codigo varchar(30), produto varchar(200), preco varchar(30))"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("precos.csv"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(sheet()) < 0) {
        std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    for (const char operation : {'A', 'S'}) {
        const auto pairs = bench::paired(
            runs,
            [&] {
                reset(db);
                return baseline(db, path, operation);
            },
            [&] {
                reset(db);
                return subject(path, operation);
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
