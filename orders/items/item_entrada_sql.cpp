/*
 * Reads from the database what the item entry needs: opening settings, product data, shipped sums,
 * and whether a product, price table or unit may be used. Some functions only return text, or text
 * with its parameters, for the caller to run; the others query at once and turn the result into a
 * value, a yes or no, or a small structure. Two SQL fragments are shared, so that a search list
 * and the check of a typed code apply the same conditions: one for products priced in the table,
 * one for units a product converts to. No state is kept between calls.
 */
#include "orders/items/item_entrada_sql.h"
#include "core/shared_routines.h"
#include "platform/db/query.h"

namespace korva::orders::items::sql {

using detalhe::sql::abre;
using detalhe::sql::primeiroValor;
using detalhe::sql::temLinhas;

namespace {

db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }

// The product is priced in the table: the order's condition for a 'CO' order, the return
// invoice's materials when the order has one. P is the product.
const char* kNaTabela =
    "EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PRECO IP\n"
    "         WHERE IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND IP.SEQUENCIAL_TABELA_PRECO = :TABELA\n"
    "           AND (COALESCE(CAST(:TIPO_PRECO AS VARCHAR), ' ') <> 'CO' OR IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO))\n"
    "   AND (COALESCE(CAST(:NOTA_DEVOLUCAO AS NUMERIC), 0) <= 0\n"
    "        OR P.CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM KORVA_MAT.ITEM_ENTRADA IE\n"
    "                                  WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO))";

// The names here must match the placeholders of kNaTabela. Functions that use the fragment start
// from this set and add their own parameters to it.
db::Params precoParams(const db::Value& tabela, const db::Value& tipoPreco, const db::Value& condicao,
                       const db::Value& notaDevolucao)
{
    return {{"TABELA", tabela}, {"TIPO_PRECO", tipoPreco}, {"CONDICAO", condicao}, {"NOTA_DEVOLUCAO", notaDevolucao}};
}

std::optional<double> numero(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

} // namespace

// Selecting from a one-row source and left joining the rest gives a row even when the
// configuration or the company's parameters are missing. The flags wrapped in COALESCE then read
// 0, while the country, the foreign currency and the default warehouse come back null. The caller
// must bind both :CODIGO_EMPRESA and :SEQUENCIAL_PEDIDO.
QStringList abertura()
{
    return {
        QStringLiteral("SELECT /*PRG#270*/ COALESCE(C.MULTI_TABELA_APP_PEDIDO, 0) MULTI_TABELA_APP_PEDIDO,"),
        QStringLiteral("       CAST(C.CODIGO_PAIS_EMPRESA AS VARCHAR) CODIGO_PAIS_EMPRESA, C.MOEDA_ESTRANGEIRA1,"),
        QStringLiteral("       COALESCE(P.HABILITA_CRITERIO_FATURAMENTO, 0) HABILITA_CRITERIO_FATURAMENTO,"),
        QStringLiteral("       COALESCE(P.BLOQUEIA_FORMA_EXPEDICAO, 0) BLOQUEIA_FORMA_EXPEDICAO,"),
        // the default warehouse of the order company's own parameters, when it is a warehouse of that company
        QStringLiteral("       (SELECT A.CODIGO_ALMOXARIFADO FROM KORVA_MAT.V_ALMOXARIFADO A"),
        QStringLiteral("         WHERE A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO AND A.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("         LIMIT 1) ALMOXARIFADO_PADRAO,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.USUARIO_FORMA_EXPEDICAO U"),
        QStringLiteral("                          WHERE UPPER(U.USUARIO) = UPPER(KORVA.USUARIO()) AND U.CODIGO_EMPRESA = :CODIGO_EMPRESA)"),
        QStringLiteral("            THEN 1 ELSE 0 END USUARIO_FORMA_EXPEDICAO,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO R"),
        QStringLiteral("                           JOIN KORVA_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO"),
        QStringLiteral("                          WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"),
        QStringLiteral("            THEN 1 ELSE 0 END REFATURADO"),
        QStringLiteral("  FROM (SELECT 1) UM"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM KORVA.CONFIG_KORVA LIMIT 1) C ON TRUE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

QStringList funcionario()
{
    // The user comes from the database session function, so nothing is bound; a user without an
    // employee row gives an empty result, and the columns may be null as they are not defaulted
    // here.
    return {QStringLiteral("SELECT /*PRG#270*/ F.VERIFICA_ESTOQUE, F.VISUALIZA_CRITERIO_EXPEDICAO,"),
            QStringLiteral("       F.PERMITE_DESATIVAR_VALIDACAO FROM KORVA_RH.FUNCIONARIO F"),
            QStringLiteral(" WHERE F.USERNAME = KORVA.USUARIO()")};
}

bool produtoNaTabela(const QString& codigoProduto, const db::Value& tabela, const db::Value& tipoPreco,
                     const db::Value& condicao, const db::Value& notaDevolucao)
{
    db::Params p = precoParams(tabela, tipoPreco, condicao, notaDevolucao);
    p.add(QStringLiteral("CODIGO_PRODUTO"), db::Value(codigoProduto));
    // Only the existence of a row matters, so the statement selects a constant and stops at the
    // first match. The product must keep the alias P, which the inserted fragment refers to.
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.PRODUTO P\n"
                                     " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO\n   AND %1\n LIMIT 1")
                          .arg(QLatin1String(kNaTabela)),
                      p});
}

