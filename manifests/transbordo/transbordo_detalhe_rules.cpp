#include "manifests/transbordo/transbordo_detalhe_rules.h"
#include "manifests/transbordo/transbordo_rules.h"

namespace korva::manifests::transbordo {

SaidaTransportadora saidaTransportadora(bool nula, const TransportadoraTransbordo& t, bool placaVazia, bool novo,
                                        bool mudou)
{
    SaidaTransportadora s;
    if (nula)
        return s;   // the name is cleared; there is no carrier plate to copy
    if (t.found) {
        s.razaoSocial = db::Value(t.razaoSocial);
        if (!t.entidadeAtiva) {
            s.recusa = QString::fromUtf8(kTransportadoraInativa);
            return s;
        }
    }
    // A missing freight method is said, and the carrier is still taken with its plate.
    s.avisoMetodo = !t.metodoFrete;
    if (t.found && (placaVazia || novo || mudou)) {
        s.copiaPlaca = true;
        s.placa = t.placa;
        s.uf = t.uf;
    }
    return s;
}

TripulacaoFilho tripulacaoFilho(const VeiculoTransbordo& v, bool veiculoVazio, bool motoristaVazio,
                                bool entregadorVazio, bool placaVazia)
{
    TripulacaoFilho t;
    if (veiculoVazio || !motoristaVazio || !entregadorVazio)
        return t;
    t.aplica = true;
    // Each code of the crew row that names an employee is taken; a row naming only one of
    // them gives that one.
    if (v.motorista > 0)
        t.motorista = v.motorista;
    if (v.entregador != 0)
        t.entregador = v.entregador;
    const bool tripulacao = v.linha && (t.motorista || t.entregador);
    if (placaVazia) {
        t.copiaPlaca = true;
        t.placa = tripulacao ? v.placaTripulacao : v.placa;
        t.uf = v.uf;
    }
    return t;
}

} // namespace korva::manifests::transbordo
