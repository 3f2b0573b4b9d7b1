/*
 * Holds the statements that bring a return bulletin's products, or a product's composition, into
 * an order. The bulletin query gives the rows, linhaBoletim() turns each into plain values, and
 * spQuantidadeRefaturar() asks the database how much is left to invoice again. New items are
 * described by a select and an insert with the same columns. The functions that take a
 * db::Database run on the caller's connection, so their locks and writes belong to the caller's
 * transaction.
 */
#include "orders/detalhe/boletim_sql.h"
#include "platform/db/database.h"

namespace korva::orders::detalhe::sql {

// Amounts are summed per group, and the unit price is part of the group: one product returned at
// two prices gives two rows. Rows meant for another destination client are left out, and those
// with no destination come first within a product.
QStringList boletimOcorrenciaDevItem()
{
    // The item is left joined, so a bulletin line without one still appears, with 'P' as its unit
    // type and its other item columns null. The reason and the company's parameters are inner
    // joined: without them there are no rows. The total multiplies the price by weight for 'KG'
    // and by quantity otherwise, so 30 KG at 20 and 12 of another unit at 50 both give 600.
    return {
        QStringLiteral("SELECT /*PRG# 8339*/ B.SEQUENCIAL_PRODUTO, BO.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV,"),
        QStringLiteral("       SUM(B.PESO) PESO_BO, B.VALOR_UNITARIO VALOR_UNITARIO_BO, SUM(B.QUANTIDADE) QUANTIDADE_BO,"),
        QStringLiteral("       SUM(CASE WHEN COALESCE(B.CODIGO_UNIDADE_MEDIDA, 'KG') <> 'KG' THEN B.QUANTIDADE ELSE B.PESO END"),
        QStringLiteral("           * B.VALOR_UNITARIO) VALOR_TOTAL_BO,"),
        QStringLiteral("       COALESCE(B.CODIGO_UNIDADE_MEDIDA, 'KG') CODIGO_UNIDADE_MEDIDA_BO,"),
        QStringLiteral("       COALESCE(I.TIPO_UNIDADE_MEDIDA, 'P') TIPO_UNIDADE_MEDIDA,"),
        QStringLiteral("       I.QUANTIDADE_EXPEDIDO, I.UNIDADE_MEDIDA_FATURAMENTO, I.PERMITE_CARREGAR_PRODUCAO_DIA,"),
        QStringLiteral("       I.QUANTIDADE_FATURAMENTO, I.VALOR_UNITARIO, I.VALOR_UNITARIO_FATURAMENTO, I.VALOR_UNITARIO_TABELA,"),
        QStringLiteral("       I.SEQUENCIAL_PRODUTO_FATURAMENTO, I.MODO_EMBARQUE,"),
        QStringLiteral("       PR.PESO_BRUTO, PR.QUANTIDADE_EMBALAGEM, BO.TIPO_REFATURAMENTO, PM.RASTREABILIDADE_REFATURAMENTO,"),
        QStringLiteral("       B.CLIENTE_DESTINO_REFATURAMENTO,"),
        QStringLiteral("       KORVA_VEN.PESO_BRUTO_PRODUTO(B.SEQUENCIAL_PRODUTO, SUM(B.PESO), 0, SUM(B.QUANTIDADE))"),
        QStringLiteral("         QUANTIDADE_PESO_BRUTO_BO"),
        QStringLiteral("  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B"),
        QStringLiteral("  JOIN KORVA_VEN.BOLETIM_OCORRENCIA_DEV BO ON BO.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV"),
        QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN KORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO = BO.CODIGO_MOTIVO_DEVOLUCAO"),
        QStringLiteral("  JOIN KORVA_VEN.PARAMETROS PM ON PM.CODIGO_EMPRESA = BO.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = B.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral(" WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV"),
        QStringLiteral("   AND (B.CLIENTE_DESTINO_REFATURAMENTO IS NULL OR B.CLIENTE_DESTINO_REFATURAMENTO = :CLIENTE_REFATURAMENTO)"),
        QStringLiteral(" GROUP BY B.SEQUENCIAL_PRODUTO, BO.OPERACAO, B.ID_BOLETIM_OCORRENCIA_DEV, B.VALOR_UNITARIO,"),
        QStringLiteral("          B.CODIGO_UNIDADE_MEDIDA, I.TIPO_UNIDADE_MEDIDA, I.QUANTIDADE_EXPEDIDO, I.UNIDADE_MEDIDA_FATURAMENTO,"),
        QStringLiteral("          I.PERMITE_CARREGAR_PRODUCAO_DIA, I.QUANTIDADE_FATURAMENTO, I.VALOR_UNITARIO,"),
        QStringLiteral("          I.VALOR_UNITARIO_FATURAMENTO, I.VALOR_UNITARIO_TABELA, I.SEQUENCIAL_PRODUTO_FATURAMENTO,"),
        QStringLiteral("          I.MODO_EMBARQUE, PR.PESO_BRUTO, PR.QUANTIDADE_EMBALAGEM, BO.TIPO_REFATURAMENTO,"),
        QStringLiteral("          PM.RASTREABILIDADE_REFATURAMENTO, B.CLIENTE_DESTINO_REFATURAMENTO"),
        QStringLiteral(" ORDER BY B.SEQUENCIAL_PRODUTO, B.CLIENTE_DESTINO_REFATURAMENTO NULLS FIRST"),
    };
}

// Reads the query's current row, so the caller must have it open and standing on one.
LinhaBoletim linhaBoletim(const db::Query& q)
{
    auto v = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).value(); };
    LinhaBoletim l;
    l.tipoUnidadeMedida = v("TIPO_UNIDADE_MEDIDA").toString();
    l.codigoUnidadeMedidaBo = v("CODIGO_UNIDADE_MEDIDA_BO").toString();
    // A null sum counts as 0, since the rules calculate with plain doubles.
    l.pesoBo = v("PESO_BO").isNull() ? 0 : v("PESO_BO").toDouble();
    l.quantidadeBo = v("QUANTIDADE_BO").isNull() ? 0 : v("QUANTIDADE_BO").toDouble();
    l.modoEmbarqueDevolvido = v("MODO_EMBARQUE").toString();
    // Null means no traceability; a value other than 0 turns it on.
    l.rastreabilidade = !v("RASTREABILIDADE_REFATURAMENTO").isNull() && v("RASTREABILIDADE_REFATURAMENTO").toDouble() != 0;
    // These stay as db::Value so that a null survives: itemRefaturado() tests the billing quantity
    // for null and copies the others as they are.
    l.valorUnitario = v("VALOR_UNITARIO");
    l.valorUnitarioTabela = v("VALOR_UNITARIO_TABELA");
    l.unidadeMedidaFaturamento = v("UNIDADE_MEDIDA_FATURAMENTO");
    l.valorUnitarioFaturamento = v("VALOR_UNITARIO_FATURAMENTO");
    l.sequencialProdutoFaturamento = v("SEQUENCIAL_PRODUTO_FATURAMENTO");
    l.quantidadeFaturamento = v("QUANTIDADE_FATURAMENTO");
    return l;
}

