/*
 * Builds and runs the SQL of the loading-order editor. The editable list and the report wrap the
 * same inner select from linhas, so a column changed there can reach both. Edits go back through
 * the update object, while the other three functions run at once through scalar. gravaOrdemExibida
 * turns positions merely shown from the client into stored ones, which are what pedidoNaMesmaOrdem
 * compares.
 */
#include "manifests/ordem_carregamento/ordem_carregamento_sql.h"
#include "manifests/ordem_carregamento/ordem_carregamento_rules.h"
#include "platform/db/database.h"

namespace korva::manifests::ordem {

namespace {

// The rows of both lists: the manifest's approved orders with their client, delivery
// place, city, sector, previous manifest, values and gross weight.
QStringList linhas(bool comHorario)
{
    // A null or 0 position is replaced in the output by the client's SEQUENCIA_ENTREGA, so the
    // number shown need not be the one stored in PEDIDO.
    QStringList s{
        "SELECT CASE WHEN COALESCE(P.ORDEM_CARREGAMENTO, 0) = 0 THEN C.SEQUENCIA_ENTREGA",
        "            ELSE P.ORDEM_CARREGAMENTO END ORDEM_CARREGAMENTO,",
        "       RA.SEQUENCIAL_ROMANEIO ROMANEIO, CAST(:SEQUENCIAL_ROMANEIO AS NUMERIC) NUMERO_ROMANEIO,",
        "       P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CATEGORIA_PEDIDO,",
        "       P.SEQUENCIAL_PEDIDO, P.PREFERENCIA_FATURAMENTO,",
        "       C.CODIGO_CLIENTE, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.SEQUENCIAL_REGIAO_VENDA, C.ID_SETOR_ENTREGA,",
        "       C.CODIGO_CIDADE,"};
    if (comHorario)
        s << "       C.HORARIO_RECEBIMENTO,";
    // A delivery place, when found, replaces the client's BAIRRO, ENDERECO and CIDADE together,
    // but DESCRICAO stays the client's city. The three discounts each apply to the full value and
    // are added, not chained: 1000 with 10, 5 and 2 percent gives 830. For the weight, unit 'P'
    // takes the quantity itself, KG multiplies it by the product's weight, and other units first
    // divide by the package quantity: weight 12, package 6, quantity 3 gives 6. A package quantity
    // of 0 or null divides by 1.
    s << "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,"
      << "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CONCAT(LE.ENDERECO, ' ', LE.NUMERO)"
      << "            ELSE CONCAT(C.ENDERECO, ' ', C.NUMERO) END ENDERECO,"
      << "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CONCAT(CL.DESCRICAO, ' (', CL.UF, ')')"
      << "            ELSE CONCAT(CI.DESCRICAO, ' (', CI.UF, ')') END CIDADE,"
      << "       CI.DESCRICAO, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,"
      << "       V.VALOR - V.VALOR * COALESCE(P.DESCONTO_PROMOCIONAL, 0) / 100"
      << "         - V.VALOR * COALESCE(P.DESCONTO_CONCEDIDO, 0) / 100"
      << "         - V.VALOR * COALESCE(P.DESCONTO_ESPECIAL, 0) / 100 VALOR_TOTAL,"
      << "       V.FATURAR - V.FATURAR * COALESCE(P.DESCONTO_PROMOCIONAL, 0) / 100"
      << "         - V.FATURAR * COALESCE(P.DESCONTO_CONCEDIDO, 0) / 100"
      << "         - V.FATURAR * COALESCE(P.DESCONTO_ESPECIAL, 0) / 100 VALOR_TOTAL_FATURAR,"
      << "       COALESCE(W.PESO_BRUTO, 0) PESO_BRUTO"
      << "  FROM KORVA_VEN.PEDIDO P"
      << "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
      << "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE"
      << "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA"
      << "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA"
      << "  LEFT JOIN KORVA_FIN.CIDADE CL ON CL.CODIGO = LE.CODIGO_CIDADE"
      << "  LEFT JOIN KORVA_VEN.ROMANEIO RA ON RA.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR"
      // The order's value and value to invoice by the host's routines; the gross weight over
      // the items whose product exists, read once by the order's key.
      << "  CROSS JOIN LATERAL (SELECT COALESCE(KORVA_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO), 0) VALOR,"
      << "                             COALESCE(KORVA_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO), 0) FATURAR) V"
      << "  CROSS JOIN LATERAL (SELECT"
      << "                             SUM(CASE WHEN PR.SEQUENCIAL_PRODUTO IS NULL THEN NULL"
      << "                                      WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN COALESCE(I.QUANTIDADE_FATURAR, 0)"
      << "                                      WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"
      << "                                      THEN COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QUANTIDADE_FATURAR, 0)"
      << "                                      ELSE COALESCE(PR.PESO_BRUTO, 0)"
      << "                                           / COALESCE(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1)"
      << "                                           * COALESCE(I.QUANTIDADE_FATURAR, 0) END) PESO_BRUTO"
      << "                        FROM KORVA_VEN.ITEM_PEDIDO I"
      << "                        LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
      << "                       WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) W"
      << " WHERE P.SITUACAO = 'A'"
      << "   AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";
    // The weight select is an aggregate without GROUP BY, so it gives one row even for an order
    // with no items, which stays in the list with weight 0.
    return s;
}

db::Value scalar(const QString& sql, const db::Params& params)
{
    db::Query q;
    return q.database().scalar(sql, params);
}

} // namespace

QStringList pedidoRomaneioSql()
{
    // The outer select lets the sort use the computed position. One of the two CASE keys is null
    // on every row and decides nothing: with the switch at 0 the first sorts upward, with another
    // value the second sorts downward. Equal positions fall back to the order number, ascending
    // either way.
    QStringList s{"SELECT /*PRG # 6076*/ Q.* FROM ("};
    s << linhas(true);
    // An empty position counts as 0; null or 0 in the switch sorts ascending.
    s << ") Q"
      << " ORDER BY CASE WHEN COALESCE(CAST(:ORDEM_CARREGAMENTO_ROMANEIO AS NUMERIC), 0) = 0"
      << "               THEN COALESCE(Q.ORDEM_CARREGAMENTO, 0) END,"
      << "          CASE WHEN COALESCE(CAST(:ORDEM_CARREGAMENTO_ROMANEIO AS NUMERIC), 0) <> 0"
      << "               THEN COALESCE(Q.ORDEM_CARREGAMENTO, 0) END DESC,"
      << "          Q.NUMERO_PEDIDO";
    return s;
}

db::UpdateSql updPedidoRomaneio()
{
    // Only the position is written, on the row found by its old key; changes to other columns of
    // the list are not stored.
    db::UpdateSql u;
    u.modifySql = {"UPDATE /*PRG # 6076*/ KORVA_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO",
                   " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    return u;
}

QStringList relatorioSql()
{
    QStringList s{"SELECT /*PRG # 6076*/ Q.* FROM ("};
    s << linhas(false);
    s << ") Q";
    // Each block is a whole SQL comment whose start and end carry the block's name, so the text
    // runs unsorted as it stands. Opening one block sorts by its column; opening two would leave
    // two ORDER BY clauses and break the statement.
    for (const BlocoOrdenacao& b : blocosOrdenacao())
        s << QStringLiteral("/*%1(R)").arg(b.bloco) << QStringLiteral(" ORDER BY %1").arg(b.campo.toLower())
          << QStringLiteral("%1(R)*/").arg(b.bloco);
    return s;
}

void gravaOrdemExibida(qint64 romaneio)
{
    // Only null or 0 positions change: 0 with a client sequence of 7 becomes 7, while 3 stays 3.
    // IS DISTINCT FROM skips rows already equal, null against null included. The update sits in a
    // WITH whose final count gives scalar one value to return.
    scalar(QStringLiteral("WITH X AS (UPDATE /*PRG # 6076*/ KORVA_VEN.PEDIDO P"
                          "   SET ORDEM_CARREGAMENTO = C.SEQUENCIA_ENTREGA"
                          "  FROM KORVA_FIN.CLIENTE C"
                          " WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
                          "   AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
                          "   AND COALESCE(P.ORDEM_CARREGAMENTO, 0) = 0"
                          "   AND P.ORDEM_CARREGAMENTO IS DISTINCT FROM C.SEQUENCIA_ENTREGA"
                          "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ROMANEIO RA"
                          "                    WHERE RA.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTERIOR)"
                          " RETURNING 1) SELECT COUNT(*) FROM X"),
           {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)}});
}

