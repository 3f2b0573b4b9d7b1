#pragma once
// What every benchmark shares: the connection to the volume database, the pairwise
// comparison of a screen's operation with the raw replays of its statements, the goals
// each comparison is held to, and the recording of those statements.
#include "platform/db/database.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace korva::bench {

// libpq connection string of the volume database (KORVA_* variables as scripts/bench sets them).
QString conninfo();
// Pairs per comparison: KORVA_BENCH_PAIRS, 30 without it.
int pairCount();
// Heap bytes in use (malloc's own count).
size_t heapInUse();

// What a comparison is held to. ratio: the median of screen / raw within each pair at most
// this (0: none); ms: the screen's median time at most this where a user waits (0: none).
struct Goals {
    double ratio = 1.3;
    double ms = 100;
};

// How a comparison runs and what it reports besides the pairs.
struct Options {
    Goals goals;
    int pairs = pairCount();
    int warmup = 3;
    // Runs unmeasured after every run of either side (operations that write).
    std::function<void()> reset;
    // Starts a fresh session (a new connection set up as the program's first); the first run of
    // the operation after it is reported as the first run of a session (compareWithRaw, which
    // makes its replays on the new connection).
    std::function<void()> freshSession;
    // Paints the screen's grids offscreen; the operation followed by it is reported as the time
    // until the first screen of rows has been painted (median of five).
    std::function<void()> paint;
    // The operation with its window painted inside it (a modal window, painted by its own loop
    // before it closes): reported as the time until the first paint in place of the operation
    // followed by paint.
    std::function<void()> paintedScreen;
};

struct Comparison {
    double screenMs = 0, rawMs = 0;                // medians; raw: the better of the replays
    double rawUnpreparedMs = 0, rawPreparedMs = 0;  // medians of each replay (0: not run)
    double ratio = 0, ratioP10 = 0, ratioP90 = 0;  // of screen / raw within each pair
    double firstMs = 0;                            // first run of a fresh session (0: not measured)
    double paintMs = 0;                            // until the grids' first screen is painted (0: not measured)
    bool met = true;                               // every goal met
};

// One way of running the raw side, named in the report.
struct Replay {
    QString label;
    std::function<void()> run;
};

// Runs warmup rounds unmeasured, then `pairs` rounds of the screen's operation and every raw
// replay, alternating their order; raw is, per pair, the replay with the lower median. Prints
//   <name>: screen 12.31 ms, raw unprepared 10.20 ms, prepared 9.10 ms (medians); ratio 1.35 ...
// and a line for scripts:
//   RESULT <name> screen_ms=.. raw_ms=.. unprepared_ms=.. prepared_ms=.. ratio=.. p10=.. p90=..
//          first_ms=.. paint_ms=.. goal=met|MISS
// A missed goal is printed as "MISS <name>: ..." and counted for finish().
Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::vector<Replay>& raws,
                        const Options& options);
// The same with one raw side (a reader of our own against libpq, a batch against its statements).
Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::function<void()>& raw,
                        double goalRatio = 1.3, double goalMs = 100, int pairs = pairCount(), int warmup = 3,
                        const std::function<void()>& reset = {});

// Records a miss of a goal the program checks itself (prints "MISS <name>: <what>").
void miss(const QString& name, const QString& what);
// The misses so far.
const QStringList& misses();
// The end of every program: prints the misses (or that every goal was met) and returns the
// program's exit status, 1 when a goal was missed.
int finish();

// The messages a screen showed during a run as one line, " | " between them, each cut to its
// first `keep` characters followed by "… (N characters)" when longer.
QString messagesLine(const QStringList& messages, int keep = 300);
// Prints "messages during the run: <messagesLine>" when there were any.
void printMessages(const QStringList& messages);

// One statement as the server received it: the text ($n form), its values as text and the
// types the data layer bound them with (0: left to the server).
struct RawStatement {
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    std::vector<unsigned> types;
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

// Runs the statements through libpq alone, unnamed (planned at every run), with the types the
// screen bound, and reads every value of every result; a failing statement ends the program.
void replayRaw(PGconn* conn, const std::vector<RawStatement>& statements);

// The same statements prepared once on the connection (at their first run) and then only
// executed, with the types the screen bound; released with the object.
class PreparedReplay {
public:
    explicit PreparedReplay(PGconn* conn) : conn_(conn) {}
    ~PreparedReplay();
    PreparedReplay(const PreparedReplay&) = delete;
    PreparedReplay& operator=(const PreparedReplay&) = delete;
    void run(const std::vector<RawStatement>& statements);

private:
    PGconn* conn_;
    std::vector<std::pair<QByteArray, QByteArray>> names_;   // key (text and types), statement name
};

// Both replays of the statements, as comparePairs takes them (prepared: kept by the caller).
std::vector<Replay> rawReplays(PGconn* conn, const std::vector<RawStatement>& statements, PreparedReplay& prepared);

// Runs each reading statement (read after its leading comments) as a named prepared statement
// with its real values until the server settles its plan (six runs, after which it may keep a
// generic plan), explains that run, and prints the sequential scans of the large tables named;
// returns their number.
int checkPlans(PGconn* conn, const QString& name, const std::vector<RawStatement>& statements,
               const QStringList& largeTables);
// The text of a statement after its leading comments and blanks.
QByteArray withoutLeadingComments(const QByteArray& sql);

// The usual comparison of a screen's operation: records one run of it on db (after a fresh
// session when the options give one: that run is the first of the session), prints how many
// statements (and distinct texts) it sent, compares it pair by pair with both raw replays of
// those statements and checks their plans. reset, when given, runs after the recording run,
// after every measured run and after the plan check (which runs the statements again, writers
// included).
Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, const Options& options);
Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, double goalMs = 100, const std::function<void()>& reset = {});

// Paints every data grid under w that has rows offscreen (its first screen of rows).
void paintGrids(QWidget* w);
// A fresh session on db: the connection closed (its datasets with it) and opened again on the
// volume database, its after-connect hook run.
void freshSession(db::Database& db);

// The options of an operation a user waits for on db (goals 1.3 and 100 ms): its first run after
// a fresh session reported and, when grids is given, the time until the grids under it have
// painted their first screen. The program's after-connect hook sets up each fresh session.
Options userWaits(db::Database& db, QWidget* grids = nullptr);

} // namespace korva::bench
