/*
 * Builds the SQL for the orders list and runs the changes to those orders as single calls to
 * database functions. pedidosSql puts its two branches together from shared pieces, so a column or
 * join added to colunasComuns or juncoes reaches both. The permission check, the removals and the
 * moves go through chamada, which runs one SELECT and returns its value; the work of a removal or
 * a move is done in the database function, while the C++ side binds the arguments and reads the
 * result.
 */
#include "manifests/pedidos/pedidos_romaneio_sql.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"

namespace korva::manifests::pedidos {

namespace {

// The columns both branches share; P the order, C its customer.
QStringList colunasComuns()
{
    // UNION ALL pairs columns by position, so both branches must take this list whole and in the
    // same place. It ends in a comma, so another column has to follow it. The CAST gives the
    // parameter a type even when it is null, and COALESCE turns that null into 0, the ascending
    // order.
    return {"       P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.SITUACAO,",
            "       P.ORDEM_CARREGAMENTO, P.CODIGO_REPRESENTANTE, P.CODIGO_CLIENTE, P.DATA_ENTREGA,",
            "       P.SEQUENCIAL_LOCAL_ENTREGA, P.SEQUENCIAL_REGIAO_VENDA SQ_REGIAO_VENDA_PEDIDO,",
            "       KORVA_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO) VALOR_PEDIDO,",
            "       C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.CGC, C.ENDERECO, C.BAIRRO, C.HORARIO_RECEBIMENTO, C.ID_SETOR_ENTREGA,",
            "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,",
            "       CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE,",
            "       COALESCE(P.LOCAL_EXPEDICAO, 'L') LOCAL_EXPEDICAO,",
            "       CASE WHEN COALESCE(P.LOCAL_EXPEDICAO, 'L') = 'L' THEN 'Local' ELSE 'Armazem' END DESCRICAO_LOCAL,",
            "       0 MARCAR,",
            "       CASE WHEN COALESCE(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,",
            "       COALESCE(P.REENTREGA, 0) REENTREGA,",
            "       COALESCE(CAST(:ORDEM_CARREGAMENTO_ROMANEIO AS NUMERIC), 0) ORDEM_CARREGAMENTO_ROMANEIO,"};
}

// Outer joins keep an order in the list when its customer, sector, city or delivery place is not
// found. SE and CI hang on C, so the customer join has to stay first.
QStringList juncoes()
{
    return {"  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
            "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
            "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
            "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA"};
}

db::Value chamada(const QString& sql, const db::Params& params)
{
    db::Query q;
    return q.database().scalar(sql, params);
}

} // namespace

// In the sort, the CASE not in force is null on all rows, so it ties and the other one decides.
// Positions 1, 2, 3 come out as 1, 2, 3 when the parameter is 0 and as 3, 2, 1 otherwise; equal
// positions fall back to SEQUENCIAL_PEDIDO.
QStringList pedidosSql()
{
    QStringList s{"SELECT /*PRG # 4233*/ Q.* FROM (", "SELECT P.SEQUENCIAL_ROMANEIO,"};
    s << colunasComuns();
    // MAX reduces several matching delivery rows to the one value a subquery in the select list
    // may return, and gives null when none matches.
    s << "       0 REENTREGA_PEDIDO,"
      << "       (SELECT MAX(E.ID_BOLETIM_OCORRENCIA_DEV) FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS E"
      << "         WHERE E.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
      << "           AND E.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO) ID_BOLETIM_OCORRENCIA_DEV"
      << "  FROM KORVA_VEN.PEDIDO P";
    s << juncoes();
    s << " WHERE P.SEQUENCIAL_PEDIDO > 0"
      << "   AND P.SEQUENCIAL_ROMANEIO IN (SELECT I.NUMERO FROM KORVA.CLAUSULA_IN I WHERE I.CHAVE = 1)"
      << "UNION ALL"
      << "SELECT E.SEQUENCIAL_ROMANEIO_REENTREGA SEQUENCIAL_ROMANEIO,";
    s << colunasComuns();
    s << "       1 REENTREGA_PEDIDO, E.ID_BOLETIM_OCORRENCIA_DEV"
      << "  FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS E"
      << "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO";
    s << juncoes();
    // The filter is on E.SEQUENCIAL_ROMANEIO while the branch shows
    // E.SEQUENCIAL_ROMANEIO_REENTREGA, so the manifest number shown can differ from those in the
    // IN list.
    s << " WHERE E.SEQUENCIAL_ROMANEIO IN (SELECT I.NUMERO FROM KORVA.CLAUSULA_IN I WHERE I.CHAVE = 1)"
      << ") Q"
      // An empty position counts as 0, as in the load and the loading-order editor.
      << " ORDER BY CASE WHEN Q.ORDEM_CARREGAMENTO_ROMANEIO = 0 THEN COALESCE(Q.ORDEM_CARREGAMENTO, 0) END,"
      << "          CASE WHEN Q.ORDEM_CARREGAMENTO_ROMANEIO <> 0 THEN COALESCE(Q.ORDEM_CARREGAMENTO, 0) END DESC,"
      << "          Q.SEQUENCIAL_PEDIDO";
    return s;
}

db::UpdateSql uptPedido()
{
    db::UpdateSql u;
    u.modifySql = {"UPDATE /*PRG # 6076*/ KORVA_VEN.PEDIDO SET LOCAL_EXPEDICAO = :LOCAL_EXPEDICAO",
                   " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"};
    return u;
}

QStringList descricaoLocalSql()
{
    return {"SELECT 'L' LOCAL_EXPEDICAO, 'Local' DESCRICAO UNION ALL SELECT 'A', 'Armazem'"};
}

QStringList motivoRemocaoSql()
{
    return {"SELECT /*PRG # 4233*/ ID_MOTIVO_REMOCAO_ROM_PEDIDO, DESCRICAO",
            "  FROM KORVA_VEN.MOTIVO_REMOCAO_ROM_PEDIDO ORDER BY ID_MOTIVO_REMOCAO_ROM_PEDIDO"};
}

bool permiteRemoverPedido(qint64 codigoEmpresa)
{
    return chamada(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM"
                                  " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND USUARIO = :USUARIO"),
                   {{QStringLiteral("CODIGO_EMPRESA"), db::Value(codigoEmpresa)},
                    {QStringLiteral("USUARIO"), db::Value(core::RetornaUsuario())}})
               .toInt64()
           > 0;
}

