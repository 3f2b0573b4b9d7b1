#pragma once
// Order 101 of the header fixture on price table 31, with three items (one on its own table
// 32, one cancelled), and the host's price function replaced by a recorder: every call is
// written to korva_ven.teste_chamada_preco with its arguments, and it answers the prices of
// korva_ven.teste_preco for the table and product (0 when none). Tests of the minimum prices
// and the repricing read what the function was asked and what the items hold.
#include "tests/orders/pedido_cabecalho_fixture.h"

namespace korva::test {

class PrecoMinimoFixture : public HeaderFixture {
protected:
    void SetUp() override
    {
        HeaderFixture::SetUp();
        admin(R"SQL(
CREATE TABLE korva_ven.teste_preco (tabela numeric, produto numeric, preco_minimo numeric, preco_minimo_tabela numeric,
                                    peso_minimo_negociado numeric);
CREATE TABLE korva_ven.teste_chamada_preco (n serial, tabela numeric, produto numeric, empresa numeric, cliente numeric,
  condicao numeric, data timestamp, linha numeric, regiao numeric, representante numeric, especie numeric, secao numeric,
  peso numeric, quantidade numeric, item numeric, campanha numeric);
DO $$
DECLARE f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
            WHERE p.pronamespace = 'korva_ven'::regnamespace AND p.proname = 'pkg_tabela_preco_ppl_tabela_preco' LOOP
    EXECUTE format('DROP FUNCTION %s', f);
  END LOOP;
END $$;
CREATE FUNCTION korva_ven.pkg_tabela_preco_ppl_tabela_preco(p_tabela numeric, p_produto numeric, p_empresa numeric,
  p_cliente numeric, p_condicao numeric, p_data timestamp, p_linha numeric, p_regiao numeric, p_representante numeric,
  p_especie numeric, p_secao numeric, p_peso numeric, p_quantidade numeric, p_item numeric, p_campanha numeric)
RETURNS TABLE (venda_liberada numeric, preco_minimo numeric, preco_minimo_tabela numeric, peso_minimo_negociado numeric)
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO korva_ven.teste_chamada_preco (tabela, produto, empresa, cliente, condicao, data, linha, regiao, representante,
                                             especie, secao, peso, quantidade, item, campanha)
  VALUES (p_tabela, p_produto, p_empresa, p_cliente, p_condicao, p_data, p_linha, p_regiao, p_representante, p_especie,
          p_secao, p_peso, p_quantidade, p_item, p_campanha);
  RETURN QUERY SELECT 1::numeric, coalesce(t.preco_minimo, 0), t.preco_minimo_tabela, t.peso_minimo_negociado
                 FROM (SELECT 1) um
                 LEFT JOIN korva_ven.teste_preco t ON t.tabela = p_tabela AND t.produto = p_produto;
END $$;
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 31, sequencial_condicao_pagamento = 3, id_especie_cobranca = 2,
                            id_secao_comercial = 4, quantidade_prevista = 100 WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido, sequencial_tabela_preco, rotulo)
  VALUES (2, 101, 2, 5, 40, 'U', 0, 32, NULL), (3, 101, 3, 1, 9, 'U', 0, NULL, 'CANCELADO');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, data_emissao, codigo_cliente)
  VALUES (102, 102, 1, 'A', '2024-05-16', 7);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (9, 102, 1, 1, 3, 'U', 0);
)SQL");
    }

    // The calls the price function received, one line each:
    // table|product|company|client|condition|date|line|region|representative|kind|section|weight|quantity|item|campaign
    QStringList chamadas()
    {
        const QString s = adminScalar(
            "SELECT string_agg(concat_ws('|', tabela, produto, empresa, cliente, condicao, to_char(data, 'YYYY-MM-DD'), "
            "coalesce(linha::text, '-'), regiao, representante, especie, secao, peso, quantidade, item, "
            "coalesce(campanha::text, '-')), ';' ORDER BY n) FROM korva_ven.teste_chamada_preco");
        return s.isEmpty() ? QStringList() : s.split(QLatin1Char(';'));
    }
    // Unit price, table price, minimum price and negotiated weight of an item.
    QString precosItem(int item)
    {
        return adminScalar(QStringLiteral("SELECT concat_ws('|', valor_unitario, coalesce(valor_unitario_tabela::text, '-'), "
                                          "coalesce(valor_unitario_minimo::text, '-'), "
                                          "coalesce(peso_minimo_negociado::text, '-')) "
                                          "FROM korva_ven.item_pedido WHERE sequencial_item_pedido = %1")
                               .arg(item));
    }
};

} // namespace korva::test
