// A data grid over a query of 100,000 rows: opening the query and the grid
// (attaching it to the open query and painting the first screen) within half
// a second, the grid's part against the query's in the same run, scrolling
// through it without sending the server anything (the statements sent are
// counted), and the heap the grid adds against the heap of the query's rows:
// a grid that copied the rows would add at least as much again. Figures are
// medians of the runs.

#include "BenchSupport.h"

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
    int openSent = 0;    // statements sent while the query opened
    int gridSent = 0;    // ... while the grid opened and scrolled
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
    {
        bench::StatementLog log;
        query.open();
        f.openSent = log.count();
    }
    f.open = timer.nsecsElapsed() / 1e6;
    f.rowsHeap = qint64(heapInUse()) - qint64(empty);
    if (query.rowCount() != rows)
        qFatal("query read %d rows", query.rowCount());

    bench::StatementLog log;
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
    f.gridSent = log.count();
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

    std::vector<Figures> all;
    for (int run = 0; run < runs; ++run)
        all.push_back(measure());
    const auto med = [&all](auto member) {
        std::vector<double> values;
        for (const Figures &f : all)
            values.push_back(member(f));
        return bench::median(values);
    };
    const double open = med([](const Figures &f) { return f.open; });
    bench::figure("grid_query_open", open, "ms", 1);
    bench::figure("grid_open", med([](const Figures &f) { return f.grid; }), "ms", 1);
    bench::target("grid_open_ratio", med([](const Figures &f) { return f.grid / f.open; }), "x query open", 0.25, 2);
    bench::target("grid_open_total", med([](const Figures &f) { return f.open + f.grid; }), "ms", 500, 1,
                  "100,000 rows: query open + grid painted");
    bench::target("grid_scroll_step", med([](const Figures &f) { return f.scroll; }), "ms", 50, 2);
    bench::figure("grid_query_statements", med([](const Figures &f) { return double(f.openSent); }), "sent", 0);
    bench::target("grid_scroll_statements", med([](const Figures &f) { return double(f.gridSent); }), "sent", 0, 0,
                  "grid opened and scrolled top to bottom; every row was read by the query's open");
    const double rowsHeap = med([](const Figures &f) { return double(f.rowsHeap); });
    const double heap = med([](const Figures &f) { return double(f.heap); });
    std::printf("grid_heap: %.0f KB for %.0f KB of rows\n", heap / 1024.0, rowsHeap / 1024.0);
    // A copy would add at least the rows again (several times that as QVariants).
    bench::target("grid_heap_ratio", heap / rowsHeap, "x the rows", 0.99, 2, "rows not copied");
    return 0;
}
