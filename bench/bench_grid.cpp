// A data grid over a query of 100,000 rows: opening it (attaching the grid to
// the open query and painting the first screen) and scrolling through it,
// against opening the query itself in the same run; plus the heap the grid
// adds against the heap of the query's rows: a grid that copied the rows
// would add at least as much again.

#include "DataGrid.h"
#include "DataSource.h"
#include "Database.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int rows = 100000;
constexpr int runs = 5;
constexpr int scrollSteps = 200;

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void paint(ui::DataGrid &grid)
{
    grid.view()->viewport()->repaint();
    QCoreApplication::processEvents();
}

struct Figures {
    double open = 0;     // query open, ms
    double grid = 0;     // grid attached and first screen painted, ms
    double scroll = 0;   // one scroll step painted, ms
    qint64 heap = 0;     // bytes the grid added
    qint64 rowsHeap = 0; // bytes the query's rows take
};

Figures measure()
{
    Figures f;
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("SELECT * FROM bench_grid ORDER BY id"));
    const size_t empty = heapInUse();
    QElapsedTimer timer;
    timer.start();
    query.open();
    f.open = timer.nsecsElapsed() / 1e6;
    f.rowsHeap = qint64(heapInUse()) - qint64(empty);
    if (query.rowCount() != rows)
        qFatal("query read %d rows", query.rowCount());

    data::DataSource source(&query);
    const size_t before = heapInUse();
    timer.restart();
    ui::DataGrid grid;
    struct Col { const char *field, *caption; int width; };
    for (const Col &c : {Col{"ID", "Código", 70}, Col{"NOME", "Produto", 160}, Col{"GRUPO", "Grupo", 90},
                         Col{"VALOR", "Valor", 90}, Col{"TAXA", "Taxa", 80}, Col{"DIA", "Dia", 90},
                         Col{"SITUACAO", "Situação", 70}, Col{"OBSERVACAO", "Observação", 160}}) {
        ui::GridColumn *column = grid.addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                                                QString::fromUtf8(c.caption), c.width);
        if (QByteArray(c.field) == "VALOR")
            column->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    grid.columnByField(QStringLiteral("VALOR"))->setFooterSummary(ui::GridColumn::Summary::Sum, QStringLiteral("#,##0.00"));
    grid.setDataSource(&source);
    grid.resize(900, 600);
    grid.show();
    paint(grid);
    f.grid = timer.nsecsElapsed() / 1e6;
    f.heap = qint64(heapInUse()) - qint64(before);

    QScrollBar *bar = grid.view()->verticalScrollBar();
    timer.restart();
    for (int step = 1; step <= scrollSteps; ++step) {
        bar->setValue(int(qint64(bar->maximum()) * step / scrollSteps));
        paint(grid);
    }
    f.scroll = timer.nsecsElapsed() / 1e6 / scrollSteps;
    if (grid.model()->rowCount() != rows)
        qFatal("grid shows %d rows", grid.model()->rowCount());
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));   // libpq environment
    if (!db.open())
        qFatal("%s", qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "CREATE TEMP TABLE bench_grid AS SELECT g AS id, 'produto ' || g AS nome,"
            " (array['Bovinos', 'Suínos', 'Aves', 'Miúdos'])[1 + g % 4] AS grupo, (g * 1.25)::numeric(12,2) AS valor,"
            " g::numeric / 7 AS taxa, (timestamp '2024-01-01' + g % 365 * interval '1 day')::timestamp(0) AS dia,"
            " CASE WHEN g % 5 = 0 THEN NULL ELSE 'A' END AS situacao, repeat('x', g % 40) AS observacao"
            " FROM generate_series(1, %1) g").arg(rows)))
        qFatal("%s", qPrintable(q.lastError().text()));

    data::Database database(QStringLiteral("Data_Base"));
    database.attach(db);

    Figures best{1e300, 1e300, 1e300, 0, 0};
    for (int run = 0; run < runs; ++run) {
        const Figures f = measure();
        best.open = std::min(best.open, f.open);
        best.grid = std::min(best.grid, f.grid);
        best.scroll = std::min(best.scroll, f.scroll);
        best.heap = run == 0 ? f.heap : std::min(best.heap, f.heap);
        best.rowsHeap = run == 0 ? f.rowsHeap : std::min(best.rowsHeap, f.rowsHeap);
    }
    const double ratio = best.grid / best.open;
    const double total = best.open + best.grid;
    std::printf("grid_query_open: %.1f ms\n", best.open);
    std::printf("grid_open: %.1f ms\n", best.grid);
    std::printf("grid_open_ratio: %.2f x query open (target <= 0.25) [%s]\n", ratio, ratio <= 0.25 ? "ok" : "over");
    std::printf("grid_open_total: %.1f ms (target < 1000) [%s]\n", total, total < 1000 ? "ok" : "over");
    std::printf("grid_scroll_step: %.2f ms (target < 50) [%s]\n", best.scroll, best.scroll < 50 ? "ok" : "over");
    const double share = double(best.heap) / double(best.rowsHeap);
    std::printf("grid_heap: %.0f KB for %.0f KB of rows\n", best.heap / 1024.0, best.rowsHeap / 1024.0);
    // A copy would add at least the rows again (several times that as QVariants).
    std::printf("grid_heap_ratio: %.2f x the rows (target < 1, rows not copied) [%s]\n", share,
                share < 1 ? "ok" : "over");
    return 0;
}
