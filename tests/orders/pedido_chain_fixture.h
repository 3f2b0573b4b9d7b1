#pragma once
// The order header's save chain as the tests run it: order 101 of the header fixture with the
// commercial terms every step accepts, a context that records the agent, the reservation
// checks and the questions, and the refusal (or nothing) of one run.
#include "orders/detalhe/pedido_chain.h"
#include "tests/orders/pedido_cabecalho_fixture.h"
#include "tests/orders/recusa_rule.h"
#include <optional>
#include <ostream>
#include <vector>

namespace korva::orders::detalhe {
inline void PrintTo(const PedidoRecusa& r, std::ostream* os)
{
    *os << "{" << r.text.toStdString() << " | " << r.caption.toStdString() << " | " << int(r.icon) << " | "
        << r.focus.join(',').toStdString() << "}";
}
} // namespace korva::orders::detalhe

namespace korva::test {

class HeaderChain : public HeaderFixture {
protected:
    using PedidoChainContext = orders::detalhe::PedidoChainContext;
    using PedidoRecusa = orders::detalhe::PedidoRecusa;
    using PedidoRecusado = orders::detalhe::PedidoRecusado;
    PedidoChainContext ctx;
    double agente = -1;
    int registros = 0;
    std::vector<QString> perguntas;
    bool resposta = true;

    void SetUp() override
    {
        HeaderFixture::SetUp();
        // The commercial terms the later steps check: a table taking any condition, a condition
        // with an instalment allowed for the client's situation, the representative's charge kind
        // and categories.
        admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (1, 10, 'TABELA DEZ', 1, 'UN');
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (1, 28, '28 DIAS');
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (1, 1, 28);
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento) VALUES (1, 1);
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (3, 'CARTEIRA', 'CA');
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca) VALUES (1, 3);
UPDATE korva_ven.parametros SET filtro_categoria_pedido = 0;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (5, 1), (6, 1);
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 1, sequencial_condicao_pagamento = 1, id_especie_cobranca = 3;
)SQL");
        ctx.filtroDigitacao = "R";
        ctx.empresaLista = 1;
        ctx.caption = "Digitação Pedido Venda";
        ctx.anotaAgente = [this](double a) { agente = a; };
        ctx.verificaNumeroReservado = [this] { ++registros; };
        ctx.ask = [this](const ui::Message& m) {
            perguntas.push_back(m.text);
            return resposta;
        };
    }
    // The chain's refusal, or nothing when it let the row through.
    std::optional<PedidoRecusa> recusa(db::Query& q)
    {
        return test::recusa([&] { orders::detalhe::runPedidoChain(q, ctx); });
    }
    PedidoRecusa aviso(const QString& t, QStringList focus = {})
    {
        return {t, "Atenção", ui::MsgKind::Warning, {ui::Ok}, focus};
    }
    PedidoRecusa erro(const QString& t) { return {t, "Erro", ui::MsgKind::Error, {ui::Ok}, {}}; }
    PedidoRecusa info(const QString& t, QStringList focus = {})
    {
        return {t, "Informação", ui::MsgKind::Information, {ui::Ok}, focus};
    }
};

} // namespace korva::test
