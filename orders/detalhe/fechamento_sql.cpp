/*
 * Builds the SQL text that reads an order's state and that closes, reopens or empties it; nothing
 * is run here. Each function returns the lines of one statement with named parameters, which the
 * caller must set under exactly those names. A close uses the lock, the validation, the update and
 * the generation of store orders, in that order. A reopen uses the lock and the checks, then
 * either the pair that undoes a distribution or the plain update. The result columns feed the
 * rules of the detail, so their names and words are a contract with that code.
 */
#include "orders/detalhe/fechamento_sql.h"

namespace korva::orders::detalhe::sql {

namespace {

// The value of one item: dispatched items at what was dispatched (weight or quantity, else the
// ordered quantity), others at the ordered quantity; units of a product weighed in kilograms at
// their weight (the item's average stock weight, else the product's net weight).
QStringList valorItem()
{
    // NULLIF turns a 0 into null so that COALESCE moves on to the next source. A dispatched item
    // in 'U' of a 'KG' product with QUANTIDADE 10, average weight 2.5 and price 8 is worth 10 *
    // 2.5 * 8 = 200.00 while QUANTIDADE_PESO is 0, and 198.40 once it is 24.8. Not yet dispatched,
    // it stays at 200.00 in both cases. Rounding is done per item, so an order's total is a sum of
    // rounded values. The statement using this must supply the aliases I (item) and PR (product).
    return {
        QStringLiteral("ROUND(CASE WHEN I.EXPEDIDO = 1 THEN"),
        QStringLiteral("        CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"),
        QStringLiteral("               THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0),"),
        QStringLiteral("                             I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)) * I.VALOR_UNITARIO"),
        QStringLiteral("             WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"),
        QStringLiteral("               THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO"),
        QStringLiteral("             ELSE COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO END"),
        QStringLiteral("      ELSE"),
        QStringLiteral("        CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"),
        QStringLiteral("               THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) * I.VALOR_UNITARIO"),
        QStringLiteral("             WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * I.VALOR_UNITARIO"),
        QStringLiteral("             ELSE COALESCE(I.QUANTIDADE, 0) * I.VALOR_UNITARIO END"),
        QStringLiteral("      END, 2)"),
    };
}

} // namespace

// The inner query S gathers the facts of one order and the outer CASE expressions turn them into
// words. The first WHEN that holds wins, so their order is part of the rule. SITUACAO_PED has no
// ELSE and is null when no branch matches. The price table is an inner join: an order without one
// returns no row. A missing minimum counts as 0, so any total from 0 up reaches it.
QStringList buscaSituacao()
{
    // Open orders are caught early: SITUACAO 'A' with FECHADO 0 gives 'Incompleto', since that
    // branch precedes those for 'A'. A closed 'E' order with items, PEDIDO_MIX 0, total 450 and
    // minimum 500 is 'Pendente' if CORTE_AUTOMATICO_PEDIDO is 1 and 'Incompleto' if it is 0.
    // SITUACAO_PEDIDO ignores FECHADO: an open order of 600 with that minimum is 'Incompleto' in
    // the first column but 'C' in the second. In CONDICAO_PEDIDO, cancellation is tested before
    // invoicing, and only then does the SEQUENCIAL_ROMANEIO decide between 'ABERTO' and
    // 'EXPEDIDO'.
    QStringList s{
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT CASE WHEN S.FECHADO = 1 AND S.SITUACAO = 'E' AND S.QUANTIA_ITENS > 0"),
        QStringLiteral("             AND (S.PEDIDO_MIX = 0 OR (S.PEDIDO_MIX = 1 AND S.FECHADO = 1))"),
        QStringLiteral("             AND (S.VALOR_TOTAL >= S.PEDIDO_MINIMO OR S.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'"),
        QStringLiteral("            WHEN S.SITUACAO <> 'C'"),
        QStringLiteral("             AND (S.FECHADO = 0 OR S.QUANTIA_ITENS = 0"),
        QStringLiteral("                  OR (S.VALOR_TOTAL < S.PEDIDO_MINIMO AND S.CORTE_AUTOMATICO_PEDIDO = 0)"),
        QStringLiteral("                  OR S.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'"),
        QStringLiteral("            WHEN S.SITUACAO = 'A' AND (S.QUANTIDADE_EXPEDIDO <> 0 OR S.QUANTIDADE_PESO <> 0)"),
        QStringLiteral("             AND S.QUANTIA_ITENS = S.COUNT_EXPEDIDO AND S.VALOR_TOTAL >= S.PEDIDO_MINIMO THEN 'Em Expedição'"),
        QStringLiteral("            WHEN S.SITUACAO = 'A' AND S.QUANTIA_ITENS = S.COUNT_EXPEDIDO"),
        QStringLiteral("             AND S.VALOR_TOTAL >= S.PEDIDO_MINIMO THEN 'Expedido'"),
        QStringLiteral("            WHEN S.SITUACAO = 'A' THEN 'Aprovado'"),
        QStringLiteral("            WHEN S.SITUACAO = 'C' THEN 'Cancelado'"),
        QStringLiteral("            WHEN S.SITUACAO = 'F' THEN 'Faturado'"),
        QStringLiteral("            WHEN S.SITUACAO = 'R' THEN 'Reprovado' END SITUACAO_PED,"),
        QStringLiteral("       CASE WHEN S.SITUACAO = 'C' THEN 'CA'"),
        QStringLiteral("            WHEN S.QUANTIA_ITENS > 0 AND S.VALOR_TOTAL >= S.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,"),
        QStringLiteral("       CASE WHEN S.SITUACAO = 'C' THEN 'CANCELADO'"),
        QStringLiteral("            WHEN S.NOTA_SAIDA > 0 OR S.V_PEDIDO_PLATAFORMA = 1"),
        QStringLiteral("             OR (S.DESCONTO_ESPECIAL = 100 AND S.SITUACAO = 'F') THEN 'FATURADO'"),
        QStringLiteral("            WHEN S.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO"),
        QStringLiteral("  FROM (SELECT P.SITUACAO, P.SITUACAO_SINTEGRA, P.SEQUENCIAL_ROMANEIO, P.DESCONTO_ESPECIAL,"),
        QStringLiteral("               COALESCE(P.FECHADO, 0) FECHADO,"),
        QStringLiteral("               COALESCE(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,"),
        QStringLiteral("               (SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA NS"),
        QStringLiteral("                 WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,"),
        QStringLiteral("               CASE WHEN P.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP"),
        QStringLiteral("                         WHERE IDP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA,"),
        QStringLiteral("               IT.VALOR_TOTAL, COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO,"),
        QStringLiteral("               IT.QUANTIA_ITENS, IT.COUNT_EXPEDIDO, IT.QUANTIDADE_PESO, IT.QUANTIDADE_EXPEDIDO,"),
        QStringLiteral("               CASE WHEN (TP.TIPO_QTDE_NEGOCIADA <> 'P' AND TP.VARIACAO_UNIDADE_VENDIDA = 1)"),
        QStringLiteral("                      OR TP.VARIACAO_UNIDADE_VENDIDA = 0 THEN 0"),
        QStringLiteral("                    WHEN TP.TIPO_QTDE_NEGOCIADA = 'P' AND TP.VARIACAO_UNIDADE_VENDIDA = 1 THEN 1 END PEDIDO_MIX"),
        QStringLiteral("          FROM KORVA_VEN.PEDIDO P"),
        QStringLiteral("          JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("          LEFT JOIN KORVA_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("          LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"),
        QStringLiteral("                                                      AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"),
        QStringLiteral("          CROSS JOIN LATERAL ("),
        QStringLiteral("            SELECT COUNT(I.SEQUENCIAL_ITEM_PEDIDO) QUANTIA_ITENS,"),
        QStringLiteral("                   COUNT(*) FILTER (WHERE I.EXPEDIDO = 1) COUNT_EXPEDIDO,"),
        QStringLiteral("                   COALESCE(SUM(I.QUANTIDADE_PESO), 0) QUANTIDADE_PESO,"),
        QStringLiteral("                   COALESCE(SUM(I.QUANTIDADE_EXPEDIDO), 0) QUANTIDADE_EXPEDIDO,"),
        QStringLiteral("                   COALESCE(SUM("),
    };
    // The item expression lands inside the SUM opened by the last line above and closed by the
    // first line below.
    s << valorItem();
    // An aggregate without GROUP BY returns one row even when there are no items, so the cross
    // join keeps an empty order, with count and total 0. The outer join to the product keeps items
    // whose product row is missing. An order number of 0 or less returns nothing.
    s << QStringList{
        QStringLiteral("                   ), 0) VALOR_TOTAL"),
        QStringLiteral("              FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("              LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("             WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) IT"),
        QStringLiteral("         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_PEDIDO > 0) S"),
    };
    return s;
}

// The one-row source with an outer join gives an answer even when no minimum is registered;
// TEM_MINIMO then is 0, which tells that case from a registered minimum that is null.
// QTD_ITEM_EXPEDIDO counts only items marked dispatched whose dispatched quantity is exactly 0; a
// null quantity is not counted.
QStringList pedidoMinimo()
{
    return {
        QStringLiteral("SELECT /*PRG# 0263*/"),
        QStringLiteral("       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.EXPEDIDO = 1"),
        QStringLiteral("           AND I.QUANTIDADE_EXPEDIDO = 0) QTD_ITEM_EXPEDIDO,"),
        QStringLiteral("       ECR.PEDIDO_MINIMO, CASE WHEN ECR.ID_ESPECIE_COBRANCA IS NULL THEN 0 ELSE 1 END TEM_MINIMO"),
        QStringLiteral("  FROM (SELECT 1) UM"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"),
        QStringLiteral("                                              AND ECR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"),
    };
}

// The order's state is not looked at here, and excluiItensPedido commits at once, so the caller
// must be sure before it asks.
QStringList excluirItensPedido()
{
    return {QStringLiteral("DELETE /*PRG#270*/ FROM KORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// FOR UPDATE holds the row until the transaction ends, so this must run inside one and before the
// reads it protects. A null FECHADO counts as open; an unknown order returns no row, which
// fechaPedidoNoBanco reports as an error.
QStringList travaPedido()
{
    return {QStringLiteral("SELECT COALESCE(P.FECHADO, 0) FECHADO FROM KORVA_VEN.PEDIDO P"),
            QStringLiteral(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO FOR UPDATE")};
}

// V_ERRO is null for a valid order; otherwise it is the text shown to the user.
QStringList validarPedido()
{
    return {QStringLiteral("SELECT /*PRG#270*/ KORVA_VEN.PKG_PEDIDO_VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO) V_ERRO")};
}

// Both flags change together; reabrePedido() sets the opposite pair.
QStringList fecharPedido()
{
    return {QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// Selected for the function's effect; the caller discards the result.
QStringList geraPedidoDistribuicaoRede()
{
    return {QStringLiteral("SELECT /*PRG#270*/ KORVA_VEN.PKG_PEDIDO_GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO)")};
}

// Every check of the reopen is read in one statement, in a single row. Starting from a one-row
// source keeps that row when the order or its ROMANEIO is missing. LACRADO needs both the plate
// and the seal number, so either one alone still leaves it 0. GERADOS is 1 when at least one order
// has this one as its origin. The order's parameter appears three times under one name.
QStringList checagemReabertura()
{
    return {
        QStringLiteral("SELECT /*PRG#270*/"),
        QStringLiteral("       (SELECT MAX(F.PERMITE_REABRIR_PEDIDO) FROM KORVA_RH.FUNCIONARIO F"),
        QStringLiteral("         WHERE F.USERNAME = KORVA.USUARIO()) PERMITE_REABRIR_PEDIDO,"),
        QStringLiteral("       (SELECT EC.TIPO FROM KORVA_FIN.ESPECIE_COBRANCA EC"),
        QStringLiteral("         WHERE EC.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA) TIPO,"),
        QStringLiteral("       P.CARTAO_SITUACAO,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PCP.ORDEM_TRANSFERENCIA OT"),
        QStringLiteral("                          WHERE OT.TRANSF_SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END TRANSFERENCIA,"),
        QStringLiteral("       CASE WHEN R.PLACA_VEICULO IS NOT NULL AND R.NUMERO_LACRE IS NOT NULL THEN 1 ELSE 0 END LACRADO,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO G"),
        QStringLiteral("                          WHERE G.SEQUENCIAL_PEDIDO_ORIGEM = :SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END GERADOS"),
        QStringLiteral("  FROM (SELECT 1) UM"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"),
    };
}

// Takes back a cancellation as well as the close: the order returns to 'A' with its cancellation
// date and reason cleared. REVALIDAR_PEDIDO is left as it was, unlike in reabrePedido(). As
// FECHADO is 0, buscaSituacao() shows the order as 'Incompleto' until it is closed again.
QStringList reabrePedidoDistribuido()
{
    return {QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.PEDIDO SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL,"),
            QStringLiteral("       SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, FECHADO = 0"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// Runs after reabrePedidoDistribuido() in the same transaction, so the order is never left
// reopened with its store orders only partly undone.
QStringList desfazPedidoDistribuicaoRede()
{
    return {QStringLiteral("SELECT /*PRG#270*/ KORVA_VEN.PKG_PEDIDO_DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO)")};
}

// The parameter here is :PEDIDO, not :SEQUENCIAL_PEDIDO as in the neighbouring statements.
// SITUACAO is not touched, so an approved order remains 'A' underneath while it is open.
QStringList reabrePedido()
{
    return {QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.PEDIDO SET FECHADO = 0, REVALIDAR_PEDIDO = 1"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :PEDIDO")};
}

// Marks only the bulletin with the highest id among those linked to the order, and only if the
// order has an item with MODO_EMBARQUE 'B'. Otherwise MAX yields null, the comparison matches no
// row and nothing is updated.
QStringList marcaBoletimPendente()
{
    return {
        QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1"),
        QStringLiteral(" WHERE ID_BOLETIM_OCORRENCIA_DEV = (SELECT MAX(B.ID_BOLETIM_OCORRENCIA_DEV)"),
        QStringLiteral("                                      FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO B"),
        QStringLiteral("                                     WHERE B.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("                                       AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("                                                    WHERE I.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"),
        QStringLiteral("                                                      AND I.MODO_EMBARQUE = 'B'))"),
    };
}

// Reads without a lock and without COALESCE: unlike in travaPedido(), a null FECHADO arrives as
// null.
QStringList pedidoGravado()
{
    return {QStringLiteral("SELECT /*PRG#270*/ FECHADO, SEQUENCIAL_ROMANEIO FROM KORVA_VEN.PEDIDO"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// Supplies the values of ContextoEstado that need the database. Without a FROM of its own, the
// statement returns exactly one row. DISTINCT matters because the rule compares ESPECIES_CLIENTE
// with exactly 1: a charge kind linked twice to the client must count once. With two kinds linked
// and one allowed by the payment condition, the count is 1 and the rule locks the field.
QStringList estadoEdicao()
{
    return {
        QStringLiteral("SELECT /*PRG#270*/"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NS"),
        QStringLiteral("                           JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("                          WHERE NS.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NF.SITUACAO = 'D')"),
        QStringLiteral("            THEN 1 ELSE 0 END NOTA_DENEGADA,"),
        QStringLiteral("       (SELECT COUNT(DISTINCT EC.ID_ESPECIE_COBRANCA)"),
        QStringLiteral("          FROM KORVA_FIN.ESPECIE_COBRANCA EC"),
        QStringLiteral("          JOIN KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC ON ECC.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA"),
        QStringLiteral("         WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("           AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA,"),
        QStringLiteral("                 :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1) ESPECIES_CLIENTE,"),
        QStringLiteral("       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) QUANTIDADE_ITENS"),
    };
}

} // namespace korva::orders::detalhe::sql
