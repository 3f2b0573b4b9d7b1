// The order header's save chain bound as the list's MainTable before-post: every post of an
// order, from the list or from the open detail, runs it; a refusal shows its message, gives
// the detail's control the focus and ends the post silently.
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/pedido_chain.h"
#include "orders/detalhe/pedido_chain_final_sql.h"
#include "orders/detalhe/pedido_chain_termos_sql.h"
#include "orders/lista/avisos_reserva_sefaz_rules.h"
#include "core/U_SEFAZ.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace korva::orders {

namespace {

// Focuses the detail's control when it can take the focus; true when it did.
bool focaDetalhe(const QString& nome)
{
    // With no detail open, or no child of that name, w stays null and the answer is false.
    TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe;
    QWidget* w = d ? d->findChild<QWidget*>(nome) : nullptr;
    // Qt reports a control as visible only when all its parents are, so one on a tab page that is
    // not in front is refused here.
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus();
    return true;
}

// What the chain reads of the open detail and asks of it.
void contextoDetalhe(detalhe::PedidoChainContext& ctx, TF_DigitacaoPedidoDetalhe* d)
{
    // Plain values are copied once, before the chain runs; the lambdas read or change the detail
    // at the moment the chain calls them. They hold the bare pointer d, so the context must not
    // outlive the detail.
    ctx.numeroReservadoVisivel = d->numeroReservadoVisivel();
    ctx.tabelaPrecoHabilitada = d->B_TabelaPreco->isEnabled();
    ctx.especiePagamentoCliente = d->especie_pagamento_cliente;
    ctx.liberaEspecieCobranca = [d] {
        d->DBEdit11->setEnabled(true);
        detalhe::setGrey(d->DBEdit11, false);
    };
    ctx.ultrapassouLimiteCredito = [d](double v, bool atualiza) { return d->UltrapassouLimiteCredito(v, atualiza); };
    ctx.ultrapassouLimitePedido = [d](double v) { return d->UltrapassouLimitePedido(v); };
    ctx.promocionalAte = d->promocional_ate;
    ctx.especialAte = d->especial_ate;
    ctx.financeiroAte = d->financeiro_ate;
    // Gives a null value when no key is chosen, the query is closed or it has no rows. Otherwise
    // the lookup moves the cursor of the detail's own query, and the value is read from that
    // query's row.
    ctx.localEntrega = [d]() -> db::Value {
        const db::Value chave = d->DBLookupComboBox2->keyValue();
        db::Query& l = *d->Q_LocalEntrega;
        if (chave.isNull() || !l.active())
            return {};
        l.locate(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), {chave});
        return l.isEmpty() ? db::Value() : l.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).value();
    };
    ctx.modificaItem = d->modifica_item;
    ctx.categoriaInvalida = [d] { d->Categoria_OK = false; };
    // Both halves are needed: the tab must be shown and the item query open with rows. The query
    // is tested for being open before it is asked whether it is empty.
    ctx.exportacaoComItens = d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->Tab_Exp))
                             && d->Q_Item_Pedido->active() && !d->Q_Item_Pedido->isEmpty();
    // The index is zero-based and counts hidden tabs too, so adding or moving a page before this
    // one changes what is shown.
    ctx.mostraPaginaExportacao = [d] { d->PageControl1->setCurrentIndex(5); };
    ctx.ativaConsultaSEFAZ = [d](double categoria) { return d->ativaConsultaSEFAZ(categoria); };
    ctx.habilitaPedido = [d](bool habilita) { d->btnHabilitaPedido->setEnabled(habilita); };
    // isHidden tells whether the panel itself was hidden; isVisible would also be false when the
    // panel merely sits on a page that is not in front.
    ctx.notaDevolucaoVisivel = !d->pnlNotaDevolucao->isHidden();
    ctx.marcaDataEntrega = [d] { d->CheckBox1->setChecked(true); };
}

} // namespace

