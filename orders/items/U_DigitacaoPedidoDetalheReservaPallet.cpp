/*
 * Fills the shared selection dialog with the product's free pallets and reserves stock for the
 * order item from the ticked ones. Unlike boxes, pallets are passed together with the item's
 * quantity, which the reservation needs to know how much to take. Success and failure both end in
 * atualizaEFecha, so the item form is refreshed and the dialog closed either way.
 */
#include "orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/reserva_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"

namespace korva::orders {

TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto* itemForm)
    : ReservaSelecao(itemForm, {QStringLiteral("F_DigitacaoPedidoDetalheReservaPallet"),
                                QStringLiteral("Detalhe - Seleção de Pallet"), QStringLiteral("&Pesquisar Pallet"),
                                items::sql::palletsLivres(), items::sql::filtroPallet()})
{
    struct C { const char* campo; const char* legenda; int largura; };
    for (const C& c : {C{"ID_PALLET", "Pallet", 80}, C{"CAMARA", "Câmara", 160}, C{"ENDERECO", "Endereço", 160},
                       C{"MENOR_DATA_PRODUCAO", "Menor Data Produção", 140},
                       C{"MENOR_DATA_VALIDADE", "Menor Data Validade", 140}, C{"DISPONIVEL", "Disponível", 80}})
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
    DBGrid1->columnsChanged();
}

// Both exits of B_GravaClick come through here; the refresh runs before the dialog is told to
// close.
void TF_DigitacaoPedidoDetalheReservaPallet::atualizaEFecha()
{
    item_->AtualizaDadosReserva();
    B_SairClick();
}

void TF_DigitacaoPedidoDetalheReservaPallet::B_GravaClick()
{
    if (!ui::confirm(QStringLiteral("Deseja incluir os Pallet's selecionados na reserva?")))
        return;
    // The ids keep the order in which selecionados returns the rows, and that order matters
    // because the quantity is spread over the pallets in turn.
    std::vector<qint64> pallets;
    for (int r : selecionados())
        pallets.push_back(valor(r, "ID_PALLET").toInt64());
    db::Query& it = *item_->MainTable;
    // A null quantity is passed on as 0.0 rather than converted.
    const db::Value quantidade = it.fieldByName(QStringLiteral("QUANTIDADE")).value();
    // Declared outside the try block because the warning after it still reads the result.
    items::sql::ResultadoPallets r;
    try {
        r = items::sql::reservaPallets(Q_Selecao->database(), it.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value(),
                                       it.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value(),
                                       quantidade.isNull() ? 0.0 : quantidade.toDouble(), pallets);
    } catch (...) {
        // the item form is refreshed and the dialog closes also after a failure (nothing was reserved)
        atualizaEFecha();
        // Rethrown so that the caller still learns of the error after the dialog has been closed.
        throw;
    }
    if (!r.tomados.empty())
        ui::warning(items::mensagemPalletsTomados(r.tomados));
    atualizaEFecha();
}

} // namespace korva::orders
