/*
 * Counts reservations in whole boxes, spreads a shortage over chosen pallets and words the
 * warnings. Quantities are cut to whole numbers before they are compared, so the figures shown and
 * the walk agree.
 */
#include "orders/items/reserva_rules.h"
#include <QStringList>
#include <cmath>

namespace korva::orders::items {

qint64 inteiroReserva(double v)
{
    // The nudge absorbs floating-point residue: 2.9999999999 gives 3, while 2.5 still gives 2.
    return qint64(std::trunc(v + (v >= 0 ? 1e-9 : -1e-9)));
}

qint64 faltaReservar(double quantidade, double totalReserva)
{
    // Both sides are cut first: 10.2 and 3.9 give 10 - 3 = 7, not 6.
    return inteiroReserva(quantidade) - inteiroReserva(totalReserva);
}

TotaisReserva totaisReserva(double quantidade, double totalReserva)
{
    const qint64 q = inteiroReserva(quantidade);
    const qint64 falta = faltaReservar(quantidade, totalReserva);
    auto doisDigitos = [](qint64 n) { return n < 0 ? QString::number(n) : QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return {doisDigitos(q), falta < 1 ? QStringLiteral("0") : doisDigitos(falta)};
}

CaminhoPallets caminhaPallets(qint64 faltam, const std::vector<PalletEscolhido>& escolhidos)
{
    CaminhoPallets c;
    for (const PalletEscolhido& p : escolhidos) {
        if (faltam <= 0)
            break;
        // A taken pallet leaves the shortage as it was, so the next one fills it.
        if (!p.disponivel || *p.disponivel <= 0) {
            c.tomados.push_back(p.pallet);
            continue;
        }
        c.reservas.push_back({p.pallet, std::min(*p.disponivel, faltam)});
        // Missing 10 with 6, 8 and 5 free reserves 6 and 4, then stops at -4; the third is neither
        // reserved nor named.
        faltam -= *p.disponivel;
    }
    return c;
}

QString mensagemCaixasTomadas(const QStringList& caixas)
{
    if (caixas.isEmpty())
        return {};
    return QStringLiteral("As caixas abaixo foram reservadas ou retiradas do estoque por outro usuário e não entraram "
                          "nesta reserva:\r\n") +
           caixas.join(QStringLiteral(", "));
}

QString mensagemPalletsTomados(const std::vector<qint64>& pallets)
{
    if (pallets.empty())
        return {};
    QStringList nomes;
    for (qint64 p : pallets)
        nomes << QString::number(p);
    return QStringLiteral("Os pallets abaixo foram reservados ou retirados do estoque por outro usuário e não entraram "
                          "nesta reserva:\r\n") +
           nomes.join(QStringLiteral(", "));
}

} // namespace korva::orders::items
