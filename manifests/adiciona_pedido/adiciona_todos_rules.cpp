/*
 * Handles an add of the whole order list from a summary instead of from every order in full.
 * entradaMarchantResumo condenses the summary for the Marchant rule, exclusaoMarchant turns the
 * rule's decision back into what to leave out, and objetosDoResumo and reunidosDaLista apply that
 * to the cost objects and the keys. The same summary must be passed at each step, because one
 * non-Marchant order speaks for all the others.
 */
#include "manifests/adiciona_pedido/adiciona_todos_rules.h"
#include <algorithm>

namespace korva::manifests::adiciona_pedido {

namespace {

const PedidoResumo* primeiroOutro(const std::vector<PedidoResumo>& resumo)
{
    for (const PedidoResumo& p : resumo)
        if (!p.marchant.tipoMarchant())
            return &p;
    return nullptr;
}

} // namespace

EntradaMarchant entradaMarchantResumo(Acao acao, const std::vector<PedidoResumo>& resumo, bool romaneioEmTrabalho,
                                      int marchantNoRomaneio)
{
    EntradaMarchant e;
    e.acao = acao;
    e.romaneioEmTrabalho = romaneioEmTrabalho;
    e.marchantNoRomaneio = marchantNoRomaneio;
    const PedidoResumo* outro = primeiroOutro(resumo);
    // With 10 as Marchant and 11 and 12 as others, the rule sees only 10 and 11. The address
    // comparison picks out that single other order, so outro must point into this same vector.
    for (const PedidoResumo& p : resumo)
        if (p.marchant.tipoMarchant() || &p == outro)
            e.pedidos.push_back(p.marchant);
    if (!resumo.empty())
        e.composicaoAtual = resumo.front().marchant.composicao;
    return e;
}

ExclusaoMarchant exclusaoMarchant(const std::vector<PedidoResumo>& resumo, const DecisaoMarchant& d)
{
    const auto incluido = [&d](qint64 pedido) {
        return std::find(d.incluir.begin(), d.incluir.end(), pedido) != d.incluir.end();
    };
    ExclusaoMarchant e;
    for (const PedidoResumo& p : resumo)
        if (p.marchant.tipoMarchant() && !incluido(p.marchant.pedido))
            e.pedidos.insert(p.marchant.pedido);
    const PedidoResumo* outro = primeiroOutro(resumo);
    // The fate of the first other order decides for all: if the decision includes 11, then 12 goes
    // along as well.
    e.outros = outro && !incluido(outro->marchant.pedido);
    return e;
}

std::vector<ObjetoCustoPedido> objetosDoResumo(const std::vector<PedidoResumo>& resumo, const ExclusaoMarchant& e)
{
    std::vector<ObjetoCustoPedido> out;
    for (const PedidoResumo& p : resumo) {
        if (e.exclui(p))
            continue;
        // Marchant orders can be left out one by one, so each brings its own cost object; the
        // others stand or fall together, so one per object is enough.
        if (p.marchant.tipoMarchant() || p.primeiroDoObjeto)
            out.push_back(p.objeto);
    }
    return out;
}

Reunidos reunidosDaLista(const std::vector<qint64>& chaves, const std::vector<PedidoResumo>& resumo,
                         const ExclusaoMarchant& e, const std::set<qint64>& recusados,
                         const std::map<qint64, QString>& confirmados)
{
    std::set<qint64> marchant;
    for (const PedidoResumo& p : resumo)
        if (p.marchant.tipoMarchant())
            marchant.insert(p.marchant.pedido);
    Reunidos r;
    r.pedidos.reserve(chaves.size());
    r.indices.reserve(chaves.size());
    qint64 k = 0;
    for (qint64 c : chaves) {
        const bool tipoMarchant = marchant.count(c) > 0;
        if (tipoMarchant ? e.pedidos.count(c) > 0 : e.outros)
            continue;
        // Counted before the refused orders are skipped, so they leave a gap in the numbering,
        // while excluded ones do not. For keys 10, 11, 12, 13 with 10 excluded and 12 refused,
        // pedidos is 11, 13 and indices is 1, 3.
        ++k;
        if (recusados.count(c))
            continue;
        r.pedidos.push_back(c);
        r.indices.push_back(k);
    }
    // usuarios either stays empty or matches pedidos entry by entry, with a null string where
    // nobody confirmed.
    if (!confirmados.empty()) {
        r.usuarios.reserve(qsizetype(r.pedidos.size()));
        for (qint64 c : r.pedidos) {
            const auto it = confirmados.find(c);
            r.usuarios << (it == confirmados.end() ? QString() : it->second);
        }
    }
    return r;
}

std::vector<qint64> chavesDoArray(const QString& array)
{
    std::vector<qint64> out;
    const QStringView v = QStringView(array).trimmed();
    if (v.size() < 2)
        return out;
    // Drops the outer braces of the array text: "{10,11}" gives 10 and 11, and "{}" gives no keys
    // because empty parts are skipped.
    for (QStringView parte : v.mid(1, v.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(parte.trimmed().toLongLong());
    return out;
}

} // namespace korva::manifests::adiciona_pedido
