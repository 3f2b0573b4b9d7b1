#pragma once
// The group " FIFO / FEFO " of the item entry's "Critério Expedição" tab: the item's shipping
// criteria, the kind radios locked by the first criterion, and the buttons that add, change and
// delete a criterion through its dialog. Criteria are written by their dialog at once, apart
// from the item's own save.
#include "platform/db/query.h"
#include <QWidget>

class QRadioButton;
class QToolButton;

namespace korva::ui {
class DataGrid;
class DataSource;
} // namespace korva::ui

namespace korva::orders {

class TF_DigitacaoPedidoDetalheProduto;

class ShippingCriteriaPanel : public QWidget {
    Q_OBJECT
public:
    ShippingCriteriaPanel(TF_DigitacaoPedidoDetalheProduto& form, QWidget* parent);

    void b_adicionaClick();
    void b_alteraClick();
    void B_ExcluiClick();
    // The radios from the item's criteria, then the grid's columns.
    void ConfiguraCriterioExpedicao();
    void ConfiguraColunasCriterio();
    void AtualizaCriteriosExpedicao();
    // Whether the dialog shows its dates: a date kind is checked.
    bool criterioData() const;

    db::Query* Q_CriterioExpedicao;
    ui::DataSource* DS_CriterioExpedicao;
    QRadioButton *RBDataProducao, *RbDataValidade;
    QToolButton *B_Adiciona, *B_Altera, *B_Exclui;
    ui::DataGrid* DBGrid1;

private:
    db::Query& item() const;
    // The item is saved first (and kept in edit) so that its criteria have an item to belong to.
    void gravaItem();
    // Runs a rule of the buttons: a refusal shows its message, then the action ends.
    void executa(const std::function<void()>& regra);
    // Opens the criterion dialog on a new row or on the current one; released afterwards.
    void abreDialogo(bool novo);
    void Q_CriterioExpedicaoAfterInsert();
    void Q_CriterioExpedicaoBeforePost();

    TF_DigitacaoPedidoDetalheProduto& form_;
    db::UpdateSql Upd_CriterioExpedicao;
};

} // namespace korva::orders
