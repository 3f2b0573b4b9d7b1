/*
 * Decides what happens when the representative, team and client fields are left, whether a new
 * header is complete and how tall its panels are. The representative's exit checks first, then
 * fills the row, then tests the agent. The client check reads CODIGO_REPRESENTANTE from the row,
 * so the representative's exit has to have filled it before. Refusals leave by exception, so steps
 * placed after one do not run. The readiness and height functions work only on their arguments.
 */
#include "orders/detalhe/pedido_partes_rules.h"
#include "orders/detalhe/pedido_chain_sql.h"
#include "orders/detalhe/pedido_partes_sql.h"
#include "core/shared_routines.h"
#include <algorithm>

namespace korva::orders::detalhe {

namespace {

using db::Value;

Value val(db::Query& row, const char* name) { return row.fieldByName(QString::fromLatin1(name)).value(); }
void set(db::Query& row, const char* name, const Value& v) { row.fieldByName(QString::fromLatin1(name)).setValue(v); }
// Null, blank and 0 all mean no code, for the entity as for the region.
bool nuloOuZero(const Value& v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0; }
bool regiaoDefinida(const Value& r) { return !nuloOuZero(r); }

// filtroDigitacao picks the check: "R" by region, "E" by team, any other value none. With
// visualizarPedidos at 0 the region must also be one of the user's. A region in the row must
// belong to the representative; without one, a single fitting region is enough, which is asked by
// passing a null region.
void verificaRepresentante(db::Query& row, const AjustesPartes& a)
{
    const Value entidade = val(row, "CODIGO_ENTIDADE_REPRESENTANTE");
    const bool doUsuario = a.visualizarPedidos == 0;
    if (a.filtroDigitacao == QLatin1String("R")) {
        const Value regiao = val(row, "SEQUENCIAL_REGIAO_VENDA");
        if (regiaoDefinida(regiao)) {
            if (!sql::representanteDaRegiao(entidade, regiao, doUsuario))
                recusaAviso(doUsuario ? QStringLiteral("Este representante não está relacionado com pelo a região de venda ou "
                                                       "\rnão há permissões nas região de venda para o usuário ! ")
                                      : QStringLiteral("Este representante não está relacionado com a região de venda ou "
                                                       "\rnão há permissões na região de venda para o usuário ! "),
                            {"DBEdit1"});
        } else if (!sql::representanteDaRegiao(entidade, Value(), doUsuario)) {
            recusaAviso(QStringLiteral("Este representante não está relacionado com pelo menos uma região de venda ou \rnão "
                                       "há permissões nas regiões de venda para o usuário ! "),
                        {"DBEdit1"});
        }
    } else if (a.filtroDigitacao == QLatin1String("E")) {
        if (!sql::representanteDaEquipeDoUsuario(entidade, val(row, "CODIGO_EQUIPE_VENDA").toString()))
            recusaAviso(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !"),
                        a.representanteDigitando ? QStringList() : QStringList{"DBEdit1"});
    }
}

} // namespace

SaidaRepresentante saidaRepresentante(db::Query& row, const AjustesPartes& a, bool alterado, const QString& texto)
{
    SaidaRepresentante s;
    const Value entidade = val(row, "CODIGO_ENTIDADE_REPRESENTANTE");
    // The check runs before anything is written, so a refusal leaves the row as it was. It is
    // skipped for an unchanged field and while the form closes, but the columns below are filled
    // all the same.
    if (!nuloOuZero(entidade) && !texto.trimmed().isEmpty() && alterado && !a.sair)
        verificaRepresentante(row, a);
    if (nuloOuZero(entidade)) {
        for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
            set(row, c, Value());
        return s;   // no agent: not ready
    }
    const std::optional<sql::Representante> r = sql::representanteDaEntidade(entidade);
    set(row, "CODIGO_REPRESENTANTE", r ? r->codigo : Value());
    set(row, "NOME_FANTASIA_REPRESENTANTE", r ? r->fantasia : Value());
    set(row, "FORMA_PEDIDO", r ? r->vendaPadrao : Value());
    // Only an empty team is filled, so a team already chosen stays. The lookup gives a code only
    // when exactly one team fits; with several the column is left null.
    if (r && val(row, "CODIGO_EQUIPE_VENDA").toString().trimmed().isEmpty() && a.filtroDigitacao == QLatin1String("E")) {
        const QString equipe = sql::equipeVendaRepresentante(r->codigo);
        set(row, "CODIGO_EQUIPE_VENDA", equipe.isEmpty() ? Value() : Value(equipe));
        s.equipePreenchida = true;
    }
    s.agenteOk = sql::entidadeExiste(entidade);
    if (s.agenteOk && core::EntidadeAtiva(entidade.toDouble()) == 0)
        recusaErro(QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    return s;
}

void saidaEquipeVenda(db::Query& row, bool alterado)
{
    const QString codigo = val(row, "CODIGO_EQUIPE_VENDA").toString().trimmed();
    if (codigo.isEmpty() || !alterado)
        return;
    const std::optional<sql::EquipeVenda> e = sql::equipeDoUsuario(codigo);
    set(row, "DESCRICAO_EQUIPE_VENDA", e ? e->descricao : Value());
    set(row, "ID_EQUIPE_VENDA", e ? e->id : Value());
}

void verificaClienteDoRepresentante(db::Query& row, const AjustesPartes& a, bool clienteInalterado)
{
    const Value entidade = val(row, "CODIGO_ENTIDADE_CLIENTE");
    const Value representante = val(row, "CODIGO_REPRESENTANTE");
    if (a.filtroDigitacao != QLatin1String("R")) {
        if (!sql::clienteDoRepresentanteAtual(entidade, representante, Value(), false))
            recusaAviso(QStringLiteral("Este Cliente não é deste Representante!"), {"DBEdit4"});
        return;
    }
    const Value regiao = val(row, "SEQUENCIAL_REGIAO_VENDA");
    // With region 5 set and the client unchanged, the client's region must be 5. After a change,
    // or with no region, the null region and true ask for any region of the representative
    // instead.
    const bool ok = regiaoDefinida(regiao) && clienteInalterado
                        ? sql::clienteDoRepresentanteAtual(entidade, representante, regiao, false)
                        : sql::clienteDoRepresentanteAtual(entidade, representante, Value(), true);
    // The code is emptied before recusaAviso, because that call throws and nothing after it would
    // run.
    if (!ok) {
        set(row, "CODIGO_ENTIDADE_CLIENTE", Value());
        recusaAviso(QStringLiteral("Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!"),
                    {"DBEdit4"});
    }
}

bool cabecalhoCompleto(const Prontidao& p)
{
    return p.agente && p.cliente && p.categoria && p.dataEntrega && p.tabelaPreco && p.condicaoPagamento &&
           p.especiePagamento && p.notaDevolucao && p.quantidadePrevista;
}

QString focoDaProntidao(const Prontidao& p)
{
    // each flag sends the focus to the field before its own
    const std::pair<bool, const char*> ordem[] = {{p.cliente, "DBEdit1"},         {p.secao, "DBEdit4"},
                                                  {p.categoria, "DBEdit9"},       {p.tabelaPreco, "DBEdit3"},
                                                  {p.condicaoPagamento, "DBEdit5"}, {p.especiePagamento, "DBEdit6"},
                                                  {p.notaDevolucao, "DBEdit11"},  {p.dataEntrega, "DBNotaDevolucao"},
                                                  {p.quantidadePrevista, "edtQuantidadePrevista"}};
    // The first false flag in this order wins: with cliente true and both secao and categoria
    // false the result is "DBEdit4".
    for (const auto& [pronto, controle] : ordem)
        if (!pronto)
            return QString::fromLatin1(controle);
    return {};
}

AlturasPaineis alturasPaineis(const std::vector<Painel>& categoria, bool consultaSefazVisivel, bool categoriaVisivel,
                              const std::vector<Painel>& abaixo)
{
    auto soma = [](const std::vector<Painel>& ps) {
        int h = 0;
        for (const Painel& p : ps)
            h += p.visivel ? p.altura : 0;
        return h;
    };
    AlturasPaineis a;
    a.categoriaTabelaCondicao = soma(categoria);
    // Visible parts of 60 and 40 give 100, which rises to 170 while the registry box shows; parts
    // that add up to 200 stay at 200.
    if (consultaSefazVisivel)
        a.categoriaTabelaCondicao = std::max(a.categoriaTabelaCondicao, 170);
    // Lower panels of 30 with a category block of 170 give 200, or 30 when the block is hidden;
    // its own height is returned in both cases.
    a.abaixoEdits = soma(abaixo) + (categoriaVisivel ? a.categoriaTabelaCondicao : 0);
    return a;
}

} // namespace korva::orders::detalhe
