// ">>" decided on the server's summary gives what the rules give over every row of the list:
// the same refusal or information, the same orders gathered at the same places, the same
// first order of another cost object.
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_rules.h"
#include "manifests/adiciona_pedido/adiciona_todos_rules.h"
#include <gtest/gtest.h>
#include <map>

using namespace korva::manifests::adiciona_pedido;

namespace {

// One row of a test list, whose order in the vector is the order of the list. comoMarchant and
// comoObjeto turn it into the two inputs the rules take, so both ways of deciding start from the
// same data.
struct Ordem {
    qint64 pedido;
    bool marchant;      // of Marchant type
    int objeto;         // -1: no category; else the category's cost object
};

// What a decision leaves behind, compared member by member. A refusal ends the work at once, so
// the other members then stay empty on both sides. The entries of indices run parallel to pedidos
// and give each gathered order's place, counted from 1.
struct Resultado {
    std::optional<Recusa> recusa;
    std::optional<Recusa> aviso;
    std::vector<qint64> pedidos, indices;
    std::optional<qint64> outroObjeto;
    bool operator==(const Resultado&) const = default;
};

using Regra = DecisaoMarchant (*)(const EntradaMarchant&);

PedidoMarchant comoMarchant(const Ordem& o)
{
    return {o.pedido, o.marchant ? QStringLiteral("R") : QStringLiteral("S"), o.marchant ? 1 : 0};
}

// A missing category and a category whose cost object is 0 both give the number 0, and only the
// flag tells them apart: -1 becomes false with 0, while 0 becomes true with 0.
ObjetoCustoPedido comoObjeto(const Ordem& o) { return {o.pedido, o.objeto >= 0, o.objeto < 0 ? 0 : o.objeto}; }

// The rules over every row, as the dialog applied them to the rows it had read.
Resultado sobreTodas(Regra regra, Acao acao, const std::vector<Ordem>& lista, bool emTrabalho, int marchantNoRomaneio,
                     qint64 objetoRomaneio, const std::set<qint64>& recusados)
{
    Resultado r;
    // The list needs at least one order, because the composition passed on is that of its first
    // row.
    EntradaMarchant e{acao, {}, emTrabalho, marchantNoRomaneio, comoMarchant(lista.front()).composicao};
    for (const Ordem& o : lista)
        e.pedidos.push_back(comoMarchant(o));
    DecisaoMarchant d;
    try {
        d = regra(e);
    } catch (const AcaoRecusada& x) {
        r.recusa = x.recusa;
        return r;
    }
    r.aviso = d.aviso;
    std::vector<ObjetoCustoPedido> objetos;
    qint64 k = 0;
    for (const Ordem& o : lista) {
        if (std::find(d.incluir.begin(), d.incluir.end(), o.pedido) == d.incluir.end())
            continue;
        // Collected before the refused customers are skipped, so a refused order still takes part
        // in the comparison of cost objects.
        objetos.push_back(comoObjeto(o));
        // The place is counted before the refusal is looked at, which leaves gaps. With orders 1
        // to 5 all included and 2 and 3 refused, orders 1, 4 and 5 are gathered at places 1, 4 and
        // 5.
        ++k;
        if (recusados.count(o.pedido))
            continue;
        r.pedidos.push_back(o.pedido);
        r.indices.push_back(k);
    }
    r.outroObjeto = objetoCustoDiferente(objetoRomaneio, objetos);
    return r;
}

// The summary the server gives of the list (the rows the statement keeps).
std::vector<PedidoResumo> resumoDe(const std::vector<Ordem>& lista)
{
    std::vector<PedidoResumo> out;
    std::set<std::pair<bool, int>> vistos;
    for (size_t i = 0; i < lista.size(); ++i) {
        const Ordem& o = lista[i];
        // The insert runs for each row, kept or not, and its result says whether this pair of
        // Marchant mark and cost object is new. The mark is part of the key, so a Marchant order
        // with object 7 does not use up the first place of an ordinary order with 7.
        const bool primeiro = vistos.insert({o.marchant, o.objeto}).second;
        // Ordinary orders that repeat a known pair are dropped, while Marchant orders all stay.
        // With the cost objects 5, none, 7, 5, 7 on ordinary orders, rows 1, 2 and 3 are kept and
        // rows 4 and 5 are not.
        if (i > 0 && !o.marchant && !primeiro)
            continue;
        out.push_back({qint64(i + 1), comoMarchant(o), comoObjeto(o), primeiro, std::nullopt});
    }
    return out;
}

// The same steps as sobreTodas, but the rule sees the summary only. Its decision becomes an
// exclusion, which then serves both the gathering of the orders and the comparison of cost
// objects, so it has to be worked out before either.
Resultado peloResumo(Regra regra, Acao acao, const std::vector<Ordem>& lista, bool emTrabalho, int marchantNoRomaneio,
                     qint64 objetoRomaneio, const std::set<qint64>& recusados)
{
    Resultado r;
    const std::vector<PedidoResumo> resumo = resumoDe(lista);
    DecisaoMarchant d;
    try {
        d = regra(entradaMarchantResumo(acao, resumo, emTrabalho, marchantNoRomaneio));
    } catch (const AcaoRecusada& x) {
        r.recusa = x.recusa;
        return r;
    }
    r.aviso = d.aviso;
    const ExclusaoMarchant ex = exclusaoMarchant(resumo, d);
    // The keys of the whole list are still needed here, since the summary lacks the repeated
    // orders that must be gathered too.
    std::vector<qint64> chaves;
    for (const Ordem& o : lista)
        chaves.push_back(o.pedido);
    const Reunidos reunidos = reunidosDaLista(chaves, resumo, ex, recusados, {});
    r.pedidos = reunidos.pedidos;
    r.indices = reunidos.indices;
    r.outroObjeto = objetoCustoDiferente(objetoRomaneio, objetosDoResumo(resumo, ex));
    return r;
}

} // namespace

