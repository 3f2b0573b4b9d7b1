/*
 * Builds the SQL text for the cuts of order items; callers run it and bind the named parameters.
 * The reads share one block of joins that gives a cut both in kilos and in boxes. The bulk actions
 * take their items from key 19 of the IN-list, so preencheChave has to run before descarta,
 * travaPedidos, travaItens or cortesTravados. A recovery locks orders, then items, then reads the
 * cuts and writes the quantities; a new cut locks the order, runs baixaQuantidade and then
 * registraCorte. The locks help only if the steps share one transaction.
 */
#include "orders/lista/cortes/cortes_sql.h"
#include "orders/lista/cortes/cortes_rules.h"

namespace korva::orders::cortes::sql {

namespace {

QString tag() { return QString::fromLatin1(kTagLista); }

// The cut items with their product and the cut in kilos and in boxes: a unit item's boxes are
// its cut; a weight item's are its kilos over the average weight rounded up (none without an
// average weight).
QStringList itensCortados()
{
    // A unit item with 4 boxes cut and an average weight of 2.5 gives 10 kilos. A weight item with
    // 10 kilos cut and an average of 3 gives 3.333 + 0.499 = 3.832, rounded to 4 boxes, while
    // exactly 9 kilos give 3.499 and stay at 3. NULLIF turns a zero average into NULL, so the
    // division yields no boxes instead of an error.
    return {QStringLiteral("  FROM KORVA_VEN.PEDIDO P"),
            QStringLiteral("  JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.QUANTIDADE_CORTE > 0"),
            QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
            QStringLiteral(" CROSS JOIN LATERAL (SELECT CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE_CORTE"),
            QStringLiteral("                                 ELSE ROUND(I.QUANTIDADE_CORTE * I.PESO_MEDIO_ESTOQUE, 3) END PESO_CORTE,"),
            QStringLiteral("                            CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P'"),
            QStringLiteral("                                 THEN ROUND(I.QUANTIDADE_CORTE / NULLIF(I.PESO_MEDIO_ESTOQUE, 0) + 0.499)"),
            QStringLiteral("                                 ELSE I.QUANTIDADE_CORTE END QTDE_CORTE) C")};
}

// The stock of the cut item's product today, in its order's company.
QString estoque(const char* juncao)
{
    return QStringLiteral("  %1 LATERAL KORVA_MAT.PKG_SALDO_ESTOQUE_PPL_SALDO_DISPONIVEL(P.CODIGO_EMPRESA, 0, PR.CODIGO_MATERIAL,"
                          " CAST(KORVA.SYSDATE() AS DATE)) S ON S.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
        .arg(QString::fromLatin1(juncao));
}

QStringList doClienteOuPedido()
{
    return {QStringLiteral(" WHERE (:CODIGO_CLIENTE = 0 OR P.CODIGO_CLIENTE = :CODIGO_CLIENTE)"),
            QStringLiteral("   AND (:LISTA_PEDIDOS = 0 OR P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)")};
}

QString unidade() { return QStringLiteral("CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN 'KG' ELSE 'UN' END CODIGO_UNIDADE_MEDIDO"); }
// NULLIF is needed because casting an empty text to NUMERIC fails. The numeric cast puts 9 before
// 10, which text order would not; codes that give NULL sort last, and the code itself breaks ties.
QString ordemProduto() { return QStringLiteral("CAST(NULLIF(KORVA.SO_NUMERO(PR.CODIGO_PRODUTO), '') AS NUMERIC), PR.CODIGO_PRODUTO"); }
QString naChave() { return QStringLiteral("(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 19)"); }
QString naoDescartado() { return QStringLiteral("I.DATA_DESCARTE IS NULL AND I.USUARIO_DESCARTE IS NULL"); }

} // namespace

QStringList pendentes()
{
    // The total follows the product's own unit, not the item's: 4 boxes of 2.5 kilos at 8.00 give
    // 10 x 8.00 = 80.00 for a product in KG and 4 x 8.00 = 32.00 for another.
    QStringList s{QStringLiteral("SELECT ") + tag() + QStringLiteral(" 0 FLAG, PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,"),
                  QStringLiteral("       PR.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA_PRODUTO, P.NUMERO_PEDIDO, C.PESO_CORTE, C.QTDE_CORTE,"),
                  QStringLiteral("       ") + unidade() + QStringLiteral(", I.VALOR_UNITARIO,"),
                  QStringLiteral("       ROUND(CASE WHEN PR.CODIGO_UNIDADE_MEDIDA = 'KG' THEN C.PESO_CORTE ELSE C.QTDE_CORTE END"),
                  QStringLiteral("             * I.VALOR_UNITARIO, 2) VALOR_TOTAL_ITEM,"),
                  QStringLiteral("       S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA, S.PESO_DISPONIVEL_PRODUCAO DISPONIVEL_PESO,"),
                  QStringLiteral("       I.DATA_CORTE, I.USUARIO_CORTE, I.JUSTIFICATIVA_CORTE, I.DATA_DESCARTE, I.USUARIO_DESCARTE,"),
                  QStringLiteral("       I.SEQUENCIAL_ITEM_PEDIDO")};
    s << itensCortados() << estoque("JOIN") << doClienteOuPedido();
    // A cut stays listed until the boxes taken back reach it: with 5 boxes cut, 3 recovered keep
    // it and 5 remove it. A weight item without an average weight has NULL boxes, and the IS NULL
    // test is what keeps it in the list.
    s << QStringLiteral("   AND ") + naoDescartado()
      << QStringLiteral("   AND (C.QTDE_CORTE IS NULL OR C.QTDE_CORTE > COALESCE(I.QUANTIDADE_RESGATADA, 0))")
      << QStringLiteral(" ORDER BY ") + ordemProduto() + QStringLiteral(", I.DATA_CORTE, I.SEQUENCIAL_ITEM_PEDIDO");
    return s;
}

QStringList descartados()
{
    QStringList s{QStringLiteral("SELECT ") + tag() + QStringLiteral(" PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, P.NUMERO_PEDIDO,"),
                  QStringLiteral("       C.PESO_CORTE, C.QTDE_CORTE, ") + unidade() + QStringLiteral(", I.VALOR_UNITARIO,"),
                  QStringLiteral("       I.DATA_DESCARTE, I.USUARIO_DESCARTE, I.SEQUENCIAL_ITEM_PEDIDO")};
    s << itensCortados() << doClienteOuPedido();
    s << QStringLiteral("   AND I.DATA_DESCARTE IS NOT NULL AND I.USUARIO_DESCARTE IS NOT NULL")
      << QStringLiteral(" ORDER BY ") + ordemProduto() + QStringLiteral(", I.DATA_DESCARTE DESC, I.SEQUENCIAL_ITEM_PEDIDO");
    return s;
}

QString limpaChave() { return QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 19"); }

QString preencheChave()
{
    return QStringLiteral("SELECT KORVA.INSERE_CLAUSULA_IN_NUMEROS(19, CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[]))");
}

QString descarta()
{
    // The inner SELECT takes the row locks in ascending key order before the update; without it,
    // two sessions discarding overlapping items could lock them in opposite orders and deadlock.
    return QStringLiteral("UPDATE ") + tag() +
           QStringLiteral(" KORVA_VEN.ITEM_PEDIDO SET DATA_DESCARTE = KORVA.SYSDATE(), USUARIO_DESCARTE = KORVA.USUARIO()"
                          " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT L.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO L"
                          " WHERE L.SEQUENCIAL_ITEM_PEDIDO IN ") +
           naChave() + QStringLiteral(" ORDER BY L.SEQUENCIAL_ITEM_PEDIDO FOR UPDATE)");
}

QString travaPedidos()
{
    return QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
                          "    OR P.SEQUENCIAL_PEDIDO IN (SELECT I.SEQUENCIAL_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO I"
                          " WHERE I.SEQUENCIAL_ITEM_PEDIDO IN ") +
           naChave() + QStringLiteral(") ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE");
}

QString travaItens()
{
    // The second half of the OR adds the target order's items of the same products, the rows
    // acrescentaItens can grow, so that their quantities hold still until the recovery is written.
    return QStringLiteral("SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE_MEDIDA"
                          "  FROM KORVA_VEN.ITEM_PEDIDO I"
                          " WHERE I.SEQUENCIAL_ITEM_PEDIDO IN ") +
           naChave() +
           QStringLiteral("    OR (I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_PRODUTO IN"
                          "        (SELECT K.SEQUENCIAL_PRODUTO FROM KORVA_VEN.ITEM_PEDIDO K WHERE K.SEQUENCIAL_ITEM_PEDIDO IN ") +
           naChave() + QStringLiteral("))  ORDER BY I.SEQUENCIAL_ITEM_PEDIDO FOR UPDATE");
}

QString cortesTravados()
{
    // Meant to run after the locks, so that the boxes already recovered cannot change before
    // registraResgate adds to them. LEFT JOIN with COALESCE reports 0 available boxes for a
    // product without a stock row instead of dropping the item; an item discarded before the lock
    // was taken drops out.
    QStringList s{QStringLiteral("SELECT ") + tag() +
                      QStringLiteral(" I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PRODUTO, P.CODIGO_EMPRESA, I.TIPO_UNIDADE_MEDIDA,"),
                  QStringLiteral("       I.PESO_MEDIO_ESTOQUE, C.QTDE_CORTE, C.PESO_CORTE, COALESCE(I.QUANTIDADE_RESGATADA, 0) RESGATADA,"),
                  QStringLiteral("       COALESCE(S.QTDE_DISPONIVEL_PRODUCAO, 0) DISPONIVEL_CAIXA, PR.CODIGO_PRODUTO, P.NUMERO_PEDIDO")};
    s << itensCortados() << estoque("LEFT JOIN");
    s << QStringLiteral(" WHERE I.SEQUENCIAL_ITEM_PEDIDO IN ") + naChave() << QStringLiteral("   AND ") + naoDescartado()
      << QStringLiteral(" ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
    return s.join(QLatin1Char('\n'));
}

namespace {
QString pares(const char* a, const char* b)
{
    // UNNEST pairs the two lists by position: "7,9" and "2,5" give (7,2) and (9,5). The shorter of
    // two unequal lists is filled up with NULL, so callers must pass lists of the same length.
    return QStringLiteral("UNNEST(CAST(STRING_TO_ARRAY(:%1, ',') AS NUMERIC[]), CAST(STRING_TO_ARRAY(:%2, ',') AS NUMERIC[]))")
        .arg(QString::fromLatin1(a), QString::fromLatin1(b));
}
} // namespace

QString acrescentaItens()
{
    // SET expressions see the row as it was, hence the sum repeated in the CASE. An item key must
    // appear once in ITENS: UPDATE with FROM applies one matching row per item and ignores the
    // others.
    return QStringLiteral("UPDATE ") + tag() +
           QStringLiteral(" KORVA_VEN.ITEM_PEDIDO I SET QUANTIDADE = COALESCE(I.QUANTIDADE, 0) + D.QUANTIDADE,"
                          " EXPEDIDO = CASE WHEN COALESCE(I.QUANTIDADE, 0) + D.QUANTIDADE = 0 THEN 1 ELSE 0 END"
                          "  FROM ") +
           pares("ITENS", "QUANTIDADES") + QStringLiteral(" D(ITEM, QUANTIDADE) WHERE I.SEQUENCIAL_ITEM_PEDIDO = D.ITEM");
}

QString insereItens()
{
    return QStringLiteral("INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PEDIDO,"
                          " QUANTIDADE, VALOR_UNITARIO, MODO_EMBARQUE, VALOR_UNITARIO_TABELA, TIPO_UNIDADE_MEDIDA)"
                          " SELECT NEXTVAL('KORVA_VEN.SQ_ITEM_PEDIDO'), C.SEQUENCIAL_PRODUTO, :SEQUENCIAL_PEDIDO, D.QUANTIDADE,"
                          " C.VALOR_UNITARIO, C.MODO_EMBARQUE, C.VALOR_UNITARIO_TABELA, C.TIPO_UNIDADE_MEDIDA"
                          "  FROM ") +
           pares("CORTES", "QUANTIDADES") +
           QStringLiteral(" WITH ORDINALITY D(CORTE, QUANTIDADE, N)"
                          "  JOIN KORVA_VEN.ITEM_PEDIDO C ON C.SEQUENCIAL_ITEM_PEDIDO = D.CORTE ORDER BY D.N");
}

QString registraResgate()
{
    return QStringLiteral("UPDATE ") + tag() +
           QStringLiteral(" KORVA_VEN.ITEM_PEDIDO I SET QUANTIDADE_RESGATADA = COALESCE(I.QUANTIDADE_RESGATADA, 0) + D.CAIXAS"
                          "  FROM ") +
           pares("CORTES", "CAIXAS") + QStringLiteral(" D(CORTE, CAIXAS) WHERE I.SEQUENCIAL_ITEM_PEDIDO = D.CORTE");
}

QString ativaReplicacao() { return QStringLiteral("SELECT KORVA.PKG_RPL_ENABLE_REPLICATION_MODE()"); }
QString desativaReplicacao() { return QStringLiteral("SELECT KORVA.PKG_RPL_DISABLE_REPLICATION_MODE()"); }

QString travaPedidoDoItem()
{
    return QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO ="
                          " (SELECT I.SEQUENCIAL_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM)"
                          " FOR UPDATE");
}

QString baixaQuantidade()
{
    // The WHERE must see the cut total before registraCorte adds to it. With an original of 10 and
    // 4 already cut, a cut of 5 passes (5 <= 6) and one of 7 updates no row; run after
    // registraCorte, the 5 would be counted twice and refused. GREATEST keeps the quantity from
    // going below zero.
    return QStringLiteral("UPDATE ") + QString::fromLatin1(kTagCorte) +
           QStringLiteral(" KORVA_VEN.ITEM_PEDIDO SET QUANTIDADE = GREATEST(COALESCE(QUANTIDADE, 0) - CAST(:CORTE AS NUMERIC), 0)"
                          " WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"
                          "   AND CAST(:CORTE AS NUMERIC) <= COALESCE(QUANTIDADE_ORIGINAL, 0) - COALESCE(QUANTIDADE_CORTE, 0)");
}

QString registraCorte()
{
    // EXPEDIDO is decided from the quantity that baixaQuantidade has already lowered, so this
    // statement comes second, and only when that one changed a row.
    return QStringLiteral("UPDATE ") + QString::fromLatin1(kTagCorte) +
           QStringLiteral(" KORVA_VEN.ITEM_PEDIDO SET DATA_CORTE = KORVA.SYSDATE(), USUARIO_CORTE = KORVA.USUARIO(),"
                          " QUANTIDADE_CORTE = COALESCE(QUANTIDADE_CORTE, 0) + CAST(:CORTE AS NUMERIC),"
                          " JUSTIFICATIVA_CORTE = :JUSTIFICATIVA,"
                          " EXPEDIDO = CASE WHEN QUANTIDADE = 0 THEN 1 ELSE 0 END"
                          " WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM");
}

QString lista(const std::vector<double>& numeros)
{
    QStringList l;
    // Three fixed decimals and a point whatever the locale, since a decimal comma would be read as
    // a separator: 2.5 and 10 give "2.500,10.000".
    for (double n : numeros)
        l << QString::number(n, 'f', 3);
    return l.join(QLatin1Char(','));
}

QString lista(const std::vector<qint64>& numeros)
{
    QStringList l;
    for (qint64 n : numeros)
        l << QString::number(n);
    return l.join(QLatin1Char(','));
}

} // namespace korva::orders::cortes::sql
