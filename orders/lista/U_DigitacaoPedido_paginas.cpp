// The order list read a page of orders at a time: the keys of the search's orders first (in the
// list's order), then the list's statement driven by a page of them. The first page shows at
// once; the others are read while the window waits for the user, and at once where the whole
// list is meant (select-all, print, export, the manifest launcher, a title sort, the grid's
// filter, sums and expanded items). The totals, the footers and the items of every order come
// with the last page.
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/shared_routines.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "platform/db/key_pages.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QSet>
#include <QTimer>

namespace korva::orders {

void TF_DigitacaoPedido::preparaPaginas()
{
    db::Query chaves(MainTable->database());
    chaves.setSql(sql::chavesPedidos());
    // A day or a year, one client or every one: planned for the values of each search.
    chaves.planning = db::Planning::PerRun;
    aplicaBusca(chaves);
    chaves.open();
    QStringList lista;
    QSet<QString> vistas;
    lista.reserve(chaves.recordCount());
    for (int r = 0; r < chaves.recordCount(); ++r) {
        const QString k = chaves.valueAt(r, 0).toString();
        if (!vistas.contains(k)) {
            vistas.insert(k);
            lista << k;
        }
    }
    core::SubstituiNoSQL(*MainTable, sql::tabelaPedidos(), sql::pedidosDasChaves());
    MainTable->paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), lista, tamanhoPagina);
}

// The query whose next page the window reads while it waits: the list's, then its items'.
db::Query* TF_DigitacaoPedido::paginaPendente() const
{
    if (MainTable->active() && MainTable->canFetchMore())
        return MainTable;
    if (Q_ItemPedido->active() && Q_ItemPedido->canFetchMore())
        return Q_ItemPedido;
    return nullptr;
}

bool TF_DigitacaoPedido::listaCompleta() const
{
    return completa_ && !itensPendentes_ && !paginaPendente();
}

void TF_DigitacaoPedido::agendaPagina(int leitura, int ms)
{
    if (leitura != leitura_ || !paginaPendente())
        return;
    QTimer::singleShot(ms, this, [this, leitura] { ui::guarded(this, [&] { lePaginaSeguinte(leitura); }); });
}

// One page more, unless another search began meanwhile. An order being edited, or a dialog in
// front of the list, waits: the page is read after it.
void TF_DigitacaoPedido::lePaginaSeguinte(int leitura)
{
    db::Query* q = leitura == leitura_ ? paginaPendente() : nullptr;
    if (!q)
        return;
    if (MainTable->state() != db::DataSetState::Browse || MainTable->controlsDisabled() ||
        QApplication::activeModalWidget()) {
        agendaPagina(leitura, 100);
        return;
    }
    q->fetchMore();
    agendaPagina(leitura, 0);
}

void TF_DigitacaoPedido::leRestante()
{
    if (MainTable->active() && MainTable->canFetchMore())
        MainTable->fetchAll();
}

// After each page: the last one brings the totals and the items of every order (by pages of
// its orders too, while the window waits).
void TF_DigitacaoPedido::verificaFim()
{
    if (!completa_ && MainTable->active() && !MainTable->canFetchMore())
        terminaLista();
}

// The last page may come while the grid itself reads the rest (a filter, a sort): the rows
// are told of the totals and the items are read once that reading is over.
void TF_DigitacaoPedido::terminaLista()
{
    completa_ = true;
    itensPendentes_ = true;
    calculaTotais(*MainTable);
    const int leitura = leitura_;
    QMetaObject::invokeMethod(
        this,
        [this, leitura] {
            if (leitura != leitura_ || !MainTable->active())
                return;
            ui::guarded(this, [this, leitura] {
                itensPendentes_ = false;
                CarregaItensPedidos();
                // The totals on every row and the footers of the whole list.
                MainTable->recalculate();
                agendaPagina(leitura, 0);
            });
        },
        Qt::QueuedConnection);
}

// An order listed once per invoice counts once (its first row carries its figures).
void TF_DigitacaoPedido::calculaTotais(db::Query& q)
{
    const int linha = q.fieldByName(QStringLiteral("LINHA_PEDIDO")).index();
    const int valor = q.fieldByName(QStringLiteral("VALOR_TOTAL")).index();
    const int peso = q.fieldByName(QStringLiteral("PESO")).index();
    double v = 0, p = 0;
    qint64 n = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        if (q.valueAt(r, linha).toInt() != 1)
            continue;
        ++n;
        v += q.valueAt(r, valor).toDouble();
        p += q.valueAt(r, peso).toDouble();
    }
    totais_ = {db::Value(v), db::Value(p), db::Value(n)};
}

// A title click sorts the whole list by the column, ascending, then descending.
void TF_DigitacaoPedido::clicaTitulo(int coluna)
{
    const bool asc = view_Pedido->sortColumn() == coluna && view_Pedido->sortOrder() == Qt::AscendingOrder;
    view_Pedido->setSortColumn(coluna, asc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace korva::orders
