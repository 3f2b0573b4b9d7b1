/*
 * Decides from plain values which stock box shows, which date the commercial stock is asked for
 * and how the campaign exit ends. It reads no database itself: the campaign lookups come in
 * through ConsultaCampanha.
 */
#include "orders/items/item_estoque_rules.h"

namespace korva::orders::items {

CaixaEstoque caixaEstoque(bool itemExistente, const QString& modoEmbarque, bool validarCotaEstoqueComercial,
                          const db::Value& verificaEstoque)
{
    if (itemExistente && modoEmbarque.trimmed() != QLatin1String("L"))
        return CaixaEstoque::Nenhuma;
    if (validarCotaEstoqueComercial && !verificaEstoque.isNull() && verificaEstoque.toDouble() != 0)
        return CaixaEstoque::Cota;
    return CaixaEstoque::Comercial;
}

db::Value dataEmbarqueEstoque(const db::Value& dataEmbarque, const db::Value& dataEntrega)
{
    return dataEmbarque.isNull() ? dataEntrega : dataEmbarque;
}

std::optional<SaidaCampanha> saidaCampanha(const db::Value& idCampanha, bool editaFoco, const ConsultaCampanha& c,
                                           const std::function<void()>& limpa)
{
    const QString foco = QStringLiteral("edtI_CamanhaFIFO");
    if (idCampanha.isNull() || idCampanha.toDouble() == 0)
        return SaidaCampanha{db::Value(QString()), false};
    const std::optional<db::Value> descricao = c.descricao(idCampanha);
    if (!descricao) {
        // When the edit cannot take the focus the exit ends silently: no refusal, and limpa does
        // not run, so the old description stays.
        if (!editaFoco)
            return std::nullopt;
        limpa();
        detalhe::recusaAviso(QStringLiteral("Não foi localizado Campanha. Por favor verifique."), {foco});
    }
    // The refusal above throws, so this point is reached only with a description; a campaign
    // outside its dates is refused without running limpa.
    if (!c.vigente())
        detalhe::recusaAviso(QStringLiteral("Data de vigência da campanha ") + idCampanha.toString() +
                                 QStringLiteral(" está fora da data de emissão deste pedido!"),
                             {foco});
    return SaidaCampanha{*descricao, true};
}

} // namespace korva::orders::items
