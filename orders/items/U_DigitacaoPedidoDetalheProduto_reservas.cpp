// The item entry's " Reservas " group: the item's pallet and box reservations, its quantity and
// what it still misses, and the buttons that open the two selection dialogs or delete the
// reservation under the cursor. Reservations are written and deleted at once, outside the
// item's own save.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "orders/items/reserva_rules.h"
#include "orders/items/reserva_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

// Builds a small button for the reservation lists. Clicking it doesn't take the focus, so the
// field being edited isn't left just by pressing it.
QToolButton* botao(QWidget* parent, const char* nome, const char* texto, const char* dica)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QString::fromLatin1(texto));
    b->setToolTip(QString::fromUtf8(dica));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// One grid column: the query field it shows, its heading and its width.
struct Coluna { const char* campo; const char* legenda; int largura; };

// Creates a grid over one of the reservation queries. It is read-only because reservations change
// only through the buttons and dialogs, never by typing in a cell.
ui::DataGrid* grade(QWidget* parent, const char* nome, db::Query* q, std::initializer_list<Coluna> colunas)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setQuery(q);
    // Headings are decoded as UTF-8 because they carry accents, as in "Câmara"; field names are
    // plain ASCII, so Latin-1 is enough.
    for (const Coluna& c : colunas)
        g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
    // Called once after the last column is added, so the grid takes up the whole set at one time.
    g->columnsChanged();
    g->setReadOnly(true);
    g->setMinimumHeight(90);
    return g;
}

// The query belongs to the parent and is returned closed; AtualizaDadosReserva binds the item's
// key and opens it.
db::Query* consulta(QObject* parent, const char* nome, const QStringList& sql)
{
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    q->setCachedUpdates(true);
    return q;
}

} // namespace

// Builds the group's queries, labels, grids and buttons. It must run before AtualizaDadosReserva,
// which uses the queries and both total labels without checking them.
void TF_DigitacaoPedidoDetalheProduto::buildReservas()
{
    Q_ReservaPallet = consulta(this, "Q_ReservaPallet", items::sql::reservasPallet());
    Q_ReservaCaixa = consulta(this, "Q_ReservaCaixa", items::sql::reservasCaixa());
    Q_Reserva = consulta(this, "Q_Reserva", items::sql::totalReserva());
    auto* g = new QGridLayout(gbReservas);
    auto* totais = new QHBoxLayout;
    lbTotalItem = new QLabel(gbReservas);
    lbTotalItem->setObjectName(QStringLiteral("lbTotalItem"));
    lbFaltam = new QLabel(gbReservas);
    lbFaltam->setObjectName(QStringLiteral("lbFaltam"));
    totais->addWidget(new QLabel(QStringLiteral("Total do Ítem:"), gbReservas));
    totais->addWidget(lbTotalItem);
    totais->addSpacing(24);
    totais->addWidget(new QLabel(QStringLiteral("Faltam:"), gbReservas));
    totais->addWidget(lbFaltam);
    totais->addStretch();
    // The totals span all four columns of the row below: pallet grid, its buttons, box grid, its
    // buttons. A further column there means widening this span too.
    g->addLayout(totais, 0, 0, 1, 4);
    grdReservaPallet = grade(gbReservas, "grdReservaPallet", Q_ReservaPallet,
                             {{"ID_PALLET", "Pallet", 50}, {"CAMARA", "Câmara", 95}, {"ENDERECO", "Endereço", 80},
                              {"QTDE", "Qtde.", 40}, {"QUANTIDADE_RESERVADA", "Reserva", 50}});
    grdReservaCaixa = grade(gbReservas, "grdReservaCaixa", Q_ReservaCaixa,
                            {{"ID_LOTE_ENTRADA", "Número Caixa", 85}, {"ID_PALLET", "Pallet", 50},
                             {"CAMARA", "Câmara", 95}, {"ENDERECO", "Endereço", 80}});
    btnReservaPallet = botao(gbReservas, "btnReservaPallet", "+", "Inclui Itens Pedido");
    btnExcluiReservaPallet = botao(gbReservas, "btnExcluiReservaPallet", "-", "Exclui Itens Pedido");
    btnReservaCaixa = botao(gbReservas, "btnReservaCaixa", "+", "Inclui Itens Pedido");
    btnExcluiReservaCaixa = botao(gbReservas, "btnExcluiReservaCaixa", "-", "Exclui Itens Pedido");
    // Stacks an add button over its delete button; the stretch keeps the pair at the top beside
    // the grid. The outer layout takes ownership of the returned one when it is added.
    auto botoes = [&](QToolButton* inclui, QToolButton* exclui) {
        auto* v = new QVBoxLayout;
        v->addWidget(inclui);
        v->addWidget(exclui);
        v->addStretch();
        return v;
    };
    g->addWidget(grdReservaPallet, 1, 0);
    g->addLayout(botoes(btnReservaPallet, btnExcluiReservaPallet), 1, 1);
    g->addWidget(grdReservaCaixa, 1, 2);
    g->addLayout(botoes(btnReservaCaixa, btnExcluiReservaCaixa), 1, 3);
    ui::onClick(btnReservaPallet, [this] { btnReservaPalletClick(); });
    ui::onClick(btnReservaCaixa, [this] { btnReservaCaixaClick(); });
    ui::onClick(btnExcluiReservaPallet, [this] { btnExcluiReservaPalletClick(); });
    ui::onClick(btnExcluiReservaCaixa, [this] { btnExcluiReservaCaixaClick(); });
}

