// The host database stand-in: defaults and numbering of manifests, indexes used by the
// screens' query shapes, the sales package's attach and detach, the error package and the
// session-private accounting inconsistencies.
#include "platform/db/error.h"
#include "tests/support/test_db.h"
#include <QRegularExpression>

using korva::db::DbError;
using korva::db::Value;

namespace {

// Exercises the database objects that the application's screens call, one test for each area.
// Statements travel by two sessions: database speaks as the application's login, while admin and
// adminScalar speak as the superuser, to prepare rows and to see what the login cannot see or
// change. Tests write fixed keys and compare whole strings or counts, so they depend on the tables
// holding no rows from elsewhere. Refusals are expected to arrive as DbError, and several tests
// read the state again afterwards to show that a refused statement changed nothing.
class schema_host : public korva::test::DbTest {
protected:
    // Returns the value as UTF-8 text, so that gtest prints it readably and it compares directly
    // with the accented literals in this file.
    std::string text(const QString& sql, const korva::db::Params& p = {}) { return database->scalar(sql, p).toString().toStdString(); }
    // Also serves INSERT ... RETURNING, whose returned key is read like the result of a query.
    qint64 number(const QString& sql, const korva::db::Params& p = {}) { return database->scalar(sql, p).toInt64(); }

    // The whole EXPLAIN output of a statement, as the superuser.
    QString plan(const QString& sql)
    {
        // EXPLAIN returns one row for each line of the plan, but adminScalar yields a single
        // value, so the function joins the lines with line feeds. EXPLAIN without ANALYZE only
        // plans the statement and does not run it. OR REPLACE allows a call for every case.
        admin(QStringLiteral(
            "CREATE OR REPLACE FUNCTION public.plano(q text) RETURNS text LANGUAGE plpgsql AS $$ "
            "DECLARE r text; s text := ''; BEGIN "
            "FOR r IN EXECUTE 'EXPLAIN ' || q LOOP s := s || r || chr(10); END LOOP; RETURN s; END $$"));
        // The statement is passed inside a string literal, so its own quotes are doubled:
        // '2026-05-01' is sent as ''2026-05-01'' and reaches EXECUTE in its original form.
        QString quoted = sql;
        quoted.replace(QLatin1String("'"), QLatin1String("''"));
        return adminScalar(QStringLiteral("SELECT public.plano('%1')").arg(quoted));
    }
};

// A manifest inserted by a path that writes only its key, company and date (planning,
// re-invoicing) is active and carries the usual defaults; numbers come from the sequence,
// also when the caller names it in upper case, and are never handed out twice.
TEST_F(schema_host, NewManifestRowTakesDefaultsAndSequenceNumbers)
{
    // nextval resolves its text as an identifier and folds unquoted names to lower case, so both
    // spellings must reach the same sequence. The consecutive numbers prove it. If first is 1,
    // second is 2, the row without a key below gets 3, the lost number is 4 and the last call
    // gives 5.
    const qint64 first = number(QStringLiteral("SELECT nextval('KORVA_VEN.SQ_ROMANEIO') SEQUENCIAL"));
    const qint64 second = number(QStringLiteral("SELECT nextval('korva_ven.sq_romaneio')"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);

    // Uses the number already drawn as second, so the sequence does not advance here.
    database->exec(QStringLiteral("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) "
                                  "VALUES (:N, 1, korva.sysdate())"),
                   {{QStringLiteral("N"), Value(second)}});
    // concat_ws skips nulls, so a column that lost its default would shorten the string and fail
    // the comparison. status_monitoramento is expected to be null, hence its coalesce to a visible
    // dash.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT concat_ws('|', situacao, liberado, expedido, exportacao, tipo_transporte, local_expedicao, "
                  "possui_romaneio_transbordo, transbordo_carga, valor_frete, coalesce(status_monitoramento, '-')) "
                  "FROM korva_ven.romaneio WHERE sequencial_romaneio = :N"),
                   {{QStringLiteral("N"), Value(second)}}),
              "A|0|0|0|PR|L|0|0|0|-");

    // A row without a key takes the next number; a number taken and not used stays used.
    const qint64 own = number(QStringLiteral("INSERT INTO korva_ven.romaneio (codigo_empresa, data) "
                                             "VALUES (1, korva.sysdate()) RETURNING sequencial_romaneio"));
    EXPECT_EQ(own, second + 1);
    // Sequences stand outside transactions: the rollback does not give the number back, so the
    // next call continues after it. Gaps in manifest numbers are therefore normal.
    database->startTransaction();
    const qint64 lost = number(QStringLiteral("SELECT nextval('korva_ven.sq_romaneio')"));
    database->rollback();
    EXPECT_EQ(number(QStringLiteral("SELECT nextval('korva_ven.sq_romaneio')")), lost + 1);
}

