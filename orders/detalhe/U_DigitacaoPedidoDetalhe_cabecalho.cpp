// The order detail's header: the order line, the region/company/date line, the section,
// return-note and delivery-date panels, the commercial terms, client and agent, the sales
// team and the right column with the client's situation.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_source.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace korva::orders {

using detalhe::descricao;
using detalhe::edit;
using detalhe::searchButton;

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

    // The line of region, company, date and creation shows each value whole.
    const int dataHora = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16;
    g->addWidget(new QLabel(QStringLiteral("Região de Venda"), this), 1, 0);
    ui::DBEdit* regiao = descricao(this, ds, "REGIAO_VENDA");
    g->addWidget(regiao, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Empresa"), this), 1, 2);
    ui::DBEdit* empresa = descricao(this, lista().DsQ_Empresa, "RAZAO_SOCIAL");   // the list's company
    g->addWidget(empresa, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 1, 4);
    ui::DBEdit* data = edit(this, "DBEditData", ds, "DATA_EMISSAO", dataHora);
    data->setMinimumWidth(dataHora);
    g->addWidget(data, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Criação"), this), 1, 6);
    ui::DBEdit* criacao = descricao(this, ds, "CRIACAO");
    criacao->setMinimumWidth(dataHora);
    g->addWidget(criacao, 1, 7);
    for (ui::DBEdit* e : {regiao, empresa}) {
        e->fitText = true;
        e->refresh();
    }

    auto row = [&](int r, const char* caption, ui::DBEdit* code, QToolButton* button, const char* desc) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        g->addWidget(code, r, 1);
        if (button)
            g->addWidget(button, r, 2);
        g->addWidget(descricao(this, ds, desc), r, 3, 1, 5);
    };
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
    g->addWidget(buildPaineisOpcionais(pnlDataEntrega), 2, 0, 1, 8);   // with the section and return note

    B_Categoria = searchButton(this, "B_Categoria");
    DBEdit3 = edit(this, "DBEdit3", ds, "SEQUENCIAL_CATEGORIA_PEDIDO", 100);
    row(3, "Categoria", DBEdit3, B_Categoria, "DESCRICAO_CATEGORIA");
    B_TabelaPreco = searchButton(this, "B_TabelaPreco");
    DBEdit5 = edit(this, "DBEdit5", ds, "NUMERO_TABELA", 100);
    row(4, "Tabela Preço", DBEdit5, B_TabelaPreco, "DESCRICAO_TABELA_PRECO");
    DBEdit6 = edit(this, "DBEdit6", ds, "CODIGO_CONDICAO_PAGAMENTO", 100);
    row(5, "Condição Pagamento", DBEdit6, searchButton(this, "B_CondicaoPagamento"), "DESCRICAO_CONDICAO_PAGAMENTO");
    DBEdit11 = edit(this, "DBEdit11", ds, "ID_ESPECIE_COBRANCA", 100);
    B_EspeciePagamento = searchButton(this, "B_EspeciePagamento");
    row(6, "Espécie Cobrança", DBEdit11, B_EspeciePagamento, "DESCRICAO_ESPECIE_COBRANCA");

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
    g->addWidget(buildSituacaoCliente(), 3, 8, 6, 1);
    body()->addLayout(g);
}

} // namespace korva::orders
