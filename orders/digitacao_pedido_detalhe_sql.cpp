/*
 * Holds the SQL texts of the order detail as lists of lines, each with one named parameter that
 * the caller binds before opening. The texts lean on two shared rules: an item measured in 'U'
 * weighs its quantity times the product's net weight, and a label of CANCELADO takes an item out
 * of the totals. itensPedido and peso both spell these rules out, so a change to one belongs in
 * the other.
 */
#include "orders/digitacao_pedido_detalhe_sql.h"

namespace korva::orders::detalhe::sql {

// Ten units of a product of 2.5 net give a PESO of 25; with another measure the quantity is the
// weight. Cancelled items stay in the rows but add 0 to the two window sums, which repeat the
// order's totals on every row. The COALESCE around ROTULO matters: a null label compared with <>
// gives null, and the item would be counted as 0.
QStringList itensPedido()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO,"),
        QStringLiteral("       PR.DESCRICAO, IT.QUANTIDADE, IT.TIPO_UNIDADE_MEDIDA, IT.VALOR_UNITARIO, IT.EXPEDIDO,"),
        QStringLiteral("       IT.QUANTIDADE_EXPEDIDO, IT.ROTULO,"),
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("            ELSE IT.QUANTIDADE END PESO,"),
        QStringLiteral("       KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,"),
        QStringLiteral("         IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NULL, NULL, NULL, 2) VALOR_TOTAL,"),
        QStringLiteral("       SUM(CASE WHEN COALESCE(IT.ROTULO, ' ') <> 'CANCELADO' THEN"),
        QStringLiteral("         KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,"),
        QStringLiteral("           IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("           PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, NULL, NULL, NULL, 2) ELSE 0 END) OVER () VALOR_TOTAL_GERAL_PEDIDO,"),
        QStringLiteral("       SUM(CASE WHEN COALESCE(IT.ROTULO, ' ') <> 'CANCELADO' THEN IT.QUANTIDADE ELSE 0 END) OVER ()"),
        QStringLiteral("         TOTAL_QUANTIDADE_ITEM"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral(" ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO"),
    };
}

// The outer COALESCE makes an order without countable items weigh 0 instead of null. Unlike
// itensPedido, cancelled items are filtered out in the WHERE.
QStringList peso()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("                         ELSE IT.QUANTIDADE END), 0) PESO"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND COALESCE(IT.ROTULO, ' ') <> 'CANCELADO'"),
    };
}

QStringList clienteUf()
{
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT C.UF, C.EXIGE_INF_PEDIDO_COMPRA_XML FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE")};
}

// The total is repeated on each row, so an order without commission entries yields no row and
// hence no total either.
QStringList itemComissao()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT C.DATA_CRIACAO, C.DATA_LIBERACAO, C.ESPECIE, C.OPERACAO, C.DOCUMENTO, C.TITULO_LIBERACAO,"),
        QStringLiteral("       C.VALOR_BASE, C.ALIQUOTA, C.VALOR_COMISSAO, SUM(C.VALOR_COMISSAO) OVER () VALOR_COMISSAO_TOTAL"),
        QStringLiteral("  FROM KORVA_FIN.COMISSAO_PEDIDO C WHERE C.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral(" ORDER BY C.DATA_CRIACAO"),
    };
}

// COUNT gives one row even when nothing matches, so the value has to be tested, not the presence
// of a row.
QStringList ordemTransferencia()
{
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT COUNT(*) FROM KORVA_PCP.ORDEM_TRANSFERENCIA OT WHERE OT.TRANSF_SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// Besides the freight flag this also brings the user's permission to release selling prices.
QStringList visualizaFrete()
{
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT VISUALIZA_FRETE_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO")};
}

} // namespace korva::orders::detalhe::sql
