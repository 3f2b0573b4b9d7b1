#pragma once
// The order detail ("Detalhe Pedido"): the record form on which one sales order is typed or
// changed. It edits the order list's current row (the list's MainTable) and saves it in one
// transaction with the order's observation memos.
#include "core/framework/C_DetailGrid5.h"
#include "orders/detalhe/pedido_credito_rules.h"
#include "orders/detalhe/pedido_partes_rules.h"
#include "orders/detalhe/pedido_partes_sql.h"
#include "orders/detalhe/pedido_termos_rules.h"
#include "orders/detalhe/preco_minimo_rules.h"
#include "orders/detalhe/preco_minimo_sql.h"
#include "platform/db/query.h"
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

namespace korva::orders::distribuicao {
class GradeDistribuicao;
}

namespace korva::ui {
class DBEdit;
class DBMemo;
class DBCheckBox;
class DBLookupCombo;
class DataGrid;
class DataSource;
class Form;
struct RowStyle;
} // namespace korva::ui


namespace korva::orders {

class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalheProduto;
namespace detalhe {
class ItemEntry;
class TravaEntradas;
struct ItemChainContext;
struct AcoesItem;
} // namespace detalhe

class TF_DigitacaoPedidoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalhe(QWidget* parent = nullptr);
    ~TF_DigitacaoPedidoDetalhe() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(ui::CloseAction& action) override;
    bool FormCloseQuery();
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    void PageControl1Change();
    void CheckBox1Click();

    // --- operations ---------------------------------------------------------------
    void ValidaPedidoCliente();
    void VerificaOrdemTransferencia(const db::Value& sequencialPedido);
    void BloqueiaPedidoTransferencia();
    void AtualizaQuantidadeNegociada();
    void ValidaIndiceDolar();

