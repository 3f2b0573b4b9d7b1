#pragma once
#include "platform/db/params.h"
#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace korva::db {

class Query;

// Result of a statement run directly on the database.
struct ExecResult {
    long long rowsAffected = 0;
};

// How the server plans a statement run through Database::run. Reused: a repeated statement
// is prepared, and the server may settle on one generic plan for all values. PerRun: never
// prepared, so every run is planned for its own values; for statements whose best plan
// depends on the values (optional filters, ranges from a day to a year, key lists of any
// length), where a generic plan can be many times slower.
enum class Planning { Reused, PerRun };

// One database connection, either opened here (and then closed here) or adopted
// from a program that owns it (and then never closed here). Databases are found
// by their alias, without regard to case ("Data_Base").
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString& alias = QStringLiteral("Data_Base"), QObject* parent = nullptr);
    ~Database() override;

    // The most recently created database of that alias, or null.
    static Database* find(const QString& alias);

    const QString& alias() const { return alias_; }

    // Attaches to a connection owned elsewhere; runs the after-connect hook.
    void adopt(PGconn* conn);
    // Opens a connection of our own from a libpq connection string; runs the after-connect hook.
    void open(const QString& conninfo);
    // Closes every dataset of this database, then detaches (an adopted handle stays open).
    void close();
    bool connected() const { return conn_ != nullptr; }
    bool ownsConnection() const { return owned_; }
    PGconn* handle() const { return conn_; }

    // Parameter list of NAME=VALUE lines.
    QStringList& params() { return params_; }
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines) { params_ = lines; }
    QString paramValue(const QString& name) const;

    // libpq connection string for a second connection to the same server and
    // database: host, port and database name of the current connection.
    QString connectionInfo() const;

    std::function<void(Database&)> afterConnect;

    // Told of every statement sent through run() (exec, scalar, query opens), with the
    // text as sent ($n form); tests count statements with it.
    std::function<void(const QString& sql)> statementSent;
    // Told of every statement with the values it is sent with ($n order), transaction
    // control included: benchmarks replay them raw.
    std::function<void(const QString& sql, const Params& values)> statementTrace;

    // Statements run again with the same text and parameter types are prepared on the
    // connection (named, once) and then only executed. On by default; the statements
    // are released when the connection closes or another is adopted.
    void setPrepareRepeated(bool on);
    bool prepareRepeated() const { return prepareRepeated_; }
    int preparedCount() const;

    // Explicit transactions.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Runs one statement with named parameters (":NAME").
    ExecResult exec(const QString& sql, const Params& params = {});
    // Runs one statement and returns the first column of the first row (null when no row).
    Value scalar(const QString& sql, const Params& params = {});
    // Runs a block that commits itself: the statement and, inside an explicit
    // transaction, a COMMIT of everything pending, after which a new transaction
    // goes on under the same explicit transaction.
    void execBlock(const QString& sql, const Params& params = {});

    // Datasets that use this database (maintained by Query).
    void attachDataset(Query* q);
    void detachDataset(Query* q);
    void closeDatasets();

    // Low level: runs the statement already rewritten to $n with its values (in order).
    // Results come in text format, or all columns in binary format with wantBinaryBlobs.
    // Returns an owned PGresult (caller PQclear) or throws DbError.
    PGresult* run(const QString& sql, const Params& params, bool wantBinaryBlobs = false,
                  Planning planning = Planning::Reused);

private:
    void runAfterConnect();
    void ensureStandardStrings();
    void releasePrepared();
    static QByteArray statementKey(const QByteArray& text, const std::vector<unsigned>& types);
    PGresult* execPrepared(const QByteArray& key, const QByteArray& text, int n, const unsigned* types,
                           const char* const* values, const int* lengths, const int* formats, int resultFormat);
    void ranFine(const QByteArray& key);
    void simple(const char* sql);
    PGresult* runInSavepoint(const QByteArray& sql, int n, const unsigned* types, const char* const* values,
                             const int* lengths, const int* formats, int resultFormat);

    QString alias_;
    PGconn* conn_ = nullptr;
    bool owned_ = false;
    bool inTransaction_ = false;
    QStringList params_;
    std::vector<Query*> datasets_;
    // Statements (text and which parameters went untyped) that the server typed fine,
    // and those that needed their untyped parameters sent as text.
    QSet<QString> typesOk_, typesAsText_;
    bool prepareRepeated_ = true;
    struct Prepared {
        QHash<QByteArray, QByteArray> names;   // key -> statement name on the server
        QHash<QByteArray, int> seen;           // keys that ran fine without being prepared
    };
    std::unique_ptr<Prepared> prepared_;
};

// Rolls back to a savepoint unless released: lets a statement fail inside a
// transaction without aborting the whole transaction.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    void release();
    void rollback();

private:
    Database& db_;
    QString name_;
    bool done_ = false;
};

// Runs fn inside a savepoint when the database is inside a transaction; returns
// false (after rolling back to the savepoint) when fn threw a DbError.
bool tryInSavepoint(Database& db, const std::function<void()>& fn, QString* error = nullptr);

} // namespace korva::db
