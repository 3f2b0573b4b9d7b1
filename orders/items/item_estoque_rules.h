#pragma once
// The stock the item entry shows for the product, and the item's FIFO campaign: which stock box
// shows, the date the commercial stock is asked for, and the campaign's exit.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/value.h"
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::items {

enum class CaixaEstoque { Nenhuma, Comercial, Cota };

// The stock box of a showing: none for an existing item not shipped by reader ('L'); the quota
// box where the order's category validates the quota and the user's VERIFICA_ESTOQUE is not 0;
// the commercial box otherwise.
CaixaEstoque caixaEstoque(bool itemExistente, const QString& modoEmbarque, bool validarCotaEstoqueComercial,
                          const db::Value& verificaEstoque);

// The shipping date the commercial stock is asked for: the order's shipping date, else its
// delivery date; null asks for the server's day.
db::Value dataEmbarqueEstoque(const db::Value& dataEmbarque, const db::Value& dataEntrega);

// What the campaign exit looks up.
struct ConsultaCampanha {
    // DESCRICAO of a campaign, nothing when there is none.
    std::function<std::optional<db::Value>(const db::Value& id)> descricao;
    // The item's campaign is valid for the product on the issue date (CampanhaVigente).
    std::function<bool()> vigente;
};
// The campaign exit for the item's ID_CAMPANHA_FIFO. Returns the description for
// DESCRICAO_CAMPANHA and whether the item is priced again (a campaign found and valid); nothing
// when nothing changes (a code not found while the edit cannot take the focus). Refusals throw
// PedidoRecusado with the focus on the campaign edit; for a code not found `limpa` runs first
// (the description is cleared).
struct SaidaCampanha {
    db::Value descricao;
    bool reprecifica = false;
};
std::optional<SaidaCampanha> saidaCampanha(const db::Value& idCampanha, bool editaFoco, const ConsultaCampanha& c,
                                           const std::function<void()>& limpa);

} // namespace korva::orders::items
