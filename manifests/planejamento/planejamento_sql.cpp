/*
 * Builds the statements behind the planning lists and runs the small writes that create manifests,
 * link orders and move them in the loading order. The list functions only return SQL lines with
 * named parameters; the caller binds and opens them. Two shared fragments hold the conditions of a
 * waiting order, so sectors, orders and order keys agree on what is open. The waiting orders can
 * be read whole, or in two steps: first the sorted keys, then the full rows for one slice of those
 * keys. The writes all pass through one helper that opens a statement and hands back its first
 * value.
 */
#include "manifests/planejamento/planejamento_sql.h"

namespace korva::manifests::planejamento {

namespace {

// The company's closed orders without a manifest that wait for one, by delivery date when
// asked (alias P, customer C).
QStringList pedidosAbertos()
{
    // These lines open the WHERE clause, so they must follow the last join, and further conditions
    // are appended after them as AND lines. With :DATA_ENTREGA = 0 the period is ignored;
    // otherwise an order without delivery date drops out. The upper bound is the start of the next
    // day, exclusive: a final date of the 10th still takes an order due on the 10th at 18:00 and
    // leaves out one due on the 11th at 00:00. An order whose SITUACAO is null is not listed,
    // because NOT IN gives null for it.
    return {
        "   WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "     AND P.SEQUENCIAL_ROMANEIO IS NULL",
        "     AND P.SITUACAO NOT IN ('C', 'R', 'E')",
        "     AND P.FECHADO = 1",
        "     AND (:DATA_ENTREGA = 0 OR (P.DATA_ENTREGA >= CAST(:DATA_ENTREGA_INICIAL AS TIMESTAMP)",
        "                               AND P.DATA_ENTREGA < CAST(:DATA_ENTREGA_FINAL AS TIMESTAMP) + INTERVAL '1 day'))",
    };
}

// A waiting order of the sector (customers without one under 0), not refused by the state
// registry, and of the user himself when he sees only the orders he entered (his row found by
// his exact name).
QStringList setorRegistroUsuario()
{
    // The lines start with AND and need a WHERE before them. A null SITUACAO_SINTEGRA is read as a
    // blank so that NOT IN keeps the order instead of giving null. The user test is written as NOT
    // EXISTS on purpose of its effect: a user with no FUNCIONARIO row, or with the flag null or 0,
    // sees the orders of all users, and just a nonzero flag narrows the list to his own.
    return {
        "     AND COALESCE(C.ID_SETOR_ENTREGA, 0) = :ID_SETOR_ENTREGA",
        "     AND COALESCE(P.SITUACAO_SINTEGRA, ' ') NOT IN ('N', 'B')",
        "     AND (P.USUARIO_DIGITACAO = KORVA.USUARIO()",
        "          OR NOT EXISTS (SELECT 1 FROM KORVA_RH.FUNCIONARIO F",
        "                          WHERE F.USERNAME = KORVA.USUARIO() AND COALESCE(F.VISUALIZA_PEDIDOS_USUARIO, 0) <> 0))",
    };
}

// Value of one item (alias I, product PR) for the waiting orders and the orders of a manifest:
// a unit item by its dispatched quantity, by its ordered quantity while none is dispatched (0, as
// the host writes an item not dispatched yet); an empty dispatched quantity counts as %1.
const char* const valorItem =
    "ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"
    "             THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO"
    "           WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"
    "             THEN CASE WHEN I.QUANTIDADE_EXPEDIDO IS NULL THEN %1 WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE"
    "                       ELSE I.QUANTIDADE_EXPEDIDO END * I.VALOR_UNITARIO"
    "           ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2)";

} // namespace

// Works in three levels: the innermost gives one row per order with its weight, the middle one
// counts orders and distinct customers per sector, and the outer one merges these with the zero
// rows of the active sectors that :EXIBIR_TODOS = 1 adds. A sector with 3 orders then has the rows
// 3 and 0, which the outer SUM folds into a single row of 3; a sector without orders shows 0. The
// merge depends on both branches giving the same id, description and code for a sector.
QStringList setoresEntregaSql()
{
    // The order of the weight cases matters, as the first match wins. For a customer with a
    // sector, a dispatched item weighed at 21.5 counts 21.5; if it was not weighed, or not
    // dispatched, 10 units with no average stock weight and a net weight of 2 count 20. An item of
    // another unit type counts its quantity as the weight. Grouping by order before counting keeps
    // the item join from multiplying the orders.
    QStringList s{
        "SELECT /*PRG # 4232*/ 0 SELECIONADO, X.ID_SETOR_ENTREGA, X.DESCRICAO_SETOR, X.CODIGO_SETOR_ENTREGA,",
        "       SUM(X.QTDE_PEDIDO) QTDE_PEDIDO, SUM(X.TOTAL_ENTREGAS) TOTAL_ENTREGAS, SUM(X.PESO_BRUTO) PESO_BRUTO",
        "  FROM (SELECT A.ID_SETOR ID_SETOR_ENTREGA,",
        "               CASE WHEN A.ID_SETOR = 0 THEN 'Sem Setor Definido' ELSE S.DESCRICAO END DESCRICAO_SETOR,",
        "               S.CODIGO_SETOR_ENTREGA,",
        "               COUNT(DISTINCT A.SEQUENCIAL_PEDIDO) QTDE_PEDIDO, COUNT(DISTINCT A.CODIGO_CLIENTE) TOTAL_ENTREGAS,",
        "               COALESCE(SUM(A.PESO), 0) PESO_BRUTO",
        // Each waiting order once, its weight summed over its items read in the same join
        // (an order without items weighs nothing).
        "          FROM (SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, COALESCE(C.ID_SETOR_ENTREGA, 0) ID_SETOR,",
        "                       SUM(CASE WHEN I.SEQUENCIAL_PEDIDO IS NULL THEN NULL",
        // Customers without sector: a dispatched item weighs what was weighed, else its own gross weight.
        "                                WHEN I.EXPEDIDO = 1 AND COALESCE(C.ID_SETOR_ENTREGA, 0) = 0",
        "                                  THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.PESO_BRUTO)",
        "                                WHEN I.EXPEDIDO = 1 AND I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO",
        "                                WHEN I.TIPO_UNIDADE_MEDIDA = 'U'",
        "                                  THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)",
        "                                ELSE COALESCE(I.QUANTIDADE, 0) END) PESO",
        "                  FROM KORVA_VEN.PEDIDO P",
        // Customer and product by their primary keys as plain joins: the planner may hash them
        // and sum each order's items inside the parallel workers.
        "                  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "                  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "                  LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "                  LEFT JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
    };
    // Must come after the joins above and before the AND lines below, since it brings the WHERE of
    // the innermost query.
    s << pedidosAbertos();
    // The COALESCE calls decide what a missing row means: without a category the operation reads
    // as a blank and the order stays; without a PARAMETROS row the setting reads as 0 and orders
    // with operation 'T' are left out. The join to SETOR_ENTREGA is a left join because sector 0
    // stands for customers without one and still needs its row.
    s << QStringList{
        "                   AND COALESCE(P.PEDIDO_PLATAFORMA, 0) <> 1",
        "                   AND (COALESCE(PA.PEDIDO_TROCA_ROMANEIO, 0) = 1 OR COALESCE(CP.OPERACAO, ' ') <> 'T')",
        "                 GROUP BY P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, C.ID_SETOR_ENTREGA) A",
        "          LEFT JOIN KORVA_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = A.ID_SETOR",
        "         GROUP BY A.ID_SETOR, S.DESCRICAO, S.CODIGO_SETOR_ENTREGA",
        "        UNION ALL",
        "        SELECT S.ID_SETOR_ENTREGA, S.DESCRICAO, S.CODIGO_SETOR_ENTREGA, 0, 0, 0",
        "          FROM KORVA_VEN.SETOR_ENTREGA S",
        "         WHERE :EXIBIR_TODOS = 1 AND S.ATIVO = 1) X",
        " GROUP BY X.ID_SETOR_ENTREGA, X.DESCRICAO_SETOR, X.CODIGO_SETOR_ENTREGA",
        "/* Clausula ORDER BY */",
        " ORDER BY X.DESCRICAO_SETOR, X.CODIGO_SETOR_ENTREGA",
    };
    return s;
}

// Gives the full rows of the waiting orders of one sector, where :ID_SETOR_ENTREGA = 0 asks for
// customers without sector. The item count and value come from the lateral V, so the select list
// and the WHERE clause can both use them without reading the items twice. V is an aggregate
// without GROUP BY and gives one row even for an order without items; such an order is removed
// later by its count.
QStringList pedidosDisponiveisSql()
{
    // When the order has a delivery place, city and district come from it alone, even if empty
    // there; otherwise they fall back to the entity and then the customer. The item value is built
    // with I.QUANTIDADE in the place of %1: 10 units ordered at 5.00 give 50.00 while the
    // dispatched quantity is null or 0, and 40.00 once 8 are dispatched. Unit items measured in KG
    // use quantity times gross weight times price instead, whatever was dispatched.
    QStringList s{
        "SELECT /*PRG # 4232*/ 0 SELECIONADO, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.DATA_ENTREGA,",
        "       COALESCE(V.VALOR_TOTAL, 0) VALOR_TOTAL, P.CODIGO_CLIENTE, C.NOME_FANTAZIA FANTASIA,",
        "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,",
        "       SUBSTR(KORVA_FIN.PKG_CLIENTE_RETORNA_LOCAL_ENTREGA(P.CODIGO_CLIENTE, P.SEQUENCIAL_LOCAL_ENTREGA), 1, 200)",
        "         LOCAL_ENTREGA,",
        "       COALESCE(S.DESCRICAO, 'NÃO DEFINDO') SETOR_ENTREGA,",
        "       P.CODIGO_MODALIDADE_FRETE,",
        "       MF.DESCRICAO DESCRICAO_MODALIDADE_FRETE,",
        "       COALESCE(E.CEP, C.CEP) CEP,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE COALESCE(E.BAIRRO, C.BAIRRO) END BAIRRO,",
        "       CASE RP.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço' WHEN 'R' THEN 'Repasse'",
        "                          WHEN 'M' THEN 'Margem' END DESCRICAO_COMPOSICAO,",
        "       COALESCE(KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO(P.SEQUENCIAL_PEDIDO), 0) PESO_TOTAL_PEDIDO,",
        "       P.DATA_EMBARQUE, C.HORARIO_ENTREGA,",
        "       CASE WHEN EC.ID_ESPECIE_COBRANCA IS NOT NULL THEN CONCAT(EC.ID_ESPECIE_COBRANCA, ' - ', EC.DESCRICAO) END",
        "         DESCRICAO_ESPECIE_COBRANCA",
        "  FROM KORVA_VEN.PEDIDO P",
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = COALESCE(E.CODIGO_CIDADE, C.CODIGO_CIDADE)",
        "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
        "  LEFT JOIN KORVA_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "                                               AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        // The freight modality's newest description, looked up once per modality.
        "  LEFT JOIN LATERAL (SELECT SUBSTR(M.DESCRICAO, 1, 120) DESCRICAO FROM KORVA_FIS.MODALIDADE_FRETE_NFE M",
        "                     WHERE M.CODIGO_MODALIDADE_FRETE = P.CODIGO_MODALIDADE_FRETE",
        "                     ORDER BY M.VERSAO_XML_NFE DESC LIMIT 1) MF ON TRUE",
        // The order's items read once: their count and value.
        "  CROSS JOIN LATERAL (SELECT COUNT(*) QUANTIA_ITENS, SUM(" + QString::fromLatin1(valorItem).arg("I.QUANTIDADE") + ") VALOR_TOTAL",
        "                        FROM KORVA_VEN.ITEM_PEDIDO I",
        // the product by its key for each item (LIMIT keeps it a key lookup, not a scan per order)
        "                        LEFT JOIN LATERAL (SELECT X.CODIGO_UNIDADE_PESO, X.CODIGO_UNIDADE_MEDIDA, X.PESO_BRUTO",
        "                                             FROM KORVA_VEN.PRODUTO X WHERE X.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                                            LIMIT 1) PR ON TRUE",
        "                       WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) V",
    };
    s << pedidosAbertos() << QStringLiteral("     AND V.QUANTIA_ITENS > 0") << setorRegistroUsuario();
    // An order passes the minimum when its value is 0, when it reaches PEDIDO_MINIMO, or when its
    // customer has exactly one row in ESPECIE_COBRANCA_CLIENTE. With a minimum of 500, an order of
    // 300 is hidden for a customer with two such rows and shown for one with a single row. Without
    // an ECR row the minimum is 0. The sort starts with sector description and order number, which
    // the key query has to repeat.
    s << QStringList{
        "     AND (COALESCE(V.VALOR_TOTAL, 0) = 0 OR V.VALOR_TOTAL >= COALESCE(ECR.PEDIDO_MINIMO, 0)",
        "          OR (SELECT COUNT(*) FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = P.CODIGO_CLIENTE) = 1)",
        "/* Clausula ORDER BY */",
        " ORDER BY SETOR_ENTREGA, P.SEQUENCIAL_PEDIDO, P.DATA_EMISSAO, VALOR_TOTAL, P.CODIGO_CLIENTE, FANTASIA, LOCAL_ENTREGA",
    };
    return s;
}

// First step of the paged reading: just the keys, in list order, without the costly item and
// weight columns. It leaves out the item count and the minimum value, so it may return keys that
// the page query then rejects. A page of 200 keys can therefore bring fewer than 200 rows, or
// none, without being the last one.
QStringList pedidosDisponiveisChavesSql()
{
    // The cast gives whole numbers, the form in which the keys go into the comma separated :CHAVES
    // of the page query.
    QStringList s{
        "SELECT /*PRG # 4232*/ CAST(P.SEQUENCIAL_PEDIDO AS BIGINT) SEQUENCIAL_PEDIDO",
        "  FROM KORVA_VEN.PEDIDO P",
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
    };
    // Both fragments refer to the aliases P and C, so the short join list above must keep these
    // names.
    s << pedidosAbertos() << setorRegistroUsuario();
    // Has to match the first two sort columns of pedidosDisponiveisSql, including the fallback
    // text for a missing sector, letter for letter. If they differ, each page is still sorted
    // within itself, but the pages put one after the other no longer follow the order of the whole
    // list.
    s << QStringLiteral(" ORDER BY COALESCE(S.DESCRICAO, 'NÃO DEFINDO'), P.SEQUENCIAL_PEDIDO");
    return s;
}

// Second step of the paged reading. It takes the complete query and narrows it to the given keys,
// so columns and conditions cannot drift apart from the unpaged list. The other parameters still
// have to be bound, as the filters are applied again: an order that got a manifest after the keys
// were read drops out here.
QStringList pedidosDisponiveisPaginaSql()
{
    QStringList s = pedidosDisponiveisSql();
    // Looks for the WHERE line by its exact text, taken from the same function that put it there.
    // The WHERE lines inside the lateral subqueries read differently and are not matched.
    const int i = s.indexOf(pedidosAbertos().first());
    // In builds without assertions a missing line would give -1 and the condition would land at
    // index 0, in front of the SELECT.
    Q_ASSERT(i >= 0);
    // Placed right after the WHERE line so that it continues that clause. A single text parameter
    // carries a page of whatever size: '17,25,31' becomes an array of three numbers, and the
    // statement text stays the same from page to page.
    s.insert(i + 1, QStringLiteral("     AND P.SEQUENCIAL_PEDIDO = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[]))"));
    return s;
}

// Lists the company's manifests dated on :DATA_BASE, except cancelled ones and those with at least
// one order in SITUACAO 'F'. The day is tested as a half-open range because R.DATA carries a time
// of day. Capacity (K), order totals (O) and weights (W) are lateral queries that each give
// exactly one row, so they neither multiply a manifest nor lose one without orders, which shows
// zeros. The value is summed in its own subquery, as joining the items beside the order counts
// would repeat each order per item.
QStringList romaneiosPlanejadosSql()
{
    // Just items with QUANTIDADE_FATURAR above 0 enter the weights. Products with a box quantity
    // of 1 go through UNIDADES item by item; the others are summed per material and box quantity.
    // For 25 to invoice in boxes of 10, CAIXAS computes 2 + 5/10 = 2.5 and multiplies it by the
    // weights and volume of the material's product with box quantity 1, the one with the lowest
    // SEQUENCIAL_PRODUTO if there are several. A material without such a product adds nothing. The
    // available capacity may be negative: 1000 of capacity with 1200 gross gives -200.
    return {
        "SELECT /*PRG # 4232*/ R.SEQUENCIAL_ROMANEIO, R.DATA_SAIDA, KORVA.TRUNC(R.DATA) DATA, R.OBSERVACOES,",
        "       SUBSTR(R.OBSERVACOES, 1, 120) DESCRICAO,",
        "       W.PESO_BRUTO, W.PESO_LIQUIDO, O.QUANTIDADE_TOTAL, O.QUANTIDADE_ENTREGAS, O.VALOR_TOTAL,",
        "       K.CAPACIDADE_CARGA, K.CAPACIDADE_CARGA - W.PESO_BRUTO CAPACIDADE_DISPONIVEL,",
        "       K.CAPACIDADE_M3, W.VOLUME_M3, K.CAPACIDADE_M3 - W.VOLUME_M3 CAPACIDADE_DISPONIVEL_M3,",
        "       O.ORDEM_CARREGAMENTO",
        "  FROM KORVA_VEN.ROMANEIO R",
        "  LEFT JOIN KORVA_FRO.EQUIPAMENTO EQ ON R.TIPO_TRANSPORTE = 'PR' AND EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
        "  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        // Capacity of the own vehicle, else (not found, or carried by others) of the carrier.
        "  CROSS JOIN LATERAL (SELECT COALESCE(CASE WHEN EQ.CODIGO_EQUIPAMENTO IS NOT NULL THEN EQ.CAPACIDADE_CARGA",
        "                                           WHEN R.TIPO_TRANSPORTE IN ('PR', 'TE') THEN T.CAPACIDADE_CARGA END, 0)",
        "                             CAPACIDADE_CARGA,",
        "                             COALESCE(CASE WHEN EQ.CODIGO_EQUIPAMENTO IS NOT NULL THEN EQ.CAPACIDADE_M3",
        "                                           WHEN R.TIPO_TRANSPORTE IN ('PR', 'TE') THEN T.CAPACIDADE_M3 END, 0)",
        "                             CAPACIDADE_M3) K",
        "  CROSS JOIN LATERAL (SELECT COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QUANTIDADE_TOTAL,",
        "                             COUNT(DISTINCT P.CODIGO_CLIENTE) QUANTIDADE_ENTREGAS,",
        "                             COALESCE(MAX(P.ORDEM_CARREGAMENTO), 0) ORDEM_CARREGAMENTO,",
        "                             COALESCE((SELECT SUM(I.VALOR_UNITARIO * CASE",
        "                                 WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'",
        "                                      AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
        "                                   THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_BRUTO)",
        "                                 WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'",
        "                                   THEN COALESCE(I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE)",
        "                                 WHEN I.EXPEDIDO = 1 THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)",
        "                                 WHEN I.TIPO_UNIDADE_MEDIDA = 'U'",
        "                                      AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'",
        "                                   THEN I.QUANTIDADE * PR.PESO_BRUTO",
        "                                 ELSE I.QUANTIDADE END)",
        "                                  FROM KORVA_VEN.PEDIDO P2",
        "                                  JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P2.SEQUENCIAL_PEDIDO",
        "                                  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                                 WHERE P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                                   AND COALESCE(P2.SITUACAO, ' ') <> 'C'), 0) VALOR_TOTAL",
        "                        FROM KORVA_VEN.PEDIDO P",
        "                       WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                         AND COALESCE(P.SITUACAO, ' ') <> 'C') O",
        // Weights and volume of the manifest's orders that are not cancelled: products sold one by
        // one item by item (gross weight by rule G), products sold in boxes per product by whole
        // boxes and the remaining units of the unit product.
        "  CROSS JOIN LATERAL (",
        "    WITH ITENS AS (",
        "      SELECT I.TIPO_UNIDADE_MEDIDA TIPO, COALESCE(I.EXPEDIDO, 0) EXPEDIDO, I.QUANTIDADE, I.QUANTIDADE_PESO,",
        "             COALESCE(I.QUANTIDADE_FATURAR, 0) FATURAR, I.MODO_EMBARQUE, I.PESO_MEDIO_ESTOQUE,",
        "             PR.CODIGO_MATERIAL, COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_PESO,",
        "             PR.PESO_BRUTO, PR.PESO_LIQUIDO, COALESCE(PR.VOLUME, 0) VOLUME,",
        "             COALESCE(PR.QUANTIDADE_CAIXA, 1) QUANTIDADE_CAIXA,",
        "             COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) QUANTIDADE_EMBALAGEM",
        "        FROM KORVA_VEN.PEDIDO P",
        "        JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "        JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "       WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "         AND COALESCE(P.SITUACAO, ' ') <> 'C'),",
        "    UNIDADES AS (",
        "      SELECT CASE WHEN QUANTIDADE_PESO IS NULL THEN 0",
        "                  WHEN QUANTIDADE_PESO <> 0 THEN QUANTIDADE_PESO",
        "                  WHEN MODO_EMBARQUE = 'L' AND EXPEDIDO = 1 THEN 0",
        "                  WHEN TIPO = 'P' THEN QUANTIDADE",
        "                  ELSE QUANTIDADE * PESO_LIQUIDO END BRUTO,",
        "             CASE WHEN EXPEDIDO = 1 AND QUANTIDADE_PESO > 0 THEN QUANTIDADE_PESO",
        "                  WHEN EXPEDIDO = 1 AND TIPO = 'U' THEN QUANTIDADE * COALESCE(PESO_MEDIO_ESTOQUE, PESO_LIQUIDO, 0)",
        "                  WHEN EXPEDIDO = 1 THEN COALESCE(QUANTIDADE, 0)",
        "                  WHEN TIPO = 'P' THEN QUANTIDADE",
        "                  WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_LIQUIDO",
        "                  ELSE QUANTIDADE * PESO_LIQUIDO / QUANTIDADE_EMBALAGEM END LIQUIDO,",
        "             VOLUME * CASE WHEN EXPEDIDO = 1 THEN COALESCE(QUANTIDADE_PESO, 0)",
        "                           WHEN TIPO = 'P' THEN QUANTIDADE",
        "                           WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_BRUTO",
        "                           ELSE QUANTIDADE * PESO_BRUTO / QUANTIDADE_EMBALAGEM END VOL",
        "        FROM ITENS",
        "       WHERE QUANTIDADE_CAIXA = 1 AND FATURAR > 0),",
        "    GRUPOS AS (",
        "      SELECT CODIGO_MATERIAL, QUANTIDADE_CAIXA, SUM(FATURAR) S",
        "        FROM ITENS",
        "       WHERE QUANTIDADE_CAIXA <> 1 AND FATURAR > 0",
        "       GROUP BY CODIGO_MATERIAL, QUANTIDADE_CAIXA),",
        // whole boxes and the exact remainder of units; a box of 0 units adds nothing
        "    CAIXAS AS (",
        "      SELECT (TRUNC(G.S / G.QUANTIDADE_CAIXA) + MOD(G.S, G.QUANTIDADE_CAIXA) / G.QUANTIDADE_CAIXA) * U.PESO_BRUTO BRUTO,",
        "             (TRUNC(G.S / G.QUANTIDADE_CAIXA) + MOD(G.S, G.QUANTIDADE_CAIXA) / G.QUANTIDADE_CAIXA) * U.PESO_LIQUIDO LIQUIDO,",
        "             (TRUNC(G.S / G.QUANTIDADE_CAIXA) + MOD(G.S, G.QUANTIDADE_CAIXA) / G.QUANTIDADE_CAIXA) * U.VOLUME VOL",
        "        FROM GRUPOS G",
        "        JOIN LATERAL (SELECT X.PESO_BRUTO, X.PESO_LIQUIDO, COALESCE(X.VOLUME, 0) VOLUME",
        "                        FROM KORVA_VEN.PRODUTO X",
        "                       WHERE X.CODIGO_MATERIAL = G.CODIGO_MATERIAL AND X.QUANTIDADE_CAIXA = 1",
        "                       ORDER BY X.SEQUENCIAL_PRODUTO LIMIT 1) U ON TRUE",
        "       WHERE G.QUANTIDADE_CAIXA <> 0)",
        "    SELECT COALESCE((SELECT SUM(BRUTO) FROM UNIDADES), 0) + COALESCE((SELECT SUM(BRUTO) FROM CAIXAS), 0) PESO_BRUTO,",
        "           COALESCE((SELECT SUM(LIQUIDO) FROM UNIDADES), 0) + COALESCE((SELECT SUM(LIQUIDO) FROM CAIXAS), 0) PESO_LIQUIDO,",
        "           COALESCE((SELECT SUM(VOL) FROM UNIDADES), 0) + COALESCE((SELECT SUM(VOL) FROM CAIXAS), 0) VOLUME_M3) W",
        " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND R.DATA >= CAST(:DATA_BASE AS TIMESTAMP) AND R.DATA < CAST(:DATA_BASE AS TIMESTAMP) + INTERVAL '1 day'",
        "   AND COALESCE(R.SITUACAO, 'A') <> 'C'",
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO F",
        "                    WHERE F.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND F.SITUACAO = 'F')",
        "/* Clausula ORDER BY */",
        " ORDER BY R.SEQUENCIAL_ROMANEIO",
    };
}