// Loads the product in one query, with its latest blocking entry and the agent's right to its line
// as subqueries, so a product without either still gives a row. An unknown code returns nothing,
// which callers must check before using the result.
std::optional<Produto> produto(const QString& codigoProduto, const db::Value& codigoRepresentante)
{
    auto q = abre({QStringLiteral(
                       "SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL, P.SEQUENCIAL_LINHA, P.DESCRICAO,\n"
                       "       P.TIPO_UNIDADE_EXPEDICAO, P.FORMA_EXPEDICAO_PADRAO, U.DESCRICAO DESCRICAO_UNIDADE,\n"
                       "       COALESCE(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE,\n"
                       "       P.PERMITE_CARREGAR_PRODUCAO_DIA, P.TIPO_CLASSIFICACAO, M.TIPO_MATERIAL,\n"
                       "       (SELECT H.TIPO FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
                       "         WHERE H.CODIGO_MATERIAL = P.CODIGO_MATERIAL ORDER BY H.DATA DESC LIMIT 1) BLOQUEIO,\n"
                       "       (SELECT MAX(CASE WHEN COALESCE(L.DESCONTO, 0) <> 0 THEN 2 ELSE 1 END)\n"
                       "          FROM KORVA_VEN.LINHA_REPRESENTANTE L\n"
                       "         WHERE L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE) LINHA\n"
                       "  FROM KORVA_VEN.PRODUTO P\n"
                       "  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA\n"
                       "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
                       " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO\n"
                       " LIMIT 1"),
                   {{"CODIGO_PRODUTO", db::Value(codigoProduto)}, {"CODIGO_REPRESENTANTE", codigoRepresentante}}});
    if (q->isEmpty())
        return std::nullopt;
    // The values are matched to the structure by position, so their order must follow the
    // declaration of its fields; the flags below are derived afterwards.
    Produto p{f(*q, "SEQUENCIAL_PRODUTO"), f(*q, "CODIGO_MATERIAL"), f(*q, "SEQUENCIAL_LINHA"), f(*q, "DESCRICAO"),
              f(*q, "TIPO_UNIDADE_EXPEDICAO"), f(*q, "FORMA_EXPEDICAO_PADRAO"), f(*q, "DESCRICAO_UNIDADE"),
              f(*q, "CODIGO_UNIDADE"), f(*q, "PERMITE_CARREGAR_PRODUCAO_DIA"), f(*q, "TIPO_CLASSIFICACAO"),
              f(*q, "TIPO_MATERIAL")};
    // Only the newest history entry counts: a product blocked once and given another type later is
    // not blocked, and one without history is not either.
    p.bloqueado = f(*q, "BLOQUEIO").toString() == QLatin1String("B");
    // The subquery gives 2 when some row of the agent for this line has a discount, 1 when rows
    // exist without one, and null when there are none. Rows with discounts 0 and 5 therefore give
    // 2: the line is released and discounted; null becomes 0 and sets neither flag.
    const int linha = f(*q, "LINHA").isNull() ? 0 : f(*q, "LINHA").toInt();
    p.linhaLiberada = linha > 0;
    p.descontoLinha = linha == 2;
    return p;
}

