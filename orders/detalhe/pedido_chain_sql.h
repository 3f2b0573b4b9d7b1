#pragma once
// Statements of the order header's save chain (steps 1 to 14): the items lacking an ICMS
// group, the client's addresses, the region and team permissions, the same-day order, the
// block history and the client-representative link.
#include "platform/db/value.h"
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace korva::orders::detalhe::sql {

struct ItemSemGrupoIcms {
    QString codigoProduto, descricao;
};
struct GrupoIcmsItens {
    std::vector<ItemSemGrupoIcms> semGrupo;   // items without a row for the category and destination
    QString grupoUltimoItem;                  // the ICMS group code of the order's last item
};
GrupoIcmsItens itensSemGrupoIcms(const db::Value& sequencialPedido, const db::Value& categoria,
                                 const db::Value& destino);

// The postal code, city and IBGE code of the client's entity (entidade) or of the client row
// itself; nothing when the client (or its entity) is not found.
struct Endereco {
    db::Value cep, idCidade, descricaoCidade, codigoMunicipioIbge;
};
std::optional<Endereco> enderecoEntidadeCliente(const db::Value& codigoCliente);
std::optional<Endereco> enderecoCliente(const db::Value& codigoCliente);

// The region exists; with `doUsuario` it must also be listed for the database user.
bool regiaoPermitida(const db::Value& regiao, bool doUsuario);

struct EquipeVenda {
    db::Value id, descricao;
};
// The user's sales team with that code (bound as text).
std::optional<EquipeVenda> equipeDoUsuario(const QString& codigoEquipe);
// The representative (by entity code) is a member of that team of the user.
bool representanteNaEquipe(const db::Value& entidadeRepresentante, const QString& codigoEquipe);

// Another order of the client for the same delivery time, still without a manifest.
struct PedidoMesmoDia {
    QDateTime entrega, digitacao;
};
std::optional<PedidoMesmoDia> pedidoMesmoDia(const db::Value& sequencialPedido, qint64 empresa,
                                             const db::Value& codigoCliente, const db::Value& dataEntrega);

// The client's latest block-history row (TIPO, TIPO_MOTIVO); nothing without history.
struct Bloqueio {
    QString tipo;
    db::Value tipoMotivo;
};
std::optional<Bloqueio> ultimoBloqueio(const db::Value& codigoCliente);

// A link of the client to the representative (excluded or not).
bool clienteDoRepresentante(const db::Value& codigoCliente, const db::Value& codigoRepresentante);

} // namespace korva::orders::detalhe::sql
