// The application role needs its password, and the database enforces it: a login that may use
// the application cannot SET ROLE by itself, a wrong password enables nothing, and the
// membership that the right password grants is never seen by another session nor outlives the
// enabling transaction.
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <gtest/gtest.h>

using namespace korva::test;

namespace {

class role_password : public DbTest {
protected:
    QString members() const
    {
        return adminScalar("SELECT count(*) FROM pg_auth_members WHERE roleid = 'korva_user'::regrole");
    }
};

const QString enable = QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', $1)");

} // namespace

TEST_F(role_password, SetRoleWithoutThePasswordIsRefusedByTheDatabase)
{
    PgSession s(tdb->appConninfo());
    EXPECT_FALSE(s.run("SET ROLE korva_user"));
    EXPECT_TRUE(s.error().contains("permission denied")) << s.error().toStdString();
    EXPECT_FALSE(s.run("SELECT count(*) FROM korva_ven.pedido")) << "the tables are closed to the login itself";
    EXPECT_FALSE(s.run(enable, {"ERRADA"}));
    EXPECT_FALSE(s.run("SET ROLE korva_user"));
    EXPECT_EQ(members().toStdString(), "0");

    // With the password, in one call (autocommit): the role is set and stays set.
    ASSERT_TRUE(s.run(enable, {cluster().rolePassword})) << s.error().toStdString();
    EXPECT_EQ(s.value("SELECT current_user").toStdString(), "korva_user");
    EXPECT_TRUE(s.run("SELECT count(*) FROM korva_ven.pedido"));
    EXPECT_EQ(members().toStdString(), "0") << "the membership ended with the transaction";
    // Set back, it cannot be set again without the password.
    ASSERT_TRUE(s.run("RESET ROLE"));
    EXPECT_FALSE(s.run("SET ROLE korva_user"));
}

TEST_F(role_password, TheEnablingTransactionsMembershipIsNeverSeenByAnotherSession)
{
    PgSession first(tdb->appConninfo());
    PgSession second(tdb->appConninfo());
    ASSERT_TRUE(first.run("BEGIN"));
    ASSERT_TRUE(first.run(enable, {cluster().rolePassword})) << first.error().toStdString();
    EXPECT_EQ(first.value("SELECT current_user").toStdString(), "korva_user");
    // Same login, meanwhile and afterwards: refused.
    EXPECT_FALSE(second.run("SET ROLE korva_user"));
    EXPECT_EQ(members().toStdString(), "0");
    ASSERT_TRUE(first.run("COMMIT"));
    EXPECT_FALSE(second.run("SET ROLE korva_user"));
    EXPECT_EQ(first.value("SELECT current_user").toStdString(), "korva_user");
    EXPECT_EQ(members().toStdString(), "0");

    // A rolled-back enabling leaves neither the role nor the membership.
    ASSERT_TRUE(second.run("BEGIN"));
    ASSERT_TRUE(second.run(enable, {cluster().rolePassword}));
    ASSERT_TRUE(second.run("ROLLBACK"));
    EXPECT_EQ(second.value("SELECT current_user").toStdString(), "korva_app");
    EXPECT_FALSE(second.run("SET ROLE korva_user"));
    EXPECT_EQ(members().toStdString(), "0");
}

TEST_F(role_password, OnlyLoginsOfTheApplicationMayAskForTheRole)
{
    const QString role = "out_" + tdb->name().right(12).toLower();
    admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123'").arg(role));
    {
        PgSession outsider(conninfo(tdb->name(), role, "senha123"));
        EXPECT_FALSE(outsider.run(enable, {cluster().rolePassword})) << "the password alone is not enough";
        EXPECT_FALSE(outsider.run("SET ROLE korva_user"));
        EXPECT_FALSE(outsider.run("SELECT count(*) FROM korva_ven.pedido"));
    }
    admin(QString("GRANT korva_login TO %1").arg(role));
    {
        PgSession member(conninfo(tdb->name(), role, "senha123"));
        EXPECT_FALSE(member.run("SET ROLE korva_user"));
        EXPECT_TRUE(member.run(enable, {cluster().rolePassword})) << member.error().toStdString();
        EXPECT_TRUE(member.run("SELECT count(*) FROM korva_ven.pedido"));
    }
    EXPECT_EQ(members().toStdString(), "0");
    admin(QString("DROP ROLE %1").arg(role));
}