// Nothing is run here: the text and its parameters go back together. Besides the price condition
// that produtoNaTabela applies, the list is held to the product lines of the agent.
Pesquisa pesquisaProdutos(const db::Value& codigoRepresentante, const db::Value& tabela, const db::Value& tipoPreco,
                          const db::Value& condicao, const db::Value& notaDevolucao)
{
    db::Params p = precoParams(tabela, tipoPreco, condicao, notaDevolucao);
    p.add(QStringLiteral("CODIGO_REPRESENTANTE"), codigoRepresentante);
    // An agent may have several rows for one line, which would repeat the product; grouping by the
    // shown description and the code leaves one entry. Both grouped expressions must stay the same
    // as the selected ones, or the statement fails.
    return {QStringLiteral("SELECT /*PRG#270*/ SUBSTR(P.DESCRICAO, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\"\n"
                           "  FROM KORVA_VEN.PRODUTO P\n"
                           "  JOIN KORVA_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA\n"
                           " WHERE L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                           "   AND %1\n"
                           " GROUP BY SUBSTR(P.DESCRICAO, 1, 70), P.CODIGO_PRODUTO\n"
                           " ORDER BY 1")
                .arg(QLatin1String(kNaTabela)),
            p};
}

bool permiteAlterarPreco(const db::Value& tabela)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ TT.PERMITIR_ALTERAR_PRECO FROM KORVA_VEN.TABELA_PRECO T\n"
                                  "  LEFT JOIN KORVA_VEN.TIPO_TABELA TT ON TT.ID_TIPO_TABELA = T.ID_TIPO_TABELA\n"
                                  " WHERE T.SEQUENCIAL_TABELA_PRECO = :TABELA"),
                   {{"TABELA", tabela}}});
    // Changing the price is allowed unless the table type says otherwise: an unknown table, a
    // table without a type and a null setting all give true, and a stored value other than 1 gives
    // false. The empty test comes first so that the field is read only when there is a row.
    return q->isEmpty() || q->field(0).isNull() || q->field(0).asInteger() == 1;
}

db::Value sequencialProduto(const QString& codigoProduto)
{
    const db::Value v = primeiroValor({QStringLiteral("SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO FROM KORVA_VEN.PRODUTO P\n"
                                                      " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO LIMIT 1"),
                                       {{"CODIGO_PRODUTO", db::Value(codigoProduto)}}});
    // An unknown code gives 0 instead of null, so callers must test for 0 to notice a missing
    // product.
    return v.isNull() ? db::Value(0) : v;
}

