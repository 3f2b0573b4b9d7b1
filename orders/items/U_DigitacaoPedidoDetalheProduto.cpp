// The item entry: its queries, the layout of its tabs and the wiring of its fields (the opening
// steps are in U_DigitacaoPedidoDetalheProduto_abertura.cpp, the fields' handlers in
// U_DigitacaoPedidoDetalheProduto_campos.cpp, the buttons and keys in _botoes.cpp).
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/framework/pesquisa_campo.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/items/item_entrada_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include "platform/abort.h"
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

// The constructor does not set this pointer; the destructor clears it when it still points to the
// window being destroyed.
TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

// The layout comes back through the reference, already installed on the new panel, so the caller
// only has to fill it. The object name is what focaPorNome and other name searches find.
QWidget* painel(QWidget* parent, const char* name, QBoxLayout*& layout, bool vertical = false)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // One cast is enough: it gives the conditional a common type, to which the other layout
    // pointer converts.
    layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

// The buddy is optional because the captions of the two totals stand beside calculated values, not
// beside a field to type in.
QLabel* rotulo(QWidget* parent, const QString& texto, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(texto, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Ties a description or total of the item to the same data source as the entry fields, so that it
// follows the current item without code of its own. The last two arguments set it apart from the
// entry fields, which pass a figure such as 120 and leave the final one out.
ui::DBEdit* nome(QWidget* parent, const char* name, ui::DataSource* ds, const char* field)
{
    return ui::dataEdit(parent, QString::fromLatin1(name), ds, QString::fromLatin1(field), 0, true);
}

} // namespace

// Builds the window in a fixed order: queries, tabs, then wiring. detalhe must not be null and
// must already have its DSQ_Item_Pedido, since the fields are bound to it at once. The queries are
// children of the window and go with it; detalhe_ is a plain pointer, so the detail has to outlive
// this window.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TF_DigitacaoPedidoDetalhe* detalhe)
    : TF_DetailGrid5(detalhe), detalhe_(detalhe)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalheProduto"));
    setWindowTitle(QStringLiteral("Detalhe Itens"));
    resize(900, 560);
    // Gets no statement here, unlike the two queries below, which receive their text now but are
    // not opened yet.
    Q_TabelaPreco = new db::Query(this);
    Q_TabelaPreco->setObjectName(QStringLiteral("Q_TabelaPreco"));
    Q_Funcionario = new db::Query(this);
    Q_Funcionario->setObjectName(QStringLiteral("Q_Funcionario"));
    Q_Funcionario->setSql(items::sql::funcionario());
    Q_Abertura = new db::Query(this);
    Q_Abertura->setObjectName(QStringLiteral("Q_Abertura"));
    Q_Abertura->setSql(items::sql::abertura());

    // One source serves all the tabs: a value typed on one tab and a description shown on another
    // belong to the same current item.
    ui::DataSource* ds = detalhe_->DSQ_Item_Pedido;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(PageControl1, 1);
    // The order of these calls is the order of the tabs, since each builder ends by adding its own
    // page.
    buildGeral(ds);
    buildCriterios(ds);
    buildFaturamento(ds);
    tabObs = new QWidget(PageControl1);
    tabObs->setObjectName(QStringLiteral("tabObs"));
    auto* lo = new QVBoxLayout(tabObs);
    DBMemoObservacao = new ui::DBMemo(tabObs);
    DBMemoObservacao->setObjectName(QStringLiteral("DBMemoObservacao"));
    DBMemoObservacao->bind(ds, QStringLiteral("OBSERVACAO"));
    lo->addWidget(DBMemoObservacao);
    PageControl1->addTab(tabObs, QStringLiteral("Observação"));
    // The indirect export's references come with their own dialog; the tab stays hidden until then.
    TabSheetExport = new QWidget(PageControl1);
    TabSheetExport->setObjectName(QStringLiteral("TabSheetExport"));
    QBoxLayout* le = nullptr;
    // le is the layout inside the panel; the tab page needs a second one of its own to stretch the
    // panel over it.
    Panel5expindireta = painel(TabSheetExport, "Panel5expindireta", le);
    (new QVBoxLayout(TabSheetExport))->addWidget(Panel5expindireta);
    PageControl1->addTab(TabSheetExport, QStringLiteral("Exportação"));
    // The page must have been added before this, as indexOf gives -1 for an unknown widget.
    // Looking the index up keeps this right when tabs are added or moved.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetExport), false);
    buildCriteriosExportacao();
    // Comes after the builders because it dereferences the fields they create; called earlier it
    // would meet pointers not yet set.
    ligaCampos();
    criaComissaoEstoque();
    // Done last, when the window is complete; the destructor takes it back with retiraDoDetalhe.
    registraNoDetalhe();
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto()
{
    // Comes first, while the members are still whole: the child widgets are destroyed only later,
    // by the base class.
    retiraDoDetalhe();
    // The comparison protects a newer window: if the global already points to another instance,
    // destroying this one must leave it alone.
    if (F_DigitacaoPedidoDetalheProduto == this)
        F_DigitacaoPedidoDetalheProduto = nullptr;
}

// Builds the main tab row by row from top to bottom. Each row is a panel of its own, so a whole
// row can be shown or hidden with one call, as happens below with the auxiliary quantity. The
// column names given to the fields must exist in the item query of the detail.
void TF_DigitacaoPedidoDetalheProduto::buildGeral(ui::DataSource* ds)
{
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* g = new QVBoxLayout(TabSheet1);
    // Reused for row after row: painel points it to the layout of the newest panel, so widgets
    // must be added before the next call that passes it.
    QBoxLayout* l = nullptr;

    pnlTabelaPreco = painel(TabSheet1, "pnlTabelaPreco", l);
    cmbTabelaPreco = new ui::DBLookupCombo(pnlTabelaPreco);
    cmbTabelaPreco->setObjectName(QStringLiteral("cmbTabelaPreco"));
    // The field keeps the table's key, not its number or description. This method gives the combo
    // no list of tables.
    cmbTabelaPreco->bind(ds, QStringLiteral("SEQUENCIAL_TABELA_PRECO"));
    l->addWidget(rotulo(pnlTabelaPreco, QStringLiteral("Tabela Preço"), cmbTabelaPreco));
    l->addWidget(cmbTabelaPreco, 1);
    g->addWidget(pnlTabelaPreco);

    pnlProduto = painel(TabSheet1, "pnlProduto", l);
    // The user types the product's code, while the item query's NOME column supplies the text
    // beside it.
    Codigo_Produto = ui::dataEdit(pnlProduto, QStringLiteral("Codigo_Produto"), ds, QStringLiteral("CODIGO_PRODUTO"), 120);
    B_Produto = framework::busca(pnlProduto, "B_Produto");
    l->addWidget(rotulo(pnlProduto, QStringLiteral("Produto"), Codigo_Produto));
    l->addWidget(Codigo_Produto);
    l->addWidget(B_Produto);
    l->addWidget(nome(pnlProduto, "lbNome", ds, "NOME"), 1);
    g->addWidget(pnlProduto);

    pnlItemPedidoUnidade = painel(TabSheet1, "pnlItemPedidoUnidade", l);
    DBEdit2 = ui::dataEdit(pnlItemPedidoUnidade, QStringLiteral("DBEdit2"), ds, QStringLiteral("QUANTIDADE"), 110);
    l->addWidget(rotulo(pnlItemPedidoUnidade, QStringLiteral("Quantidade"), DBEdit2));
    l->addWidget(DBEdit2);
    l->addWidget(nome(pnlItemPedidoUnidade, "lbDescUnidade", ds, "DESC_UNIDADE"));
    // Each pair is a caption and the value stored in the field: choosing Manual writes B, not the
    // word.
    AdrockDBRadioGroup2 = new ui::FieldRadio(QStringLiteral("AdrockDBRadioGroup2"), QStringLiteral("Forma de Expedição"),
                                             {{QStringLiteral("Leitor"), QStringLiteral("L")},
                                              {QStringLiteral("Manual"), QStringLiteral("B")}},
                                             pnlItemPedidoUnidade);
    AdrockDBRadioGroup2->bind(ds, QStringLiteral("MODO_EMBARQUE"));
    // The stored U is the value that itensPedido() and peso() test to turn units into weight.
    dbRgTipoUnidadeMedida = new ui::FieldRadio(QStringLiteral("dbRgTipoUnidadeMedida"), QStringLiteral("Tipo de Medida"),
                                               {{QStringLiteral("Unidade"), QStringLiteral("U")},
                                                {QStringLiteral("Quilos"), QStringLiteral("P")}},
                                               pnlItemPedidoUnidade);
    dbRgTipoUnidadeMedida->bind(ds, QStringLiteral("TIPO_UNIDADE_MEDIDA"));
    l->addWidget(AdrockDBRadioGroup2);
    l->addWidget(dbRgTipoUnidadeMedida);
    // The commercial and quota stock boxes (U_DigitacaoPedidoDetalheProduto_estoque.cpp).
    gbEstoqueVirtual = new QGroupBox(QStringLiteral("Estoque Comercial"), pnlItemPedidoUnidade);
    gbEstoqueVirtual->setObjectName(QStringLiteral("gbEstoqueVirtual"));
    gbEstoqueDisponibilidade = new QGroupBox(QStringLiteral("Estoque Vendas (Cota)"), pnlItemPedidoUnidade);
    gbEstoqueDisponibilidade->setObjectName(QStringLiteral("gbEstoqueDisponibilidade"));
    l->addWidget(gbEstoqueVirtual);
    l->addWidget(gbEstoqueDisponibilidade);
    // A second layout pointer is needed here because l still belongs to the row around this panel
    // and receives more widgets afterwards.
    QBoxLayout* lr = nullptr;
    pnlRefaturamento = painel(pnlItemPedidoUnidade, "pnlRefaturamento", lr);
    edtQtdeExpedido = ui::dataEdit(pnlRefaturamento, QStringLiteral("edtQtdeExpedido"), ds,
                                   QStringLiteral("QUANTIDADE_EXPEDIDO"), 90);
    lr->addWidget(rotulo(pnlRefaturamento, QStringLiteral("Unidade"), edtQtdeExpedido));
    lr->addWidget(edtQtdeExpedido);
    // In Qt an explicit hide outlasts the showing of the parent, so the panel stays away until
    // some code shows it.
    pnlRefaturamento->setVisible(false);
    l->addWidget(pnlRefaturamento);
    l->addStretch();
    g->addWidget(pnlItemPedidoUnidade);

    pnlItemPedidoValores = painel(TabSheet1, "pnlItemPedidoValores", l);
    DBEdit3 = ui::dataEdit(pnlItemPedidoValores, QStringLiteral("DBEdit3"), ds, QStringLiteral("VALOR_UNITARIO"), 110);
    l->addWidget(rotulo(pnlItemPedidoValores, QStringLiteral("Unitário"), DBEdit3));
    l->addWidget(DBEdit3);
    DBEdit5 = ui::dataEdit(pnlItemPedidoValores, QStringLiteral("DBEdit5"), ds, QStringLiteral("DESCONTO"), 70);
    // Created after its field, since it takes the field as buddy, and added after it too, so that
    // the sign stands to the right of the number.
    lbDesconto = rotulo(pnlItemPedidoValores, QStringLiteral("%"), DBEdit5);
    // Field and caption are hidden separately because they share the panel with the price; showing
    // the discount again takes both calls.
    DBEdit5->setVisible(false);
    lbDesconto->setVisible(false);
    l->addWidget(DBEdit5);
    l->addWidget(lbDesconto);
    l->addWidget(rotulo(pnlItemPedidoValores, QStringLiteral("Total do Item")));
    // Both totals are columns of the item query: the first concerns the current item, the second
    // the whole order, and neither is computed in this method.
    l->addWidget(nome(pnlItemPedidoValores, "lbValorTotal", ds, "VALOR_TOTAL"));
    l->addWidget(rotulo(pnlItemPedidoValores, QStringLiteral("Total do Pedido")));
    l->addWidget(nome(pnlItemPedidoValores, "lbValorTotalGeral", ds, "VALOR_TOTAL_GERAL_PEDIDO"));
    // A plain label without data binding, like lbMedia below: its text has to be set by code.
    lbDescMedia = new QLabel(pnlItemPedidoValores);
    lbDescMedia->setObjectName(QStringLiteral("lbDescMedia"));
    lbMedia = new QLabel(pnlItemPedidoValores);
    lbMedia->setObjectName(QStringLiteral("lbMedia"));
    l->addWidget(lbDescMedia);
    l->addWidget(lbMedia);
    DBEdit1 = ui::dataEdit(pnlItemPedidoValores, QStringLiteral("DBEdit1"), ds, QStringLiteral("COMISSAO"), 70);
    lbComissao = rotulo(pnlItemPedidoValores, QStringLiteral("Comissão %"), DBEdit1);
    // Hidden in a pair with its caption, in the same way as the discount.
    DBEdit1->setVisible(false);
    lbComissao->setVisible(false);
    l->addWidget(lbComissao);
    l->addWidget(DBEdit1);
    l->addStretch();
    g->addWidget(pnlItemPedidoValores);
    // Sits directly on the tab rather than in the price panel, so it has a line to itself and
    // keeps its place if that panel is hidden.
    lb_descricao_preco = new QLabel(TabSheet1);
    lb_descricao_preco->setObjectName(QStringLiteral("lb_descricao_preco"));
    g->addWidget(lb_descricao_preco);

    pnlItemPedidoQtdeAuxiliar = painel(TabSheet1, "pnlItemPedidoQtdeAuxiliar", l);
    DBEdit10 = ui::dataEdit(pnlItemPedidoQtdeAuxiliar, QStringLiteral("DBEdit10"), ds, QStringLiteral("QUANTIDADE_AUXILIAR"), 110);
    l->addWidget(rotulo(pnlItemPedidoQtdeAuxiliar, QStringLiteral("Quantidade Auxiliar"), DBEdit10));
    l->addWidget(DBEdit10);
    l->addWidget(nome(pnlItemPedidoQtdeAuxiliar, "lbUnidadeProduto", ds, "DESC_UNIDADE_PRODUTO"), 1);
    // Hides the caption, the field and the unit together, since all three are children of the
    // panel.
    pnlItemPedidoQtdeAuxiliar->setVisible(false);
    g->addWidget(pnlItemPedidoQtdeAuxiliar);

    PnlItemPedidoCampanhaFIFO = painel(TabSheet1, "PnlItemPedidoCampanhaFIFO", l);
    // The object name is spelled as the member is; name searches depend on this exact spelling.
    edtI_CamanhaFIFO = ui::dataEdit(PnlItemPedidoCampanhaFIFO, QStringLiteral("edtI_CamanhaFIFO"), ds,
                                    QStringLiteral("ID_CAMPANHA_FIFO"), 90);
    B_Campanha = framework::busca(PnlItemPedidoCampanhaFIFO, "B_Campanha");
    l->addWidget(rotulo(PnlItemPedidoCampanhaFIFO, QStringLiteral("Campanha"), edtI_CamanhaFIFO));
    l->addWidget(edtI_CamanhaFIFO);
    l->addWidget(B_Campanha);
    l->addWidget(nome(PnlItemPedidoCampanhaFIFO, "lbCampanha", ds, "DESCRICAO_CAMPANHA"), 1);
    g->addWidget(PnlItemPedidoCampanhaFIFO);

    pnlProdutoCliente = painel(TabSheet1, "pnlProdutoCliente", l);
    // These two hold the client's own references for the item, stored in columns apart from
    // CODIGO_PRODUTO.
    edtItemPedidoCliente = ui::dataEdit(pnlProdutoCliente, QStringLiteral("edtItemPedidoCliente"), ds,
                                        QStringLiteral("CODIGO_ITEM_PEDIDO_CLIENTE"), 110);
    edtCodigoProdutoCliente = ui::dataEdit(pnlProdutoCliente, QStringLiteral("edtCodigoProdutoCliente"), ds,
                                           QStringLiteral("CODIGO_PRODUTO_CLIENTE"), 160);
    l->addWidget(rotulo(pnlProdutoCliente, QStringLiteral("Item Pedido Cliente"), edtItemPedidoCliente));
    l->addWidget(edtItemPedidoCliente);
    l->addWidget(rotulo(pnlProdutoCliente, QStringLiteral("Código Produto Cliente"), edtCodigoProdutoCliente));
    l->addWidget(edtCodigoProdutoCliente);
    l->addStretch();
    g->addWidget(pnlProdutoCliente);
    // Takes up the spare height, so that the rows stay together at the top when the window grows.
    g->addStretch();
    PageControl1->addTab(TabSheet1, QStringLiteral("Geral"));
}

// Builds the shipping tab from the same item source. The two group boxes are created empty here,
// and buildReservas is called once the one for reservations exists.
void TF_DigitacaoPedidoDetalheProduto::buildCriterios(ui::DataSource* ds)
{
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* g = new QVBoxLayout(TabSheet2);
    DBCheckBox1 = new ui::DBCheckBox(QStringLiteral("Permite Carregar Produção Dia"), TabSheet2);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->bind(ds, QStringLiteral("PERMITE_CARREGAR_PRODUCAO_DIA"));
    g->addWidget(DBCheckBox1);
    QBoxLayout* l = nullptr;
    // The check box has a panel of its own, so the option can be hidden without leaving a gap
    // between its neighbours.
    pnlDesativarValidacaoOrdemVenda = painel(TabSheet2, "pnlDesativarValidacaoOrdemVenda", l);
    DBCheckBox2 = new ui::DBCheckBox(QStringLiteral("Desativar Validação da Ordem de Venda"), pnlDesativarValidacaoOrdemVenda);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->bind(ds, QStringLiteral("DESATIVAR_CONTRATO"));
    l->addWidget(DBCheckBox2);
    g->addWidget(pnlDesativarValidacaoOrdemVenda);
    // A local holder is enough for this row, as only the widgets inside it are kept as members.
    auto* ov = new QWidget(TabSheet2);
    auto* lov = new QHBoxLayout(ov);
    lov->setContentsMargins(0, 0, 0, 0);
    DBEdit9 = ui::dataEdit(ov, QStringLiteral("DBEdit9"), ds, QStringLiteral("ID_ORDEM_VENDA"), 90);
    b_OrdemVenda = framework::busca(ov, "b_OrdemVenda");
    lov->addWidget(rotulo(ov, QStringLiteral("Ordem de Venda"), DBEdit9));
    lov->addWidget(DBEdit9);
    lov->addWidget(b_OrdemVenda);
    lov->addWidget(nome(ov, "lbOrdemVenda", ds, "DESC_ORDEM_VENDA"), 1);
    g->addWidget(ov);
    // Unlike the sales order row, this holder is a named member, so the caption, code, button and
    // description can be handled as one.
    destinoAbate = new QWidget(TabSheet2);
    destinoAbate->setObjectName(QStringLiteral("destinoAbate"));
    auto* lda = new QHBoxLayout(destinoAbate);
    lda->setContentsMargins(0, 0, 0, 0);
    dbedtDestinoAbate = ui::dataEdit(destinoAbate, QStringLiteral("dbedtDestinoAbate"), ds, QStringLiteral("ID_DESTINO_ABATE"), 90);
    btnDestinoAbate = framework::busca(destinoAbate, "btnDestinoAbate");
    lda->addWidget(rotulo(destinoAbate, QStringLiteral("Mercado Destino"), dbedtDestinoAbate));
    lda->addWidget(dbedtDestinoAbate);
    lda->addWidget(btnDestinoAbate);
    lda->addWidget(nome(destinoAbate, "lbDestinoAbate", ds, "DESCRICAO_DESTINO_ABATE"), 1);
    g->addWidget(destinoAbate);
    // Shipping criteria and reservations are filled by their own dialogs.
    gbFifoFefo = new QGroupBox(QStringLiteral(" FIFO / FEFO "), TabSheet2);
    gbFifoFefo->setObjectName(QStringLiteral("gbFifoFefo"));
    gbReservas = new QGroupBox(QStringLiteral(" Reservas "), TabSheet2);
    gbReservas->setObjectName(QStringLiteral("gbReservas"));
    g->addWidget(gbFifoFefo);
    g->addWidget(gbReservas);
    // Must follow the creation of gbReservas and gbFifoFefo above and precede the stretch, which
    // has to stay the last entry of the tab.
    buildReservas();
    g->addStretch();
    PageControl1->addTab(TabSheet2, QStringLiteral("Critério Expedição"));
}

// Builds the billing tab. Its fields write to the billing columns of the item, such as
// QUANTIDADE_FATURAMENTO, and so leave the quantity and unit price of the main tab untouched. A
// form layout keeps the captions in one column.
void TF_DigitacaoPedidoDetalheProduto::buildFaturamento(ui::DataSource* ds)
{
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* f = new QFormLayout(TabSheet3);
    // Makes one form row out of several widgets: QFormLayout takes a single field per caption, so
    // a holder with a horizontal layout stands in for them.
    auto linha = [&](const QString& caption, std::initializer_list<QWidget*> ws) {
        auto* w = new QWidget(TabSheet3);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : ws) {
            // The widgets were created as children of the tab and move under the holder here,
            // which from then on owns them.
            x->setParent(w);
            l->addWidget(x);
        }
        l->addStretch();
        f->addRow(caption, w);
    };
    DBEdit4 = ui::dataEdit(TabSheet3, QStringLiteral("DBEdit4"), ds, QStringLiteral("CODIGO_PRODUTO_FATURAMENTO"), 120);
    b_DescFaturamento = framework::busca(TabSheet3, "b_DescFaturamento");
    // The description is created inside the list itself, as no member needs to reach it later.
    linha(QStringLiteral("Produto"), {DBEdit4, b_DescFaturamento, nome(TabSheet3, "lbProdutoFaturamento", ds, "NOME_PRODUTO_FATURAMENTO")});
    DBEdit6 = ui::dataEdit(TabSheet3, QStringLiteral("DBEdit6"), ds, QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO"), 70);
    btnUnidade = framework::busca(TabSheet3, "btnUnidade");
    linha(QStringLiteral("Unidade"), {DBEdit6, btnUnidade, nome(TabSheet3, "lbUnidadeFaturamento", ds, "DESC_UNIDADE_MEDIDA_FAT")});
    DBEdit7 = ui::dataEdit(TabSheet3, QStringLiteral("DBEdit7"), ds, QStringLiteral("QUANTIDADE_FATURAMENTO"), 110);
    linha(QStringLiteral("Quantidade"), {DBEdit7});
    DBEdit8 = ui::dataEdit(TabSheet3, QStringLiteral("DBEdit8"), ds, QStringLiteral("VALOR_UNITARIO_FATURAMENTO"), 110);
    linha(QStringLiteral("Unitário"), {DBEdit8});
    linha(QStringLiteral("Total"), {nome(TabSheet3, "lbTotalFaturamento", ds, "VALOR_TOTAL_FATURAMENTO")});
    PageControl1->addTab(TabSheet3, QStringLiteral("Critério Faturamento"));
}

// Connects the fields to their handlers. It must run once, after the builders: the Qt connections
// at the end would otherwise be made twice and run their handlers twice.
void TF_DigitacaoPedidoDetalheProduto::ligaCampos()
{
    // Takes the handler as a member pointer and drops the widget argument, so that the exit
    // handlers can stay plain methods without parameters. An assignment to onExit on the same
    // field later on would replace this one.
    auto saida = [this](ui::DBEdit* e, void (TF_DigitacaoPedidoDetalheProduto::*fn)()) {
        e->onExit = [this, fn](QWidget*) { (this->*fn)(); };
    };
    Codigo_Produto->onEnter = [this](QWidget*) { Codigo_ProdutoEnter(); };
    saida(Codigo_Produto, &TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit);
    // Ties the button, the field and the search together, so the search knows which field it
    // belongs to.
    framework::ligaPesquisa(this, B_Produto, Codigo_Produto, [this] { B_ProdutoClick(); });
    // The three quantities share one pair of handlers, which are not told which field was entered
    // or left. A rule placed in DBEdit2Exit therefore also runs after the shipped and the
    // auxiliary quantity.
    for (ui::DBEdit* q : {DBEdit2, edtQtdeExpedido, DBEdit10}) {
        q->onEnter = [this](QWidget*) { DBEdit2Enter(); };
        saida(q, &TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit);
    }
    saida(DBEdit3, &TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit);
    saida(DBEdit5, &TF_DigitacaoPedidoDetalheProduto::DBEdit5Exit);
    saida(DBEdit4, &TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit);
    saida(DBEdit6, &TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit);
    saida(DBEdit7, &TF_DigitacaoPedidoDetalheProduto::DBEdit7Exit);
    saida(DBEdit8, &TF_DigitacaoPedidoDetalheProduto::DBEdit8Exit);
    framework::ligaPesquisa(this, b_DescFaturamento, DBEdit4, [this] { b_DescFaturamentoClick(); });
    framework::ligaPesquisa(this, btnUnidade, DBEdit6, [this] { btnUnidadeClick(); });
    dbRgTipoUnidadeMedida->onClick = [this] { dbRgTipoUnidadeMedidaClick(); };
    AdrockDBRadioGroup2->onClick = [this] { AdrockDBRadioGroup2Click(); };
    ligaOrdemVendaDestino();
    // activated comes only from a choice made by the user, so moving to another item, which
    // changes the combo through its binding, does not run the handler. qOverload picks the int
    // form where Qt offers several.
    connect(cmbTabelaPreco, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { cmbTabelaPrecoCloseUp(); }); });
    cmbTabelaPreco->onExit = [this](QWidget*) { cmbTabelaPrecoExit(); };
    // the measure-type radio is left when the focus goes from its buttons elsewhere
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        // Going from Unidade to Quilos stays inside the group and is no exit. Focus leaving the
        // application gives a null agora and does count as one. Because the signal belongs to the
        // whole application, antes may be a widget of another window, which the ancestor test
        // filters out.
        if (antes && dbRgTipoUnidadeMedida->isAncestorOf(antes) && !(agora && dbRgTipoUnidadeMedida->isAncestorOf(agora)))
            ui::guarded(this, [this] { dbRgTipoUnidadeMedidaExit(); });
    });
    // the billing unit is typed in upper case
    connect(DBEdit6, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Text already in upper case is left alone, which spares a needless setText. There is no
        // recursion, since setText emits textChanged but not textEdited.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end; without the saved position, a letter typed at
            // the start of the unit would send the next one to the end.
            const int cursor = DBEdit6->cursorPosition();
            DBEdit6->setText(t.toUpper());
            DBEdit6->setCursorPosition(cursor);
        }
    });
}

