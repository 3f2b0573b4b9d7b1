#pragma once
// Rules of the items' minimum prices and of the negotiated quantity per order (the product mix),
// without widgets: whether the order may still be changed, the quantity each item is priced
// for, the remainder of the planned quantity, how an item row is painted and when the hint of
// the units column shows.
#include "platform/db/value.h"
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::detalhe {

// What decides whether the order may still be changed: the order row's own columns and words
// and the list's `origem`.
struct SituacaoAlteracao {
    db::Value sequencialPedidoOrigem;
    int fechado = 0;
    QString situacaoPed;        // the list's word ("Faturado", ...)
    int pedidoRefaturado = 0;
    QString condicaoPedido;     // "FATURADO", "CANCELADO", ...
    QString origem;             // "CA", "CO", "BO"
    db::Value numeroLacre;
};
// The order may still be changed; `pedidosDistribuicaoGerados` is asked only for a cancelled order.
bool alterarPedido(const SituacaoAlteracao& s, const std::function<bool()>& pedidosDistribuicaoGerados);

// Store orders may have been generated from this order (only a distributed order that was not
// itself generated from another); when true, the database says whether any exists.
bool podeTerPedidosDistribuicao(const db::Value& sequencialPedidoOrigem, int distribuicaoRede);

// A whole number, ties to even.
double inteiroPar(double v);

// The quantity an item's minimum price is asked for: in mix mode the planned quantity when it
// reaches the items' total, else that total; otherwise the item's own factor quantity.
double quantidadePrecoMinimo(bool mix, double quantidadePrevista, double totalQuantidadeItem,
                             double quantidadeItemFator);

// The price table of an item: its own, else the order's.
db::Value tabelaDoItem(const db::Value& tabelaItem, const db::Value& tabelaPedido);

// How a row of the items grid is painted.
struct LinhaItem {
    QString rotulo;
    double quantidade = 0;
    double quantidadeCorte = 0;
    bool selecionada = false;
    std::optional<double> unitario;     // none: not known
    std::optional<double> precoMinimo;  // none: not computed for this row
};
struct PinturaItem {
    QColor texto;
    QColor fundo;                        // invalid: the grid's own
    bool abaixoMinimo = false;           // the row sells below its minimum: the message panel shows
};
// `conferePreco`: the user may release selling prices and the items are neither edited nor
// inserted. Prices are compared as numbers after rounding both to 4 decimals.
PinturaItem pinturaItem(const LinhaItem& l, bool conferePreco);
QColor corSelecao();

// The hint of the units column: shown once per record while the mouse stays over its cells.
class DicaUnidades {
public:
    // The mouse is over a data cell of the units column of `registro` (-1: anywhere else).
    // True when the hint is to be shown now; false leaves it as it is (or hidden for -1).
    bool move(int registro);
    void sai() { registro_ = -1; }
    int registro() const { return registro_; }
    static QString texto();

private:
    int registro_ = -1;
};

QString mensagemPrecoMinimo();
QString perguntaQuantidadePrevista();

} // namespace korva::orders::detalhe
