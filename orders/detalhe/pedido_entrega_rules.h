#pragma once
// The order detail's delivery and freight rules without widgets: the delivery date box, the
// two delivery place boxes with the place's labels, the freight modality and the charge of
// freight to the client, and the client's order number of a re-invoiced order. They read and
// write the order's row; a refused action throws PedidoRecusado.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// --- delivery date -------------------------------------------------------------------------

// The date edit follows the "Data Entrega" box; an unchecked box clears the order's delivery
// date (when the row can change). Returns whether the edit is enabled.
bool habilitaDataEntrega(db::Query& row, bool marcada);
// A changed delivery date of an order generated from another order is saved at once while
// the order cannot be closed from the detail.
bool gravaDataPedidoDerivado(const db::Query& row, bool fecharHabilitado, bool alterado);

// --- delivery place ------------------------------------------------------------------------

// The two exclusive boxes: the client's main address, or another place from the list.
struct CaixasLocal {
    bool principal = true, outro = false;                        // checked
    bool principalHabilitada = true, outroHabilitada = false;    // enabled
    bool listaHabilitada = false, buscaHabilitada = false;
    int localEntrega = 0;   // LOCAL_ENTREGA of the place query: 1 lists the places' texts
};
// The state after a box is set: `outro` false is the main address. The main address takes
// the place off the order (when the row can change).
CaixasLocal escolheLocal(db::Query& row, bool outro, bool somenteLeitura);

// The place's four texts shown under the list ("Bairro: ", "Cidade: ", "Cep: ", "UF: ").
struct RotulosLocal {
    QString bairro, cidade, cep, uf;
    bool operator==(const RotulosLocal&) const = default;
};
// The texts of the place `chave` among the rows of the place query; empty without one.
RotulosLocal rotulosLocal(db::Query& locais, const db::Value& chave);
// The place search needs the order's client.
void confereClienteLocal(const db::Query& row);

// --- freight -------------------------------------------------------------------------------

// The modality chosen: only modalities 0 and 3 let the freight be charged to the client; any
// other unticks the charge and disables its box. Returns whether the charge box is enabled
// (nothing: a closed order's box stays as it is).
std::optional<bool> modalidadeFreteEscolhida(db::Query& row);
// The charge box changed: without a charge a typed freight value goes back to 0 and the
// value is read-only. Returns whether the value can be typed (nothing: left as it is).
std::optional<bool> cobrancaFreteAlterada(db::Query& row);

// --- client's order number of a re-invoiced order --------------------------------------------

// The order comes from another order and none of its outgoing invoices is authorised yet.
bool pedidoOrigemSemNotaAutorizada(const db::Query& row);
// The number's exit: for such an order a number typed is written at once, as the text it is
// (never in a consultation). Returns whether it was written.
bool gravaPedidoClienteNaSaida(const db::Query& row, bool consulta);

} // namespace korva::orders::detalhe
