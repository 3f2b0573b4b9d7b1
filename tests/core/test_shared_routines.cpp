/*
 * Checks the shared helper routines in two groups. The SharedRoutinesPure tests work on plain
 * values and query text; the LibraryTest ones mostly need a database, and those call sync() first
 * because the routines have no usable connection before it. Rows are prepared through admin(),
 * outside the session under test, and messages to the user are read back from dialogs->shown.
 * Several routines report a missing row through their result and others throw AppError, so the
 * expected values here fix which does which.
 */
#include "core/shared_routines.h"
#include "platform/app_error.h"
#include "platform/db/query.h"
#include "tests/support/library_test.h"
#include <QBuffer>
#include <QColor>
#include <libpq-fe.h>

using namespace korva;
using namespace korva::core;
using korva::test::LibraryTest;

TEST(SharedRoutinesPure, ReplacementNeverRescansWhatItInserted)
{
    // Each of the three letters is doubled once: b-aa-n-aa-n-aa. Searching the inserted text again
    // would find a new "a" every time and never end.
    EXPECT_EQ(SubstituiTexto("banana", "a", "aa"), "baanaanaa");
    // An empty search text matches nothing and leaves the input unchanged.
    EXPECT_EQ(SubstituiTexto("banana", "", "x"), "banana");
    EXPECT_EQ(SubstituiTexto("ABab", "a", "-"), "AB-b");
}

TEST(SharedRoutinesPure, Rounding)
{
    // Amounts are in ten-thousandths. The expected values fit adding a half and cutting toward
    // zero: 25000 is 2.5, plus 0.5 is 3; -27000 is -2.7, plus 0.5 is -2.2, cut to -2. Negative
    // amounts are thus not the mirror image of positive ones.
    struct M { qint64 scaled; int expect; };
    for (M m : {M{25000, 3}, M{24999, 2}, M{-25000, -2}, M{-27000, -2}, M{5000, 1}, M{4999, 0}, M{-5000, 0}})
        EXPECT_EQ(ArredondaMoeda(m.scaled), m.expect) << m.scaled;
    // Exact ties go to the even digit: 2.5 gives 2 and 3.5 gives 4. 2.675 and 1.005 are no ties,
    // because their nearest doubles lie slightly below the written values, hence 2.67 and 1.0.
    struct D { double v; int dec; double expect; };
    for (D d : {D{2.675, 2, 2.67}, D{2.5, 0, 2}, D{3.5, 0, 4}, D{0.125, 2, 0.12}, D{1.005, 2, 1.0}, D{-2.5, 0, -2}})
        EXPECT_DOUBLE_EQ(ArredondaDecimais(d.v, d.dec), d.expect) << d.v << " " << d.dec;
}

