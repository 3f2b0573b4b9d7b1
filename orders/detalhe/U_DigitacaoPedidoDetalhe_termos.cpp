// The order detail's commercial terms: the searches, F3 keys and exits of the price table,
// payment condition and charge kind fields, the charge kind authorised at activation, the
// first-item rule and the helpers the header's field handlers share.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/pedido_termos_rules.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/framework/pesquisa_campo.h"
#include "core/framework/record_lookups.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include <QToolButton>

namespace korva::orders {

using detalhe::setGrey;

namespace {
// Goes through the global list form, which may not exist. No form, a closed query or an empty one
// gives 0, the same as a parameter stored as 0.
int parametroLista(const char* nome)
{
    db::Query* p = F_DigitacaoPedido ? F_DigitacaoPedido->Q_Parametros : nullptr;
    if (!p || !p->active() || p->isEmpty())
        return 0;
    return p->fieldByName(QString::fromLatin1(nome)).asInteger();
}
} // namespace

// Built afresh on each call, so the rules see the parameters, company and client charge kind as
// they stand at that moment.
detalhe::AjustesTermos TF_DigitacaoPedidoDetalhe::ajustesTermos() const
{
    detalhe::AjustesTermos a;
    a.tabelaPrecoDescentralizada = parametroLista("TABELA_PRECO_DESCENTRALIZADA");
    a.buscaEspecieCobrancaVenda = parametroLista("BUSCA_ESPECIE_COBRANCA_VENDA");
    a.empresaLista = db::Value(lista().empresaAtual());
    // The cast drops any fraction and keeps plain digits: 1234567 gives "1234567", where a double
    // would be written as 1.23457e+06.
    a.codigoPais = QString::number(qint64(v_codigo_pais_empresa));
    a.especiePagamentoCliente = especie_pagamento_cliente;
    return a;
}

// Returns false without moving the focus when the control is missing, hidden (itself or through a
// parent) or disabled.
bool TF_DigitacaoPedidoDetalhe::focaControle(const QString& nome)
{
    QWidget* w = findChild<QWidget*>(nome);
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus();
    return true;
}

// Lets the rules refuse by throwing PedidoRecusado: the refusal is shown, its field is focused and
// the action is aborted. Other exceptions pass through unchanged.
void TF_DigitacaoPedidoDetalhe::executaRegra(const std::function<void()>& regra)
{
    try {
        regra();
    } catch (const detalhe::PedidoRecusado& r) {
        detalhe::mostraRecusa(r.recusa, [this](const QString& c) { return focaControle(c); });
        abortAction();
    }
}

bool TF_DigitacaoPedidoDetalhe::registroAlterado() const { return framework::RegistroAlterado(MainTable); }

// Enabled state and grey are changed together so they cannot disagree. The last argument means
// locked, so callers holding an "enabled" flag pass its negation. The button may be null, the
// field may not.
void TF_DigitacaoPedidoDetalhe::travaCampo(QWidget* campo, QWidget* botao, bool travado)
{
    campo->setEnabled(!travado);
    setGrey(campo, travado);
    if (botao)
        botao->setEnabled(!travado);
}

// Each field's exit sets its own flag and then calls this, so the order of filling does not
// matter: the call that finds every flag set on a record being inserted clicks the add button.
void TF_DigitacaoPedidoDetalhe::regraPrimeiroItem()
{
    if (!MainTable || MainTable->state() != db::DataSetState::Insert)
        return;
    if (Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK && TabelaPreco_OK && CondicaoPagamento_OK &&
        EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        btnIncluiItem->click();
}

// isHidden() looks at the panel's own flag, so the answer holds even while the form itself is not
// on screen; isVisible() would be false then.
bool TF_DigitacaoPedidoDetalhe::numeroReservadoVisivel() const { return !pnlNumeroReservado->isHidden(); }

void TF_DigitacaoPedidoDetalhe::ligaTermos()
{
    // Wires one field: the search goes to the button and its edit, the exit to the edit. Both run
    // through executaRegra(), so the handlers below can throw a refusal. The functions are
    // captured by value because they are called long after this method has returned.
    auto liga = [this](const char* botao, ui::DBEdit* e, std::function<void()> pesquisa, std::function<void()> saida) {
        framework::ligaPesquisa(this, findChild<QToolButton*>(QString::fromLatin1(botao)), e,
                                [this, pesquisa] { executaRegra(pesquisa); });
        e->onExit = [this, saida](QWidget*) { executaRegra(saida); };
    };
    liga("B_TabelaPreco", DBEdit5, [this] { B_TabelaPrecoClick(); }, [this] { DBEdit5Exit(); });
    liga("B_CondicaoPagamento", DBEdit6, [this] { B_CondicaoPagamentoClick(); }, [this] { DBEdit6Exit(); });
    liga("B_EspeciePagamento", DBEdit11, [this] { B_EspeciePagamentoClick(); }, [this] { DBEdit11Exit(); });
}

// Puts a picked code into the record's field and runs the field's exit.
void TF_DigitacaoPedidoDetalhe::escolhe(const db::Value& v, const char* campo, const std::function<void()>& saida)
{
    // A null value means nothing was picked: the record keeps its code and the exit does not run.
    if (v.isNull())
        return;
    MainTable->fieldByName(QString::fromLatin1(campo)).setValue(v);
    saida();
}

detalhe::sql::Pesquisa TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const QString& pTipo)
{
    return detalhe::alimentaSqlTabelaPreco(*MainTable, ajustesTermos(), pTipo);
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick()
{
    const detalhe::sql::Pesquisa p = alimentaSqlTabelaPreco(QStringLiteral("L"));
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 3, p.params), "NUMERO_TABELA", [this] { DBEdit5Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit()
{
    const detalhe::SaidaTabela s = detalhe::saidaTabelaPreco(*MainTable, ajustesTermos(), registroAlterado(), DBEdit5->text());
    // An exit that was not checked changes nothing, and TabelaPreco_OK keeps its earlier value.
    if (!s.conferida)
        return;
    // These two settings live in the list form, not in this one, so they are written there for
    // other code to read.
    lista().vExibirQtdeNegociadaMixProduto = s.exibirQtdeNegociadaMix;
    lista().vQtdeNegociadaPorItem = s.qtdeNegociadaPorItem;
    mostraColunasVariacao(s.colunasVariacao);
    // Without an index in the result the one found earlier is kept.
    if (s.codigoIndice)
        CodigoIndiceTabelaPreco = *s.codigoIndice;
    // The flag has to be set before regraPrimeiroItem() tests it, and the negotiated quantity is
    // refreshed first because that rule may start the entry of an item.
    TabelaPreco_OK = true;
    AtualizaQuantidadeNegociada();
    regraPrimeiroItem();
}

void TF_DigitacaoPedidoDetalhe::mostraColunasVariacao(bool visiveis)
{
    bool mudou = false;
    // A column the grid does not have gives a negative index and is skipped. With both columns
    // already as asked, mudou stays false and the grid is left alone.
    for (const char* c : {"QUANTIDADE_ITEM_FATOR", "PRECO_MINIMO"})
        if (const int i = cxGridItens->columnIndex(QString::fromLatin1(c)); i >= 0 && cxGridItens->column(i).visible != visiveis) {
            cxGridItens->column(i).visible = visiveis;
            mudou = true;
        }
    if (mudou)   // the grid is laid out again only when a column comes or goes
        cxGridItens->columnsChanged();
}

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick()
{
    // Client, company and price table are taken from the record, so the search follows what has
    // been entered there so far.
    auto f = [this](const char* c) { return MainTable->fieldByName(QString::fromLatin1(c)).value(); };
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaCondicoes(f("CODIGO_CLIENTE"), f("CODIGO_EMPRESA"), f("NUMERO_TABELA"));
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 3, p.params), "CODIGO_CONDICAO_PAGAMENTO", [this] { DBEdit6Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit()
{
    if (!detalhe::saidaCondicaoPagamento(*MainTable, ajustesTermos(), registroAlterado(), DBEdit6->text()))
        return;
    // Set only after the rule accepted the exit, and before the first-item rule that depends on
    // it. Discounts and credit situation are refreshed last.
    CondicaoPagamento_OK = true;
    regraPrimeiroItem();
    Visualiza_Descontos();
    AtualizaSituacaoCredito();
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick()
{
    const detalhe::AjustesTermos a = ajustesTermos();
    // With this parameter on, the user cannot pick a charge kind, so the search does not open.
    if (a.buscaEspecieCobrancaVenda != 0)
        return;
    const detalhe::sql::Pesquisa p = detalhe::pesquisaEspeciesPedido(*MainTable, a);
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 3, p.params), "ID_ESPECIE_COBRANCA", [this] { DBEdit11Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit()
{
    const detalhe::SaidaEspecie s =
        detalhe::saidaEspecieCobranca(*MainTable, ajustesTermos(), registroAlterado(), DBEdit11->text());
    if (!s.conferida)
        return;
    EspeciePagamento_OK = true;
    // The panel is shown or hidden before the layout is adjusted, so that the adjustment finds it
    // in its final state.
    pnlSituacaoPagamento->setVisible(s.painelCartao);
    AjustaLayoutSituacaoCliente();
    regraPrimeiroItem();
    // The result is ignored: if the delivery date cannot take the focus, it stays where it is.
    focaControle(QStringLiteral("AdrockDBDateTimeEdit1"));
}

void TF_DigitacaoPedidoDetalhe::autorizaEspecieCobranca()
{
    // An order being inserted or shown read-only is not checked.
    if (!MainTable || MainTable->state() == db::DataSetState::Insert || somenteLeitura())
        return;
    try {
        detalhe::autorizaEspecieNaAbertura(*MainTable, ajustesTermos());
    } catch (const detalhe::PedidoRecusado& r) {
        // Not run through executaRegra() because the field must be unlocked first: focaControle()
        // does not focus a disabled control, and the user needs the field open to choose another
        // kind.
        travaCampo(DBEdit11, findChild<QToolButton*>(QStringLiteral("B_EspeciePagamento")), false);
        detalhe::mostraRecusa(r.recusa, [this](const QString& c) { return focaControle(c); });
        abortAction();
    }
}

// Passes the form's doubles to the rule as db::Value, so an argument of 0 arrives as the value 0
// and not as null.
double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente,
                                                             double codigoCategoria, double sequencialCondicaoPagamento)
{
    return detalhe::buscaEspecieCobrancaPadrao(db::Value(codigoEmpresa), db::Value(codigoCliente), db::Value(codigoCategoria),
                                               db::Value(sequencialCondicaoPagamento))
        .toDouble();
}

} // namespace korva::orders
