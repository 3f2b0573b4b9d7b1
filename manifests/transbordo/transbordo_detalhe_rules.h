#pragma once
// Decisions of the transshipment manifest detail: what leaving the carrier and the vehicle
// fills, warns about or refuses.
#include "manifests/transbordo/transbordo_detalhe_sql.h"
#include <optional>

namespace korva::manifests::transbordo {

// Leaving the carrier field.
struct SaidaTransportadora {
    db::Value razaoSocial;                 // null clears the name
    std::optional<QString> recusa;         // inactive carrier: message, the focus stays
    bool avisoMetodo = false;              // no transshipment freight method: a warning only
    bool copiaPlaca = false;               // the carrier's registered plate and state replace the child's
    QString placa, uf;
};
// `nula`: no carrier typed; `mudou`: another carrier than when the form was shown.
SaidaTransportadora saidaTransportadora(bool nula, const TransportadoraTransbordo& t, bool placaVazia, bool novo,
                                        bool mudou);

// The vehicle's default crew when neither the driver nor the first deliverer was typed.
struct TripulacaoFilho {
    bool aplica = false;                            // the crew columns change
    std::optional<qint64> motorista, entregador;    // empty: cleared
    bool copiaPlaca = false;
    QString placa, uf;
};
TripulacaoFilho tripulacaoFilho(const VeiculoTransbordo& v, bool veiculoVazio, bool motoristaVazio,
                                bool entregadorVazio, bool placaVazia);

} // namespace korva::manifests::transbordo
