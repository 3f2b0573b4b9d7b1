/*
 * Supplies the text of the query behind an order's card history, one list entry per line of SQL,
 * with the code-to-word translation done by the database itself.
 */
#include "payments/historico_transacao_sql.h"

namespace korva::payments::sql {

QStringList historicoTransacaoPagamento()
{
    // There is no ELSE for the operation, so a letter outside these five yields NULL. The status
    // numbers are those RetornaCodigoStatus returns; 8 has no WHEN and is worded by the ELSE. The
    // LEFT JOIN keeps a history row whose reason code has no match, with MOTIVO as NULL.
    return {QStringLiteral("SELECT CASE H.OPERACAO WHEN 'A' THEN 'Pré-Autorização Crédito' WHEN 'C' THEN 'Cancelamento'"),
            QStringLiteral("                  WHEN 'P' THEN 'Consulta Pré-Autorização' WHEN 'F' THEN 'Consulta Faturamento'"),
            QStringLiteral("                  WHEN 'V' THEN 'Captura de Valor' END OPERACAO,"),
            QStringLiteral("       H.DATA, H.DATA_EVENTO, H.VIGENCIA_AUTORIZACAO, H.VALOR,"),
            QStringLiteral("       CASE H.STATUS WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Pago' WHEN 3 THEN 'Negado' WHEN 4 THEN 'Expirado'"),
            QStringLiteral("                     WHEN 5 THEN 'Cancelado' WHEN 6 THEN 'Não Finalizado' WHEN 7 THEN 'Autorizado'"),
            QStringLiteral("                     ELSE 'Chargeback' END STATUS,"),
            QStringLiteral("       M.SIGNIFICADO MOTIVO"),
            QStringLiteral("  FROM KORVA_VEN.HISTORICO_TRANSACAO_CARTAO H"),
            QStringLiteral("  LEFT JOIN KORVA_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON M.CODIGO_RESPOSTA = H.MOTIVO"),
            QStringLiteral(" WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
            QStringLiteral(" ORDER BY H.DATA, H.DATA_EVENTO")};
}

} // namespace korva::payments::sql
