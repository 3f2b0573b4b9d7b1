#pragma once
// The transshipment manifest detail: a child manifest's carrier, vehicle, crew, plate and
// remarks, the weight and capacity of its load and its orders, and the order selection that
// moves orders onto it. Edits the current row of the master detail's children list.
#include "core/framework/C_DetailGrid2.h"
#include "manifests/transbordo/selecao_transbordo.h"
#include <functional>

class QLabel;
class QTabWidget;

namespace korva::ui {
class DataGrid;
class DataSource;
class DBEdit;
}

namespace korva::manifests {

class TF_Romaneio_Detalhe_Transbordo : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    // `ds` is the master detail's DS_RomaneioTransbordo: every data control is bound to it.
    TF_Romaneio_Detalhe_Transbordo(QWidget* parent, ui::DataSource* ds);

    void FormShow() override;
    void b_montagemClick();
    void DBEditTransportadoraExit();
    void DBEditVeiculoExit();
    void DBEditMotoristaExit();
    void DBEditEntregadorExit();
    void DBE_Entregador2Exit();

    // Input controls usable or locked (an invoiced master without authorised invoices);
    // "&Montagem" also needs `montagemLiberada`.
    void habilitaEdicao(bool habilita);
    void setMontagemLiberada(bool liberada);

    // The master detail's part of the order selection's context (the child, its list row).
    std::function<transbordo::SelecaoTransbordoContexto()> contextoSelecao;

    double old_transportadora = 0;   // the child's carrier when the form was shown

    db::Query* Q_Peso;
    db::Query* Q_Pedido;

private:
    void buildGeral(QWidget* page);
    void buildCarga(QWidget* page);
    void wireSaidas();
    db::Query& filho() const;
    db::Field& fld(const char* name) const;
    bool editando() const;
    bool vazio(const char* campo) const;
    void reabrePeso();
    void reabrePedido();
    void pessoaExit(const char* codigo, const char* nome, bool motorista);

    ui::DataSource* ds_;
    ui::DataSource* DS_Peso;
    ui::DataSource* DS_Pedido;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    ui::DBEdit* DBEditTransportadora;
    ui::DBEdit* DBEditVeiculo;
    ui::DBEdit* DBEditMotorista;
    ui::DBEdit* DBEditEntregador;
    ui::DBEdit* DBE_Entregador2;
    QList<ui::DBEdit*> nomes_;   // the looked-up names and the number: always read-only
    QList<QPair<QLabel*, QString>> totais_;   // the weights shown, by their column of Q_Peso
    ui::DataGrid* DBGrid1;
    QToolButton* b_montagem;
    bool montagemLiberada_ = true;
    TF_Romaneio_Detalhe_Pedido_Transbordo* selecao_ = nullptr;   // created with this form, kept
};

} // namespace korva::manifests
