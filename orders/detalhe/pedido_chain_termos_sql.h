#pragma once
// Statements of the save chain's commercial terms (steps 15 to 25): the price table and
// condition keys, the table's latest occurrence, the links of tables, conditions, charge
// kinds and categories to clients, representatives, regions and companies.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace korva::orders::detalhe::sql {

// The key of the first table of that number (within `empresa` when given); 0 when none.
db::Value tabelaDoNumero(const db::Value& numeroTabela, std::optional<qint64> empresa);
// SITUACAO of the table's latest occurrence; empty without occurrences.
QString situacaoTabela(const db::Value& sequencialTabela);
bool tabelaDoRepresentanteOuCliente(const db::Value& tabela, const db::Value& representante, const db::Value& cliente);
// The key of the condition of that code; null when none.
db::Value condicaoDoCodigo(const db::Value& codigoCondicao);
// The condition is allowed for the client's credit situation (and company) and has instalments.
bool condicaoAutorizada(const db::Value& condicao, const db::Value& cliente, const db::Value& empresa);
// The charge kind is the client's (or the representative's) and allowed with the condition.
bool especieClienteDaCondicao(const db::Value& especie, const db::Value& cliente, const db::Value& condicao);
bool especieRepresentanteDaCondicao(const db::Value& especie, const db::Value& representante, const db::Value& condicao);
// Q_EspecieCobranca: the charge kinds of a sales region (:id_especie_cobranca 0: any).
QStringList especieCobrancaRegiao();
// The representative (by entity code) serves the region; with `doUsuario` the region is the user's.
bool agenteDaRegiao(const db::Value& entidadeRepresentante, const db::Value& regiao, bool doUsuario);
// The category linked by mode (0 representatives, 1 clients, 2 and 3 both) and allowed for the
// company; its RETORNO_BENEF_TERCEIRO. Nothing when not linked or the mode is none of these.
std::optional<int> categoriaValida(const db::Value& modo, const db::Value& categoria, const db::Value& representante,
                                   const db::Value& cliente, const db::Value& empresa);
// The client's entity among the representative's clients.
struct ClienteDoAgente {
    db::Value codigo;
    QString razaoSocial;
};
std::optional<ClienteDoAgente> clienteDoAgente(const db::Value& representante, const db::Value& entidadeCliente);

} // namespace korva::orders::detalhe::sql
