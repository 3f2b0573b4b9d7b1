/*
 * Connects the order detail to the price release and credit-limit screens by handing three
 * functions to the orders side. For prices, criaLista first makes a hidden release list, and
 * liberaPreco later drives that list's own search and new/change handlers with the item's values,
 * passed through vLiberacaoTelaPedido. The credit request builds its list for one call and drops
 * it afterwards. wireApprovals installs the functions and unwireApprovals replaces them with empty
 * ones.
 */
#include "library/approvals_wiring.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "orders/approval_services.h"
#include <QScopeGuard>

namespace korva::library {

namespace {

// The list stays hidden because it serves as the carrier of the release detail. The result is what
// liberaPreco expects as its form.
ui::Form* criaLista(QWidget* detalhe)
{
    auto* lista = ui::Form::create<approvals::TF_LiberacaoPreco>(detalhe);
    lista->hide();
    return lista;
}

// The item's release: the one found opened for a change, else a new one proposed from the item.
void liberaPreco(ui::Form* form, const orders::LiberacaoPrecoItem& item)
{
    // The cast is unchecked, so form must be a list made by criaLista.
    auto& lista = *static_cast<approvals::TF_LiberacaoPreco*>(form);
    approvals::TF_LiberacaoPrecoDetalhe& detalhe = *lista.F_LiberacaoPrecoDetalhe;
    // Runs on both returns and on an exception, so the values of this item do not linger for the
    // next use of the detail. The reference p below points into this vector and must not be used
    // after the clearing.
    const auto esquece = qScopeGuard([&detalhe] { detalhe.vLiberacaoTelaPedido.clear(); });
    lista.setEmpresa(item.empresa);
    detalhe.vLiberacaoTelaPedido.assign(1, approvals::TLiberacaoTelaPedido{});
    lista.B_LocalizaClick();
    approvals::TLiberacaoTelaPedido& p = detalhe.vLiberacaoTelaPedido.front();
    p.PRECO_LIBERADO = item.precoLiberado;
    // An existing release is found by its id and opened through the same handler with B_Altera as
    // the sender; apart from the released price, no item value is carried over. With a null id the
    // remaining fields are filled in and B_Novo is the sender.
    if (!item.idLiberacao.isNull()) {
        lista.MainTable->locate(QStringLiteral("ID_LIBERACAO_PRECO"), {item.idLiberacao});
        lista.B_NovoClick(lista.B_Altera);
        return;
    }
    p.CODIGO_CLIENTE = item.codigoCliente;
    p.CODIGO_EMPRESA = item.codigoEmpresa;
    p.CODIGO_REPRESENTANTE = item.codigoRepresentante;
    p.SEQUENCIAL_TABELA_PRECO = item.sequencialTabelaPreco;
    p.NUMERO_TABELA = item.numeroTabela;
    p.CODIGO_PRODUTO = item.codigoProduto;
    p.DATA = item.data;
    p.SEQUENCIAL_ITEM_PEDIDO = item.sequencialItemPedido;
    p.PESO_MINIMO_LIBERACAO = item.quantidade;
    p.SEQUENCIAL_CONDICAO_PAGAMENTO = item.sequencialCondicaoPagamento;
    p.CODIGO_CONDICAO_PAGAMENTO = item.codigoCondicaoPagamento;
    lista.B_NovoClick(lista.B_Novo);
}

void solicitaCredito(double codigoCliente)
{
    ui::FormPtr<approvals::TF_Solicita_Alteracao_Limite_Credito> lista(
        ui::Form::create<approvals::TF_Solicita_Alteracao_Limite_Credito>());
    approvals::F_Solicita_Alteracao_Limite_Credito = lista.get();
    // Declared after lista and therefore destroyed before it: the global is null again by the time
    // the form is released, also when DadosCliente throws.
    const auto libera = qScopeGuard([] { approvals::F_Solicita_Alteracao_Limite_Credito = nullptr; });
    approvals::F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(codigoCliente, QStringLiteral("PD"));
}

} // namespace

void wireApprovals() { orders::setApprovalServices({criaLista, liberaPreco, solicitaCredito}); }

void unwireApprovals() { orders::setApprovalServices({}); }

} // namespace korva::library
