/*
 * Fills a test database with the registries that orders refer to, then creates orders on demand
 * for the tests built on it. SetUp writes the fixed rows as administrator, puts the test's own
 * session in company 2 and takes the current day from the server. After that, pedido() adds an
 * order with a single item, pointing at those fixed rows by the keys given in its argument, and
 * hands back the new key. The keys in the seed and the defaults of Pedido therefore belong
 * together: changing one side means checking the other.
 */
#include "tests/manifests/adiciona_pedido_fixture.h"

namespace korva::test {

void AdicionaPedidoTest::SetUp()
{
    DbTest::SetUp();
    // Rows go in after the seeded rows they point to, so a new registry belongs below the ones it
    // names. Representative 2 and customer 1061 share entity 61, which ties them together, while
    // representative 3 has the same commission type but an entity that no customer uses. Price
    // tables 1 and 2 carry the keys of their companies, and pedido() relies on this.
    admin(R"SQL(
INSERT INTO korva.config_korva (id_config) VALUES (1) ON CONFLICT DO NOTHING;
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, cgc, ramo_atividade) VALUES
  (1, 'KORVA ALIMENTOS', '11.111.111/0001-11', 'DIST'), (2, 'KORVA FRIGORIFICO', '11.111.111/0002-00', 'FRIG'),
  (3, 'KORVA SEM PARAMETROS', '11.111.111/0003-83', 'DIST');
INSERT INTO korva_ven.parametros (codigo_empresa, frete_padrao, versao_xml_nfe, utiliza_ordem_carregamento,
                                  utiliza_ordem_entrega, filtro_digitacao_pedido) VALUES
  (1, 0, '4.00', 1, 0, 'E'), (2, 1, '4.00', 0, 1, 'R');
INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'CAMPO GRANDE', 'MS'), (2, 'DOURADOS', 'MS');
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000-000', 1);
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cgc, cep, bairro, ativa) VALUES
  (20, 'USUARIO APLICACAO', NULL, NULL, NULL, NULL, 1),
  (30, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', '44.555.666/0001-20', '79000-000', 'CENTRO', 1),
  (31, 'ACOUGUE BOI GORDO LTDA', 'BOI GORDO', '55.666.777/0001-30', '79000-000', 'VILA', 1),
  (60, 'REPRESENTACOES PANTANAL', NULL, NULL, NULL, NULL, 1),
  (61, 'MARCHANT CARNES LTDA', 'MARCHANT', '12.121.212/0001-12', NULL, NULL, 1),
  (62, 'REPASSE REPRESENTACOES', NULL, NULL, NULL, NULL, 1);
INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, descricao, composicao) VALUES (1, 'PADRAO', 'S'), (2, 'REPASSE', 'R');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade, id_tipo_comissao, composicao) VALUES
  (1, 'REPRESENTACOES PANTANAL', 60, 1, 'S'), (2, 'MARCHANT CARNES LTDA', 61, 2, 'R'), (3, 'REPASSE REPRESENTACOES', 62, 2, 'R');
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, endereco, numero, codigo_cidade) VALUES
  (1001, 30, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'RUA A', '10', 1),
  (1002, 31, 'ACOUGUE BOI GORDO LTDA', 'BOI GORDO', 'RUA B', '20', 2),
  (1061, 61, 'MARCHANT CARNES LTDA', 'MARCHANT', 'RUA M', '61', 1);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES
  (1, 100, 'VAREJO', 1), (2, 200, 'ATACADO', 2);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 1, 'A VISTA');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (2, 'BOLETO', 'BO');
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, codigo_objeto_custo) VALUES
  (1, 'VENDA', 1, NULL), (2, 'VENDA FILIAL', 1, 5);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida, codigo_unidade_peso,
                               peso_bruto, peso_liquido) VALUES
  (1, '1', 'CARNE KG', 'KG', 'KG', 1, 1), (2, '2', 'PECA', 'UN', 'KG', 2, 2), (3, '3', 'CAIXA', 'CX', NULL, 5, 5);
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (1, 'CAPITAL'), (2, 'INTERIOR'), (3, 'LESTE');
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES ('KORVA_APP', 1), ('KORVA_APP', 2);
INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa) VALUES
  (1, '10', 'EQUIPE CAPITAL', 1), (2, '20', 'EQUIPE INTERIOR', 1), (3, '30', 'EQUIPE OUTRA', 1);
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username, visualiza_pedido_equipe) VALUES
  (1, 'KORVA_APP', 1), (2, 'KORVA_APP', 0);
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username, visualizar_pedidos,
                                  visualiza_pedidos_usuario, alterar_pedidos, permite_gerar_rom_tela_pedido) VALUES
  (1, 'USUARIO APLICACAO', 20, 'KORVA_APP', 0, 0, 0, 1);
)SQL");
    // Runs on the test's own session and not through admin(), and comes after the companies exist.
    // Company 2 is also the default of Pedido, so an order made without arguments belongs to the
    // company in use.
    database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(2)"));
    // The day comes from the same server clock that pedido() counts its dates from, so expected
    // dates do not depend on the clock of the machine running the test.
    today = QDate::fromString(scalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
}

