/*
 * Wraps one libpq connection, either opened here or borrowed through adopt, and runs statements on
 * it. exec and scalar rewrite named parameters to numbered ones and pass them to run, which binds
 * the values, picks a prepared or direct execution and retries when the server cannot infer a
 * parameter's type. The inTransaction_ flag steers startTransaction, commit, rollback and
 * Savepoint, so transactions should be begun and ended through these methods. Failures surface as
 * exceptions, and attached datasets are closed before the connection goes.
 */
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/pg_values.h"
#include "platform/db/query.h"
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <libpq-fe.h>

namespace korva::db {

namespace {

// Holds the databases in order of construction; find searches it from the back. There is no lock,
// so creating, finding and destroying them must not overlap between threads.
std::vector<Database*>& registry()
{
    static std::vector<Database*> r;
    return r;
}

QString quoteConnValue(const QString& v)
{
    QString s = v;
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled too. The value it's becomes 'it\'s'.
    s.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

bool retryableTypeError(const PGresult* r)
{
    const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    // SQLSTATE 42P18 is a parameter whose type cannot be determined, 42725 an ambiguous function
    // call. Both can disappear once the parameter is declared as text.
    return st && (qstrcmp(st, "42P18") == 0 || qstrcmp(st, "42725") == 0);
}

// Parallel arrays, where entry i describes parameter $i+1. The pointers in values lead into store,
// so store must stay alive and unmodified until libpq has run the statement. A null pointer means
// SQL NULL.
struct Bound {
    std::vector<QByteArray> store;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    bool anyUnknown = false;
};

// Relies on run having sized the arrays and filled values with null pointers: a branch that
// returns early thereby sends NULL. anyUnknown is set only where the server has to infer the type,
// and it is what opens the retry path in run.
void bindValue(const Value& v, int i, Bound& b)
{
    b.formats[i] = 0;
    switch (v.kind()) {
    case ValueKind::Null:
        b.types[i] = pg::Unknown;
        b.anyUnknown = true;
        return;
    case ValueKind::Bool:
        b.types[i] = pg::Bool;
        b.store[i] = v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
        break;
    case ValueKind::Int:
    case ValueKind::Int64:
        b.types[i] = pg::Int8;
        b.store[i] = QByteArray::number(v.toInt64());
        break;
    case ValueKind::Double:
    case ValueKind::Currency:
        b.types[i] = pg::Numeric;
        b.store[i] = v.toSqlText().toLatin1();
        break;
    case ValueKind::DateTime:
        // An invalid date is sent as NULL but keeps its timestamp type, so it needs no inference.
        if (!v.toDateTime().isValid()) {
            b.types[i] = pg::Timestamp;
            return;
        }
        b.types[i] = pg::Timestamp;
        b.store[i] = v.toSqlText().toLatin1();
        break;
    case ValueKind::Text: {
        // Unknown type: the server takes the type from the context, as the implicit
        // conversions of the original did. An empty text is a null, as it was there.
        b.types[i] = pg::Unknown;
        b.anyUnknown = true;
        QString t = v.toString();
        if (t.isEmpty())
            return;
        b.store[i] = t.toUtf8();
        break;
    }
    case ValueKind::Blob:
        b.types[i] = pg::Bytea;
        b.store[i] = v.toBlob();
        // Blobs go in binary format, so their bytes need no escaping and the length is taken from
        // lengths.
        b.formats[i] = 1;
        b.values[i] = b.store[i].constData();
        b.lengths[i] = int(b.store[i].size());
        // libpq reads a null pointer as NULL, so an empty blob needs a real pointer with length 0.
        if (!b.values[i])
            b.values[i] = "";
        return;
    }
    b.values[i] = b.store[i].constData();
    b.lengths[i] = int(b.store[i].size());
}

} // namespace

Database::Database(const QString& alias, QObject* parent) : QObject(parent), alias_(alias)
{
    registry().push_back(this);
}

Database::~Database()
{
    // An exception must not leave a destructor, so failures while closing are dropped and the
    // entry is still removed from the registry.
    try {
        close();
    } catch (...) {
    }
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Database* Database::find(const QString& alias)
{
    const auto& r = registry();
    // When two databases share an alias, the one created last is found.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if ((*it)->alias_.compare(alias, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

// Uses a connection that someone else owns: close will let go of it without finishing it. The
// previous connection is closed before the new handle's status is tested, so a bad handle leaves
// this object disconnected.
void Database::adopt(PGconn* conn)
{
    if (!conn)
        throw DbError(QStringLiteral("No connection to adopt"));
    if (conn_)
        close();
    if (PQstatus(conn) != CONNECTION_OK)
        throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QStringLiteral("08003"));
    conn_ = conn;
    owned_ = false;
    // Anything but idle counts as an open transaction, so startTransaction refuses to nest and
    // commit ends the one the owner began.
    inTransaction_ = PQtransactionStatus(conn) != PQTRANS_IDLE;
    try {
        runAfterConnect();
    } catch (...) {
        // Half set up: detach again (the handle stays its owner's).
        conn_ = nullptr;
        inTransaction_ = false;
        throw;
    }
}

void Database::open(const QString& conninfo)
{
    if (conn_)
        close();
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    if (!c)
        throw DbError(QStringLiteral("Out of memory while connecting"), QStringLiteral("08001"));
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection object, so it is copied before PQfinish frees it.
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw DbError(msg, QStringLiteral("08001"));
    }
    // Set before runAfterConnect, which works through conn_; with owned_ true, the close in the
    // handler also finishes the connection.
    conn_ = c;
    owned_ = true;
    inTransaction_ = false;
    try {
        runAfterConnect();
    } catch (...) {
        close();
        throw;
    }
}

void Database::runAfterConnect()
{
    // Results are read in the server's ISO date notation and as UTF-8 text.
    if (qstrcmp(PQparameterStatus(conn_, "client_encoding"), "UTF8") != 0)
        PQsetClientEncoding(conn_, "UTF8");
    const char* ds = PQparameterStatus(conn_, "DateStyle");
    if (!ds || qstrncmp(ds, "ISO", 3) != 0)
        simple("SET DateStyle = 'ISO, DMY'");
    ensureStandardStrings();
    // The hook comes last, so statements it runs already see the encoding, date style and string
    // rules set above.
    if (afterConnect)
        afterConnect(*this);
}

// Every literal the program writes into SQL doubles its quotes and nothing else, which
// holds only with standard strings: a backslash in '...' must stay an ordinary
// character. Set on every connection (a database or role may default it to off) and
// checked again before each statement, as a rolled-back transaction undoes the SET.
void Database::ensureStandardStrings()
{
    // libpq keeps this value on the client as the server reports it, so checking before each
    // statement costs no round trip.
    const char* v = PQparameterStatus(conn_, "standard_conforming_strings");
    if (v && qstrcmp(v, "on") == 0)
        return;
    // A failed transaction refuses every command until it is rolled back, so the SET is not
    // attempted there.
    if (PQtransactionStatus(conn_) != PQTRANS_INERROR)
        PQclear(PQexec(conn_, "SET standard_conforming_strings = on"));
    // The outcome is judged by reading the setting again, which is why the result of the SET is
    // discarded unread.
    v = PQparameterStatus(conn_, "standard_conforming_strings");
    if (!v || qstrcmp(v, "on") != 0)
        throw DbError(QStringLiteral("The connection does not take standard strings (standard_conforming_strings"
                                     " = on); it cannot be used"),
                      QStringLiteral("08004"));
}

void Database::close()
{
    // Datasets and prepared statements are let go while the handle is still there. An owned
    // connection then ends, and the server rolls back whatever was open; a borrowed one keeps its
    // transaction, and only the flag here is reset.
    closeDatasets();
    releasePrepared();
    if (conn_ && owned_)
        PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
    inTransaction_ = false;
}

// The first line with the name wins. The split is at the first '=' and only the name is trimmed,
// so "Opt = a=b" gives " a=b" with its leading space.
QString Database::paramValue(const QString& name) const
{
    for (const QString& line : params_) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// Describes the server and database only; user and password are not included, so the text is not
// enough to log in where those are needed.
QString Database::connectionInfo() const
{
    if (!conn_)
        return {};
    QStringList parts;
    const char* host = PQhost(conn_);
    if (host && *host)
        parts << QStringLiteral("host=") + quoteConnValue(QString::fromUtf8(host));
    const char* port = PQport(conn_);
    if (port && *port)
        parts << QStringLiteral("port=") + quoteConnValue(QString::fromUtf8(port));
    parts << QStringLiteral("dbname=") + quoteConnValue(QString::fromUtf8(PQdb(conn_)));
    return parts.join(QLatin1Char(' '));
}

void Database::simple(const char* sql)
{
    if (!conn_)
        throw DbError(QStringLiteral("Database '%1' is not connected").arg(alias_), QStringLiteral("08003"));
    if (statementTrace)
        statementTrace(QString::fromLatin1(sql), {});
    PGresult* r = PQexec(conn_, sql);
    const auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The guard frees the result after the error has been built from it, as the exception
        // leaves.
        const auto clear = qScopeGuard([r] { PQclear(r); });
        pg::throwResultError(r, conn_);
    }
    PQclear(r);
}

void Database::startTransaction()
{
    if (inTransaction_)
        throw DbError(QStringLiteral("A transaction is already active"), QStringLiteral("25001"));
    simple("BEGIN");
    // Set only after BEGIN succeeded, so a failure leaves no transaction recorded.
    inTransaction_ = true;
}

void Database::commit()
{
    if (!inTransaction_ || !conn_)
        return;
    // Cleared before the command is sent: if COMMIT fails, a later rollback call does nothing
    // instead of addressing a transaction already given up.
    inTransaction_ = false;
    if (statementTrace)
        statementTrace(QStringLiteral("COMMIT"), {});
    // Sent directly and not through simple, because the command status of the result is needed
    // below.
    PGresult* r = PQexec(conn_, "COMMIT");
    const auto clear = qScopeGuard([r] { PQclear(r); });
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        pg::throwResultError(r, conn_);
    // COMMIT of a transaction that had failed ends in a rollback without an error.
    if (qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0)
        throw DbError(QStringLiteral("The transaction was rolled back after an earlier error"),
                      QStringLiteral("25P02"));
}

void Database::rollback()
{
    if (!inTransaction_ || !conn_)
        return;
    inTransaction_ = false;
    simple("ROLLBACK");
}

// Expects SQL already in $n form and params in that order. The caller owns the returned result and
// must PQclear it; a failed statement never comes back as a result but goes to throwResultError.
PGresult* Database::run(const QString& sql, const Params& params, bool wantBinaryBlobs, Planning planning)
{
    if (!conn_)
        throw DbError(QStringLiteral("Database '%1' is not connected").arg(alias_), QStringLiteral("08003"));
    const int n = params.count();
    Bound b;
    b.store.resize(n);
    b.values.assign(n, nullptr);
    b.lengths.assign(n, 0);
    b.formats.assign(n, 0);
    b.types.assign(n, 0);
    for (int i = 0; i < n; ++i)
        bindValue(params.at(i).value(), i, b);
    ensureStandardStrings();
    if (statementSent)
        statementSent(sql);
    if (statementTrace)
        statementTrace(sql, params);
    const QByteArray text = sql.toUtf8();
    // libpq takes one format for the whole result, so binary applies to every column, not just to
    // blobs.
    const int resultFormat = wantBinaryBlobs ? 1 : 0;
    QByteArray preparedKey;
    auto exec = [&] {
        if (planning == Planning::PerRun)
            return PQexecParams(conn_, text.constData(), n, n ? b.types.data() : nullptr, n ? b.values.data() : nullptr,
                                n ? b.lengths.data() : nullptr, n ? b.formats.data() : nullptr, resultFormat);
        // The key covers the parameter types, so a rerun after asText counts as a different
        // statement. When execPrepared has nothing to run it returns null; the statement then goes
        // out directly and its key is remembered for ranFine.
        const QByteArray key = statementKey(text, b.types);
        if (PGresult* r = execPrepared(key, text, n, b.types.data(), b.values.data(), b.lengths.data(),
                                       b.formats.data(), resultFormat)) {
            preparedKey.clear();
            return r;
        }
        preparedKey = key;
        return PQexecParams(conn_, text.constData(), n, n ? b.types.data() : nullptr, n ? b.values.data() : nullptr,
                            n ? b.lengths.data() : nullptr, n ? b.formats.data() : nullptr, resultFormat);
    };
    auto ok = [](PGresult* res) {
        const auto st = PQresultStatus(res);
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    };
    // Changes only the undeclared types. exec reads b by reference, so its next call uses them.
    auto asText = [&] {
        for (int i = 0; i < n; ++i)
            if (b.types[i] == pg::Unknown)
                b.types[i] = pg::Text;
    };
    PGresult* r = nullptr;
    if (!b.anyUnknown) {
        r = exec();
    } else {
        // Parameters without a type: the server infers them from the context. Where it
        // cannot, the statement is run once more with them as text. Inside a transaction
        // the failure would abort it, so the first run of such a statement goes under a
        // savepoint (in the same round trip).
        QString key = sql;
        // The NUL keeps the type letters apart from the SQL: an integer followed by a null adds
        // "tu". The same text may need inference in one call and none in another.
        key += QChar(0);
        for (int i = 0; i < n; ++i)
            key += b.types[i] == pg::Unknown ? QLatin1Char('u') : QLatin1Char('t');
        // Bounds the memory. Forgetting is harmless: the next run of each statement just learns
        // its outcome again.
        if (typesOk_.size() > 5000 || typesAsText_.size() > 5000) {
            typesOk_.clear();
            typesAsText_.clear();
        }
        if (typesAsText_.contains(key)) {
            asText();
            r = exec();
        } else if (typesOk_.contains(key) || PQtransactionStatus(conn_) != PQTRANS_INTRANS) {
            // No savepoint is needed here: either this statement has already worked with inferred
            // types, or no healthy transaction is open that a failure could spoil.
            r = exec();
            // The rerun requires an idle connection. Inside a transaction the failure has already
            // aborted it, and a second attempt would be refused.
            if (!ok(r) && retryableTypeError(r) && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
                PQclear(r);
                asText();
                r = exec();
                if (ok(r))
                    typesAsText_.insert(key);
            } else if (ok(r)) {
                typesOk_.insert(key);
            }
        } else {
            r = runInSavepoint(text, n, b.types.data(), b.values.data(), b.lengths.data(), b.formats.data(),
                               resultFormat);
            if (ok(r)) {
                typesOk_.insert(key);
            } else if (retryableTypeError(r) && PQtransactionStatus(conn_) == PQTRANS_INTRANS) {
                // Still being in a working transaction shows that runInSavepoint undid the
                // failure, so the text variant can run.
                PQclear(r);
                asText();
                r = exec();
                if (ok(r))
                    typesAsText_.insert(key);
            }
        }
    }
    if (!ok(r)) {
        const auto clear = qScopeGuard([r] { PQclear(r); });
        pg::throwResultError(r, conn_);
    }
    // Reached only after success, so a statement that failed is never reported to ranFine.
    if (!preparedKey.isEmpty())
        ranFine(preparedKey);
    return r;
}

// Runs one statement between SAVEPOINT and RELEASE in one round trip. When the statement
// fails with a type error the savepoint is rolled back, so the transaction goes on;
// any other failure leaves the transaction failed, as it would be without the savepoint.
PGresult* Database::runInSavepoint(const QByteArray& sql, int n, const unsigned* types, const char* const* values,
                                   const int* lengths, const int* formats, int resultFormat)
{
    // Without pipeline mode the statement runs bare, and a failure then aborts the transaction.
    if (!PQenterPipelineMode(conn_))
        return PQexecParams(conn_, sql.constData(), n, types, values, lengths, formats, resultFormat);
    const bool sent = PQsendQueryParams(conn_, "SAVEPOINT korva_types", 0, nullptr, nullptr, nullptr, nullptr, 0)
                      && PQsendQueryParams(conn_, sql.constData(), n, types, values, lengths, formats, resultFormat)
                      && PQsendQueryParams(conn_, "RELEASE SAVEPOINT korva_types", 0, nullptr, nullptr, nullptr,
                                           nullptr, 0)
                      && PQpipelineSync(conn_);
    PGresult* statement = nullptr;
    PGresult* failure = nullptr;
    int index = 0, nulls = 0;
    while (sent) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            // A null result closes one command's results, so index tells which command is
            // answering: 0 the SAVEPOINT, 1 the statement, 2 the RELEASE.
            ++index;
            // A run of nulls with no sync marker means it is not coming; without this limit the
            // loop might not end.
            if (++nulls > 8 || PQstatus(conn_) != CONNECTION_OK)
                break;
            continue;
        }
        nulls = 0;
        const auto st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        // If the SAVEPOINT itself failed, the statement is reported as aborted and not as an error
        // of its own; the earlier error is then kept as the failure to return.
        if (index == 1 && !statement && st != PGRES_PIPELINE_ABORTED) {
            statement = r;
        } else if (st == PGRES_FATAL_ERROR && !failure && !statement) {
            failure = r;
        } else {
            PQclear(r);
        }
    }
    // PQexec is not allowed in pipeline mode, so this must precede the undo below.
    PQexitPipelineMode(conn_);
    if (!statement) {
        if (failure)
            return failure;
        return PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);   // the connection's message tells why
    }
    if (failure)
        PQclear(failure);
    const auto st = PQresultStatus(statement);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && retryableTypeError(statement)) {
        // After an error the server skips the RELEASE in the pipeline, so the savepoint still
        // exists. ROLLBACK TO keeps it defined, hence the second command.
        PGresult* undo = PQexec(conn_, "ROLLBACK TO SAVEPOINT korva_types; RELEASE SAVEPOINT korva_types");
        PQclear(undo);
    }
    return statement;
}

