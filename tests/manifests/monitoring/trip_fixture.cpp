/*
 * Fills a test database with one invoiced manifest and what belongs to it: company settings,
 * driver, weighing, clients, products, orders, invoices and lots. TripTest::SetUp runs it after
 * DbTest has made the database, and fixtures built on TripTest add their rows on top. The seeded
 * service URL is a placeholder on the local machine, so a test that sends replaces it with
 * setServiceUrl.
 */
#include "tests/manifests/monitoring/trip_fixture.h"
#include "tests/support/temp_database.h"

namespace korva::test {

// The inserts without ON CONFLICT expect a database where those keys are still free. Company 1,
// its settings, entity 200 and employee 1 may exist already; the first three then get just the
// columns listed in their DO UPDATE, and the employee is left alone. The service URL is not in
// that list. Carrier 10 is only referred to, not inserted.
void seedTrip(const TempDatabase& db)
{
    // The values are chosen to tell cases apart. Invoices 501 and 502 sum to 30.51 and 300.05,
    // which shows the rounding to one decimal. Cancelled invoice 505 weighs 99 and costs 990, so
    // counting it would change the totals visibly. Order 2002 has neither a delivery place nor a
    // delivery date, and client 301 has no coordinates. Lot 901 is produced first but lot 902
    // expires first. Only invoice item 1 has its own unit, CX; the others are NULL and leave the
    // product's KG.
    db.admin(R"SQL(
INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge) VALUES
  (1, 'FLORIANOPOLIS', 'SC', 4205407), (2, 'SAO JOSE', 'SC', 4216602), (3, 'PALHOCA', 'SC', 4211900);
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('88000-000', 1);
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, cgc, cep, ramo_atividade, sif)
  VALUES (1, 'KORVA ALIMENTOS', '11.111.111/0001-11', '88000-000', 'FRIG', '1234')
  ON CONFLICT (codigo_empresa) DO UPDATE SET cep = excluded.cep, cgc = excluded.cgc;
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (5, 'LITORAL', 1);
INSERT INTO korva_ven.parametros (codigo_empresa, utiliza_monitoramento_viagem, layout_integracao, web_service_url,
  web_service_usuario, web_service_senha, codigo_cancelamento, tipo_monitoramento, temperatura_minima, temperatura_maxima)
  VALUES (1, 1, 'R', 'http://127.0.0.1:9/x', 'korva', 'segredo', 99, 3, -18, -12)
  ON CONFLICT (codigo_empresa) DO UPDATE SET utiliza_monitoramento_viagem = 1, layout_integracao = 'R',
    web_service_usuario = 'korva', web_service_senha = 'segredo', codigo_cancelamento = 99, tipo_monitoramento = 3,
    temperatura_minima = -18, temperatura_maxima = -12;
INSERT INTO korva_ven.entidade (id_entidade, nome, telefone) VALUES (200, 'JOAO MOTORISTA', '48 99999-0000')
  ON CONFLICT (id_entidade) DO UPDATE SET telefone = excluded.telefone;
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (1, 'JOAO MOTORISTA', 200)
  ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.pesagem (id_pesagem, codigo_empresa, placa, peso_bruto, peso_liquido) VALUES (71, 1, 'ABC1D23', 19000.5, 10000);
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, sequencial_regiao_venda, codigo_motorista,
  placa_veiculo, sequencial_transportadora, id_pesagem)
  VALUES (1000, 1, korva.sysdate(), 5, 1, 'ABC1D23', 10, 71);
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, cgc, endereco, numero, bairro, codigo_cidade, latitude, longitude)
  VALUES (300, 'MERCADO AZUL', '55.555.555/0001-55', 'RUA A', '10', 'CENTRO', 2, -27.5, -48.6),
         (301, 'MERCADO VERDE', '66.666.666/0001-66', 'RUA B', '20', 'KOBRASOL', 2, NULL, NULL);
INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_local, endereco, numero, bairro,
  codigo_cidade, latitude, longitude)
  VALUES (40, 300, 'LOC40', 'AV DO PORTO', '500', 'PONTE', 3, -27.65, -48.67);
INSERT INTO korva_fin.representante (codigo_representante, razao_social, fone, email)
  VALUES (7, 'VENDEDOR SETE', '48 3333-0000', 'sete@korva.test');
INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA');
INSERT INTO korva_ven.embalagem (sequencial_embalagem, descricao, peso) VALUES (1, 'CAIXA PAPELAO', 0.8);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida, embalagem_individual,
  embalagem_coletiva, tara_producao, sequencial_embalagem, quantidade_embalagem, codigo_barra)
  VALUES (1, 'P001', 'PICANHA RESFRIADA', 'KG', 0.1, 0.5, 0.2, 1, 10, '7891234567895'),
         (2, 'P002', 'ALCATRA', 'KG', 0, 0, 0, NULL, 1, '7891234567000');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente,
  codigo_representante, sequencial_local_entrega, sequencial_romaneio, ordem_carregamento, data_entrega)
  VALUES (2001, 91, 1, 'F', 300, 7, 40, 1000, 1, '2026-12-20 08:00'),
         (2002, 92, 1, 'F', 300, 7, NULL, 1000, 2, NULL),
         (2003, 93, 1, 'F', 301, 7, NULL, 1000, 3, '2026-12-22 09:30');
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, serie, situacao, sequencial_pedido,
  sequencial_romaneio, peso_bruto, peso_liquido, valor_total, data_saida, observacoes_corpo, observacoes_adicionais)
  VALUES (501, 1, 7001, '1', 'I', 2001, 1000, 10.21, 10, 100.04, '2026-12-18 07:00', 'OBS', 'ADIC'),
         (502, 1, 7002, '1', 'I', 2001, 1000, 20.30, 20, 200.01, '2026-12-18 07:00', NULL, NULL),
         (503, 1, 7003, '2', 'I', 2002, 1000, 5, 4.5, 50, '2026-12-19 06:00', NULL, NULL),
         (504, 1, 7004, '1', 'I', 2003, 1000, 7, 6.5, 70, '2026-12-18 07:00', NULL, NULL),
         (505, 1, 7005, '1', 'C', 2003, 1000, 99, 99, 990, '2026-12-18 07:00', NULL, NULL);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
  quantidade_peso, quantidade_faturar, modo_embarque)
  VALUES (801, 2001, 1, 2, 12.5, 2, 'N'), (802, 2002, 2, 1, 5, 1, 'N');
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, data_validade, tara_total, quantidade)
  VALUES (901, 'CX901', '2026-12-01 10:00', '2027-03-01 00:00', 1.5, 1),
         (902, 'CX902', '2026-12-02 10:00', '2027-02-01 00:00', 1.0, 1);
INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, id_lote_entrada, peso) VALUES (801, 901, 6), (801, 902, 6.5);
INSERT INTO korva_ven.item_saida_produto (sequencial_item_saida, sequencial_nota_saida, sequencial_produto,
  codigo_unidade_medida, quantidade, valor_unitario, peso)
  VALUES (1, 501, 1, 'CX', 2, 50.02, 12.5), (2, 502, 1, NULL, 1, 200.01, 20.3), (3, 503, 2, NULL, 1, 50, 5),
         (4, 504, 2, NULL, 1, 70, 7);
)SQL");
}

// The base comes first because it provides tdb. Each test thus starts from the same rows and may
// change them freely.
void TripTest::SetUp()
{
    DbTest::SetUp();
    seedTrip(*tdb);
}

// Changes the settings row of company 1 alone and must come before the send that is to use it. The
// gate test also calls it in each round to undo a URL set to NULL.
void TripTest::setServiceUrl(const QString& url)
{
    admin(QStringLiteral("UPDATE korva_ven.parametros SET web_service_url = '%1' WHERE codigo_empresa = 1").arg(url));
}

} // namespace korva::test
