#pragma once
// The item entry ("Detalhe Itens"): the record form on which one item of a sales order is added,
// changed or viewed. It edits the order detail's current item row (Q_Item_Pedido) in place; the
// base form posts it (the detail's item chain runs) and applies it inside a transaction.
#include "core/framework/C_DetailGrid5.h"
#include "orders/items/item_produto_rules.h"
#include "platform/db/query.h"
#include <memory>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace korva::ui {
class DataGrid;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DataSource;
class FieldRadio;
} // namespace korva::ui

namespace korva::orders {

namespace detalhe { class ItemEntry; }
class IndirectExportTab;
class ShippingCriteriaPanel;
class TF_DigitacaoPedido;
class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoDetalheProduto : public framework::TF_DetailGrid5, public items::EstadoItem {
    Q_OBJECT
public:
    // `detalhe`: the order detail whose item row the form edits (its owner).
    explicit TF_DigitacaoPedidoDetalheProduto(TF_DigitacaoPedidoDetalhe* detalhe);
    ~TF_DigitacaoPedidoDetalheProduto() override;

    // --- handlers -----------------------------------------------------------------
    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormKeyPress(QChar& key) override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    void Novo1Click() override;
    void Grava1Click() override;

    // --- product and prices ---------------------------------------------------------
    void Codigo_ProdutoEnter();
    void Codigo_ProdutoExit();
    void B_ProdutoClick();
    void cmbTabelaPrecoCloseUp();
    void cmbTabelaPrecoExit();
    bool validaTabelaPrecoItem();
    double RetornaPrecoTabela(const QString& codigoProduto, double tabela);
    static double ArredondaPreco(int decimais, double valor);
    bool PermiteAlterarPreco(const db::Value& tabela);
    double RetornaSequencialProduto(double ACod);

    // --- quantities, units and totals ----------------------------------------------------
    void DBEdit2Enter();
    void DBEdit2Exit();
    void VerificaExpedicao();
    void dbRgTipoUnidadeMedidaClick();
    void dbRgTipoUnidadeMedidaExit();
    void AdrockDBRadioGroup2Click();
    void AtualizaPesoMedio();
    void Valor_Total();
    void DBEdit3Exit();
    void DBEdit5Exit();
    void AvancaProximoItem();
    double Truncar(double Valor);
    static double Trunca(double vr);
    // Billing criterion tab.
    void b_DescFaturamentoClick();
    void DBEdit4Exit();
    void btnUnidadeClick();
    void DBEdit6Exit();
    void DBEdit7Exit();
    void DBEdit8Exit();
    void CalculaValorFaturamento();

    // --- commission ---------------------------------------------------------------------
    bool ValidaPermissaoUsuario(double Value);
    void DBEdit1Exit();
    // --- FIFO campaign and stock of the product ---------------------------------------------
    void B_CampanhaClick();
    void edtI_CamanhaFIFOExit();
    bool CampanhaVigente(const QString& codigoProduto);
    void Estoque_Vendas(const QString& Codigo_Produto);
    void btnAtualizaEstoqueClick();
    void SpeedButton1Click();
    db::Query *Q_Comissao, *Q_Parametro_Funcionario, *Q_Estoque_venda, *Q_Disponibilidade;
    QToolButton *btnAtualizaEstoque, *SpeedButton1;
    // Volumes, quantity and unit of the commercial and of the quota stock.
    QLabel *lbVolumesComercial, *lbQuantidadeComercial, *lbUnidadeComercial, *lbVolumesCota, *lbQuantidadeCota,
        *lbUnidadeCota;

    // --- the form's own operations ------------------------------------------------------
    void FocaEditAposMensagem();
    // Focuses the control of that objectName when it can take the focus.
    bool focaControle(const QString& nome) { return focaPorNome(nome); }
    void HabilitaEdicaoItem();
    // What the criteria, export and reservation buttons do first: an item row being typed is saved
    // (the base save), so that the item exists, and goes on in edit.
    void gravaItemEmEdicao();
    void HabilitaFormaExpedicao();
    // Shipping criteria and the indirect export (U_DigitacaoPedidoDetalheProduto_extras.cpp).
    void FormActivate() override;
    void ConfiguraCriterioExpedicao();
    void ConfiguraAbaExportacao();
    void PageControl1Change();
    void validaQuantidadeExpIndireta();
    ShippingCriteriaPanel* criterios = nullptr;
    IndirectExportTab* exportacao = nullptr;
    // The price function of the order detail for the item's product.
    std::function<items::LinhaPreco(const items::ConsultaPreco&)> consultaPreco;

    // --- box and pallet reservations (_reservas.cpp) ---------------------------------------
    void AtualizaDadosReserva();
    void btnReservaPalletClick();
    void btnReservaCaixaClick();
    void btnExcluiReservaPalletClick();
    void btnExcluiReservaCaixaClick();
    db::Query *Q_ReservaPallet = nullptr, *Q_ReservaCaixa = nullptr, *Q_Reserva = nullptr;
    ui::DataGrid *grdReservaPallet = nullptr, *grdReservaCaixa = nullptr;
    QToolButton *btnReservaPallet = nullptr, *btnExcluiReservaPallet = nullptr, *btnReservaCaixa = nullptr,
                *btnExcluiReservaCaixa = nullptr;
    QLabel *lbTotalItem = nullptr, *lbFaltam = nullptr;

