#pragma once
// The order list ("Digitação Pedido Venda"): the sales orders of one company by period,
// search field and situation; owner of the order being created or changed, which the order
// detail edits. Also the object the manifest dialogs read and call back while it stays open
// behind them, and the list the manifest detail uses unshown to open one order.
#include "core/framework/C_EntryGrid5.h"
#include "platform/db/query.h"
#include <QDateTime>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korva::core { class TF_SEFAZ; }

namespace korva::orders {

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedido : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedido(QWidget* parent = nullptr);
    ~TF_DigitacaoPedido() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_LocalizaClick() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_CarregamentoClick();
    // Prints the marked orders, or the focused one, through the print-parameter form.
    void B_PrintClick() override;
    // "Est&oque": the stock balance of the list's day, region or team.
    void B_Pesquisa_PrincipalClick();
    // Cancelling and moving the focused order.
    void B_CancelaClick();
    void Cancela_Pedido(double pedido);
    void ReabrePedidos();
    void B_MoverPedidoClick();
    void ComboEmpresaCloseUp();
    void ComboPeriodoCloseUp();
    void ComboCampoCloseUp();
    void Word_SearchChange();
    void Word_SearchEnter();
    void Word_SearchExit();
    void Word_SearchKeyDown();
    void situacaoClick(int box);
    void cbSituacoesClick();
    void cxButton1Click();
    void view_PedidoCellDblClick();
    void view_PedidoFocusedRecordChanged();
    void MainTableAfterOpen(db::Query& q) override;
    void Q_EmpresaAfterOpen();
    void Q_EmpresaAfterScroll();
    void MainTableAfterPost(db::Query& q) override;
    void MainTableAfterInsert();
    // The order header's save chain (skipped while a ticked selection is posted).
    void MainTableBeforePost(db::Query& q);
    void MainTableAfterCancel();
    void MainTableBeforeDelete();
    void DefineSelecaoTodos(int valor);
    void InverteSelecao();
    int ContaSelecionados() const;
    // The list is read a page of orders at a time: the first page at the search, the rest
    // while the window waits (lePaginaSeguinte) or at once where the whole list is meant.
    // Every order of the search is read (totals, footers and items of the whole list).
    bool listaCompleta() const;
    void leRestante();
    // Orders per page (the first one is what the search shows at once).
    int tamanhoPagina = 200;
    // How many orders the list shows (an order with several invoices has a row for each).
    int pedidosListados() const;
    void btnExportaExcelClick();
    void b_ExpandirClick();
    void b_RetrairClick();
    // The search buttons of the client, sales-team and region panels: a code picked in the
    // search dialog goes into the search text and names itself in the panel's label.
    void btnPesquisaClienteClick();
    void btnPesqEquipeVendasClick();
    void btnPesqRegiaoVendaClick();

    // --- services to the manifest dialogs ---------------------------------------------
    // The search text for "Equipe de Venda" (item 5), else "0" (every team).
    QString EqpVenda() const;
    // The search text for "Região de Venda" (item 6) when not empty, else "0" (every region).
    QString RegVenda() const;
    // One freight modality per manifest, when the company asks for it.
    bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
    // A client with overdue debts joins a manifest only with a permitted user's confirmation;
    // on success the user and time of the inclusion are kept for the caller.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);

    // --- operations -----------------------------------------------------------------
    void BuscaPermissaoUsuario();
    // Reopens the company's parameters (Q_Parametros) and the user's permission row.
    void reloadCompany();
    void Registra_Log_Korva(QString& log, const QString& action, const QString& form);
    void visualizaPedido(bool ativa);
    struct TRetornoPedido {
        qint64 idRoteirizador = 0, idRoteirizadorPedido = 0;
    };
    TRetornoPedido verificaPedidoTemRoteirizador(qint64 codigoEmpresa, qint64 pedido);
    void excluiPedidoRoteirizador(qint64 codigoEmpresa, qint64 idRoteirizadorPedido);
    void excluiIntegracao(qint64 codigoEmpresa, qint64 sequencialPedido);
    void excluiPedido(qint64 codigoEmpresa, qint64 sequencialPedido);
    void MarcaOrigemRefaturamento(db::Query& pedido);
    void setFiltroDigitacaoPedido(const QString& tipo) { vFiltro_digitacao_pedido = tipo; }
    // The company chosen in the company box.
    qint64 empresaAtual() const;
    // The detail's view-only state (a consultation or visualizaPedido).
    bool somenteVisualizacao() const;

    // --- warnings of a new order, reserved invoice number, tax registry ------------------
    void verificaPedidoPedentes();
    void verificaPedidoEntregaFutura();
    void geraRegistroNumeroReservado();
    // "H" enabled, "B" not enabled, "N" not queried (a failure never stops the save).
    QString ConsultaSituacaoSefazCliente(double codigoEmpresa, double codigoCliente);
    void ConsultaClienteNotaRemessaSituacaoSEFAZ();
    void GravaOcorrenciaConsultaSefaz(const QString& cnpj, const QStringList& documento, double codigoCliente);
    void GravaBloqueioInativoSefaz(double codigoCliente);
    // The charge kinds of a sales region and the commercial agreements (the save chain's).
    db::Query* Q_EspecieCobranca = nullptr;
    db::Query* Q_AcordoComercial = nullptr;

