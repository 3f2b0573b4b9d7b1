#pragma once
// The manifest detail: header, carrier, vehicle and crew, release for invoicing or
// dispatch, the load's orders and totals and the truck's weighing. Edits the list
// form's cached manifest row and saves it through the record-form transaction. What it
// shows at each showing is decided by romaneio_detalhe_rules; this form lays out the
// controls and applies those decisions.
#include "core/framework/C_DetailGrid2.h"
#include "manifests/arquivo_armazem_rules.h"
#include "manifests/romaneio_detalhe_rules.h"
#include "manifests/romaneio_link.h"
#include "manifests/romaneio_save_chain.h"
#include <memory>

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTimeEdit;

namespace korva::ui {
class DataGrid;
class DataSource;
class DBEdit;
class DBCheckBox;
class DBLookupCombo;
class DBMemo;
class FieldRadio;
}

namespace korva::manifests::monitoring {
class MonitoringTab;
class TraceabilityTab;
}

namespace korva::manifests {

class TF_Romaneio_Detalhe_Pedido_Romaneio;
class TF_Romaneio_Detalhe_Transbordos;
class TF_Romaneio_Detalhe_Transbordo;
class TF_Romaneio_Detalhe_Certificados;

class TF_Romaneio_Detalhe : public framework::TF_DetailGrid2, public RomaneioDetalhe {
    Q_OBJECT
public:
    TF_Romaneio_Detalhe(QWidget* parent, RomaneioLista* lista);

    void FormCreate() override;
    void FormShow() override;
    void B_NovoClick() override;
    void FormKeyPress(QChar& key) override;
    void Grava() override;
    // Transshipment children and certificates (U_Romaneio_Detalhe_transbordo.cpp).
    void chk_TransbordoClick();
    void b_incluitransbordoClick();
    void b_alteratransbordoClick();
    void DBCheckBox1Click();
    void LBLMotivoClick();
    void cxDBRGLocalExpedicaoClick();
    void DBEdit2Exit();
    void saiTransportadora(bool reabrePeso);
    // Closing the date picker of "Data": the picked day with the current time of day.
    void DBDateEdit1PropertiesCloseUp(const QDate& dia);
    // Load assembly of the manifest (U_Romaneio_Detalhe_montagem.cpp).
    void B_MontagemCargaClick();
    // The orders of the load (U_Romaneio_Detalhe_pedidos.cpp).
    void B_DetalhesCargaClick();
    void B_RemoverPedidoClick();
    void B_AdiantarOrdemCarregamentoClick();
    void B_RetardarOrdemCarregamentoClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // Refills the IN-list of the manifest and its children and reopens the orders.
    void atualizarPedidos();
    // The warehouse file and its e-mail (U_Romaneio_Detalhe_arquivo.cpp).
    void B_SalvarArquivoClick();
    void B_EnviarArquivoClick();
    bool carregarDadosEmail(TEmail& email);
    void enviarArquivoEmail();

    // Runs after each commit of the record form, inside its transaction.
    void setCommitHook(std::function<void(CommitKind)> hook) { commitHook_ = std::move(hook); }

    // --- RomaneioDetalhe --------------------------------------------------------------
    void abrirNovo(const AberturaDetalhe& lido) override;
    void abrirExistente(const AberturaDetalhe& lido, std::optional<bool> cabecalhoLiberado) override;
    void fillSaveContext(RomaneioSaveContext& ctx) override;
    void liberaPedidos(std::optional<bool> liberados) override;

private:
    // Layout (U_Romaneio_Detalhe_layout.cpp).
    void buildHeader();
    void buildGeral();
    void buildSealBlock(QFormLayout* geral);
    void buildCarga();
    // The monitoring and traceability pages (U_Romaneio_Detalhe_integracoes.cpp).
    void buildIntegracoes();
    void buildTransbordo();
    void exibeTransbordo(const ExibicaoDetalhe& e);
    void criaTransbordo();
    void checaFilho();
    void aposGravarFilho();
    void habilitaTransbordo(std::optional<bool> cabecalhoLiberado);
    void exibeIntegracoes();
    void exibeSafeTrace();
    void PageControl1Change();
    void wireHandlers();
    void wireLookups();
    void buildMontagem(QBoxLayout* carga);
    void buildArquivo(QBoxLayout* expedicao);
    void atualizaBotoesArquivo();
    qint64 numeroRomaneio() const;
    void criaMontagem();
    // Header lookups (U_Romaneio_Detalhe_cabecalho.cpp).
    void wirePesquisas();
    void pesquisa(const char* botao, const char* edit, const std::function<void()>& fn);
    void recusa(const RomaneioRefusal& r);
    void DBEdit4Exit();
    void funcionarioExit(const char* codigo, const char* nome, bool motorista, const char* edit);
    void edt_SetorEntregaExit();
    void DBEdit8Exit();
    void DBEdit13Exit();
    void edtPedidoCTeExit();
    void DBELocalExpedicaoExit();
    void pesquisaPalavra(const QString& sql, int resultado, const char* campo, const std::function<void()>& saida);
    void pesquisa5(const QString& sql, int resultado, int coluna, const char* campo, const std::function<void()>& saida,
                   const db::Params& params = {});
    db::Value veiculoAoEntrar_;
    void habilitaMontagem(std::optional<bool> cabecalhoLiberado);
    // The orders' buttons, ticks and legend (U_Romaneio_Detalhe_pedidos.cpp).
    void buildPedidos(QBoxLayout* botoes, QBoxLayout* carga);
    void configuraPedidos();
    void habilitaPedidos();
    void mostraColunaExpedir();
    void marcaPedidos(const std::function<int(int)>& valor);
    void marcarTodosPedidos(int valor);
    void inverterSelecaoPedidos();
    void removerPedidosMarcados(qint64 motivo);
    void removerTodosPedidos(qint64 motivo);
    void moverOrdem(bool adianta);
    bool romaneioCancelado() const;
    qint64 romaneioDoPedido() const;

