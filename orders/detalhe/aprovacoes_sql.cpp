/*
 * Builds the text of the search for an item's price releases; the caller binds the parameters and
 * runs it.
 */
#include "orders/detalhe/aprovacoes_sql.h"

namespace korva::orders::detalhe::sql {

// A release tied to another item is left out, while one tied to no item matches. NULLS LAST puts
// the item's own release first, so a reader of the first row gets the most specific one.
QStringList liberacaoPreco()
{
    // A release stored without a quantity is found by the quantity 0.
    return {
        QStringLiteral("SELECT LP.ID_LIBERACAO_PRECO"),
        QStringLiteral("  FROM KORVA_VEN.LIBERACAO_PRECO LP"),
        QStringLiteral(" WHERE LP.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("   AND LP.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"),
        QStringLiteral("   AND LP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("   AND LP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND LP.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND LP.DATA_VENCIMENTO = :DATA_VENCIMENTO"),
        QStringLiteral("   AND COALESCE(LP.PESO_MINIMO_LIBERACAO, 0) = :QUANTIDADE"),
        QStringLiteral("   AND (LP.SEQUENCIAL_ITEM_PEDIDO IS NULL OR LP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)"),
        QStringLiteral(" ORDER BY LP.SEQUENCIAL_ITEM_PEDIDO NULLS LAST"),
    };
}

} // namespace korva::orders::detalhe::sql