    // --- state other forms read -------------------------------------------------------
    QString origem;
    // The return bulletin whose goods the orders invoice again (origem "BO"), set by its opener.
    db::Value idBoletimOcorrenciaDev;
    bool novo = false, altera = false, vSelecao = false, validarGravacaoPedido = true;
    QString vFiltro_digitacao_pedido;
    int v_controla_numeracao_pedido = 0;
    QString vCalculoFaturamento;
    int vGerarRomaneioPedido = 0;
    bool ProcessoSimplificadoExpedicaoManual = false;
    bool vExibirQtdeNegociadaMixProduto = false, vQtdeNegociadaPorItem = false;
    QString usuarioInclusaoRomaneio;
    QDateTime dataInclusaoRomaneio;
    double codigo_agente = 0;
    double CODIGO_CLIENTE_REFATURAMENTO = 0;
    bool ChamadaTelaDetalhe = false;
    QString Log;
    QStringList SqlItemPedido;
    QStringList MainTableOriginal;

    // --- components -----------------------------------------------------------------
    QComboBox* ComboEmpresa;
    QComboBox* ComboPeriodo;
    QComboBox* ComboTipoData;
    QWidget* pnData;
    QDateEdit* Data;
    QDateEdit* DataFinal;
    QComboBox* ComboCampo;
    QComboBox* ComboOperador;
    QLineEdit* Word_Search;
    QLabel* lbCliente;
    QLabel* lbEquipeVenda;
    QLabel* lbRegiaoVenda;
    QLabel* lblEqpVenda;
    QLabel* lblRegVenda;
    QGroupBox* gbSituacoes;
    QCheckBox* cbSituacoes;
    std::array<QCheckBox*, 8> cbSituacao{};
    QWidget* pnLiberacao;
    QCheckBox* cb_somente_aguardando_liberacao;
    QToolButton* B_Cancela;
    QToolButton* B_MoverPedido;
    QToolButton* B_Carregamento;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QToolButton* btnExportaExcel;
    QToolButton* cxButton1;
    QToolButton* b_Expandir;
    QToolButton* b_Retrair;
    QWidget* pnPesquisaCliente;
    QWidget* pnPesquisaEquipeVenda;
    QWidget* pnPesquisaRegiaoVenda;
    QToolButton* btnPesquisaCliente;
    QToolButton* btnPesqEquipeVendas;
    QToolButton* btnPesqRegiaoVenda;
    // The orders, each with its items as an expandable level (Q_ItemPedido, read once for
    // every listed order).
    ui::DataGrid* view_Pedido;

    db::Query* Q_ItemPedido;
    db::Query* Q_Empresa;
    ui::DataSource* DsQ_Empresa;
    db::Query* Q_Parametros;
    db::Query* Q_VerificaPermissao;
    db::Query* Q_Funcionario;
    db::Query* Q_Observacoes;
    db::UpdateSql UPD_Observacoes;
    ui::DataSource* DS_Observacoes;

    core::TF_SEFAZ* F_SEFAZ = nullptr;

private:
    void buildFilters();
    void buildSearchPanels(QGridLayout* top);
    void buildGrid();
    void wireHandlers();
    void wireRelatorios();
    void habilitaFiltrosPeriodo(bool on);
    std::array<bool, 8> situacoesMarcadas() const;
    void CarregaItensPedidos();
    // The keys of the search's orders (in the list's order) drive its pages.
    void preparaPaginas();
    void aplicaBusca(db::Query& q);
    void lePaginaSeguinte(int leitura);
    void agendaPagina(int leitura, int ms);
    db::Query* paginaPendente() const;
    void verificaFim();
    void terminaLista();
    void calculaTotais(db::Query& q);
    void clicaTitulo(int coluna);
    // Puts the keys of these rows of the list under IN-list key 2 in one statement (an order
    // listed once per invoice once); returns how many orders went in (and, when asked, their keys).
    int pedidosNaChave2(const std::vector<int>& linhas, QStringList* inseridas = nullptr);
    void mostraPaineisPesquisa();
    void pesquisaCodigo(const QString& sql, const QString& ordem);
    QString nomeCliente(qint64 codigo) const;
    void openDetail(bool novoPedido);
    void searchAgainAndLocate(const db::Value& sequencial);
    bool flag(const char* name) const;
    void applyButtonStates();
    void marcaLinhasDoPedido();
    bool updatingBoxes_ = false;
    bool completa_ = false;        // every order read (the totals are known)
    bool itensPendentes_ = false;  // the items of every order are still to be asked for
    int leitura_ = 0;
    QDate hojeBusca_;   // the search whose pages are being read (a new search stops the old reading)
    struct Totais {
        db::Value valor, peso, pedidos;
    } totais_;
    bool marcandoSelecao_ = false;
    bool visualiza_ = false;
};

extern TF_DigitacaoPedido* F_DigitacaoPedido;

} // namespace korva::orders
