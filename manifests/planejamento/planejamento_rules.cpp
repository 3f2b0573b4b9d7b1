/*
 * Each function works only on the values passed in and keeps nothing between calls, so the order
 * of calls does not matter.
 */
#include "manifests/planejamento/planejamento_rules.h"

namespace korva::manifests::planejamento {

BotoesPlanejamento botoesPlanejamento(SubAba aba, bool setoresVazia, bool pedidosVazia, bool planejadosAberta,
                                      bool pedidosRomaneioVazia)
{
    BotoesPlanejamento b;
    // On Pedidos with the planned list closed, each flag keeps its default, false.
    if (aba == SubAba::Romaneios) {
        b.adicionarRomaneio = !setoresVazia;
        b.adicionarPedidos = !pedidosVazia;
        b.removerPedidos = false;
    } else if (planejadosAberta) {
        b.recarregaPedidosRomaneio = true;
        b.removerPedidos = !pedidosRomaneioVazia;
    }
    return b;
}

QString observacoesSetor(const QString& codigo, const QString& descricao)
{
    return codigo + QStringLiteral(" - ") + descricao;
}

int marcaSelecao(int atual, ModoSelecao modo)
{
    switch (modo) {
    case ModoSelecao::Todos:
        return 1;
    case ModoSelecao::Nenhum:
        return 0;
    case ModoSelecao::Inverte:
        // Whatever differs from 1 counts as unmarked: 0 becomes 1, 1 becomes 0.
        return atual == 1 ? 0 : 1;
    }
    return atual;
}

Periodo alargaPeriodo(const Periodo& p, const QDate& dia)
{
    Periodo r = p;
    // An unset bound takes the day itself; the 10th to the 12th with the 15th gives the 10th to
    // the 15th.
    if (!r.inicial.isValid() || dia < r.inicial)
        r.inicial = dia;
    if (!r.final_.isValid() || dia > r.final_)
        r.final_ = dia;
    return r;
}

ColunasCliente colunasCliente(bool porRazaoSocial)
{
    return {!porRazaoSocial, porRazaoSocial};
}

} // namespace korva::manifests::planejamento
