/*
 * Times an operation against raw replays of the statements it sent and reports whether the goals
 * were met. compareWithRaw records the statements during a first run, builds the replays and hands
 * both to measure, which runs the pairs, works out medians and ratios and checks the goals;
 * comparePairs enters at measure with replays made by its caller. Misses gather in one list shared
 * by the whole program, which finish turns into the exit code, so it belongs after the last
 * comparison.
 */
#include "bench/harness/pairs.h"
#include "platform/ui/data_grid.h"
#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>

namespace korva::bench {

namespace {

QStringList g_misses;

// A variable set to an empty string counts as unset and gives the fallback.
QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

// Interpolates between the two nearest ranks: for {1, 2, 3, 4} and p 0.5, at is 1.5 and the result
// 2 + (3 - 2) * 0.5 = 2.5. The vector is taken by value because sorting the caller's samples would
// break their pairing by index in measure.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = p * double(v.size() - 1);
    const size_t lo = size_t(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

double timeMs(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The operation followed by the painting of its grids, five times: the median.
double paintMedian(const std::function<void()>& screen, const Options& o)
{
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        t.push_back(timeMs([&] {
            // paintedScreen stands in for both the operation and its painting, so neither screen
            // nor paint runs when it is set.
            if (o.paintedScreen) {
                o.paintedScreen();
                return;
            }
            screen();
            o.paint();
        }));
        if (o.reset)
            o.reset();
    }
    return percentile(t, 0.5);
}

// A goal of 0 is not checked, and a value equal to its goal meets it. Ratio and time are judged
// apart, so one comparison can add two misses.
void checkGoals(const QString& name, Comparison& c, const Goals& g)
{
    if (g.ratio > 0 && c.ratio > g.ratio) {
        miss(name, QStringLiteral("ratio %1 over the goal %2 (screen %3 ms, raw %4 ms)")
                       .arg(c.ratio, 0, 'f', 2)
                       .arg(g.ratio)
                       .arg(c.screenMs, 0, 'f', 2)
                       .arg(c.rawMs, 0, 'f', 2));
        c.met = false;
    }
    if (g.ms > 0 && c.screenMs > g.ms) {
        miss(name, QStringLiteral("%1 ms over the goal %2 ms").arg(c.screenMs, 0, 'f', 2).arg(g.ms));
        c.met = false;
    }
}

} // namespace

QString conninfo()
{
    // The four values go in with a single arg call, so a "%1" inside one of them is not replaced
    // in turn.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
        .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"), env("KORVA_BENCH_DB", "korva_bench"),
             env("KORVA_APP_PASSWORD", ""));
}

int pairCount()
{
    // An unset or non-numeric variable reads as 0 and so, like a negative one, gives 30.
    const int n = qEnvironmentVariableIntValue("KORVA_BENCH_PAIRS");
    return n > 0 ? n : 30;
}

size_t heapInUse()
{
    // Blocks that malloc maps directly are counted in hblkhd and not in uordblks, hence the sum.
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void miss(const QString& name, const QString& what)
{
    const QString line = name + QStringLiteral(": ") + what;
    g_misses << line;
    std::printf("MISS %s\n", qPrintable(line));
    std::fflush(stdout);
}

const QStringList& misses()
{
    return g_misses;
}

int finish()
{
    if (g_misses.isEmpty()) {
        std::printf("every goal met\n");
    } else {
        // Flushed before writing to stderr, so that the two streams keep their order when they end
        // in the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "%lld goal(s) missed:\n", qlonglong(g_misses.size()));
        for (const QString& m : g_misses)
            std::fprintf(stderr, "  MISSED %s\n", qPrintable(m));
    }
    std::fflush(stdout);
    return g_misses.isEmpty() ? 0 : 1;
}

namespace {

// The pairs and their report, all but the line for scripts.
Comparison measure(const QString& name, const std::function<void()>& screen, const std::vector<Replay>& raws,
                   const Options& o)
{
    // The reset runs after the clock has stopped, and after replays too, since a replayed
    // statement changes the same data as the screen does.
    auto run = [&o](const std::function<void()>& fn) {
        const double ms = timeMs(fn);
        if (o.reset)
            o.reset();
        return ms;
    };
    for (int i = 0; i < o.warmup; ++i) {
        run(screen);
        for (const Replay& r : raws)
            run(r.run);
    }
    std::vector<double> s;
    std::vector<std::vector<double>> r(raws.size());
    // Each pass adds one sample to s and one to every r[k], so index i means the same pair in all
    // of them.
    for (int i = 0; i < o.pairs; ++i) {
        // Alternated: the screen first, then the replays; next time the other way round.
        if (i % 2 == 0)
            s.push_back(run(screen));
        for (size_t k = 0; k < raws.size(); ++k) {
            // With two replays the even passes run screen, 0, 1 and the odd ones 1, 0, screen, so
            // no side always gains from running second.
            const size_t at = i % 2 == 0 ? k : raws.size() - 1 - k;
            r[at].push_back(run(raws[at].run));
        }
        if (i % 2 == 1)
            s.push_back(run(screen));
    }
    Comparison c;
    size_t best = 0;
    std::vector<double> medians;
    for (size_t k = 0; k < raws.size(); ++k) {
        medians.push_back(percentile(r[k], 0.5));
        // The screen is held against the fastest replay by median; on a tie the earlier one stays.
        if (medians[k] < medians[best])
            best = k;
        if (raws[k].label == QLatin1String("unprepared"))
            c.rawUnpreparedMs = medians[k];
        else if (raws[k].label == QLatin1String("prepared"))
            c.rawPreparedMs = medians[k];
    }
    // Ratios are taken pair by pair, then their median: screen 10 and 20 against raw 5 and 20 give
    // 2 and 1, so 1.5, where the medians 15 and 12.5 would give 1.2. A raw time of 0 yields 0
    // instead of a division by zero.
    std::vector<double> ratio;
    for (size_t i = 0; i < s.size(); ++i)
        ratio.push_back(r[best][i] > 0 ? s[i] / r[best][i] : 0);
    c.screenMs = percentile(s, 0.5);
    c.rawMs = medians.empty() ? 0 : medians[best];
    c.ratio = percentile(ratio, 0.5);
    c.ratioP10 = percentile(ratio, 0.1);
    c.ratioP90 = percentile(ratio, 0.9);
    if (o.paint || o.paintedScreen)
        c.paintMs = paintMedian(screen, o);
    checkGoals(name, c, o.goals);

    QString raw;
    for (size_t k = 0; k < raws.size(); ++k)
        raw += QStringLiteral("%1raw %2 %3 ms%4")
                   .arg(k ? QStringLiteral(", ") : QString(), raws[k].label)
                   .arg(medians[k], 0, 'f', 2)
                   .arg(raws.size() > 1 && k == best ? QStringLiteral(" (the better)") : QString());
    const QByteArray n = name.toUtf8();
    std::printf("%s: screen %.2f ms, %s (medians); ratio %.2f median, %.2f-%.2f (p10-p90), %d pairs; goals: ratio %s, "
                "time %s\n",
                n.constData(), c.screenMs, qPrintable(raw), c.ratio, c.ratioP10, c.ratioP90, o.pairs,
                o.goals.ratio > 0 ? qPrintable(QString::number(o.goals.ratio)) : "none",
                o.goals.ms > 0 ? qPrintable(QString::number(o.goals.ms) + QStringLiteral(" ms")) : "none");
    if (c.paintMs > 0)
        std::printf("%s: first screen of rows painted %.2f ms after the operation began (median of five)\n",
                    n.constData(), c.paintMs);
    std::fflush(stdout);
    return c;
}

void printResult(const QString& name, const Comparison& c)
{
    QByteArray n = name.toUtf8();   // one word for the scripts that read the line
    n.replace(' ', '_');
    std::printf("RESULT %s screen_ms=%.3f raw_ms=%.3f unprepared_ms=%.3f prepared_ms=%.3f ratio=%.3f p10=%.3f p90=%.3f "
                "first_ms=%.3f paint_ms=%.3f goal=%s\n",
                n.constData(), c.screenMs, c.rawMs, c.rawUnpreparedMs, c.rawPreparedMs, c.ratio, c.ratioP10,
                c.ratioP90, c.firstMs, c.paintMs, c.met ? "met" : "MISS");
    std::fflush(stdout);
}

} // namespace

Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::vector<Replay>& raws,
                        const Options& o)
{
    const Comparison c = measure(name, screen, raws, o);
    printResult(name, c);
    return c;
}

Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::function<void()>& raw,
                        double goalRatio, double goalMs, int pairs, int warmup, const std::function<void()>& reset)
{
    Options o;
    o.goals = {goalRatio, goalMs};
    o.pairs = pairs;
    o.warmup = warmup;
    o.reset = reset;
    return comparePairs(name, screen, {{QStringLiteral("libpq"), raw}}, o);
}

Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, const Options& o)
{
    if (o.freshSession)
        o.freshSession();
    std::vector<RawStatement> statements;
    // This one run both records the statements and gives the first-run time, so it must directly
    // follow the fresh session.
    const double first = timeMs([&] { statements = recordStatements(db, screen); });
    if (o.reset)
        o.reset();
    QSet<QByteArray> distinct;
    for (const auto& st : statements)
        distinct.insert(st.sql);
    std::printf("%s: %zu statements, %lld distinct\n", qPrintable(name), statements.size(), qlonglong(distinct.size()));
    Options measured = o;
    if (statements.empty()) {
        // Nothing sent (the rows were read before): no raw side to compare with.
        std::printf("%s: no statement sent, no ratio goal\n", qPrintable(name));
        // Only the ratio goal is dropped; a time goal still holds.
        measured.goals.ratio = 0;
    }
    if (o.freshSession)
        std::printf("%s: first run of a fresh session %.2f ms\n", qPrintable(name), first);
    Comparison c;
    {
        // The handle is asked for after the session was reopened, and the braces destroy the
        // prepared replay before the plans are checked.
        PreparedReplay prepared(db.handle());
        c = measure(name, screen, rawReplays(db.handle(), statements, prepared), measured);
    }
    // Set before printResult, which is why measure leaves the RESULT line to its callers.
    if (o.freshSession)
        c.firstMs = first;
    printResult(name, c);
    checkPlans(db.handle(), name, statements, largeTables);
    // The last measured run was already reset, so a reset must bear being run twice in a row.
    if (o.reset)
        o.reset();
    return c;
}

Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, double goalMs, const std::function<void()>& reset)
{
    Options o;
    o.goals.ms = goalMs;
    o.reset = reset;
    return compareWithRaw(db, name, screen, largeTables, o);
}

// Renders the grids found below w, not w itself, into off-screen images, skipping those without an
// open query.
void paintGrids(QWidget* w)
{
    // A window never shown has its layout worked out first, so that each grid has the size it shows in.
    QWidget* window = w->window();
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    for (ui::DataGrid* g : w->findChildren<ui::DataGrid*>()) {
        if (!g->query() || !g->query()->active())
            continue;
        // At least one pixel each way, because a painter cannot begin on an empty image.
        QImage img(g->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        g->render(&p);
    }
}

void freshSession(db::Database& db)
{
    db.close();
    db.open(conninfo());
}

// The options keep a reference to db and the bare grids pointer, so both must outlive them. Goals
// and reset are left for the caller to set.
Options userWaits(db::Database& db, QWidget* grids)
{
    Options o;
    o.freshSession = [&db] { freshSession(db); };
    if (grids)
        o.paint = [grids] { paintGrids(grids); };
    return o;
}

} // namespace korva::bench
