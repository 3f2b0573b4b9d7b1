/*
 * Supplies the text of two SELECT statements as string lists without running them; the caller
 * binds the one named parameter that each expects before opening its query.
 */
#include "orders/detalhe/link_cartao_sql.h"

namespace korva::orders::detalhe::sql {

QStringList especieCobrancaCartao()
{
    return {
        QStringLiteral("SELECT E.TIPO, E.ID_INTEGRACAO_API, E.TIPO_INTEGRACAO_API, E.ID_AUTO_TEXTO_INTEGRACAO"),
        QStringLiteral("  FROM KORVA_FIN.ESPECIE_COBRANCA E"),
        QStringLiteral(" WHERE E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"),
    };
}

QStringList orderNumberLink()
{
    return {QStringLiteral("SELECT P.ORDER_NUMBER_LINK FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

} // namespace korva::orders::detalhe::sql