    // --- commercial terms (price table, payment condition, charge kind) ------------------
    void B_TabelaPrecoClick();
    void DBEdit5Exit();
    void B_CondicaoPagamentoClick();
    void DBEdit6Exit();
    void B_EspeciePagamentoClick();
    void DBEdit11Exit();
    // The price tables the order may use, with the values of their parameters ('L' the
    // header's search, 'P' the item entry).
    detalhe::sql::Pesquisa alimentaSqlTabelaPreco(const QString& pTipo);
    double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                      double sequencialCondicaoPagamento);
    // Opens the item entry when a new order's header is complete.
    void regraPrimeiroItem();
    // The reserved invoice number panel is shown (read by the header's save chain).
    bool numeroReservadoVisivel() const;

    // --- approval launchers ----------------------------------------------------------------
    void btnLiberarPrecoVendaClick();
    void B_SolicitaCreditoClick();
    void btnSituacaoPagamentoClick();
    void btnHabilitaPedidoClick();
    // The price release list kept, hidden, with the detail.
    ui::Form* F_LiberacaoPreco = nullptr;   // the price release list, kept hidden
    QToolButton *btnLiberarPrecoVenda, *btnSituacaoPagamento;

    // --- state, close and reopen -----------------------------------------------------------------
    void B_FecharPedidoClick();
    void ValidaFecharAutomatico();
    void atualizaSituacao();
    void atualizaCorSituacaoPedido();
    void GeraSuperLinkCartao();
    void ExcluiSuperLinkCartao();
    // The card payment link of a card order, created before a close (set by the payment
    // launchers to the order's link through the payment-link client).
    std::function<void()> cardPaymentLink;
    db::Query* Q_BuscaSituacao;
    int qtd_item_expedido = 0;

    // --- parties: representative, sales team, client, category --------------------------------
    void b_representanteClick();
    void DBEdit1Exit();
    void b_EquipeVendaClick();
    void dbEquipeVendaExit();
    QString RetornaEquipeVendaRepresentante(double codigoRepresentante);
    void B_ClienteClick();
    void DBEdit4Exit();
    void buscaModalidadeFretePadrao();
    void B_CategoriaClick();
    void DBEdit3Exit();
    bool ativaConsultaSEFAZ(double categoriaPedido);
    // The order's category (BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO, GERAR_NOTA_REMESSA,
    // INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE) and what its opening sets.
    db::Query* Q_Categoria;
    void Q_CategoriaAfterOpen();
    // The representative user's defaults and lock when the detail opens.
    void representanteNaAbertura();
    bool vRepresentanteDigitando = false;
    double vCodigoRepresentanteConectado = 0;
    QString vTipoRepresentante;

    // --- delivery date, delivery place and freight -----------------------------------------
    void HabilitaDataEntrega();
    void AdrockDBDateTimeEdit1Enter();
    void AdrockDBDateTimeEdit1Exit();
    void AdrockDBDateTimeEdit1PropertiesChange();
    void check_enderecoprincipalClick();
    void check_outroClick();
    void DBLookupComboBox2CloseUp();
    void DBLookupComboBox2Exit();
    void B_Local_EntregaClick();
    void dblkModalidadeFreteCloseUp();
    void cxDBCheckBox1PropertiesChange();
    void Q_HistoricoReentregaBeforeOpen();
    db::Query* Q_ModalidadePadrao;
    ui::DataSource* DS_ModalidadePadrao;
    ui::DBLookupCombo* dblkModalidadeFrete;
    ui::DBCheckBox* chkCobrarFrete;
    ui::DBEdit* edtValorFrete;

    // --- section, port, remittance customer, return note, client's order number -----------
    void b_secaoClick();
    void DBEdit9Exit();
    void Q_ClienteAfterOpen();
    void b_portoClick();
    void DBEdit14Exit();
    void SpeedButton4Click();
    void DBEdit15Exit();
    void b_nota_devClick();
    void DBNotaDevolucaoExit();
    void DBEdit12Exit();
    ui::DBEdit *DBEdit9, *DBEdit12, *DBEdit14, *DBEdit15, *DBNotaDevolucao;
    QToolButton *b_secao, *b_porto, *SpeedButton4, *b_nota_dev;

    // --- client's credit situation and discounts ------------------------------------------
    void AtualizaSituacaoCredito();
    void Q_Credito_ClienteAfterOpen();
    void AjustaLayoutSituacaoCliente();
    void ExibeLimiteCreditoRede();
    void btnAtualizaLimiteCreditoClick();
    bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem);
    bool UltrapassouLimitePedido(double valorPendente);
    bool UltrapassouLimiteDia(double valorPendente);
    double QuantidadeItensPedido(double seqPedido);
    void HabilitaCondicaoPagamento();
    void Visualiza_Descontos();
    bool ValidaTabelaPreco();
    double Truncar(double Valor);
    // The pause between two tries of the credit history refresh.
    std::function<void()> esperaAtualizacaoCredito;

    // --- chain-store distribution (orders/detalhe/distribuicao) --------------------------
    void ckbDistribuicaoRedeClick();
    void btnDestinosClick();
    void MontaColunasDistribuicao();
    // The total of the current item's row with `novoValor` typed in store column `coluna`.
    double calculaTotalDistribuido(const db::Value& novoValor, int coluna);
    // The check of a quantity typed in store column `coluna` (1 to 50).
    void cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(int coluna, const db::Value& valor);
    void Q_ItemDistribuicaoRedeBeforePost();
    void Q_ItemDistribuicaoRedeAfterPost();
    void Q_ItemDistribuicaoRedeAfterOpen();
    void cxGridDistribuicaoRedeExit();
    db::Query *Q_ItemDistribuicaoRede, *Q_LocalizaColuna;
    db::UpdateSql UPD_ItemDistribuicaoRede;
    ui::DataSource* DSQ_ItemDistribuicaoRede;
    QToolButton* btnDestinos;
    // The grid of the quantities per store, built when the distribution is first shown (an order
    // without one never needs its fifty store columns).
    distribuicao::GradeDistribuicao* gradeDistribuicao();

    // --- items: record, check chain and effects (U_DigitacaoPedidoDetalhe_itens*.cpp) ---
    void Q_Item_PedidoBeforeOpen();
    void Q_Item_PedidoAfterOpen();
    void Q_Item_PedidoBeforeInsert();
    void Q_Item_PedidoAfterInsert();
    void Q_Item_PedidoBeforePost();
    void Q_Item_PedidoAfterPost();
    void Q_Item_PedidoBeforeDelete();
    void Q_Item_PedidoAfterDelete();
    void Q_Item_PedidoAfterScroll();
    void Q_PesoAfterOpen();
    void Q_ItemComissaoAfterOpen();
    // The items' modify statement by the company's switch (altera_comissao_item_pedido).
    void instalaModificacaoItem();
    // Reopens the items and the order's weight for the order.
    void reabreItens();
    db::UpdateSql UpdQ_Item_Pedido;
    db::Query* Q_UpdateItemPedido;
    db::Query* Q_PercentualAgente;
    // The item entry form while it exists (it registers itself); the product line of the
    // product it is typing.
    detalhe::ItemEntry* itemEntry = nullptr;
    db::Value sequencial_linha;

    // --- item actions: add, change, delete, cuts (U_DigitacaoPedidoDetalhe_acoes_item.cpp) ---
    void B_AdicionaClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void btnCortarProdutoPedidoClick();
    void btnListaCortesProdutosClick();
    // The item may be cut (it has no lot read at dispatch); otherwise says why and answers false.
    bool VerificaItemEmExpedicao(const db::Value& sequencialItemPedido);
    QMenu* PopupMenu5 = nullptr;
    QToolButton *btnListaCortesProdutos = nullptr, *btnCortarProdutoPedido = nullptr;
    QGroupBox* gbAdicionaItensBO = nullptr;
    QToolButton *B_AdicionaItens = nullptr, *b_Composicao = nullptr;
    // The return bulletin's actions (U_DigitacaoPedidoDetalhe_boletim.cpp).
    void B_AdicionaItensClick();
    void b_ComposicaoClick();
    void Q_IncluirItemRefaturamentoBeforePost();
    db::Query *Q_boletim_ocorrencia_dev_item = nullptr, *Q_IncluirItemRefaturamento = nullptr, *Q_Composicao = nullptr;
    db::UpdateSql UpdQ_Item_Refaturado;

    // --- price conditions, minimum prices and the negotiated quantity mix -------------
    void ConsultaPrecoTabela(double tabela, double produto, double empresa, double cliente, double condicaoPagamento,
                             double linha, double regiaoVenda, double representante, double especieCobranca,
                             double secaoComercial, double peso, double quantidadePrevista, double itemPedido,
                             double campanhaFifo, const QDateTime& data);
    void AtualizaPrecoMinimoGrid();
    void edtQuantidadePrevistaExit();
    void btnCalcularClick();
    // The order may still be changed (items, prices); store orders were generated from it.
    bool alterarPedido();
    bool PedidosDistribuicaoGerados();
    // The minimum price the grid shows for an item (none: not computed).
    std::optional<double> precoMinimoItem(const db::Value& item) const;
    db::Query* Q_PPL_TABELA_PRECO = nullptr;
    QWidget* pnlMensagemGrid = nullptr;

    // --- state ----------------------------------------------------------------------
    bool sair = false, GravandoPedido = false, FechandoPedido = false, permiteFechar = true, exibeMensagem = true;
    bool Agente_OK = false, Cliente_OK = false, Categoria_OK = false, DataEntrega_OK = true, TabelaPreco_OK = false,
         CondicaoPagamento_OK = false, EspeciePagamento_OK = false, NotaDevolucao_Ok = true,
         QuantidadePrevista_OK = true, Secao_OK = false;
    QString vFiltro_digitacao_pedido;
    int vFiltroCategoriaVenda = 0;
    QString vCota_Estoque_Segmentar;
    db::Value vUtilizaReplicacaoDados, vUtilizaLimiteCreditoRpl;
    int limite_itens_pedido = 0;
    QString vUf_Cliente;
    double vcodClienteAntigo = 0, vcodClienteNovo = 0;
    int especie_pagamento_cliente = 0, especie_pagamento_cliente_padrao = 0;
    int vExigeInfPedidoCompraXML = 0, vExigeInfQtdeAuxiliar = 0;
    bool vValidarCotaEstoqueComercial = false, vPERMITE_LIBERAR_PRECO_VENDA = false;
    bool v_gerado_automatico_ordem_transferencia = false;
    double v_codigo_pais_empresa = 0, v_total_itens_nota = 0;
    bool vExecutouAtualizacaoLimiteCredCliente = false;
    bool realiza_consulta = false, modifica_item = false, inseriu = false;
    // The product of the item when the item entry opened.
    double old_sequencial_produto = 0;
    double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;
    bool FConsultaRomaneio = false, FEdicaoDoRomaneio = false;

    // --- components -----------------------------------------------------------------
    db::Query* Q_Item_Pedido;
    ui::DataSource* DSQ_Item_Pedido;
    db::Query* Q_Peso;
    db::Query* Q_Cliente;
    db::Query* Q_ItemComissao;
    db::Query* Q_Abertura;   // what one opening reads once (settings, parameters, flags, client)
    db::Query* Q_LocalEntrega;
    ui::DataSource* DS_LocalEntrega;
    db::Query* Q_HistoricoReentrega;
    QToolButton* B_FecharPedido;
    QToolButton* btnHabilitaPedido;
    QLabel* txtSituacaoPedido;
    ui::DBEdit *DBEdit1, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit11, *dbEquipeVenda;
    QToolButton *B_TabelaPreco, *B_Cliente, *b_representante, *B_Categoria, *B_EspeciePagamento;
    QCheckBox* CheckBox1;
    ui::DBEdit* AdrockDBDateTimeEdit1;
    QWidget *Panel_AgenteCliente, *Panel_EquipeVenda, *Panel_Secao, *pnlNotaDevolucao, *pnlOrdem, *pnQtdeNegociada;
    // The header's stacked panels (their heights follow what they show) and the registry box.
    QWidget *Panel_Abaixo_DbEdits, *Panel7, *Panel_Agente_Cliente, *Panel_Categoria_Tabela_Condi_Esp, *Panel4, *pnlDataEntrega;
    QGroupBox* gbConsultaSefaz;
    QTabWidget* PageControl1;
    QWidget *Tab_Produto, *TabSheet1, *Tab_LocalEntrega, *TabFretes, *Tab_Exp, *tabRemessaContaOrdem,
        *tabDistribuicaoRede, *tabComissao;
    ui::DataGrid* cxGridItens;
    ui::DataGrid* grdComissao;
    QToolButton *btnIncluiItem, *btnAlteraItem, *btnExcluiItem, *btnCalcular;
    void habilitaAcaoItem(QToolButton* botao, bool habilitado);
    QWidget* pnObervacao;
    QGroupBox *gbObsPedido, *gbObsExpedicao, *gbObsCorpo, *gbObsFaturamento;
    ui::DBMemo *memoObsPedido, *memoObsExpedicao, *memoObsCorpo, *memoObsFaturamento;
    QWidget *pnFrete;
    // Products tab.
    ui::DBEdit* DBDataEmbarque;
    QCheckBox* cbDistribuicaoRede;
    // Delivery tab: the reserved invoice number, the pages "Local" and "Histórico Reentrega".
    QWidget* pnlNumeroReservado;
    QTabWidget* pcEntrega;
    QWidget *tabLocal, *tabHistoricoReentrega;
    QLabel *lbEnderecoCliente, *lbBairroCliente, *lbCidadeCliente, *lbCepCliente, *lbUfCliente;
    QCheckBox *check_enderecoprincipal, *check_outro;
    ui::DBLookupCombo* DBLookupComboBox2;
    QToolButton* B_Local_Entrega;
    QLabel *lb_bairro_local_entrega, *lb_cidade_local_entrega, *lb_cep_local_entrega, *lb_uf_local_entrega;
    ui::DataGrid* grdHistoricoReentrega;
    // Remittance tab.
    QWidget* tabRemessaContaOrdemPanelSituacaoSEFAZ;
    ui::DBMemo* memoObsNotaRemessa;
    db::Query *Q_Credito_Cliente, *Q_Pedidos_Dia, *Q_LogoAnaliseCredito;
    ui::DataSource* DsQ_Credito_Cliente;
    QGroupBox* gbSituacaoCliente;
    QWidget *pnlSituacao, *pnlVencimentos, *pnlSituacaoPagamento;
    QToolButton *B_SolicitaCredito, *btnAtualizaLimiteCredito;
    QLabel *Label20, *pnlLogoAnaliseCredito;
    ui::DBEdit* dbObsAtualizacaoLimiteCredito;
    // The situation's figures of the client alone and of its chain (shown one or the other), and
    // the two balances coloured by their sign: found once, not by name at every client.
    std::vector<QWidget*> figurasCliente_, figurasRede_;
    QWidget *saldoCliente_ = nullptr, *saldoRede_ = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Close, reopen and the editing state (their own files).
    void criaFechamento();
    void ValidaPedidoMinimo();
    void FecharPedido();
    void ReabrirPedido();
    void AplicaEstadoEdicao();
    void aplicaEstado();
    void mostraEstadoPedido();
    void perguntaFecharPedido();
    detalhe::TravaEntradas& travaEntradas();
    std::shared_ptr<detalhe::TravaEntradas> travaEntradas_;
    void CompletaLinhasDistribuicao();
    void criaDistribuicao();
    distribuicao::GradeDistribuicao* cxGridDistribuicaoRede = nullptr;
    void abreDistribuicao();
    bool distribuicaoEditavel() const;
    // Minimum prices and the mix (their own file).
    void ligaPrecos();
    void dicaUnidades(const QPoint& pos);
    void pintaItem(int registro, ui::RowStyle& s);
    detalhe::sql::PedidoPreco pedidoPreco(const db::Value& empresa) const;
    std::vector<detalhe::sql::LinhaPreco> linhasPreco(bool recalculo) const;
    void gravaParaRecalculo(bool modificaItem);
    std::map<qint64, double> precoMinimo_;
    detalhe::DicaUnidades dicaUnidades_;
    // The header's field handlers (their own files).
    void ligaTermos();
    void ligaAprovacoes();
    void GravaOcorrenciaHabilitacao(const QString& motivo, double codigoCliente);
    void criaLinkCartao();   // what GeraSuperLinkCartao runs unless replaced
    void criaLiberacaoPreco();
    QGroupBox* buildSituacaoCliente();
    detalhe::AjustesTermos ajustesTermos() const;
    // Runs a field rule; a refusal shows its message, focuses its control and aborts.
    void executaRegra(const std::function<void()>& regra);
    bool focaControle(const QString& nome);
    bool registroAlterado() const;
    void travaCampo(QWidget* campo, QWidget* botao, bool travado);
    void escolhe(const db::Value& v, const char* campo, const std::function<void()>& saida);
    void mostraColunasVariacao(bool visiveis);
    void autorizaEspecieCobranca();
    db::Value campoPedido(const char* nome) const;
    bool abreCliente();
    // The client situation, discounts and registry box at each showing.
    void mostraSituacaoCliente();
    detalhe::CreditoView creditoView() const;
    // The delivery and optional fields' wiring, panels and opening steps (their own files).
    void ligaEntrega();
    void ligaOpcionais();
    void preenchePaineisOpcionais(int larguraRotulo);
    void buildFretes(QWidget* tab);
    void mostraEntregaFrete();
    void mostraLocal(bool outro);
    void reabreLocalEntrega(const db::Value& local, int localEntrega);
    void mostraRotulosLocal(const db::Value& chave);
    void situacaoSefazRemessa();
    bool pedidoOrigemSemNotaAutorizada();
    bool mudandoData_ = false;
    bool tabelaDaSecao_ = false;   // the price table is locked because the client's section gives it
    void ligaPartes();
    detalhe::AjustesPartes ajustesPartes() const;
    void defineCampo(const char* nome, const db::Value& v);
    void buscaDadosCliente();
    void clienteDoCadastro();
    void regiaoDoCliente();
    void padroesDoCliente();
    void categoriaPadrao(bool alterado);
    void tabelaPadrao(bool alterado);
    void aplicaTabela(const detalhe::sql::TabelaPadrao& t);
    void condicaoPadrao(bool alterado);
    void especiePadrao(bool alterado);
    void aplicaEspecie(const db::Value& id, const db::Value& descricao, const db::Value& tipo, const db::Value& valida,
                       const db::Value& valor);
    void configuraAbasCategoria();
    void abreCategoria();
    bool representanteTravado() const;
    void limpaCampo(const char* nome);
    void verificaNumeracaoReservada();
    void ajustaAlturaPaineis();
    void buildHeader();
    void buildTabs();
    void buildObservacoes();
    QWidget* buildTabProduto(ui::DataSource* ds);
    void buildTabEntrega(ui::DataSource* ds);
    void buildPaginasEntrega(QVBoxLayout* l);
    void buildTabRemessa(ui::DataSource* ds);
    void configuraItens();
    void montaGradeItens();
    QStringList modificaItemPadrao_;
    detalhe::ItemChainContext contextoItem();
    // The order's total before the item being posted changed it (one item at a time).
    void esqueceTotalDoItem();
    void configuraEfeitosItens();
    void gravaItensPendentes();
    void atualizaCreditoAposItem();
    void aplicaAcoesItem(const detalhe::AcoesItem& a);
    std::optional<double> totalAntesDoItem_;
    double totalItemAntes_ = 0;
    db::Value itemDoTotal_;
    void mostraExibicao();
    void mostraLocalEntrega();
    void mostraHistoricoReentrega();
    TF_DigitacaoPedido& lista() const;
    void showSteps();
    void mostraConfiguracao();
    void mostraRegistro();
    void mostraEstado();
    void itemButtons();
    // A column of the order's row, and of this opening's settings row (null when absent).
    db::Value registro(const char* field) const;
    db::Value abertura(const char* field) const;
    void ajustaObservacoes();
    // The order is only shown: a consultation, or a change opened by a user without the update
    // right (nothing can be saved, so no save check may keep the form open).
    bool somenteLeitura() const;
    QString calculoFaturamento_, formaFaturamento_;
    bool mostrando_ = false;   // the opening steps run (they choose pages themselves)
    // Item actions (their own file).
    void criaAcoesItem(QWidget* tab, QVBoxLayout* lado);
    void mostraAcoesItem();
    void executaAcaoItem(const std::function<void()>& acao);
    void comEntradaItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& f);
    void travaPartesPorItens();
    bool acaoItemEmCurso_ = false;
    void criaAcoesBoletim();
    void incluiItensBoletim(bool geraRomaneio);
    void incluiItemBoletim(db::Query& bo, const db::Value& boletim, const db::Value& pedido);
};

extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;

// The module's currency index of the order's price table, shared with the list and items.
extern double CodigoIndiceTabelaPreco;

} // namespace korva::orders
