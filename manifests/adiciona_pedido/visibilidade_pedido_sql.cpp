/*
 * Supplies one SQL condition, starting with AND, for appending to an existing WHERE clause. It has
 * no parameters to bind: the database resolves the session's user through KORVA.USUARIO(), so the
 * text is the same for everyone.
 */
#include "manifests/adiciona_pedido/visibilidade_pedido_sql.h"

namespace korva::manifests::adiciona_pedido {

QStringList visibilidadePedidoSql()
{
    // The CASE yields the condition itself, and in the team branch neither employee flag is read,
    // though the FUNCIONARIO row must still exist. In the branch without a team, both flag groups
    // must hold: with VISUALIZAR_PEDIDOS = 0 and VISUALIZA_PEDIDOS_USUARIO = 1, an order from one
    // of the user's regions still needs him as typist or representative. A null flag matches
    // neither 0 nor 1 and hides the order.
    return {
        "   AND EXISTS (SELECT 1 FROM KORVA_RH.FUNCIONARIO FUNC",
        "                WHERE FUNC.USERNAME = KORVA.USUARIO()",
        "                  AND CASE WHEN PEDIDO.ID_EQUIPE_VENDA IS NULL THEN",
        "                        (FUNC.VISUALIZAR_PEDIDOS = 1",
        "                         OR (FUNC.VISUALIZAR_PEDIDOS = 0",
        "                             AND EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU",
        "                                          WHERE RU.USUARIO = KORVA.USUARIO()",
        "                                            AND RU.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)))",
        "                        AND (FUNC.VISUALIZA_PEDIDOS_USUARIO = 0",
        "                             OR (FUNC.VISUALIZA_PEDIDOS_USUARIO = 1",
        "                                 AND (PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO()",
        "                                      OR FUNC.ID_ENTIDADE = REP.ID_ENTIDADE)))",
        // a team order: the user sees the whole team's orders, or is in the team and typed it
        // (each team list read once per statement, not once per order)
        "                      ELSE PEDIDO.ID_EQUIPE_VENDA IN (SELECT EVU.ID_EQUIPE_VENDA FROM KORVA_VEN.EQUIPE_VENDA_USUARIO EVU",
        "                                                       WHERE EVU.USERNAME = KORVA.USUARIO()",
        "                                                         AND EVU.VISUALIZA_PEDIDO_EQUIPE = 1)",
        "                           OR (PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO()",
        "                               AND PEDIDO.ID_EQUIPE_VENDA IN (SELECT EVD.ID_EQUIPE_VENDA",
        "                                                                FROM KORVA_VEN.EQUIPE_VENDA_USUARIO EVD",
        "                                                               WHERE EVD.USERNAME = KORVA.USUARIO()))",
        "                      END)",
    };
}

} // namespace korva::manifests::adiciona_pedido
