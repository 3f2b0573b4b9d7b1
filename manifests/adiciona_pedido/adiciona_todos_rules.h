#pragma once
// ">>" (and ">" over a list selected whole) decided on the server's summary of the list instead
// of its rows: the summary names only the orders a rule looks at, and these functions give the
// same decisions as the rules over every row (adiciona_pedido_rules.h).
#include "core/overdue_customer.h"
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include <optional>
#include <set>
#include <vector>

namespace korva::manifests::adiciona_pedido {

// An order the summary names: the first of the list (the current order), every Marchant-type
// order, the first order of each cost object among the others, and every order whose customer
// has an overdue title.
struct PedidoResumo {
    qint64 k = 0;                  // place in the list, from 1
    PedidoMarchant marchant;       // key, composition, Marchant count
    ObjetoCustoPedido objeto;
    bool primeiroDoObjeto = false; // the first of its cost object among the orders not of Marchant type
    std::optional<core::OverdueTitle> vencido;
};

// The Marchant rule's input: the Marchant-type orders and the first other one, which stands
// for every other (the rules treat the orders not of Marchant type alike); the cursor is on
// the list's first order.
EntradaMarchant entradaMarchantResumo(Acao acao, const std::vector<PedidoResumo>& resumo, bool romaneioEmTrabalho,
                                      int marchantNoRomaneio);

// What the rule's decision leaves out of the list.
struct ExclusaoMarchant {
    std::set<qint64> pedidos;   // Marchant-type orders left out
    bool outros = false;        // every order not of Marchant type left out
    bool exclui(const PedidoResumo& p) const
    {
        return p.marchant.tipoMarchant() ? pedidos.count(p.marchant.pedido) > 0 : outros;
    }
};
ExclusaoMarchant exclusaoMarchant(const std::vector<PedidoResumo>& resumo, const DecisaoMarchant& d);

// The orders whose cost objects decide the check, in list order: the first of each cost object
// is the first order that can differ (objetoCustoDiferente over them is that over every order).
std::vector<ObjetoCustoPedido> objetosDoResumo(const std::vector<PedidoResumo>& resumo, const ExclusaoMarchant& e);

// The orders gathered for the link step and their places, from the list's keys in its order:
// the k-th order not left out by the Marchant rule is gathered at place k, and goes to the link
// unless its overdue customer was refused (`recusados`); `confirmados` names who confirmed an
// overdue customer's order.
struct Reunidos {
    std::vector<qint64> pedidos;
    std::vector<qint64> indices;
    QStringList usuarios;          // all empty when nobody had to confirm
};
Reunidos reunidosDaLista(const std::vector<qint64>& chaves, const std::vector<PedidoResumo>& resumo,
                         const ExclusaoMarchant& e, const std::set<qint64>& recusados,
                         const std::map<qint64, QString>& confirmados);

// "{1,2,3}" as the summary gives the list's keys.
std::vector<qint64> chavesDoArray(const QString& array);

} // namespace korva::manifests::adiciona_pedido