// The answer is the detail's own, so the item entry and the detail cannot disagree on whether the
// order is open to changes.
bool TF_DigitacaoPedidoDetalheProduto::pedidoAlteravel() const
{
    return detalhe_->alterarPedido();
}

TF_DigitacaoPedidoDetalhe& TF_DigitacaoPedidoDetalheProduto::detalhe() const
{
    return *detalhe_;
}

// Gives a reference, so callers need no null test: without an open list they get an AppError
// carrying a message for the user instead.
TF_DigitacaoPedido& TF_DigitacaoPedidoDetalheProduto::lista() const
{
    if (!F_DigitacaoPedido)
        throw AppError(QStringLiteral("A lista de pedidos não está aberta."));
    return *F_DigitacaoPedido;
}

// The query belongs to the detail. Edits made through it are edits of the detail's own current
// item, not of a copy.
db::Query& TF_DigitacaoPedidoDetalheProduto::item() const
{
    return *detalhe_->Q_Item_Pedido;
}

// Reads the current row, so the result changes when the detail moves to another item. During an
// insert it gives what has been entered so far.
db::Value TF_DigitacaoPedidoDetalheProduto::campoItem(const char* nome) const
{
    return item().fieldByName(QString::fromLatin1(nome)).value();
}

// Gives a null value while the opening query is closed or has no row, so callers may ask at any
// time but must be ready for null.
db::Value TF_DigitacaoPedidoDetalheProduto::abertura(const char* nome) const
{
    // active() is tested first, so that isEmpty() is asked only of an open query.
    if (!Q_Abertura->active() || Q_Abertura->isEmpty())
        return {};
    return Q_Abertura->fieldByName(QString::fromLatin1(nome)).value();
}