// The CASE turns the function's boolean into 1 or 0 to be read as an integer. A null result takes
// the ELSE and reads as false.
bool romaneioSemRoteirizacao(qint64 sequencialRomaneio)
{
    return chamada(QStringLiteral("SELECT CASE WHEN KORVA_VEN.ROMANEIO_SEM_ROTEIRIZACAO(:SEQUENCIAL_ROMANEIO) "
                                  "THEN 1 ELSE 0 END"),
                   {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(sequencialRomaneio)}})
               .toInt64()
           == 1;
}

// The function's number is cast straight to Remocao, so its codes and the enumerators 0, 1 and 2
// must stay in step.
Remocao removePedido(qint64 pedido, qint64 romaneio, qint64 reentrega, const db::Value& boletim, qint64 motivo)
{
    const db::Value r = chamada(
        QStringLiteral("SELECT KORVA_VEN.ROMANEIO_REMOVE_PEDIDO(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO, :REENTREGA, "
                       "CAST(:ID_BOLETIM AS NUMERIC), :MOTIVO)"),
        {{QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)},
         {QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
         {QStringLiteral("REENTREGA"), db::Value(reentrega)},
         {QStringLiteral("ID_BOLETIM"), boletim},
         {QStringLiteral("MOTIVO"), db::Value(motivo)}});
    return Remocao(r.toInt64());
}

int removeTodos(qint64 romaneio, qint64 motivo)
{
    return int(chamada(QStringLiteral("SELECT KORVA_VEN.ROMANEIO_REMOVE_TODOS(:SEQUENCIAL_ROMANEIO, :MOTIVO)"),
                       {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
                        {QStringLiteral("MOTIVO"), db::Value(motivo)}})
                   .toInt64());
}

// The function name is assembled because a bound parameter cannot stand for an identifier: Adianta
// gives PKG_PEDIDO_ADIANTA_ORDEM_CARREGAMENTO. The returned value is dropped.
void moveOrdem(Movimento m, qint64 romaneio, qint64 pedido)
{
    const QString proc = m == Movimento::Adianta ? QStringLiteral("ADIANTA") : QStringLiteral("RETARDA");
    chamada(QStringLiteral("SELECT KORVA_VEN.PKG_PEDIDO_%1_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO)")
                .arg(proc),
            {{QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(romaneio)},
             {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)}});
}

} // namespace korva::manifests::pedidos
