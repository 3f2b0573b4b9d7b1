#pragma once
// The approval screens the order detail opens: the price release of an item (through a release
// list kept hidden with the detail) and the credit-limit request of a client. The orders declare
// what they need; the library installs the approvals library's screens at start-up, so that the
// orders never include them.
#include "platform/db/value.h"
#include <QDateTime>
#include <QString>
#include <functional>

namespace korva::ui { class Form; }
class QWidget;

namespace korva::orders {

// The item whose price is released, as the detail hands it over.
struct LiberacaoPrecoItem {
    db::Value empresa;
    db::Value idLiberacao;          // the release found for the item; null: a new one
    double precoLiberado = 0;
    // A new release's proposal.
    double codigoCliente = 0, codigoEmpresa = 0, codigoRepresentante = 0, sequencialTabelaPreco = 0;
    QString numeroTabela, codigoProduto;
    QDateTime data;
    double sequencialItemPedido = 0, quantidade = 0, sequencialCondicaoPagamento = 0;
    QString codigoCondicaoPagamento;
};

struct ApprovalServices {
    // The release list, created hidden with the detail (owned by it).
    std::function<ui::Form*(QWidget* detalhe)> criaListaLiberacao;
    // Opens the release of the item in that list; the list forgets the item afterwards.
    std::function<void(ui::Form* lista, const LiberacaoPrecoItem& item)> liberaPreco;
    // Opens the credit-limit request of a client from the order ("PD").
    std::function<void(double codigoCliente)> solicitaCredito;
};
void setApprovalServices(ApprovalServices services);
const ApprovalServices& approvalServices();

} // namespace korva::orders
