#pragma once
#include <QString>

typedef struct pg_conn PGconn;

// The host's own database session and the parameters it hands to the library.
struct HostSession {
    PGconn* conn = nullptr;
    QString error;
    // The time limit of the last connection attempt in seconds (0: none).
    int connectTimeout = 0;
    static constexpr int kDefaultConnectTimeout = 10;

    ~HostSession();
    // Connects with a libpq connection string (the usual PG* variables apply too),
    // waiting at most kDefaultConnectTimeout seconds unless the string or the
    // environment sets another limit.
    bool connect(const QString& conninfo);
    // What the user is told when connect() failed: the reason and the time limit.
    QString connectFailure() const;
    // Enables the application role and writes the "*BDE*" parameter rows.
    bool handOver(int language, int company);
    void disconnect();
};
