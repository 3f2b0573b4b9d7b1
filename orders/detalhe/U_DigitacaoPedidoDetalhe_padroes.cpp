// The defaults the client field's exit fills once the client is accepted: the client's data
// and credit figures, region, category, price table, payment condition and charge kind
// (locking the fields the registers leave one choice for), the address checks and, on a new
// order whose header is complete, the first item.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/pedido_chain.h"
#include "orders/detalhe/pedido_credito_rules.h"
#include "orders/detalhe/pedido_partes_rules.h"
#include "orders/detalhe/pedido_partes_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_controls.h"
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {
// Blank means null or only spaces. A stored 0 is not blank here, so a caller that treats 0 as
// missing has to test it separately.
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
} // namespace

// Runs the defaults in dependency order: the client's data come first because later steps read
// CODIGO_CLIENTE, the condition is looked up with the price table, and the charge kind with the
// category and the condition. Moving a step up makes it search with the previous client's values.
void TF_DigitacaoPedidoDetalhe::padroesDoCliente()
{
    // Read once before the first write below, so that each default works from the same answer.
    const bool alterado = registroAlterado();
    // Clearing the kind up front lets the second pass of especiePadrao run, unless a step in
    // between has filled it again.
    defineCampo("ID_ESPECIE_COBRANCA", db::Value());                                   // 1
    clienteDoCadastro();                                                                // 2
    Tab_Exp->setVisible(vUf_Cliente == QLatin1String("EX"));
    if (!Q_Cliente->isEmpty()) {                                                        // 3
        ExibeLimiteCreditoRede();
        Label20->setText(Q_Cliente->fieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO")).asString() == QLatin1String("D")
                             ? QStringLiteral("Limite p/ Dia")
                             : QStringLiteral("Limite p/ Pedido"));
    }
    Visualiza_Descontos();                                                              // 4
    Cliente_OK = true;
    mostraLocalEntrega();                                                               // 5
    const db::Value regiao = campoPedido("SEQUENCIAL_REGIAO_VENDA");                    // 6
    // A region already on the order is kept only while the client is the same. vcodClienteAntigo
    // is taken on entering the client field and vcodClienteNovo in DBEdit4Exit before this call.
    if (regiao.isNull() || regiao.toDouble() == 0 || vcodClienteAntigo != vcodClienteNovo)
        regiaoDoCliente();
    categoriaPadrao(alterado);                                                          // 7
    tabelaPadrao(alterado);                                                             // 8
    condicaoPadrao(alterado);                                                           // 9
    especiePadrao(alterado);                                                            // 10, 11
    detalhe::verificaEnderecosCliente(campoPedido("CODIGO_CLIENTE"));                   // 12
    // Tested after especiePadrao, which can write TIPO_ESPECIE_COBRANCA.
    pnlSituacaoPagamento->setVisible(campoPedido("TIPO_ESPECIE_COBRANCA").toString().trimmed() == QLatin1String("CT"));   // 13
    AjustaLayoutSituacaoCliente();
    // The step into the items is for new orders with an accepted representative; an existing order
    // stops here with its defaults filled.
    if (MainTable->state() != db::DataSetState::Insert || !Agente_OK)                   // 14
        return;
    const detalhe::Prontidao p{Agente_OK, Cliente_OK, Secao_OK, Categoria_OK, TabelaPreco_OK, CondicaoPagamento_OK,
                               EspeciePagamento_OK, NotaDevolucao_Ok, DataEntrega_OK, QuantidadePrevista_OK};
    // One flag still false is enough to send the focus to a header field, chosen from the same set
    // of flags, instead of starting the first item.
    if (detalhe::cabecalhoCompleto(p))
        btnIncluiItem->click();
    else
        focaControle(detalhe::focoDaProntidao(p));
}