// Reloads both lists and the totals for the current item. As reservations are written outside the
// item's save, it has to be called after each change to them, as both delete buttons do.
void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva()
{
    const db::Value chave = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    for (db::Query* q : {Q_ReservaPallet, Q_ReservaCaixa, Q_Reserva}) {
        // The three queries share the same key parameter, and each is closed before it is bound
        // again so that open fetches fresh rows.
        q->close();
        q->paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(chave);
        q->open();
    }
    const db::Value quantidade = campoItem("QUANTIDADE");
    // No total row, or a null total, counts as nothing reserved, and a null quantity as 0. An item
    // of 100 without reservations thus passes 100.0 and 0.0 to totaisReserva.
    const db::Value reservado = Q_Reserva->isEmpty() ? db::Value() : Q_Reserva->fieldByName(QStringLiteral("TOTAL_RESERVA")).value();
    const items::TotaisReserva t = items::totaisReserva(quantidade.isNull() ? 0.0 : quantidade.toDouble(),
                                                        reservado.isNull() ? 0.0 : reservado.toDouble());
    lbTotalItem->setText(t.totalItem);
    lbFaltam->setText(t.faltam);
}

namespace {

// Opens a selection dialog (owned by the item form) on the item's product, modally.
template <class Dialogo>
void abreSelecao(TF_DigitacaoPedidoDetalheProduto* f, const db::Value& produto)
{
    // Each click creates a new dialog. The product is loaded with abre before showModal, which
    // blocks until the user closes it, so the list is ready when the dialog appears.
    Dialogo* d = ui::Form::create<Dialogo>(f);
    d->abre(produto);
    d->showModal();
}

} // namespace

void TF_DigitacaoPedidoDetalheProduto::btnReservaPalletClick()
{
    // The item is saved first because reservations are stored at once and refer to the item's key.
    // The save also gives the row its product key, so reading SEQUENCIAL_PRODUTO before it could
    // hand the dialog an outdated or null product.
    gravaItemEmEdicao();
    abreSelecao<TF_DigitacaoPedidoDetalheReservaPallet>(this, campoItem("SEQUENCIAL_PRODUTO"));
}

void TF_DigitacaoPedidoDetalheProduto::btnReservaCaixaClick()
{
    // Same order as for pallets: save, then read the product key from the saved row.
    gravaItemEmEdicao();
    abreSelecao<TF_DigitacaoPedidoDetalheReservaCaixa>(this, campoItem("SEQUENCIAL_PRODUTO"));
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaPalletClick()
{
    // With no list or no rows there is no reservation under the cursor, so the user isn't asked
    // anything.
    if (!Q_ReservaPallet->active() || Q_ReservaPallet->isEmpty())
        return;
    if (!ui::confirm(QStringLiteral("Deseja excluir o Pallet da reserva?")))
        return;
    // Deletes the row under the cursor by its own reservation key, not by the pallet number. This
    // takes effect at once, and cancelling the item afterwards doesn't bring it back.
    items::sql::excluiReservaPallet(Q_ReservaPallet->fieldByName(QStringLiteral("ID_ITEM_RESERVA_PALLET")).value());
    // The deletion went past the open query, so the grid and the missing quantity are wrong until
    // everything is read again.
    AtualizaDadosReserva();
}

// The box counterpart of btnExcluiReservaPalletClick: it checks for a row, asks, deletes by the
// box reservation's key and reloads. Reloading also refreshes the pallet list, because the totals
// cover the whole item.
void TF_DigitacaoPedidoDetalheProduto::btnExcluiReservaCaixaClick()
{
    if (!Q_ReservaCaixa->active() || Q_ReservaCaixa->isEmpty())
        return;
    if (!ui::confirm(QStringLiteral("Deseja excluir a Caixa da reserva?")))
        return;
    items::sql::excluiReservaCaixa(Q_ReservaCaixa->fieldByName(QStringLiteral("ID_ITEM_RESERVA_CAIXA")).value());
    AtualizaDadosReserva();
}

} // namespace korva::orders
