/*
 * Builds the two statements behind enabling an order, as lists of lines with named parameters: one
 * reads a user's permission flag, the other records the reason as a client occurrence.
 */
#include "orders/detalhe/habilitacao_sql.h"

namespace korva::orders::detalhe::sql {

QStringList permissaoHabilitarPedido()
{
    // Only the parameter is trimmed; USERNAME is compared as stored.
    return {
        QStringLiteral("SELECT F.LIBERA_PEDIDO_SEM_SINTEGRA"),
        QStringLiteral("  FROM KORVA_RH.FUNCIONARIO F"),
        QStringLiteral(" WHERE F.USERNAME = TRIM(:USUARIO)"),
    };
}

QStringList ocorrenciaHabilitacao()
{
    return {
        QStringLiteral("INSERT INTO KORVA_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA,"),
        QStringLiteral("       TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO)"),
        QStringLiteral("VALUES (nextval('KORVA_FIN.SQ_OCORRENCIA_CLIENTE'), :CODIGO_CLIENTE, KORVA.SYSDATE(),"),
        QStringLiteral("       'O', 0, :HISTORICO, KORVA.SYSDATE(), KORVA.USUARIO())"),
    };
}

} // namespace korva::orders::detalhe::sql