    // Showing steps.
    DetalheLinha linhaAtual(bool temFilhos) const;
    void prepareRow();
    bool fillInList();
    void applyExibicao(const ExibicaoDetalhe& e);
    void applyLiberacao(const CaixaLiberacao& c);
    void applySealBlock(const ExibicaoDetalhe& e);
    void applyViewMode();
    void reopenLists();
    void arrangeOrderColumns(const ExibicaoDetalhe& e);
    QString assinaturaColunas(const ExibicaoDetalhe& e) const;

    db::Query& row() const;
    db::Field& fld(const char* name) const;
    bool editing() const;
    void clearLoad();
    void reopenPeso();
    void comparePesagem();
    void applyFreteLetra();
    void refreshHeader();
    void writeTime(QTimeEdit* e, const char* column);
    void readTime(QTimeEdit* e, const char* column, const char* dateColumn);
    bool releaseTicked() const;
    bool transbordoOferecido() const;
    void showPedidoCTe(bool on);
    QColor fundo(Fundo f) const;

    RomaneioLista* lista_;
    ui::DataSource* ds_;
    DetalheAjustes ajustes_;
    std::optional<DetalheAjustes> ajustesLidos_;   // read by the list for the coming showing
    std::function<void(CommitKind)> commitHook_;
    bool loadingTimes_ = false;
    mutable std::optional<bool> campoSetor_;
    QString colunasArranjadas_;                 // assinaturaColunas() after the last arrangement
    bool arranjoFeito_ = false;                 // the orders grid's columns were arranged once   // the form has a field for the delivery sector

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
    monitoring::MonitoringTab* tabMonitoramento;
    TF_Romaneio_Detalhe_Transbordos* tabTransbordo = nullptr;
    TF_Romaneio_Detalhe_Certificados* tabCertificados = nullptr;
    // The children's record form; a window of its own, so this form's controls are only its own.
    TF_Romaneio_Detalhe_Transbordo* F_Romaneio_Detalhe_Transbordo = nullptr;
    monitoring::TraceabilityTab* tabSafeTrace;
    ui::DBEdit* DBEdit2;
    ui::FieldRadio* radio_transporte;
    ui::DBEdit* DBEdit4;
    ui::DBEdit* DBEdit1;
    ui::DBLookupCombo* cmbUF;
    ui::DBEdit* DBEdit5;
    ui::DBEdit* DBEdit6;
    ui::DBEdit* DBE_Entregador2;
    ui::DBEdit* DBEdit7;
    ui::DBEdit* DBEdit8;
    QLabel* LabelPedidoCTe;
    ui::DBEdit* edtPedidoCTe;
    QLabel* LabelLacre;
    ui::DBEdit* DBEdit9;
    QWidget* PanelSelo;
    QFormLayout* seloLayout_;
    QWidget* seloRow_;
    ui::DBEdit* DBEditEmbarcacao;
    ui::DBLookupCombo* dblkModalidadeFrete;
    QLabel* LabelTipoOperacao;
    ui::DBLookupCombo* cmbTipoOperacaoTransportadora;
    ui::FieldRadio* cxDBRGLocalExpedicao;
    ui::DBEdit* DBELocalExpedicao;
    QToolButton* B_SalvarArquivo;
    QToolButton* B_EnviarArquivo;
    QFrame* Panel5;
    QLabel* LBL_PesoBruto;
    QLabel* LBL_PesoBalancao;

    ui::DataGrid* grdCarga;
    QToolButton* B_MontagemCarga;
    QToolButton* B_DetalhesCarga;
    QToolButton* B_RemoverPedido;
    QToolButton* B_AdiantarOrdemCarregamento;
    QToolButton* B_RetardarOrdemCarregamento;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QGroupBox* Legenda;
    std::unique_ptr<db::UpdateSql> uptPedido_;
    std::optional<bool> pedidosLiberados_;
    QAction* Adiciona1;
    TF_Romaneio_Detalhe_Pedido_Romaneio* montagem_ = nullptr;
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
};

} // namespace korva::manifests