// Lets the planned list save its remarks. The list is a query over several joins with computed
// columns, so the write needs its own statement on ROMANEIO.
db::UpdateSql updRomaneioPlanejado()
{
    db::UpdateSql u;
    // Only OBSERVACOES is written; edits to other columns of the row would not reach the database.
    // The row is found by the key under its OLD_ name, and DESCRICAO, a cut copy of the remarks,
    // shows the new text after the list is read again.
    u.modifySql = {"UPDATE /*PRG # 4232*/ KORVA_VEN.ROMANEIO SET OBSERVACOES = :OBSERVACOES",
                   " WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"};
    return u;
}

// Lists the orders of one manifest in loading order. Orders whose loading order is null or 0 get
// 9999 in ORDEM_LISTA and so go to the end: the values 2, null and 1 receive the positions 2, 3
// and 1. POSICAO is numbered by the same columns as the final ORDER BY, and the two lists must be
// changed together or the numbers would no longer run down the grid.
QStringList pedidosRomaneioPlanejadoSql()
{
    // The inner query Z exists because a window function cannot use column aliases of its own
    // SELECT, such as ORDEM_LISTA or LOCAL_ENTREGA. The two totals over the whole manifest are
    // repeated on each row. Here %1 becomes NULL: a unit item not measured in KG with a null
    // dispatched quantity adds nothing to the value, whereas 0 still counts the ordered quantity.
    // The lots are counted in a separate subquery so that several lots of one item do not multiply
    // its value.
    return {
        "SELECT /*PRG # 4232*/ Z.*, ROW_NUMBER() OVER (ORDER BY Z.ORDEM_LISTA, Z.NUMERO_PEDIDO, Z.DATA_EMISSAO,",
        "              Z.VALOR_TOTAL, Z.CODIGO_CLIENTE, Z.LOCAL_ENTREGA) POSICAO,",
        "       SUM(Z.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO, COUNT(*) OVER () QUANTIDADE_REGISTROS",
        "  FROM (SELECT 0 SELECIONADO, P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO,",
        "               CASE WHEN COALESCE(P.ORDEM_CARREGAMENTO, 0) = 0 THEN 9999 ELSE P.ORDEM_CARREGAMENTO END ORDEM_LISTA,",
        "               P.DATA_EMISSAO, P.DATA_ENTREGA, P.SITUACAO, P.CODIGO_CLIENTE, P.CODIGO_MODALIDADE_FRETE,",
        "               C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA FANTASIA, C.CEP CEP_CLIENTE, C.HORARIO_ENTREGA,",
        "               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE,",
        "               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,",
        "               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL",
        "                    THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', LE.CIDADE)",
        "                    ELSE CONCAT(C.ENDERECO, ' - ', C.NUMERO, ' ,', CI.DESCRICAO) END LOCAL_ENTREGA,",
        "               CASE P.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,",
        "               COALESCE(V.VALOR_TOTAL, 0) VALOR_TOTAL, COALESCE(V.ITEM_EXPEDIDO, 0) ITEM_EXPEDIDO,",
        "               COALESCE(KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO(P.SEQUENCIAL_PEDIDO), 0) PESO_TOTAL_PEDIDO,",
        "               CASE WHEN EC.ID_ESPECIE_COBRANCA IS NOT NULL THEN CONCAT(EC.ID_ESPECIE_COBRANCA, ' - ', EC.DESCRICAO) END",
        "                 DESCRICAO_ESPECIE_COBRANCA",
        "          FROM KORVA_VEN.PEDIDO P",
        "          JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "          LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
        "          LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA",
        "          LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "          CROSS JOIN LATERAL (SELECT SUM(" + QString::fromLatin1(valorItem).arg("NULL") + ") VALOR_TOTAL,",
        "                                     (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE L",
        "                                       JOIN KORVA_VEN.ITEM_PEDIDO J ON J.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
        "                                      WHERE J.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO",
        "                                FROM KORVA_VEN.ITEM_PEDIDO I",
        "                                LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                               WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) V",
        "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "           AND P.SEQUENCIAL_ROMANEIO = :ROMANEIO) Z",
        "/* Clausula ORDER BY */",
        " ORDER BY Z.ORDEM_LISTA, Z.NUMERO_PEDIDO, Z.DATA_EMISSAO, Z.VALOR_TOTAL, Z.CODIGO_CLIENTE, Z.LOCAL_ENTREGA",
    };
}

