// Start-up as the host sees it, in one process on the demo database: loading
// the module library, DBSync, Ex_F_ParametrosCusteio (modeless) and the first
// paint of the period list; then the window is closed, LibExit runs and the
// library is unloaded (not timed). Each run is paired with the statements
// the module sent, replayed bare on the same connection: the module may add
// at most 100 ms to its SQL. The first run only warms the process (the host
// has its Qt and its database driver loaded before it loads the module).

#include "BenchSupport.h"

#include <QApplication>
#include <QLibrary>
#include <QSqlQuery>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int runs = 7;

using DBSyncFn = void (*)(void *, void *, void *);
using OpenFn = void (*)(void *, unsigned char);
using ExitFn = void (*)();

//! Notes the first paint of the period list's rows, wherever the window is.
class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (painted || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *w = static_cast<QWidget *>(watched);
        for (int up = 0; up < 3 && w; ++up, w = w->parentWidget())
            if (w->objectName() == QLatin1String("cxGrid1DBBandedTableView1")) {
                painted = up > 0;   // the rows' viewport, not the grid's frame
                break;
            }
        return false;
    }
};

void writeSessionRows(QSqlDatabase &db)
{
    bench::exec(db, QStringLiteral("select velqa.pkg_velqa__set_empresa(2)"));
    bench::exec(db, QStringLiteral("insert into velqa.velqa_session (name, c_value, n_value) values "
                                   "('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', '2', 2)"));
}

double startUp(QSqlDatabase &db, QStringList *sent = nullptr)
{
    writeSessionRows(db);
    FirstPaint paint;
    QLibrary library(QStringLiteral(VELQA_BINARY_DIR "/libParametrosCusteio.so"));
    double seconds = 0;
    {
        bench::StatementLog log;
        const bench::Stopwatch watch;
        if (!library.load()) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(library.errorString()));
            std::exit(1);
        }
        const auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        const auto open = reinterpret_cast<OpenFn>(library.resolve("Ex_F_ParametrosCusteio"));
        dbSync(nullptr, &db, nullptr);
        open(nullptr, 0);
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        seconds = watch.seconds();
        if (sent)
            *sent = log.statements();
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_ParametrosCusteio"))
            w->close();
    reinterpret_cast<ExitFn>(library.resolve("LibExit"))();
    QCoreApplication::processEvents();
    library.unload();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QSqlDatabase db = bench::connect(qEnvironmentVariable("VELQA_BENCH_DEMO_DB", QStringLiteral("velqa_bench_demo")));

    QStringList statements;
    startUp(db, &statements);
    const auto pairs = bench::paired(
        runs, [&] { return bench::replay(db, statements); }, [&] { return startUp(db); });
    bench::figure("startup_statements", statements.size(), "sent", 0);
    bench::figure("startup_sql", bench::medianBaseline(pairs), "s");
    bench::figure("startup", bench::medianSubject(pairs), "s");
    bench::target("startup_beyond_sql", bench::medianDifference(pairs) * 1000, "ms", 100, 1,
                  "load + DBSync + main window painted, median of paired runs");
    return 0;
}
