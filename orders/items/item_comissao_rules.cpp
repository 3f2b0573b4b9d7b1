/*
 * Decides whether a user sees an item's commission, which changes to it are refused and what
 * default it starts from. The default depends on the visibility test passing first, while a
 * refusal is returned for the caller to show.
 */
#include "orders/items/item_comissao_rules.h"

namespace korva::orders::items {

bool comissaoVisivel(const std::optional<ConfigComissao>& c, const UsuarioComissao& u)
{
    return c && c->alteraComissaoItemPedido == 1 && u.permiteVisualizar == 1;
}

std::optional<detalhe::PedidoRecusa> recusaComissao(const UsuarioComissao& u, double valor, double proposta)
{
    if (u.permiteVisualizar != 1)
        return std::nullopt;
    auto informa = [](const char* texto) {
        return detalhe::PedidoRecusa{QString::fromUtf8(texto), QStringLiteral("Informação"), ui::MsgKind::Information,
                                     {ui::Ok}, {}};
    };
    // The bounds are strict, so the proposed value itself passes in either mode. With 5 proposed,
    // mode 0 refuses 4.5 and mode 1 refuses 5.5; other modes refuse neither.
    if (u.modoAlteracao == 0 && valor < proposta)
        return informa("Usuário não possui permissão para reduzir o percentual de comissão!");
    if (u.modoAlteracao == 1 && valor > proposta)
        return informa("Usuário não possui permissão para aumentar o percentual de comissão!");
    return std::nullopt;
}

std::optional<ComissaoPadrao> comissaoPadrao(const std::optional<ConfigComissao>& c, const UsuarioComissao& u,
                                             const db::Value& proposta, bool itemNovo, bool comissaoNula)
{
    if (!comissaoVisivel(c, u))
        return std::nullopt;
    // Reading c is valid here because comissaoVisivel is false without a configuration.
    if (proposta.isNull() && c->utilizaComissaoPedido == 0 && !c->idTipoComissao.isNull() &&
        c->composicao.toString().trimmed() != QLatin1String("R"))
        detalhe::recusaAviso(QStringLiteral("Verifique a configuração do Tipo de Comissão do Agente: !"));
    ComissaoPadrao p;
    p.proposta = proposta.isNull() ? 0.0 : proposta.toDouble();
    // False for an existing item that already has a commission, even a commission of 0.
    p.gravaNoItem = itemNovo || comissaoNula;
    return p;
}

} // namespace korva::orders::items
