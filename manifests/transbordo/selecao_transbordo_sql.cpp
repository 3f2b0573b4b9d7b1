/*
 * Reads and changes the orders and invoices of the selection. The two changes each call one server
 * function, passing the whole key list as a single array parameter, and then sort the returned
 * rows into what happened to each order. Callers must go by those results, not by what they asked
 * for, because another user may have changed the orders in between.
 */
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "manifests/montagem/montagem_carga.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace korva::manifests::transbordo {

// The delivery address is chosen by whether the delivery place was found, not column by column, so
// a place with an empty postal code never mixes with the client's address. The place must also
// belong to the order's client; otherwise the client's own address is used. The company is tested
// on the invoice's manifest, while the manifest number is tested on the order. A re-delivery is
// left out only when a delivery control names this manifest; one without such a control stays in
// the list.
QStringList notasFiscaisSql()
{
    return {
        "SELECT /*PRG # 4234*/ CAST('0' AS VARCHAR(1)) SELECIONA, NS.SEQUENCIAL_PEDIDO, NS.NUMERO_NOTA DOCUMENTO,",
        "       NS.ESPECIE, NS.DATA_EMISSAO, NS.VALOR_TOTAL, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
        "       C.ID_SETOR_ENTREGA, SE.DESCRICAO SETOR_ENTREGA, C.CODIGO_CIDADE,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CEP ELSE C.CEP END CEP_LOCAL_ENTREGA,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CONCAT(LE.ENDERECO, ', ', LE.NUMERO)",
        "            ELSE CONCAT(C.ENDERECO, ', ', C.NUMERO) END ENDERECO_LOCAL_ENTREGA,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO_LOCAL_ENTREGA,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END CIDADE_LOCAL_ENTREGA,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.UF ELSE C.UF END UF_LOCAL_ENTREGA,",
        "       P.ID_ESPECIE_COBRANCA, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, NS.SEQUENCIAL_NOTA_SAIDA",
        "  FROM KORVA_VEN.PEDIDO P",
        "  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NS.SITUACAO = 'I'",
        "  JOIN KORVA_VEN.ROMANEIO RN ON RN.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO",
        "                            AND RN.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA",
        "                                      AND LE.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
        "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        // Re-deliveries on this manifest: a delivery control names it (read by the manifest).
        "   AND NOT (COALESCE(P.REENTREGA, 0) = 1",
        "            AND P.SEQUENCIAL_PEDIDO IN (SELECT CE.SEQUENCIAL_PEDIDO FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
        "                                         WHERE CE.SEQUENCIAL_ROMANEIO_REENTREGA = :SEQUENCIAL_ROMANEIO))",
        "/* Clausula ORDER BY */",
        " ORDER BY NS.SEQUENCIAL_PEDIDO, NS.NUMERO_NOTA",
    };
}

// The result can be shorter than `pedidos`: only the orders the server returns were unlinked. An
// empty list is not short-circuited and still reaches the server.
std::vector<double> removePedidos(db::Database& db, qint64 romaneio, const std::vector<double>& pedidos)
{
    std::vector<db::Value> chaves;
    for (double p : pedidos)
        chaves.push_back(db::Value(qint64(p)));
    db::Query q(db);
    q.setSqlText(QStringLiteral("SELECT R.PEDIDO FROM KORVA_VEN.TRANSBORDO_REMOVE(:ROMANEIO, CAST(:PEDIDOS AS NUMERIC[])) R(PEDIDO)"));
    q.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(romaneio));
    // The keys travel as one text that the statement casts to NUMERIC[], so the SQL stays the same
    // for any number of orders.
    q.paramByName(QStringLiteral("PEDIDOS")).setAsString(montagem::arrayKeys(chaves));
    q.open();
    std::vector<double> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(q.field(0).asFloat());
    return out;
}

MovimentoNotas moveNotas(db::Database& db, qint64 origem, qint64 destino, const std::vector<qint64>& notas)
{
    std::vector<db::Value> chaves;
    for (qint64 n : notas)
        chaves.push_back(db::Value(n));
    db::Query q(db);
    q.setSqlText(QStringLiteral("SELECT M.PEDIDO, M.RESULTADO FROM KORVA_VEN.TRANSBORDO_MOVE_NOTAS(:ORIGEM, :DESTINO,"
                                " CAST(:NOTAS AS NUMERIC[])) M"));
    q.paramByName(QStringLiteral("ORIGEM")).setValue(db::Value(origem));
    q.paramByName(QStringLiteral("DESTINO")).setValue(db::Value(destino));
    q.paramByName(QStringLiteral("NOTAS")).setAsString(montagem::arrayKeys(chaves));
    q.open();
    MovimentoNotas m;
    for (q.first(); !q.eof(); q.next()) {
        const int r = q.field(1).asInteger();
        // A result of 2 or 3 describes the whole move, so its row's order goes into neither list.
        // Otherwise 0 means moved and anything else left alone: rows (101, 0) and (102, 1) give
        // movidos {101} and alterados {102}.
        if (r >= 2)
            m.roteirizado = r;
        else
            (r == 0 ? m.movidos : m.alterados).push_back(q.field(0).asFloat());
    }
    return m;
}

} // namespace korva::manifests::transbordo
