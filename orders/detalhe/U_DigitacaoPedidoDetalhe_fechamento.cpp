// The order detail's close and reopen: the button that carries both, the minimum order value of
// the charge kind, the close step, the reopen, the automatic close of an order in a manifest
// and the question whether to close that "&Novo" and "&Grava" ask.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/fechamento_banco.h"
#include "orders/detalhe/fechamento_rules.h"
#include "orders/detalhe/fechamento_sql.h"
#include "orders/detalhe/trava_entradas.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/control_enabling.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {

// Tells whether the query has a row open for writing, the condition for posting it or setting its
// fields.
bool editandoOuInserindo(const db::Query& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

} // namespace

// Prepares the status query once; its key is set at each close. The button gets a single handler
// for closing and reopening.
void TF_DigitacaoPedidoDetalhe::criaFechamento()
{
    Q_BuscaSituacao = new db::Query(this);
    Q_BuscaSituacao->setObjectName(QStringLiteral("Q_BuscaSituacao"));
    Q_BuscaSituacao->setSql(detalhe::sql::buscaSituacao());
    ui::onClick(B_FecharPedido, [this] { B_FecharPedidoClick(); });
}

// The card link is optional: with no function assigned to cardPaymentLink the step does nothing
// and the close goes on.
void TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao()
{
    if (cardPaymentLink)
        cardPaymentLink();
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick()
{
    // The caption is the switch between the two actions: exactly "&Fechar" closes and any other
    // text reopens. FecharPedido and ReabrirPedido change it when they succeed, and
    // ValidaFecharAutomatico tests the same text, so a new wording must be changed in all these
    // places.
    if (B_FecharPedido->text() != QLatin1String("&Fechar")) {
        ReabrirPedido();
    } else {
        // A distribution row still being typed is posted first, so that the checks and the close
        // count it.
        if (registro("DISTRIBUICAO_REDE").toInt() == 1)
            if (auto* q = findChild<db::Query*>(QStringLiteral("Q_ItemDistribuicaoRede")); q && editandoOuInserindo(*q))
                q->post();
        // ValidaPedidoMinimo reads this flag to know that a close is under way. The guard drops it
        // however the branch is left, so a refused close does not mark later checks as closing.
        FechandoPedido = true;
        const auto fim = qScopeGuard([this] { FechandoPedido = false; });
        ValidaPedidoMinimo();
        // The card link first: it stays even when the database then refuses the close.
        GeraSuperLinkCartao();
        FecharPedido();
        // FecharPedido can return without closing, when the table is in neither Edit nor Insert,
        // so the record is asked before the notice is shown and the form closed.
        if (registro("FECHADO").toInt() == 1) {
            if (registro("DISTRIBUICAO_REDE").toInt() == 1) {
                Q_BuscaSituacao->close();
                Q_BuscaSituacao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
                Q_BuscaSituacao->open();
                const QString palavra =
                    Q_BuscaSituacao->isEmpty() ? QString() : Q_BuscaSituacao->fieldByName(QStringLiteral("SITUACAO_PED")).asString();
                // No notice is shown for a status word to which the rule attaches none; an empty
                // query result is passed as an empty word.
                if (const auto aviso = detalhe::avisoDistribuicao(palavra))
                    ui::message(aviso->texto, aviso->aviso ? QStringLiteral("Atenção") : QStringLiteral("Informação"),
                                aviso->aviso ? ui::MsgKind::Warning : ui::MsgKind::Information, {ui::Ok});
            }
            close();
        }
        // The return bulletin behind a re-invoiced order waits for its re-invoicing again.
        if (auto* painel = findChild<QWidget*>(QStringLiteral("gbAdicionaItensBO")); painel && painel->isVisibleTo(this)) {
            // The panel was tested with isVisibleTo because close() above may already have hidden
            // the form, and plain isVisible would then be false for a panel that was in use.
            db::Query q;
            q.setSql(detalhe::sql::marcaBoletimPendente());
            q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
            q.execSql();
        }
    }
    AtualizaQuantidadeNegociada();
    // Read after the action, so the caption already tells the new state: a close that succeeded
    // left "&Reabrir" and disables the price release. An order with an origin order keeps it
    // disabled in both states.
    btnLiberarPrecoVenda->setEnabled(B_FecharPedido->text() == QLatin1String("&Fechar") &&
                                     registro("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
    atualizaSituacao();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo()
{
    // exibeMensagem is true while the check runs and becomes false only at the end, after the
    // minimum is reached or the items are discarded. The early returns leave it true, and
    // FormClose later uses it to decide whether the base close runs.
    qtd_item_expedido = 0;
    exibeMensagem = true;
    // Any payment kind other than 0 skips the minimum without a query and leaves permiteFechar as
    // it was.
    if (especie_pagamento_cliente != 0)
        return;
    db::Query q;
    q.setSql(detalhe::sql::pedidoMinimo());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    q.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(registro("ID_ESPECIE_COBRANCA"));
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(registro("CODIGO_REPRESENTANTE"));
    q.open();
    qtd_item_expedido = q.fieldByName(QStringLiteral("QTD_ITEM_EXPEDIDO")).asInteger();
    detalhe::ContextoPedidoMinimo c;
    c.especiePagamentoCliente = especie_pagamento_cliente;
    c.qtdItemExpedido = qtd_item_expedido;
    c.temMinimo = q.fieldByName(QStringLiteral("TEM_MINIMO")).asInteger() == 1;
    c.pedidoMinimo = q.fieldByName(QStringLiteral("PEDIDO_MINIMO")).asFloat();
    c.temItens = !Q_Item_Pedido->isEmpty();
    // The order's total is carried on the item rows, so without items there is no row to read and
    // the total counts as 0.
    c.valorTotal = c.temItens ? Q_Item_Pedido->fieldByName(QStringLiteral("VALOR_TOTAL_GERAL_PEDIDO")).asFloat() : 0;
    c.gravandoOuFechando = GravandoPedido || FechandoPedido;
    c.sair = sair;
    const db::Value especie = registro("ID_ESPECIE_COBRANCA");
    switch (detalhe::decidePedidoMinimo(c)) {
    case detalhe::DecisaoMinimo::Isento:
    case detalhe::DecisaoMinimo::SemMinimo:
        return;
    case detalhe::DecisaoMinimo::Abaixo:
        ui::message(detalhe::mensagemPedidoMinimo(c.pedidoMinimo, especie), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        // The flags are dropped before the abort because nothing after abortAction runs; that is
        // also why this case has no break.
        GravandoPedido = permiteFechar = FechandoPedido = false;
        abortAction();
    case detalhe::DecisaoMinimo::AbaixoSaindo:
        // On leaving, the user chooses: Ok goes back to the order with the flags cleared, so sair
        // does not affect the next check. Cancel gives the order up: its items are deleted and the
        // form may close.
        if (ui::message(detalhe::mensagemPedidoMinimoSaindo(c.pedidoMinimo, especie), QStringLiteral("Erro"),
                        ui::MsgKind::Error, {ui::Ok, ui::Cancel}) == ui::Ok) {
            GravandoPedido = sair = permiteFechar = FechandoPedido = false;
            abortAction();
        }
        detalhe::excluiItensPedido(Q_Item_Pedido->database(), registro("SEQUENCIAL_PEDIDO"));
        permiteFechar = true;
        FechandoPedido = false;
        break;
    case detalhe::DecisaoMinimo::Atingido:
        // Pending changes are saved unless the user is leaving. The table goes back to edit
        // afterwards because FecharPedido does nothing outside Edit and Insert.
        if (editandoOuInserindo(*MainTable) && !sair) {
            Grava();
            MainTable->edit();
        }
        permiteFechar = true;
        break;
    }
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::FecharPedido()
{
    // Runs on every way out, including the early return and the refusals below, so the grid's
    // minimum prices are always renewed.
    const auto fim = qScopeGuard([this] {
        AtualizaPrecoMinimoGrid();
        exibeMensagem = false;
    });
    if (auto* q = findChild<db::Query*>(QStringLiteral("Q_ItemDistribuicaoRede")); q && q->state() == db::DataSetState::Edit)
        q->post();
    if (!editandoOuInserindo(*MainTable))
        return;
    // An unticked box means no delivery date, so any date left in the record is cleared before the
    // save stores it.
    if (!CheckBox1->isChecked())
        MainTable->fieldByName(QStringLiteral("DATA_ENTREGA")).clear();
    // The database close receives only the order's key, so whatever was typed has to be stored
    // before it runs.
    Grava();
    MainTable->edit();
    // The shipping client is demanded only while its tab is visible; 0 or less counts as not
    // filled in.
    if (PageControl1->isTabVisible(PageControl1->indexOf(tabRemessaContaOrdem)) &&
        registro("CODIGO_CLIENTE_REMESSA").toDouble() <= 0) {
        ui::message(detalhe::mensagemRemessaSemCliente(), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    // The items are read again under the order's key before the close is refused, so a query left
    // on an older result does not pass for an order without items.
    if (Q_Item_Pedido->isEmpty()) {
        Q_Item_Pedido->close();
        Q_Item_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
        Q_Item_Pedido->open();
        if (Q_Item_Pedido->isEmpty()) {
            ui::message(detalhe::mensagemSemItens(), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
            abortAction();
        }
    }
    const bool mix = lista().vExibirQtdeNegociadaMixProduto;
    const double totalItens = Q_Item_Pedido->fieldByName(QStringLiteral("TOTAL_QUANTIDADE_ITEM")).asFloat();
    // Only an expected quantity above the items' total stops the close: 100 expected against 80
    // entered is refused, 100 against 100 goes on.
    if (mix && registro("QUANTIDADE_PREVISTA").toDouble() > totalItens) {
        ui::message(detalhe::mensagemQuantidadePrevista(), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        abortAction();
    }
    detalhe::fechaPedidoNoBanco(MainTable->database(), registro("SEQUENCIAL_PEDIDO"));
    if (mix)
        MainTable->fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).setValue(db::Value(detalhe::quantidadePrevistaFechada(totalItens)));
    Grava();
    MainTable->edit();
    // FECHADO and the caption change last. If a check or the database stops the close earlier, the
    // order still reads as open and the button still offers "&Fechar".
    MainTable->fieldByName(QStringLiteral("FECHADO")).setValue(db::Value(1));
    btnCalcular->setEnabled(false);
    B_FecharPedido->setText(QStringLiteral("&Reabrir"));
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido()
{
    // Called by hand and not through a guard as in FecharPedido, because a refused reopening must
    // leave the caption at "&Reabrir".
    const auto fim = [this] {
        B_FecharPedido->setText(QStringLiteral("&Fechar"));
        exibeMensagem = true;
    };
    if (!editandoOuInserindo(*MainTable)) {
        fim();
        return;
    }
    detalhe::PedidoReabertura p;
    p.pedido = registro("SEQUENCIAL_PEDIDO");
    p.idEspecieCobranca = registro("ID_ESPECIE_COBRANCA");
    p.numeroPedido = registro("NUMERO_PEDIDO").toString();
    p.sequencialPedidoOrigem = registro("SEQUENCIAL_PEDIDO_ORIGEM");
    p.distribuicaoRede = registro("DISTRIBUICAO_REDE").toInt();
    auto* painel = findChild<QWidget*>(QStringLiteral("gbAdicionaItensBO"));
    p.painelBoletim = painel && painel->isVisibleTo(this);
    const detalhe::ResultadoReabertura r = detalhe::reabrePedidoNoBanco(MainTable->database(), p);
    // A refusal aborts before FECHADO is touched, so the order stays closed on screen too.
    if (r.recusa) {
        ui::message(r.recusa->texto, r.recusa->erro ? QStringLiteral("Erro") : QStringLiteral("Atenção"),
                    r.recusa->erro ? ui::MsgKind::Error : ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    MainTable->fieldByName(QStringLiteral("FECHADO")).setValue(db::Value(0));
    // When the distribution was undone, the inputs are left as they are. Otherwise an order with
    // an origin order gets only its delivery date panel back, and an ordinary one has all its
    // locked inputs released.
    if (!r.distribuicaoDesfeita) {
        if (!p.sequencialPedidoOrigem.isNull()) {
            if (auto* data = findChild<QWidget*>(QStringLiteral("pnlDataEntrega")))
                core::HabilitaControles(data, true);
        } else {
            travaEntradas().libera();
        }
        if (!editandoOuInserindo(*MainTable))
            MainTable->edit();
    }
    btnCalcular->setEnabled(false);
    fim();
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico()
{
    if (auto* painel = findChild<QWidget*>(QStringLiteral("gbAdicionaItensBO")); painel && painel->isVisibleTo(this))
        return;
    db::Query q;
    q.setSql(detalhe::sql::pedidoGravado());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    q.open();
    // The manifest is read from the stored row, not from the record on screen, and an order not
    // yet stored gives no row. The caption test matters because the click below would reopen a
    // closed order. A manifest of 0 does nothing; 15 goes on to the close.
    if (q.isEmpty() || B_FecharPedido->text() != QLatin1String("&Fechar") ||
        q.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asFloat() <= 0 || !B_FecharPedido->isEnabled())
        return;
    // Without an editable table FecharPedido would return without closing.
    if (!editandoOuInserindo(*MainTable))
        MainTable->edit();
    B_FecharPedidoClick();
}

void TF_DigitacaoPedidoDetalhe::perguntaFecharPedido()
{
    // An order in a manifest was closed by itself just before; a closed one is not asked again.
    if (!registro("SEQUENCIAL_ROMANEIO").isNull() || registro("FECHADO").toInt() == 1)
        return;
    if (ui::message(QStringLiteral("Fechar o pedido?"), QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                    {ui::Yes, ui::No}) != ui::Yes)
        return;
    // The minimum value is not checked here, because "&Novo" and "&Grava" have both run
    // ValidaPedidoMinimo before asking. The card link again comes before the close, as on the
    // button.
    GeraSuperLinkCartao();
    FecharPedido();
}

} // namespace korva::orders
