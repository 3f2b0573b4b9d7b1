// The order detail's widgets: header lines and panels bound to the order list's row, the
// tabs, the observation memos bound to the list's memo query, and their wiring.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "core/framework/form_parts.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;
double CodigoIndiceTabelaPreco = 0;

namespace {

ui::DBEdit* edit(QWidget* parent, const char* name, ui::DataSource* ds, const char* field, int width = 0)
{
    auto* e = new ui::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->bind(ds, QString::fromLatin1(field));
    if (width)
        e->setMaximumWidth(width);
    return e;
}

// A read-only description beside a code field.
ui::DBEdit* descricao(QWidget* parent, ui::DataSource* ds, const char* field)
{
    auto* e = edit(parent, field, ds, field);
    e->setDataReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setObjectName(QStringLiteral("desc_") + QString::fromLatin1(field));
    return e;
}

QToolButton* searchButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(QWidget* parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhe Pedido"));
    resize(1100, 760);
    B_Novo->setToolTip(QStringLiteral("Gravar e inserir um registro"));
    B_Grava->setToolTip(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_FecharPedido = framework::addToolButton(ToolBar1, QStringLiteral("B_FecharPedido"), QStringLiteral("&Fechar"),
                                              QStringLiteral("Fechar Pedido"));

    Q_Item_Pedido = new db::Query(this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->setSql(detalhe::sql::itensPedido());
    DSQ_Item_Pedido = new ui::DataSource(this, Q_Item_Pedido);
    DSQ_Item_Pedido->setObjectName(QStringLiteral("DSQ_Item_Pedido"));
    Q_Peso = new db::Query(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->setSql(detalhe::sql::peso());
    Q_Cliente = new db::Query(this);
    Q_Cliente->setObjectName(QStringLiteral("Q_Cliente"));
    Q_Cliente->setSql(detalhe::sql::clienteUf());
    Q_ItemComissao = new db::Query(this);
    Q_ItemComissao->setObjectName(QStringLiteral("Q_ItemComissao"));
    Q_ItemComissao->setSql(detalhe::sql::itemComissao());

    buildHeader();
    buildTabs();
    buildObservacoes();
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(this, [this] { PageControl1Change(); }); });
    ui::onClick(CheckBox1, [this] { CheckBox1Click(); });
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    if (F_DigitacaoPedidoDetalhe == this)
        F_DigitacaoPedidoDetalhe = nullptr;
}

TF_DigitacaoPedido& TF_DigitacaoPedidoDetalhe::lista() const
{
    if (!F_DigitacaoPedido)
        throw AppError(QStringLiteral("A lista de pedidos não está aberta."));
    return *F_DigitacaoPedido;
}

void TF_DigitacaoPedidoDetalhe::buildHeader()
{
    ui::DataSource* ds = lista().DS_MainTable;
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Pedido"), this), 0, 0);
    auto* numero = edit(this, "DBEdit2", ds, "NUMERO_PEDIDO", 100);
    numero->setDataReadOnly(true);
    g->addWidget(numero, 0, 1);
    txtSituacaoPedido = new QLabel(this);
    txtSituacaoPedido->setObjectName(QStringLiteral("txtSituacaoPedido"));
    g->addWidget(txtSituacaoPedido, 0, 2);

    g->addWidget(new QLabel(QStringLiteral("Região de Venda"), this), 1, 0);
    g->addWidget(descricao(this, ds, "REGIAO_VENDA"), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Empresa"), this), 1, 2);
    g->addWidget(descricao(this, ds, "RAZAO_SOCIAL_EMPRESA"), 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 1, 4);
    g->addWidget(edit(this, "DBEditData", ds, "DATA_EMISSAO", 110), 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Criação"), this), 1, 6);
    g->addWidget(descricao(this, ds, "CRIACAO"), 1, 7);

    auto row = [&](int r, const char* caption, ui::DBEdit* code, QToolButton* button, const char* desc) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        g->addWidget(code, r, 1);
        if (button)
            g->addWidget(button, r, 2);
        g->addWidget(descricao(this, ds, desc), r, 3, 1, 5);
    };
    Panel_Secao = new QWidget(this);
    Panel_Secao->setObjectName(QStringLiteral("Panel_Secao"));
    Panel_Secao->hide();
    pnlNotaDevolucao = new QWidget(this);
    pnlNotaDevolucao->setObjectName(QStringLiteral("pnlNotaDevolucao"));
    pnlNotaDevolucao->hide();
    auto* pnlDataEntrega = new QWidget(this);
    pnlDataEntrega->setObjectName(QStringLiteral("pnlDataEntrega"));
    auto* lde = new QHBoxLayout(pnlDataEntrega);
    lde->setContentsMargins(0, 0, 0, 0);
    CheckBox1 = new QCheckBox(QStringLiteral("Data Entrega"), pnlDataEntrega);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AdrockDBDateTimeEdit1 = edit(pnlDataEntrega, "AdrockDBDateTimeEdit1", ds, "DATA_ENTREGA", 110);
    AdrockDBDateTimeEdit1->setEnabled(false);
    lde->addWidget(CheckBox1);
    lde->addWidget(AdrockDBDateTimeEdit1);
    lde->addStretch();
    g->addWidget(pnlDataEntrega, 2, 0, 1, 8);

    B_Categoria = searchButton(this, "B_Categoria");
    DBEdit3 = edit(this, "DBEdit3", ds, "SEQUENCIAL_CATEGORIA_PEDIDO", 100);
    row(3, "Categoria", DBEdit3, B_Categoria, "DESCRICAO_CATEGORIA");
    B_TabelaPreco = searchButton(this, "B_TabelaPreco");
    DBEdit5 = edit(this, "DBEdit5", ds, "NUMERO_TABELA", 100);
    row(4, "Tabela Preço", DBEdit5, B_TabelaPreco, "DESCRICAO_TABELA_PRECO");
    DBEdit6 = edit(this, "DBEdit6", ds, "CODIGO_CONDICAO_PAGAMENTO", 100);
    row(5, "Condição Pagamento", DBEdit6, searchButton(this, "B_CondicaoPagamento"), "DESCRICAO_CONDICAO_PAGAMENTO");
    DBEdit11 = edit(this, "DBEdit11", ds, "ID_ESPECIE_COBRANCA", 100);
    row(6, "Espécie Cobrança", DBEdit11, searchButton(this, "B_EspeciePagamento"), "DESCRICAO_ESPECIE_COBRANCA");

    Panel_AgenteCliente = new QWidget(this);
    Panel_AgenteCliente->setObjectName(QStringLiteral("Panel_AgenteCliente"));
    auto* la = new QGridLayout(Panel_AgenteCliente);
    la->setContentsMargins(0, 0, 0, 0);
    DBEdit4 = edit(Panel_AgenteCliente, "DBEdit4", ds, "CODIGO_ENTIDADE_CLIENTE", 100);
    B_Cliente = searchButton(Panel_AgenteCliente, "B_Cliente");
    la->addWidget(new QLabel(QStringLiteral("Cliente"), Panel_AgenteCliente), 0, 0);
    la->addWidget(DBEdit4, 0, 1);
    la->addWidget(B_Cliente, 0, 2);
    la->addWidget(descricao(Panel_AgenteCliente, ds, "NOME_CLIENTE"), 0, 3);
    DBEdit1 = edit(Panel_AgenteCliente, "DBEdit1", ds, "CODIGO_ENTIDADE_REPRESENTANTE", 100);
    b_representante = searchButton(Panel_AgenteCliente, "b_representante");
    la->addWidget(new QLabel(QStringLiteral("Agente"), Panel_AgenteCliente), 1, 0);
    la->addWidget(DBEdit1, 1, 1);
    la->addWidget(b_representante, 1, 2);
    la->addWidget(descricao(Panel_AgenteCliente, ds, "NOME_FANTASIA_REPRESENTANTE"), 1, 3);
    g->addWidget(Panel_AgenteCliente, 7, 0, 1, 8);

    Panel_EquipeVenda = new QGroupBox(QStringLiteral("Equipe de Venda"), this);
    Panel_EquipeVenda->setObjectName(QStringLiteral("Panel_EquipeVenda"));
    auto* le = new QHBoxLayout(Panel_EquipeVenda);
    dbEquipeVenda = edit(Panel_EquipeVenda, "dbEquipeVenda", ds, "CODIGO_EQUIPE_VENDA", 100);
    le->addWidget(dbEquipeVenda);
    le->addWidget(searchButton(Panel_EquipeVenda, "b_EquipeVenda"));
    le->addWidget(descricao(Panel_EquipeVenda, ds, "DESCRICAO_EQUIPE_VENDA"));
    g->addWidget(Panel_EquipeVenda, 8, 0, 1, 8);

    auto* sefaz = new QGroupBox(QStringLiteral("Situação Cliente Sefaz"), this);
    sefaz->setObjectName(QStringLiteral("gbSituacaoSefaz"));
    auto* ls = new QHBoxLayout(sefaz);
    ls->addWidget(descricao(sefaz, ds, "DESCRICAO_SITUACAO_SINTEGRA"));
    btnHabilitaPedido = new QToolButton(sefaz);
    btnHabilitaPedido->setObjectName(QStringLiteral("btnHabilitaPedido"));
    btnHabilitaPedido->setText(QStringLiteral("&Habilitar Pedido"));
    ls->addWidget(btnHabilitaPedido);
    g->addWidget(sefaz, 0, 8, 3, 1);
    body()->addLayout(g);
}

void TF_DigitacaoPedidoDetalhe::buildTabs()
{
    ui::DataSource* ds = lista().DS_MainTable;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto tab = [this](const char* name, const char* caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, QString::fromUtf8(caption));
        return w;
    };
    Tab_Produto = tab("Tab_Produto", "&Produtos");
    auto* lp = new QVBoxLayout(Tab_Produto);
    pnQtdeNegociada = new QGroupBox(QStringLiteral("Quantidade Negociada Por Pedido (Mix de Produtos)"), Tab_Produto);
    pnQtdeNegociada->setObjectName(QStringLiteral("pnQtdeNegociada"));
    auto* lq = new QHBoxLayout(pnQtdeNegociada);
    lq->addWidget(edit(pnQtdeNegociada, "DBQuantidadePrevista", ds, "QUANTIDADE_PREVISTA", 100));
    lq->addWidget(new QLabel(QStringLiteral("Restante"), pnQtdeNegociada));
    lq->addWidget(descricao(pnQtdeNegociada, ds, "RESTANTE_MIX_PRODUTO"));
    btnCalcular = new QToolButton(pnQtdeNegociada);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    btnCalcular->setText(QStringLiteral("&Calcular"));
    lq->addWidget(btnCalcular);
    lp->addWidget(pnQtdeNegociada);
    auto* li = new QHBoxLayout;
    grdItens = new ui::DataGrid(Tab_Produto);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setDataSource(DSQ_Item_Pedido);
    grdItens->setReadOnly(true);
    grdItens->addColumn(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), 70);
    grdItens->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 240);
    grdItens->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 80).displayFormat = QStringLiteral("#,##0.000");
    auto& peso = grdItens->addColumn(QStringLiteral("PESO"), QStringLiteral("Peso"), 80);
    peso.displayFormat = QStringLiteral("###,##0.000");
    peso.footerSum = true;
    peso.footerFormat = peso.displayFormat;
    grdItens->addColumn(QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Unitário"), 80).displayFormat = QStringLiteral("#,##0.0000");
    auto& total = grdItens->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Total"), 90);
    total.displayFormat = QStringLiteral("###,##0.00");
    total.footerSum = true;
    total.footerFormat = total.displayFormat;
    grdItens->columnsChanged();
    grdItens->setFooterVisible(true);
    li->addWidget(grdItens, 1);
    auto* side = new QVBoxLayout;
    auto itemButton = [&](const char* name, const char* caption) {
        auto* b = new QToolButton(Tab_Produto);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(caption));
        side->addWidget(b);
        return b;
    };
    btnIncluiItem = itemButton("btnIncluiItem", "Inclui Itens Pedido");
    btnAlteraItem = itemButton("btnAlteraItem", "Altera Itens Pedido");
    btnExcluiItem = itemButton("btnExcluiItem", "Exclui Itens Pedido");
    side->addStretch();
    li->addLayout(side);
    lp->addLayout(li, 1);

    TabSheet1 = tab("TabSheet1", "&Descontos");
    auto* ld = new QFormLayout(TabSheet1);
    ld->addRow(QStringLiteral("Desconto Promocional"), edit(TabSheet1, "DBDescPromocional", ds, "DESCONTO_PROMOCIONAL", 100));
    ld->addRow(QStringLiteral("Desconto Especial"), edit(TabSheet1, "DBDescEspecial", ds, "DESCONTO_ESPECIAL", 100));
    ld->addRow(QStringLiteral("Desconto Financeiro"), edit(TabSheet1, "DBDescFinanceiro", ds, "DESCONTO_DUPLICATA", 100));
    ld->addRow(new QLabel(QStringLiteral("* Desconto referênte ao Suframa"), TabSheet1));

    Tab_LocalEntrega = tab("Tab_LocalEntrega", "&Entrega");
    auto* lle = new QFormLayout(Tab_LocalEntrega);
    pnlOrdem = new QWidget(Tab_LocalEntrega);
    pnlOrdem->setObjectName(QStringLiteral("pnlOrdem"));
    auto* lo = new QHBoxLayout(pnlOrdem);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(new QLabel(QStringLiteral("Ordem"), pnlOrdem));
    lo->addWidget(edit(pnlOrdem, "DBOrdem", ds, "ORDEM_CARREGAMENTO", 80));
    lle->addRow(pnlOrdem);
    DBPedidoCliente = edit(Tab_LocalEntrega, "DBPedidoCliente", ds, "PEDIDO_CLIENTE", 160);
    DBPedidoCliente->setMaxLength(15);
    lle->addRow(QStringLiteral("Pedido Cliente"), DBPedidoCliente);
    lle->addRow(QStringLiteral("Filial Cliente"), edit(Tab_LocalEntrega, "DBFilialCliente", ds, "OBS_CONT"));
    lle->addRow(QStringLiteral("Número Nota  Fiscal"), edit(Tab_LocalEntrega, "DBNumeroNota", ds, "NUMERO_RESERVADO_NOTA", 120));
    lle->addRow(QStringLiteral("Série"), edit(Tab_LocalEntrega, "DBSerieNota", ds, "SERIE_RESERVADO_NOTA", 60));

    TabFretes = tab("TabFretes", "&Fretes");
    auto* lf = new QFormLayout(TabFretes);
    pnFrete = new QWidget(TabFretes);
    pnFrete->setObjectName(QStringLiteral("pnFrete"));
    auto* lfv = new QHBoxLayout(pnFrete);
    lfv->setContentsMargins(0, 0, 0, 0);
    lfv->addWidget(new QLabel(QStringLiteral("Valor do Frete "), pnFrete));
    lfv->addWidget(edit(pnFrete, "DBValorFrete", ds, "VALOR_FRETE", 100));
    auto* cobrar = new ui::DBCheckBox(QStringLiteral("Cobrar Frete do Cliente"), pnFrete);
    cobrar->setObjectName(QStringLiteral("DBCobrarFrete"));
    cobrar->bind(ds, QStringLiteral("COBRAR_FRETE_VENDA"));
    lfv->addWidget(cobrar);
    lf->addRow(pnFrete);
    lf->addRow(QStringLiteral("Modalidade Frete"), edit(TabFretes, "DBModalidadeFrete", ds, "CODIGO_MODALIDADE_FRETE", 80));

    Tab_Exp = tab("Tab_Exp", "E&xportação");
    auto* lx = new QFormLayout(Tab_Exp);
    lx->addRow(QStringLiteral("Porto Origem"), edit(Tab_Exp, "DBPorto", ds, "SEQUENCIAL_PORTO", 100));
    lx->addRow(QString(), descricao(Tab_Exp, ds, "DESCRICAO_PORTO"));

    tabRemessaContaOrdem = tab("tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    auto* lr = new QFormLayout(tabRemessaContaOrdem);
    lr->addRow(QStringLiteral("Cliente Nota Remessa"), edit(tabRemessaContaOrdem, "DBClienteRemessa", ds, "CODIGO_CLIENTE_REMESSA", 100));
    lr->addRow(QString(), descricao(tabRemessaContaOrdem, ds, "RAZAO_CLIENTE_REMESSA"));

    tabDistribuicaoRede = tab("tabDistribuicaoRede", "Distribuição Rede");
    tabComissao = tab("tabComissao", "Comissão");
    auto* lc = new QVBoxLayout(tabComissao);
    grdComissao = new ui::DataGrid(tabComissao);
    grdComissao->setObjectName(QStringLiteral("grdComissao"));
    grdComissao->setQuery(Q_ItemComissao);
    grdComissao->setReadOnly(true);
    struct C { const char* f; const char* c; };
    for (const C& c : {C{"DATA_CRIACAO", "Data Criação"}, C{"DATA_LIBERACAO", "Data Liberação"}, C{"ESPECIE", "Espécie"},
                       C{"OPERACAO", "Operação"}, C{"DOCUMENTO", "Documento"}, C{"TITULO_LIBERACAO", "Título Liberação"},
                       C{"VALOR_BASE", "Valor Base"}, C{"ALIQUOTA", "Aliquota (%)"}, C{"VALOR_COMISSAO", "Valor Comissão"}})
        grdComissao->addColumn(QString::fromLatin1(c.f), QString::fromUtf8(c.c), 100);
    grdComissao->column(8).footerSum = true;
    grdComissao->columnsChanged();
    grdComissao->setFooterVisible(true);
    lc->addWidget(grdComissao);
    body()->addWidget(PageControl1, 1);
}

