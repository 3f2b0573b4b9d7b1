// The statements of a screen's operation: recorded as the data layer sends them, replayed
// through libpq alone (unnamed, or prepared once), and their plans checked.
#include "bench/harness/pairs.h"
#include "platform/db/params.h"
#include "platform/db/pg_values.h"
#include "platform/db/value.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace korva::bench {

namespace {

// The volatile store forces the summed lengths and bytes in consume() to be computed, so the raw
// side pays for reading its rows.
volatile size_t g_sink = 0;   // keeps the reads of every value from being optimised away

// The type the data layer binds a value with: texts and nulls are left to the server.
unsigned boundType(const db::Value& v)
{
    // Int and Int64 both bind as Int8, Double and Currency both as Numeric. A replay that declared
    // other types could resolve to other operators and plans than the screen's statement did, and
    // the comparison would no longer be like for like.
    switch (v.kind()) {
    case db::ValueKind::Bool: return db::pg::Bool;
    case db::ValueKind::Int:
    case db::ValueKind::Int64: return db::pg::Int8;
    case db::ValueKind::Double:
    case db::ValueKind::Currency: return db::pg::Numeric;
    case db::ValueKind::DateTime: return db::pg::Timestamp;
    case db::ValueKind::Blob: return db::pg::Bytea;
    default: return db::pg::Unknown;
    }
}

// With KORVA_BENCH_DUMP naming a folder, each reading statement of a comparison is written there
// as a psql script that explains one run of it with its recorded values.
void dumpStatement(const QString& name, size_t i, const QByteArray& sql, const QByteArray& args)
{
    const QByteArray dir = qgetenv("KORVA_BENCH_DUMP");
    if (dir.isEmpty())
        return;
    // Each byte that is not a letter or digit becomes an underscore and the statement's position
    // counts from 1: "Orders: open" with i = 0 gives Orders__open_1.sql. The folder has to exist
    // already, since fopen does not create it; a file that cannot be opened is skipped silently.
    QByteArray file = name.toUtf8();
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const QByteArray path = dir + "/" + file + "_" + QByteArray::number(qulonglong(i + 1)) + ".sql";
    if (FILE* f = std::fopen(path.constData(), "w")) {
        // EXECUTE takes no empty parentheses, so a statement without values gets none.
        std::fprintf(f, "PREPARE korva_dump AS\n%s;\nEXPLAIN (ANALYZE, BUFFERS) EXECUTE korva_dump%s;\nDEALLOCATE korva_dump;\n",
                     sql.constData(), args.isEmpty() ? "" : ("(" + args + ")").constData());
        std::fclose(f);
    }
}

// The pointers are borrowed from st, which must stay alive and unchanged while they are in use. A
// null pointer is how libpq is told of an SQL NULL; an empty string would be sent as a value.
std::vector<const char*> valuesOf(const RawStatement& st)
{
    std::vector<const char*> vals;
    for (size_t i = 0; i < st.values.size(); ++i)
        vals.push_back(st.nulls[i] ? nullptr : st.values[i].constData());
    return vals;
}

// A parameter the server could not type from the context (the data layer then sends it as text).
bool typeError(const PGresult* r)
{
    // 42P18 is PostgreSQL's "indeterminate datatype" and 42725 its "ambiguous function". A
    // successful result has no SQLSTATE field, so st is null and the answer is false.
    const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return st && (qstrcmp(st, "42P18") == 0 || qstrcmp(st, "42725") == 0);
}

// Works on its own copy, so the recorded types stay as they were: {Int8, Unknown} comes back as
// {Int8, Text}.
std::vector<unsigned> unknownAsText(std::vector<unsigned> types)
{
    for (unsigned& t : types)
        if (t == db::pg::Unknown)
            t = db::pg::Text;
    return types;
}

// Reads every value of a result and frees it; a failure ends the program.
void consume(PGresult* res, const RawStatement& st, const char* how)
{
    // Takes ownership of res on both paths; callers must not clear it again.
    const auto status = PQresultStatus(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "raw replay (%s): %s\n  %s\n", how, PQresultErrorMessage(res), st.sql.constData());
        PQclear(res);
        std::exit(1);
    }
    // Adds each value's length plus 1 when its first byte is not zero. For a null libpq returns an
    // empty string, so the dereference holds there too and adds 0.
    size_t total = 0;
    const int rows = PQntuples(res), cols = PQnfields(res);
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c)
            total += size_t(PQgetlength(res, i, c)) + (*PQgetvalue(res, i, c) != 0);
    g_sink = g_sink + total;
    PQclear(res);
}

} // namespace

