#pragma once
#include <QString>

typedef struct pg_conn PGconn;

// The host's own database session and the parameters it hands to the library.
struct HostSession {
    PGconn* conn = nullptr;
    QString error;

    ~HostSession();
    // Connects with a libpq connection string (the usual PG* variables apply too).
    bool connect(const QString& conninfo);
    // Enables the application role and writes the "*BDE*" parameter rows.
    bool handOver(int language, int company);
    void disconnect();
};
