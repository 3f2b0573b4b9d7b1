/*
 * Lets the order list open the manifests' add-order dialogs without knowing them: abreDialogo is
 * installed as the launcher's callback. On a request it gathers a ContextoLista from the open
 * order list, covering dates, filters and the user's permissions, and then picks the dialog with
 * or without a loading order. The list is reached through the global F_DigitacaoPedido, which must
 * be set when a request arrives.
 */
#include "library/loading_dialogs_wiring.h"
#include "core/shared_routines.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "manifests/order_entry_services.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/loading_dialogs.h"
#include <QComboBox>
#include <QDateEdit>
#include <stdexcept>

namespace korva::library {

namespace {

using manifests::adiciona_pedido::ContextoLista;

// The period of the list's last search (the list query carries it as DATA and DATA_FINAL).
QDate periodoPesquisa(db::Query& q, const char* nome, const QDate& padrao)
{
    // Tries the result's current row first, then the query parameter, then padrao. If the list was
    // searched from 1 March and the date box was changed to 10 March afterwards, the answer is
    // still 1 March.
    const QString n = QString::fromLatin1(nome);
    if (q.active() && !q.isEmpty())
        if (db::Field* f = q.findField(n); f && !f->isNull())
            return f->asDateTime().date();
    if (db::Param* p = q.params().find(n); p && !p->value().isNull())
        return p->value().toDateTime().date();
    return padrao;
}

int permissao(db::Query& q, const char* nome)
{
    // The query is opened once for the current user and then reused, so the two permissions read
    // by contextoLista come from one result. A user without a row gets 0.
    if (!q.active()) {
        q.paramByName(QStringLiteral("USUARIO")).setAsString(core::RetornaUsuario());
        q.open();
    }
    return q.isEmpty() ? 0 : q.fieldByName(QString::fromLatin1(nome)).asInteger();
}

ContextoLista contextoLista(const orders::AddOrdersRequest& r)
{
    orders::TF_DigitacaoPedido* lista = orders::F_DigitacaoPedido;
    if (!lista)
        throw std::logic_error("the order list is not open");
    ContextoLista c;
    c.empresa = lista->empresaAtual();
    c.data = lista->Data->date();
    c.dataFinal = lista->DataFinal->date();
    // The date boxes read just above are the fallback for a list that has not been searched, so
    // they must be filled in first.
    c.dataPesquisa = periodoPesquisa(*lista->MainTable, "DATA", c.data);
    c.dataPesquisaFinal = periodoPesquisa(*lista->MainTable, "DATA_FINAL", c.dataFinal);
    c.filtro = r.filtroDigitacaoPedido;
    c.equipe = lista->EqpVenda();
    c.regiao = lista->RegVenda();
    c.alterarPedidos = permissao(*lista->Q_VerificaPermissao, "ALTERAR_PEDIDOS");
    c.visualizaPedidosUsuario = permissao(*lista->Q_VerificaPermissao, "VISUALIZA_PEDIDOS_USUARIO");
    c.somentePedidosDaLista = r.somentePedidosDaLista;
    if (r.somentePedidosDaLista)
        c.filtroPedidos = orders::filtroPedidosChave2();
    // The service is looked up when the dialog calls this, not now, so it follows whatever is
    // installed at that moment.
    c.validaTipoFrete = [](qint64 romaneio) { return manifests::orderEntry().checkFreightModality(romaneio); };
    return c;
}

void abreDialogo(const orders::AddOrdersRequest& r)
{
    // Throws when no order list is open, so the global passed to the dialogs below is not null.
    const ContextoLista c = contextoLista(r);
    if (r.comOrdemCarregamento) {
        manifests::adiciona_pedido::mostraAdicionaPedidoRomaneioCarregamento(c, orders::F_DigitacaoPedido);
        return;
    }
    manifests::adiciona_pedido::mostraAdicionaPedidoRomaneio(c, orders::F_DigitacaoPedido);
}

} // namespace

void wireLoadingDialogs() { orders::setAddOrdersDialog(abreDialogo); }

void unwireLoadingDialogs() { orders::setAddOrdersDialog({}); }

} // namespace korva::library