namespace {

// Runs one statement and returns the first field of its first row, or an empty value when there is
// no row. The query object lives only for this call, so the value is taken out before it goes.
db::Value once(const QStringList& sql, const db::Params& params)
{
    db::Query q;
    q.setSql(sql);
    // Parameters are matched by name, so their order in the list is free, and :DATA_BASE, used
    // twice in the insert below, is given once.
    for (int i = 0; i < params.count(); ++i)
        q.paramByName(params.at(i).name()).setValue(params.at(i).value());
    // Opened rather than executed because the statements passed in deliver a result: an INSERT
    // with RETURNING or a SELECT that calls a function.
    q.open();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

} // namespace

// Creates an empty manifest for a sector and returns its number, which the sequence assigns during
// the insert and RETURNING brings back, so no second query is needed. With the 15th as base date
// and a server time of 09:30, DATA becomes the 15th at 09:30, inside the day range of
// romaneiosPlanejadosSql, and DATA_SAIDA the plain 15th. Sector 0 is only the lists' mark for
// "none" and is stored as null. Orders are not attached here; that takes a VinculaPedidoRomaneio
// call for each.
qint64 GeraRomaneioSetor(const Delivery& d, const QString& observacoes, qint64 idSetor)
{
    // Dated on the base date (time of day from the server), so it joins that day's plan.
    return once({"INSERT /*PRG # 4232*/ INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,",
                 "       USUARIO_VISTO, ID_SETOR_ENTREGA, LIBERADO, OBSERVACOES, CODIGO_MODALIDADE_FRETE)",
                 "VALUES (NEXTVAL('KORVA_VEN.SQ_ROMANEIO'), :CODIGO_EMPRESA,",
                 "        CAST(:DATA_BASE AS DATE) + CAST(KORVA.SYSDATE() AS TIME), CAST(:DATA_BASE AS DATE),",
                 "        KORVA.USUARIO(), :ID_SETOR_ENTREGA, 1, :OBSERVACOES, :FRETE)",
                 "RETURNING SEQUENCIAL_ROMANEIO"},
                {{QStringLiteral("CODIGO_EMPRESA"), db::Value(d.empresa)},
                 {QStringLiteral("DATA_BASE"), db::Value(d.dataBase)},
                 {QStringLiteral("ID_SETOR_ENTREGA"), idSetor == 0 ? db::Value() : db::Value(idSetor)},
                 {QStringLiteral("OBSERVACOES"), db::Value(observacoes)},
                 {QStringLiteral("FRETE"), db::Value(0)}})
        .toInt64();
}

// Leaves the linking to a database function and passes its numeric result on unchanged; nothing is
// checked here, so the caller has to look at it.
qint64 VinculaPedidoRomaneio(qint64 romaneio, qint64 pedido)
{
    // This function takes the order first and the manifest second, the reverse of the C++
    // arguments. Both are qint64, so the compiler does not notice a swap.
    return once({"SELECT /*PRG # 4232*/ KORVA_VEN.PLANEJAMENTO_VINCULA_PEDIDO(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO)"},
                {{QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)},
                 {QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)}})
        .toInt64();
}

// Needs just the order, because an order holds at most one manifest, in its own
// SEQUENCIAL_ROMANEIO.
void DesvinculaPedidoRomaneio(qint64 pedido)
{
    // With the function in the FROM clause it runs for its effect, and the constant 1 gives a
    // simple column to read whatever the function itself returns.
    once({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PKG_PEDIDO_DESFAZ_ATRIBUI_ROMANEIO(:SEQUENCIAL_PEDIDO)"},
         {{QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)}});
}

// Here the manifest comes first both in C++ and in the database function, unlike in
// VinculaPedidoRomaneio.
void AdiantaOrdemCarregamento(qint64 romaneio, qint64 pedido)
{
    once({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PKG_PEDIDO_ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO)"},
         {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
          {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)}});
}

// Counterpart of AdiantaOrdemCarregamento with the same arguments. Positions are computed when
// pedidosRomaneioPlanejadoSql is read, so a move by either function shows only after that list is
// opened again.
void RetardaOrdemCarregamento(qint64 romaneio, qint64 pedido)
{
    once({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PKG_PEDIDO_RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO)"},
         {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
          {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)}});
}

} // namespace korva::manifests::planejamento
