/*
 * Runs the queries that the release rules depend on and hands back plain values, so the rules
 * never touch a query. Single-row reads go through primeiraLinha, which copies the row before its
 * query closes; the bands are read row by row instead. servicosGravacao then bundles these
 * functions as the callables that preGravacaoLiberacao invokes when it reaches the matching check.
 */
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "core/shared_routines.h"
#include "platform/db/query.h"

namespace korva::approvals::dados {

std::unique_ptr<db::Params> primeiraLinha(const QStringList& sql, const db::Params& params)
{
    db::Query q;
    q.setSql(sql);
    // Values are matched by parameter name, so the order in which a caller lists them doesn't
    // matter.
    for (int i = 0; i < params.count(); ++i)
        q.paramByName(params.at(i).name()).setValue(params.at(i).value());
    q.open();
    // A null pointer means that no row came back; a row whose fields are all null still gives an
    // object.
    if (q.isEmpty())
        return nullptr;
    auto row = std::make_unique<db::Params>();
    // Names and values are copied because the query and its fields end with this function.
    for (db::Field* f : q.fields())
        row->add(f->fieldName(), f->value());
    return row;
}

std::vector<FaixaLiberacao> faixas(ModoFaixas modo)
{
    db::Query q;
    // The chosen statement must fit the mode later given to avaliaFaixas, which walks merged and
    // single bands differently.
    q.setSql(modo == ModoFaixas::Mesclado ? sql::faixasUsuarioMescladas() : sql::faixasUsuario());
    q.open();
    std::vector<FaixaLiberacao> r;
    // Row order is kept as the query delivers it. It matters, since the last band can decide the
    // outcome and supplies the refusal text.
    for (q.first(); !q.eof(); q.next())
        r.push_back({q.fieldByName(QStringLiteral("PERCENTUAL_MINIMO")).asFloat(),
                     q.fieldByName(QStringLiteral("PERCENTUAL_MAXIMO")).asFloat(),
                     q.fieldByName(QStringLiteral("TIPO_FAIXA")).asString()});
    return r;
}

bool permissaoForaFaixa()
{
    auto row = primeiraLinha(sql::permissaoUsuario(), {});
    // The row is tested first, so a user without one is denied before the column is read.
    return row && (*row)[QStringLiteral("PERMITE_PREC_FORA_FX_LIBERACAO")].value().toDouble() != 0;
}

std::optional<TabelaPreco> tabela(const db::Value& numero, const db::Value& empresa)
{
    db::Params p{{QStringLiteral("NUMERO_TABELA"), db::Value(numero.toString())}};
    if (!empresa.isNull())
        p.add(QStringLiteral("CODIGO_EMPRESA"), empresa);
    // The flag selects the statement with the company filter and must agree with the parameter
    // added above, or the statement and its parameters would not match.
    auto row = primeiraLinha(sql::tabelaPorNumero(!empresa.isNull()), p);
    if (!row)
        return std::nullopt;
    return TabelaPreco{(*row)[QStringLiteral("SEQUENCIAL_TABELA_PRECO")].value(),
                       (*row)[QStringLiteral("TIPO_PRECO")].value().toString(),
                       (*row)[QStringLiteral("VARIACAO_UNIDADE_VENDIDA")].value().toInt(),
                       (*row)[QStringLiteral("DESCRICAO")].value()};
}

std::optional<PrecoReferencia> referencia(const db::Value& tabela, const db::Value& produto, const db::Value& condicao,
                                          double unidade)
{
    auto row = primeiraLinha(sql::precoReferencia(), {{QStringLiteral("SEQUENCIAL_TABELA_PRECO"), tabela},
                                                       {QStringLiteral("SEQUENCIAL_PRODUTO"), produto},
                                                       {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), condicao},
                                                       {QStringLiteral("UNIDADE"), db::Value(unidade)}});
    // No row is passed on as an empty optional, which keeps "no price found" distinct from a price
    // of 0.
    if (!row)
        return std::nullopt;
    return PrecoReferencia{(*row)[QStringLiteral("PRECO")].value().toDouble(),
                           (*row)[QStringLiteral("PRECO_CUSTO")].value().toDouble(),
                           (*row)[QStringLiteral("VENDA_LIBERADA")].value()};
}

bool condicaoPertence(const db::Value& cliente, const db::Value& tabela, const db::Value& condicao)
{
    // Only the existence of a row counts; its columns are not read.
    return primeiraLinha(sql::condicaoPertence(), {{QStringLiteral("CODIGO_CLIENTE"), cliente},
                                                   {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), tabela},
                                                   {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), condicao}})
           != nullptr;
}

db::Value idEntidade(const db::Value& codigoEntidade)
{
    auto row = primeiraLinha(sql::entidade(), {{QStringLiteral("CODIGO_ENTIDADE"), codigoEntidade}});
    return row ? (*row)[QStringLiteral("ID_ENTIDADE")].value() : db::Value();
}

bool entidadeAtiva(const db::Value& codigoEntidade)
{
    // The caller holds an entity code while core::EntidadeAtiva takes the id, so each check costs
    // this extra lookup.
    const db::Value id = idEntidade(codigoEntidade);
    return core::EntidadeAtiva(id.toDouble()) != 0;
}

ServicosGravacao servicosGravacao(bool tabelaDescentralizada)
{
    ServicosGravacao s;
    s.entidadeAtiva = entidadeAtiva;
    // Fixed to the single bands because preGravacaoLiberacao calls avaliaFaixas with its default
    // mode, Individual.
    s.faixas = [] { return faixas(ModoFaixas::Individual); };
    s.permissao = permissaoForaFaixa;
    s.tabela = tabela;
    s.referencia = referencia;
    s.condicaoPertence = condicaoPertence;
    // Decides whether the save passes the row's company to tabela or a null, which searches by
    // number alone.
    s.tabelaDescentralizada = tabelaDescentralizada;
    return s;
}

} // namespace korva::approvals::dados
