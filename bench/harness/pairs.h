#pragma once
// What every benchmark shares: the connection to the volume database, the pairwise
// comparison of a screen's operation with the raw replay of its statements, and the
// recording of those statements.
#include "platform/db/database.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korva::bench {

// libpq connection string of the volume database (KORVA_* variables as scripts/bench sets them).
QString conninfo();
// Pairs per comparison: KORVA_BENCH_PAIRS, 30 without it.
int pairCount();
// Heap bytes in use (malloc's own count).
size_t heapInUse();

struct Comparison {
    double screenMs = 0, rawMs = 0;             // medians
    double ratio = 0, ratioP10 = 0, ratioP90 = 0;  // of screen / raw within each pair
};

// Runs warmup pairs unmeasured, then `pairs` pairs of the screen's operation and the raw
// replay of the same statements, alternating which of the two goes first, and prints
//   <name>: screen 12.31 ms, raw 10.20 ms (medians); ratio 1.21 median, 1.12-1.30 (p10-p90), 30 pairs
// with the goals it misses, and a line for scripts (flatness):
//   RESULT <name> screen_ms=12.31 raw_ms=10.20 ratio=1.21 p10=1.12 p90=1.30
// goalMs 0: no time goal (batch operations); goalRatio 0: no ratio goal.
// reset, when given, runs unmeasured after every run of either side (operations that write).
Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::function<void()>& raw,
                        double goalRatio = 1.3, double goalMs = 100, int pairs = pairCount(), int warmup = 3,
                        const std::function<void()>& reset = {});

// One statement as the server received it: the text ($n form) and its values as text.
struct RawStatement {
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
};

// Records the statements a database sends while recording (transaction control included).
class StatementRecorder {
public:
    explicit StatementRecorder(db::Database& db);
    ~StatementRecorder();
    void start();
    // The statements since start().
    std::vector<RawStatement> stop();

private:
    db::Database& db_;
    bool on_ = false;
    std::vector<RawStatement> recorded_;
};

// The statements one run of op sends on db.
std::vector<RawStatement> recordStatements(db::Database& db, const std::function<void()>& op);

// Runs the statements through libpq alone (unnamed statements, values as text, types left to
// the server) and reads every value of every result; a failing statement ends the program.
void replayRaw(PGconn* conn, const std::vector<RawStatement>& statements);

// Runs each reading statement as a named prepared statement with its real values until the
// server settles its plan (six runs, after which it may keep a generic plan), explains that
// run, and prints the sequential scans of the large tables named; returns their number.
int checkPlans(PGconn* conn, const QString& name, const std::vector<RawStatement>& statements,
               const QStringList& largeTables);

// The usual comparison of a screen's operation: records one run of it on db, prints how many
// statements (and distinct texts) it sent, compares it pair by pair with the raw replay of
// those statements (goals as comparePairs) and checks their plans. reset, when given, runs
// after the recording run, after every measured run and after the plan check (which runs the
// statements again, writers included).
Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, double goalMs = 100, const std::function<void()>& reset = {});

} // namespace korva::bench
