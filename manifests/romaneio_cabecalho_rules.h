#pragma once
// Exit checks of the manifest header's code fields: what each one refuses (message and the
// control to focus) and what it fills.
#include "manifests/romaneio_cabecalho_sql.h"
#include "manifests/romaneio_save_chain.h"
#include <optional>

namespace korva::manifests {

// Vehicle: refused when unknown or inactive.
std::optional<RomaneioRefusal> recusaVeiculo(const VeiculoLido& v);

// Default crew of a vehicle when both the driver and the first deliverer are empty.
struct TripulacaoPadrao {
    bool aplica = false;                    // the crew columns change
    std::optional<qint64> motorista, entregador;   // empty: cleared
};
TripulacaoPadrao tripulacaoPadrao(const TripulacaoLida& t, bool motoristaVazio, bool entregadorVazio);

// Driver or deliverer: an employee whose entity is not active is refused.
std::optional<RomaneioRefusal> recusaFuncionario(const FuncionarioLido& f, bool entidadeAtiva, bool motorista,
                                                 const QString& foco);

// Master manifest: the manifest itself, or no candidate of that number.
std::optional<RomaneioRefusal> recusaMestre(qint64 mestre, qint64 proprio, const MestreLido& m);
QString descricaoMestre(const MestreLido& m);

// Weighing: a cancelled one is refused (and cleared with plate and state).
std::optional<RomaneioRefusal> recusaPesagem(const PesagemLida& p);

// Freight-bill order: unknown, of another carrier, closed, cancelled or without balance.
std::optional<RomaneioRefusal> recusaPedidoCte(const PedidoCteLido& p, const db::Value& transportadora);

} // namespace korva::manifests
