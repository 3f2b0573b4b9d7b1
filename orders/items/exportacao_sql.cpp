/*
 * Holds the SQL behind an item's export references. Some functions only hand back statements for
 * the tab's query, update object and search, while the others run theirs at once through abre or
 * primeiroValor. The search and the check of one typed invoice share the balance expression, the
 * conditions and the parameters, so an invoice offered by one is accepted by the other as long as
 * the data stays the same. A change to the shared text therefore reaches both.
 */
#include "orders/items/exportacao_sql.h"

namespace korva::orders::items::sql {

using detalhe::sql::abre;
using detalhe::sql::primeiroValor;

namespace {

// The balance of the invoice item IE: purchased, less what issued outbound invoices exported,
// less what items of orders not cancelled reference (other than :REFERENCIA).
const char* const kSaldo =
    "COALESCE(IE.QUANTIDADE, 0)\n"
    " - COALESCE((SELECT SUM(X.QUANTIDADE_EXPORTADA) FROM KORVA_MAT.ITEM_NOTA_EXPORTACAO X\n"
    "              JOIN KORVA_MAT.ITEM_NOTA_SERVICO S ON S.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO\n"
    "              JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA\n"
    "             WHERE X.CODIGO_MATERIAL = IE.CODIGO_MATERIAL AND X.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA\n"
    "               AND NS.SITUACAO = 'I'), 0)\n"
    " - COALESCE((SELECT SUM(R.QUANTIDADE_EXPORTADA) FROM KORVA_VEN.ITEM_PEDIDO_EXPORTACAO R\n"
    "              JOIN KORVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = R.SEQUENCIAL_ITEM_PEDIDO\n"
    "              JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO\n"
    "             WHERE R.CODIGO_MATERIAL = IE.CODIGO_MATERIAL AND R.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA\n"
    "               AND PE.SITUACAO <> 'C'\n"
    "               AND R.ID_ITEM_PEDIDO_EXPORTACAO IS DISTINCT FROM CAST(:REFERENCIA AS NUMERIC)), 0)";

// The invoice items that qualify: the product's material bought for export (nature 1501 or
// 2501), with a balance, not yet referenced by this item. NE invoice, F supplier, P product.
const char* const kCondicoes =
    "  FROM KORVA_MAT.NOTA_ENTRADA NE\n"
    "  JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL\n"
    "  JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR\n"
    "  JOIN KORVA_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA\n"
    "  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = IE.CODIGO_MATERIAL\n"
    " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO\n"
    "   AND TRUNC(IE.CODIGO_NATUREZA_OPERACAO) IN (1501, 2501)\n"
    "   AND (%1) > 0\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO_EXPORTACAO R2\n"
    "                    WHERE R2.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO\n"
    "                      AND R2.CODIGO_MATERIAL = IE.CODIGO_MATERIAL\n"
    "                      AND R2.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA\n"
    "                      AND R2.ID_ITEM_PEDIDO_EXPORTACAO IS DISTINCT FROM CAST(:REFERENCIA AS NUMERIC))\n";

// Binds the names that kCondicoes and kSaldo share; a name added to either text has to be added
// here too. A null REFERENCIA is distinct from every stored key, so for a new reference no row is
// left out of the sums or of the duplicate test. The CAST in the SQL gives that null a type.
db::Params parametros(const QString& codigoProduto, const db::Value& sequencialItem, const db::Value& referencia)
{
    return {{"CODIGO_PRODUTO", db::Value(codigoProduto.trimmed())},
            {"SEQUENCIAL_ITEM_PEDIDO", sequencialItem},
            {"REFERENCIA", referencia}};
}

} // namespace

QStringList itensPedidoExportacao()
{
    // The left joins keep a reference in the grid even when its invoice or supplier is not found,
    // and the CASE then leaves FORNECEDOR null. The lateral SUM yields one row per reference: an
    // invoice with two items of the material, of 40 and 60, shows 100 once instead of repeating
    // the reference.
    return {QStringLiteral("SELECT /*PRG#270*/ IPE.ID_ITEM_PEDIDO_EXPORTACAO, IPE.SEQUENCIAL_ITEM_PEDIDO, IPE.SEQUENCIAL_NOTA_ENTRADA,"),
            QStringLiteral("       IPE.CODIGO_MATERIAL, IPE.QUANTIDADE_EXPORTADA, IPE.NUMERO_RE,"),
            QStringLiteral("       NE.NOTA_ENTRADA, NE.ESPECIE, NE.SERIE, NE.DATA_ENTRADA,"),
            QStringLiteral("       CAST(CASE WHEN F.CODIGO_FORNECEDOR IS NOT NULL"),
            QStringLiteral("                 THEN CONCAT(F.CODIGO_FORNECEDOR, '-', F.RAZAO_SOCIAL) END AS VARCHAR(120)) FORNECEDOR,"),
            QStringLiteral("       IE.QUANTIDADE"),
            QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO_EXPORTACAO IPE"),
            QStringLiteral("  LEFT JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = IPE.SEQUENCIAL_NOTA_ENTRADA"),
            QStringLiteral("  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"),
            QStringLiteral("  LEFT JOIN LATERAL (SELECT SUM(I.QUANTIDADE) QUANTIDADE FROM KORVA_MAT.ITEM_ENTRADA I"),
            QStringLiteral("                      WHERE I.SEQUENCIAL_NOTA_ENTRADA = IPE.SEQUENCIAL_NOTA_ENTRADA"),
            QStringLiteral("                        AND I.CODIGO_MATERIAL = IPE.CODIGO_MATERIAL) IE ON TRUE"),
            QStringLiteral(" WHERE IPE.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
            QStringLiteral(" ORDER BY IPE.ID_ITEM_PEDIDO_EXPORTACAO")};
}

db::UpdateSql updItemPedidoExportacao()
{
    // Only the columns of ITEM_PEDIDO_EXPORTACAO are written; the invoice, supplier and purchased
    // quantity that the select joins in are for display.
    db::UpdateSql u;
    // The row is found by the OLD_ value of its key, and the key itself is not in the SET list, so
    // an edit cannot renumber a reference.
    u.modifySql = {QStringLiteral("UPDATE KORVA_VEN.ITEM_PEDIDO_EXPORTACAO SET SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO,"),
                   QStringLiteral("       SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL = :CODIGO_MATERIAL,"),
                   QStringLiteral("       QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA, NUMERO_RE = :NUMERO_RE"),
                   QStringLiteral(" WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO")};
    // The key is one of the inserted values, so the new row must carry it before the insert is
    // applied.
    u.insertSql = {QStringLiteral("INSERT INTO KORVA_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO,"),
                   QStringLiteral("       SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE)"),
                   QStringLiteral("VALUES (:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL,"),
                   QStringLiteral("       :QUANTIDADE_EXPORTADA, :NUMERO_RE)")};
    u.deleteSql = {QStringLiteral("DELETE FROM KORVA_VEN.ITEM_PEDIDO_EXPORTACAO WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO")};
    return u;
}

ConfiguracaoExportacao configuracaoExportacao(const db::Value& sequencialCategoria)
{
    // The one-row table U guarantees exactly one result row from the outer side, even when
    // CONFIG_KORVA is empty or the category is null or unknown; those columns are then null. That
    // is why the fields are read below without testing for an empty result. LIMIT 1 keeps several
    // configuration rows from multiplying it.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ CFG.UTILIZA_EXPORTACAO, CP.SUB_OPERACAO, CP.VENDA_EXPORTACAO_INDIRETA\n"
                                  "  FROM (SELECT 1 UM) U\n"
                                  "  LEFT JOIN LATERAL (SELECT C.UTILIZA_EXPORTACAO FROM KORVA.CONFIG_KORVA C LIMIT 1) CFG ON TRUE\n"
                                  "  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"),
                   {{"CATEGORIA", sequencialCategoria}}});
    return {q->field(0).value(), q->field(1).value(), q->field(2).value()};
}