// The manifest list and the order lists find their rows through indexes on a table of a few
// thousand rows, whichever of the two period forms the list query uses.
TEST_F(schema_host, ScreenQueryShapesUseIndexes)
{
    // The volume matters, because on a small table the planner prefers a sequential scan even
    // where an index fits. The modulo terms spread the rows: order 12345 falls to company 2,
    // manifest 4346 and position 2, while every tenth order, such as 12340, has no manifest.
    // ANALYZE gives the planner statistics on the new rows; without them its choice would rest on
    // estimates.
    admin(QStringLiteral(
        "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao, transbordo_carga) "
        "SELECT g, 1 + g % 4, timestamp '2026-01-01 08:00' + make_interval(days => g % 600, mins => g % 500), "
        "       CASE WHEN g % 50 = 0 THEN 'C' ELSE 'A' END, 0 FROM generate_series(1, 8000) g;"
        "INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, data_emissao, "
        "       codigo_cliente, sequencial_romaneio, ordem_carregamento) "
        "SELECT g, g, 1 + g % 4, 'A', timestamp '2026-01-01 09:00' + make_interval(days => g % 600), 1 + g % 3000, "
        "       CASE WHEN g % 10 <> 0 THEN 1 + g % 8000 END, 1 + g / 8000 FROM generate_series(1, 40000) g;"
        "INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade) "
        "SELECT g, 1 + g % 50, 1 FROM generate_series(1, 40000) g;"
        "ANALYZE korva_ven.romaneio; ANALYZE korva_ven.pedido; ANALYZE korva_ven.item_pedido;"));

    // The common tail of both manifest list queries, so that the two cases differ only in how they
    // state the period.
    const QString listFilter = QStringLiteral(
        " AND R.SEQUENCIAL_ROMANEIO > 0 AND COALESCE(R.TRANSBORDO_CARGA, 0) <> 1 AND R.SITUACAO = 'A' "
        "ORDER BY R.SEQUENCIAL_ROMANEIO DESC");
    // what labels a failure. index is a pattern rather than a name because for some queries the
    // planner may fairly choose either of two indexes.
    struct Case {
        const char* what;
        QString sql;
        const char* index;   // regular expression over the plan
    };
    // Both period forms cover 1 to 3 May: the second ends before 3 May plus one day, so it takes
    // in the whole last day. They need different indexes, since an ordinary index on DATA cannot
    // serve a condition on korva.trunc(DATA). In the transshipment case the COALESCE gives a child
    // its master's number and any other manifest its own, so one equality finds the whole group. A
    // pattern such as pedido_romaneio_(pedido_)?ix accepts the name with or without the middle
    // part.
    const Case cases[] = {
        {"manifest list, day of DATA",
         QStringLiteral("SELECT R.* FROM KORVA_VEN.ROMANEIO R WHERE R.CODIGO_EMPRESA = 2 "
                        "AND korva.trunc(R.DATA) BETWEEN timestamp '2026-05-01' AND timestamp '2026-05-03'")
             + listFilter,
         "romaneio_lista_ix"},
        {"manifest list, range of DATA",
         QStringLiteral("SELECT R.* FROM KORVA_VEN.ROMANEIO R WHERE R.CODIGO_EMPRESA = 2 "
                        "AND R.DATA >= timestamp '2026-05-01' AND R.DATA < timestamp '2026-05-03' + interval '1 day'")
             + listFilter,
         "romaneio_empresa_data_ix"},
        {"a manifest with its transshipment children",
         QStringLiteral("SELECT R.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO R "
                        "WHERE COALESCE(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = 4321"),
         "romaneio_mestre_ou_proprio_ix"},
        {"orders of a manifest",
         QStringLiteral("SELECT P.* FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = 4321 "
                        "ORDER BY P.ORDEM_CARREGAMENTO"),
         "pedido_romaneio_(pedido_)?ix"},
        {"orders of a company by emission day",
         QStringLiteral("SELECT P.* FROM KORVA_VEN.PEDIDO P WHERE P.CODIGO_EMPRESA = 3 "
                        "AND P.DATA_EMISSAO BETWEEN timestamp '2026-03-10' AND timestamp '2026-03-10 23:59:59'"),
         "pedido_empresa_emissao_ix"},
        {"orders of a client", QStringLiteral("SELECT P.* FROM KORVA_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = 77"),
         "pedido_cliente_(emissao_)?ix"},
        {"orders waiting for a manifest",
         QStringLiteral("SELECT P.* FROM KORVA_VEN.PEDIDO P WHERE P.CODIGO_EMPRESA = 1 "
                        "AND P.SEQUENCIAL_ROMANEIO IS NULL"),
         "pedido_sem_romaneio_ix"},
        {"items of an order", QStringLiteral("SELECT I.* FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = 999"),
         "item_pedido_pedido_cobertura_ix"},
    };
    for (const Case& c : cases) {
        const QString p = plan(c.sql);
        // The pattern may match anywhere in the plan text. The full plan is printed on failure, as
        // it shows what the planner chose instead.
        EXPECT_TRUE(p.contains(QRegularExpression(QString::fromLatin1(c.index)))) << c.what << "\n" << p.toStdString();
        // Needed besides the index name, because a plan can use the index in one node and still
        // read a table from end to end in another. The text also matches a parallel sequential
        // scan.
        EXPECT_FALSE(p.contains(QLatin1String("Seq Scan"))) << c.what << "\n" << p.toStdString();
    }
}

