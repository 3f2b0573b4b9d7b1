// Rows kept per database session (the IN-list, the host's hand-over, the posting's
// inconsistencies) belong to the session as the server knows it: another session of the same
// login that claims the first one's identity sees none of them.
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <gtest/gtest.h>

using namespace korva::test;

namespace {

class session_rows : public DbTest {};

} // namespace

TEST_F(session_rows, ASessionClaimingAnothersIdentitySeesNoneOfItsRows)
{
    PgSession victim = PgSession::app(*tdb);
    victim.value("INSERT INTO korva.clausula_in (chave, caracter) VALUES (7, 'SEGREDO')");
    victim.value("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*PASSWORD', 'segredo', 1)");
    victim.value("INSERT INTO korva_fis.inconsistencia_contabil_pendente (codigo_empresa, descricao_erro) VALUES (1, 'SEGREDO')");
    const QString pid = victim.value("SELECT pg_backend_pid()");
    // What anyone with the server's view of the victim's session can read.
    const QString identity = adminScalar(
        "SELECT pid::text || '.' || extract(epoch FROM backend_start)::text FROM pg_stat_activity WHERE pid = " + pid);
    ASSERT_FALSE(identity.isEmpty());

    PgSession thief = PgSession::app(*tdb);
    thief.run("SELECT set_config('korva.sessao', $1, false)", {identity});
    thief.run("SET korva.sessao_id = '" + identity + "'");
    const char* reads[] = {
        "SELECT count(*) FROM korva.clausula_in",
        "SELECT count(*) FROM korva.korva_session",
        "SELECT count(*) FROM korva_fis.inconsistencia_contabil_pendente",
        // A condition that would fail on the victim's text is never applied to it.
        "SELECT count(*) FROM korva.clausula_in WHERE caracter::integer = 1",
    };
    for (const char* sql : reads) {
        EXPECT_EQ(thief.value(sql).toStdString(), "0") << sql;
        EXPECT_EQ(thief.value("SELECT count(*) FROM korva.clausula_in WHERE chave = 7").toStdString(), "0");
    }
    EXPECT_TRUE(thief.run("UPDATE korva.clausula_in SET caracter = 'ROUBADO'"));
    EXPECT_TRUE(thief.run("DELETE FROM korva.korva_session"));

    // The victim's rows are untouched and still its own.
    EXPECT_EQ(victim.value("SELECT string_agg(caracter, ',') FROM korva.clausula_in").toStdString(), "SEGREDO");
    EXPECT_EQ(victim.value("SELECT c_value FROM korva.korva_session").toStdString(), "segredo");
    EXPECT_EQ(victim.value("SELECT count(*) FROM korva_fis.inconsistencia_contabil_pendente").toStdString(), "1");
}

// A list key cleared and read by one session, also when the server reads the table whole
// (as it does once a key holds thousands of numbers), touches only that session's rows.
TEST_F(session_rows, AListKeyClearedByOneSessionLeavesTheOthersRows)
{
    PgSession a = PgSession::app(*tdb);
    PgSession b = PgSession::app(*tdb);
    a.value("SELECT korva.insere_clausula_in_numeros(2, ARRAY[1, 2, 3]::numeric[])");
    a.value("SELECT korva.insere_clausula_in_numeros(3, ARRAY[9]::numeric[])");
    b.value("SELECT korva.insere_clausula_in_numeros(2, ARRAY[1, 4]::numeric[])");
    for (PgSession* s : {&a, &b}) {
        ASSERT_TRUE(s->run("SET enable_indexscan = off"));
        ASSERT_TRUE(s->run("SET enable_bitmapscan = off"));
        ASSERT_TRUE(s->run("SET enable_indexonlyscan = off"));
    }
    EXPECT_EQ(a.value("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korva.clausula_in WHERE chave = 2")
                  .toStdString(), "1,2,3");
    EXPECT_TRUE(a.run("DELETE FROM korva.clausula_in WHERE chave = 2"));
    EXPECT_EQ(a.value("SELECT string_agg(chave || ':' || numero, ',') FROM korva.clausula_in").toStdString(), "3:9");
    EXPECT_EQ(b.value("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korva.clausula_in WHERE chave = 2")
                  .toStdString(), "1,4");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva.clausula_in_sessao").toStdString(), "3");
}