detalhe::sql::Pesquisa pesquisaNotasEntrada(const QString& codigoProduto, const db::Value& sequencialItem,
                                            const db::Value& referencia)
{
    // The balance goes in twice, once as the "Saldo" column and once in the condition that it be
    // above 0, because a WHERE cannot use the select's alias. Each arg call fills the %1 of its
    // own piece before the pieces are joined. With 100 purchased, 30 exported by issued invoices
    // and 50 referenced by orders, the balance is 20; when the reference being edited is itself
    // that 50, its row is left out and the balance is 70. TRUNC lets a nature such as 1501.1 count
    // as 1501.
    return {QStringLiteral("SELECT /*PRG#270*/ NE.SEQUENCIAL_NOTA_ENTRADA \"Código\", NE.DATA_ENTRADA \"Data Entrada\",\n"
                           "       NE.ESPECIE \"Espécie\", NE.SERIE \"Série\", NE.NOTA_ENTRADA \"Documento\",\n"
                           "       CONCAT(F.CODIGO_FORNECEDOR, '-', F.RAZAO_SOCIAL) \"Fornecedor\",\n"
                           "       IE.QUANTIDADE \"Quantidade Compra\", IE.CODIGO_UNIDADE_MEDIDA \"Unidade Medida\",\n"
                           "       %1 \"Saldo\"\n") .arg(QLatin1String(kSaldo)) +
                QString::fromLatin1(kCondicoes).arg(QLatin1String(kSaldo)) +
                QStringLiteral(" ORDER BY NE.DATA_ENTRADA, NE.SEQUENCIAL_NOTA_ENTRADA"),
            parametros(codigoProduto, sequencialItem, referencia)};
}

