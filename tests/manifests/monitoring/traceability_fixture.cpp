/*
 * Adds traceability rows to the seeded trip and gives the tests a second database that plays the
 * supplying unit. TraceabilityTest::SetUp lets TripTest create and fill the main database, adds
 * the production and slaughter rows, then fills the second database and publishes its connection
 * through an environment variable. The variables belong to the whole process, so TearDown has to
 * remove them. The seeding functions take the database as an argument, which lets the same
 * slaughter record be written to either side.
 */
#include "tests/manifests/monitoring/traceability_fixture.h"
#include "tests/support/temp_database.h"

namespace korva::test {

// Writes one slaughter record with what it hangs from: farm, producer, cattle purchase order,
// slaughter lot, receipt, invoices and transit guide. Keys are a fixed digit followed by the
// record number, so record 61 gets city 961, producer 561, lot 761 and receipt 661, and two
// records can share a database. Rows that may already be there, such as the company or quality 1,
// use ON CONFLICT DO NOTHING and keep their old values. The others do not, so a record is seeded
// once per database.
void seedSlaughterRecord(const TempDatabase& db, int registro, int empresa, const QString& fazenda, double peso1,
                         double peso2)
{
    const QString id = QString::number(registro);
    db.admin(QStringLiteral(R"SQL(
INSERT INTO korva_fin.cidade (codigo, descricao, uf, latitude, longitude) VALUES (9%1, 'LAGES', 'SC', -27.81, -50.32)
  ON CONFLICT DO NOTHING;
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('885%1', 9%1) ON CONFLICT DO NOTHING;
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, cgc, uf, codigo_cidade, sif)
  VALUES (%2, 'ABATEDOURO %2', '77.777.777/0001-%2', 'SC', 9%1, 'SIF%2') ON CONFLICT DO NOTHING;
INSERT INTO korva_ven.entidade (id_entidade, nome, cpf_cnpj) VALUES (5%1, 'JOSE PRODUTOR', '123.456.789-01');
INSERT INTO korva_pec.propriedade_rural (id_propriedade, descricao, id_entidade, cep, nirf, numero_car)
  VALUES (9%1, '%3', 5%1, '885%1', 'NIRF%1', 'CAR-%1');
INSERT INTO korva_pec.ordem_compra_gado (id_ordem_compra_gado, id_propriedade, id_entidade) VALUES (8%1, 9%1, 5%1);
INSERT INTO korva_pec.lote_abate (id_lote_abate, sequencia, data, id_ordem_compra_gado)
  VALUES (7%1, 5, '2026-11-30 06:15', 8%1);
INSERT INTO korva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (1, 'GORDURA MEDIANA')
  ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, sexo,
  numero_dentes, id_qualidade_carcaca) VALUES (%1, %2, 7%1, 12, 'M', 4, 1);
INSERT INTO korva_pec.carcaca_pesagem (id_registro_abate, peso1, peso2) VALUES (%1, %4, %5);
INSERT INTO korva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (6%1, 8%1);
INSERT INTO korva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_recebimento_gado, numero)
  VALUES (6%1, 6%1, 554), (6%11, 6%1, 555);
INSERT INTO korva_pec.gta (id_gta, id_recebimento_gado, numero_gta) VALUES (6%1, 6%1, 'GTA-%1');
INSERT INTO korva_pec.grupo_especie (id_grupo_especie, descricao) VALUES (1, 'BOVINOS') ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.especie_gado (id_especie_gado, id_grupo_especie) VALUES (1, 1) ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado)
  VALUES (6%1, 6%1, 1);
)SQL").arg(id).arg(empresa).arg(fazenda).arg(peso1).arg(peso2));
}

// Only updates, so the settings row of company 1 must exist already; without it the statement
// changes nothing and raises no error. The user and password are stored with a space on each side,
// so they equal the bare text only after trimming.
void traceSettings(const TempDatabase& db)
{
    db.admin(R"SQL(
UPDATE korva_ven.parametros SET integra_safe_trace = 1, url_safe_trace = 'http://127.0.0.1:9/st',
  usuario_safe_trace = ' st-user ', senha_safe_trace = ' st-pass ', destinatario_safe_trace = 'qualidade@korva.test',
  id_auto_texto_safe_trace = NULL WHERE codigo_empresa = 1;
)SQL");
}

