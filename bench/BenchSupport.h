#pragma once
// What the benchmarks share: paired runs (baseline and subject alternating,
// the median of the paired ratios), the report lines bench/run counts, and a
// record of the statements the process sends to the server (libpq's PQexec
// and PQsendQuery, which the Qt driver uses for everything), so that a
// bench can count them or replay them bare.

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace bench {

//! One baseline and one subject measured back to back, in seconds.
struct Pair {
    double baseline = 0;
    double subject = 0;
};

//! Runs baseline and subject runs times each, alternating which goes first,
//! so that a drift of the shared machine weighs on both alike.
std::vector<Pair> paired(int runs, const std::function<double()> &baseline, const std::function<double()> &subject);

double median(std::vector<double> values);
double medianBaseline(const std::vector<Pair> &pairs);
double medianSubject(const std::vector<Pair> &pairs);
//! Median of subject / baseline over the pairs.
double medianRatio(const std::vector<Pair> &pairs);
//! Median of subject - baseline over the pairs, in seconds.
double medianDifference(const std::vector<Pair> &pairs);

//! "name: value unit" (a figure without a target).
void figure(const QByteArray &name, double value, const char *unit, int decimals = 3);
//! "name: value unit (target <= limit) [ok]" or "[over]"; what bench/run counts.
void target(const QByteArray &name, double value, const char *unit, double limit, int decimals = 3,
            const char *note = nullptr);

//! Seconds since a point, as a double.
class Stopwatch {
public:
    Stopwatch() { m_timer.start(); }
    double seconds() const { return double(m_timer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer m_timer;
};

//! The statements the process sends while a recording is on (texts as the
//! driver wrote them: PREPARE/EXECUTE/DEALLOCATE for bound statements).
class StatementLog {
public:
    StatementLog();   // starts recording
    ~StatementLog();  // stops
    QStringList statements() const;
    int count() const;
};

//! Sends statements bare on db, one QSqlQuery each (forward only, numbers as
//! double, every value of every row read), the prepared statements renamed
//! so that the copy never meets the originals. Returns the seconds taken.
double replay(QSqlDatabase &db, const QStringList &statements);

//! Runs a statement on db; any failure ends the process with the server's text.
void exec(QSqlDatabase &db, const QString &sql);

//! Opens the default connection from the libpq environment (PGHOST,
//! PGDATABASE...), or the named database when given.
QSqlDatabase connect(const QString &databaseName = QString());

} // namespace bench
