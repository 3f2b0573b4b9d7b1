// Named prepared statements of a connection: a statement that ran fine once with a text
// and parameter types is prepared at its next run and from then on only executed, so
// the server neither parses it again nor (once it settles on a generic plan) plans it.
#include "platform/db/database.h"
#include "platform/db/error.h"
#include <QHash>
#include <libpq-fe.h>

namespace korva::db {

namespace {

// Bounds: texts with typed values in them (filters) never repeat; they must not pile up.
constexpr int kMaxPrepared = 400;
constexpr int kMaxSeen = 4000;

QByteArray nextName()
{
    static quint64 counter = 0;   // unique in the process, so two databases sharing a handle never clash
    return QByteArrayLiteral("korva_p") + QByteArray::number(++counter);
}

bool failedWith(const PGresult* r, const char* state)
{
    const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return st && qstrcmp(st, state) == 0;
}

} // namespace

void Database::setPrepareRepeated(bool on)
{
    if (!on)
        releasePrepared();
    prepareRepeated_ = on;
}

int Database::preparedCount() const
{
    return prepared_ ? int(prepared_->names.size()) : 0;
}

QByteArray Database::statementKey(const QByteArray& text, const std::vector<unsigned>& types)
{
    QByteArray key = text;
    key.append('\0');
    key.append(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(unsigned)));
    return key;
}

// The result of the prepared statement for key, preparing it when it ran fine before;
// null when the statement is to be run unnamed.
PGresult* Database::execPrepared(const QByteArray& key, const QByteArray& text, int n, const unsigned* types,
                                 const char* const* values, const int* lengths, const int* formats,
                                 int resultFormat)
{
    if (!prepareRepeated_ || !conn_)
        return nullptr;
    if (!prepared_)
        prepared_ = std::make_unique<Prepared>();
    Prepared& p = *prepared_;
    auto it = p.names.constFind(key);
    if (it == p.names.constEnd()) {
        if (!p.seen.contains(key) || p.names.size() >= kMaxPrepared)
            return nullptr;
        const QByteArray name = nextName();
        PGresult* made = PQprepare(conn_, name.constData(), text.constData(), n, n ? types : nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK)
            return made;   // the same failure an unnamed run would give
        PQclear(made);
        p.seen.remove(key);
        it = p.names.insert(key, name);
    }
    const QByteArray name = it.value();
    PGresult* r = PQexecPrepared(conn_, name.constData(), n, n ? values : nullptr, n ? lengths : nullptr,
                                 n ? formats : nullptr, resultFormat);
    // A table changed under a "SELECT *" or the statement was released behind our back:
    // forget it; outside a transaction the statement simply runs unnamed.
    if (failedWith(r, "0A000") || failedWith(r, "26000")) {
        p.names.remove(key);
        if (PQtransactionStatus(conn_) == PQTRANS_IDLE) {
            PQclear(r);
            PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
            return nullptr;
        }
    }
    return r;
}

void Database::ranFine(const QByteArray& key)
{
    if (!prepareRepeated_ || !prepared_)
        return;
    if (prepared_->seen.size() >= kMaxSeen)
        prepared_->seen.clear();
    prepared_->seen.insert(key, 1);
}

// Our statements leave with us: on a connection of our own they go with it; on an
// adopted one (still its owner's afterwards) they are released one by one.
void Database::releasePrepared()
{
    if (!prepared_)
        return;
    if (conn_ && !owned_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INERROR)
        for (const QByteArray& name : std::as_const(prepared_->names))
            PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
    prepared_.reset();
}

} // namespace korva::db
