#pragma once
// Decisions of the detail's transshipment page: the box, a new child's defaults, the checks
// before a child is written and whether the child's controls may be changed.
#include "platform/db/value.h"
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace korva::manifests::transbordo {

// The box "Transbordo de Carga" after a child is written or deleted: with children left only
// while the master's invoices allow changing the transshipment, without children always.
inline bool caixaTransbordoHabilitada(bool temFilhos, long long alteraTransbordo)
{
    return !temFilhos || alteraTransbordo > 0;
}

// What a new child takes from its master.
struct MestreTransbordo {
    qint64 numero = 0;
    qint64 empresa = 0;   // the company picked in the manifest list
    db::Value regiao, data, dataSaida, frete, tipoTransporte, expedido, liberado;
};

// The new child's columns, in the order they are set; its number comes last.
QList<QPair<QString, db::Value>> padroesFilho(const MestreTransbordo& m, qint64 numeroFilho);

// What the checks before a child is written look at (nullopt: no such person named).
struct GravacaoFilho {
    db::Value transportadora;
    bool metodoFrete = false;
    bool transportadoraAtiva = false;
    std::optional<bool> motoristaAtivo, entregadorAtivo, entregador2Ativo;
};

// The first refusal, in the checks' order.
std::optional<QString> recusaGravacaoFilho(const GravacaoFilho& g);

// A child's controls may be changed while the master is not invoiced or has authorised invoices.
bool controlesFilhoHabilitados(bool mestreFaturado, qint64 alteraTransbordo);

extern const char* const kSemTransportadora;
extern const char* const kSemMetodoFrete;
extern const char* const kTransportadoraInativa;
extern const char* const kMotoristaInativo;
extern const char* const kEntregadorInativo;

} // namespace korva::manifests::transbordo