db::Value descricaoProduto(const QString& codigoProduto)
{
    return core::BuscaValor(QStringLiteral("KORVA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                            QString(), db::Value(codigoProduto));
}

Expedicao expedicao(const db::Value& sequencialItem, const QString& codigoProduto, bool estoqueReservado,
                    const db::Value& empresa, double almoxarifado)
{
    // the stock's average weight is asked for only where the company keeps reserved stock
    const QString pesoMedio =
        estoqueReservado ? QStringLiteral("KORVA_VEN.PKG_ITEM_PEDIDO_PESO_MEDIO(P.SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA,\n"
                                          "         KORVA.SYSDATE(), :ALMOXARIFADO)")
                         : QStringLiteral("CAST(NULL AS NUMERIC)");
    // The inner sums have no GROUP BY, so they give exactly one row, with zeros for an item that
    // does not exist yet. The left join keeps that row when the product code is unknown, which is
    // why the result is read below without an empty check.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ E.PESO, E.QUANTIDADE, P.PESO_LIQUIDO, %1 PESO_MEDIO, P.SEQUENCIAL_PRODUTO\n"
                                  "  FROM (SELECT COALESCE(SUM(COALESCE(I.QUANTIDADE_PESO, 0)), 0) PESO,\n"
                                  "               COALESCE(SUM(COALESCE(I.QUANTIDADE_EXPEDIDO, 0)), 0) QUANTIDADE\n"
                                  "          FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) E\n"
                                  "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = :CODIGO_PRODUTO")
                       .arg(pesoMedio),
                   {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItem},
                    {"CODIGO_PRODUTO", db::Value(codigoProduto)},
                    {"CODIGO_EMPRESA", empresa},
                    {"ALMOXARIFADO", db::Value(almoxarifado)}}});
    Expedicao e;
    e.peso = f(*q, "PESO").toDouble();
    e.quantidade = f(*q, "QUANTIDADE").toDouble();
    // The product's key tells a missing product from one without a weight. A missing one leaves
    // pesoLiquido empty, so calculaMedias keeps the shipped weight; a null weight becomes 0 and
    // replaces it.
    if (!f(*q, "SEQUENCIAL_PRODUTO").isNull()) {
        e.pesoLiquido = f(*q, "PESO_LIQUIDO").isNull() ? 0.0 : f(*q, "PESO_LIQUIDO").toDouble();
        // Stays empty when the average was not asked for or the database has none, and
        // calculaMedias then falls back on the net weight.
        e.pesoMedio = numero(f(*q, "PESO_MEDIO"));
    }
    return e;
}

double quantidadeExpedida(const db::Value& sequencialItem, bool emUnidades)
{
    // A column name cannot be bound as a parameter, so it is inserted into the text, chosen
    // between two fixed names. The outer COALESCE turns the null sum of an item without rows into
    // 0.
    return primeiroValor({QStringLiteral("SELECT /*PRG#270*/ COALESCE(SUM(COALESCE(I.%1, 0)), 0) FROM KORVA_VEN.ITEM_PEDIDO I\n"
                                         " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO")
                              .arg(emUnidades ? QStringLiteral("QUANTIDADE_EXPEDIDO") : QStringLiteral("QUANTIDADE_PESO")),
                          {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItem}}})
        .toDouble();
}

// Finds the customer's own code for the product in their other orders of the same company. Rows
// without such a code are skipped before sorting, so the newest order that has one supplies it,
// even if later orders left it blank.
db::Value codigoProdutoClienteAnterior(const QString& codigoProduto, const db::Value& codigoCliente,
                                       const db::Value& empresa, const db::Value& sequencialPedido)
{
    // An order not saved yet may have a null key, and comparing with null would reject every row;
    // replacing it with -1 keeps the comparison valid. The cast gives the parameter a type when it
    // is null.
    return primeiroValor({QStringLiteral("SELECT /*PRG#270*/ IT.CODIGO_PRODUTO_CLIENTE FROM KORVA_VEN.ITEM_PEDIDO IT\n"
                                         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
                                         "  JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO\n"
                                         " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND PE.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                                         "   AND PE.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                         "   AND PE.SEQUENCIAL_PEDIDO <> COALESCE(CAST(:SEQUENCIAL_PEDIDO AS NUMERIC), -1)\n"
                                         "   AND IT.CODIGO_PRODUTO_CLIENTE IS NOT NULL\n"
                                         " ORDER BY IT.SEQUENCIAL_PEDIDO DESC, IT.SEQUENCIAL_ITEM_PEDIDO DESC LIMIT 1"),
                          {{"CODIGO_PRODUTO", db::Value(codigoProduto)},
                           {"CODIGO_CLIENTE", codigoCliente},
                           {"CODIGO_EMPRESA", empresa},
                           {"SEQUENCIAL_PEDIDO", sequencialPedido}}});
}

