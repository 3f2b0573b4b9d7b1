// The order detail's status word, its colour and the editing state the order's state allows.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/fechamento_rules.h"
#include "orders/detalhe/fechamento_sql.h"
#include "orders/detalhe/trava_entradas.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace korva::orders {

// The lock object is created on first use and the same one is returned from then on, so libera()
// reaches the instance that trava() was called on earlier.
detalhe::TravaEntradas& TF_DigitacaoPedidoDetalhe::travaEntradas()
{
    if (!travaEntradas_)
        travaEntradas_ = std::make_shared<detalhe::TravaEntradas>();
    return *travaEntradas_;
}

void TF_DigitacaoPedidoDetalhe::atualizaSituacao()
{
    // Closed and reopened so that the query runs again with the key of the order now in the
    // record.
    Q_BuscaSituacao->close();
    Q_BuscaSituacao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    Q_BuscaSituacao->open();
    // The record's fields are written only while it is being edited or inserted. In other states
    // the words and the label stay as they are, and only the colour and the editing state are
    // worked out again.
    const auto estado = MainTable->state();
    if (estado == db::DataSetState::Edit || estado == db::DataSetState::Insert) {
        // An order without a price table has no row: its words become empty.
        for (const char* campo : {"SITUACAO_PED", "CONDICAO_PEDIDO"}) {
            const QString nome = QString::fromLatin1(campo);
            MainTable->fieldByName(nome).setValue(Q_BuscaSituacao->isEmpty() ? db::Value()
                                                                            : Q_BuscaSituacao->fieldByName(nome).value());
        }
        txtSituacaoPedido->setText(registro("SITUACAO_PED").toString());
    }
    // Both steps read the record, so they follow the loop: the colour comes from SITUACAO_PED and
    // the editing state uses CONDICAO_PEDIDO.
    atualizaCorSituacaoPedido();
    AplicaEstadoEdicao();
}

void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido()
{
    // A word without a colour of its own leaves the label's alignment, palette and font untouched.
    const auto cor = detalhe::corSituacao(registro("SITUACAO_PED").toString());
    if (!cor)
        return;
    txtSituacaoPedido->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour set in the palette below.
    txtSituacaoPedido->setAutoFillBackground(true);
    QPalette p = txtSituacaoPedido->palette();
    p.setColor(QPalette::Window, *cor);
    p.setColor(QPalette::WindowText, Qt::white);
    txtSituacaoPedido->setPalette(p);
    QFont f = txtSituacaoPedido->font();
    f.setBold(true);
    txtSituacaoPedido->setFont(f);
}

// Opening step: the editing state, then the colour of the status word.
void TF_DigitacaoPedidoDetalhe::mostraEstadoPedido()
{
    AplicaEstadoEdicao();
    atualizaCorSituacaoPedido();
}