db::Value pedidoNaMesmaOrdem(qint64 romaneio, qint64 pedido, const db::Value& ordem)
{
    // MIN gives one row even when nothing matches, hence null for none and the lowest order number
    // for several. The edited order is left out so that it does not collide with itself. A null
    // position equals nothing and also gives null.
    return scalar(QStringLiteral("SELECT /*PRG # 6076*/ MIN(NUMERO_PEDIDO) FROM KORVA_VEN.PEDIDO"
                                 " WHERE SITUACAO = 'A' AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
                                 "   AND SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO"
                                 "   AND ORDEM_CARREGAMENTO = CAST(:ORDEM_CARREGAMENTO AS NUMERIC)"),
                  {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
                   {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)},
                   {QStringLiteral("ORDEM_CARREGAMENTO"), ordem}});
}

void reorganizaOrdem(const db::Value& ordem, qint64 romaneio, qint64 pedido)
{
    // The database routine does the renumbering and takes position, manifest and order in that
    // sequence; the values below are bound by name, so the SQL text alone fixes which argument is
    // which.
    scalar(QStringLiteral("SELECT KORVA_VEN.ROMANEIO_REORGANIZA_ORDEM(CAST(:ORDEM_CARREGAMENTO AS NUMERIC), "
                          ":SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO)"),
           {{QStringLiteral("ORDEM_CARREGAMENTO"), ordem},
            {QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
            {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)}});
}

} // namespace korva::manifests::ordem
