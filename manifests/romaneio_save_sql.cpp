/*
 * Fetches the facts that the manifest save checks decide on, each through a parameterised query on
 * its own local db::Query. Nothing here refuses a save: a missing row comes back as found = false,
 * as false or as a count of 0, and the save chain decides what that means.
 */
#include "manifests/romaneio_save_sql.h"
#include "platform/db/query.h"

namespace korva::manifests {

// Counts the orders with EXPEDIDO 0 of a manifest without a master and of those naming it as their
// master. If 11 and 12 have master 10, asking for 10 covers all three, while asking for 11 leaves
// out its own orders.
qint64 pedidosAbertosNaExpedicao(qint64 sequencialRomaneio)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ COUNT(*) QTDE",
              "  FROM KORVA_VEN.PEDIDO P",
              " WHERE P.EXPEDIDO = 0",
              "   AND P.SEQUENCIAL_ROMANEIO IN (SELECT C.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO C",
              "                                 WHERE (C.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              "                                        AND C.SEQUENCIAL_ROMANEIO_MESTRE IS NULL)",
              "                                    OR C.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO)"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    // COUNT yields a row even when nothing matches, so no isEmpty test is needed.
    return q.field(0).asLargeInt();
}

bool possuiPedidos(qint64 sequencialRomaneio)
{
    db::Query q;
    // One row is enough to prove that an order exists, hence the LIMIT.
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_VEN.PEDIDO P",
              " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    return !q.isEmpty();
}

// The issuer's entity may belong to several carriers; the ordering puts the given one first and
// LIMIT 1 keeps it. With carriers 5 and 8, passing 8 returns 8. An issuer that is no carrier drops
// out of the join, and the order counts as not found.
PedidoCte lePedidoCte(qint64 idCtePedido, const db::Value& sequencialTransportadora)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ C.SITUACAO, T.SEQUENCIAL_TRANSPORTADORA,",
              "       KORVA_FIS.PKG_CTE_PEDIDO_SALDO_PEDIDO_CTE(C.ID_CTE_PEDIDO) SALDO",
              "  FROM KORVA_FIS.CTE_PEDIDO C",
              "  JOIN KORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = C.ID_EMITENTE",
              " WHERE C.ID_CTE_PEDIDO = :ID_CTE_PEDIDO",
              " ORDER BY CASE WHEN T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA THEN 0 ELSE 1 END",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("ID_CTE_PEDIDO")).setAsLargeInt(idCtePedido);
    // Bound as a value so that null can pass: the CASE then gives 1 for every row and prefers
    // none.
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setValue(sequencialTransportadora);
    q.open();
    PedidoCte p;
    if (q.isEmpty())
        return p;
    p.found = true;
    p.status = q.fieldByName(QStringLiteral("SITUACAO")).asString();
    p.transportadora = q.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).asLargeInt();
    p.saldo = q.fieldByName(QStringLiteral("SALDO")).asFloat();
    return p;
}

// True when the carrier exists and its CGC matches no row of EMPRESA. Both sides go through
// SO_NUMERO, so they are compared in the same form; an unknown carrier gives false.
bool TransportadoraTerceira(qint64 sequencialTransportadora)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ KORVA.SO_NUMERO(T.CGC) CGC,",
              "       (SELECT COUNT(*) FROM KORVA_FIS.EMPRESA E",
              "         WHERE KORVA.SO_NUMERO(E.CGC) = KORVA.SO_NUMERO(T.CGC)) EMPRESAS",
              "  FROM KORVA_VEN.TRANSPORTADORA T",
              " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"});
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setAsLargeInt(sequencialTransportadora);
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("EMPRESAS")).asInteger() == 0;
}

VeiculoSituacao leVeiculo(qint64 codigoEquipamento)
{
    db::Query q;
    q.setSql({"SELECT /*PRG# 8242*/ E.CODIGO_EQUIPAMENTO,",
              "       SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO,",
              "       E.NUMERO_PLACA, E.ATIVO_INATIVO",
              "  FROM KORVA_FRO.EQUIPAMENTO E",
              " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO"});
    q.paramByName(QStringLiteral("CODIGO_EQUIPAMENTO")).setAsLargeInt(codigoEquipamento);
    q.open();
    if (q.isEmpty())
        return {};
    return {true, q.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString()};
}

// A null CANCELADO counts as not cancelled. False covers both a missing and a cancelled weighing,
// which the caller cannot tell apart.
bool pesagemValida(qint64 idPesagem)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ 1 FROM KORVA_PEC.PESAGEM P",
              " WHERE P.ID_PESAGEM = :ID_PESAGEM AND COALESCE(P.CANCELADO, 0) = 0"});
    q.paramByName(QStringLiteral("ID_PESAGEM")).setAsLargeInt(idPesagem);
    q.open();
    return !q.isEmpty();
}

// Only containers of companies with a PARAMETRO_EXPORTACAO row count. Of several, the lowest
// ID_CONTAINER wins, so repeated saves pick the same one while the data stays unchanged.
ContainerCarga containerDaCarga(qint64 sequencialRomaneio)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4232*/ C.NUMERO_CONTAINER, C.LACRE, C.LACRE_SIF",
              "  FROM KORVA_VEN.CONTAINER C",
              " WHERE C.SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P",
              "                                WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)",
              "   AND EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETRO_EXPORTACAO PE WHERE PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA)",
              " ORDER BY C.ID_CONTAINER",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    if (q.isEmpty())
        return {};
    // Passed on as raw values, so a null seal stays null instead of becoming an empty text.
    return {true, q.fieldByName(QStringLiteral("NUMERO_CONTAINER")).value(), q.fieldByName(QStringLiteral("LACRE")).value(),
            q.fieldByName(QStringLiteral("LACRE_SIF")).value()};
}

} // namespace korva::manifests
