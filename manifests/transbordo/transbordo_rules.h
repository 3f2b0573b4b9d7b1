#pragma once
// Decisions of the detail's transshipment page.

namespace korva::manifests::transbordo {

// The box "Transbordo de Carga" after a child is written or deleted: with children left only
// while the master's invoices allow changing the transshipment, without children always.
inline bool caixaTransbordoHabilitada(bool temFilhos, long long alteraTransbordo)
{
    return !temFilhos || alteraTransbordo > 0;
}

} // namespace korva::manifests::transbordo
