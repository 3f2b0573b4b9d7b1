/*
 * Passes the order detail's two requests about a re-invoiced order, generating its manifest and
 * undoing it, on to the manifests' routines. Both start from the context made by contexto, which
 * carries the bulletin's id.
 */
#include "library/reinvoice_wiring.h"
#include "manifests/refaturamento.h"
#include "manifests/refaturamento_origem.h"
#include "orders/reinvoice_services.h"

namespace korva::library {

namespace {

// The bulletin as the order detail knows it: its id; undoing an order resets its pending mark.
manifests::ContextoRefaturamento contexto(qint64 boletim)
{
    manifests::ContextoRefaturamento c;
    c.boletim.id = boletim;
    c.zeraPendencia = true;
    return c;
}

void geraRomaneio(const orders::PedidoRefaturado& p, qint64 boletim, qint64 pedido)
{
    // Generation also needs the order's company, issue date and sales region, and the manifest the
    // bulletin came from. Undoing manages with the bulletin and the order id.
    manifests::ContextoRefaturamento c = contexto(boletim);
    c.pedido.codigoEmpresa = p.codigoEmpresa;
    c.pedido.dataEmissao = p.dataEmissao;
    c.pedido.regiaoVenda = p.regiaoVenda;
    c.origem = manifests::romaneioOrigemBoletim(boletim);
    manifests::GeraRomaneioPedidoRefaturado(c, boletim, pedido);
}

void desfazPedido(qint64 boletim, qint64 pedido)
{
    manifests::ContextoRefaturamento c = contexto(boletim);
    manifests::DesfazPedidoRefaturado(c, pedido);
}

} // namespace

void wireReinvoice() { orders::setReinvoiceServices({geraRomaneio, desfazPedido}); }

void unwireReinvoice() { orders::setReinvoiceServices({}); }

} // namespace korva::library
