#pragma once
// Assembling the load of a manifest: linking the chosen orders (one by one, from other
// manifests, re-deliveries, or a whole delivery sector and city) after the overdue-customer
// check, and removing orders with the gap they leave closed. Each link is one committed
// step that takes the order only while it is where the list showed it; a removal with its
// renumbering commits whole. No widgets: the user's side comes in as callables.
#include "core/overdue_customer.h"
#include "platform/db/value.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::db { class Database; class Query; }

namespace korva::manifests::montagem {

// A selected order row of a list.
struct LinhaPedido {
    double pedido = 0;
    double numeroPedido = 0;
    double cliente = 0;
    db::Value romaneioListado;   // the manifest the list showed it on (null: none)
    db::Value boletim;           // re-delivery bulletin
    bool reentrega = false;      // the row reads "Sim" under "Reentrega" (a bulletin counts too)
};

// A selected row of the sector list.
struct LinhaSetor {
    db::Value setor;
    db::Value cidade;
};

enum class Resultado {
    Vinculado,
    Recusado,             // the overdue-customer check did not pass
    ForaDoLugar,          // no longer where the list showed it
    OrigemRoteirizada,    // on a routed manifest the user may not change
    DestinoRoteirizado,   // this manifest became routed for a user who may not change it
};

struct ResultadoLinha {
    Resultado resultado = Resultado::Recusado;
    std::vector<double> pedidos;   // orders linked by the row
};

// Message naming the rows that were not linked because the orders moved or their manifest
// is routed (empty when none); `rotulos` are the rows' order numbers or sector names.
QString mensagemNaoVinculados(const std::vector<ResultadoLinha>& resultados, const QStringList& rotulos);

class MontagemCarga {
public:
    MontagemCarga(db::Database& db, double romaneio, double empresa, core::OverdueCheckUi ui);
    double romaneio() const { return romaneio_; }

    // Single orders (available or assembled lists) and re-deliveries, in selection order.
    std::vector<ResultadoLinha> adicionaPedidos(const std::vector<LinhaPedido>& linhas) { return adiciona(linhas, false); }
    std::vector<ResultadoLinha> adicionaReentregas(const std::vector<LinhaPedido>& linhas) { return adiciona(linhas, true); }
    // Sectors: every customer of the row's unassigned orders passes the check, or the row
    // stays out.
    std::vector<ResultadoLinha> adicionaSetores(const std::vector<LinhaSetor>& linhas);

    // Order numbers of the rows' orders in dispatch (lots taken), re-deliveries aside.
    std::vector<double> pedidosExpedidos(const std::vector<LinhaPedido>& linhas);
    // Removes the rows' orders and renumbers the rest in one transaction; the orders removed.
    std::vector<double> remove(const std::vector<LinhaPedido>& linhas);

private:
    std::vector<ResultadoLinha> adiciona(const std::vector<LinhaPedido>& linhas, bool reentrega);
    std::vector<core::OverdueOutcome> checa(const std::vector<double>& clientes);
    ResultadoLinha vincula(const QString& sql, const LinhaPedido& l, const QString& usuario, bool reentrega);

    db::Database& db_;
    double romaneio_;
    double empresa_;
    core::OverdueCheckUi ui_;
};

// The order row `row` (0-based) of a list query; `listado`: with the manifest the list shows
// it on (column ROMANEIO).
LinhaPedido linhaDaLista(const db::Query& q, int row, bool listado);

// Which list rows are added from.
enum class ListaOrigem { Disponiveis, Montados, Reentregas, Setores };
// After adding rows of a list: the last order linked (0: none) and what the user is told of
// the rows left out (empty: nothing to tell).
struct AdicaoLista {
    double ultimo = 0;
    QString aviso;
    // A row refused because its manifest (the one it comes from, or this one) went to the
    // routing system and the user may not change such a load: the routing warning.
    QString roteirizado;
};
// Adds the rows (0-based, ascending) of the list query and drops the linked ones from it
// (client side only).
AdicaoLista adicionaDaLista(MontagemCarga& m, db::Query& q, const QList<int>& linhas, ListaOrigem origem);

// "Dispatch warning" text of a removal.
QString avisoExpedidos(const std::vector<double>& numeros);

// Text of an array of keys bound as one parameter ("{1,2,3}"; empty entries as NULL).
QString arrayKeys(const std::vector<db::Value>& keys);

} // namespace korva::manifests::montagem
