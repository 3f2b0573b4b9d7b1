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
#include <QVBoxLayout>
#include <algorithm>

namespace korva::orders {

using detalhe::descricao;
using detalhe::edit;
using detalhe::searchButton;

namespace {

// A panel of the header stacked in the block under the edits, laid out by a grid.
QWidget* painel(QWidget* parent, const char* name, QGridLayout*& g)
{
    // The grid comes back through g, which buildHeader reuses from panel to panel. Each call
    // points g at the new panel's grid, so the widgets of one panel must be added before the next
    // call.
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    g = new QGridLayout(w);
    g->setContentsMargins(0, 2, 0, 2);
    return w;
}

} // namespace

// Builds the header from top to bottom: the order of the addWidget calls on a layout is the order
// on the screen. The panels go into Panel_Abaixo_DbEdits first, then the right column is made, and
// at the end both are set side by side in the form's body.
void TF_DigitacaoPedidoDetalhe::buildHeader()
{
    // The edits bound to ds work on the list's main data source, so the header shows and changes
    // the list's own record and keeps no copy of it.
    ui::DataSource* ds = lista().DS_MainTable;
    // The captions on the left share one width, so that the edits of every panel line up.
    int larguraRotulo = 0;
    // Takes the widest caption in the form's font and adds 8 pixels: captions of 60, 95 and 120
    // pixels give 128. A caption passed to rotulo but left out of this list could be wider than
    // the result and push its panel out of line.
    for (const char* c : {"Pedido", "Região de Venda", "Categoria", "Tabela Preço", "Condição Pagamento", "Espécie Cobrança",
                          "Cliente", "Agente"})
        larguraRotulo = std::max(larguraRotulo, fontMetrics().horizontalAdvance(QString::fromUtf8(c)) + 8);
    auto rotulo = [&](QWidget* parent, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), parent);
        // A minimum and not a fixed width, so a longer caption still shows whole.
        l->setMinimumWidth(larguraRotulo);
        return l;
    };

    Panel_Abaixo_DbEdits = new QWidget(this);
    Panel_Abaixo_DbEdits->setObjectName(QStringLiteral("Panel_Abaixo_DbEdits"));
    auto* abaixo = new QVBoxLayout(Panel_Abaixo_DbEdits);
    abaixo->setContentsMargins(0, 0, 0, 0);
    abaixo->setSpacing(0);

    QGridLayout* g = nullptr;
    Panel7 = painel(Panel_Abaixo_DbEdits, "Panel7", g);
    g->addWidget(rotulo(Panel7, "Pedido"), 0, 0);
    auto* numero = edit(Panel7, "DBEdit2", ds, "NUMERO_PEDIDO", 100);
    // The order number is shown in an edit but cannot be typed over.
    numero->setDataReadOnly(true);
    g->addWidget(numero, 0, 1);
    txtSituacaoPedido = new QLabel(Panel7);
    txtSituacaoPedido->setObjectName(QStringLiteral("txtSituacaoPedido"));
    g->addWidget(txtSituacaoPedido, 0, 2);
    // Column 3 holds no widget and takes the spare width, which keeps the number and the situation
    // together on the left.
    g->setColumnStretch(3, 1);
    abaixo->addWidget(Panel7);

    // The line of region, company, date and creation shows each value whole.
    Panel_Agente_Cliente = painel(Panel_Abaixo_DbEdits, "Panel_Agente_Cliente", g);
    // Measured on a full date and time plus 16 pixels, so the width follows the font. It serves
    // both the issue date and the creation edits as their minimum.
    const int dataHora = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16;
    g->addWidget(rotulo(Panel_Agente_Cliente, "Região de Venda"), 0, 0);
    ui::DBEdit* regiao = descricao(Panel_Agente_Cliente, ds, "REGIAO_VENDA");
    g->addWidget(regiao, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Empresa"), Panel_Agente_Cliente), 0, 2);
    ui::DBEdit* empresa = descricao(Panel_Agente_Cliente, lista().DsQ_Empresa, "RAZAO_SOCIAL");   // the list's company
    g->addWidget(empresa, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Data"), Panel_Agente_Cliente), 0, 4);
    ui::DBEdit* data = edit(Panel_Agente_Cliente, "DBEditData", ds, "DATA_EMISSAO", dataHora);
    data->setMinimumWidth(dataHora);
    g->addWidget(data, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Criação"), Panel_Agente_Cliente), 0, 6);
    ui::DBEdit* criacao = descricao(Panel_Agente_Cliente, ds, "CRIACAO");
    criacao->setMinimumWidth(dataHora);
    g->addWidget(criacao, 0, 7);
    for (ui::DBEdit* e : {regiao, empresa}) {
        // fitText is set after descricao has built the edits, so refresh follows it to bring the
        // text already there in line with the flag.
        e->fitText = true;
        e->refresh();
    }
    abaixo->addWidget(Panel_Agente_Cliente);

    Panel_Secao = new QWidget(Panel_Abaixo_DbEdits);
    Panel_Secao->setObjectName(QStringLiteral("Panel_Secao"));
    // Placed now to keep its position between the region line and the commercial terms. A hidden
    // widget takes no room in a Qt layout, so no gap shows while the section is not used.
    Panel_Secao->hide();
    abaixo->addWidget(Panel_Secao);

    // Return note, delivery date and the commercial terms.
    Panel_Categoria_Tabela_Condi_Esp = new QWidget(Panel_Abaixo_DbEdits);
    Panel_Categoria_Tabela_Condi_Esp->setObjectName(QStringLiteral("Panel_Categoria_Tabela_Condi_Esp"));
    auto* categoria = new QVBoxLayout(Panel_Categoria_Tabela_Condi_Esp);
    categoria->setContentsMargins(0, 0, 0, 0);
    categoria->setSpacing(0);
    pnlNotaDevolucao = new QWidget(Panel_Categoria_Tabela_Condi_Esp);
    pnlNotaDevolucao->setObjectName(QStringLiteral("pnlNotaDevolucao"));
    // Hidden from the start like Panel_Secao, and holds its place above the delivery date in the
    // same way.
    pnlNotaDevolucao->hide();
    categoria->addWidget(pnlNotaDevolucao);
    pnlDataEntrega = painel(Panel_Categoria_Tabela_Condi_Esp, "pnlDataEntrega", g);
    CheckBox1 = new QCheckBox(QStringLiteral("Data Entrega"), pnlDataEntrega);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AdrockDBDateTimeEdit1 = edit(pnlDataEntrega, "AdrockDBDateTimeEdit1", ds, "DATA_ENTREGA", 110);
    // The date starts disabled, in step with CheckBox1, which starts unchecked.
    AdrockDBDateTimeEdit1->setEnabled(false);
    g->addWidget(CheckBox1, 0, 0);
    g->addWidget(AdrockDBDateTimeEdit1, 0, 1);
    g->setColumnStretch(2, 1);
    categoria->addWidget(pnlDataEntrega);

    Panel4 = painel(Panel_Categoria_Tabela_Condi_Esp, "Panel4", g);
    // One line of Panel4: caption, code, search button and description in columns 0 to 3. It reads
    // g by reference, so it may only be called while g is still Panel4's grid.
    auto row = [&](int r, const char* caption, ui::DBEdit* code, QToolButton* button, const char* desc) {
        g->addWidget(rotulo(Panel4, caption), r, 0);
        g->addWidget(code, r, 1);
        g->addWidget(button, r, 2);
        g->addWidget(descricao(Panel4, ds, desc), r, 3);
    };
    B_Categoria = searchButton(Panel4, "B_Categoria");
    DBEdit3 = edit(Panel4, "DBEdit3", ds, "SEQUENCIAL_CATEGORIA_PEDIDO", 100);
    row(0, "Categoria", DBEdit3, B_Categoria, "DESCRICAO_CATEGORIA");
    B_TabelaPreco = searchButton(Panel4, "B_TabelaPreco");
    DBEdit5 = edit(Panel4, "DBEdit5", ds, "NUMERO_TABELA", 100);
    row(1, "Tabela Preço", DBEdit5, B_TabelaPreco, "DESCRICAO_TABELA_PRECO");
    DBEdit6 = edit(Panel4, "DBEdit6", ds, "CODIGO_CONDICAO_PAGAMENTO", 100);
    // This search button is kept in no member here. HabilitaCondicaoPagamento finds it by the
    // object name B_CondicaoPagamento, so renaming it would leave that lookup with a null pointer.
    row(2, "Condição Pagamento", DBEdit6, searchButton(Panel4, "B_CondicaoPagamento"), "DESCRICAO_CONDICAO_PAGAMENTO");
    DBEdit11 = edit(Panel4, "DBEdit11", ds, "ID_ESPECIE_COBRANCA", 100);
    B_EspeciePagamento = searchButton(Panel4, "B_EspeciePagamento");
    row(3, "Espécie Cobrança", DBEdit11, B_EspeciePagamento, "DESCRICAO_ESPECIE_COBRANCA");
    categoria->addWidget(Panel4);
    categoria->addStretch();   // the room kept beside the registry box stays empty
    abaixo->addWidget(Panel_Categoria_Tabela_Condi_Esp);

    Panel_AgenteCliente = painel(Panel_Abaixo_DbEdits, "Panel_AgenteCliente", g);
    // The object names DBEdit4 and Panel_AgenteCliente are also used as text by
    // btnAtualizaLimiteCreditoClick to move the focus, so they have to change together.
    DBEdit4 = edit(Panel_AgenteCliente, "DBEdit4", ds, "CODIGO_ENTIDADE_CLIENTE", 100);
    B_Cliente = searchButton(Panel_AgenteCliente, "B_Cliente");
    g->addWidget(rotulo(Panel_AgenteCliente, "Cliente"), 0, 0);
    g->addWidget(DBEdit4, 0, 1);
    g->addWidget(B_Cliente, 0, 2);
    g->addWidget(descricao(Panel_AgenteCliente, ds, "NOME_CLIENTE"), 0, 3);
    DBEdit1 = edit(Panel_AgenteCliente, "DBEdit1", ds, "CODIGO_ENTIDADE_REPRESENTANTE", 100);
    b_representante = searchButton(Panel_AgenteCliente, "b_representante");
    g->addWidget(rotulo(Panel_AgenteCliente, "Agente"), 1, 0);
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(b_representante, 1, 2);
    g->addWidget(descricao(Panel_AgenteCliente, ds, "NOME_FANTASIA_REPRESENTANTE"), 1, 3);
    abaixo->addWidget(Panel_AgenteCliente);

    Panel_EquipeVenda = new QGroupBox(QStringLiteral("Equipe de Venda"), Panel_Abaixo_DbEdits);
    Panel_EquipeVenda->setObjectName(QStringLiteral("Panel_EquipeVenda"));
    auto* le = new QHBoxLayout(Panel_EquipeVenda);
    dbEquipeVenda = edit(Panel_EquipeVenda, "dbEquipeVenda", ds, "CODIGO_EQUIPE_VENDA", 100);
    le->addWidget(dbEquipeVenda);
    le->addWidget(searchButton(Panel_EquipeVenda, "b_EquipeVenda"));
    le->addWidget(descricao(Panel_EquipeVenda, ds, "DESCRICAO_EQUIPE_VENDA"));
    abaixo->addWidget(Panel_EquipeVenda);
    // Runs once Panel_Secao and pnlNotaDevolucao exist, and receives the caption width so that
    // their lines align with the panels above.
    preenchePaineisOpcionais(larguraRotulo);   // the section and return note lines

    // The right column: the client's situation and, under it, the registry box.
    auto* direita = new QVBoxLayout;
    // This call also creates the credit queries and figures, so nothing may refresh the client's
    // situation before it has run.
    direita->addWidget(buildSituacaoCliente());
    // Whether this box shows is settled later by mostraSituacaoCliente, from the order's category.
    gbConsultaSefaz = new QGroupBox(QStringLiteral("Situação Cliente Sefaz"), this);
    gbConsultaSefaz->setObjectName(QStringLiteral("gbConsultaSefaz"));
    auto* ls = new QHBoxLayout(gbConsultaSefaz);
    auto* txtSituacaoConsultaSefaz = descricao(gbConsultaSefaz, ds, "DESCRICAO_SITUACAO_SINTEGRA");
    txtSituacaoConsultaSefaz->setObjectName(QStringLiteral("txtSituacaoConsultaSefaz"));
    // wide enough for the longest situation, a blocked client's
    txtSituacaoConsultaSefaz->setMinimumWidth(txtSituacaoConsultaSefaz->fontMetrics().horizontalAdvance(
                                                  QStringLiteral("NÃO HABILITADO - VENDA BLOQUEADA!")) + 16);
    ls->addWidget(txtSituacaoConsultaSefaz);
    btnHabilitaPedido = new QToolButton(gbConsultaSefaz);
    btnHabilitaPedido->setObjectName(QStringLiteral("btnHabilitaPedido"));
    // The ampersand makes H the button's shortcut letter.
    btnHabilitaPedido->setText(QStringLiteral("&Habilitar Pedido"));
    ls->addWidget(btnHabilitaPedido);
    direita->addWidget(gbConsultaSefaz);
    direita->addStretch();

    auto* cabecalho = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Panel_Abaixo_DbEdits);
    // The stretch takes the height left over, so the panels stay at the top when the right column
    // is taller.
    esquerda->addStretch();
    // The left side has stretch 1 and the right side none, so extra width goes to the edits while
    // the client's box keeps its natural width.
    cabecalho->addLayout(esquerda, 1);
    cabecalho->addLayout(direita);
    body()->addLayout(cabecalho);
    // Comes last because the heights can only be adjusted when the panels and their contents are
    // in place.
    ajustaAlturaPaineis();
}

} // namespace korva::orders
