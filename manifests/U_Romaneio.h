#pragma once
// The manifest list: the workbench that the host opens. Lists a company's manifests
// of a period, opens the manifest detail for new and existing manifests, cancels
// manifests with a motive and shows the colour legend.
#include "core/framework/C_EntryGrid2.h"
#include "manifests/romaneio_link.h"
#include "manifests/romaneio_save_chain.h"
#include "platform/db/query.h"

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace korva::framework {
class TNumEdit;
}
namespace korva::ui {
class DataGrid;
class DataSource;
}

namespace korva::manifests {

class TF_Romaneio_Detalhe;
class TF_Romaneio_Planejamento;

class TF_Romaneio : public framework::TF_EntryGrid2, public RomaneioLista {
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
    void B_LocalizaClick();
    void B_LegendaClick();
    void b_RomaneioClick();
    void combo_empresasCloseUp();
    void Q_RomaneioAfterScroll();
    void Q_RomaneioAfterInsert();
    void Q_RomaneioBeforePost();
    void Q_RomaneioBeforeDelete();
    void Q_RomaneioAfterOpen();
    void PageControl1Change();

    // Opens the workbench on one manifest (company, day and number) for viewing.
    void setPreset(const RomaneioPreset& preset);
    // The registry check that a release of a manifest runs.
    void setRegistryCheck(RegistryCheckFactory factory) { registryCheckFactory_ = std::move(factory); }
    ReleaseMarkers releaseMarkers() const { return liberado_; }

    // --- RomaneioLista --------------------------------------------------------------
    db::Query& romaneio() override { return *Q_Romaneio; }
    ui::DataSource* romaneioSource() override { return DS_Romaneio; }
    EmpresaRomaneio empresaSelecionada() const override;
    Abertura abertura() const override { return abertura_; }
    OrigemAcesso origemAcesso() const override { return origemAcesso_; }
    void setReleaseMarkers(const ReleaseMarkers& m) override { liberado_ = m; }
    void setReleaseNow(bool ticked) override { liberado_.now = ticked; }

private:
    void buildFilters(QVBoxLayout* page);
    void buildGrid(QVBoxLayout* page);
    void wireHandlers();
    db::Value codigoEmpresa() const;
    void reopenList();
    void bindFilter();
    void selectEmpresa(const db::Value& codigo);
    void applyCompanyColumns();
    [[noreturn]] void refuseLinked(qint64 numero);
    bool planejamentoVisivel() const;
    void LocalizaRomaneioPlanejado();
    AberturaDetalhe leAbertura();

    db::Query* Q_Romaneio;
    db::UpdateSql Upd_Romaneio;
    ui::DataSource* DS_Romaneio;
    db::Query* Q_Empresa;
    QComboBox* combo_empresas;
    QTabWidget* PageControl1;
    QWidget* TabRomaneios;
    TF_Romaneio_Planejamento* TabPlanejamento;
    QDateEdit* DataInicial;
    QDateEdit* DataFinal;
    framework::TNumEdit* NumEdit1;
    QToolButton* b_Romaneio;
    QRadioButton* RB_Ativos;
    QRadioButton* RB_Cancelados;
    ui::DataGrid* grdRomaneio;
    QToolButton* B_Localiza;
    QToolButton* B_Legenda;
    TF_Romaneio_Detalhe* detalhe_ = nullptr;

    Abertura abertura_ = Abertura::Nenhuma;
    OrigemAcesso origemAcesso_ = OrigemAcesso::Lista;
    RomaneioPreset preset_;
    // What the list read for the opening under way, handed to the detail.
    std::optional<AberturaDetalhe> abrindo_;
    ReleaseMarkers liberado_;
    RegistryCheckFactory registryCheckFactory_;
};

extern TF_Romaneio* F_Romaneio;

// Shows the four states of the list with their colours.
class TF_Romaneio_Legenda : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Legenda(QWidget* parent = nullptr);
};

} // namespace korva::manifests
