#pragma once
// The header fixture's order 101 with what its items need: price table 91 (the order's) and 92,
// product 1 (PICANHA, kilos, net 2 kg) in the agent's line and in both tables, the material of
// each product, the configuration row and one price row per product of table 91 (minimum 10,
// maximum 12). `itens` opens the order's items as the detail does (cached, with the update
// object); `novoItem` inserts a typed item of product P1. The item entry is a plain double.
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "tests/orders/pedido_cabecalho_fixture.h"

namespace korva::test {

// The item entry form as the tests set it.
class ItemEntryDouble : public orders::detalhe::ItemEntry {
public:
    bool visivel_ = true;
    double xPeso_ = 0, mediaPeso_ = 0, quantidade_ = 0, media_ = 1;
    int mediaQuantidade_ = 0, visualizaCriterioFat_ = 0;
    QString unidadeMedida_;
    bool permissao = true;
    std::optional<orders::detalhe::EstoqueVenda> estoque;
    QStringList focos;
    int verificacoes = 0;

    bool visivel() const override { return visivel_; }
    double xPeso() const override { return xPeso_; }
    double mediaPeso() const override { return mediaPeso_; }
    int mediaQuantidade() const override { return mediaQuantidade_; }
    double quantidade() const override { return quantidade_; }
    double media() const override { return media_; }
    QString unidadeMedida() const override { return unidadeMedida_; }
    int visualizaCriterioFat() const override { return visualizaCriterioFat_; }
    bool validaTabelaPrecoItem() override { return true; }
    void verificaExpedicao() override { ++verificacoes; }
    bool validaPermissaoUsuario(double) override { return permissao; }
    void focaEditAposMensagem() override { focos << orders::detalhe::focoVolta(); }
    bool focaControle(const QString& nome) override
    {
        focos << nome;
        return true;
    }
    std::optional<orders::detalhe::EstoqueVenda> estoqueVenda() const override { return estoque; }
};

class ItemFixture : public HeaderFixture {
protected:
    db::UpdateSql upd = orders::detalhe::sql::updItemPedido();

    void SetUp() override
    {
        HeaderFixture::SetUp();
        admin(R"SQL(
DELETE FROM korva.config_korva;
INSERT INTO korva.config_korva (id_config, calculo_faturamento, codigo_pais_empresa) VALUES (1, 'METODO_C', 1058);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
  VALUES (91, 910, 'TABELA GERAL', 1), (92, 920, 'TABELA ESPECIAL', 1);
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 91, sequencial_condicao_pagamento = 3 WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS'), (2, 'SUINOS');
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha) VALUES (1, 1);
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material) VALUES (1, 'CARNE', 'P'), (2, 'FRETE', 'S');
UPDATE korva_ven.produto SET sequencial_linha = 1, codigo_material = 1, codigo_unidade_peso = 'KG';
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco)
  VALUES (91, 1, 10), (91, 2, 10), (91, 3, 10), (92, 1, 11);
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, preco_minimo_tabela, preco_tabela,
                                            preco_minimo, preco_maximo, preco_acordo)
  VALUES (91, 1, 9, 11, 10, 12, 10), (91, 2, 9, 11, 10, 12, 10), (91, 3, 9, 11, 10, 12, 10), (92, 1, 9, 11, 10, 12, 10);
)SQL");
    }

    // The order's items as the detail opens them, cached, written through the update object.
    std::unique_ptr<db::Query> itens(int pedido = 101)
    {
        auto q = std::make_unique<db::Query>();
        q->setSql(orders::detalhe::sql::itensPedido());
        q->setCachedUpdates(true);
        q->setUpdateObject(&upd);
        q->paramByName("SEQUENCIAL_PEDIDO").setAsInteger(pedido);
        q->open();
        return q;
    }
    // A new item of 10 kilos of P1 at 10.50, typed as the item entry types it.
    void novoItem(db::Query& q, const char* produto = "P1")
    {
        q.insert();
        q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(database->scalar("SELECT nextval('korva_ven.sq_item_pedido') + 1000"));
        q.fieldByName("SEQUENCIAL_PEDIDO").setAsInteger(101);
        q.fieldByName("CODIGO_PRODUTO").setAsString(produto);
        q.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("P");
        q.fieldByName("MODO_EMBARQUE").setAsString("L");
        q.fieldByName("QUANTIDADE").setAsFloat(10);
        q.fieldByName("VALOR_UNITARIO").setAsFloat(10.5);
        q.fieldByName("VALOR_TOTAL").setAsFloat(105);
        q.fieldByName("DESCONTO").setAsInteger(0);
        q.fieldByName("PRECO_CUSTO").setAsInteger(0);
    }
};

} // namespace korva::test
