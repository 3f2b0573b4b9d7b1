#pragma once
// The item's commission: when the item entry shows it, the commission proposed when a product is
// chosen, and whether the user may change it (by the user's mode of change).
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/value.h"
#include <optional>

namespace korva::orders::items {

// The order's commission settings (Q_Comissao's row; none when the order has no valid category).
struct ConfigComissao {
    int utilizaComissaoPedido = 0;   // the configuration's: the commission is the order's
    db::Value idTipoComissao;        // the agent's commission type
    db::Value composicao;            // that type's composition ('R' ...)
    int alteraComissaoItemPedido = 0;
};

// The user's commission flags (Q_Parametro_Funcionario; zeros without a row).
struct UsuarioComissao {
    int permiteVisualizar = 0;   // 1: sees commissions
    int modoAlteracao = 0;       // 0: keep or raise, 1: keep or reduce, else free
};

// The commission edit shows: the company lets items change it and the user sees commissions.
bool comissaoVisivel(const std::optional<ConfigComissao>& c, const UsuarioComissao& u);

// ValidaPermissaoUsuario: the refusal for the wanted commission against the proposed one, none
// when the user may have it.
std::optional<detalhe::PedidoRecusa> recusaComissao(const UsuarioComissao& u, double valor, double proposta);

// What the product exit does with the commission proposed by the host (`proposta`, null: none).
struct ComissaoPadrao {
    double proposta = 0;        // OldComissao
    bool gravaNoItem = false;   // COMISSAO := proposta (a new item, or one without a commission)
};
// Nothing when the commission does not show. A missing proposal counts as 0, except where the
// commission is the items' and the agent's type is not of composition 'R': then the exit stops
// with "Verifique a configuração do Tipo de Comissão do Agente: !" (PedidoRecusado).
std::optional<ComissaoPadrao> comissaoPadrao(const std::optional<ConfigComissao>& c, const UsuarioComissao& u,
                                             const db::Value& proposta, bool itemNovo, bool comissaoNula);

} // namespace korva::orders::items