StatementRecorder::StatementRecorder(db::Database& db) : db_(db)
{
    // The hook captures this and replaces whatever hook the database had, so one recorder at a
    // time can listen to a database. It stays installed between recordings and drops statements
    // while on_ is false.
    db_.statementTrace = [this](const QString& sql, const db::Params& values) {
        if (!on_)
            return;
        RawStatement st;
        st.sql = sql.toUtf8();
        for (int i = 0; i < values.count(); ++i) {
            const db::Value& v = values.at(i).value();
            // As the data layer binds them: an empty text is a null.
            const bool null = v.isNull() || (v.kind() == db::ValueKind::Text && v.toString().isEmpty());
            // values, nulls and types grow together, one entry per parameter: valuesOf() and the
            // libpq calls read them by the same index.
            st.nulls.push_back(null);
            st.types.push_back(boundType(v));
            if (null)
                st.values.push_back(QByteArray());
            else if (v.kind() == db::ValueKind::Blob)
                st.values.push_back(v.toBlob().toHex().prepend("\\x"));   // the bytes in text form
            else
                st.values.push_back(v.toSqlText().toUtf8());
        }
        recorded_.push_back(std::move(st));
    };
}

StatementRecorder::~StatementRecorder()
{
    // The lambda points at this object, so leaving it installed would have the next statement call
    // into a destroyed recorder.
    db_.statementTrace = nullptr;
}

void StatementRecorder::start()
{
    recorded_.clear();
    on_ = true;
}

std::vector<RawStatement> StatementRecorder::stop()
{
    on_ = false;
    // The moved-from vector is left in an unspecified state; start() clears it before it is filled
    // again.
    return std::move(recorded_);
}

std::vector<RawStatement> recordStatements(db::Database& db, const std::function<void()>& op)
{
    // Being a local, the recorder takes its hook off the database even when op throws.
    StatementRecorder rec(db);
    rec.start();
    op();
    return rec.stop();
}

void replayRaw(PGconn* conn, const std::vector<RawStatement>& statements)
{
    // Statements go out in recorded order, transaction control among them, so later ones meet the
    // state the earlier ones left.
    for (const RawStatement& st : statements) {
        const std::vector<const char*> vals = valuesOf(st);
        const int n = int(vals.size());
        PGresult* res = PQexecParams(conn, st.sql.constData(), n, n ? st.types.data() : nullptr, vals.data(), nullptr,
                                     nullptr, 0);
        // The retry with text types is made only outside a transaction block. Inside one, the
        // error has already aborted the transaction and the server would refuse the second
        // attempt, so the first error goes to consume() and ends the program.
        if (typeError(res) && PQtransactionStatus(conn) == PQTRANS_IDLE) {
            PQclear(res);
            const std::vector<unsigned> text = unknownAsText(st.types);
            res = PQexecParams(conn, st.sql.constData(), n, text.data(), vals.data(), nullptr, nullptr, 0);
        }
        consume(res, st, "unprepared");
    }
}

// conn_ must still be open here. Numbering starts at korva_raw_1 in every object, so the names
// have to be released before another PreparedReplay can use the same connection.
PreparedReplay::~PreparedReplay()
{
    for (const auto& [key, name] : names_)
        PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
}

void PreparedReplay::run(const std::vector<RawStatement>& statements)
{
    for (const RawStatement& st : statements) {
        // The types are part of the key because a prepared statement is fixed to them: one text
        // bound first with Int8 and later with Unknown needs two statements. The zero byte
        // separates the text from the type bytes.
        QByteArray key = st.sql;
        key.append('\0');
        key.append(reinterpret_cast<const char*>(st.types.data()), qsizetype(st.types.size() * sizeof(unsigned)));
        QByteArray name;
        for (const auto& [k, n] : names_)
            if (k == key) {
                name = n;
                break;
            }
        const int n = int(st.values.size());
        if (name.isEmpty()) {
            // The number is the count of statements prepared so far plus one. names_ only grows,
            // so a number is not given out twice by one object.
            name = "korva_raw_" + QByteArray::number(qulonglong(names_.size() + 1));
            PGresult* made = PQprepare(conn_, name.constData(), st.sql.constData(), n, n ? st.types.data() : nullptr);
            if (typeError(made)) {
                PQclear(made);
                const std::vector<unsigned> text = unknownAsText(st.types);
                made = PQprepare(conn_, name.constData(), st.sql.constData(), n, text.data());
            }
            if (PQresultStatus(made) != PGRES_COMMAND_OK)
                consume(made, st, "prepare");   // ends the program
            PQclear(made);
            // Entered only after a successful PQprepare, so the destructor releases names that
            // exist on the server.
            names_.emplace_back(key, name);
        }
        const std::vector<const char*> vals = valuesOf(st);
        consume(PQexecPrepared(conn_, name.constData(), n, vals.data(), nullptr, nullptr, 0), st, "prepared");
    }
}

