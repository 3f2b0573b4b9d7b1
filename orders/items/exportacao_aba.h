#pragma once
// The item entry's "Exportação" tab: the product, the item's quantity in kilos or units, the
// drawback number and, for an indirect export, the references to the inbound invoices whose
// goods the item exports, with the buttons that add, change and delete them through their dialog.
#include "orders/items/exportacao_sql.h"
#include <QObject>
#include <memory>

class QGroupBox;
class QLabel;
class QToolButton;

namespace korva::ui {
class DataGrid;
class DataSource;
} // namespace korva::ui

namespace korva::orders {

class TF_DigitacaoPedidoDetalhe;
class TF_DigitacaoPedidoDetalheProduto;
class TF_DigitacaoPedidoDetalheProdutoExportacao;

class IndirectExportTab : public QObject {
    Q_OBJECT
public:
    // Fills the form's TabSheetExport (its Panel5expindireta holds the buttons); the order and
    // its item are the detail's.
    IndirectExportTab(TF_DigitacaoPedidoDetalheProduto& form, TF_DigitacaoPedidoDetalhe& detalhe);
    ~IndirectExportTab() override;

    // The configuration and the order's category, read once per showing of the form.
    void leConfiguracao();
    void ConfiguraAbaExportacao();
    void PageControl1Change();
    void btnincluiNEEXPClick();
    void btnAlteraItemExpClick();
    void btnexcluiItemExpClick();
    void validaQuantidadeExpIndireta();
    // The tab and its references show.
    bool referenciasVisiveis() const;

    db::Query* Q_ItemPedidoExportacao;
    ui::DataSource* DS_ItemPedidoExportacao;
    QGroupBox* gbExportacaoIndireta;
    ui::DataGrid* DBGridExportacao;
    QLabel *lblQuantExpt, *lblpesoexpr;
    QToolButton *btnincluiNEEXP, *btnAlteraItemExp, *btnexcluiItemExp;
    TF_DigitacaoPedidoDetalheProdutoExportacao* dialogo = nullptr;

private:
    db::Query& item() const;
    db::Value campoItem(const char* nome) const;
    void gravaItem();
    void reabre();
    // The unit's weight when the item has no average (saved first, counted in units).
    double pesoSemMedia();
    void Q_ItemPedidoExportacaoAfterInsert();
    void Q_ItemPedidoExportacaoBeforePost();

    TF_DigitacaoPedidoDetalheProduto& form_;
    TF_DigitacaoPedidoDetalhe& detalhe_;
    db::UpdateSql Upd_ItemPedidoExportacao;
    items::sql::ConfiguracaoExportacao configuracao_;
};

} // namespace korva::orders
