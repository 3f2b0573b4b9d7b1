#pragma once
// Statements of the order detail's delivery and optional header fields: the client's delivery
// places, the freight modalities, the commercial section, the port, the remittance customer,
// the return note and the client's order number of a re-invoiced order. Every value taken
// from the order travels as a bound parameter.
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace korva::orders::detalhe::sql {

// The freight modalities of the company and client, the default first (Q_ModalidadePadrao;
// parameters CODIGO_EMPRESA, CODIGO_CLIENTE).
QStringList modalidadesFrete();

// The client's delivery places: "Local" (returned), "Endereço", "Número", "Bairro", "Cidade".
Pesquisa pesquisaLocaisEntrega(const db::Value& codigoCliente);

// The client's commercial sections: "Descrição", "Código" (returned).
Pesquisa pesquisaSecoes(const db::Value& codigoCliente);
// The section of the client with the price table its link gives.
struct Secao {
    db::Value descricao, numeroTabela, descricaoTabela, sequencialTabela;
};
std::optional<Secao> secaoDoCliente(const db::Value& secao, const db::Value& codigoCliente);

// Every port: "Código" (returned), "Descrição", "UF", by description.
Pesquisa pesquisaPortos();

// Clients with representative links ("Código" = CODIGO_CLIENTE, returned, "Fantasia",
// "Razão Social", "CNPJ"); with a representative, only those currently linked to it.
Pesquisa pesquisaClientesRemessa(const db::Value& codigoRepresentante);
// The name of the client currently linked to the representative (nothing when not linked).
std::optional<db::Value> clienteRemessa(const db::Value& codigoClienteRemessa, const db::Value& codigoRepresentante);

// Open inbound invoices of the company whose category asks for an occurrence bulletin.
Pesquisa pesquisaNotasDevolucao(const db::Value& empresa);
// Such an invoice of the client, with its number and series.
struct NotaDevolucao {
    db::Value numero, serie;
};
std::optional<NotaDevolucao> notaDevolucao(const db::Value& nota, const db::Value& codigoCliente);

// One of the order's outgoing invoices is an authorised electronic invoice.
bool pedidoTemNotaAutorizada(const db::Value& sequencialPedido);
// Writes the client's order number of the order at once, as the text it is.
void gravaPedidoCliente(const db::Value& sequencialPedido, const QString& pedidoCliente);

} // namespace korva::orders::detalhe::sql
