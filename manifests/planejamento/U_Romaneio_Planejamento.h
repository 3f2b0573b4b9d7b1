#pragma once
// The tab "Planejamento do Dia" of the manifest list: delivery sectors with their waiting
// orders on the left, the manifests of the base date and the orders of one of them on the
// right. Every change is written at once.
#include "manifests/planejamento/planejamento_rules.h"
#include "platform/db/query.h"
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace korva::ui {
class DataGrid;
class IdlePages;
class DataSource;
class DBMemo;
}

namespace korva::manifests {

class TF_Romaneio_Planejamento : public QWidget {
    Q_OBJECT
public:
    // `empresa` gives the company in the list form's company box.
    TF_Romaneio_Planejamento(QWidget* parent, std::function<qint64()> empresa);

    // --- handlers -------------------------------------------------------------------
    void PageControl1Change();            // the tab is entered
    void B_LocalizaClick();               // "&Localiza" of the list while the tab shows
    void edtplanDataBaseExit();
    void ckbplanDataEntregaClick();
    void edtplanDataEntregaFinalExit();
    void rgdplanFiltroSetorEntregaPropertiesChange();
    void rgdFiltroIdentificarClientesClick();
    void cxPageControl1Change();
    void cxGridPlanRomaneioDBTVCellDblClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void btnAdicionarRomaneioClick();
    void btnAdicionarPedidosRomaneioClick();
    void btnRemoverPedidosRomaneioClick();
    void btnAdiantaOrdemPedidoClick();
    void btnAtrasaOrdemPedidoClick();

    // The current planned manifest (number and day), none when the list is empty.
    struct Planejado {
        qint64 numero = 0;
        QDate data;
    };
    std::optional<Planejado> romaneioPlanejado() const;

    db::Query* Q_SetorEntrega;
    // The waiting orders come a page of orders at a time: the first screen at once, the other
    // pages while the window waits (and at once where the whole list is meant: the selection
    // buttons and ">" walk every row).
    db::Query* Q_PedidoDisponivel;
    int tamanhoPagina = 200;
    ui::IdlePages* PaginasPedidoDisponivel;
    db::Query* Q_RomaneioPlanejado;
    db::Query* Q_PedidoRomaneioPlanejado;

private:
    void buildFilters(QVBoxLayout* page);
    QWidget* buildLeft();
    QWidget* buildRight();
    void buildPedidos();
    void buildSelection(QWidget* parent, QVBoxLayout* l, const char* prefix, db::Query* q);
    void wire();
    void bindEntrega(db::Query& q);
    void AbreSetoresEntrega();
    void AbrePedidosDisponiveis();
    void AbreRomaneiosPlanejados();
    void AbrePedidosRomaneioPlanejado();
    void AtualizaPedidosRomaneioPlanejado();
    void MarcaSelecao(db::Query& q, planejamento::ModoSelecao modo);
    void showPlanejadoHeader();
    void setFormats();

    std::function<qint64()> empresa_;
    bool Selecionando = false;
    bool dataBaseDefinida_ = false;
    db::UpdateSql UPD_RomaneioPlanejado;

    QDateEdit* edtplanDataBase;
    QCheckBox* ckbplanDataEntrega;
    QDateEdit* edtplanDataEntregaInicial;
    QDateEdit* edtplanDataEntregaFinal;
    QRadioButton* rbSetorComPedidos;
    QRadioButton* rbSetorTodos;
    QRadioButton* rbClienteFantasia;
    QRadioButton* rbClienteRazao;
    ui::DataGrid* cxGridPlanSetorEntrega;
    ui::DataGrid* cxGridPlanPedido;
    ui::DataGrid* cxGridPlanRomaneio;
    ui::DataGrid* cxGridPlanPedidoRomaneio = nullptr;
    ui::DataSource* DS_RomaneioPlanejado;
    ui::DBMemo* memoObservacoes;
    QTabWidget* cxPageControl1;
    QWidget* cxTabRomaneios;
    QWidget* cxTabPedidos;
    QLabel* lblRomaneio = nullptr;
    QLabel* lblObservacoes = nullptr;
    QToolButton* btnAdicionarRomaneio;
    QToolButton* btnAdicionarPedidosRomaneio;
    QToolButton* btnRemoverPedidosRomaneio;
    QToolButton* btnAdiantaOrdemPedido = nullptr;
    QToolButton* btnAtrasaOrdemPedido = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
};

} // namespace korva::manifests
