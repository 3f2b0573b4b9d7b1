#pragma once
// The checks every post of an order header runs before the row is written, in their order;
// the first rule that fails ends the post with a PedidoRecusado (message and focus) or, where
// the user declines a question, silently (korva::Abort). Some steps fill columns of the row
// first (freight type, sales region, sales team); those values stay when a later step refuses.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <functional>

namespace korva::orders::detalhe {

// What the chain reads besides the row: the order list's settings and the open detail's
// state; the questions, the category check and the list's services come in as callables.
struct PedidoChainContext {
    bool vSelecao = false;                 // the list posts a ticked selection: nothing runs
    bool validarGravacaoPedido = true;
    QString filtroDigitacao;               // "R" by sales region, "E" by sales team
    int validarDuplicidadePedido = 0;      // the company's VALIDAR_DUPLICIDADE_PEDIDO
    int visualizarPedidos = 0;             // the user's VISUALIZAR_PEDIDOS
    qint64 empresaLista = 0;               // the company chosen on the list
    QString caption;                       // the list's caption (caption of the ICMS message)
    bool numeroReservadoVisivel = false;   // the detail's reserved-number panel is shown
    // ValidaCategoriaPedido: shows its own message; false refuses.
    std::function<bool(double categoria)> validaCategoria;
    // The list's record of the reserved invoice number (not wired: nothing to record).
    std::function<void()> geraRegistroNumeroReservado;
    // The list's codigo_agente.
    std::function<void(double agente)> anotaAgente;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const ui::Message& question)> ask;
};

// True when the chain ran (false: the entry condition skipped it).
bool runPedidoChain(db::Query& row, const PedidoChainContext& ctx);

// Texts the chain shares with the client field's exit.
QString mensagemClienteSemRegiao();
// The client's entity and record addresses (refuses with the first fault found).
void verificaEnderecosCliente(const db::Value& codigoCliente);

} // namespace korva::orders::detalhe
