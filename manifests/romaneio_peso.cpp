/*
 * Builds the SQL text that adds up the load of a manifest and finds the net weight of its truck on
 * the scale, and decides whether the two agree. Both load statements come out of one shared
 * skeleton: the caller supplies the condition that picks the orders and the weight rules for
 * products sold singly, while value, boxed products and vehicle capacity are computed alike for
 * both. Nothing here runs a statement; the caller binds the parameters and opens the query. The
 * comparison works on plain numbers and needs no database.
 */
#include "manifests/romaneio_peso.h"

namespace korva::manifests {

namespace {

// The totals of the orders `pedidos` selects (its WHERE line), with the single-unit
// products' weights and volume as `unidades` computes them from ITENS.
QStringList pesoSql(const QString& pedidos, const QStringList& unidades)
{
    // `pedidos` must be a complete WHERE line, because the test that drops cancelled orders is
    // appended to it with AND; an OR inside it would need parentheses. ITENS turns a null
    // QUANTIDADE_CAIXA into 1, so such a product counts as single, and a null or zero
    // QUANTIDADE_EMBALAGEM into 1, so it can be divided by. VALOR covers items whatever their
    // FATURAR, whereas the weights take only FATURAR > 0. QUANTIDADE_TOTAL is counted from ITENS,
    // so an order without items is not in it.
    QStringList sql{
        "WITH /*PRG # 4233*/ PED AS (",
        "  SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P",
        pedidos,
        "     AND P.SITUACAO <> 'C'),",
        "ITENS AS (",
        "  SELECT I.SEQUENCIAL_PEDIDO, I.TIPO_UNIDADE_MEDIDA TIPO, COALESCE(I.EXPEDIDO, 0) EXPEDIDO,",
        "         I.QUANTIDADE, I.QUANTIDADE_PESO, I.QUANTIDADE_PESO_BRUTO, I.QUANTIDADE_EXPEDIDO, COALESCE(I.QUANTIDADE_FATURAR, 0) FATURAR,",
        "         I.VALOR_UNITARIO, I.MODO_EMBARQUE, I.PESO_MEDIO_ESTOQUE, PR.CODIGO_MATERIAL,",
        "         COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_PESO,",
        "         PR.PESO_BRUTO, PR.PESO_LIQUIDO, PR.VOLUME, COALESCE(PR.QUANTIDADE_CAIXA, 1) QUANTIDADE_CAIXA,",
        "         COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) QUANTIDADE_EMBALAGEM",
        "    FROM KORVA_VEN.ITEM_PEDIDO I",
        "    JOIN PED ON PED.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
        "    JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO),",
        "VALOR AS (",
        "  SELECT COUNT(DISTINCT SEQUENCIAL_PEDIDO) QUANTIDADE_TOTAL,",
        "         COALESCE(SUM(VALOR_UNITARIO * CASE",
        "           WHEN EXPEDIDO = 1 AND TIPO = 'U' AND UNIDADE_PESO = 'KG' THEN",
        "                CASE WHEN COALESCE(QUANTIDADE_PESO, 0) <> 0 THEN QUANTIDADE_PESO ELSE QUANTIDADE * PESO_BRUTO END",
        "           WHEN EXPEDIDO = 1 AND TIPO = 'U' THEN",
        "                CASE WHEN COALESCE(QUANTIDADE_EXPEDIDO, 0) <> 0 THEN QUANTIDADE_EXPEDIDO ELSE QUANTIDADE END",
        "           WHEN EXPEDIDO = 1 THEN",
        "                CASE WHEN COALESCE(QUANTIDADE_PESO, 0) <> 0 THEN QUANTIDADE_PESO ELSE QUANTIDADE END",
        "           WHEN TIPO = 'U' AND UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_BRUTO",
        "           ELSE QUANTIDADE END), 0) VALOR_TOTAL",
        "    FROM ITENS),",
        // Products sold one by one.
        "UNIDADES AS ("};
    // The fragment must end at FROM ITENS with its inner SELECT still open: the next line adds the
    // WHERE and closes both the subquery, as U, and the CTE. It has to yield PESO_BRUTO,
    // PESO_LIQUIDO and VOLUME_M3, which the final SELECT adds to those of CAIXAS.
    sql << unidades;
    // Boxed quantities are summed per material and box size before being split. In numeric
    // arithmetic, 30 units in boxes of 12 give N = 2 and R = 6, hence 2 + 6/12 = 2.5 times the
    // weight of the material's QUANTIDADE_CAIXA = 1 product. The lowest SEQUENCIAL_PRODUTO is
    // taken where several qualify, so the join cannot multiply rows; a material with none adds
    // nothing.
    sql << QStringList{
        "           WHERE QUANTIDADE_CAIXA = 1 AND FATURAR > 0) U),",
        // Products sold in boxes: whole boxes and the rest, by the box product's weights.
        "CAIXAS AS (",
        "  SELECT COALESCE(SUM((N + R / NULLIF(B.QUANTIDADE_CAIXA, 0)) * CP.PESO_BRUTO), 0) PESO_BRUTO,",
        "         COALESCE(SUM((N + R / NULLIF(B.QUANTIDADE_CAIXA, 0)) * CP.PESO_LIQUIDO), 0) PESO_LIQUIDO,",
        "         COALESCE(SUM((N + R / NULLIF(B.QUANTIDADE_CAIXA, 0)) * CP.VOLUME), 0) VOLUME_M3",
        // A product registered with a box of 0 units adds nothing (instead of failing the form).
        "    FROM (SELECT G.CODIGO_MATERIAL, G.QUANTIDADE_CAIXA, TRUNC(G.S / NULLIF(G.QUANTIDADE_CAIXA, 0)) N,",
        "                 (G.S / NULLIF(G.QUANTIDADE_CAIXA, 0) - TRUNC(G.S / NULLIF(G.QUANTIDADE_CAIXA, 0))) * G.QUANTIDADE_CAIXA R",
        "            FROM (SELECT CODIGO_MATERIAL, QUANTIDADE_CAIXA, SUM(FATURAR) S FROM ITENS",
        "                   WHERE QUANTIDADE_CAIXA <> 1 AND FATURAR > 0",
        "                   GROUP BY CODIGO_MATERIAL, QUANTIDADE_CAIXA) G) B",
        "    JOIN LATERAL (SELECT X.PESO_BRUTO, X.PESO_LIQUIDO, COALESCE(X.VOLUME, 0) VOLUME FROM KORVA_VEN.PRODUTO X",
        "                   WHERE X.CODIGO_MATERIAL = B.CODIGO_MATERIAL AND X.QUANTIDADE_CAIXA = 1",
        "                   ORDER BY X.SEQUENCIAL_PRODUTO LIMIT 1) CP ON TRUE),",
        "CAPACIDADE AS (",
        "  SELECT CASE WHEN :TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_CARGA",
        "              ELSE T.CAPACIDADE_CARGA END CAPACIDADE_CARGA,",
        "         CASE WHEN :TIPO_TRANSPORTE = 'PR' AND E.CODIGO_EQUIPAMENTO IS NOT NULL THEN E.CAPACIDADE_M3",
        "              ELSE T.CAPACIDADE_M3 END CAPACIDADE_M3",
        "    FROM (SELECT 1) D",
        "    LEFT JOIN KORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = :CODIGO_VEICULO",
        "    LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA)",
        "SELECT V.QUANTIDADE_TOTAL, V.VALOR_TOTAL,",
        "       U.PESO_BRUTO + C.PESO_BRUTO PESO_BRUTO, U.PESO_LIQUIDO + C.PESO_LIQUIDO PESO_LIQUIDO,",
        "       U.VOLUME_M3 + C.VOLUME_M3 VOLUME_M3,",
        "       COALESCE(K.CAPACIDADE_CARGA, 0) CAPACIDADE_CARGA, COALESCE(K.CAPACIDADE_M3, 0) CAPACIDADE_M3,",
        "       COALESCE(K.CAPACIDADE_CARGA, 0) - (U.PESO_BRUTO + C.PESO_BRUTO) CAPACIDADE_DISPONIVEL,",
        "       COALESCE(K.CAPACIDADE_M3, 0) - (U.VOLUME_M3 + C.VOLUME_M3) CAPACIDADE_DISPONIVEL_M3",
        "  FROM VALOR V, UNIDADES U, CAIXAS C, CAPACIDADE K",
    };
    // The final SELECT cross joins its four CTEs, so each must give one row. The ungrouped sums do
    // so even for an empty load, and CAPACIDADE starts from a constant row so that an unknown
    // vehicle or carrier still leaves one. An unknown capacity counts as 0: a load of 500 then
    // shows -500 available.
    return sql;
}

} // namespace

// IN-list key 1 must be filled before this statement is opened, as preencheCargaDoRomaneio does;
// otherwise it totals whatever the list holds.
QStringList romaneioPesoSql()
{
    // The order of the cases matters. BRUTO tests QUANTIDADE_PESO for null first, since a null
    // would fail the <> 0 test and drop through to the quantity rules. For LIQUIDO, an
    // undispatched 'U' item not kept in KG, with QUANTIDADE 24, PESO_LIQUIDO 6 and
    // QUANTIDADE_EMBALAGEM 12, gives 24 * 6 / 12 = 12. VOL multiplies the product's VOLUME by a
    // weight, not by a number of pieces.
    return pesoSql(
        QStringLiteral("   WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 1)"),
        {
            "  SELECT COALESCE(SUM(BRUTO), 0) PESO_BRUTO, COALESCE(SUM(LIQUIDO), 0) PESO_LIQUIDO,",
            "         COALESCE(SUM(VOL), 0) VOLUME_M3",
            "    FROM (SELECT CASE",
            "                   WHEN QUANTIDADE_PESO IS NULL THEN 0",
            "                   WHEN QUANTIDADE_PESO <> 0 THEN QUANTIDADE_PESO",
            "                   WHEN EXPEDIDO = 1 AND MODO_EMBARQUE = 'L' THEN 0",
            "                   WHEN TIPO = 'P' THEN QUANTIDADE",
            "                   ELSE QUANTIDADE * PESO_LIQUIDO END BRUTO,",
            "                 CASE",
            "                   WHEN EXPEDIDO = 1 AND QUANTIDADE_PESO > 0 THEN QUANTIDADE_PESO",
            "                   WHEN EXPEDIDO = 1 AND TIPO = 'U' THEN QUANTIDADE * COALESCE(PESO_MEDIO_ESTOQUE, PESO_LIQUIDO, 0)",
            "                   WHEN EXPEDIDO = 1 THEN COALESCE(QUANTIDADE, 0)",
            "                   WHEN TIPO = 'P' THEN QUANTIDADE",
            "                   WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_LIQUIDO",
            "                   ELSE QUANTIDADE * PESO_LIQUIDO / QUANTIDADE_EMBALAGEM END LIQUIDO,",
            "                 COALESCE(VOLUME, 0) * CASE",
            "                   WHEN EXPEDIDO = 1 THEN",
            "                        CASE WHEN QUANTIDADE_PESO IS NULL THEN 0",
            "                             WHEN QUANTIDADE_PESO <> 0 THEN QUANTIDADE_PESO",
            "                             WHEN MODO_EMBARQUE = 'L' THEN 0",
            "                             WHEN TIPO = 'P' THEN QUANTIDADE",
            "                             ELSE QUANTIDADE * PESO_LIQUIDO END",
            "                   WHEN TIPO = 'P' THEN QUANTIDADE",
            "                   WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_BRUTO",
            "                   ELSE QUANTIDADE * PESO_BRUTO / QUANTIDADE_EMBALAGEM END VOL",
            "            FROM ITENS",
        });
}

// Selects by the manifest number itself, so IN-list key 1 plays no part. A dispatched single item
// without a weighed quantity counts as 0 here; it does not fall back to the product's weight.
// Boxed products still go through the shared CAIXAS rules, dispatched or not.
QStringList romaneioTransbordoPesoSql()
{
    // Dispatched items weigh what was weighed; the others by their quantity and the product.
    return pesoSql(QStringLiteral("   WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO"),
                   {
                       "  SELECT COALESCE(SUM(BRUTO), 0) PESO_BRUTO, COALESCE(SUM(LIQUIDO), 0) PESO_LIQUIDO,",
                       "         COALESCE(SUM(BRUTO * COALESCE(VOLUME, 0)), 0) VOLUME_M3",
                       "    FROM (SELECT VOLUME,",
                       "                 CASE WHEN EXPEDIDO = 1 THEN COALESCE(QUANTIDADE_PESO_BRUTO, 0)",
                       "                      WHEN TIPO = 'P' THEN QUANTIDADE",
                       "                      WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_BRUTO",
                       "                      ELSE QUANTIDADE * PESO_BRUTO / QUANTIDADE_EMBALAGEM END BRUTO,",
                       "                 CASE WHEN EXPEDIDO = 1 THEN COALESCE(QUANTIDADE_PESO, 0)",
                       "                      WHEN TIPO = 'P' THEN QUANTIDADE",
                       "                      WHEN UNIDADE_PESO = 'KG' THEN QUANTIDADE * PESO_LIQUIDO",
                       "                      ELSE QUANTIDADE * PESO_LIQUIDO / QUANTIDADE_EMBALAGEM END LIQUIDO",
                       "            FROM ITENS",
                   });
}

// The latest weighing is the one with the highest ID_PESAGEM, not the latest date. No match gives
// an empty result, which the caller must tell apart from a weight of 0.
QStringList romaneioPesagemSql()
{
    // Hyphens and blanks are removed on both sides, so ABC-1234 finds ABC 1234; letter case still
    // has to match.
    return {
        "SELECT /*PRG # 4233*/ P.PESO_LIQUIDO",
        "  FROM KORVA_PEC.PESAGEM P",
        " WHERE TRIM(REPLACE(REPLACE(P.PLACA, '-', ''), ' ', '')) = TRIM(REPLACE(REPLACE(:PLACA, '-', ''), ' ', ''))",
        "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND P.PESO_BRUTO > 0",
        // The days from DATA_INICIAL to DATA_FINAL as a range on the column, which its index serves.
        "   AND P.DATA_PESO_BRUTO >= KORVA.TRUNC(:DATA_INICIAL)",
        "   AND P.DATA_PESO_BRUTO < KORVA.TRUNC(:DATA_FINAL) + INTERVAL '1 day'",
        " ORDER BY P.ID_PESAGEM DESC",
        " LIMIT 1",
    };
}

bool pesagemConfere(double pesoBrutoCarga, double pesoLiquidoBalanca)
{
    // Compared in hundredths so that 40.00 away still agrees.
    const qint64 carga = qRound64(pesoBrutoCarga * 100);
    // Rounding also removes binary noise: a product such as 1246039.9999 becomes 1246040 instead
    // of being cut one hundredth short.
    const qint64 balanca = qRound64(pesoLiquidoBalanca * 100);
    // Both limits are included. For a load of 12500.40, a scale weight of 12460.40 gives 1246040
    // >= 1250040 - 4000 and agrees, while 12460.39 does not.
    return balanca >= carga - 4000 && balanca <= carga + 4000;
}

} // namespace korva::manifests