// The statement's parameters in the order of its "$n".
static Params orderedParams(const QStringList& names, const Params& given)
{
    Params ordered;
    for (const QString& name : names)
        ordered.add(name, given.byName(name).value());
    return ordered;
}

ExecResult Database::exec(const QString& sql, const Params& params)
{
    QStringList names;
    const QString text = rewriteParameters(sql, &names);
    PGresult* r = run(text, orderedParams(names, params));
    ExecResult result;
    const char* rows = PQcmdTuples(r);
    // Commands that report no row count give an empty string here, which becomes 0.
    result.rowsAffected = rows && *rows ? atoll(rows) : 0;
    PQclear(r);
    return result;
}

Value Database::scalar(const QString& sql, const Params& params)
{
    QStringList names;
    const QString text = rewriteParameters(sql, &names);
    PGresult* r = run(text, orderedParams(names, params));
    Value v;
    // No row, or a statement that returns none, leaves v as a default Value; further rows and
    // columns are ignored.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        v = pg::cellValue(r, 0, 0, PQftype(r, 0));
    PQclear(r);
    return v;
}

void Database::execBlock(const QString& sql, const Params& params)
{
    exec(sql, params);
    // Savepoints taken before the block do not survive this commit. If the commit throws, no new
    // transaction is started.
    if (inTransaction_) {
        // The block commits the session's pending work; the explicit transaction goes on.
        commit();
        startTransaction();
    }
}

