#pragma once
// Load assembly of one manifest: the orders that may go on it (one by one, from other
// manifests, re-deliveries, a whole delivery sector and city), the load with its totals,
// adding and removing orders.
#include "core/framework/C_Form.h"
#include "manifests/carga/carga_filtro_painel.h"
#include "manifests/carga/carga_listas.h"
#include "manifests/carga/carga_menus.h"
#include "manifests/carga/carga_totais.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

namespace korva::manifests {

class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

// What the screen reads from the manifest detail that shows it.
struct MontagemContexto {
    carga::RomaneioCarga romaneio;
    double numeroRomaneio = 0;              // manifest number of the detail's current order row
    int obrigaHorarioRecebimento = 0;
    db::Query* pesoQuery = nullptr;        // the detail's load totals
    std::function<void()> reabrePeso;       // reopens them
    std::function<void()> ordemCarregamento;   // the loading-order editor (empty: none)
};

class TF_Romaneio_Detalhe_Pedido_Romaneio : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;

    void b_adicionaClick();
    void b_removeClick();
    void b_executaClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void Criterio1Click();
    void Criterio2Click();
    void LookupValor1CloseUp();
    void LookupValor2CloseUp();
    void b_FeriadosClick();
    void B_ItensClick(ui::DataGrid* sender = nullptr);
    void b_ordemClick();
    void PageControl1Change();
    void PageControl2Change();
    void HabilitaBotoes();

    // Set by the detail before every showing.
    std::function<MontagemContexto()> contexto;
    bool permitiAdicionarPedido = true;

    carga::CargaListas* Listas;
    db::Query* Q_VerificaRoteirizacao;
    db::Query* Q_Feriado;
    db::Query* Q_Feriado_Carga;

    QToolButton* B_Itens;
    QToolButton* b_ordem;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    carga::FiltroPainel* GroupBox1;
    QTabWidget* PageControl2;
    QWidget* TabSheet3;
    QWidget* TbS_Reentregas;
    QWidget* TabSheet4;
    ui::DataGrid* cxGrid_Disponiveis;
    ui::DataGrid* cxGrid_Reentregas;
    ui::DataGrid* cxGrid_PedidosMontados;
    ui::DataGrid* cxGrid_PedidosDisponiveis;
    ui::DataGrid* cxGrid_Carga;
    QToolButton* b_adiciona;
    QToolButton* b_remove;
    carga::MenusCarga Menus{};
    carga::TotaisPainel* Totais;

private:
    bool PermiteAlterarCarga();
    void ValidaAlteracaoCarga();
    void wire();
    ui::DataGrid* orderGrid(QWidget* parent, const char* name, db::Query* q, bool carga);
    void placeHorario();
    void showTotals();
    bool abaReentregas() const;
    bool abaMontados() const;

    MontagemContexto ctx_;
    QPointer<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado> feriados_;
    std::vector<int> hidden_;   // rows of the working lists dropped after a link
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio* F_Romaneio_Detalhe_Pedido_Romaneio;

} // namespace korva::manifests
