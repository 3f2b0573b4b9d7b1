#pragma once
// Statements of the client's credit on the order detail: the credit view's two sources (live
// figures of the host's client package, or the replicated history), the value of the
// client's other orders of the day, the count of stored items, the refresh of the replicated
// history, the credit-request permission and the discount query.
#include "orders/detalhe/pedido_credito_rules.h"
#include "platform/db/value.h"
#include <QStringList>
#include <optional>

namespace korva::db { class Database; }

namespace korva::orders::detalhe::sql {

// The credit view, one row for the client. Parameters: CODIGO_CLIENTE, DATA_ENTREGA,
// SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_EMPRESA, SEQUENCIAL_CATEGORIA_PEDIDO; the replicated
// source also SEQUENCIAL_PEDIDO (the order viewed, whose value leaves the history's debit).
QStringList creditoCliente();
QStringList creditoClienteRpl();

// The value of the client's (or its chain's) other orders of the issue day. Parameters:
// P_CODIGO_CLIENTE, P_SEQUENCIAL_PEDIDO, P_DATA_EMISSAO, LIMITE_REDE; one row, VALOR_TOTAL.
QStringList pedidosDia();

// Number of stored items of the order.
double quantidadeItensPedido(const db::Value& sequencialPedido);

// One run of the host's refresh of the client's replicated credit history on `conexao`,
// committed there; P_ATUALIZOU as the routine answers it.
int atualizaHistCreditoCliente(db::Database& conexao, const db::Value& codigoCliente, const db::Value& empresaLocal);

// The credit-request button: shown when the company activates the control, enabled when the
// user may request credit (both false without the user's row).
struct BotaoSolicitaCredito {
    bool visivel = false, habilitado = false;
};
BotaoSolicitaCredito validaBotaoSolicitaCredito();   // of the current company

// The discount query's row for the order (nothing when the representative, the client or its
// state is missing).
struct ChavesDesconto {
    db::Value empresa, representante, cliente, especie, condicao, categoria;
};
std::optional<LinhaDesconto> linhaDesconto(const ChavesDesconto& k);

} // namespace korva::orders::detalhe::sql

namespace korva::orders::detalhe::sql {

// The order's client by its entity code and the order's company (Q_Cliente).
QStringList clientePedido();   // CODIGO_ENTIDADE, CODIGO_EMPRESA
// The credit-analysis provider's logo of a client analysed outside (FORMA_ANALISE_CREDITO 2).
QStringList logoAnaliseCredito();   // FORMA_ANALISE_CREDITO

} // namespace korva::orders::detalhe::sql