// Keeps a plain pointer, once per query. A query must be detached before it is destroyed, as
// closeDatasets calls through the pointer.
void Database::attachDataset(Query* q)
{
    if (std::find(datasets_.begin(), datasets_.end(), q) == datasets_.end())
        datasets_.push_back(q);
}

void Database::detachDataset(Query* q)
{
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), q), datasets_.end());
}

void Database::closeDatasets()
{
    // Works on a copy, because a closing query that detaches itself would change datasets_ under
    // the loop.
    const std::vector<Query*> open = datasets_;
    for (Query* q : open)
        q->close();
    datasets_.clear();
}

// ---- savepoints -----------------------------------------------------------

Savepoint::Savepoint(Database& db) : db_(db)
{
    static unsigned counter = 0;
    if (!db.inTransaction()) {
        done_ = true;   // outside a transaction every statement stands alone
        return;
    }
    // The counter is shared by the whole process, so nested savepoints get different names and
    // each one releases its own.
    name_ = QStringLiteral("korva_sp_%1").arg(++counter);
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
}

// A savepoint left without release, for instance by an exception, is undone here; errors are
// swallowed because the stack may already be unwinding.
Savepoint::~Savepoint()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Savepoint::release()
{
    if (done_)
        return;
    // Marked first, so if the statement throws, the destructor does not send another one for the
    // same savepoint.
    done_ = true;
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (done_)
        return;
    done_ = true;
    db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    // ROLLBACK TO undoes the work but keeps the savepoint, so it is removed separately.
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

// Only a DbError becomes false with its message. Other exceptions pass through, with the
// destructor of sp rolling back, and so does an error from the final release. Outside a
// transaction there is no savepoint, so what fn did before failing stays.
bool tryInSavepoint(Database& db, const std::function<void()>& fn, QString* error)
{
    Savepoint sp(db);
    try {
        fn();
    } catch (const DbError& e) {
        sp.rollback();
        if (error)
            *error = e.message();
        return false;
    }
    sp.release();
    return true;
}

} // namespace korva::db
