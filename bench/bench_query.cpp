// Opening and walking a query of 100,000 rows x 10 columns through the data
// layer, against a bare forward-only QSqlQuery reading the same values in
// the same run (alternating which goes first; the median of the paired
// ratios); plus the memory the buffered rows take.

#include "BenchSupport.h"

#include "Database.h"
#include "Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int rows = 100000;
constexpr int columns = 10;
constexpr int runs = 7;
const QString statement = QStringLiteral("SELECT * FROM bench_rows ORDER BY id");

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Bytes the values take in their plainest form: 8 per number or date, one
// per character of text.
qint64 rawBytes(const QVariant &value)
{
    if (value.isNull())
        return 0;
    return value.typeId() == QMetaType::QString ? value.toString().size() : 8;
}

double bare(QSqlDatabase &db, qint64 &raw)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(statement))
        qFatal("%s", qPrintable(q.lastError().text()));
    qint64 bytes = 0;
    int count = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            bytes += rawBytes(q.value(c));
        ++count;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (count != rows)
        qFatal("bare query read %d rows", count);
    raw = bytes;
    return ms;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;   // small blocks and mapped ones
}

// heapBytes: what the open query holds on the heap, its rows included.
double layer(qint64 &heapBytes)
{
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(statement);
    q.open();
    qint64 bytes = 0;
    int count = 0;
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < columns; ++c)
            bytes += rawBytes(q.field(c).value());
        ++count;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    heapBytes = qint64(heapInUse() - before);
    if (count != rows || bytes == 0)
        qFatal("layer read %d rows", count);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // Without TZ the C library reads the zone file again for every local
    // date-time the driver builds, which would drown both figures alike.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));   // libpq environment
    if (!db.open())
        qFatal("%s", qPrintable(db.lastError().text()));
    exec(db, QStringLiteral(
        "CREATE TEMP TABLE bench_rows AS SELECT g AS id, (g * 1.25)::numeric(12,2) AS valor,"
        " g::numeric / 7 AS taxa, (g % 1000)::integer AS quantidade, 'produto ' || g AS nome,"
        " md5(g::text) AS codigo, repeat('x', g % 40) AS observacao, CASE WHEN g % 5 = 0 THEN NULL ELSE 'A' END AS situacao,"
        " (timestamp '2024-01-01' + g * interval '1 minute')::timestamp(0) AS criado, (timestamp '2024-01-01' + g % 365 * interval '1 day')::timestamp(0) AS dia"
        " FROM generate_series(1, %1) g").arg(rows));
    exec(db, QStringLiteral("ANALYZE bench_rows"));

    data::Database database(QStringLiteral("Data_Base"));
    database.attach(db);

    qint64 raw = 0;
    qint64 heap = -1;
    const auto pairs = bench::paired(
        runs, [&] { return bare(db, raw); },
        [&] {
            qint64 measured = 0;
            const double ms = layer(measured);
            heap = heap < 0 ? measured : std::min(heap, measured);
            return ms;
        });
    bench::figure("query_bare", bench::medianBaseline(pairs), "ms", 1);
    bench::figure("query_layer", bench::medianSubject(pairs), "ms", 1);
    bench::target("query_ratio", bench::medianRatio(pairs), "x", 1.5, 2, "median of paired runs");
    std::printf("query_row_bytes: %.0f B/row\n", double(heap) / rows);
    std::printf("query_row_raw: %.0f B/row\n", double(raw) / rows);
    return 0;
}
