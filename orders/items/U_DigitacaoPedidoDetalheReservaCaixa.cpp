/*
 * Fills the shared selection dialog with the product's free boxes and turns the ticked rows into
 * reservations for the order item. The constructor gives the base its captions, list statement and
 * filter, then adds the columns and a paged source for the list. Saving asks for confirmation,
 * gathers the ticked rows, reserves them against the item's current record and refreshes the item
 * form before the dialog closes.
 */
#include "orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/reserva_paginas.h"
#include "orders/items/reserva_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"

namespace korva::orders {

TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto* itemForm)
    : ReservaSelecao(itemForm, {QStringLiteral("F_DigitacaoPedidoDetalheReservaCaixa"),
                                QStringLiteral("Detalhe - Seleção de Caixas"), QStringLiteral("&Pesquisar Caixa"),
                                items::sql::caixasLivres(), items::sql::filtroCaixa()})
{
    struct C { const char* campo; const char* legenda; int largura; };
    for (const C& c : {C{"NUMERO_CAIXA", "Caixa", 120}, C{"ID_PALLET", "Pallet", 80}, C{"CAMARA", "Câmara", 160},
                       C{"ENDERECO", "Endereço", 160}, C{"DATA_PRODUCAO", "Data Produção", 130},
                       C{"DATA_VALIDADE", " Data Validade", 110}})
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
    DBGrid1->columnsChanged();
    // a product may have tens of thousands of free boxes: the first screen shows at once
    Q_Selecao->paging.source = std::make_shared<items::PaginasCaixas>();
}

void TF_DigitacaoPedidoDetalheReservaCaixa::B_GravaClick()
{
    if (!ui::confirm(QStringLiteral("Deseja incluir as Caixas selecionados na reserva?")))
        return;
    // Each ticked row contributes lot, pallet and box number; the number stays text while the two
    // ids become integers.
    std::vector<items::sql::CaixaEscolhida> caixas;
    for (int r : selecionados())
        caixas.push_back({valor(r, "ID_LOTE_ENTRADA").toInt64(), valor(r, "ID_PALLET").toInt64(),
                          valor(r, "NUMERO_CAIXA").toString()});
    db::Query& it = *item_->MainTable;
    // A failure reserves nothing and leaves the dialog open.
    const items::sql::ResultadoCaixas r =
        items::sql::reservaCaixas(Q_Selecao->database(), it.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value(),
                                  it.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value(), caixas);
    // The refresh precedes the warning, so the item form is already up to date while the message
    // stands. Boxes reported in tomadas bring a warning but do not keep the dialog open.
    item_->AtualizaDadosReserva();
    if (!r.tomadas.isEmpty())
        ui::warning(items::mensagemCaixasTomadas(r.tomadas));
    B_SairClick();
}

} // namespace korva::orders
