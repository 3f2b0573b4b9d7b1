#pragma once
// The manifest list: the workbench that the host opens. Lists a company's manifests
// of a period, opens the manifest detail for new and existing manifests, cancels
// manifests with a motive and shows the colour legend.
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/NumEdit.h"
#include "manifests/romaneio_save_chain.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace korva::manifests {

class TF_Romaneio_Detalhe;

class TF_Romaneio : public framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Romaneio(QWidget* parent = nullptr);
    ~TF_Romaneio() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    virtual void B_LocalizaClick();
    virtual void B_LegendaClick();
    virtual void b_RomaneioClick();
    void combo_empresasCloseUp();
    void Q_RomaneioAfterScroll();
    void Q_RomaneioAfterInsert();
    void Q_RomaneioBeforePost();
    void Q_RomaneioBeforeDelete();
    void Q_RomaneioAfterOpen();

    // --- fields -------------------------------------------------------------------
    int flag = 0;
    int OrigemAcesso = 0;
    double vCodEmpresa = 0;
    QDate vDataRomaneio;
    double vSequencialRomaneio = 0;
    double LiberadoNew = 0;
    double LiberadoOld = 0;
    bool Selecionando = false;

    // The company picked in the company box (null when none).
    db::Value empresaSelecionada() const;
    // The picked company's row of Q_Empresa (the query stands on it).
    db::Query& empresa() { return *Q_Empresa; }
    // Registry check used when a manifest is released (the save chain's step).
    RegistryCheckFactory registryCheckFactory;

    // --- components -----------------------------------------------------------------
    db::Query* Q_Romaneio;
    db::UpdateSql Upd_Romaneio;
    ui::DataSource* DS_Romaneio;
    db::Query* Q_Empresa;
    QComboBox* combo_empresas;
    QTabWidget* PageControl1;
    QWidget* TabRomaneios;
    QDateEdit* DataInicial;
    QDateEdit* DataFinal;
    framework::TNumEdit* NumEdit1;
    QToolButton* b_Romaneio;
    QRadioButton* RB_Ativos;
    QRadioButton* RB_Cancelados;
    ui::DataGrid* grdRomaneio;
    QToolButton* B_Localiza;
    QToolButton* B_Legenda;
    TF_Romaneio_Detalhe* F_Romaneio_Detalhe = nullptr;

private:
    void reopenList();
    void selectEmpresa(const db::Value& codigo);
    void applyCompanyColumns();
    void LocalizaRomaneioPlanejado() {}
    bool showing_ = false;
};

extern TF_Romaneio* F_Romaneio;

// Shows the four states of the list with their colours.
class TF_Romaneio_Legenda : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Legenda(QWidget* parent = nullptr);
};

} // namespace korva::manifests
