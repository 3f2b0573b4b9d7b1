/*
 * Builds the smallest consistent order the header checks work on and opens it ready for editing.
 * SetUp inserts the company, people, regions, products and order 101, then selects the company on
 * the connection. A test changes a row or a field, runs a check on the query returned by pedido,
 * and reads stored values with scalar. The item fixture derives from this one and adds price
 * tables and materials.
 */
#pragma once
// A company, a representative (entity 500) with its client 7 (entity 700) in region 10, the
// user KORVA_APP on region 10 and team 12, an active category 5, a product with an ICMS group
// and order 101 with one item: what the order header's checks accept, for the tests to break
// one thing at a time. `pedido` opens an order as the header form holds it.
#include "tests/support/test_db.h"
#include "platform/db/query.h"
#include <memory>

namespace korva::test {

class HeaderFixture : public DbTest {
protected:
    // Derived fixtures must call this before their own SQL, which updates and refers to the rows
    // inserted here.
    void SetUp() override
    {
        DbTest::SetUp();
        // Some rows exist to be wrong choices. Region 20 is real but assigned to neither the
        // representative nor the user, and team 13 has no member and no user. The ICMS rows cover
        // the three products for MS and category 5 alone, so switching the order to category 6 or
        // the client to another state leaves its product without a matching row.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, filtro_digitacao_pedido) VALUES (1, 'R');
INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge) VALUES (1, 'CAMPO GRANDE', 'MS', 5002704);
INSERT INTO korva_fin.cep (cep, codigo_cidade) VALUES ('79000000', 1);
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cep) VALUES (500, 'AGENTE UM LTDA', 'AGENTE UM', '79000000'),
  (700, 'MERCADO SETE LTDA', 'SETE', '79000000');
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'AGENTE UM LTDA', 500);
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, uf, cep, sequencial_regiao_venda)
  VALUES (7, 700, 'MERCADO SETE LTDA', 'SETE', '11', 'MS', '79000000', 10);
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante) VALUES (7, 1);
INSERT INTO korva_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa) VALUES (10, 'NORTE', 1), (20, 'SUL', 1);
INSERT INTO korva_fin.regiao_representante (codigo_representante, sequencial_regiao_venda) VALUES (1, 10);
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, visualizar_pedidos) VALUES (1, 'KORVA_APP', 0);
INSERT INTO korva_fin.regiao_usuario (usuario, sequencial_regiao_venda) VALUES ('KORVA_APP', 10);
INSERT INTO korva_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao, codigo_empresa)
  VALUES (1, '12', 'EQUIPE DOZE', 1), (2, '13', 'EQUIPE TREZE', 1);
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username) VALUES (1, 'KORVA_APP');
INSERT INTO korva_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) VALUES (1, 1);
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa) VALUES (5, 'VENDA', 1), (6, 'BONIF', 1);
INSERT INTO korva_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms) VALUES (1, 'G1');
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_unidade_medida,
                               sequencial_grupo_icms)
  VALUES (1, 'P1', 'PICANHA', 2, 'KG', 1), (2, 'P2', 'ALCATRA MATURADA ESPECIAL', 1, 'CX', 1), (3, 'P3', 'COSTELA', 1, 'KG', 1);
INSERT INTO korva_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido, sequencial_produto)
  VALUES (1, 'MS', 5, 1), (1, 'MS', 5, 2), (1, 'MS', 5, 3);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, data_emissao, codigo_cliente,
                              codigo_representante, sequencial_regiao_venda, sequencial_categoria_pedido)
  VALUES (101, 101, 1, 'A', '2024-05-15', 7, 1, 10, 5);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (1, 101, 1, 10, 2.5, 'P', 0);
)SQL");
        // Has to agree with the company of the parameters row and of order 101. No user name is
        // set on the connection here, unlike in the order list fixture.
        database->exec("SELECT korva.pkg_korva_set_empresa(1)");
    }

    // The order as the header holds it: its own columns and the display columns the checks read.
    std::unique_ptr<db::Query> pedido(int sequencial)
    {
        // The caller owns the query and gets it already in edit or insert state, so it can set
        // fields at once.
        auto q = std::make_unique<db::Query>();
        // The joins are LEFT because the seeded order 101 has no team, price table, condition or
        // charge kind; an inner join would lose the order and make it look new. The constant
        // columns give the checks fields to read and tests fields to fill, and their casts fix the
        // type that a bare NULL would leave open. VALOR_TOTAL starts at 0 and is not summed from
        // the items.
        q->setSql({"SELECT P.*, REP.ID_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, CLI.ID_ENTIDADE CODIGO_ENTIDADE_CLIENTE,",
                   "       CAST(EV.CODIGO_EQUIPE_VENDA AS VARCHAR) CODIGO_EQUIPE_VENDA, EV.DESCRICAO DESCRICAO_EQUIPE_VENDA,",
                   "       EC.TIPO TIPO_ESPECIE_COBRANCA, CLI.UF CODIGO_REGIAO_UF, 0::numeric VALOR_TOTAL,",
                   "       CAST(NULL AS VARCHAR) NOME_FANTASIA_REPRESENTANTE, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
                   "       TP.TIPO_PRECO, TP.VARIACAO_UNIDADE_VENDIDA, TP.TIPO_QTDE_NEGOCIADA, CP.CODIGO_CONDICAO_PAGAMENTO,",
                   "       CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
                   "       CAST(NULL AS VARCHAR) DESCR_VALOR_MIN_PARCELA, CAST(NULL AS VARCHAR) DESCRICAO_CARTAO_SITUACAO,",
                   "       CAST(NULL AS VARCHAR) SITUACAO_PED, CAST(NULL AS VARCHAR) DESCRICAO_SITUACAO_SINTEGRA,",
                   "       CAST(NULL AS NUMERIC) SEQUENCIAL_SETOR_VENDA",
                   "  FROM KORVA_VEN.PEDIDO P",
                   "  LEFT JOIN KORVA_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
                   "  LEFT JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                   "  LEFT JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA",
                   "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
                   "  LEFT JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO",
                   "  LEFT JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
                   " WHERE P.SEQUENCIAL_PEDIDO = :S"});
        // Bound before open, since the WHERE clause depends on it.
        q->paramByName("S").setAsInteger(sequencial);
        q->open();
        // A key without an order gives a blank new record, which is how a test gets an unsaved
        // order. The requested number is not written into it.
        if (q->isEmpty())
            q->insert();
        else
            q->edit();
        return q;
    }
    // Reads through `database` rather than the admin connection, so it also sees changes that
    // session has not committed yet.
    QString scalar(const QString& sql) { return database->scalar(sql).toString(); }
};

} // namespace korva::test
