// The order detail's approval launchers: the price release of the current item (through the
// release list kept with the detail), the credit-limit request of the order's client and the
// order's card transaction history.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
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

void TF_DigitacaoPedidoDetalhe::ligaAprovacoes()
{
    ui::onClick(btnLiberarPrecoVenda, [this] { btnLiberarPrecoVendaClick(); });
    ui::onClick(B_SolicitaCredito, [this] { B_SolicitaCreditoClick(); });
    ui::onClick(btnSituacaoPagamento, [this] { btnSituacaoPagamentoClick(); });
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick()
{
    mostraHistoricoCartao(this, registro("SEQUENCIAL_PEDIDO").toDouble());
}

void TF_DigitacaoPedidoDetalhe::criaLiberacaoPreco()
{
    F_LiberacaoPreco = ui::Form::create<approvals::TF_LiberacaoPreco>(this);
    F_LiberacaoPreco->hide();
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick()
{
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty())
        return;
    if (const auto recusa = detalhe::recusaLiberacaoPreco(registro("RESTANTE_MIX_PRODUTO"))) {
        ui::error(*recusa);
        abortAction();
    }
    if (!F_LiberacaoPreco)
        criaLiberacaoPreco();
    approvals::TF_LiberacaoPreco& lista = *F_LiberacaoPreco;
    approvals::TF_LiberacaoPrecoDetalhe& form = *lista.F_LiberacaoPrecoDetalhe;
    const auto depois = qScopeGuard([this, &form] {
        form.vLiberacaoTelaPedido.clear();
        Q_Item_Pedido->close();
        Q_Item_Pedido->open();
    });
    auto item = [this](const char* campo) {
        db::Field* f = Q_Item_Pedido->findField(QString::fromLatin1(campo));
        return f ? f->value() : db::Value();
    };
    const QDateTime emissao(registro("DATA_EMISSAO").toDateTime().date(), QTime(0, 0));
    // Found and stored by one quantity, so that a second click finds the release of the first.
    const double quantidade = detalhe::quantidadeLiberacao(registro("TIPO_QTDE_NEGOCIADA").toString(),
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

    lista.setEmpresa(registro("CODIGO_EMPRESA"));
    form.vLiberacaoTelaPedido.assign(1, approvals::TLiberacaoTelaPedido{});
    lista.B_LocalizaClick();
    approvals::TLiberacaoTelaPedido& p = form.vLiberacaoTelaPedido.front();
    if (!q.isEmpty()) {
        lista.MainTable->locate(QStringLiteral("ID_LIBERACAO_PRECO"), {q.fieldByName(QStringLiteral("ID_LIBERACAO_PRECO")).value()});
        p.PRECO_LIBERADO = item("VALOR_UNITARIO").toDouble();
        lista.B_NovoClick(lista.B_Altera);
        return;
    }
    p.CODIGO_CLIENTE = registro("CODIGO_ENTIDADE_CLIENTE").toDouble();
    p.CODIGO_EMPRESA = registro("CODIGO_EMPRESA").toDouble();
    p.CODIGO_REPRESENTANTE = registro("CODIGO_ENTIDADE_REPRESENTANTE").toDouble();
    p.SEQUENCIAL_TABELA_PRECO = registro("SEQUENCIAL_TABELA_PRECO").toDouble();
    p.NUMERO_TABELA = registro("NUMERO_TABELA").toString();
    p.CODIGO_PRODUTO = item("CODIGO_PRODUTO").toString();
    p.PRECO_LIBERADO = item("VALOR_UNITARIO").toDouble();
    p.DATA = emissao;
    p.SEQUENCIAL_ITEM_PEDIDO = item("SEQUENCIAL_ITEM_PEDIDO").toDouble();
    p.PESO_MINIMO_LIBERACAO = quantidade;
    p.SEQUENCIAL_CONDICAO_PAGAMENTO = registro("SEQUENCIAL_CONDICAO_PAGAMENTO").toDouble();
    p.CODIGO_CONDICAO_PAGAMENTO = registro("CODIGO_CONDICAO_PAGAMENTO").toString();
    lista.B_NovoClick(lista.B_Novo);
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick()
{
    if (const auto recusa = detalhe::recusaSolicitaCredito(registro("CODIGO_ENTIDADE_CLIENTE"))) {
        ui::information(*recusa);
        if (DBEdit4->isEnabled())
            DBEdit4->setFocus(Qt::OtherFocusReason);
        abortAction();
    }
    ui::FormPtr<approvals::TF_Solicita_Alteracao_Limite_Credito> lista(
        ui::Form::create<approvals::TF_Solicita_Alteracao_Limite_Credito>());
    approvals::F_Solicita_Alteracao_Limite_Credito = lista.get();
    const auto libera = qScopeGuard([] { approvals::F_Solicita_Alteracao_Limite_Credito = nullptr; });
    approvals::F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(registro("CODIGO_CLIENTE").toDouble(),
                                                                         QStringLiteral("PD"));
}

} // namespace korva::orders
