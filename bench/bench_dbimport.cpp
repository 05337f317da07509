// Server side of the reference-price import on the scale data set: staging
// 100,000 prices into the session-private staging view, and merging them into
// period 100025 (which holds 50,000 prices: half are updated, half added)
// with 'A' and 'S'. Each figure is compared with a plain set-based insert of
// the same rows into an ordinary table of the same shape, measured in the same
// run. Everything timed runs in a transaction that is rolled back, so the data
// set stays as loaded.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QSqlDatabase db;

void run(const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

//! Best of three runs, in seconds; prepare runs before each, untimed.
double best(const std::function<void()> &prepare, const QString &timed, const std::function<void()> &after)
{
    double fastest = 1e9;
    for (int i = 0; i < 3; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        run(timed);
        fastest = std::min(fastest, t.nsecsElapsed() / 1e9);
        after();
    }
    return fastest;
}

void figure(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

void ratio(const char *name, double value, double target)
{
    std::printf("%s: %.2f x %s\n", name, value, value <= target ? "[ok]" : "[over]");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
    db.setDatabaseName(qEnvironmentVariable("PGDATABASE"));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    const QString rows = QStringLiteral("select 1000000 + i, 5 + i % 97 from generate_series(1, 100000) i");
    const auto begin = [] { run(QStringLiteral("begin")); };
    const auto rollback = [] { run(QStringLiteral("rollback")); };

    // Baselines write ordinary tables of the same shape, created in the
    // measured transaction and gone with its rollback.
    const double plainStaging = best(
        [] {
            run(QStringLiteral("begin"));
            run(QStringLiteral("create table bench_staging (id_produto numeric(10), preco_unitario numeric(15,4))"));
        },
        QStringLiteral("insert into bench_staging %1").arg(rows), rollback);
    const double staging = best(begin, QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp "
                                                      "(id_produto, preco_unitario) %1").arg(rows), rollback);
    figure("db_import_staging_100k", staging, "s");
    ratio("db_import_staging_vs_plain_table", staging / plainStaging, 5);

    run(QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    run(QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp (id_produto, preco_unitario) %1").arg(rows));
    const double baseline = best(
        [] {
            run(QStringLiteral("begin"));
            run(QStringLiteral("create table bench_reference (like velqa_cst.base_custo_referencia including indexes)"));
        },
        QStringLiteral("insert into bench_reference select nextval('velqa_cst.sq_base_custo_referencia'), 100025, "
                       "id_produto, preco_unitario from velqa_cst.base_custo_referencia_tmp"), rollback);
    figure("db_import_baseline_insert_100k", baseline, "s");

    const QString merge = QStringLiteral("select velqa_cst.pkg_base_custo_referencia__importa_base_custo_referencia('%1', 100025)");
    const double update = best(begin, merge.arg(QLatin1Char('A')), rollback);
    figure("db_import_update_100k", update, "s");
    ratio("db_import_update_vs_baseline", update / baseline, 10);
    const double overwrite = best(begin, merge.arg(QLatin1Char('S')), rollback);
    figure("db_import_overwrite_100k", overwrite, "s");
    ratio("db_import_overwrite_vs_baseline", overwrite / baseline, 10);

    run(QStringLiteral("delete from velqa_cst.base_custo_referencia_tmp"));
    return 0;
}
