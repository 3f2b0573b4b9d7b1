#pragma once
// The database reads of the price release rules: each runs its own short query on "Data_Base".
#include "approvals/liberacao/liberacao_preco_rules.h"
#include "platform/db/params.h"
#include <optional>
#include <vector>

namespace korva::approvals::dados {

// The database user's bands, one per row, or merged by kind (the spreadsheet).
std::vector<FaixaLiberacao> faixas(ModoFaixas modo);
// The database user's out-of-band permission (no row: none).
bool permissaoForaFaixa();
// The table by number, within the company when `empresa` is not null.
std::optional<TabelaPreco> tabela(const db::Value& numero, const db::Value& empresa);
std::optional<PrecoReferencia> referencia(const db::Value& tabela, const db::Value& produto, const db::Value& condicao,
                                          double unidade);
bool condicaoPertence(const db::Value& cliente, const db::Value& tabela, const db::Value& condicao);
// Entity id of an entity code (null when none).
db::Value idEntidade(const db::Value& codigoEntidade);
// The entity of a code is active (a missing entity is not).
bool entidadeAtiva(const db::Value& codigoEntidade);
// The first row of a statement, or nothing.
std::unique_ptr<db::Params> primeiraLinha(const QStringList& sql, const db::Params& params);

// The services of the single release's save, over the database.
ServicosGravacao servicosGravacao(bool tabelaDescentralizada);

} // namespace korva::approvals::dados
