/*
 * Passes the manifest work of a reinvoiced order to functions installed from outside, so this code
 * needs no knowledge of who does it. setReinvoiceServices must run before either action; until
 * then each one throws an AppError.
 */
#include "orders/reinvoice_services.h"
#include "platform/app_error.h"
#include "platform/db/query.h"

namespace korva::orders {

namespace {

ReinvoiceServices& servicos()
{
    // Created at first use, so installing works even during static initialisation.
    static ReinvoiceServices s;
    return s;
}

[[noreturn]] void naoInstalado()
{
    throw AppError(QStringLiteral("Serviço de romaneio do refaturamento não instalado."));
}

} // namespace

void setReinvoiceServices(ReinvoiceServices services) { servicos() = std::move(services); }

PedidoRefaturado pedidoRefaturado(const db::Query& pedido)
{
    PedidoRefaturado p;
    p.codigoEmpresa = pedido.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt();
    p.dataEmissao = pedido.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime();
    // Kept as the field's generic value, while the company and date are converted to fixed types.
    p.regiaoVenda = pedido.fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).value();
    return p;
}

void GeraRomaneioPedidoRefaturado(const PedidoRefaturado& pedido, qint64 boletim, qint64 sequencialPedido)
{
    if (!servicos().geraRomaneio)
        naoInstalado();
    servicos().geraRomaneio(pedido, boletim, sequencialPedido);
}

void DesfazPedidoRefaturado(qint64 boletim, qint64 sequencialPedido)
{
    if (!servicos().desfazPedido)
        naoInstalado();
    servicos().desfazPedido(boletim, sequencialPedido);
}

} // namespace korva::orders
