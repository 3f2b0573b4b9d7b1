// The order header's save chain, commercial terms: the price table and payment condition
// keys from the typed codes, and whether table, condition, charge kind and category fit the
// client, the representative, the sales region and the company.
#include "orders/detalhe/pedido_chain_campos.h"
#include "orders/detalhe/pedido_chain_passos.h"
#include "orders/detalhe/pedido_chain_sql.h"
#include "orders/detalhe/pedido_chain_termos_sql.h"
#include "orders/detalhe/pedido_termos_sql.h"
#include "core/shared_routines.h"

namespace korva::orders::detalhe {

namespace {

using db::Value;
using namespace campos;

// 15. The price table's key from its number (within the list's company when tables are per company).
void chaveTabela(db::Query& row, const PedidoChainContext& ctx)
{
    const Value tabela = sql::tabelaDoNumero(val(row, "NUMERO_TABELA"), ctx.tabelaPrecoDescentralizada == 1
                                                                            ? std::optional<qint64>(ctx.empresaLista)
                                                                            : std::nullopt);
    row.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).setValue(tabela);
}

// 16, 17. A blocked table; a table neither the representative's nor the client's.
void tabelaPermitida(db::Query& row, const PedidoChainContext& ctx)
{
    const Value tabela = val(row, "SEQUENCIAL_TABELA_PRECO");
    if (sql::situacaoTabela(tabela) == QLatin1String("B"))
        recusaErro(QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"));
    if (ctx.tabelaPrecoHabilitada && (inserindo(row) || editando(row))
        && !sql::tabelaDoRepresentanteOuCliente(tabela, val(row, "CODIGO_REPRESENTANTE"), val(row, "CODIGO_CLIENTE")))
        recusaAviso(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"));
}

// 18 to 20. The condition's key; allowed for the client's credit situation; one of the table's.
void condicaoPagamento(db::Query& row)
{
    const Value condicao = sql::condicaoDoCodigo(val(row, "CODIGO_CONDICAO_PAGAMENTO"));
    row.fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).setValue(condicao);
    if (!sql::condicaoAutorizada(condicao, val(row, "CODIGO_CLIENTE"), val(row, "CODIGO_EMPRESA")))
        recusaErro(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"));
    if (!sql::condicaoDaTabela(condicao, val(row, "NUMERO_TABELA")))
        recusaAviso(QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"));
}

// 21. The charge kind is one of the client's (or, without any for the condition, the
// representative's) and allowed with the condition.
void especieCobranca(db::Query& row, const PedidoChainContext& ctx)
{
    if (ctx.buscaEspecieCobrancaVenda != 0)
        return;
    const Value especie = val(row, "ID_ESPECIE_COBRANCA"), condicao = val(row, "SEQUENCIAL_CONDICAO_PAGAMENTO");
    if (ctx.especiePagamentoCliente != 0) {
        if (sql::especieClienteDaCondicao(especie, val(row, "CODIGO_CLIENTE"), condicao))
            return;
        if (ctx.liberaEspecieCobranca)
            ctx.liberaEspecieCobranca();
        recusaErro(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a "
                                  "Condição de Pagamento!"),
                   {QStringLiteral("DBEdit11")});
    }
    if (!sql::especieRepresentanteDaCondicao(especie, val(row, "CODIGO_REPRESENTANTE"), condicao))
        recusaErro(QStringLiteral("Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de "
                                  "Pagamento!"));
}

// Q_EspecieCobranca opened for the region and a charge kind (0: any); true when it has rows.
bool especiesDaRegiao(const PedidoChainContext& ctx, const Value& regiao, const Value& especie)
{
    db::Query proprio;
    db::Query& q = ctx.qEspecieCobranca ? *ctx.qEspecieCobranca : proprio;
    if (!ctx.qEspecieCobranca)
        q.setSql(sql::especieCobrancaRegiao());
    q.close();
    q.paramByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).setValue(regiao);
    q.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(especie.isNull() ? Value(0) : especie);
    q.open();
    return !q.isEmpty();
}

// 22. The region's charge kinds and agents (region mode).
void regiaoDeVenda(db::Query& row, const PedidoChainContext& ctx)
{
    if (ctx.filtroDigitacao != QLatin1String("R"))
        return;
    const Value regiao = val(row, "SEQUENCIAL_REGIAO_VENDA");
    if (especiesDaRegiao(ctx, regiao, Value(0)) && !especiesDaRegiao(ctx, regiao, val(row, "ID_ESPECIE_COBRANCA")))
        recusaErro(QStringLiteral("Espécie de Cobrança não permitida para esta Região de Venda! "));
    const Value agente = val(row, "CODIGO_ENTIDADE_REPRESENTANTE");
    if (ctx.visualizarPedidos != 0) {
        if (!sql::agenteDaRegiao(agente, regiao, false))
            recusaInformacao(QStringLiteral("Este agente não é permitido para a região do cliente!"));
        if (ctx.visualizarRegioes == 0 && !sql::regiaoPermitida(regiao, true))
            recusaInformacao(QStringLiteral("Região de Venda não permitida para o usuário!\rUsuário sem permissão de "
                                            "visualizar todas as regiões de venda"));
    } else if (!sql::agenteDaRegiao(agente, regiao, true)) {
        recusaInformacao(QStringLiteral("Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! "));
    }
}

// 23. The category is linked to the agent or client (by the company's mode) and allowed for
// the order's company; true when it returns goods processed for the client.
bool categoriaValida(db::Query& row, const PedidoChainContext& ctx)
{
    const Value modo = core::BuscaValor(QStringLiteral("KORVA_VEN.PARAMETROS"), QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
                                        QStringLiteral("CODIGO_EMPRESA"), QString(), Value(ctx.empresaLista));
    const std::optional<int> retorno = sql::categoriaValida(modo, val(row, "SEQUENCIAL_CATEGORIA_PEDIDO"),
                                                            val(row, "CODIGO_REPRESENTANTE"), val(row, "CODIGO_CLIENTE"),
                                                            val(row, "CODIGO_EMPRESA"));
    if (retorno)
        return *retorno == 1;
    // A mode that is none of 0 to 3 (or none at all) links nothing: the text of both links.
    const int m = modo.isNull() ? -1 : modo.toInt();
    const QString quem = m == 0   ? QStringLiteral("o Agente")
                         : m == 1 ? QStringLiteral("o Cliente")
                                  : QStringLiteral("o Agente/Cliente!");
    recusaInformacao(QStringLiteral("Categoria de Pedido inválida para ") + quem
                     + QStringLiteral(" ou não permitida para a empresa do  Pedido!"));
}

// 24. The client is one of the agent's; a returning category needs the client's warehouse.
void clienteDoAgente(db::Query& row, bool retornoBeneficiamento)
{
    const std::optional<sql::ClienteDoAgente> c =
        sql::clienteDoAgente(val(row, "CODIGO_REPRESENTANTE"), val(row, "CODIGO_ENTIDADE_CLIENTE"));
    if (!c)
        recusaInformacao(QStringLiteral("Este Cliente não pertence ao Agente informado! "));
    if (!retornoBeneficiamento)
        return;
    const Value almoxarifado = core::BuscaValor(QStringLiteral("KORVA_MAT.V_ALMOXARIFADO"),
                                                QStringLiteral("ID_ENTIDADE_RELACIONADA"),
                                                QStringLiteral("ID_ENTIDADE_RELACIONADA"), QString(), c->codigo);
    if (almoxarifado.isNull())
        recusaErro(QStringLiteral("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro ")
                   + texto(c->codigo) + QStringLiteral(" - ") + c->razaoSocial);
}

int geraConsistencia(const Value& categoria)
{
    // a category without the setting reads 0
    const Value v = core::BuscaValor(QStringLiteral("KORVA_VEN.CATEGORIA_PEDIDO"), QStringLiteral("GERA_CONSISTENCIA_ENTRADA"),
                                     QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QString(), categoria);
    return v.isNull() ? 0 : v.toInt();
}

// 25. An order in shipping keeps categories of the same entry-consistency setting.
void categoriaEmExpedicao(db::Query& row)
{
    const QString situacao = texto(val(row, "SITUACAO_PED"));
    if (!editando(row) || (situacao != QStringLiteral("Expedido") && situacao != QStringLiteral("Em Expedição"))
        || !mudou(row, "SEQUENCIAL_CATEGORIA_PEDIDO"))
        return;
    const db::Field& f = row.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    if (geraConsistencia(f.oldValue()) == geraConsistencia(f.value()))
        return;
    recusaInformacao(QStringLiteral("Não é permitido alterar a Categoria Pedido ") + texto(f.oldValue())
                     + QStringLiteral(" para categoria ") + texto(f.value())
                     + QStringLiteral(", pois divergem no parâmetro Gera Consistência Entrada.\rInforme uma categoria com o "
                                      "parâmetro Gera Consistência Entrada, parametrizado conforme a categoria anterior, ou "
                                      "caso \rseja necessário gere um novo pedido com a categoria desejada, e transfira as "
                                      "caixas expedidas pelo programa de \"Exportação Produtos Expedidos\"."));
}

} // namespace

void passosTermos(db::Query& row, const PedidoChainContext& ctx)
{
    chaveTabela(row, ctx);                     // 15
    tabelaPermitida(row, ctx);                 // 16, 17
    condicaoPagamento(row);                    // 18 to 20
    especieCobranca(row, ctx);                 // 21
    regiaoDeVenda(row, ctx);                   // 22
    const bool retorno = categoriaValida(row, ctx);   // 23
    clienteDoAgente(row, retorno);             // 24
    categoriaEmExpedicao(row);                 // 25
}

} // namespace korva::orders::detalhe