    // --- sales order and slaughter destination (_ordem_venda.cpp) -------------------------
    void DBCheckBox2Click();
    void b_OrdemVendaClick();
    void DBEdit9Exit();
    void btnDestinoAbateClick();
    void dbedtDestinoAbateExit();

    // --- components -----------------------------------------------------------------
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *tabObs, *TabSheetExport;
    QWidget *pnlTabelaPreco, *pnlProduto, *pnlItemPedidoUnidade, *pnlRefaturamento, *pnlItemPedidoValores,
        *pnlItemPedidoQtdeAuxiliar, *PnlItemPedidoCampanhaFIFO, *pnlProdutoCliente, *pnlDesativarValidacaoOrdemVenda,
        *Panel5expindireta;
    ui::DBLookupCombo* cmbTabelaPreco;
    ui::DBEdit *Codigo_Produto, *DBEdit2, *edtQtdeExpedido, *DBEdit3, *DBEdit5, *DBEdit1, *DBEdit10, *edtI_CamanhaFIFO,
        *edtItemPedidoCliente, *edtCodigoProdutoCliente, *DBEdit9, *dbedtDestinoAbate, *DBEdit4, *DBEdit6, *DBEdit7,
        *DBEdit8;
    QToolButton *B_Produto, *B_Campanha, *b_OrdemVenda, *btnDestinoAbate, *b_DescFaturamento, *btnUnidade;
    ui::FieldRadio *AdrockDBRadioGroup2, *dbRgTipoUnidadeMedida;
    QGroupBox *gbEstoqueVirtual, *gbEstoqueDisponibilidade, *gbFifoFefo, *gbReservas;
    QLabel *lbDescMedia, *lbMedia, *lb_descricao_preco, *lbDesconto, *lbComissao;
    QWidget* destinoAbate;   // the slaughter destination's label, edit, button and name
    ui::DBCheckBox *DBCheckBox1, *DBCheckBox2;
    ui::DBMemo* DBMemoObservacao;
    db::Query *Q_TabelaPreco, *Q_Funcionario, *Q_Abertura;

private:
    TF_DigitacaoPedidoDetalhe& detalhe() const;
    TF_DigitacaoPedido& lista() const;
    db::Query& item() const;
    items::ContextoItem contexto() const;
    // Runs a rule; a refusal shows its message and focuses its control, then aborts.
    void executa(const std::function<void()>& regra);
    bool foca(QWidget* w);
    bool focaPorNome(const QString& nome);
    bool inserindo() const;
    void mostraMedias();
    void aplicaTravas();
    void mostraTabelaPreco();
    // The combo's table replaces the item's (the product is cleared and checked again).
    void trocaTabela(bool fechouLista);
    // A value picked in a search goes into the edit's field, then the edit's exit runs.
    void escolhe(const db::Value& v, ui::DBEdit* edit, void (TF_DigitacaoPedidoDetalheProduto::*saida)());
    // The order may still be changed (the order detail's rule).
    bool pedidoAlteravel() const;
    void abreConfiguracao();
    void ligaCampos();
    void buildGeral(ui::DataSource* ds);
    void buildCriterios(ui::DataSource* ds);
    void buildFaturamento(ui::DataSource* ds);
    void buildReservas();
    void ligaOrdemVendaDestino();
    // The sales order and the destination may be changed: the order may, and the item is not shipped.
    void habilitaOrdemVendaDestino(bool pedidoAlteravel);
    // The sales order's edit, name and search enabled (window colour) or not (menu colour).
    void mostraOrdemVenda(bool habilitada);
    void buildCriteriosExportacao();
    db::Value campoItem(const char* nome) const;
    db::Value abertura(const char* nome) const;
    // The entry registered with the detail for its item checks, and the detail's price function.
    void registraNoDetalhe();
    void retiraDoDetalhe();
    items::LinhaPreco precoDoDetalhe(const items::ConsultaPreco& c);
    // Commission and stock (U_DigitacaoPedidoDetalheProduto_comissao.cpp, _estoque.cpp).
    void criaComissaoEstoque();
    void abreComissao();
    void mostraComissao();
    void comissaoPadrao();
    void escolheCaixaEstoque();
    void abreDisponibilidade();
    void fechaDisponibilidade();
    void mostraEstoque();
    void detectaCampanha();
    db::Value produtoDoItem() const;
    TF_DigitacaoPedidoDetalhe* detalhe_;
    std::unique_ptr<detalhe::ItemEntry> entrada_;
    bool fechando_ = false;   // "Sair" repeats the close request
};

extern TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto;

} // namespace korva::orders
