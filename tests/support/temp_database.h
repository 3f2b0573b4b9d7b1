#pragma once
// The private test cluster and fresh databases cloned from its template.
// Depends on libpq and QtCore only, so programs that load the library through
// dlopen can use it without linking the library.
#include <QString>

namespace korva::test {

// The private cluster started by scripts/test (KORVA_PGHOST, KORVA_PGPORT,
// KORVA_ADMIN_PASSWORD, KORVA_APP_PASSWORD, KORVA_ROLE_PASSWORD, KORVA_TEST_TEMPLATE).
struct Cluster {
    QString host, port, adminPassword, appPassword, rolePassword, templateDb;
};
const Cluster& cluster();

QString conninfo(const QString& dbname, const QString& user, const QString& password);

// A fresh database cloned from the template; dropped when destroyed.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    const QString& name() const { return name_; }
    QString appConninfo() const;     // as korva_app (password included: tests only)
    QString adminConninfo() const;   // as the superuser
    // Runs SQL as the superuser on this database (fixtures); throws on error.
    void admin(const QString& sql) const;
    // First column of the first row, as text ("" for null/no row), as the superuser.
    QString adminScalar(const QString& sql) const;

private:
    QString name_;
};

} // namespace korva::test
