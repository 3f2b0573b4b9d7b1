/*
 * Builds the SQL of the order lists as lists of text lines; nothing is run here. An order list is
 * put together from shared pieces (columns, joins, item figures, common rules) and wrapped in an
 * outer SELECT named V, so that conditions and sorts can use computed columns. The available lists
 * have a second, lighter text that yields just the keys, and workingListPage narrows the full text
 * to a page of them. The pieces depend on each other's table aliases, on their order and in places
 * on the exact wording or position of a line, so a change to one has to be checked against the
 * functions that join or search it.
 */
#include "manifests/carga/carga_listas_sql.h"

namespace korva::manifests::carga {

QStringList valorItemSql()
{
    // NULLIF turns a zero into null so that COALESCE falls back to the ordered figure. A
    // dispatched unit item of a KG product with quantity 3, net weight 2.5 and price 10 is worth
    // 7.5 * 10 = 75 while its weighed quantity is 0, and 78 once 7.8 is weighed. A dispatched unit
    // item of another product, 4 sent out of 5 at 10, is worth 40.
    return {
        "             CASE",
        "             WHEN COALESCE(I.EXPEDIDO, 0) = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'",
        "                  AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
        "               THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_LIQUIDO) * I.VALOR_UNITARIO",
        "             WHEN COALESCE(I.EXPEDIDO, 0) = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'",
        "               THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO",
        "             WHEN COALESCE(I.EXPEDIDO, 0) = 1",
        "               THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO",
        "             WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
        "               THEN I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO",
        "             ELSE COALESCE(I.QUANTIDADE, 0) * I.VALOR_UNITARIO END",
    };
}

namespace {

// Per-order figures over the items: count, value, gross weight and volume. An item sold by
// weight of a product without gross weight has no volume: the order's volume is then empty.
// A dispatched item is valued by what was weighed or dispatched.
const QStringList kItens = QStringList{
    "  LEFT JOIN LATERAL (",
    "    SELECT COUNT(*) QUANTIA_ITENS,",
    "           COALESCE(SUM(COALESCE(",
} + valorItemSql() + QStringList{
    "             , 0)), 0) VALOR_TOTAL,",
    "           COALESCE(SUM(CASE",
    "             WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN COALESCE(I.QUANTIDADE_FATURAR, 0)",
    "             WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
    "               THEN COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QUANTIDADE_FATURAR, 0)",
    "             ELSE COALESCE(PR.PESO_BRUTO, 0) / COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1)",
    "                  * COALESCE(I.QUANTIDADE_FATURAR, 0) END), 0) PESO_BRUTO,",
    "           CASE WHEN BOOL_OR(I.TIPO_UNIDADE_MEDIDA = 'P' AND COALESCE(PR.PESO_BRUTO, 0) = 0) THEN NULL",
    "                ELSE COALESCE(SUM(CASE",
    "                  WHEN I.TIPO_UNIDADE_MEDIDA = 'P'",
    "                    THEN ROUND(COALESCE(I.QUANTIDADE_FATURAR, 0) / NULLIF(PR.PESO_BRUTO, 0))",
    "                  WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
    "                    THEN COALESCE(I.QUANTIDADE_FATURAR, 0)",
    "                  ELSE COALESCE(I.QUANTIDADE_FATURAR, 0) / COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) END), 0)",
    "           END TOTAL_VOLUME,",
    "           COALESCE(BOOL_OR(COALESCE(I.QUANTIDADE_EXPEDIDO, 0) > 0), FALSE) ALGUM_EXPEDIDO",
    "      FROM KORVA_VEN.ITEM_PEDIDO I",
    // The product of each item by its key (a probe per item, whatever the product table's size).
    "      CROSS JOIN LATERAL (SELECT X.* FROM KORVA_VEN.PRODUTO X",
    "                           WHERE X.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO LIMIT 1) PR",
    "     WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) IT ON TRUE",
};

// An order needs its customer row to appear; the other tables may be missing and give nulls. The
// delivery place must match the customer as well as its key. CFG is an aggregate without grouping,
// so it adds one row even if its table is empty and cannot multiply or drop orders. The holiday
// window includes both ends: departure on the 10th with at most 5 days covers the 10th to the
// 15th, and without a parameter row just the 10th. A null departure date matches no holiday.
const QStringList kJuncoes = {
    "  FROM KORVA_VEN.PEDIDO P",
    "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
    "  LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
    "  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
    "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA",
    "                                      AND LE.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
    "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
    "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
    "  LEFT JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA",
    "  LEFT JOIN KORVA_FIN.SETOR_VENDA SV ON SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA",
    "  LEFT JOIN KORVA_FIN.REPRESENTANTE RS ON RS.CODIGO_REPRESENTANTE = SV.CODIGO_REPRESENTANTE",
    "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
    "                                                AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
    "  CROSS JOIN (SELECT MAX(K.CALCULO_FATURAMENTO) CALCULO_FATURAMENTO FROM KORVA.CONFIG_KORVA K) CFG",
    // Holidays per city in the delivery window of the company's orders, counted once.
    "  LEFT JOIN (SELECT F.ID_CIDADE, COUNT(*) FERIADOS FROM KORVA_VEN.FERIADO_CIDADE F",
    "              WHERE KORVA_VEN.FERIADO_NO_ANO(F.DATA, :DATA_SAIDA) BETWEEN CAST(:DATA_SAIDA AS DATE)",
    "                    AND CAST(:DATA_SAIDA AS DATE) + (SELECT CAST(COALESCE(MAX(X.DIAS_MAXIMO_ENTREGA), 0) AS INTEGER)",
    "                                                       FROM KORVA_VEN.PARAMETROS X",
    "                                                      WHERE X.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
    "              GROUP BY F.ID_CIDADE) FER ON FER.ID_CIDADE = COALESCE(LE.CODIGO_CIDADE, C.CODIGO_CIDADE)",
};

// Exchange rule and platform rule.
const QStringList kRegrasComuns = {
    "   AND (COALESCE(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1 OR COALESCE(CP.OPERACAO, ' ') <> 'T')",
    "   AND COALESCE(P.PEDIDO_PLATAFORMA, 0) <> 1",
};

// The columns of an order row. `bairro`: whether the district is listed.
QStringList colunas(bool bairro)
{
    // Needs the aliases of kJuncoes and kItens. Address, district and city switch to the delivery
    // place together, on whether its row was found, so one address never mixes two sources.
    // LOCAL_ENTREGA and PREFERENCIA_FATURAMENTO are computed the same way in workingListKeysSql;
    // the pair must stay equal, or the keys and the pages would filter differently.
    QStringList c = {
        "SELECT P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.OBSERVACAO, P.OBSERVACAO_NOTA, P.CODIGO_CLIENTE, C.CGC,",
        "       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.SEQUENCIAL_REGIAO_VENDA, C.ID_SETOR_ENTREGA,",
        "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA, C.CODIGO_CIDADE, RV.SEQUENCIAL_SETOR_VENDA, SV.NOME SETOR_VENDA,",
        "       RS.RAZAO_SOCIAL REPRESENTANTE, COALESCE(CP.FATURAMENTO_ANTECIPADO, 0) FATURAMENTO_ANTECIPADO,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CONCAT(LE.ENDERECO, ' ', LE.NUMERO)",
        "            ELSE CONCAT(C.ENDERECO, ' ', C.NUMERO) END ENDERECO,",
        "       COALESCE(LE.CODIGO_CIDADE, C.CODIGO_CIDADE) CIDADE_LOCAL_ENTREGA,",
        "       P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO, IT.VALOR_TOTAL, P.SEQUENCIAL_PEDIDO,",
        "       COALESCE(P.PREFERENCIA_FATURAMENTO, P.DATA_ENTREGA) PREFERENCIA_FATURAMENTO, PA.DIAS_MAXIMO_ENTREGA,",
        "       CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN 0",
        "            ELSE (SELECT COALESCE(SUM(L2.SEQUENCIAL_LOCAL_ENTREGA), 0) FROM KORVA_FIN.LOCAL_ENTREGA L2",
        "                   WHERE L2.CODIGO_CLIENTE = P.CODIGO_CLIENTE) END LOCAL_ENTREGA,",
        "       IT.PESO_BRUTO, IT.TOTAL_VOLUME, SE.CODIGO_SETOR_ENTREGA,",
        "       (SELECT SEC.ORDEM FROM KORVA_VEN.SETOR_ENTREGA_CIDADE SEC",
        "         WHERE SEC.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA AND SEC.ID_CIDADE = C.CODIGO_CIDADE LIMIT 1) ORDEM,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE,",
        "       C.CODIGO_CIDADE CIDADE_ID, IT.QUANTIA_ITENS, ECR.PEDIDO_MINIMO, P.SITUACAO_SINTEGRA,",
    };
    // The column stays as a typed null when the district is not listed, so that both forms have
    // the same columns in the same order.
    c << (bairro ? QStringLiteral("       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,")
                 : QStringLiteral("       CAST(NULL AS VARCHAR) BAIRRO,"));
    // The SITUACAO given here can differ from the stored one: an order in A worth 80 with a
    // minimum of 100 comes out as P. Where no minimum is found the comparison is null and does not
    // make the order pending. Conditions on P.SITUACAO test the stored letter, those on V.SITUACAO
    // this computed one.
    c << QStringList{
        "       C.HORARIO_RECEBIMENTO,",
        "       CASE WHEN COALESCE(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,",
        "       COALESCE(P.REENTREGA, 0) REENTREGA,",
        "       COALESCE(FER.FERIADOS, 0) FERIADO_CIDADE,",
        // Pending rule: without items, below the minimum order, or refused by the state registry.
        "       CASE WHEN P.SITUACAO <> 'C' AND (IT.QUANTIA_ITENS = 0 OR IT.VALOR_TOTAL < ECR.PEDIDO_MINIMO",
        "                                        OR P.SITUACAO_SINTEGRA = 'N') THEN 'P'",
        "            ELSE P.SITUACAO END SITUACAO,",
        "       P.SEQUENCIAL_ROMANEIO ROMANEIO, P.ORDEM_CARREGAMENTO, IT.ALGUM_EXPEDIDO,",
        "       P.DESCONTO_PROMOCIONAL, P.DESCONTO_CONCEDIDO, P.DESCONTO_ESPECIAL",
    };
    // The last line carries no comma, because FROM may follow it directly; callers that add
    // columns append the comma first.
    return c;
}

// The where lines must begin with WHERE, since kRegrasComuns continues them with AND.
QStringList orderRows(bool bairro, const QStringList& where)
{
    QStringList s = colunas(bairro);
    // kItens reads P and so has to come after kJuncoes. Its lateral part is an aggregate and gives
    // one row per order, with QUANTIA_ITENS 0 for an order without items, which is why the callers
    // test that count. For a unit item not in KG, with gross weight 12, 6 per package and 9 to
    // invoice, it adds 12 / 6 * 9 = 18 to the weight and 9 / 6 = 1.5 to the volume.
    s << kJuncoes << kItens << where << kRegrasComuns;
    return s;
}

// The outer level is what lets a condition name computed columns such as SITUACAO, which the inner
// WHERE cannot see. With an empty outerWhere the text ends at the alias V.
QStringList wrap(const QStringList& inner, const QStringList& outerWhere)
{
    QStringList s{QStringLiteral("SELECT /*+RULE*/ /*PRG #4712*/ V.* FROM (")};
    s << inner << QStringLiteral(") V") << outerWhere;
    return s;
}

} // namespace

// Each kind ends in an outer WHERE, even if it is just 1 = 1, so a further condition can follow
// with AND. The line with the company condition is also the anchor that workingListPage looks for,
// so its wording and leading space must stay the same there and here.
QStringList workingListSql(WorkingList kind)
{
    switch (kind) {
    case WorkingList::AvailableFirst:
        // Takes orders on no manifest. The outer condition removes those that the pending rule
        // turned into P: the order worth 80 against a minimum of 100 passes the inner test on the
        // stored A and is dropped here.
        return wrap(orderRows(true, {" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                     "   AND P.SEQUENCIAL_ROMANEIO IS NULL",
                                     "   AND P.SITUACAO = 'A'",
                                     "   AND IT.QUANTIA_ITENS > 0"}),
                    {"WHERE V.SITUACAO = 'A'"});
    case WorkingList::Available:
        // Keeps pending orders and lists no district. An order already on a manifest is still
        // available when that manifest is its SEQUENCIAL_ROMANEIO_ANTECIPADO. An order without
        // items is let in only if it is on no manifest and the configuration holds METODO_D; a
        // null configuration value does not let it in.
        return wrap(orderRows(false, {" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                      "   AND P.SITUACAO = 'A'",
                                      "   AND (P.SEQUENCIAL_ROMANEIO IS NULL",
                                      "        OR P.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTECIPADO)",
                                      "   AND (IT.QUANTIA_ITENS > 0",
                                      "        OR (P.SEQUENCIAL_ROMANEIO IS NULL AND CFG.CALCULO_FATURAMENTO = 'METODO_D'))"}),
                    {"WHERE 1 = 1"});
    case WorkingList::Assembled:
        // Orders on a manifest other than the current one, as long as no item has a dispatched
        // quantity. ALGUM_EXPEDIDO is never null, because kItens turns a missing result into
        // FALSE, so the NOT does not lose rows.
        return wrap(orderRows(true, {" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                     "   AND P.SITUACAO = 'A'",
                                     "   AND P.SEQUENCIAL_ROMANEIO IS NOT NULL",
                                     "   AND P.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO",
                                     "   AND IT.QUANTIA_ITENS > 0",
                                     "   AND NOT IT.ALGUM_EXPEDIDO"}),
                    {"WHERE V.SITUACAO = 'A'"});
    }
    return {};
}

QStringList workingListOrderBy(WorkingList kind)
{
    // The key last: equal arrivals and numbers in one fixed order, so that a page of the list
    // is a slice of the whole.
    if (kind == WorkingList::Assembled)
        return {"/* Clausula ORDER BY */", "ORDER BY ROMANEIO, NUMERO_PEDIDO, DATA_CHEGADA DESC, SEQUENCIAL_PEDIDO"};
    // Must sort like workingListKeys, or the rows inside the pages would not follow the order in
    // which the keys were cut. PostgreSQL puts null arrival dates first under DESC, in both texts
    // alike.
    return {"/* Clausula ORDER BY */", "ORDER BY DATA_CHEGADA DESC, NUMERO_PEDIDO, SEQUENCIAL_PEDIDO"};
}

// The assembled list is read whole: it sorts by manifest, while workingListKeys sorts by arrival,
// and the conditions of workingListKeysSql describe available orders.
bool workingListByPages(WorkingList kind)
{
    return kind != WorkingList::Assembled;
}

// Gives a wider set than the list itself, cheaply, since the item figures are not computed. A key
// may therefore have no row in its page: if 30 of 200 keys belong to orders without items, that
// page shows at most 170 rows. The reverse must not happen, because an order left out here is
// never read by any page; a condition added here must also hold for every row of workingListSql.
QStringList workingListKeysSql(WorkingList kind)
{
    // The criteria are applied to V, so a column that a criterion tests has to be listed here
    // under the same name as in colunas.
    QStringList s{
        "SELECT /*+RULE*/ /*PRG #4712*/ V.* FROM (",
        "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.CODIGO_CLIENTE, C.SEQUENCIAL_REGIAO_VENDA,",
        "       C.ID_SETOR_ENTREGA, C.CODIGO_CIDADE, RV.SEQUENCIAL_SETOR_VENDA, P.CODIGO_REPRESENTANTE,",
        "       P.SEQUENCIAL_CATEGORIA_PEDIDO, COALESCE(P.PREFERENCIA_FATURAMENTO, P.DATA_ENTREGA) PREFERENCIA_FATURAMENTO,",
        "       CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN 0",
        "            ELSE (SELECT COALESCE(SUM(L2.SEQUENCIAL_LOCAL_ENTREGA), 0) FROM KORVA_FIN.LOCAL_ENTREGA L2",
        "                   WHERE L2.CODIGO_CLIENTE = P.CODIGO_CLIENTE) END LOCAL_ENTREGA",
        // The customer and the sales region joined only where a criterion reads them.
        "  FROM KORVA_VEN.PEDIDO P",
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  LEFT JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND P.SITUACAO = 'A'",
        "   AND (P.SEQUENCIAL_ROMANEIO IS NULL OR P.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTECIPADO)",
    };
    // The items (and the figures of the pending rule) are left to the pages; the state
    // registry's refusal is not.
    if (kind == WorkingList::AvailableFirst)
        s << QStringLiteral("   AND P.SEQUENCIAL_ROMANEIO IS NULL")
          << QStringLiteral("   AND COALESCE(P.SITUACAO_SINTEGRA, ' ') <> 'N'");
    // The common rules need the aliases PA and CP, which is why both tables are joined above.
    s << kRegrasComuns << QStringLiteral(") V") << QStringLiteral("WHERE 1 = 1");
    return s;
}

// Expects a filtered text without its own sort, as the order that counts is the one set here. The
// cast gives whole-number keys whatever numeric type the column has.
QStringList workingListKeys(const QStringList& filtered)
{
    QStringList s{QStringLiteral("SELECT CAST(K.SEQUENCIAL_PEDIDO AS BIGINT) SEQUENCIAL_PEDIDO FROM (")};
    s << filtered << QStringLiteral(") K") << QStringLiteral(" ORDER BY K.DATA_CHEGADA DESC, K.NUMERO_PEDIDO, K.SEQUENCIAL_PEDIDO");
    return s;
}

// Places the key condition inside the inner query, so that the joins and the item figures are
// worked out for the orders of one page and not for the whole list. CHAVES is one text of keys
// parted by commas: 101,102,103 selects three orders.
QStringList workingListPage(const QStringList& text)
{
    QStringList s = text;
    // Finds the line by exact equality of the whole line; a changed space in workingListSql would
    // already make the search fail.
    const int i = s.indexOf(QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    // Stops a debug build if the anchor is gone. Where assertions are off, the text is returned as
    // it came, without the CHAVES parameter.
    Q_ASSERT(i >= 0);
    if (i >= 0)
        s.insert(i + 1, QStringLiteral("   AND P.SEQUENCIAL_PEDIDO = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[]))"));
    return s;
}

// Lists invoiced orders with a return bulletin of operation R that has no delivery control yet. An
// order with two such bulletins gives two rows.
QStringList reentregasSql()
{
    QStringList inner = colunas(true);
    // Opens the column list again for the two bulletin columns.
    inner.last() += QStringLiteral(",");
    inner << QStringList{"       B.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV"};
    // The bulletin join has to stand between the item figures and the WHERE. The previous manifest
    // counts before the current one: an order with previous 50 and current 60 is listed for
    // manifest 60 but not for 50.
    inner << kJuncoes << kItens
          << QStringList{"  JOIN KORVA_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                         "                                         AND B.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                         "                                         AND B.OPERACAO = 'R'",
                         " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                         "   AND P.SEQUENCIAL_ROMANEIO IS NOT NULL",
                         "   AND COALESCE(P.SEQUENCIAL_ROMANEIO_ANTERIOR, P.SEQUENCIAL_ROMANEIO) <> :SEQUENCIAL_ROMANEIO",
                         "   AND P.SITUACAO = 'F'",
                         "   AND IT.QUANTIA_ITENS > 0",
                         "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
                         "                    WHERE CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV",
                         "                      AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"}
          << kRegrasComuns;
    // The inner test on the stored F is repeated on the computed letter, which removes orders that
    // the pending rule turned into P.
    QStringList s = wrap(inner, {"WHERE V.SITUACAO = 'F'"});
    // The bulletin key comes last because the order number alone does not tell apart two rows of
    // the same order. The sort must stay in this one last line, as abreFeriados cuts it off by
    // removing the last line.
    s << QStringLiteral("ORDER BY DATA_CHEGADA DESC, NUMERO_PEDIDO, ID_BOLETIM_OCORRENCIA_DEV");
    return s;
}

// Sums the orders on no manifest by delivery sector and city. PED picks the orders, leaving out
// those with a billing preference after today; ITENS adds up their items per product; VALORES
// turns that into value and weight. GRUPOS counts orders and customers straight from PED, so that
// several items do not count an order twice and an order without items still counts. Its groups
// are joined to VALORES with IS NOT DISTINCT FROM, because a plain equality would lose the figures
// of orders without a sector or city.
QStringList pedidoSetorSql()
{
    // Discounts apply one after another and each item is rounded to 2 places before summing: 10 at
    // 5.00 with 10 percent on the item and 10 percent on the order gives 50 * 0.9 * 0.9 = 40.50.
    // For weight, 25 units of a product with 12 per box, whose one-unit product weighs 6, give 2 *
    // 6 for the whole boxes plus 1 * 6 / 12 for the rest, 12.5 in all. A product without positive
    // quantities weighs 0.
    return {
        "WITH /*+RULE*/ /*PRG #4712*/ PED AS (",
        "  SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, C.ID_SETOR_ENTREGA, C.CODIGO_CIDADE ID_CIDADE,",
        "         COALESCE(P.DESCONTO_PROMOCIONAL, 0) DP, COALESCE(P.DESCONTO_CONCEDIDO, 0) DC,",
        "         COALESCE(P.DESCONTO_ESPECIAL, 0) DE",
        "    FROM KORVA_VEN.PEDIDO P",
        "    JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "    LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "    LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "     AND P.SEQUENCIAL_ROMANEIO IS NULL",
        "     AND P.SITUACAO IN ('A', 'F')",
        "     AND (P.PREFERENCIA_FATURAMENTO IS NULL",
        "          OR KORVA.TRUNC(P.PREFERENCIA_FATURAMENTO) <= KORVA.TRUNC(KORVA.SYSDATE()))",
        "     AND (COALESCE(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1 OR COALESCE(CP.OPERACAO, ' ') <> 'T')",
        "     AND COALESCE(P.PEDIDO_PLATAFORMA, 0) <> 1),",
        "ITENS AS (",
        "  SELECT PED.ID_SETOR_ENTREGA, PED.ID_CIDADE, I.SEQUENCIAL_PRODUTO,",
        "         SUM(ROUND(COALESCE(I.QUANTIDADE, 0) * COALESCE(I.VALOR_UNITARIO, 0)",
        "                   * (1 - COALESCE(I.DESCONTO, 0) / 100) * (1 - PED.DP / 100)",
        "                   * (1 - PED.DC / 100) * (1 - PED.DE / 100), 2)) VALOR,",
        "         SUM(CASE WHEN I.QUANTIDADE > 0 THEN I.QUANTIDADE END) N",
        // The items of each order by its key (OFFSET 0 keeps the probe per order).
        "    FROM PED CROSS JOIN LATERAL (SELECT X.* FROM KORVA_VEN.ITEM_PEDIDO X",
        "                                  WHERE X.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO OFFSET 0) I",
        "   GROUP BY PED.ID_SETOR_ENTREGA, PED.ID_CIDADE, I.SEQUENCIAL_PRODUTO),",
        // Weight: units of a product sold one by one; whole boxes and the rest of a boxed one,
        // by the gross weight of the single unit of the same material.
        "VALORES AS (",
        "  SELECT IT.ID_SETOR_ENTREGA, IT.ID_CIDADE, SUM(IT.VALOR) VALOR,",
        "         SUM(CASE WHEN IT.N IS NULL THEN 0",
        "                  WHEN COALESCE(PR.QUANTIDADE_CAIXA, 1) = 1 THEN IT.N * COALESCE(PR.PESO_BRUTO, 0)",
        "                  ELSE TRUNC(IT.N / PR.QUANTIDADE_CAIXA) * COALESCE(UN.PESO_BRUTO, 0)",
        "                       + (IT.N - TRUNC(IT.N / PR.QUANTIDADE_CAIXA) * PR.QUANTIDADE_CAIXA)",
        "                         * COALESCE(UN.PESO_BRUTO, 0) / PR.QUANTIDADE_CAIXA END) PESO",
        "    FROM ITENS IT",
        "    JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        "    LEFT JOIN LATERAL (SELECT X.PESO_BRUTO FROM KORVA_VEN.PRODUTO X",
        "                        WHERE X.CODIGO_MATERIAL = PR.CODIGO_MATERIAL AND X.QUANTIDADE_CAIXA = 1",
        "                        ORDER BY X.SEQUENCIAL_PRODUTO LIMIT 1) UN ON COALESCE(PR.QUANTIDADE_CAIXA, 1) NOT IN (0, 1)",
        "   GROUP BY IT.ID_SETOR_ENTREGA, IT.ID_CIDADE),",
        "GRUPOS AS (",
        "  SELECT PED.ID_SETOR_ENTREGA, PED.ID_CIDADE, COUNT(DISTINCT PED.SEQUENCIAL_PEDIDO) QUANTIDADE,",
        "         COUNT(DISTINCT PED.CODIGO_CLIENTE) TOTAL_ENTREGAS",
        "    FROM PED GROUP BY PED.ID_SETOR_ENTREGA, PED.ID_CIDADE)",
        "SELECT CONCAT(G.ID_SETOR_ENTREGA, G.ID_CIDADE) CHAVE, G.ID_SETOR_ENTREGA, SE.DESCRICAO NOME_SETOR,",
        "       SEC.ORDEM, G.ID_CIDADE, CI.CODIGO CODIGO_CIDADE, CI.DESCRICAO NOME_CIDADE,",
        "       G.QUANTIDADE, COALESCE(VA.VALOR, 0) VALOR_TOTAL, COALESCE(VA.PESO, 0) PESO, G.TOTAL_ENTREGAS",
        "  FROM GRUPOS G",
        "  LEFT JOIN VALORES VA ON VA.ID_SETOR_ENTREGA IS NOT DISTINCT FROM G.ID_SETOR_ENTREGA",
        "                      AND VA.ID_CIDADE IS NOT DISTINCT FROM G.ID_CIDADE",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = G.ID_SETOR_ENTREGA",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA_CIDADE SEC ON SEC.ID_SETOR_ENTREGA = G.ID_SETOR_ENTREGA",
        "                                              AND SEC.ID_CIDADE = G.ID_CIDADE",
        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = G.ID_CIDADE",
        " ORDER BY SE.DESCRICAO, SEC.ORDEM, CI.DESCRICAO",
    };
}

QStringList cargaSql(bool porPedido)
{
    QStringList s = cargaSemOrdemSql();
    // This form has no ORDEM_CARREGAMENTO_ROMANEIO parameter; bind skips names that the text
    // lacks.
    if (porPedido)
        return s << QStringLiteral("ORDER BY NUMERO_PEDIDO");
    // One of the two CASE keys is null on every row and so has no effect. With the parameter at 0
    // or null the first sorts positions upward, 1, 2, 3; with 1 the second sorts them downward, 3,
    // 2, 1. The order number settles equal positions.
    s << QStringLiteral("ORDER BY CASE WHEN COALESCE(:ORDEM_CARREGAMENTO_ROMANEIO, 0) = 0 THEN ORDEM_CARREGAMENTO END,")
      << QStringLiteral("         CASE WHEN COALESCE(:ORDEM_CARREGAMENTO_ROMANEIO, 0) <> 0 THEN ORDEM_CARREGAMENTO END DESC,")
      << QStringLiteral("         NUMERO_PEDIDO");
    return s;
}

// Kept apart from cargaSql because feriadosSql nests the text as a subquery, where a sort has no
// use. Unlike the other order lists it leaves out kRegrasComuns, so exchange and platform orders
// already on the manifest stay in its load.
QStringList cargaSemOrdemSql()
{
    QStringList inner = colunas(true);
    // The extra columns below need a comma after the last line of colunas.
    inner.last() += QStringLiteral(",");
    // The three order discounts are added together before they are applied: 1000 with 10, 5 and 0
    // percent gives 1000 * 0.85 = 850. An order without items gives 0 without calling the
    // function. RE is the lateral join that follows the item figures.
    inner << QStringList{
        "       SE.DESCRICAO SETOR_ENTREGA, RE.ID_BOLETIM_OCORRENCIA_DEV,",
        "       CASE WHEN IT.QUANTIA_ITENS = 0 THEN 0",
        "            ELSE KORVA_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO) * (1 - COALESCE(P.DESCONTO_PROMOCIONAL, 0) / 100",
        "                 - COALESCE(P.DESCONTO_CONCEDIDO, 0) / 100 - COALESCE(P.DESCONTO_ESPECIAL, 0) / 100)",
        "       END VALOR_TOTAL_FATURAR",
    };
    // RE must come before the WHERE that tests it. It takes the newest open control, so an order
    // with several still gives one row. An order of the manifest gets in by being in A, by being
    // invoiced without items under METODO_D, or by having such a control.
    inner << kJuncoes << kItens
          << QStringList{
                 // A re-delivery row: an open delivery control of the bulletin, from the previous manifest.
                 "  LEFT JOIN LATERAL (SELECT CE.ID_BOLETIM_OCORRENCIA_DEV",
                 "                       FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
                 "                       JOIN KORVA_VEN.BOLETIM_OCORRENCIA_DEV B",
                 "                         ON B.ID_BOLETIM_OCORRENCIA_DEV = CE.ID_BOLETIM_OCORRENCIA_DEV",
                 "                        AND B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                 "                        AND B.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND B.OPERACAO = 'R'",
                 "                      WHERE P.SITUACAO = 'F'",
                 "                        AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                 "                        AND CE.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR",
                 "                        AND CE.SITUACAO = 'P'",
                 "                      ORDER BY CE.ID_CONTROLE_PEDIDO_ENTREGAS DESC LIMIT 1) RE ON TRUE",
                 " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                 "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                 "   AND (P.SITUACAO = 'A'",
                 "        OR (IT.QUANTIA_ITENS = 0 AND P.SITUACAO = 'F' AND CFG.CALCULO_FATURAMENTO = 'METODO_D')",
                 "        OR RE.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL)",
             };
    // No outer condition, so orders that the pending rule marks as P remain in the load and show
    // that letter.
    return wrap(inner, {});
}

// Takes any order list that has the columns CIDADE_LOCAL_ENTREGA and FERIADO_CIDADE, and names it
// L. The parameters of that list become part of this text, so they have to be bound along with the
// departure date and the company.
QStringList feriadosSql(const QStringList& listText)
{
    // DISTINCT folds holidays that agree in date, city and description into one row.
    QStringList s{
        "SELECT /*PRG #4712*/ DISTINCT KORVA_VEN.FERIADO_NO_ANO(F.DATA, :DATA_SAIDA) DATA, CI.DESCRICAO CIDADE,",
        "       F.DESCRICAO FERIADO",
        "  FROM KORVA_VEN.FERIADO_CIDADE F",
        "  JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = F.ID_CIDADE",
        " WHERE F.ID_CIDADE IN (SELECT L.CIDADE_LOCAL_ENTREGA FROM (",
    };
    s << listText;
    // FERIADO_CIDADE is a count, so a second test is needed to pick the holidays themselves. It
    // uses the same window as kJuncoes, and the two must change together: a narrower one here
    // would hide holidays that the list has counted.
    s << QStringList{
        "       ) L WHERE L.FERIADO_CIDADE > 0)",
        "   AND KORVA_VEN.FERIADO_NO_ANO(F.DATA, :DATA_SAIDA) BETWEEN CAST(:DATA_SAIDA AS DATE)",
        "       AND CAST(:DATA_SAIDA AS DATE) + (SELECT CAST(COALESCE(MAX(PA.DIAS_MAXIMO_ENTREGA), 0) AS INTEGER)",
        "                                          FROM KORVA_VEN.PARAMETROS PA WHERE PA.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
        " ORDER BY 1, 2, 3",
    };
    return s;
}

} // namespace korva::manifests::carga