// Attaching puts the order after the manifest's last position and moves it off another
// manifest; attaching it again to the same manifest changes nothing; detaching clears the link,
// the position and the inclusion stamp. Unknown orders and cancelled manifests are refused.
TEST_F(schema_host, SalesPackageAttachesAndDetachesOrders)
{
    // Manifests 10 and 11 are active through the column default, 12 is cancelled, and orders 1 to
    // 3 start without a manifest.
    admin(QStringLiteral(
        "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) VALUES (10, 1, localtimestamp), "
        "  (11, 1, localtimestamp);"
        "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
        "  VALUES (12, 1, localtimestamp, 'C');"
        "INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao) "
        "SELECT g, 1, 'A' FROM generate_series(1, 3) g;"));
    // Runs over the application's connection, and a refusal by the function reaches the caller as
    // DbError.
    auto attach = [&](qint64 order, double manifest) {
        // Manifest numbers arrive as floating-point values from the forms.
        database->execBlock(QStringLiteral("SELECT KORVA_VEN.PKG_PEDIDO_ATRIBUI_ROMANEIO(:SEQUENCIAL_PEDIDO, "
                                           ":SEQUENCIAL_ROMANEIO)"),
                            {{QStringLiteral("SEQUENCIAL_PEDIDO"), Value(order)},
                             {QStringLiteral("SEQUENCIAL_ROMANEIO"), Value(manifest)}});
    };
    // Gives one word for each order, in key order: order, manifest, position and the user who
    // included it. The coalesce calls keep a dash where concat_ws would drop a null, so the fields
    // keep their places: 1:10:1:- is order 1 at position 1 of manifest 10, with no user recorded.
    auto state = [&] {
        return text(QStringLiteral(
            "SELECT string_agg(concat_ws(':', sequencial_pedido, coalesce(sequencial_romaneio::text, '-'), "
            "ordem_carregamento, coalesce(usuario_inclusao_romaneio, '-')), ' ' ORDER BY sequencial_pedido) "
            "FROM korva_ven.pedido"));
    };

    attach(1, 10);
    attach(2, 10);
    attach(3, 11);
    EXPECT_EQ(state(), "1:10:1:- 2:10:2:- 3:11:1:-");
    // Order 3 already holds position 1 of manifest 11, so order 1 arrives there at position 2.
    attach(1, 11);   // moves
    attach(2, 10);   // already there
    // Order 2 keeps position 2 although order 1 has left manifest 10: the remaining orders are not
    // renumbered, and attaching it again does not move it.
    EXPECT_EQ(state(), "1:11:2:- 2:10:2:- 3:11:1:-");

    // The attach calls left the user empty, as the dashes above show, so the stamp is written by
    // hand to give the detach something to clear.
    admin(QStringLiteral("UPDATE korva_ven.pedido SET usuario_inclusao_romaneio = 'KORVA_APP', "
                         "data_inclusao_romaneio = localtimestamp WHERE sequencial_pedido = 1"));
    database->execBlock(QStringLiteral("SELECT korva_ven.pkg_pedido_desfaz_atribui_romaneio(:P)"),
                        {{QStringLiteral("P"), Value(1.0)}});
    // A detached order has position 0, not null; a null would be skipped by concat_ws and shorten
    // the word.
    EXPECT_EQ(state(), "1:-:0:- 2:10:2:- 3:11:1:-");
    // The inclusion date is not part of state(), so it is checked separately.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido WHERE data_inclusao_romaneio IS NOT NULL"))
                  .toStdString(),
              "0");

    // Written out instead of EXPECT_THROW because the message matters too: it must say that the
    // manifest is cancelled, so a refusal for another reason fails.
    try {
        attach(3, 12);
        ADD_FAILURE() << "a cancelled manifest took an order";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("cancelado"))) << e.message().toStdString();
    }
    // An unknown order, an unknown manifest and the detaching of an unknown order are refused with
    // an error rather than passed over in silence.
    EXPECT_THROW(attach(99, 10), DbError);
    EXPECT_THROW(attach(1, 99), DbError);
    EXPECT_THROW(database->execBlock(QStringLiteral("SELECT korva_ven.pkg_pedido_desfaz_atribui_romaneio(99)")),
                 DbError);
    // The refused calls left no trace. Order 3 in particular is still on manifest 11, so the
    // failed move to 12 did not take it off first.
    EXPECT_EQ(state(), "1:-:0:- 2:10:2:- 3:11:1:-");
}

