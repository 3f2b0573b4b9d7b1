#pragma once
#include "platform/ui/dialogs.h"
#include "tests/support/temp_database.h"
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

typedef struct pg_conn PGconn;

namespace korva::test {

// Fixture that plays the host: a fresh database, the host's own connection (as
// korva_app with the application role enabled), the library started, and the
// scripted dialog service. Call sync() to hand the session over (DBSync).
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "*BDE*" rows as the host does: {name without prefix, value, order}.
    void writeSessionRows(const QList<QStringList>& rows);
    void sync();                    // DBSync with the host's connection
    void hostExec(const QString& sql);
    QString hostScalar(const QString& sql);
    void admin(const QString& sql) const { tdb->admin(sql); }
    QString adminScalar(const QString& sql) const { return tdb->adminScalar(sql); }

    std::unique_ptr<TempDatabase> tdb;
    PGconn* hostConn = nullptr;
    std::unique_ptr<ui::ScopedScriptedDialogs> dialogs;
};

} // namespace korva::test
