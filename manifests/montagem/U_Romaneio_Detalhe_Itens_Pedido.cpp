/*
 * Shows the items of one order in a read-only grid. The constructor prepares the query, columns
 * and row colours but opens nothing; abre() then sets the order number and opens the query, whose
 * afterOpen hook applies the number formats. The same form can show another order by calling
 * abre() again.
 */
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "core/framework/C_EntryGrid2.h"
#include "manifests/montagem/montagem_sql.h"

namespace korva::manifests {

TF_Romaneio_Detalhe_Itens_Pedido::TF_Romaneio_Detalhe_Itens_Pedido(QWidget* parent) : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Itens_Pedido"));
    setWindowTitle(QStringLiteral("Itens Pedido"));
    resize(940, 420);
    Q_Itens_Pedido = new db::Query(this);
    Q_Itens_Pedido->setObjectName(QStringLiteral("Q_Itens_Pedido"));
    Q_Itens_Pedido->setSql(montagem::itensPedidoSql());
    Q_Itens_Pedido->afterOpen = [this](db::Query&) { Q_Itens_PedidoAfterOpen(); };
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Q_Itens_Pedido);
    DBGrid1->setReadOnly(true);
    // Field names are plain ASCII, read as Latin-1; the captions carry accents, so they are read
    // as UTF-8.
    for (auto [f, c, w] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"CODIGO_PRODUTO", "Código", 60}, {"DESCRICAO", "Produto", 345}, {"CODIGO_UNIDADE_MEDIDA", "UN", 25},
             {"QUANTIDADE", "Quantidade", 73}, {"QUANTIDADE_FATURAR", "Qtde. Faturar", 73},
             {"QUANTIDADE_CORTE", "Qtde. Corte", 73}, {"VALOR_TOTAL", "Valor", 80},
             {"VALOR_TOTAL_FATURAR", "Valor Faturar", 80}, {"VALOR_TOTAL_CORTE", "Valor Corte", 80}})
        DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), w);
    // "Qtde. Faturar" on the info background, "Valor Faturar" on money green.
    DBGrid1->column(DBGrid1->columnIndex(QStringLiteral("QUANTIDADE_FATURAR"))).background = QColor(0xFF, 0xFF, 0xE1);
    // The column is found by field name, so reordering the table above does not tint the wrong
    // one.
    DBGrid1->column(DBGrid1->columnIndex(QStringLiteral("VALOR_TOTAL_FATURAR"))).background = QColor(0xC0, 0xDC, 0xC0);
    DBGrid1->columnsChanged();
    // A cut item (quantity to invoice other than the quantity) is drawn in red.
    DBGrid1->rowStyle = [this](int row, ui::RowStyle& s) {
        // Reads the row being painted, not the query's current record, since the grid draws rows
        // other than the focused one.
        const db::Value q = Q_Itens_Pedido->valueAt(row, Q_Itens_Pedido->fieldByName(QStringLiteral("QUANTIDADE")).index());
        const db::Value f =
            Q_Itens_Pedido->valueAt(row, Q_Itens_Pedido->fieldByName(QStringLiteral("QUANTIDADE_FATURAR")).index());
        // With 10 ordered, 8 to invoice gives red and 10 gives black; 12 would be red too, as any
        // difference counts.
        s.foreground = q.toDouble() != f.toDouble() ? QColor(Qt::red) : QColor(Qt::black);
    };
    connect(DBGrid1, &ui::DataGrid::titleClicked, this, [this](int c) { framework::OrdenaPorColuna(DBGrid1, c); });
    body()->addWidget(DBGrid1, 1);
}

void TF_Romaneio_Detalhe_Itens_Pedido::abre(double sequencialPedido)
{
    // Closed first, so that open() reads again with the new parameter.
    Q_Itens_Pedido->close();
    // The cast drops any fraction: 1234.0 is bound as the integer 1234.
    Q_Itens_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(qint64(sequencialPedido)));
    Q_Itens_Pedido->open();
}

void TF_Romaneio_Detalhe_Itens_Pedido::Q_Itens_PedidoAfterOpen()
{
    for (const char* f : {"QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_CORTE"})
        Q_Itens_Pedido->fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral(",0.000");
    for (const char* f : {"VALOR_TOTAL", "VALOR_TOTAL_FATURAR", "VALOR_TOTAL_CORTE"})
        Q_Itens_Pedido->fieldByName(QString::fromLatin1(f)).displayFormat = QStringLiteral(",0.00");
}

} // namespace korva::manifests