ProdutoNoPedido produtoNoPedido(const db::Value& produto, const db::Value& pedido)
{
    db::Query q;
    // The one-row X with a left join makes the query return a row even when the product does not
    // exist, so the fields can be read without testing for an empty result. LIMIT 1 keeps the
    // subquery to a single value when the product is in the order more than once.
    q.setSql({
        QStringLiteral("SELECT /*PRG# 8339*/ P.PERMITE_CARREGAR_PRODUCAO_DIA,"),
        QStringLiteral("       (SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("         WHERE I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("         LIMIT 1) SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("  FROM (SELECT 1) X"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
    });
    q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(produto);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    q.open();
    // First the product's flag, null when there is no such product, then whether the order already
    // has an item of it.
    return {q.field(0).value(), !q.field(1).isNull()};
}

QuantidadeRefaturar spQuantidadeRefaturar(const db::Value& boletim, const db::Value& produto,
                                          const db::Value& pedidoRefatura, const db::Value& clienteDestino)
{
    db::Query q;
    q.setSql({
        QStringLiteral("SELECT P_QUANTIDADE_REFATURAR, P_PESO_REFATURAR, P_QTDE_PESO_BRUTO_REFATURA"),
        QStringLiteral("  FROM KORVA_VEN.PKG_BOLETIM_PEDIDO_REFATURADO_QUANTIDADEREFATURAMENTO("),
        QStringLiteral("       :P_ID_BOLETIM_OCORRENCIA, :P_SEQUENCIAL_PRODUTO, :P_SEQUENCIAL_PEDIDO_REFATURA, :P_CLIENTE_DESTINO)"),
    });
    q.paramByName(QStringLiteral("P_ID_BOLETIM_OCORRENCIA")).setValue(boletim);
    q.paramByName(QStringLiteral("P_SEQUENCIAL_PRODUTO")).setValue(produto);
    q.paramByName(QStringLiteral("P_SEQUENCIAL_PEDIDO_REFATURA")).setValue(pedidoRefatura);
    q.paramByName(QStringLiteral("P_CLIENTE_DESTINO")).setValue(clienteDestino);
    q.open();
    // A null amount becomes 0, which nadaARefaturar() takes as nothing left.
    auto n = [&q](int i) { return q.field(i).isNull() ? 0.0 : q.field(i).asFloat(); };
    // Filled by position: the order of the columns in the select has to match quantidade, peso and
    // pesoBruto in the struct.
    return {n(0), n(1), n(2)};
}

// Lists the same columns that the insert of updItemRefaturado() fills; a column added to one
// belongs in the other too.
QStringList incluirItemRefaturamento()
{
    return {
        QStringLiteral("SELECT /*PRG# 8339*/ SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"),
        QStringLiteral("       VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO,"),
        QStringLiteral("       UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO,"),
        QStringLiteral("       SEQUENCIAL_PRODUTO_FATURAMENTO, VALOR_UNITARIO_TABELA, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO,"),
        QStringLiteral("       QUANTIDADE_PESO_BRUTO, TRAVA_QTDE_ITEM_REFATURADO"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO"),
        QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :P_SEQUENCIAL_PEDIDO"),
    };
}

db::UpdateSql updItemRefaturado()
{
    db::UpdateSql u;
    // Only the insert is given. EXPEDIDO is the constant 1 and has no parameter, so a value set in
    // that field is not what gets stored. The dispatched quantity ends up whole: 12.5 is rounded
    // to 13, 13.499 rounds back to 13, and 12.4 gives 12.
    u.insertSql = {
        QStringLiteral("INSERT INTO /*PRG# 8339*/ KORVA_VEN.ITEM_PEDIDO"),
        QStringLiteral("  (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO,"),
        QStringLiteral("   TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO, UNIDADE_MEDIDA_FATURAMENTO,"),
        QStringLiteral("   VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO, SEQUENCIAL_PRODUTO_FATURAMENTO, VALOR_UNITARIO_TABELA,"),
        QStringLiteral("   QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, TRAVA_QTDE_ITEM_REFATURADO)"),
        QStringLiteral("VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO,"),
        QStringLiteral("   :TIPO_UNIDADE_MEDIDA, :MODO_EMBARQUE, :PERMITE_CARREGAR_PRODUCAO_DIA, 1, :UNIDADE_MEDIDA_FATURAMENTO,"),
        QStringLiteral("   :VALOR_UNITARIO_FATURAMENTO, :QUANTIDADE_FATURAMENTO, :SEQUENCIAL_PRODUTO_FATURAMENTO, :VALOR_UNITARIO_TABELA,"),
        // halves away from zero: the rounding of a numeric value, not of a double
        QStringLiteral("   ROUND(ROUND(CAST(:QUANTIDADE_EXPEDIDO AS NUMERIC)) + 0.499), :QUANTIDADE_PESO, :QUANTIDADE_PESO_BRUTO,"),
        QStringLiteral("   :TRAVA_QTDE_ITEM_REFATURADO)"),
    };
    return u;
}

// Locks the order's row until the transaction ends, so it needs an open transaction to protect the
// steps that follow. The select yields 1 for an existing order, so a null result means there is
// none and nothing was locked.
bool travaPedido(db::Database& db, const db::Value& pedido)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P FOR UPDATE"),
                      {{QStringLiteral("P"), pedido}})
                .isNull();
}

// Sets the flag whatever it was before, so calling it again changes nothing. A number without an
// order updates no row and is not reported.
void marcaPedidoExpedido(db::Database& db, const db::Value& pedido)
{
    db.exec(QStringLiteral("UPDATE /*PRG #270*/ KORVA_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
            {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
}

// Gives the direct children only; a child that has a composition of its own is not opened further.
// No rows means the product has no composition.
QStringList composicao()
{
    return {
        QStringLiteral("SELECT /*PRG# 8339*/ SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE FROM KORVA_VEN.COMPOSICAO"),
        QStringLiteral(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
    };
}

int insereFilhosComposicao(db::Database& db, const db::Value& pedido, const db::Value& produto,
                           const db::Value& tipoUnidadeMedida)
{
    // One statement inserts all the children, and NEXTVAL runs once for each row, so each gets its
    // own key. They enter with quantity and price 0 and the unit type passed in, not one of their
    // own. The left join keeps a child whose product row is missing, with a null flag.
    const db::ExecResult r = db.exec(
        QStringLiteral("INSERT INTO /*PRG# 8339*/ KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
                       " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE,"
                       " PERMITE_CARREGAR_PRODUCAO_DIA)"
                       " SELECT NEXTVAL('KORVA_VEN.SQ_ITEM_PEDIDO'), :SEQUENCIAL_PEDIDO, C.SEQUENCIAL_PRODUTO_FILHO, 0, 0,"
                       " :TIPO_UNIDADE_MEDIDA, 'B', P.PERMITE_CARREGAR_PRODUCAO_DIA"
                       "   FROM KORVA_VEN.COMPOSICAO C"
                       "   LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO"
                       "  WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
        {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido},
         {QStringLiteral("TIPO_UNIDADE_MEDIDA"), tipoUnidadeMedida},
         {QStringLiteral("SEQUENCIAL_PRODUTO"), produto}});
    // The number of children inserted; 0 tells the caller that the product has no composition.
    return int(r.rowsAffected);
}

// Locks the item's row until the transaction ends and returns its unit type. The query is built on
// the caller's connection, because a lock taken on another one would not belong to the caller's
// transaction.
std::optional<db::Value> travaItem(db::Database& db, const db::Value& item)
{
    db::Query q(db);
    q.setSql({QStringLiteral("SELECT TIPO_UNIDADE_MEDIDA FROM KORVA_VEN.ITEM_PEDIDO"),
              QStringLiteral(" WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO FOR UPDATE")});
    q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(item);
    q.open();
    // Nullopt means the item no longer exists, while a returned value that is null means the item
    // is there without a unit type. Callers have to tell the two apart.
    if (q.isEmpty())
        return std::nullopt;
    return q.field(0).value();
}

} // namespace korva::orders::detalhe::sql
