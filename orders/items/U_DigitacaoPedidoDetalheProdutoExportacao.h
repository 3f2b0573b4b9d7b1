#pragma once
// "Detalhe Itens Exportação": one indirect-export reference of an order item (R.E. number,
// inbound invoice, exported quantity) on the item entry's references query. Its save stores the
// reference at once; the invoice is picked from those with a balance of the item's product, and
// a typed one must be among them.
#include "core/framework/C_DetailGrid5.h"
#include "platform/db/value.h"
#include <functional>

class QToolButton;

namespace korva::ui {
class DBEdit;
class DataSource;
} // namespace korva::ui

namespace korva::orders {

class TF_DigitacaoPedidoDetalheProdutoExportacao : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // What the dialog asks of the item entry: the product code typed and the item's key.
    struct Item {
        std::function<QString()> codigoProduto;
        std::function<db::Value()> sequencialItem;
    };
    TF_DigitacaoPedidoDetalheProdutoExportacao(QWidget* owner, ui::DataSource* ds, Item item);
    ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;

    void btnNEClick();
    void DBEditnotaExit();

    ui::DBEdit *DBEditRE, *DBEditnota, *DBEditqtd;
    QToolButton* btnNE;

private:
    db::Value referencia() const;
    Item item_;
};

extern TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao;

} // namespace korva::orders
