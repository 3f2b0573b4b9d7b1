/*
 * Decides what the cut operations may do, working on its arguments alone and keeping no state
 * between calls. For a recovery, selecionaResgate sifts the ticked rows, recusaCredito checks
 * their value against the client's limits, and planejaResgate turns cuts read from the database
 * into quantities for the order's items, which can come out smaller than what was ticked. For a
 * new cut, recusaCorte checks the typed values. An absent optional means unknown and is handled
 * apart from zero, and weights and running sums are rounded to three decimals.
 */
#include "orders/lista/cortes/cortes_rules.h"
#include <qnamespace.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace korva::orders::cortes {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// Rounds to the gram so that binary residue does not build up in sums: 0.1 + 0.2 becomes 0.3.
double kilos(double v) { return std::round(v * 1000.0) / 1000.0; }

// An average of 0 or less counts as unknown, since multiplying boxes by it would give no usable
// weight.
bool pesoConhecido(const std::optional<double>& peso) { return peso && *peso > 0; }

} // namespace

SelecaoResgate selecionaResgate(const std::vector<LinhaPendente>& linhas)
{
    SelecaoResgate s;
    for (const LinhaPendente& l : linhas) {
        if (!l.selecionado)
            continue;
        // Set before the stock tests, so a caller can tell "nothing ticked" from "ticked, but
        // nothing can be taken".
        s.algumSelecionado = true;
        // Stock is tested before the boxes, so a ticked row that lacks both is dropped silently
        // and does not reach semPesoMedio.
        if (!(l.disponivelPeso > 0 && l.disponivelCaixa > 0))
            continue;
        if (!l.qtdeCorte) {
            s.semPesoMedio.push_back(l);
            continue;
        }
        s.itens.push_back(l.item);
        s.valorPendente += l.valorTotalItem;
    }
    return s;
}

std::vector<qint64> selecionados(const std::vector<LinhaPendente>& linhas)
{
    std::vector<qint64> r;
    for (const LinhaPendente& l : linhas)
        if (l.selecionado)
            r.push_back(l.item);
    return r;
}

QString descreveCorte(const QString& codigoProduto, const QString& numeroPedido)
{
    return QStringLiteral("Produto %1 do pedido %2").arg(codigoProduto.trimmed(), numeroPedido.trimmed());
}

QString mensagemSemPesoMedio(const std::vector<QString>& cortes)
{
    QStringList l;
    for (const QString& c : cortes)
        l << c;
    return QStringLiteral("Os cortes abaixo não têm peso médio de estoque, suas caixas não podem ser calculadas e "
                          "não foram recuperados:\r\n") +
           l.join(QStringLiteral("\r\n"));
}