// Text members are pasted into the SQL between quotes without escaping, so a value holding a quote
// would break the statement.
int AdicionaPedidoTest::pedido(const Pedido& p)
{
    // Teams are given by code and stored by key: "10" becomes a subquery that finds key 1. The
    // result is pasted without quotes, which lets an empty team become a real NULL. A code that no
    // team has also ends as NULL, with no error.
    const QString equipe =
        p.equipe.isEmpty() ? QStringLiteral("NULL")
                           : QStringLiteral("(SELECT id_equipe_venda FROM korva_ven.equipe_venda WHERE codigo_equipe_venda = '%1')")
                                 .arg(p.equipe);
    // The sequence is read once in the subquery so that key and number get the same value. The
    // company fills two places, its own column and the price table, and company 3 has no such
    // table in the seed. Each arg() call fills the lowest marker left, so the calls must stay in
    // the order of the numbers. An empty sintegra is stored as NULL.
    const int k = scalar(QStringLiteral(
                             "INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado,"
                             " usuario_digitacao, data_emissao, data_entrega, codigo_cliente, codigo_representante,"
                             " sequencial_categoria_pedido, sequencial_tabela_preco, sequencial_condicao_pagamento,"
                             " id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, tipo_frete, situacao_sintegra,"
                             " codigo_modalidade_frete)"
                             " SELECT n, n, %1, '%2', %3, '%4', korva.trunc(korva.sysdate()) - %5 * interval '1 day',"
                             " korva.trunc(korva.sysdate()) + %6 * interval '1 day', %7, %8, %9, %1, 1, 2, %10, %11, 'C',"
                             " NULLIF('%12', ''), 0 FROM (SELECT nextval('korva_ven.sq_pedido') n) s RETURNING sequencial_pedido")
                             .arg(p.empresa)
                             .arg(p.situacao)
                             .arg(p.fechado)
                             .arg(p.usuario)
                             .arg(p.diasEmissao)
                             .arg(p.diasEntrega)
                             .arg(p.cliente)
                             .arg(p.representante)
                             .arg(p.categoria)
                             .arg(p.regiao)
                             .arg(equipe)
                             .arg(p.sintegra))
                      .toInt();
    // The quantity to invoice equals the quantity ordered, so the whole item is still open. With
    // the default price of 10 the order is worth 10 x 10 = 100.
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                         " quantidade, quantidade_faturar, valor_unitario, tipo_unidade_medida)"
                         " VALUES (nextval('korva_ven.sq_item_pedido'), %1, 1, 10, 10, %2, 'P')")
              .arg(k)
              .arg(p.valor));
    return k;
}

} // namespace korva::test
