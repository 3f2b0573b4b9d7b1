/*
 * Turns a refusal into a thrown PedidoRecusado carrying the message, caption, icon and focus list,
 * so none of the four public functions returns to its caller.
 */
#include "orders/detalhe/pedido_recusa.h"

namespace korva::orders::detalhe {

namespace {
[[noreturn]] void recusa(const QString& text, const QString& caption, ui::MsgKind icon, const QStringList& focus)
{
    // Ok is the sole button, so the refusal offers the user no choice.
    throw PedidoRecusado({text, caption, icon, {ui::Ok}, focus});
}
} // namespace

void recusaAviso(const QString& text, const QStringList& focus)
{
    recusa(text, QStringLiteral("Atenção"), ui::MsgKind::Warning, focus);
}
void recusaErro(const QString& text, const QStringList& focus)
{
    recusa(text, QStringLiteral("Erro"), ui::MsgKind::Error, focus);
}
void recusaInformacao(const QString& text, const QStringList& focus)
{
    recusa(text, QStringLiteral("Informação"), ui::MsgKind::Information, focus);
}
// Shares the Warning icon with recusaAviso; only the caption tells them apart.
void recusaAdvertencia(const QString& text, const QStringList& focus)
{
    recusa(text, QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, focus);
}

} // namespace korva::orders::detalhe