void TF_DigitacaoPedidoDetalhe::buildObservacoes()
{
    ui::DataSource* ds = lista().DS_Observacoes;
    pnObervacao = new QWidget(this);
    pnObervacao->setObjectName(QStringLiteral("pnObervacao"));
    auto* l = new QHBoxLayout(pnObervacao);
    l->setContentsMargins(0, 0, 0, 0);
    auto memo = [&](const char* box, const char* caption, const char* name, const char* field, ui::DBMemo*& m) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), pnObervacao);
        g->setObjectName(QString::fromLatin1(box));
        m = new ui::DBMemo(g);
        m->setObjectName(QString::fromLatin1(name));
        m->bind(ds, QString::fromLatin1(field));
        (new QVBoxLayout(g))->addWidget(m);
        l->addWidget(g);
        return g;
    };
    gbObsPedido = memo("gbObsPedido", " Observações do Pedido ", "memoObsPedido", "OBSERVACAO_PEDIDO", memoObsPedido);
    gbObsExpedicao = memo("gbObsExpedicao", " Observações de Expedição ", "memoObsExpedicao", "OBSERVACAO", memoObsExpedicao);
    gbObsCorpo = memo("gbObsCorpo", " Observações do Corpo da Nota  ", "memoObsCorpo", "OBSERVACAO_CORPO_NOTA", memoObsCorpo);
    gbObsFaturamento = memo("gbObsFaturamento", " Observações Faturamento", "memoObsFaturamento", "OBSERVACAO_NOTA",
                            memoObsFaturamento);
    pnObervacao->setFixedHeight(120);
    body()->addWidget(pnObervacao);
}

void TF_DigitacaoPedidoDetalhe::FormCreate()
{
    FConsultaRomaneio = false;
    FEdicaoDoRomaneio = false;
    v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate();
    promocional_ate = especial_ate = financeiro_ate = 0;
}

} // namespace korva::orders