TEST(SharedRoutinesPure, SmallUtilities)
{
    EXPECT_EQ(ApenasDigitos("12.345-678/0001 x"), "123456780001");
    // The time of day is reset as well, not just the day of the month.
    EXPECT_EQ(PrimeiroDiaDoMes(QDateTime(QDate(2026, 12, 17), QTime(10, 5))), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(Se(Value(true), Value(1), Value(2)).toInt(), 1);
    EXPECT_EQ(Se(Value(0), Value(1), Value(2)).toInt(), 2);
    // A null or non-numeric condition throws instead of silently choosing the second value.
    EXPECT_THROW(Se(Value(), Value(1), Value(2)), AppError);
    EXPECT_THROW(Se(Value("abc"), Value(1), Value(2)), AppError);
}

TEST(SharedRoutinesPure, OptionalBlocksRoundTrip)
{
    db::Query q;
    // X has two complete blocks; Y has an opening marker but no closing one. Inside a block a
    // parameter is written with a doubled colon.
    const QString original = "SELECT * FROM T\n WHERE 1 = 1\n/*X(R) AND A = ::A X(R)*/\n/*X(R) AND B = ::B X(R)*/\n/*Y(R) AND C = 1";
    q.setSqlText(original);
    // Activating turns the markers into complete comments around live SQL and ::A into :A. Y is
    // requested too but stays as it was, since its block is never closed.
    AtivaBlocoSQL(q, {"X", "Y"}, true);
    EXPECT_EQ(q.sqlText(), "SELECT * FROM T\n WHERE 1 = 1\n/*X(I)*/ AND A = :A /*X(F)*/\n/*X(I)*/ AND B = :B /*X(F)*/\n/*Y(R) AND C = 1");
    // Switching X off must give back the original text exactly, so a block can be turned on and
    // off repeatedly.
    AtivaBlocoSQL(q, {"X"}, false);
    EXPECT_EQ(q.sqlText(), original);
}

TEST_F(LibraryTest, CompanyNameNeedsNoDatabaseForAllCompanies)
{
    // Not handed over yet: any statement would fail.
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    // A negative code takes the same path as 0, before any statement is run.
    EXPECT_EQ(RetornaNomeEmpresa(-1), "<Todas>");
}

TEST_F(LibraryTest, LookupsUserCompanyAndConfiguration)
{
    sync();
    admin("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, ramo_atividade) VALUES (1, 'Frigorífico Sul', 'Frigorífico')");
    // The name comes back in capitals, accented letters included, while BuscaValor below returns
    // it as stored.
    EXPECT_EQ(RetornaNomeEmpresa(1), "FRIGORÍFICO SUL");
    EXPECT_EQ(RetornaNomeEmpresa(99), "");
    EXPECT_EQ(RetornaRamoAtividade(1), "Frigorífico");
    EXPECT_EQ(RetornaRamoAtividade(2), "");
    EXPECT_EQ(RetornaUsuario(), "KORVA_APP");
    EXPECT_GT(RetornaCodigoUsuario(), 0);
    EXPECT_TRUE(RetornaLogotipoEmpresa().isNull());

    // A key that matches no row gives a null value, not an error.
    EXPECT_TRUE(BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Value(2)).isNull());
    EXPECT_EQ(BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Value(1)).toString(), "Frigorífico Sul");
    // The fourth argument is an extra condition added to the key: the company exists, but its
    // activity is not 'x'.
    EXPECT_TRUE(BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "RAMO_ATIVIDADE = 'x'", Value(1)).isNull());
    // Several columns come back as one record, reached by name in either case. A column that holds
    // null, such as LOGOTIPO here, reads as empty text.
    auto rec = BuscaRegistro("KORVA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO", "CODIGO_EMPRESA", "", Value(1));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->byName("razao_social").value().toString(), "Frigorífico Sul");
    EXPECT_EQ(rec->byName("LOGOTIPO").value().toString(), "");
    EXPECT_FALSE(BuscaRegistro("KORVA_FIS.EMPRESA", "*", "CODIGO_EMPRESA", "", Value(5)));

    // Without a configuration row the result is null, which a caller can tell from a stored 0.
    EXPECT_TRUE(LeConfiguracao("GERAR_ROMANEIO_PEDIDO").isNull());
    admin("INSERT INTO korva.config_korva (gerar_romaneio_pedido) VALUES (1)");
    EXPECT_EQ(LeConfiguracao("gerar_romaneio_pedido").toInt(), 1);

    const QDateTime server = RetornaDataServidor();
    // Server and client clocks are compared, so a few seconds of difference are allowed.
    EXPECT_LE(qAbs(server.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(LibraryTest, SequencesTrimTheNameAndReportUnknownOnes)
{
    sync();
    // The sequence is created through the admin connection, so the role the tested session works
    // under needs the grant to draw numbers from it.
    admin("CREATE SEQUENCE korva_ven.sq_teste; GRANT USAGE, SELECT ON korva_ven.sq_teste TO korva_user");
    const double a = ProximoValorSequencia("  KORVA_VEN.SQ_TESTE \t");
    // One more than the first call shows that both spellings reach the same sequence, despite the
    // spaces, the tab and the capitals.
    EXPECT_EQ(ProximoValorSequencia("korva_ven.sq_teste"), a + 1);
    // Caught by hand, as the message matters too: it must show the name already trimmed. FAIL()
    // covers the case where nothing is thrown.
    try {
        ProximoValorSequencia(" korva_ven.nao_ha ");
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Sequence korva_ven.nao_ha não existe!");
    }
}

TEST_F(LibraryTest, InListRowsByKindAndPrivateToTheSession)
{
    sync();
    LimpaClausulaIn(5);
    // The kind of the value picks the column: 42 and 2.5 go to numero, the date to data, the text
    // to caracter. This gives the counts 2, 1, 1 and the sum 44.5 checked below.
    InsereClausulaIn(5, Value(42));
    InsereClausulaIn(5, Value(2.5));
    InsereClausulaIn(5, Value(QDateTime(QDate(2026, 12, 17), QTime(0, 0))));
    InsereClausulaIn(5, Value("ABC"));
    // Booleans, bytes and null have no column and are refused; the counts below show that they
    // leave no row of those kinds behind.
    EXPECT_THROW(InsereClausulaIn(5, Value(true)), AppError);
    EXPECT_THROW(InsereClausulaIn(5, Value(QByteArray("x"))), AppError);
    EXPECT_THROW(InsereClausulaIn(5, Value()), AppError);
    db::Query q;
    q.setSqlText("select count(numero) n, count(data) d, count(caracter) c, sum(numero) s from korva.clausula_in where chave = 5");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("D").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("C").asInteger(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("S").asFloat(), 44.5);

    // Another session sees none of it and its rows stay its own.
    PGconn* other = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    {
        // A fresh connection must enable the role with its password before it can read the table.
        // PQclear frees each result, since libpq leaves that to the caller.
        const QByteArray pw = korva::test::cluster().rolePassword.toUtf8();
        const char* values[] = {pw.constData()};
        PQclear(PQexecParams(other, "SELECT korva.habilita_papel('KORVA_USER', $1)", 1, nullptr, values, nullptr, nullptr, 0));
    }
    PGresult* r = PQexec(other, "select count(*) from korva.clausula_in where chave = 5");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQclear(PQexec(other, "insert into korva.clausula_in (chave, numero) values (5, 7)"));
    // Deletes under the same key as the tested session. Only the row this connection has just
    // inserted may go; the first session must still count 2 numbers afterwards.
    PQclear(PQexec(other, "delete from korva.clausula_in where chave = 5"));
    PQfinish(other);
    // The open query keeps the rows it has already read, so it is closed and opened again to see
    // the present state.
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    LimpaClausulaIn(5);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

TEST_F(LibraryTest, ChangedRecordDetection)
{
    sync();
    db::Query q;
    // A null pointer and a query that was never opened both count as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q));
    q.setSqlText("select 1::numeric a, 'x'::varchar b");
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));
    // The update statements only make the query editable. Each edit ends in cancel(), so none of
    // them has to change anything.
    db::UpdateSql upd{{"select 1"}, {"select 1"}, {"select 1"}, {}};
    q.setUpdateObject(&upd);
    q.setCachedUpdates(true);
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));          // editing without a change
    q.fieldByName("B").setAsString("y");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    q.insert();
    EXPECT_FALSE(RegistroAlterado(&q));          // a new row with nothing typed
    q.fieldByName("A").setAsInteger(5);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
}

