// The order list's routines around an order: the warnings when a new order starts, the
// reservation of the order's invoice number and the registry situation of its clients.
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/avisos_reserva_sefaz_rules.h"
#include "core/U_SEFAZ.h"
#include "platform/ui/dialogs.h"

namespace korva::orders {

namespace {

// Opens the parameters on first need and leaves them open for later calls. A company without a
// parameter row gets a default ParametrosAvisos. The three values fill the struct by position, so
// their order must follow its fields.
rules::ParametrosAvisos parametrosAvisos(db::Query& p)
{
    if (!p.active())
        p.open();
    if (p.isEmpty())
        return {};
    auto i = [&p](const char* c) { return p.fieldByName(QString::fromLatin1(c)).asInteger(); };
    return {i("EMITIR_ALERTA_PEDIDO_PENDENTE"), i("EMITIR_ALERT_PEDIDO_DT_FUTURA"), i("CANCELAR_AUT_PEDIDOS")};
}

// Handed to the warning rules as a callback, so that they decide whether to warn and with what
// text, while the message box stays on this side.
void avisa(const QString& texto) { ui::message(texto, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok}); }

} // namespace

void TF_DigitacaoPedido::verificaPedidoPedentes()
{
    rules::verificaPedidoPedentes(parametrosAvisos(*Q_Parametros), empresaAtual(), avisa);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura()
{
    rules::verificaPedidoEntregaFutura(parametrosAvisos(*Q_Parametros), empresaAtual(), avisa);
}

// Works on the current record of the list. The four fields go over as db::Value, so a null is not
// turned into 0 on the way, and they are matched by position.
void TF_DigitacaoPedido::geraRegistroNumeroReservado()
{
    db::Query& q = *MainTable;
    auto v = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).value(); };
    rules::geraRegistroNumeroReservado(
        {v("SEQUENCIAL_PEDIDO"), v("CODIGO_EMPRESA"), v("SERIE_RESERVADO_NOTA"), v("NUMERO_RESERVADO_NOTA")});
}

QString TF_DigitacaoPedido::ConsultaSituacaoSefazCliente(double codigoEmpresa, double codigoCliente)
{
    // Created at the first consultation and reused by later ones. The list is its parent.
    if (!F_SEFAZ)
        F_SEFAZ = new core::TF_SEFAZ(this);
    return rules::ConsultaSituacaoSefazCliente(codigoEmpresa, codigoCliente, rules::consultaPeloRegistro(*F_SEFAZ));
}

// The detail window may not exist: the category check then answers false and the panel is left
// alone, but the situation is still written to the current record. The record is not posted here,
// which leaves that to the caller.
void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ()
{
    db::Query& q = *MainTable;
    TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe;
    const rules::SituacaoRemessa r = rules::consultaClienteNotaRemessa(
        q.fieldByName(QStringLiteral("CODIGO_CLIENTE_REMESSA")).value(),
        q.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).value(), double(empresaAtual()),
        [d](double categoria) { return d && d->ativaConsultaSEFAZ(categoria); },
        [this](double empresa, double cliente) { return ConsultaSituacaoSefazCliente(empresa, cliente); });
    q.fieldByName(QStringLiteral("SITUACAO_SEFAZ_REMESSA")).setValue(r.situacao);
    if (d)
        d->tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(r.painelVisivel);
}

void TF_DigitacaoPedido::GravaOcorrenciaConsultaSefaz(const QString& cnpj, const QStringList& documento, double codigoCliente)
{
    rules::GravaOcorrenciaConsultaSefaz(cnpj, documento, codigoCliente);
}

void TF_DigitacaoPedido::GravaBloqueioInativoSefaz(double codigoCliente)
{
    rules::GravaBloqueioInativoSefaz(codigoCliente);
}

} // namespace korva::orders