std::vector<Replay> rawReplays(PGconn* conn, const std::vector<RawStatement>& statements, PreparedReplay& prepared)
{
    // Both closures hold references: statements and prepared must outlive the returned replays.
    return {{QStringLiteral("unprepared"), [conn, &statements] { replayRaw(conn, statements); }},
            {QStringLiteral("prepared"), [&prepared, &statements] { prepared.run(statements); }}};
}

QByteArray withoutLeadingComments(const QByteArray& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && std::isspace(static_cast<unsigned char>(sql[i])))
            ++i;
        if (sql.mid(i, 2) == "--") {
            const qsizetype end = sql.indexOf('\n', i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == "/*") {
            const qsizetype end = sql.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return sql.mid(i);
        }
    }
}

int checkPlans(PGconn* conn, const QString& name, const std::vector<RawStatement>& statements,
               const QStringList& largeTables)
{
    int checked = 0, seqScans = 0;
    QStringList found;
    for (size_t i = 0; i < statements.size(); ++i) {
        const RawStatement& st = statements[i];
        const QByteArray head = withoutLeadingComments(st.sql).left(6).toUpper();
        if (head != "SELECT" && !head.startsWith("WITH"))
            continue;
        const QByteArray stmt = "korva_plan_check_" + QByteArray::number(qulonglong(i));
        const int n = int(st.values.size());
        PGresult* made = PQprepare(conn, stmt.constData(), st.sql.constData(), n, n ? st.types.data() : nullptr);
        if (typeError(made)) {
            PQclear(made);
            const std::vector<unsigned> text = unknownAsText(st.types);
            made = PQprepare(conn, stmt.constData(), st.sql.constData(), n, text.data());
        }
        // A statement that cannot be prepared is passed over and not counted, so the printed
        // number can be below the number of reading statements.
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
        if (!ok)
            continue;
        const std::vector<const char*> vals = valuesOf(st);
        // EXPLAIN EXECUTE goes through PQexec, which takes no separate parameters, so the values
        // are also written out as literals: 42 and a null become '42', NULL.
        QByteArray args;
        for (size_t k = 0; k < st.values.size(); ++k) {
            if (k)
                args += ", ";
            if (st.nulls[k]) {
                args += "NULL";
            } else {
                char* lit = PQescapeLiteral(conn, st.values[k].constData(), size_t(st.values[k].size()));
                args += lit;
                PQfreemem(lit);
            }
        }
        dumpStatement(name, i, st.sql, args);
        // PostgreSQL plans the first five executions for their actual values and from the sixth on
        // weighs a generic plan against them. Explaining earlier could miss a scan that only the
        // generic plan has.
        for (int run = 0; run < 6; ++run)
            PQclear(PQexecPrepared(conn, stmt.constData(), n, vals.data(), nullptr, nullptr, 0));
        const QByteArray explain = "EXPLAIN EXECUTE " + stmt + (args.isEmpty() ? QByteArray() : "(" + args + ")");
        PGresult* plan = PQexec(conn, explain.constData());
        if (PQresultStatus(plan) == PGRES_TUPLES_OK) {
            ++checked;
            for (int r = 0; r < PQntuples(plan); ++r) {
                const QString line = QString::fromUtf8(PQgetvalue(plan, r, 0));
                // The blank after the name keeps longer names out: "item" matches "Seq Scan on
                // item i" but not "Seq Scan on item_log".
                for (const QString& t : largeTables)
                    if (line.contains(QStringLiteral("Seq Scan on ") + t + QLatin1Char(' '))) {
                        ++seqScans;
                        // Counts from 1 over all recorded statements, skipped ones included, so it
                        // matches the number in the dump file's name.
                        found << t + QStringLiteral(" in statement ") + QString::number(i + 1);
                    }
            }
        }
        PQclear(plan);
        PQclear(PQexec(conn, ("DEALLOCATE " + stmt).constData()));
    }
    std::printf("%s plans (prepared, real values, after six runs): %d reading statements, %s\n",
                name.toUtf8().constData(), checked,
                seqScans ? qPrintable(QStringLiteral("SEQUENTIAL SCANS: ") + found.join(QStringLiteral(", ")))
                         : "index scans on the large tables kept");
    std::fflush(stdout);
    return seqScans;
}

} // namespace korva::bench