TEST_F(LibraryTest, TextReplacementInTheLinesOfAQuery)
{
    db::Query q;
    // The second marker is split by a line break. Replacement works within single lines, so that
    // one must remain as it is.
    q.setSqlText("SELECT * FROM T\n WHERE A = 'x' /*FILTRO*/\n AND B = 1 /*FIL\nTRO*/");
    SubstituiNoSQL(q, "/*FILTRO*/", "AND C = 2");
    EXPECT_EQ(q.sqlText(), "SELECT * FROM T\n WHERE A = 'x' AND C = 2\n AND B = 1 /*FIL\nTRO*/");
}

TEST_F(LibraryTest, OrderCategoryAndEntityChecks)
{
    sync();
    admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, ativa) VALUES (1, 1), (2, 0);"
          "INSERT INTO korva_ven.entidade (id_entidade, ativa) VALUES (10, 1), (11, 0)");
    // Code 0 has no row and is still accepted, without a message.
    EXPECT_TRUE(ValidaCategoriaPedido(0));
    EXPECT_TRUE(ValidaCategoriaPedido(1));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(ValidaCategoriaPedido(3));
    EXPECT_FALSE(ValidaCategoriaPedido(2));
    // Stops the test if a message is missing, because the lines below index the list. The order
    // follows the two calls: 3 is unknown, 2 is inactive.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Categoria não cadastrada!");
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
    EXPECT_EQ(dialogs->shown[1].message.text, "Atenção! Esta categoria está desativada!");
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Error);
    EXPECT_EQ(dialogs->shown[1].message.caption, "Atenção");
    EXPECT_EQ(EntidadeAtiva(10), 1);
    EXPECT_EQ(EntidadeAtiva(11), 0);
    // An unknown entity gives 0, the same as an inactive one, so the result does not tell them
    // apart.
    EXPECT_EQ(EntidadeAtiva(12), 0);
}