// Needs the rows of seedTrip: it updates its clients 300 and 301 and lots 901 and 902, and adds an
// item to order 2003. Client 301 is tied to 300 by cgc_matriz, which repeats the CNPJ of 300. Lot
// 901 leads through table 11 to production order 21, whose boning rows 31 and 32 name lots 951 and
// 952, and quarteio leads from those to the slaughter records. Record 7001 has no row here. Its
// lot 952 leads through reception item 111 to company 9 and the link name.
void seedTraceability(const TempDatabase& db)
{
    traceSettings(db);
    db.admin(R"SQL(
UPDATE korva_fin.cliente SET ativo_safe_trace = 1 WHERE codigo_cliente = 300;
UPDATE korva_fin.cliente SET ativo_safe_trace = 0, cgc_matriz = '55.555.555/0001-55' WHERE codigo_cliente = 301;
INSERT INTO korva_ven.produto_ean (sequencial_produto, codigo_empresa, padrao, ean) VALUES (1, 1, '13', '7890000000017');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade)
  VALUES (803, 2003, 2, 1);
INSERT INTO korva_pcp.familia (id_familia, descricao) VALUES (1, 'DIANTEIRO');
INSERT INTO korva_pcp.ordem_producao (id_ordem_producao, sif) VALUES (21, '1234');
INSERT INTO korva_pcp.tabela_pcp (id_tabela_pcp, id_familia, id_ordem_producao) VALUES (11, 1, 21);
UPDATE korva_pcp.lote_entrada SET id_tabela_pcp = 11, codigo_sif = '1234', id_pallet_expedicao = 77,
  data_abate = '2026-11-30 06:15' WHERE id_lote_entrada IN (901, 902);
UPDATE korva_ven.item_pedido_lote SET peso = 0.5 WHERE id_lote_entrada = 901;
UPDATE korva_ven.item_pedido_lote SET peso = 1234.5 WHERE id_lote_entrada = 902;
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, id_tabela_pcp, codigo_sif)
  VALUES (903, 'CX903', '2026-12-03 10:00', NULL, '1234'),
         (951, 'QT951', '2026-11-30 12:00', NULL, '1234'),
         (952, 'QT952', '2026-11-29 12:00', NULL, 'SIF9');
UPDATE korva_pcp.lote_entrada SET id_item_recepcao_produto = 111 WHERE id_lote_entrada = 952;
INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, id_lote_entrada, peso) VALUES (803, 903, 2);
INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, data_movimento)
  VALUES (31, 21, 951, '2026-12-01 07:00'), (32, 21, 952, '2026-12-01 08:00');
INSERT INTO korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda)
  VALUES (41, 951, 61, 1), (42, 952, 7001, 2);
INSERT INTO korva_ven.item_recepcao_produto (id_item_recepcao_produto, sif) VALUES (111, 'SIF9');
INSERT INTO korva_ven.consistencia_item_recepcao (id_item_recepcao_produto, codigo_empresa_origem) VALUES (111, 9);
INSERT INTO korva.unidade (id_unidade, codigo_empresa, descricao, dblink) VALUES (1, 9, 'UNIDADE SUL', 'UNIDADE_SUL');
)SQL");
    // Company 1 exists from the trip's rows, so its name and number are kept and only the
    // slaughter rows are added.
    seedSlaughterRecord(db, 61, 1, QStringLiteral("FAZENDA BOA VISTA"), 250.5, 248);
}

void TraceabilityTest::SetUp()
{
    // The base must run first, because it creates tdb and the rows that seedTraceability updates.
    TripTest::SetUp();
    seedTraceability(*tdb);
    unidade = std::make_unique<TempDatabase>();
    seedSlaughterRecord(*unidade, 7001, 9, QStringLiteral("FAZENDA DO SUL"), 230, 231.25);
    // The end of the variable's name is the dblink value of the row in korva.unidade. The two have
    // to change together, or the link no longer leads to this database.
    qputenv("KORVA_DBLINK_UNIDADE_SUL", unidade->appConninfo().toUtf8());
    useLibrary(QStringLiteral(KORVA_SAFETRACE_STANDIN));
}

void TraceabilityTest::TearDown()
{
    // The variables go before the database they point to, so no connection text remains for a
    // database that is gone. The library variable is cleared whatever path a test gave to
    // useLibrary.
    qunsetenv("KORVA_DBLINK_UNIDADE_SUL");
    qunsetenv("KORVA_TRACEABILITY_LIBRARY");
    unidade.reset();
    TripTest::TearDown();
}

void TraceabilityTest::setTraceUrl(const QString& url)
{
    admin(QStringLiteral("UPDATE korva_ven.parametros SET url_safe_trace = '%1' WHERE codigo_empresa = 1").arg(url));
}

// Sets the variable for the whole process. A test may call it again after SetUp to try another
// path.
void TraceabilityTest::useLibrary(const QString& path) { qputenv("KORVA_TRACEABILITY_LIBRARY", path.toUtf8()); }

} // namespace korva::test
