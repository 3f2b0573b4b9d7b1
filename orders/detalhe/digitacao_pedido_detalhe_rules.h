#pragma once
// Rules of the order detail without widgets: the showing decisions of its opening, the
// customer purchase-order check, the negotiated-quantity panel and the item buttons.
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// Width of each observation box: the bottom panel shared by the two fixed boxes and the two
// optional ones that are shown.
int larguraObservacao(int larguraPainel, int exibirObsCorpo, int exibirObsFaturamento);

// The customer purchase-order check: applies when the client requires the number and the
// order has items; the refusal text, or nothing when it passes.
std::optional<QString> validaPedidoCliente(int exigeInfPedidoCompraXml, bool temItens, const QString& pedidoCliente);
QString mensagemPedidoCliente();

// The negotiated-quantity panel and the close button's caption.
struct QuantidadeNegociada {
    bool painelVisivel = false;
    bool quantidadePrevistaOk = true;
    bool calcularHabilitado = false;
    bool quantidadeEditavel = false;
    QString legendaFechar;
};
QuantidadeNegociada quantidadeNegociada(const db::Value& sequencialPedidoOrigem, bool exibirQtdeNegociadaMix,
                                        double quantidadePrevista, int fechado, bool temItens);

// Item buttons (step 26 of the opening): nothing changes for installations invoicing by
// method "METODO_C".
struct BotoesItens {
    bool muda = false;     // false: the buttons are left as they are
    bool aberto = false;   // add and change enabled (delete by the current item)
};
struct SituacaoItens {
    QString calculoFaturamento, formaFaturamento, origem, situacaoPed, condicaoPedido;
    db::Value numeroLacre;
    int modoEmbarque = 0, pedidoRefaturado = 0;
};
BotoesItens botoesItens(const SituacaoItens& s);

// The text of the transfer-order lock.
QString mensagemOrdemTransferencia();

} // namespace korva::orders::detalhe
