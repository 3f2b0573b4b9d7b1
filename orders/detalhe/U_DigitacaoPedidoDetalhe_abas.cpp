// The order detail's tabs (products, discounts, delivery, freight, export, remittance, chain
// distribution, commission) and the observation memos at the bottom.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace korva::orders {

using detalhe::descricao;
using detalhe::edit;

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
    btnLiberarPrecoVenda = itemButton("btnLiberarPrecoVenda", "Liberar Preço de Venda");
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

} // namespace korva::orders