TEST(AdicionaTodosRules, TheSummaryDecidesAsEveryRowDoes)
{
    const std::vector<std::vector<Ordem>> listas{
        {{1, false, -1}, {2, false, -1}, {3, false, -1}},
        {{1, false, 5}, {2, false, -1}, {3, false, 7}, {4, false, 5}, {5, false, 7}},
        {{1, true, 5}, {2, false, 5}, {3, false, 7}},                  // a Marchant order first
        {{1, false, 5}, {2, true, 7}, {3, false, 5}, {4, false, 8}},   // the Marchant order alone has 7
        {{1, true, -1}},                                               // a Marchant order alone
        {{1, true, 5}, {2, true, 5}},                                  // two and no other
        {{1, false, 0}, {2, true, 5}, {3, false, 5}, {4, true, 9}, {5, false, -1}},
    };
    const std::vector<std::pair<const char*, Regra>> regras{{"carregamento", &marchantCarregamento},
                                                           {"sem ordem", &sem_ordem::marchantSemOrdem}};
    // Two rules, two actions, three states of the manifest, two cost objects, two sets of refused
    // customers' orders and seven lists make 336 comparisons.
    int casos = 0;
    for (const auto& [nome, regra] : regras)
        for (Acao acao : {Acao::Adiciona, Acao::AdicionaTodos})
            for (const auto& [emTrabalho, marchantNoRomaneio] : {std::pair{false, 0}, {true, 0}, {true, 1}})
                for (qint64 objetoRomaneio : {0, 5})
                    for (const std::set<qint64>& recusados : {std::set<qint64>{}, std::set<qint64>{2, 3}})
                        for (size_t l = 0; l < listas.size(); ++l) {
                            const Resultado todas =
                                sobreTodas(regra, acao, listas[l], emTrabalho, marchantNoRomaneio, objetoRomaneio, recusados);
                            const Resultado resumo =
                                peloResumo(regra, acao, listas[l], emTrabalho, marchantNoRomaneio, objetoRomaneio, recusados);
                            EXPECT_TRUE(todas == resumo)
                                << nome << ", action " << int(acao) << ", in work " << emTrabalho << "/" << marchantNoRomaneio
                                << ", manifest's cost object " << objetoRomaneio << ", list " << l;
                            ++casos;
                        }
    EXPECT_GT(casos, 0);
}

TEST(AdicionaTodosRules, ReunidosKeepTheRefusedPlacesAndWhoConfirmed)
{
    const std::vector<PedidoResumo> resumo{{1, {10, "S", 0}, {10, false, 0}, true, std::nullopt},
                                           {3, {30, "R", 1}, {30, false, 0}, false, std::nullopt}};
    // Order 30 is excluded and takes no place, while 40 is refused and keeps the third one empty.
    // So 10, 20 and 50 land on places 1, 2 and 4, although 20, 40 and 50 have no row in the
    // summary.
    ExclusaoMarchant ex;
    ex.pedidos = {30};
    const Reunidos r = reunidosDaLista({10, 20, 30, 40, 50}, resumo, ex, {40}, {{50, "SUPERVISOR"}});
    EXPECT_EQ(r.pedidos, (std::vector<qint64>{10, 20, 50}));
    EXPECT_EQ(r.indices, (std::vector<qint64>{1, 2, 4}));
    // The users line up with the gathered orders, blank where nobody confirmed. Without a single
    // confirmation the list is empty instead of holding blanks.
    EXPECT_EQ(r.usuarios, (QStringList{"", "", "SUPERVISOR"}));
    EXPECT_TRUE(reunidosDaLista({10, 20}, resumo, ex, {}, {}).usuarios.isEmpty());
    EXPECT_EQ(chavesDoArray("{7,8,9}"), (std::vector<qint64>{7, 8, 9}));
    EXPECT_TRUE(chavesDoArray("{}").empty());
}