TEST_F(LibraryTest, WeighingChecksForAManifest)
{
    sync();
    // Each weighing isolates some faults: 100 is cancelled, has no tare and is in a category with
    // confere_faturamento 0; 101 is sound but used by manifest 900; 102 is only too old.
    admin("INSERT INTO korva_ven.parametros (codigo_empresa, desabilitar_pesagem_balancao, permite_pesagem_mult_romaneio) VALUES (1, 0, 0);"
          "INSERT INTO korva_pec.categoria_pesagem (id_categoria_pesagem, confere_faturamento) VALUES (1, 0), (2, 1);"
          "INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, tara, cancelado, peso_bruto, data_criacao) VALUES "
          " (100, 1, 1, 0, 1, 1000, localtimestamp),"
          " (101, 2, 1, 500, 0, 1000, localtimestamp - interval '1 day'),"
          " (102, 2, 1, 500, 0, 1000, localtimestamp - interval '5 days');"
          "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, id_pesagem) VALUES (900, 1, 101)");
    EXPECT_EQ(ValidaPesagemRomaneio(999, 1), "A Pesagem informada não está cadastrada!");
    // Too old ends the checks with this one message, as an unknown weighing does.
    EXPECT_EQ(ValidaPesagemRomaneio(102, 1),
              "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!");
    // These faults are collected instead, in a fixed order. All but the category message end with
    // a line break, which callers comparing the text must allow for.
    EXPECT_EQ(ValidaPesagemRomaneio(100, 1),
              "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n"
              "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de Expedição! Verifique!");
    EXPECT_EQ(ValidaPesagemRomaneio(101, 1), "A Pesagem informada já está relacionada ao Romaneio: 900. Verifique!\r\n");
    // Manifest 900 is the one that uses weighing 101, so its own use is no conflict and the result
    // is empty, meaning accepted.
    EXPECT_EQ(ValidaPesagemRomaneio(101, 900), "");

    // Already used: the tare and category checks are skipped after the line.
    admin("INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, tara, cancelado, peso_bruto, data_criacao) VALUES "
          " (103, 1, 1, 0, 1, 1000, localtimestamp - interval '3 days'),"
          " (104, 2, 1, 500, 0, 1000, localtimestamp - interval '4 days');"
          "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, id_pesagem) VALUES (901, 1, 103), (902, 1, NULL)");
    EXPECT_EQ(ValidaPesagemRomaneio(103, 1), "Esta Pesagem está cancelada!\r\nA Pesagem informada já está relacionada ao Romaneio: 901. Verifique!\r\n");
    // Three days back still counts (by day); four does not.
    EXPECT_EQ(ValidaPesagemRomaneio(104, 1),
              "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!");
    // A master-child link between the manifest and the one using the weighing lifts the check.
    admin("UPDATE korva_ven.romaneio SET sequencial_romaneio_mestre = 901 WHERE sequencial_romaneio = 902");
    // With the use by 901 no longer a conflict, the tare and category checks run again, so two
    // messages skipped for manifest 1 return.
    EXPECT_EQ(ValidaPesagemRomaneio(103, 902), "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n"
              "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de Expedição! Verifique!");
    // The company allows one weighing for several manifests and disables the category check.
    admin("UPDATE korva_ven.parametros SET permite_pesagem_mult_romaneio = 1, desabilitar_pesagem_balancao = 1");
    // The two settings lift only the use and category checks; cancellation and missing tare are
    // still reported.
    EXPECT_EQ(ValidaPesagemRomaneio(103, 1), "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!\r\n");
}

TEST_F(LibraryTest, CompanyLogoIsReadOrNoneWhenMissingOrBroken)
{
    // Makes company 2 the session's company, so the first logo read must be the one stored for
    // 'Dois'.
    writeSessionRows({{"DEFAULT COMPANY", "2", "1"}});
    sync();
    // Unequal sides reveal a swapped width and height, and PNG is lossless, so the red pixel can
    // be compared exactly.
    QImage png(8, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    png.save(&buf, "PNG");
    // The image travels inside the SQL text as hex and decode() restores the bytes. Company 3 gets
    // three bytes that are no image at all.
    admin(QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES "
                         "(2, 'Dois', decode('%1', 'hex')), (3, 'Tres', decode('00ff00', 'hex'))")
              .arg(QString::fromLatin1(bytes.toHex())));
    const QImage logo = RetornaLogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(8, 4));
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::red));
    // Bytes that cannot be read as an image give a null image, not an error.
    db::Database::find("Data_Base")->exec("SELECT korva.pkg_korva_set_empresa(3)");
    EXPECT_TRUE(RetornaLogotipoEmpresa().isNull());

    // A failure inside an open transaction leaves the transaction usable.
    db::Database* d = db::Database::find("Data_Base");
    d->startTransaction();
    // Without the SELECT right the logo query fails on the server, and the caller still gets just
    // a null image.
    admin("REVOKE SELECT ON korva_fis.empresa FROM korva_user");
    EXPECT_TRUE(RetornaLogotipoEmpresa().isNull());
    EXPECT_THROW(ProximoValorSequencia("korva_ven.nao_ha"), AppError);
    // PostgreSQL refuses further statements in a transaction after an error until a rollback, at
    // least to a savepoint. Getting 42 shows that both failures above were undone without ending
    // the caller's transaction.
    EXPECT_EQ(d->scalar("select 40 + 2").toInt(), 42);
    d->rollback();
}

TEST_F(LibraryTest, SeveralRowsGiveTheFirstColumnOfTheFirstRow)
{
    sync();
    admin("INSERT INTO korva_ven.entidade (id_entidade, ativa) VALUES (20, 1), (21, 1)");
    // A bracketed query with an alias can stand in for the table. Both rows have ATIVA 1, so the
    // inner order decides and 20 comes first; more than one match is not an error.
    EXPECT_EQ(BuscaValor("(SELECT id_entidade, ativa FROM korva_ven.entidade ORDER BY id_entidade) e", "ID_ENTIDADE", "ATIVA", "", Value(1)).toInt(), 20);
}
