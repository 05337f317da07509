/*
 * Times benchmark runs in pairs, reduces them to medians, prints the report lines and captures the
 * SQL text the process sends through libpq. The PQexec and PQsendQuery defined here stand in front
 * of libpq's own, record the text while a StatementLog is alive, then pass the call on. All logs
 * share one process-wide list under one mutex. A captured list can go to replay, which sends it
 * again under new prepared-statement names and returns a time that paired can set against the
 * original work.
 */
#include "BenchSupport.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <mutex>

namespace {

// Number of live StatementLog objects; recording is on while it is above zero.
std::atomic<int> recorders{0};
std::mutex logMutex;
// Callers hold logMutex while they use the returned list.
QStringList &log()
{
    static QStringList statements;
    return statements;
}

void record(const char *query)
{
    // Tested before the lock, so calls made with no recording on skip the mutex.
    if (recorders.load() == 0 || !query)
        return;
    const std::lock_guard lock(logMutex);
    log().append(QString::fromUtf8(query));
}

// Finds the definition that follows this one in the search order; calling the plain name from the
// wrapper would re-enter the wrapper. The dlopen handle stays open because the returned pointer
// needs the library loaded.
template <typename Fn>
Fn next(const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    // libpq may come only with the database driver, loaded later and locally.
    if (!symbol)
        if (void *libpq = dlopen("libpq.so.5", RTLD_LAZY))
            symbol = dlsym(libpq, name);
    if (!symbol) {
        std::fprintf(stderr, "bench: libpq's %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

} // namespace

// The executable exports these (ENABLE_EXPORTS), so the Qt driver's calls,
// and the module library's, reach them before libpq's own.
namespace {
// libpq's PQexec sends through PQsendQuery: one statement is recorded once.
thread_local int inside = 0;
}

extern "C" PGresult *PQexec(PGconn *conn, const char *query)
{
    static const auto real = next<PGresult *(*)(PGconn *, const char *)>("PQexec");
    if (inside == 0)
        record(query);
    // Raised around the real call so that a PQsendQuery made within it on this thread is passed on
    // unrecorded.
    ++inside;
    PGresult *result = real(conn, query);
    --inside;
    return result;
}

extern "C" int PQsendQuery(PGconn *conn, const char *query)
{
    static const auto real = next<int (*)(PGconn *, const char *)>("PQsendQuery");
    if (inside == 0)
        record(query);
    ++inside;
    const int sent = real(conn, query);
    --inside;
    return sent;
}

namespace bench {

// With 5 runs the baseline goes first in runs 0, 2 and 4, the subject in 1 and 3.
std::vector<Pair> paired(int runs, const std::function<double()> &baseline, const std::function<double()> &subject)
{
    std::vector<Pair> pairs;
    for (int run = 0; run < runs; ++run) {
        Pair p;
        if (run % 2 == 0) {
            p.baseline = baseline();
            p.subject = subject();
        } else {
            p.subject = subject();
            p.baseline = baseline();
        }
        pairs.push_back(p);
    }
    return pairs;
}

// Takes a copy, so sorting leaves the caller's order alone. Empty input gives 0; 1, 2, 3, 10 gives
// (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

std::vector<double> each(const std::vector<Pair> &pairs, double (*f)(const Pair &))
{
    std::vector<double> values;
    for (const Pair &p : pairs)
        values.push_back(f(p));
    return values;
}

} // namespace

double medianBaseline(const std::vector<Pair> &pairs)
{
    return median(each(pairs, [](const Pair &p) { return p.baseline; }));
}

double medianSubject(const std::vector<Pair> &pairs)
{
    return median(each(pairs, [](const Pair &p) { return p.subject; }));
}

// Divides within each pair before taking the median. Baseline/subject pairs 1/2, 2/2 and 4/12 give
// ratios 2, 1, 3 and so 2, while the ratio of the two medians would be 1.
double medianRatio(const std::vector<Pair> &pairs)
{
    return median(each(pairs, [](const Pair &p) { return p.subject / p.baseline; }));
}

double medianDifference(const std::vector<Pair> &pairs)
{
    return median(each(pairs, [](const Pair &p) { return p.subject - p.baseline; }));
}

void figure(const QByteArray &name, double value, const char *unit, int decimals)
{
    std::printf("%s: %.*f %s\n", name.constData(), decimals, value, unit);
    std::fflush(stdout);
}

void target(const QByteArray &name, double value, const char *unit, double limit, int decimals, const char *note)
{
    // The verdict uses the unrounded value: 1.304 against 1.3 at two decimals prints 1.30 and
    // still "over".
    std::printf("%s: %.*f %s (%s%starget <= %.*f) [%s]\n", name.constData(), decimals, value, unit, note ? note : "",
                note ? "; " : "", decimals, limit, value <= limit ? "ok" : "over");
    std::fflush(stdout);
}

StatementLog::StatementLog()
{
    const std::lock_guard lock(logMutex);
    // Only the first live log clears the list; one opened inside another also sees and counts what
    // was recorded earlier.
    if (recorders.fetch_add(1) == 0)
        log().clear();
}

StatementLog::~StatementLog()
{
    // The list stays filled until the next recording starts from zero.
    recorders.fetch_sub(1);
}

QStringList StatementLog::statements() const
{
    const std::lock_guard lock(logMutex);
    return log();
}

int StatementLog::count() const
{
    const std::lock_guard lock(logMutex);
    return int(log().size());
}

double replay(QSqlDatabase &db, const QStringList &statements)
{
    static int round = 0;
    ++round;
    static const QRegularExpression name(QStringLiteral("\\bqpsqlpstmt_([0-9a-f]+)\\b"));
    // In round 3, qpsqlpstmt_1a becomes benchpstmt_1a_3 in its PREPARE, EXECUTE and DEALLOCATE
    // alike, so they still match.
    const QString renamed = QStringLiteral("benchpstmt_\\1_%1").arg(round);
    QStringList prepared;
    const Stopwatch watch;
    for (const QString &original : statements) {
        QString sql = original;
        sql.replace(name, renamed);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q.exec(sql)) {
            std::fprintf(stderr, "bench: replay failed: %s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            std::exit(1);
        }
        // Tracks names still prepared; the second word is the name. Dropping deallocated ones
        // matters because a second DEALLOCATE would fail and end the process.
        if (sql.startsWith(QLatin1String("PREPARE ")))
            prepared << sql.section(QLatin1Char(' '), 1, 1);
        else if (sql.startsWith(QLatin1String("DEALLOCATE ")))
            prepared.removeAll(sql.section(QLatin1Char(' '), 1, 1));
        const int columns = q.record().count();
        qint64 sink = 0;
        while (q.next())
            for (int c = 0; c < columns; ++c)
                sink += q.value(c).isNull();
        (void)sink;
    }
    // Taken before the cleanup, so the extra DEALLOCATEs don't count. They are needed when the
    // list was copied before its sender released its statements.
    const double seconds = watch.seconds();
    for (const QString &left : std::as_const(prepared))
        exec(db, QStringLiteral("DEALLOCATE ") + left);
    return seconds;
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "bench: %s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

QSqlDatabase connect(const QString &databaseName)
{
    // The connection is registered as "bench" or under the database's name, so a named one can be
    // open beside the first.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                databaseName.isEmpty() ? QStringLiteral("bench") : databaseName);
    if (!databaseName.isEmpty())
        db.setDatabaseName(databaseName);
    else
        db.setDatabaseName(qEnvironmentVariable("PGDATABASE"));
    if (!db.open()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(db.lastError().text()));
        std::exit(1);
    }
    return db;
}

} // namespace bench