bool TF_DigitacaoPedidoDetalheProduto::inserindo() const
{
    return item().state() == db::DataSetState::Insert;
}

// Says whether the focus was really asked for, so a caller can try something else. A null pointer
// is allowed and gives false.
bool TF_DigitacaoPedidoDetalheProduto::foca(QWidget* w)
{
    // isVisible() is false for a field on a tab that is not in front, and isEnabled() for one
    // inside a disabled panel. The method does not switch tabs, so such a field is refused.
    if (!w || !w->isEnabled() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus)
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

// Looks the widget up by the object name given in the builders; an unknown name yields null, which
// foca turns into false. Renaming a field there silently breaks this lookup.
bool TF_DigitacaoPedidoDetalheProduto::focaPorNome(const QString& nome)
{
    return foca(findChild<QWidget*>(nome));
}

// Runs a rule and turns its refusal into a message with the focus on the field concerned. Only
// PedidoRecusado is caught; other exceptions pass through to the caller unchanged.
void TF_DigitacaoPedidoDetalheProduto::executa(const std::function<void()>& regra)
{
    try {
        regra();
    } catch (const detalhe::PedidoRecusado& r) {
        // The refusal names its field as text, and the lambda lets mostraRecusa move the focus
        // without knowing this window.
        detalhe::mostraRecusa(r.recusa, [this](const QString& c) { return focaPorNome(c); });
        // Without this call executa would return normally, and the caller would go on as if the
        // rule had been met.
        abortAction();
    }
}

// A new item starts at its product, while for an existing one the quantity is the field to return
// to. In any other state the focus stays where it is, and it also stays when the chosen field
// cannot take it.
void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem()
{
    if (item().state() == db::DataSetState::Insert)
        foca(Codigo_Produto);
    else if (item().state() == db::DataSetState::Edit)
        foca(DBEdit2);
}

} // namespace korva::orders