std::optional<NotaEntrada> notaEntradaComSaldo(const db::Value& sequencialNota, const QString& codigoProduto,
                                               const db::Value& sequencialItem, const db::Value& referencia)
{
    db::Params p = parametros(codigoProduto, sequencialItem, referencia);
    // The conditions stay those of the search; this one value narrows them to the typed invoice.
    p.add(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), sequencialNota);
    // LIMIT 1 is needed because an invoice may hold several qualifying items of the same material,
    // each of which would give a row.
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ NE.NOTA_ENTRADA, NE.DATA_ENTRADA, NE.SERIE, NE.ESPECIE,\n"
                                  "       CONCAT(F.CODIGO_FORNECEDOR, '-', F.RAZAO_SOCIAL) FORNECEDOR, IE.QUANTIDADE\n") +
                       QString::fromLatin1(kCondicoes).arg(QLatin1String(kSaldo)) +
                       QStringLiteral("   AND NE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n LIMIT 1"),
                   p});
    // No row means that some condition failed: unknown invoice, other material or nature, no
    // balance left, or already referenced by this item. The result does not tell which, and the
    // text of recusaNotaEntrada is worded to cover more than one of them.
    if (q->isEmpty())
        return std::nullopt;
    // Fields are read by position, so the select list must keep the order of NotaEntrada's
    // members. Here SERIE comes before ESPECIE, the reverse of the search's columns.
    return NotaEntrada{q->field(0).value(), q->field(1).value(), q->field(2).value(),
                       q->field(3).value(), q->field(4).value(), q->field(5).value()};
}

db::Value materialDoProduto(const db::Value& sequencialProduto)
{
    // References and inbound items are matched by material, not by product, so a reference needs
    // this code. The lookup goes by the product's sequential key, whereas the search above takes
    // CODIGO_PRODUTO.
    return primeiroValor({QStringLiteral("SELECT /*PRG#270*/ P.CODIGO_MATERIAL FROM KORVA_VEN.PRODUTO P\n"
                                         " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
                          {{"SEQUENCIAL_PRODUTO", sequencialProduto}}});
}

db::Value pesoLiquidoProduto(const db::Value& sequencialProduto)
{
    return primeiroValor({QStringLiteral("SELECT /*PRG#270*/ P.PESO_LIQUIDO FROM KORVA_VEN.PRODUTO P\n"
                                         " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
                          {{"SEQUENCIAL_PRODUTO", sequencialProduto}}});
}

} // namespace korva::orders::items::sql
