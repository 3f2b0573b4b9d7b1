#pragma once
// The order detail's optional header fields without widgets: the commercial section (which
// fixes the price table), the export port, the remittance customer and the return note, and
// what the client query decides about the section line. They read and write the order's row;
// a refused exit throws PedidoRecusado.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// What the client query shows once open: the section line (for a changing order) and, for a
// new order, whether the price table is locked because the client's section gives it.
struct ClienteAberto {
    std::optional<bool> secaoVisivel;     // nothing: left as it is
    std::optional<bool> tabelaTravada;
    int exigeInfPedidoCompraXml = 0;
};
ClienteAberto clienteAberto(db::DataSetState estado, const db::Query& cliente);

// The section field left: a section of the client fills its description and the price table
// its link gives. Returns whether it did (section and table are then ready).
bool saidaSecao(db::Query& row, bool alterado);

// The port field left: the port's description, empty for an unknown port; nothing for an
// empty field.
void saidaPorto(db::Query& row);

// The remittance customer field left. A code of no client linked to the order's
// representative empties both remittance columns.
enum class ClienteRemessa { Vazio, Encontrado, NaoEncontrado };
ClienteRemessa saidaClienteRemessa(db::Query& row);
QString mensagemClienteRemessaNaoEncontrado();

// The return note field left (only with a note and a changing row): an open return invoice
// of the order's client fills its description; any other refuses. Returns whether it ran.
bool saidaNotaDevolucao(db::Query& row);

} // namespace korva::orders::detalhe