// Builds a fresh context for each post, so nothing of an earlier post carries over. Only
// PedidoRecusado is caught here; any other exception goes on to the caller once the guard below
// has run.
void TF_DigitacaoPedido::MainTableBeforePost(db::Query& q)
{
    detalhe::PedidoChainContext ctx;
    ctx.vSelecao = vSelecao;
    ctx.validarGravacaoPedido = validarGravacaoPedido;
    ctx.filtroDigitacao = vFiltro_digitacao_pedido;
    // A closed or empty parameter query reads as 0, so the chain gets a number in every case;
    // permissao does the same for the permissions.
    auto parametro = [this](const char* nome) {
        return Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger()
                                                                  : 0;
    };
    auto permissao = [this](const char* nome) {
        return Q_VerificaPermissao->active() && !Q_VerificaPermissao->isEmpty()
                   ? Q_VerificaPermissao->fieldByName(QString::fromLatin1(nome)).asInteger()
                   : 0;
    };
    ctx.validarDuplicidadePedido = parametro("VALIDAR_DUPLICIDADE_PEDIDO");
    ctx.tabelaPrecoDescentralizada = parametro("TABELA_PRECO_DESCENTRALIZADA");
    ctx.buscaEspecieCobrancaVenda = parametro("BUSCA_ESPECIE_COBRANCA_VENDA");
    ctx.layoutExportacaoDados = parametro("LAYOUT_EXPORTACAO_DADOS");
    ctx.visualizarPedidos = permissao("VISUALIZAR_PEDIDOS");
    ctx.visualizarRegioes = permissao("VISUALIZAR_REGIOES");
    ctx.empresaLista = empresaAtual();
    ctx.caption = windowTitle();
    // Made at the first post and reused by later ones. The two queries are created together, so
    // testing one pointer covers both, and this window owns them.
    if (!Q_EspecieCobranca) {
        Q_EspecieCobranca = new db::Query(this);
        Q_EspecieCobranca->setObjectName(QStringLiteral("Q_EspecieCobranca"));
        Q_EspecieCobranca->setSql(detalhe::sql::especieCobrancaRegiao());
        Q_AcordoComercial = new db::Query(this);
        Q_AcordoComercial->setObjectName(QStringLiteral("Q_AcordoComercial"));
        Q_AcordoComercial->setSql(detalhe::sql::acordoComercial());
    }
    ctx.qEspecieCobranca = Q_EspecieCobranca;
    ctx.qAcordoComercial = Q_AcordoComercial;
    // The reserve is read from q when the chain calls it, not here, so it carries values the chain
    // has set in the row by then.
    auto reserva = [&q] {
        auto v = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).value(); };
        return rules::NumeroReservado{v("SEQUENCIAL_PEDIDO"), v("CODIGO_EMPRESA"), v("SERIE_RESERVADO_NOTA"),
                                      v("NUMERO_RESERVADO_NOTA")};
    };
    ctx.verificaNumeroReservado = [reserva] { rules::verificaNumeroReservado(reserva()); };
    ctx.gravaNumeroReservado = [reserva] { rules::gravaNumeroReservado(reserva()); };
    ctx.anotaAgente = [this](double agente) { codigo_agente = agente; };
    // Any answer but Yes counts as no.
    ctx.ask = [](const ui::Message& m) { return ui::dialogs().show(m) == ui::Yes; };
    ctx.utilizaPedidoPlataforma = [] {
        const db::Value v = core::LeConfiguracao(QStringLiteral("utiliza_pedido_plataforma"));
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    // A null customer is passed on as 0.
    ctx.consultaSituacaoSefazCliente = [this](qint64 empresa, const db::Value& cliente) {
        return ConsultaSituacaoSefazCliente(double(empresa), cliente.isNull() ? 0 : cliente.toDouble());
    };
    ctx.consultaClienteNotaRemessa = [this] { ConsultaClienteNotaRemessaSituacaoSEFAZ(); };
    // When the post comes from the list with no detail open, the detail's part of the context
    // keeps its defaults.
    if (TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe)
        contextoDetalhe(ctx, d);
    // The registry's answers go to its cache once the chain is through: no row of the save is
    // locked while the registry answers.
    if (!F_SEFAZ)
        F_SEFAZ = new core::TF_SEFAZ(this);
    // The flag goes up before the chain starts and the guard follows at once, so it comes down on
    // every way out: success, refusal or another exception. On success the kept answers are
    // written first and the guard then drops what is left; after a refusal or a false result the
    // write is skipped and they are just dropped.
    F_SEFAZ->adiaCache = true;
    const auto fim = qScopeGuard([this] {
        F_SEFAZ->adiaCache = false;
        F_SEFAZ->descartaCacheAdiado();
    });
    try {
        // The savepoint lets a failed cache write be undone by itself, apart from the order's own
        // changes in the same transaction.
        if (detalhe::runPedidoChain(q, ctx))
            db::tryInSavepoint(q.database(), [this] { F_SEFAZ->gravaCacheAdiado(); });
    } catch (const detalhe::PedidoRecusado& r) {
        // The message and the focus come before the abort, because nothing after the abort would
        // run.
        detalhe::mostraRecusa(r.recusa, focaDetalhe);
        abortAction();
    }
}

} // namespace korva::orders