// The tables that grant rights are read by the users and cannot be changed by them.
TEST_F(schema_host, UsersCannotGrantThemselvesRights)
{
    // The row must come from the superuser, as the login has no right to insert it.
    admin(QStringLiteral("INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_cliente_dev_romaneio) "
                         "VALUES (1, 'KORVA_APP', 0)"));
    EXPECT_EQ(number(QStringLiteral("SELECT permite_cliente_dev_romaneio FROM korva_rh.funcionario "
                                    "WHERE username = korva.usuario()")),
              0);
    // Most of these statements would give the login a right or a wider view of the data; the last
    // would remove the texts of the error messages. A new table that grants rights belongs in this
    // list.
    const char* writes[] = {
        "UPDATE korva_rh.funcionario SET permite_cliente_dev_romaneio = 1 WHERE username = korva.usuario()",
        "INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_gerar_rom_tela_pedido) "
        "VALUES (2, korva.usuario(), 1)",
        "INSERT INTO korva_ven.permissao_cancelar_romaneio (codigo_empresa, usuario) VALUES (1, korva.usuario())",
        "INSERT INTO korva.usuario_empresa (username, codigo_empresa) VALUES (korva.usuario(), 1)",
        "INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES (korva.usuario(), 1)",
        "INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (1, korva.usuario())",
        "DELETE FROM korva.mensagem_erro",
    };
    for (const char* sql : writes) {
        try {
            database->exec(QString::fromUtf8(sql));
            ADD_FAILURE() << "allowed: " << sql;
        } catch (const DbError& e) {
            // 42501 is the state for insufficient privilege. Checking it keeps a misspelt column
            // or a violated constraint, which have other states, from passing as a refusal.
            EXPECT_EQ(e.sqlState().toStdString(), "42501") << sql;
        }
    }
    // Read as the superuser, to confirm that the stored right is unchanged.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT permite_cliente_dev_romaneio FROM korva_rh.funcionario")).toStdString(), "0");
}