// The day limit and the order limit exclude each other, and each check runs only if the one before
// it passed. The functions it calls must be set, as calling an empty std::function throws.
std::optional<Recusa> recusaCredito(double valorPendente, const QString& tipoLimitePedido, const ChecagemCredito& c)
{
    auto recusa = [](const char* texto) { return Recusa{QString::fromUtf8(texto), kAdvertencia, ui::MsgKind::Warning, {}}; };
    if (c.ultrapassouLimiteCredito(valorPendente))
        return recusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    if (tipoLimitePedido == QLatin1String("D")) {
        if (c.ultrapassouLimiteDia(valorPendente))
            return recusa("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
    } else if (c.ultrapassouLimitePedido(valorPendente)) {
        return recusa("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    }
    return std::nullopt;
}

Recusa nadaParaDescartar()
{
    return {QStringLiteral("Não há itens selecionados para realizar o descarte!"), QStringLiteral("Atenção"),
            ui::MsgKind::Warning, {}};
}

Recusa nadaParaRecuperar()
{
    return {QStringLiteral("Não há itens selecionados para recuperar!"), QStringLiteral("Atenção"), ui::MsgKind::Warning, {}};
}

QString perguntaDescarte()
{
    return QStringLiteral("Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado. "
                          "Confirma Operação?");
}

PlanoResgate planejaResgate(const std::vector<CorteLido>& cortes, const std::vector<ItemDoPedido>& itensDoPedido)
{
    PlanoResgate p;
    // Where each product's cuts go: the order's first item of it by key, or the new item made by
    // the product's first cut taken (in that cut's unit).
    struct Destino {
        qint64 item = 0;        // an item of the order
        int novo = -1;          // else a position in p.novos
        QString tipoUnidade;
    };
    std::map<qint64, Destino> destino;
    std::vector<ItemDoPedido> itens = itensDoPedido;
    std::sort(itens.begin(), itens.end(), [](const ItemDoPedido& a, const ItemDoPedido& b) { return a.item < b.item; });
    // try_emplace leaves an existing key alone, so after the ascending sort the lowest item key
    // wins: with items 12 and 7 of one product, 7 becomes the destination.
    for (const ItemDoPedido& i : itens)
        destino.try_emplace(i.produto, Destino{i.item, -1, i.tipoUnidade});
    std::map<std::pair<qint64, qint64>, double> usado;   // (company, product) -> boxes taken
    for (const CorteLido& c : cortes) {
        if (!c.qtdeCorte) {
            p.semPesoMedio.push_back(c);
            continue;
        }
        // A cut of 10 boxes with 4 taken back has 6 pending; with 5 available it takes 5, and the
        // next cut of the same company and product finds 0 left and is skipped.
        const double pendentes = std::max(0.0, *c.qtdeCorte - c.resgatada);
        // A reference into the map, starting at 0 on first use. It is raised only once the cut is
        // really taken, so a cut skipped for an unknown weight uses up no stock.
        double& jaUsado = usado[{c.empresa, c.produto}];
        const double caixas = std::min(pendentes, std::max(0.0, c.disponivelCaixa - jaUsado));
        if (caixas <= 0)
            continue;
        const auto d = destino.find(c.produto);
        // The unit of the destination decides, not that of the cut: a unit cut that goes into a
        // weight item needs an average weight too.
        const QString tipo = d != destino.end() ? d->second.tipoUnidade : c.tipoUnidade;
        double quantidade = caixas;
        if (tipo == QLatin1String("P")) {
            if (!pesoConhecido(c.pesoMedio) || !c.pesoCorte) {
                p.semPesoMedio.push_back(c);
                continue;
            }
            // Average weight times boxes can exceed what was cut. For 24 kilos cut as 10 boxes at
            // 2.5, with 4 taken back, 14 kilos are pending, so the other 6 boxes add 14 and not
            // 15.
            const double kilosPendentes = std::max(0.0, *c.pesoCorte - c.resgatada * *c.pesoMedio);
            quantidade = kilos(std::min(caixas * *c.pesoMedio, kilosPendentes));
        }
        jaUsado += caixas;
        p.resgates.push_back({c.item, caixas});
        if (d == destino.end()) {
            // Holds a position in p.novos rather than a pointer, because the vector may move its
            // elements as it grows. Later cuts of this product find the entry and add to the same
            // new item.
            destino.emplace(c.produto, Destino{0, int(p.novos.size()), c.tipoUnidade});
            p.novos.push_back({c.item, quantidade});
        } else if (d->second.novo >= 0) {
            NovoItem& n = p.novos[size_t(d->second.novo)];
            n.quantidade = kilos(n.quantidade + quantidade);
        } else {
            // Several cuts can go into one item; they are summed into a single entry so that its
            // key appears once in the plan.
            const auto a = std::find_if(p.acrescimos.begin(), p.acrescimos.end(),
                                        [&](const Acrescimo& x) { return x.item == d->second.item; });
            if (a != p.acrescimos.end())
                a->quantidade = kilos(a->quantidade + quantidade);
            else
                p.acrescimos.push_back({d->second.item, quantidade});
        }
    }
    return p;
}

// Returns the first failed check. Both sides of the last comparison are rounded to whole grams
// because subtraction leaves residue: 1.0 - 0.9 falls just below 0.1, yet a cut of 0.1 must pass.
std::optional<Recusa> recusaCorte(double corte, const QString& justificativa, double quantidadeOriginal,
                                  double quantidadeCortada)
{
    if (corte <= 0)
        return Recusa{QStringLiteral("A quantidade à cortar deve ser maior que zero!"), QStringLiteral("Informação"),
                      ui::MsgKind::Information, {}};
    if (justificativa.isEmpty())
        return Recusa{QStringLiteral("A Justificativa deve ser preenchida!"), QStringLiteral("Informação"),
                      ui::MsgKind::Information, QString::fromLatin1(kFocoJustificativa)};
    // compared to the gram: 70.001 of 70 remaining is refused, 70 passes
    if (std::llround(corte * 1000.0) > std::llround((quantidadeOriginal - quantidadeCortada) * 1000.0))
        return corteAlemDoOriginal();
    return std::nullopt;
}

Recusa corteAlemDoOriginal()
{
    return {QStringLiteral("Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade "
                           "Original do item do pedido!"),
            QStringLiteral("Atenção"), ui::MsgKind::Warning, {}};
}

// Rounds first and then stops at 0: 5 less 2.5 gives 2.5, while 3 less 4 gives 0.
double quantidadeAposCorte(double quantidade, double corte) { return std::max(0.0, kilos(quantidade - corte)); }

// A type other than the two weight codes, an empty one included, gets the whole-unit format.
FormatoQuantidade formatoQuantidade(const QString& tipoUnidade)
{
    // the items' grid shows the weight type as 'KG', the table holds 'P'
    if (tipoUnidade != QLatin1String("P") && tipoUnidade != QLatin1String("KG"))
        return {QStringLiteral("###,##0"), 0};
    return {QStringLiteral("###,##0.000"), 3};
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool teclaCorta(int tecla, double corte, const QString& justificativa)
{
    return (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) && corte > 0 &&
           !justificativa.isEmpty();
}

} // namespace korva::orders::cortes