// A table is accepted when it is linked to the customer; the agent's link counts only for a
// customer with no linked table at all. For a customer linked to table 3 whose agent has 3 and 7,
// table 3 passes and 7 does not; without the customer's link both pass.
bool tabelaDoClienteOuRepresentante(const db::Value& numeroTabela, const db::Value& codigoCliente,
                                    const db::Value& codigoRepresentante, const db::Value& empresa)
{
    // A null company drops the company condition, so a table with this number in whichever company
    // can match.
    return temLinhas({QStringLiteral(
                          "SELECT /*PRG#270*/ 1 FROM KORVA_VEN.TABELA_PRECO T\n"
                          " WHERE T.NUMERO_TABELA = :NUMERO_TABELA\n"
                          "   AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR T.CODIGO_EMPRESA = :EMPRESA)\n"
                          "   AND (EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE_TABELA_PRECO CT\n"
                          "                 WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                          "                   AND CT.CODIGO_CLIENTE = :CODIGO_CLIENTE)\n"
                          "        OR (EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
                          "                     WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                          "                       AND TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)\n"
                          "            AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE_TABELA_PRECO C2\n"
                          "                             WHERE C2.CODIGO_CLIENTE = :CODIGO_CLIENTE)))\n"
                          " LIMIT 1"),
                      {{"NUMERO_TABELA", numeroTabela},
                       {"EMPRESA", empresa},
                       {"CODIGO_CLIENTE", codigoCliente},
                       {"CODIGO_REPRESENTANTE", codigoRepresentante}}});
}

Pesquisa pesquisaProdutosFaturamento()
{
    // Lists the whole product table, with no agent or price condition and therefore no parameters.
    return {QStringLiteral("SELECT /*PRG#270*/ P.DESCRICAO \"Descrição\", P.CODIGO_PRODUTO \"Cod. Produto\"\n"
                           "  FROM KORVA_VEN.PRODUTO P ORDER BY P.DESCRICAO"),
            {}};
}

namespace {
// Units the material of the product converts to. U is the unit.
const char* kConversao = "FROM KORVA_MAT.UNIDADE_MEDIDA U\n"
                         "  JOIN KORVA_MAT.CONVERSAO_UNIDADE C ON C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA\n"
                         "  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL\n"
                         " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO";
} // namespace

Pesquisa pesquisaUnidadesConversao(const QString& codigoProduto)
{
    // DISTINCT merges the repeated rows that arise when several conversions of the material lead
    // to the same unit.
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\"\n%1")
                .arg(QLatin1String(kConversao)),
            {{"CODIGO_PRODUTO", db::Value(codigoProduto)}}};
}

// The result has two levels: no value means that the product does not convert to this unit, while
// a present but null value means that it does and the unit has no description. Callers should test
// the optional first.
std::optional<db::Value> unidadeConversao(const QString& codigoProduto, const QString& unidade)
{
    // The shared fragment ends inside its WHERE clause, so a further condition has to be appended
    // with AND; adding an ORDER BY or GROUP BY to the fragment itself would break this statement.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ U.DESCRICAO %1\n   AND U.CODIGO_UNIDADE_MEDIDA = :UNIDADE LIMIT 1")
                       .arg(QLatin1String(kConversao)),
                   {{"CODIGO_PRODUTO", db::Value(codigoProduto)}, {"UNIDADE", db::Value(unidade)}}});
    if (q->isEmpty())
        return std::nullopt;
    return q->field(0).value();
}

} // namespace korva::orders::items::sql
