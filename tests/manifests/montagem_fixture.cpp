/*
 * Prepares clients, products, a debt and users for tests that assemble loads, and offers short
 * helpers to add orders, items and manifests. A test usually makes a manifest with romaneio, adds
 * orders with pedido and item, runs the code with the context from contextoHoje and compares the
 * resulting load with the text from carga. The helpers work on company 1 and write directly to the
 * tables.
 */
#include "tests/manifests/montagem_fixture.h"

namespace korva::test {

void AssemblyTest::SetUp()
{
    ManifestTest::SetUp();
    // Delivery sector 1 is not inserted here and must come from the base fixture. Clients 1 and 2
    // are in city 1, clients 3 and 4 in city 2, but place 70 of client 4 lies in city 1, so place
    // and client lead to different cities. Client 2 has an open title of 100, and the two
    // employees differ in permite_cliente_dev_romaneio. Products 4 and 5 share material 4, with a
    // bundle weighing six units (6 x 1.1 = 6.6). Product 3 has no weights.
    admin(R"SQL(
UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 1, dias_maximo_entrega = 5, filtro_digitacao_pedido = 'E'
 WHERE codigo_empresa = 1;
INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'CIDADE A', 'SC'), (2, 'CIDADE B', 'SC');
INSERT INTO korva_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao, codigo_empresa)
  VALUES (2, 'S02', 'NORTE', 1);
INSERT INTO korva_ven.setor_entrega_cidade (id_setor_entrega, id_cidade, ordem) VALUES (1, 1, 1), (2, 2, 3);
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, codigo_cidade, id_setor_entrega,
                               endereco, numero, bairro) VALUES
  (1, 'MERCADO UM', 'UM', '01', 1, 1, 'RUA A', '1', 'CENTRO'),
  (2, 'MERCADO DEVEDOR', 'DEVEDOR', '02', 1, 1, 'RUA B', '2', 'CENTRO'),
  (3, 'MERCADO TRES', 'TRES', '03', 2, 2, 'RUA C', '3', 'NORTE'),
  (4, 'MERCADO QUATRO', 'QUATRO', '04', 2, 2, 'RUA D', '4', 'NORTE');
INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_cidade, cidade, bairro, endereco, numero)
  VALUES (70, 4, 1, 'CIDADE A', 'PORTO', 'CAIS', '9');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (1, 'CARTEIRA', 'CA');
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca, codigo_cliente, codigo_empresa_local,
                                      numero_titulo, data_vencimento, valor)
  VALUES (1, 1, 2, 1, 'T-1', DATE '2026-01-10', 100);
INSERT INTO korva_ven.entidade (id_entidade, nome, ativa) VALUES (300, 'GERENTE', 1), (301, 'VENDEDOR', 1);
INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username, permite_cliente_dev_romaneio)
  VALUES (30, 'GERENTE', 300, 'KORVA_GERENTE', 1), (31, 'VENDEDOR', 301, 'KORVA_VENDEDOR', 0);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, descricao_faturamento, codigo_material,
                               codigo_unidade_medida, codigo_unidade_peso, peso_bruto, peso_liquido, quantidade_caixa,
                               quantidade_embalagem) VALUES
  (1, 'P1', 'CAIXA BISCOITO', 'BISCOITO CX', 1, 'CX', NULL, 2, 1.5, 1, 4),
  (2, 'P2', 'CARNE KG', 'CARNE', 2, 'KG', 'KG', 1, 1, 1, 1),
  (3, 'P3', 'QUEIJO PESO', 'QUEIJO', 3, 'KG', NULL, NULL, NULL, 1, 1),
  (4, 'P4', 'SUCO UN', 'SUCO', 4, 'UN', NULL, 1.1, 1, 1, 1),
  (5, 'P5', 'SUCO FARDO', 'SUCO FD', 4, 'FD', NULL, 6.6, 6, 6, 1);
)SQL");
}

// Inserts an order and returns its key. The extra columns and values are given without a leading
// comma and must match in number and order. The order number also sets the arrival time: number 10
// arrived 10 minutes ago, number 30 half an hour ago, so a higher number means an earlier arrival.
int AssemblyTest::pedido(int cliente, int numero, const QString& colunas, const QString& valores, bool comItem)
{
    // An INSERT may not name a column twice, so the default status 'A' is left out when the caller
    // gives one. The search is for a piece of text, so a longer column name that contains
    // "situacao" drops the default too.
    const bool situacao = colunas.contains(QStringLiteral("situacao"));
    const int p = scalar(QStringLiteral("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, %5data_emissao, "
                                        "data_chegada, codigo_cliente%1) VALUES (%2, 1, %6korva.sysdate(), "
                                        "korva.sysdate() - interval '%2 minutes', %3%4) RETURNING sequencial_pedido")
                             .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                             .arg(numero)
                             .arg(cliente)
                             .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores)
                             .arg(situacao ? QString() : QStringLiteral("situacao, "))
                             .arg(situacao ? QString() : QStringLiteral("'A', ")))
                      .toInt();
    // The standard item is 10 of product 1 at a price of 5. Pass false to add other items by hand.
    if (comItem)
        item(p, 1, 10, 5);
    return p;
}

// A negative faturar means that the quantity to invoice equals the ordered one: 10 with -1 stores
// 10, while 10 with 0 stores 0.
void AssemblyTest::item(int pedido, int produto, double quantidade, double preco, const QString& tipo, double faturar,
                        double desconto)
{
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, "
                         "quantidade_faturar, valor_unitario, tipo_unidade_medida, desconto) VALUES (%1, %2, %3, %4, %5, "
                         "'%6', %7)")
              .arg(pedido)
              .arg(produto)
              .arg(quantidade)
              .arg(faturar < 0 ? quantidade : faturar)
              .arg(preco)
              .arg(tipo)
              .arg(desconto));
}

// The departure is today at midnight by the database clock, the same time of day that contextoHoje
// uses.
int AssemblyTest::romaneio()
{
    return addManifest(QStringLiteral("data_saida"), QStringLiteral("korva.trunc(korva.sysdate())"));
}

// Shows a load as "number:loading order" pairs in loading order. Order 12 without a position, 11
// at 1 and 10 at 2 give "12:0 11:1 10:2": a missing position counts as 0 and comes first, and ties
// are sorted by order number.
QString AssemblyTest::carga(int romaneio) const
{
    return scalar(QStringLiteral("SELECT string_agg(numero_pedido || ':' || coalesce(ordem_carregamento, 0), ' ' "
                                 "ORDER BY coalesce(ordem_carregamento, 0), numero_pedido) FROM korva_ven.pedido "
                                 "WHERE sequencial_romaneio = %1")
                      .arg(romaneio));
}

// The context is filled by hand and not read from the manifest's row, so changes made to that row
// do not reach it. Fields not set here keep their defaults.
manifests::MontagemContexto AssemblyTest::contextoHoje(int romaneio) const
{
    manifests::MontagemContexto c;
    c.romaneio.romaneio = romaneio;
    c.romaneio.empresa = 1;
    c.romaneio.dataSaida = QDateTime(today, QTime(0, 0));
    c.romaneio.data = QDateTime(today, QTime(0, 0));
    c.numeroRomaneio = romaneio;
    return c;
}

} // namespace korva::test