void TF_DigitacaoPedidoDetalhe::categoriaPadrao(bool alterado)
{
    // A category already on an unchanged order is respected, and nothing is proposed while the
    // form is closing.
    if ((!vazio(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO")) && !alterado) || sair)
        return;
    const std::optional<detalhe::sql::CategoriaPadrao> c =
        detalhe::sql::categoriaPadrao(vFiltroCategoriaVenda, campoPedido("CODIGO_REPRESENTANTE"), campoPedido("CODIGO_CLIENTE"));
    const bool semCategoria = vazio(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // A category is proposed when it is the sole candidate or is marked as default. With 3
    // candidates and padrao 1 it is written; with 3 and padrao 0 the user chooses. On an order not
    // being inserted, it also needs the field to be blank.
    if (c && (c->candidatas == 1 || c->padrao.toInt() == 1) &&
        (MainTable->state() == db::DataSetState::Insert || semCategoria)) {
        defineCampo("SEQUENCIAL_CATEGORIA_PEDIDO", c->codigo);
        defineCampo("DESCRICAO_CATEGORIA", c->descricao);
        // Called directly so that the tabs, panels and link check follow the category just
        // written.
        DBEdit3Exit();
    }
    // Replaces whatever DBEdit3Exit left in the flag: at this point a nonzero category is enough.
    Categoria_OK = campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO").toDouble() != 0;
}

void TF_DigitacaoPedidoDetalhe::aplicaTabela(const detalhe::sql::TabelaPadrao& t)
{
    defineCampo("NUMERO_TABELA", t.numero);
    defineCampo("SEQUENCIAL_TABELA_PRECO", t.sequencial);
    defineCampo("DESCRICAO_TABELA_PRECO", t.descricao);
    defineCampo("TIPO_QTDE_NEGOCIADA", t.tipoQtdeNegociada);
    defineCampo("VARIACAO_UNIDADE_VENDIDA", t.variacaoUnidadeVendida);
    TabelaPreco_OK = true;
    const QString tipo = t.tipoQtdeNegociada.toString().trimmed();
    const int variacao = t.variacaoUnidadeVendida.toInt();
    lista().vExibirQtdeNegociadaMixProduto = tipo == QLatin1String("P") && variacao == 1;
    lista().vQtdeNegociadaPorItem = tipo == QLatin1String("I") && variacao == 1;
    mostraColunasVariacao(variacao > 0);
}

void TF_DigitacaoPedidoDetalhe::tabelaPadrao(bool alterado)
{
    // Returns before Secao_OK is set, so the section still has to be settled by the user.
    if (Q_Cliente->isEmpty() || Q_Cliente->fieldByName(QStringLiteral("TEM_SECAO")).asInteger() != 0)
        return;   // a client with commercial sections gets its section first
    Secao_OK = true;
    if ((!vazio(campoPedido("NUMERO_TABELA")) && !alterado) || sair)
        return;
    const db::Value empresa = detalhe::empresaDasTabelas(ajustesTermos());
    auto* botao = findChild<QToolButton*>(QStringLiteral("B_TabelaPreco"));
    if (const auto t = detalhe::sql::tabelaPadraoCliente(campoPedido("CODIGO_CLIENTE"), empresa)) {
        aplicaTabela(*t);
        // A client with a single table gets it locked. With 3 tables the one returned is filled in
        // as a proposal and the field stays open.
        travaCampo(DBEdit5, botao, t->quantas < 2);
    } else {
        travaCampo(DBEdit5, botao, false);
    }
    // The representative's table is a fallback, looked up only when the client gave none.
    if (!vazio(campoPedido("NUMERO_TABELA")))
        return;
    const auto r = detalhe::sql::tabelaPadraoRepresentante(campoPedido("CODIGO_REPRESENTANTE"), empresa);
    // Only a single table is taken from the representative. When there are several, neither branch
    // runs and the field keeps the lock state set above.
    if (r && r->quantas == 1) {
        aplicaTabela(*r);
        travaCampo(DBEdit5, botao, true);
    } else if (!r) {
        travaCampo(DBEdit5, botao, false);
    }
}

void TF_DigitacaoPedidoDetalhe::condicaoPadrao(bool alterado)
{
    if ((!vazio(campoPedido("CODIGO_CONDICAO_PAGAMENTO")) && !alterado) || sair)
        return;
    auto* botao = findChild<QToolButton*>(QStringLiteral("B_CondicaoPagamento"));
    auto aplica = [this](const detalhe::sql::CondicaoPadrao& c) {
        defineCampo("CODIGO_CONDICAO_PAGAMENTO", c.codigo);
        defineCampo("DESCRICAO_CONDICAO_PAGAMENTO", c.descricao);
        defineCampo("SEQUENCIAL_CONDICAO_PAGAMENTO", c.sequencial);
    };
    // The first lookup, with false, is used only when it finds exactly one condition, which is
    // then locked and accepted. Otherwise the second, with true, may supply a proposal.
    const auto c = detalhe::sql::condicaoPadrao(campoPedido("CODIGO_CLIENTE"), campoPedido("NUMERO_TABELA"), false);
    if (c && c->quantas == 1) {
        aplica(*c);
        travaCampo(DBEdit6, botao, true);
        CondicaoPagamento_OK = true;
        return;
    }
    // The proposal fills the fields but leaves CondicaoPagamento_OK as it was, and the field stays
    // open for the user.
    if (const auto principal = detalhe::sql::condicaoPadrao(campoPedido("CODIGO_CLIENTE"), campoPedido("NUMERO_TABELA"), true))
        aplica(*principal);
    travaCampo(DBEdit6, botao, false);
}

void TF_DigitacaoPedidoDetalhe::aplicaEspecie(const db::Value& id, const db::Value& descricao, const db::Value& tipo,
                                              const db::Value& valida, const db::Value& valor)
{
    defineCampo("ID_ESPECIE_COBRANCA", id);
    defineCampo("DESCRICAO_ESPECIE_COBRANCA", descricao);
    // A null type means the caller does not know it, so the type already on the order is kept. The
    // first pass of especiePadrao calls it this way.
    if (!tipo.isNull())
        defineCampo("TIPO_ESPECIE_COBRANCA", tipo);
    defineCampo("DESCR_VALOR_MIN_PARCELA", db::Value(detalhe::descricaoValorMinimoParcela(valida, valor)));
}

// Works in two passes. The first looks at the kinds registered for the client or the
// representative, the second at those allowed with the payment condition. On a changed order the
// second also runs when the first found a kind, and can overwrite it.
void TF_DigitacaoPedidoDetalhe::especiePadrao(bool alterado)
{
    auto* botao = findChild<QToolButton*>(QStringLiteral("B_EspeciePagamento"));
    const detalhe::AjustesTermos a = ajustesTermos();
    // Writes just the id and refreshes the box, so that DBEdit11Exit works from the new value, and
    // then locks the field.
    auto unica = [&](const db::Value& id) {
        defineCampo("ID_ESPECIE_COBRANCA", id);
        DBEdit11->refresh();
        DBEdit11Exit();
        DBEdit11->setDataReadOnly(true);
        botao->setEnabled(false);
    };
    // first pass: the client's (or the representative's) only kind, or the default kind
    const std::vector<db::Value> doCliente = detalhe::sql::especiesCliente(campoPedido("CODIGO_CLIENTE"));
    if (doCliente.size() == 1) {
        unica(doCliente.front());
    } else if (doCliente.empty() && a.buscaEspecieCobrancaVenda != 0) {
        // The field is locked in this branch even when the search yields no known kind, since the
        // setting leaves the choice to the search and not to the user.
        const db::Value id = detalhe::buscaEspecieCobrancaPadrao(campoPedido("CODIGO_EMPRESA"), campoPedido("CODIGO_CLIENTE"),
                                                                 campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
                                                                 campoPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        defineCampo("ID_ESPECIE_COBRANCA", id);
        if (const auto e = detalhe::sql::especie(id))
            aplicaEspecie(id, e->descricao, db::Value(), e->validaMinimoParcelas, e->valorMinimoParcela);
        DBEdit11->setDataReadOnly(true);
        botao->setEnabled(false);
    } else if (doCliente.empty()) {
        const std::vector<db::Value> doRep = detalhe::sql::especiesRepresentante(campoPedido("CODIGO_REPRESENTANTE"));
        if (doRep.size() == 1)
            unica(doRep.front());
    }
    // second pass: the kinds allowed with the condition
    if ((!vazio(campoPedido("ID_ESPECIE_COBRANCA")) && !alterado) || sair)
        return;
    especie_pagamento_cliente_padrao = 0;
    const auto e = detalhe::sql::especiesPermitidasCliente(campoPedido("CODIGO_CLIENTE"), campoPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    especie_pagamento_cliente = e ? e->quantas : 0;
    especie_pagamento_cliente_padrao = e ? e->padroes : 0;
    // Examples: 1 kind is applied, locked and accepted. With 3 kinds and 1 default, the default is
    // applied and locked only if the search setting is on. With 3 kinds and 2 defaults, nothing is
    // applied.
    if (e && e->quantas == 1) {
        aplicaEspecie(e->id, e->descricao, e->tipo, e->validaMinimoParcelas, e->valorMinimoParcela);
        travaCampo(DBEdit11, botao, true);
        EspeciePagamento_OK = true;
    } else if (e && e->padroes == 1) {
        aplicaEspecie(e->id, e->descricao, e->tipo, e->validaMinimoParcelas, e->valorMinimoParcela);
        travaCampo(DBEdit11, botao, a.buscaEspecieCobrancaVenda != 0);
    }
    // Several kinds and no default among them: the representative's single kind, if there is one,
    // breaks the tie without locking the field.
    if (e && e->quantas > 1 && e->padroes == 0)
        if (const auto r = detalhe::sql::especieUnicaRepresentante(campoPedido("CODIGO_REPRESENTANTE")))
            aplicaEspecie(r->id, r->descricao, r->tipo, r->validaMinimoParcelas, r->valorMinimoParcela);
}

} // namespace korva::orders
