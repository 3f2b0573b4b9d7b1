// The order detail's approval launchers: the price release of the current item (through the
// release list kept with the detail), the credit-limit request of the order's client and the
// order's card transaction history.
#include "orders/approval_services.h"
#include "orders/card_services.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/aprovacoes_rules.h"
#include "orders/detalhe/aprovacoes_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

// The buttons must exist before this runs, since their pointers are handed to the click wiring.
// The card link is stored as a callback that captures this form, so it can only be called while
// the form lives.
void TF_DigitacaoPedidoDetalhe::ligaAprovacoes()
{
    ui::onClick(btnLiberarPrecoVenda, [this] { btnLiberarPrecoVendaClick(); });
    ui::onClick(B_SolicitaCredito, [this] { B_SolicitaCreditoClick(); });
    ui::onClick(btnSituacaoPagamento, [this] { btnSituacaoPagamentoClick(); });
    ui::onClick(btnHabilitaPedido, [this] { btnHabilitaPedidoClick(); });
    cardPaymentLink = [this] { criaLinkCartao(); };
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick()
{
    mostraHistoricoCartao(this, registro("SEQUENCIAL_PEDIDO").toDouble());
}

// Leaves F_LiberacaoPreco as it was when no list factory is registered, so callers test the
// pointer again afterwards.
void TF_DigitacaoPedidoDetalhe::criaLiberacaoPreco()
{
    if (approvalServices().criaListaLiberacao)
        F_LiberacaoPreco = approvalServices().criaListaLiberacao(this);
}

// Looks up a release matching the current item, then hands it and the item's data to the
// registered price release service.
void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick()
{
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty())
        return;
    // The refusal aborts before the guard below exists, so the items query is not reopened.
    if (const auto recusa = detalhe::recusaLiberacaoPreco(registro("RESTANTE_MIX_PRODUTO"))) {
        ui::error(*recusa);
        abortAction();
    }
    // The list is created on the first click that needs it and reused by later ones.
    if (!F_LiberacaoPreco)
        criaLiberacaoPreco();
    if (!F_LiberacaoPreco || !approvalServices().liberaPreco)
        return;
    // From here on the items are reopened however the method ends, including when the lookup or
    // the service throws.
    const auto depois = qScopeGuard([this] {
        Q_Item_Pedido->close();
        Q_Item_Pedido->open();
    });
    // A column absent from the items query yields a default value here.
    auto item = [this](const char* campo) {
        db::Field* f = Q_Item_Pedido->findField(QString::fromLatin1(campo));
        return f ? f->value() : db::Value();
    };
    // The time of day is dropped: an order issued at 14:35 is searched and released with 00:00 of
    // that day.
    const QDateTime emissao(registro("DATA_EMISSAO").toDateTime().date(), QTime(0, 0));
    // Found and stored by one quantity, so that a second click finds the release of the first.
    const double quantidade = detalhe::quantidadeLiberacao(
        registro("TIPO_QTDE_NEGOCIADA").toString(), registro("VARIACAO_UNIDADE_VENDIDA").toInt() == 1,
        registro("QUANTIDADE_PREVISTA"), item("QUANTIDADE_ITEM_FATOR"));
    db::Query q;
    q.setSql(detalhe::sql::liberacaoPreco());
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(registro("CODIGO_CLIENTE"));
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(registro("CODIGO_REPRESENTANTE"));
    q.paramByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).setValue(registro("SEQUENCIAL_TABELA_PRECO"));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(registro("CODIGO_EMPRESA"));
    q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(item("SEQUENCIAL_PRODUTO"));
    q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(item("SEQUENCIAL_ITEM_PEDIDO"));
    q.paramByName(QStringLiteral("DATA_VENCIMENTO")).setValue(db::Value(emissao));
    q.paramByName(QStringLiteral("QUANTIDADE")).setValue(db::Value(quantidade));
    q.open();

    LiberacaoPrecoItem p;
    p.empresa = registro("CODIGO_EMPRESA");
    // With no matching row the id keeps its default; with several, the first row's id is taken.
    if (!q.isEmpty())
        p.idLiberacao = q.fieldByName(QStringLiteral("ID_LIBERACAO_PRECO")).value();
    p.precoLiberado = item("VALOR_UNITARIO").toDouble();
    // The client and representative go to the service by their ENTIDADE codes, whereas the lookup
    // above filters on CODIGO_CLIENTE and CODIGO_REPRESENTANTE; the two pairs are separate
    // columns.
    p.codigoCliente = registro("CODIGO_ENTIDADE_CLIENTE").toDouble();
    p.codigoEmpresa = registro("CODIGO_EMPRESA").toDouble();
    p.codigoRepresentante = registro("CODIGO_ENTIDADE_REPRESENTANTE").toDouble();
    p.sequencialTabelaPreco = registro("SEQUENCIAL_TABELA_PRECO").toDouble();
    p.numeroTabela = registro("NUMERO_TABELA").toString();
    p.codigoProduto = item("CODIGO_PRODUTO").toString();
    p.data = emissao;
    p.sequencialItemPedido = item("SEQUENCIAL_ITEM_PEDIDO").toDouble();
    p.quantidade = quantidade;
    p.sequencialCondicaoPagamento = registro("SEQUENCIAL_CONDICAO_PAGAMENTO").toDouble();
    p.codigoCondicaoPagamento = registro("CODIGO_CONDICAO_PAGAMENTO").toString();
    // Must stay the last step: the guard reopens the items as soon as this call returns.
    approvalServices().liberaPreco(F_LiberacaoPreco, p);
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick()
{
    // The check reads the client's ENTIDADE code, but the request below sends CODIGO_CLIENTE.
    if (const auto recusa = detalhe::recusaSolicitaCredito(registro("CODIGO_ENTIDADE_CLIENTE"))) {
        ui::information(*recusa);
        // The edit is disabled when travaPartesPorItens locks the order's parties, and a disabled
        // widget cannot take the focus.
        if (DBEdit4->isEnabled())
            DBEdit4->setFocus(Qt::OtherFocusReason);
        abortAction();
    }
    // Without a registered service the click ends silently.
    if (approvalServices().solicitaCredito)
        approvalServices().solicitaCredito(registro("CODIGO_CLIENTE").toDouble());
}

} // namespace korva::orders
