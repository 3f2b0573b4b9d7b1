/*
 * Supplies the database side of an item's commission. Two functions only build statement text as
 * lists of lines, which the caller runs; the third queries at once and hands back a single value.
 * The order's settings need :SEQUENCIAL_PEDIDO bound, while the user's flags take no parameter
 * because the database itself names the user.
 */
#include "orders/items/item_comissao_sql.h"
#include "orders/detalhe/pedido_termos_sql.h"

namespace korva::orders::items::sql {

QStringList comissao()
{
    // The category is an inner join, so an order without one gives no row at all; the agent, its
    // type, the company parameters and the configuration are left joins and only leave nulls.
    return {
        QStringLiteral("SELECT /*PRG#270*/ C.UTILIZA_COMISSAO_PEDIDO, R.ID_TIPO_COMISSAO, T.COMPOSICAO,"),
        QStringLiteral("       PA.ALTERA_COMISSAO_ITEM_PEDIDO"),
        QStringLiteral("  FROM KORVA_VEN.PEDIDO P"),
        QStringLiteral("  JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM KORVA.CONFIG_KORVA LIMIT 1) C ON TRUE"),
        QStringLiteral(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
    };
}

QStringList parametroFuncionario()
{
    return {QStringLiteral("SELECT /*PRG#270*/ F.PERMITE_VISUALIZAR_COMISSAO, F.MODO_ALTERACAO_COMISSAO,"),
            QStringLiteral("       F.PERMITE_DESATIVAR_VALIDACAO FROM KORVA_RH.FUNCIONARIO F"),
            QStringLiteral(" WHERE UPPER(F.USERNAME) = KORVA.USUARIO()")};
}

db::Value comissaoProposta(const db::Value& sequencialPedido, const db::Value& sequencialProduto,
                           const db::Value& sequencialTabelaPreco)
{
    // The casts give each argument a numeric type even when its key is null.
    return detalhe::sql::primeiroValor(
        {QStringLiteral("SELECT /*PRG#270*/ KORVA_VEN.PKG_PEDIDO_COMISSAO(CAST(:SEQUENCIAL_PEDIDO AS NUMERIC),"
                        " CAST(:SEQUENCIAL_PRODUTO AS NUMERIC), CAST(:SEQUENCIAL_TABELA_PRECO AS NUMERIC))"),
         {{"SEQUENCIAL_PEDIDO", sequencialPedido},
          {"SEQUENCIAL_PRODUTO", sequencialProduto},
          {"SEQUENCIAL_TABELA_PRECO", sequencialTabelaPreco}}});
}

} // namespace korva::orders::items::sql
