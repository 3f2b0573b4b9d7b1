/*
 * Runs work on a connection under a server-side time limit and always undoes it afterwards. The
 * outermost run opens a read-only transaction, or a savepoint when one is already pending, and a
 * run nested in it on the same thread and database just calls its function. Reopening a query goes
 * through this path and, when the open fails, puts the earlier text, parameters and row back
 * before raising the failure.
 */
#include "platform/db/limited_run.h"
#include "platform/db/error.h"
#include <QScopeGuard>
#include <algorithm>
#include <libpq-fe.h>
#include <vector>

namespace korva::db {

namespace {

int g_timeoutOverride = 0;

// SQLSTATE query_canceled, which the server reports for a statement timeout.
const char* kQueryCanceled = "57014";

// The databases a limited run is going on for (a limited query opened inside one runs in it).
thread_local std::vector<const Database*> g_running;

} // namespace

int criteriaTimeoutMs()
{
    if (g_timeoutOverride > 0)
        return g_timeoutOverride;
    bool ok = false;
    const double seconds = qEnvironmentVariable("KORVA_CRITERIA_TIMEOUT").trimmed().toDouble(&ok);
    // The cap of 86400000 ms keeps the conversion to int in range; "1.5" gives 1500, and text that
    // is not a positive number gives 30000.
    return ok && seconds > 0 ? int(qMin(seconds * 1000.0, 86400000.0)) : 30000;
}

void setCriteriaTimeoutMs(int ms)
{
    g_timeoutOverride = ms;
}

QString timeoutMessage(int timeoutMs)
{
    // Whole seconds show without decimals: 30000 gives "30", 1500 gives "1,5".
    const QString limit = timeoutMs % 1000 ? QString::number(timeoutMs / 1000.0, 'f', 1).replace('.', ',')
                                           : QString::number(timeoutMs / 1000);
    return QStringLiteral("A consulta passou do tempo limite de %1 segundos e foi interrompida.\n"
                          "Restrinja o critério de seleção e tente de novo.")
        .arg(limit);
}

void runReadOnlyLimited(Database& db, int timeoutMs, const std::function<void()>& fn)
{
    if (std::find(g_running.begin(), g_running.end(), &db) != g_running.end()) {
        fn();   // already read-only and limited
        return;
    }
    g_running.push_back(&db);
    // Takes the entry out on every exit, exceptions included; one left behind would make later
    // runs skip the limit.
    const auto done = qScopeGuard([&db] { g_running.erase(std::find(g_running.begin(), g_running.end(), &db)); });
    const PGTransactionStatusType status = db.handle() ? PQtransactionStatus(db.handle()) : PQTRANS_UNKNOWN;
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS) {
        fn();   // no usable connection or an aborted transaction: fn fails on its own
        return;
    }
    const bool nested = status == PQTRANS_INTRANS;
    // Rolling back to a savepoint keeps it defined, so it is released as well, leaving the
    // caller's transaction as it was.
    auto finish = [&] {
        if (!nested) {
            db.exec(QStringLiteral("ROLLBACK"));
            return;
        }
        db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT korva_read_only"));
        db.exec(QStringLiteral("RELEASE SAVEPOINT korva_read_only"));
    };
    // SET LOCAL lasts until the end of the transaction, or until the rollback to the
    // savepoint it was set after: the limit never outlives this run.
    db.exec(nested ? QStringLiteral("SAVEPOINT korva_read_only") : QStringLiteral("BEGIN READ ONLY"));
    try {
        if (nested)
            db.exec(QStringLiteral("SET LOCAL transaction_read_only = on"));
        db.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qMax(timeoutMs, 0)));
        fn();
    } catch (const DbError& e) {
        // A failure while undoing is swallowed so that the one from fn is raised.
        try {
            finish();
        } catch (...) {
        }
        if (timeoutMs > 0 && e.sqlState() == QLatin1String(kQueryCanceled))
            throw DbError(timeoutMessage(timeoutMs), e.sqlState(), e.message());
        throw;
    } catch (...) {
        try {
            finish();
        } catch (...) {
        }
        throw;
    }
    finish();
}

void reopenLimited(Query& q, const QString& sql, const std::function<void(Query&)>& bind, int timeoutMs)
{
    // Text, parameters and row are taken before close and setSqlText change the query.
    const QStringList oldSql = q.sql();
    const Params oldParams = q.params();
    const bool wasOpen = q.active();
    const int oldRow = q.recNo();
    q.close();
    q.setSqlText(sql);
    if (bind)
        bind(q);
    try {
        runReadOnlyLimited(q.database(), timeoutMs, [&q] { q.open(); });
    } catch (...) {
        q.close();
        q.setSql(oldSql);
        // Values go back by name, once the old text is in place.
        for (int i = 0; i < oldParams.count(); ++i)
            if (Param* p = q.params().find(oldParams.at(i).name()))
                p->setValue(oldParams.at(i).value());
        if (wasOpen) {
            try {
                runReadOnlyLimited(q.database(), timeoutMs, [&q] { q.open(); });
                if (oldRow > 1)
                    q.setRecNo(oldRow);
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace korva::db
