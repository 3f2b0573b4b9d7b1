/*
 * Supplies the SQL texts for cancelling and moving an order, either as lists of lines or as one
 * string. Nothing is run here: values enter through named parameters, which the caller must bind
 * under the same names.
 */
#include "orders/lista/cancelamento_sql.h"

namespace korva::orders::sql {

QStringList verificaBoletimOcorrencia()
{
    return {QStringLiteral("SELECT ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO"),
            QStringLiteral("  FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

QStringList notaSaida()
{
    // A null SITUACAO compared with 'C' would be neither true nor false and the row would drop
    // out; COALESCE makes such an invoice count as active.
    return {QStringLiteral("SELECT COUNT(*) QUANTIDADE"),
            QStringLiteral("  FROM KORVA_MAT.NOTA_SAIDA"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
            QStringLiteral("   AND COALESCE(SITUACAO, ' ') <> 'C'")};
}

QStringList motivosCancelamento()
{
    // The added row 0 with a blank description offers an empty choice, sorted ahead of the
    // positive ids. Reason 1 is left out of the choices.
    return {QStringLiteral("SELECT 0 SEQUENCIAL_MOTIVO_CANCELAMENTO, ' ' DESCRICAO"),
            QStringLiteral("UNION ALL"),
            QStringLiteral("SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO"),
            QStringLiteral("  FROM KORVA_VEN.MOTIVO_CANCELAMENTO"),
            QStringLiteral(" WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1"),
            QStringLiteral(" ORDER BY 1")};
}

QStringList pedidoCartao()
{
    // The LEFT JOIN keeps an order that has no charge kind: it still returns its row, with both E
    // columns null.
    return {QStringLiteral("SELECT P.ID_LINK, P.ORDER_NUMBER_LINK, P.CARTAO_SITUACAO, E.TIPO, E.TIPO_INTEGRACAO_API"),
            QStringLiteral("  FROM KORVA_VEN.PEDIDO P"),
            QStringLiteral("  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"),
            QStringLiteral(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// The procedure locks the order and refuses one already cancelled: of two users cancelling at
// once, the second is told so.
QString cancelar()
{
    return QStringLiteral("/*PRG# 0263*/ SELECT KORVA_VEN.PKG_PEDIDO_CANCELAR(:sequencial_pedido, :data, :sequencial_motivo)");
}

QStringList empresasDestino()
{
    // FM09 pads the code, so company 3 shows as "(03) ..." and sorting by this text keeps codes up
    // to 99 in numeric order. A null origin would return no company at all.
    return {QStringLiteral("SELECT E.CODIGO_EMPRESA, '(' || to_char(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL NOME"),
            QStringLiteral("  FROM KORVA_FIS.EMPRESA E"),
            QStringLiteral(" WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS)"),
            QStringLiteral("   AND E.CODIGO_EMPRESA <> :CODIGO_EMPRESA_ORIGEM"),
            QStringLiteral(" ORDER BY 2")};
}

QString moverPedidoEmpresa()
{
    return QStringLiteral("SELECT KORVA_VEN.PKG_PEDIDO_MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO)");
}

} // namespace korva::orders::sql