// A failure while the state is worked out is shown and leaves every input locked: the order is
// never left with some controls open that its state would have kept closed.
void TF_DigitacaoPedidoDetalhe::AplicaEstadoEdicao()
{
    try {
        aplicaEstado();
    } catch (const Abort&) {
        // Caught ahead of the general handler so that an abort travels on to the caller, with no
        // message and no lock from here.
        throw;
    } catch (const std::exception& e) {
        // The lock takes the whole form, so the two ways out are enabled again after it, and all
        // of this is in place before the message opens.
        travaEntradas().trava(this);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        ui::message(messageOf(e), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    }
}

// Gathers the order's facts into one context, lets estadoEdicao() decide, and only then touches
// the widgets. Results held as optionals leave their control as it was when they are empty.
void TF_DigitacaoPedidoDetalhe::aplicaEstado()
{
    detalhe::ContextoEstado c;
    c.origem = lista().origem;
    c.fechado = registro("FECHADO").toInt();
    c.condicaoPedido = registro("CONDICAO_PEDIDO").toString();
    c.pedidoRefaturado = registro("PEDIDO_REFATURADO").toInt();
    c.temOrigem = !registro("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    c.distribuicaoRede = registro("DISTRIBUICAO_REDE").toInt();
    c.clienteAberto = Q_Cliente->active();
    // The checks run in this order so that CGC_MATRIZ is read only from an open query with a row;
    // a closed or empty one counts as no head office.
    c.clienteComMatriz = c.clienteAberto && !Q_Cliente->isEmpty() && !Q_Cliente->fieldByName(QStringLiteral("CGC_MATRIZ")).isNull();
    c.inserindo = MainTable->state() == db::DataSetState::Insert;
    c.temEspecieCobranca = !registro("ID_ESPECIE_COBRANCA").isNull();
    c.buscaEspecieCobrancaVenda = lista().Q_Parametros->active() && !lista().Q_Parametros->isEmpty()
                                      ? lista().Q_Parametros->fieldByName(QStringLiteral("BUSCA_ESPECIE_COBRANCA_VENDA")).asInteger()
                                      : 0;
    c.temDataEntrega = !registro("DATA_ENTREGA").isNull();
    // For other origins the query is not run and the three values read from it keep the defaults
    // of the context.
    if (c.origem == QLatin1String("CA") || c.origem == QLatin1String("BO")) {
        // Everything the state reads from the database, before any control changes.
        db::Query q;
        q.setSql(detalhe::sql::estadoEdicao());
        q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
        q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(registro("CODIGO_CLIENTE"));
        q.paramByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).setValue(registro("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        q.open();
        c.notaDenegada = q.fieldByName(QStringLiteral("NOTA_DENEGADA")).asInteger() == 1;
        c.especiesCliente = q.fieldByName(QStringLiteral("ESPECIES_CLIENTE")).asInteger();
        c.quantidadeItens = q.fieldByName(QStringLiteral("QUANTIDADE_ITENS")).asInteger();
    }
    const detalhe::EstadoEdicao e = detalhe::estadoEdicao(c);

    // Read-only overrides the other results: the form is locked, the exits and the payment status
    // button are opened again, and nothing below is applied.
    if (e.somenteLeitura) {
        travaEntradas().trava(this);
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        btnSituacaoPagamento->setEnabled(true);
        return;
    }
    if (e.legendaFechar)
        B_FecharPedido->setText(*e.legendaFechar);
    // Released before the field rules below, so that these have the last word on the fields they
    // close.
    if (e.habilitaEntradas)
        travaEntradas().libera();
    if (e.editavel) {
        cbDistribuicaoRede->setEnabled(e.distribuicaoRedeHabilitada);
        if (auto* secao = findChild<QWidget*>(QStringLiteral("DBEdit9"))) {
            travaCampo(secao, findChild<QToolButton*>(QStringLiteral("b_secao")), !e.secaoHabilitada);
        }
        travaCampo(DBEdit6, findChild<QToolButton*>(QStringLiteral("B_CondicaoPagamento")), !e.condicaoPagamentoHabilitada);
        travaCampo(DBEdit5, B_TabelaPreco, !e.tabelaPrecoHabilitada);
    }
    // This lock comes after the field rules and overrides them; the grid and the payment status
    // button are then opened again.
    if (e.travaEntradas) {
        travaEntradas().trava(this);
        cxGridItens->setEnabled(true);
        btnSituacaoPagamento->setEnabled(true);
    }
    if (!e.editavel) {
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
    }
    // The test asks whether there is a decision, not what it is: a held false disables the button,
    // while an empty optional leaves it alone.
    if (e.fecharHabilitado)
        B_FecharPedido->setEnabled(*e.fecharHabilitado);
    if (e.exibeMensagem)
        exibeMensagem = *e.exibeMensagem;
    // Placed after the lock, so the note and the save controls stay usable on an order whose other
    // inputs are closed.
    if (e.observacaoEGravaHabilitados) {
        memoObsPedido->setEnabled(true);
        B_Grava->setEnabled(true);
        Grava1->setEnabled(true);
    }
    if (e.especieCobrancaHabilitada)
        travaCampo(DBEdit11, B_EspeciePagamento, !*e.especieCobrancaHabilitada);
    // The panel is enabled first because Qt keeps a child disabled while its parent is. Read-only
    // is a separate flag, so enabling the date edit would not clear it.
    if (e.dataEntregaLivre) {
        CheckBox1->setChecked(e.dataEntregaMarcada);
        if (auto* painel = findChild<QWidget*>(QStringLiteral("pnlDataEntrega")))
            painel->setEnabled(true);
        CheckBox1->setEnabled(true);
        AdrockDBDateTimeEdit1->setEnabled(true);
        AdrockDBDateTimeEdit1->setReadOnly(false);
    }
}

} // namespace korva::orders
