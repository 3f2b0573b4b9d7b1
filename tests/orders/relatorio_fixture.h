#pragma once
// The order list's orders with what the order report and the stock balance read: company
// tax number and logo, client address, ICMS group rates, an IPI classification, observations
// and a day's availability for regions and teams.
#include "tests/orders/order_fixture.h"

namespace korva::test {

class RelatorioFixture : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        admin(R"SQL(
UPDATE korva_fis.empresa SET cgc = '12345678000199', contribuinte_ipi = 1 WHERE codigo_empresa = 1;
UPDATE korva.config_korva SET recupera_ipi = 1;
UPDATE korva_fin.cliente SET endereco = 'RUA A', numero = '10', bairro = 'CENTRO', telefone = '6733330000',
       sequencial_regiao_venda = 10, cep = '79000000' WHERE codigo_cliente = 7;
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (3, 'BOLETO', 'BL');
INSERT INTO korva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm, aliquota_ipi) VALUES (1, '0201', 10);
INSERT INTO korva_fis.grupo_icms_aliquota (id_grupo_icms, sequencial_categoria_pedido, sequencial_regiao_venda, uf, aliquota_icms)
  VALUES (5, 91, 10, 'MS', 12);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, peso_bruto, id_grupo_icms,
                               id_classificacao_fiscal, tipo_classificacao, codigo_unidade_peso)
  VALUES (2, 'P2', 'ALCATRA', 1, 1.1, 5, 1, 'PC', 'KG');
UPDATE korva_ven.pedido SET id_especie_cobranca = 3, tipo_frete = 'C', valor_frete = 50,
       observacao_pedido = 'ENTREGAR CEDO', observacao = 'DOCA 2', observacao_nota = NULL
 WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (4, 101, 2, 2, 12.3456, 'U', 0), (5, 102, 2, 3, 20, 'U', 0);
)SQL");
    }

    // The orders under IN-list key 2 of the test's connection.
    void chave2(const std::vector<int>& pedidos)
    {
        QStringList s;
        for (int p : pedidos)
            s << QString::number(p);
        database->exec(QStringLiteral("DELETE FROM korva.clausula_in WHERE chave = 2"));
        database->exec(QStringLiteral("SELECT korva.insere_clausula_in_numeros(2, ARRAY[%1]::numeric[])").arg(s.join(',')));
    }
};

} // namespace korva::test
