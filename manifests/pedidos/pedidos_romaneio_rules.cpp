/*
 * Decides from plain values and callables what the orders page may do. recusaAcao returns the
 * message of the first check that fails, or nothing when the action may go on; showing the message
 * and stopping are left to the caller.
 */
#include "manifests/pedidos/pedidos_romaneio_rules.h"

namespace korva::manifests::pedidos {

namespace {
// The literals hold accented letters, so they are decoded explicitly as UTF-8.
Recusa info(const char* t) { return {QString::fromUtf8(t), QStringLiteral("Informação"), ui::MsgKind::Information}; }
Recusa erro(const char* t) { return {QString::fromUtf8(t), QStringLiteral("Erro"), ui::MsgKind::Error}; }
const char* const kCancelado = "Não é possível fazer alterações de carga em Romaneios cancelados!";
} // namespace

std::optional<Recusa> recusaAcao(Acao acao, const EstadoCarga& estado)
{
    // In each case an empty page is tested before a cancelled manifest, so when both hold the user
    // gets the information box, not the error.
    switch (acao) {
    case Acao::Detalhes:
        if (estado.semPedidos)
            return info("Não existem pedidos para serem visualizados!");
        if (estado.cancelado)
            return erro(kCancelado);
        return std::nullopt;
    case Acao::Remover:
        if (estado.semPedidos)
            return info("Não existem pedidos para serem removidos!");
        if (estado.cancelado)
            return erro("Não é possível fazer alterações de em Romaneios cancelados!");
        // An unset callable counts as passed; testing it first also avoids calling an empty
        // std::function, which would throw.
        if (estado.permiteRemover && !estado.permiteRemover())
            return erro("Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as Permissões "
                        "nos Parâmetros Comerciais!");
        return std::nullopt;
    case Acao::Mover:
        if (estado.semPedidos)
            return info("Não existem pedidos à serem alterados!");
        if (estado.cancelado)
            return erro(kCancelado);
        if (estado.semRoteirizacao && !estado.semRoteirizacao())
            return erro("Operação não permitida para Romaneios Roteirizados Automaticamente!");
        return std::nullopt;
    }
    // Reached only by a value outside the three enumerators.
    return std::nullopt;
}

Recusa recusaItensExpedidos()
{
    return erro("Não é possível concluir a operação, pois existem Pedidos com Itens Expedidos para esse Romaneio!");
}

Recusa recusaPedidoNaoEncontrado()
{
    return Recusa{QStringLiteral("Atenção! Pedido não encontrado."), QStringLiteral("Atenção"), ui::MsgKind::Warning};
}

std::optional<bool> pedidosLiberados(const QString& formaFaturamento, qint64 possuiPedidoSemFaturar,
                                     qint64 sequencialNotaSaida)
{
    if (formaFaturamento != QLatin1String("R"))
        return std::nullopt;
    // With form "R", the pair 0 and 1 gives false, while 2 and 1, or 0 and 0, give true.
    return possuiPedidoSemFaturar != 0 || sequencialNotaSaida != 1;
}

} // namespace korva::manifests::pedidos
