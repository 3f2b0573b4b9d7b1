#pragma once
// The picker's listing of manifests.
#include <QString>

namespace korva::manifests::adiciona_pedido::sql {

// "Romaneio", "Data" and "Equipe de Venda" (filtro other than "R") or "Região de Venda"
// ("R"): the company's manifests that are not cancelled, sealed or released for dispatch,
// dated within the last 90 days, whose team (through an order) or region is their
// creator's. Finished text for the search dialog.
QString listaRomaneiosSelecao(const QString& filtro);   // binds :CODIGO_EMPRESA
// The same listing restricted to one number (parameter NUMERO); one row when it is there.
QString romaneioNaSelecao(const QString& filtro);       // binds :CODIGO_EMPRESA, :NUMERO

} // namespace korva::manifests::adiciona_pedido::sql
