#pragma once
// The manifest detail: header, carrier, vehicle and crew, release for invoicing or
// dispatch, the load's orders and totals and the truck's weighing. Edits the list
// form's cached manifest row and saves it through the record-form transaction.
#include "core/framework/C_DetailGrid2.h"
#include "manifests/romaneio_save_chain.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace korva::manifests {

class TF_Romaneio;

// Two or three radio buttons bound to a text column.
class FieldRadio : public QGroupBox {
    Q_OBJECT
public:
    FieldRadio(const QString& name, const QString& caption, const QList<QPair<QString, QString>>& items,
               QWidget* parent);
    void bind(ui::DataSource* ds, const QString& field);
    void refresh();
    QString value() const;
    int itemIndex() const;
    QRadioButton* button(int i) const { return buttons_[i]; }
    std::function<void()> onClick;

private:
    QPointer<ui::DataSource> ds_;
    QString field_;
    QList<QRadioButton*> buttons_;
    QStringList values_;
    bool loading_ = false;
};

class TF_Romaneio_Detalhe : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_Romaneio_Detalhe(QWidget* parent, TF_Romaneio* lista);

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void FormKeyPress(QChar& key) override;
    void DBCheckBox1Click();
    void LBLMotivoClick();
    void DBEdit2Exit();
    // Closing the date picker of "Data": the picked day with the current time of day.
    void DBDateEdit1PropertiesCloseUp(const QDate& dia);
    void recuperarTopComponentes();
    void restaurarTopComponentes();

    // What the save checks read from this form.
    void fillSaveContext(RomaneioSaveContext& ctx);

    // --- fields ---------------------------------------------------------------------
    bool novo = false;
    double v_ordem_carregamento_romaneio = 0;
    double v_obriga_inf_horario_recebimento = 0;
    double V_HoraSaidaFaturamento = 0;
    double numero_romaneio = 0;
    // Design positions of the controls that move up without the fiscal seal.
    int Label35_Top = 0, Label36_Top = 0, Label7_Top = 0, Label16_Top = 0, Label5_Top = 0, Label22_Top = 0;
    int DBEdit14_Top = 0, DBEdit16_Top = 0, DBEdit15_Top = 0, DBEdit3_Top = 0, DBEdit7_Top = 0;
    int DBText8_Top = 0, DBMemo1_Top = 0, DBMemo2_Top = 0, GBExpedicao_Top = 0;

    // --- components -----------------------------------------------------------------
    ui::DataSource* DS_Romaneio;
    QFrame* Panel1;
    QLabel* DBText3;
    ui::DBEdit* DBDateEdit1;
    QToolButton* DBDateEdit1Calendario;
    QLabel* LabelDataRemessa;
    ui::DBEdit* DBDateEdit2;
    QTimeEdit* Edt_HoraSaida;
    ui::DBEdit* DBDateEdit3;
    QTimeEdit* Edt_HoraSaidaSimples;
    QLabel* LabelCarregamento;
    ui::DBEdit* DBEditCarregamento;
    ui::DBCheckBox* DBCheckBox1;
    ui::DBCheckBox* chk_Transbordo;
    QFrame* Panel2;
    ui::DBCheckBox* DBCheckBox2;
    QGroupBox* GBX_CancelamentoRomaneio;
    QLabel* LBL_Situacao;
    QLabel* LBL_Usuario;
    QLabel* LBL_Data;
    QLabel* LBLMotivo;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    ui::DBEdit* DBEdit2;
    ui::DBEdit* DBText_Transportadora;
    FieldRadio* radio_transporte;
    ui::DBEdit* DBEdit4;
    ui::DBEdit* DBText_Veiculo;
    ui::DBEdit* DBEdit1;
    ui::DBLookupCombo* cmbUF;
    ui::DBEdit* DBEdit_Carreta1;
    ui::DBEdit* DBEdit_Carreta2;
    ui::DBEdit* DBEdit5;
    ui::DBEdit* DBText_Motorista;
    ui::DBEdit* DBEdit6;
    ui::DBEdit* DBText_Entregador;
    ui::DBEdit* DBE_Entregador2;
    ui::DBEdit* DBText_Entregador2;
    ui::DBEdit* DBEdit7;
    ui::DBEdit* DBEdit8;
    ui::DBEdit* DBEdit13;
    QLabel* LabelPedidoCTe;
    ui::DBEdit* edtPedidoCTe;
    QLabel* LabelLacre;
    ui::DBEdit* DBEdit9;
    QWidget* PanelSelo;
    QLabel* LabelEmbarcacao;
    QLabel* LabelRegiao;
    ui::DBEdit* DBText8;
    QLabel* LabelObservacoes;
    QLabel* LabelObservacoesNota;
    QGroupBox* GBExpedicao;
    QLabel* LabelSeloFiscal;
    ui::DBEdit* DBEditSeloNumero;
    ui::DBEdit* DBEditSeloDigito;
    QLabel* LabelSerie;
    ui::DBEdit* DBEditSeloSerie;
    ui::DBEdit* DBEditEmbarcacao;
    ui::DBLookupCombo* dblkModalidadeFrete;
    QLabel* LabelTipoOperacao;
    ui::DBLookupCombo* cmbTipoOperacaoTransportadora;
    FieldRadio* cxDBRGLocalExpedicao;
    ui::DBEdit* DBELocalExpedicao;
    ui::DBMemo* DBMemo1;
    ui::DBMemo* DBMemo2;
    QFrame* Panel5;
    QLabel* LBL_PesoBruto;
    QLabel* LBL_PesoBalancao;

    ui::DataGrid* grdCarga;
    QLabel* LBL_Bruto;
    QLabel* LBL_Capacidade;
    QLabel* LBL_Disponivel;
    QLabel* LBL_Volume;
    QLabel* LBL_CapacidadeM3;
    QLabel* LBL_DisponivelM3;

    db::Query* Q_Peso;
    db::Query* Q_Pesagem;
    db::Query* Q_Pedido;
    db::Query* Q_UF;
    db::Query* Q_ModalidadePadrao;
    db::Query* Q_TipoOperacaoTransportadora;

private:
    db::Query& row() const;
    db::Field& fld(const char* name) const;
    bool editing() const;
    void clearLoad();
    void reopenPeso();
    void comparePesagem();
    void applyFreteLetra();
    void refreshHeader();
    void writeTime(QTimeEdit* e, const char* column);
    void readTime(QTimeEdit* e, const char* column);
    QWidget* controlNamed(const QString& name) const;
    bool releaseTicked() const;
    void showPedidoCTe(bool on);
    void arrangeOrderColumns();
    void applyViewMode();
    std::vector<std::pair<QWidget*, int*>> topControls();

    TF_Romaneio* lista_;
    bool loadingTimes_ = false;
};

extern TF_Romaneio_Detalhe* F_Romaneio_Detalhe;

} // namespace korva::manifests
