// The order detail's optional header fields: the commercial section (with what the client
// query decides about its line and the price table), the export port, the remittance
// customer, the return note (searches, F3, exits), and the client's order number written at
// once on a re-invoiced order.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/pedido_entrega_rules.h"
#include "orders/detalhe/pedido_entrega_sql.h"
#include "orders/detalhe/pedido_opcionais_rules.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/framework/pesquisa_campo.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace korva::orders {

// The section line and the return note line: caption, code, search button and description.
void TF_DigitacaoPedidoDetalhe::preenchePaineisOpcionais(int larguraRotulo)
{
    ui::DataSource* ds = lista().DS_MainTable;
    auto linha = [&](QWidget* painel, const char* legenda, ui::DBEdit*& e, const char* nomeEdit, const char* campo,
                     QToolButton*& botao, const char* nomeBotao, const char* descricaoCampo) {
        auto* l = new QHBoxLayout(painel);
        l->setContentsMargins(0, 2, 0, 2);
        auto* rotulo = new QLabel(QString::fromUtf8(legenda), painel);
        rotulo->setMinimumWidth(larguraRotulo);
        l->addWidget(rotulo);
        l->addLayout(detalhe::linhaCodigo(painel, ds, nomeEdit, campo, e, nomeBotao, botao, descricaoCampo), 1);
    };
    linha(Panel_Secao, "Seção", DBEdit9, "DBEdit9", "ID_SECAO_COMERCIAL", b_secao, "b_secao", "DESCRICAO_SECAO_COMERCIAL");
    linha(pnlNotaDevolucao, "Chave Nota Devolução", DBNotaDevolucao, "DBNotaDevolucao", "NOTA_DEVOLUCAO", b_nota_dev,
          "b_nota_dev", "DESC_ENTRADA_DEV");
}

void TF_DigitacaoPedidoDetalhe::ligaOpcionais()
{
    auto liga = [this](QToolButton* botao, ui::DBEdit* e, std::function<void()> pesquisa, std::function<void()> saida) {
        framework::ligaPesquisa(this, botao, e, [this, pesquisa] { executaRegra(pesquisa); });
        e->onExit = [this, saida](QWidget*) { executaRegra(saida); };
    };
    liga(b_secao, DBEdit9, [this] { b_secaoClick(); }, [this] { DBEdit9Exit(); });
    liga(b_porto, DBEdit14, [this] { b_portoClick(); }, [this] { DBEdit14Exit(); });
    liga(SpeedButton4, DBEdit15, [this] { SpeedButton4Click(); }, [this] { DBEdit15Exit(); });
    liga(b_nota_dev, DBNotaDevolucao, [this] { b_nota_devClick(); }, [this] { DBNotaDevolucaoExit(); });
    // a failed write is reported and the field keeps what was typed
    DBEdit12->onExit = [this](QWidget*) { DBEdit12Exit(); };
    Q_Cliente->afterOpen = [this](db::Query&) { Q_ClienteAfterOpen(); };
}

// --- commercial section ----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::b_secaoClick()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaSecoes(campoPedido("CODIGO_CLIENTE"));
    escolhe(framework::pesquisa5(this, p.sql, 2, 1, 3, p.params), "ID_SECAO_COMERCIAL", [this] { DBEdit9Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit()
{
    if (detalhe::saidaSecao(*MainTable, registroAlterado()))
        Secao_OK = TabelaPreco_OK = true;
}

void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen()
{
    if (!MainTable)
        return;
    const detalhe::ClienteAberto c = detalhe::clienteAberto(MainTable->state(), *Q_Cliente);
    if (c.secaoVisivel)
        Panel_Secao->setVisible(*c.secaoVisivel);
    // The client's section gives the table. Without sections the table is freed only from the
    // section's lock: a lock the client's single table put on it stays.
    if (c.tabelaTravada && (*c.tabelaTravada || tabelaDaSecao_)) {
        travaCampo(DBEdit5, B_TabelaPreco, *c.tabelaTravada);
        tabelaDaSecao_ = *c.tabelaTravada;
    }
    vExigeInfPedidoCompraXML = c.exigeInfPedidoCompraXml;
}

// --- export port -----------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::b_portoClick()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaPortos();
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 1, p.params), "SEQUENCIAL_PORTO", [this] { DBEdit14Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit() { detalhe::saidaPorto(*MainTable); }

// --- remittance customer -----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaClientesRemessa(campoPedido("CODIGO_REPRESENTANTE"));
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), "CODIGO_CLIENTE_REMESSA", [this] { DBEdit15Exit(); });
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit()
{
    switch (detalhe::saidaClienteRemessa(*MainTable)) {
    case detalhe::ClienteRemessa::Vazio:
        tabRemessaContaOrdemPanelSituacaoSEFAZ->hide();
        break;
    case detalhe::ClienteRemessa::Encontrado:
        situacaoSefazRemessa();
        break;
    case detalhe::ClienteRemessa::NaoEncontrado:
        ui::message(detalhe::mensagemClienteRemessaNaoEncontrado(), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        tabRemessaContaOrdemPanelSituacaoSEFAZ->hide();
        break;
    }
}

// The list's registry check of the remittance customer shows or hides the registry panel.
void TF_DigitacaoPedidoDetalhe::situacaoSefazRemessa() { lista().ConsultaClienteNotaRemessaSituacaoSEFAZ(); }

// --- return note -----------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::b_nota_devClick()
{
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaNotasDevolucao(campoPedido("CODIGO_EMPRESA"));
    escolhe(framework::pesquisa5(this, p.sql, 1, 4, 3, p.params), "NOTA_DEVOLUCAO", [this] { DBNotaDevolucaoExit(); });
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit()
{
    try {
        if (!detalhe::saidaNotaDevolucao(*MainTable))
            return;
    } catch (const detalhe::PedidoRecusado&) {
        NotaDevolucao_Ok = false;
        throw;
    }
    NotaDevolucao_Ok = true;
    regraPrimeiroItem();
}

// --- client's order number -----------------------------------------------------------------------

bool TF_DigitacaoPedidoDetalhe::pedidoOrigemSemNotaAutorizada() { return detalhe::pedidoOrigemSemNotaAutorizada(*MainTable); }

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit()
{
    detalhe::gravaPedidoClienteNaSaida(*MainTable, somenteLeitura() || lista().somenteVisualizacao());
}

} // namespace korva::orders