// The error package gives known failures their user text and strips the prefixes and the
// server's context lines from any other message.
TEST_F(schema_host, ErrorPackageTranslatesMessages)
{
    // The duplicate key appears in the server's wording and in the ORA-00001 form, and both must
    // end in the same text. The not-null case carries the column name over from the raw message.
    // Several prefixes in a row are all removed, as with ORA-20001 followed by ORA-06512, and a
    // message that fits no rule comes back as it was.
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"duplicate key value violates unique constraint \"romaneio_pkey\"", "Registro já cadastrado. Verifique!"},
        {"ORA-00001: unique constraint (KORVA_VEN.PK_ROMANEIO) violated", "Registro já cadastrado. Verifique!"},
        {"null value in column \"codigo_empresa\" of relation \"romaneio\" violates not-null constraint",
         "Campo obrigatório não informado: codigo_empresa."},
        {"update or delete on table \"romaneio\" violates foreign key constraint \"x\" on table \"pedido\"",
         "Este registro está sendo utilizado por outros registros e não pode ser excluído ou alterado!"},
        {"permission denied for table romaneio", "Usuário sem permissão para esta operação!"},
        {"ERROR:  Pedido 12 não encontrado!\nCONTEXT:  PL/pgSQL function x line 3 at RAISE", "Pedido 12 não encontrado!"},
        {"ORA-20001: ORA-06512: O romaneio está fechado.", "O romaneio está fechado."},
        {"Access violation at address 00000000", "Access violation at address 00000000"},
        {"erro ao gravar (SQLSTATE 40P01)", "Conflito com a operação de outro usuário. Repita a operação."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(QStringLiteral("select korva.pkg_erro_mensagem_erro(:1) mensagem"),
                       {{QStringLiteral("1"), Value(QString::fromUtf8(c.raw))}}),
                  std::string(c.shown))
            << c.raw;
    // No message in, no message out: null must not turn into an empty or a general text.
    EXPECT_TRUE(database->scalar(QStringLiteral("select korva.pkg_erro_mensagem_erro(NULL)")).isNull());
}

// Accounting inconsistencies belong to the session that recorded them: another session never
// sees them, and clearing them leaves the other sessions' rows alone.
TEST_F(schema_host, AccountingInconsistenciesArePrivateToTheSession)
{
    // The other session records its row first, so that the row already exists when this session is
    // expected to count none.
    admin(QStringLiteral("INSERT INTO korva_fis.inconsistencia_contabil_pendente (codigo_empresa, especie, descricao_erro) "
                         "VALUES (2, 'NF', 'outra sessao'); "
                         "SELECT korva_fis.pkg_inconsistencia_contabil_grava_inconsistencia();"));
    database->exec(QStringLiteral("INSERT INTO korva_fis.inconsistencia_contabil_pendente "
                                  "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                  "VALUES (1, korva.sysdate(), 10, 'NF', '123', 'Conta contábil não informada')"));
    // Zero for two reasons: the other session's row is hidden, and this session's own row is still
    // pending until the package call below records it.
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao")), 0);

    database->execBlock(QStringLiteral("SELECT korva_fis.pkg_inconsistencia_contabil_grava_inconsistencia()"));
    // Aggregating all visible rows makes a leak show up: a row of the other session would add a
    // second entry after a comma.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(concat_ws('|', codigo_empresa, especie, documento, "
                                  "substr(descricao_erro, 1, 250)), ',') FROM korva_fis.inconsistencia_contabilizacao")),
              "1|NF|123|Conta contábil não informada");

    database->execBlock(QStringLiteral("SELECT korva_fis.pkg_inconsistencia_contabil_zera_inconsistencia()"));
    database->exec(QStringLiteral("DELETE FROM korva_fis.inconsistencia_contabilizacao"));
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao")), 0);
    // Counted as the superuser in the table that holds the rows of the sessions together. The one
    // left is the other session's, so neither the package's clearing nor the DELETE above reached
    // it.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao_sessao"))
                  .toStdString(),
              "1");
}

} // namespace
