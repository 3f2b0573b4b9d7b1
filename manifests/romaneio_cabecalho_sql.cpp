/*
 * Supplies the searches behind the manifest header's code fields and the lookups that turn an
 * entered code into a plain record. The searches return statement text, some with their bound
 * values; the lookups run their own query through one helper and return a default-constructed
 * record when no row is found. The lookups leave judgement to the caller, so they also return
 * inactive or cancelled rows. The master manifest's candidate statement serves both its search and
 * its lookup, which keeps the two in agreement.
 */
#include "manifests/romaneio_cabecalho_sql.h"
#include "platform/db/query.h"

namespace korva::manifests {

namespace {


// The text is set before the values because the parameters are found by name in it. A name used
// several times in a statement, such as :CODIGO_EMPRESA in the candidate query, is bound once. The
// rows stay in the caller's q, which must live as long as they are read.
db::Query& abre(db::Query& q, const QStringList& sql, const db::Params& p)
{
    q.setSql(sql);
    for (int i = 0; i < p.count(); ++i)
        q.paramByName(p.at(i).name()).setValue(p.at(i).value());
    q.open();
    return q;
}

QString texto(const db::Query& q, const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); }

} // namespace

// The column is upper-cased but the bound pattern is not, so :WordSearch has to arrive in upper
// case and with its own wildcards. The same holds for the employee, region and sector searches
// below.
QString pesquisaTransportadoraSql()
{
    return QStringLiteral("SELECT /*PRG # 4233*/ E.FANTASIA \"Nome Fantasia\", T.RAZAO_SOCIAL \"Razão Social\",\n"
                          "       T.SEQUENCIAL_TRANSPORTADORA \"Código\"\n"
                          "  FROM KORVA_VEN.TRANSPORTADORA T JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                          " WHERE UPPER(E.FANTASIA) LIKE :WordSearch\n"
                          " ORDER BY 1");
}

// No column of V_ENTIDADE is shown; the inner join is there to drop employees without a matching
// entity.
QString pesquisaFuncionarioSql()
{
    return QStringLiteral("SELECT F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\"\n"
                          "  FROM KORVA_RH.FUNCIONARIO F JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                          " WHERE UPPER(F.NOME) LIKE :WordSearch\n"
                          " ORDER BY 1");
}

// Sorted by the second column, since here the code comes first and the name second.
QString pesquisaRegiaoSql()
{
    return QStringLiteral("SELECT R.SEQUENCIAL_REGIAO_VENDA \"Código Região\", R.NOME \"Nome\"\n"
                          "  FROM KORVA_FIN.REGIAO_VENDA R\n"
                          " WHERE UPPER(R.NOME) LIKE :WordSearch\n"
                          " ORDER BY 2");
}

// Offers CODIGO_SETOR_ENTREGA and not the sector's id; leSetor turns that code into the id.
QString pesquisaSetorEntregaSql()
{
    return QStringLiteral("SELECT S.DESCRICAO \"Descrição\", S.CODIGO_SETOR_ENTREGA \"Código\"\n"
                          "  FROM KORVA_VEN.SETOR_ENTREGA S\n"
                          " WHERE UPPER(S.DESCRICAO) LIKE :WordSearch\n"
                          " ORDER BY 1");
}

// Left joins keep equipment that has no parameters or no driver. A plate such as "ABC-1234" is
// shown as "ABC 1234", and any condition other than 'P', null included, reads Terceiro. The text
// must end without WHERE or ORDER BY because pesquisaVeiculoSql appends to it.
QString pesquisaTodosVeiculosSql()
{
    return QStringLiteral(
        "SELECT DISTINCT SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) \"Descrição\","
        " E.CODIGO_EQUIPAMENTO \"Código\", REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", F.NOME \"Motorista\","
        " CASE WHEN E.CONDICAO_EQUIPAMENTO = 'P' THEN 'Próprio' ELSE 'Terceiro' END \"Transporte\""
        " FROM KORVA_FRO.EQUIPAMENTO E"
        " LEFT JOIN KORVA_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO"
        " LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA");
}

QString pesquisaVeiculoSql()
{
    // The appended text starts with a blank, without which WHERE would run into the last column
    // name.
    return pesquisaTodosVeiculosSql() + QStringLiteral(" WHERE E.ATIVO_INATIVO = 'A'");
}

// PED takes the day's orders of the company that have a quantity to invoice and files them under
// NUM, the master's number if their manifest has one, otherwise its own. FIG sums per NUM, so the
// orders of subordinate manifests count for their master. CAND then keeps manifests that are not
// cancelled, are no transshipment, have no master themselves and hold at least one order that is
// not cancelled. A null :NUMERO lists all candidates and a number narrows to one; the cast gives
// the null a type.
QStringList mestreCandidatosSql()
{
    // TIPO_ROMANEIO is the first branch that fits. With 3 of 5 orders invoiced it is 'A' if plate,
    // state and seal are filled, or if the freight mode is 9 and the seal is filled; otherwise
    // 'P'. With 5 of 5 invoiced and 4 of 5 notes printed it is 'F', and with all 5 printed 'I', so
    // a fully invoiced manifest drops out in the last line. An order with REENTREGA set
    // contributes its closed deliveries to the invoiced, note and printed figures instead of 1 or
    // its notes.
    return {
        "WITH /*PRG # 4233*/ DIA AS (SELECT CAST(:DIA AS DATE) D),",
        "PED AS (",
        "  SELECT COALESCE(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) NUM, R.SEQUENCIAL_ROMANEIO ROM, P.*,",
        "         COALESCE(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) SEM_VALIDADE,",
        "         (SELECT COUNT(*) FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
        "           WHERE CE.SITUACAO = 'F' AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "             AND CE.SEQUENCIAL_ROMANEIO_REENTREGA = R.SEQUENCIAL_ROMANEIO) ENTREGAS",
        "    FROM KORVA_VEN.ROMANEIO R",
        "    JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "    JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
        "    JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
        "   WHERE KORVA.TRUNC(R.DATA) = (SELECT D FROM DIA) AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "     AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I",
        "                  WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.QUANTIDADE_FATURAR > 0)),",
        "FIG AS (",
        "  SELECT NUM, SUM(CASE WHEN SITUACAO <> 'C' THEN 1 ELSE 0 END) PEDIDOS,",
        "         SUM(CASE WHEN SITUACAO = 'F' THEN CASE WHEN COALESCE(REENTREGA, 0) = 0 THEN 1 ELSE ENTREGAS END",
        "                  ELSE 0 END) PEDIDOS_FATURADOS,",
        "         SUM(CASE WHEN COALESCE(REENTREGA, 0) = 0 THEN",
        "                    (SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA N",
        "                      WHERE COALESCE(N.SQ_PEDIDO_REMESSA_CONTA_ORDEM, N.SEQUENCIAL_PEDIDO) = PED.SEQUENCIAL_PEDIDO",
        "                        AND COALESCE(N.ORIGEM, 'X') <> 'M')",
        "                  ELSE ENTREGAS END) NOTAS_FISCAIS,",
        "         SUM(CASE WHEN COALESCE(REENTREGA, 0) = 0 THEN",
        "                    (SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA N",
        "                      WHERE COALESCE(N.SQ_PEDIDO_REMESSA_CONTA_ORDEM, N.SEQUENCIAL_PEDIDO) = PED.SEQUENCIAL_PEDIDO",
        "                        AND COALESCE(N.ORIGEM, 'X') <> 'M'",
        "                        AND (N.SITUACAO IN ('C', 'R', 'I') OR (N.SITUACAO = 'G' AND SEM_VALIDADE <> 0)))",
        "                  ELSE ENTREGAS END) NOTAS_IMPRESSAS",
        "    FROM PED GROUP BY NUM),",
        "CAND AS (",
        "  SELECT R.SEQUENCIAL_ROMANEIO, R.PLACA_VEICULO, F.NOME MOTORISTA, R.DATA, FIG.PEDIDOS, FIG.PEDIDOS_FATURADOS,",
        "         FIG.NOTAS_FISCAIS, FIG.NOTAS_IMPRESSAS,",
        "         CASE WHEN FIG.PEDIDOS_FATURADOS < FIG.PEDIDOS AND R.PLACA_VEICULO IS NOT NULL AND R.UF_PLACA IS NOT NULL",
        "                   AND R.NUMERO_LACRE IS NOT NULL THEN 'A'",
        "              WHEN FIG.PEDIDOS_FATURADOS < FIG.PEDIDOS AND R.CODIGO_MODALIDADE_FRETE = 9",
        "                   AND R.NUMERO_LACRE IS NOT NULL THEN 'A'",
        "              WHEN FIG.PEDIDOS_FATURADOS < FIG.PEDIDOS THEN 'P'",
        "              WHEN FIG.NOTAS_IMPRESSAS < FIG.NOTAS_FISCAIS THEN 'F'",
        "              WHEN FIG.NOTAS_IMPRESSAS > 0 AND FIG.NOTAS_IMPRESSAS >= FIG.NOTAS_FISCAIS THEN 'I'",
        "              WHEN FIG.PEDIDOS_FATURADOS >= FIG.PEDIDOS THEN 'F'",
        "              ELSE 'P' END TIPO_ROMANEIO",
        "    FROM KORVA_VEN.ROMANEIO R",
        "    JOIN FIG ON FIG.NUM = R.SEQUENCIAL_ROMANEIO",
        "    LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        "   WHERE COALESCE(R.TRANSBORDO_CARGA, 0) = 0 AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "     AND COALESCE(R.SITUACAO, 'A') <> 'C' AND KORVA.TRUNC(R.DATA) = (SELECT D FROM DIA)",
        "     AND R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL AND FIG.PEDIDOS > 0",
        "     AND (CAST(:NUMERO AS NUMERIC) IS NULL OR R.SEQUENCIAL_ROMANEIO = :NUMERO))",
        "SELECT SEQUENCIAL_ROMANEIO \"Romaneio\", PLACA_VEICULO \"Placa Veículo\", MOTORISTA \"Motorista\", DATA,",
        "       TIPO_ROMANEIO, PEDIDOS, PEDIDOS_FATURADOS, NOTAS_FISCAIS, NOTAS_IMPRESSAS",
        "  FROM CAND WHERE TIPO_ROMANEIO NOT IN ('F', 'I')",
    };
}

PesquisaSql pesquisaMestreSql(qint64 empresa, const QDate& dia, qint64 proprio)
{
    // The reference day, the company and the manifest's own number are bound.
    const QString sql = mestreCandidatosSql().join(QLatin1Char('\n'));
    // The wrapper hides the classification columns and drops the manifest itself. NUMERO is bound
    // as null to switch off the number filter. Rows run by date, and within the same date from the
    // highest number down.
    return {QStringLiteral("SELECT X.\"Romaneio\", X.\"Placa Veículo\", X.\"Motorista\" FROM (") + sql
                + QStringLiteral(") X WHERE X.\"Romaneio\" <> :PROPRIO ORDER BY X.DATA, X.\"Romaneio\" DESC"),
            {{QStringLiteral("DIA"), db::Value(dia)},
             {QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)},
             {QStringLiteral("NUMERO"), db::Value()},
             {QStringLiteral("PROPRIO"), db::Value(proprio)}}};
}

// With filtraPlaca false the bound 0 makes the OR true whatever the plate. With true the plate
// must match exactly, and the state counts only if given: plate "ABC 1234" with an empty uf finds
// that plate in any state, because the empty text is bound as null. The window includes both ends,
// so on the 10th it covers weighings created from the 7th to the 10th. Cancelled weighings and
// those without a positive tare are left out.
PesquisaSql pesquisaPesagemSql(qint64 empresa, const QString& placa, const QString& uf, bool filtraPlaca)
{
    // Company, plate and state enter as values; without a vehicle, no plate narrows the list.
    return {QStringLiteral(
                "SELECT /*PRG #7918*/ P.PLACA \"Placa\", P.UF_PLACA \"UF\", P.ID_PESAGEM \"Pesagem\", P.DATA_TARA \"Data Pesagem Tara\","
                " C.DESCRICAO \"Observação\" FROM KORVA_PEC.PESAGEM P"
                " JOIN KORVA_PEC.CATEGORIA_PESAGEM C ON C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM"
                " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND COALESCE(P.CANCELADO, 0) = 0 AND COALESCE(P.TARA, 0) > 0"
                " AND KORVA.TRUNC(P.DATA_CRIACAO) BETWEEN KORVA.TRUNC(KORVA.SYSDATE()) - INTERVAL '3 days'"
                " AND KORVA.TRUNC(KORVA.SYSDATE())"
                " AND (CAST(:FILTRA_PLACA AS INTEGER) = 0 OR (P.PLACA = CAST(:PLACA AS VARCHAR)"
                "      AND (CAST(:UF_PLACA AS VARCHAR) IS NULL OR P.UF_PLACA = CAST(:UF_PLACA AS VARCHAR))))"
                " ORDER BY P.ID_PESAGEM DESC"),
            {{QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)},
             {QStringLiteral("FILTRA_PLACA"), db::Value(filtraPlaca ? 1 : 0)},
             {QStringLiteral("PLACA"), db::Value(placa)},
             {QStringLiteral("UF_PLACA"), uf.isEmpty() ? db::Value() : db::Value(uf)}}};
}

PesquisaSql pesquisaPedidoCteSql(qint64 empresa, qint64 entidadeTransportadora)
{
    // The carrier is matched by its entity id, because ID_EMITENTE refers to an entity; passing
    // the carrier's own number would select the wrong orders. The list is narrower than
    // recusaPedidoCte, which turns away situations F and C by name, whereas this one admits just P
    // and A.
    return {QStringLiteral(
                "SELECT C.ID_CTE_PEDIDO \"Pedido\", C.DATA_EMISSAO \"Data Emissao\", E.NOME \"Emitente\","
                " KORVA_FIS.PKG_CTE_PEDIDO_SALDO_PEDIDO_CTE(C.ID_CTE_PEDIDO) \"Saldo Pedido\""
                " FROM KORVA_FIS.CTE_PEDIDO C LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_REMETENTE"
                " WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA AND C.SITUACAO IN ('P', 'A') AND C.ID_EMITENTE = :ID_EMITENTE"
                " AND KORVA_FIS.PKG_CTE_PEDIDO_SALDO_PEDIDO_CTE(C.ID_CTE_PEDIDO) > 0 ORDER BY C.ID_CTE_PEDIDO"),
            {{QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)},
             {QStringLiteral("ID_EMITENTE"), db::Value(entidadeTransportadora)}}};
}

QString pesquisaArmazemSql()
{
    return QStringLiteral("SELECT A.NOME \"Nome\", A.ID_ARMAZEM_EXPORTACAO \"Código\" FROM KORVA_VEN.ARMAZEM_EXPORTACAO A");
}

VeiculoLido leVeiculoCabecalho(qint64 codigo)
{
    db::Query q;
    // The active flag is returned and not filtered on, so that recusaVeiculo can tell an inactive
    // vehicle from an unknown one. Description and plate are shaped exactly as in the search, so a
    // typed code and a picked one show the same text.
    abre(q, {"SELECT /*PRG# 8242*/ E.ATIVO_INATIVO, SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) "
             "DESCRICAO, REPLACE(E.NUMERO_PLACA, '-', ' ') NUMERO_PLACA, E.UF_PLACA FROM KORVA_FRO.EQUIPAMENTO E "
             "WHERE E.CODIGO_EQUIPAMENTO = :C"},
         {{QStringLiteral("C"), db::Value(codigo)}});
    if (q.isEmpty())
        return {};
    // The values are positional and must follow the order of the fields in VeiculoLido; the same
    // goes for the other braced results below.
    return {true, texto(q, "ATIVO_INATIVO"), texto(q, "DESCRICAO"), texto(q, "NUMERO_PLACA"), texto(q, "UF_PLACA")};
}

TripulacaoLida leTripulacao(qint64 veiculo)
{
    db::Query q;
    // Left joins return the crew row even if a code names no employee; the aliases M and E are
    // then null.
    abre(q, {"SELECT PE.CODIGO_MOTORISTA, PE.CODIGO_ENTREGADOR, M.CODIGO_FUNCIONARIO M, E.CODIGO_FUNCIONARIO E",
             "  FROM KORVA_VEN.PARAMETRO_EQUIPAMENTO PE",
             "  LEFT JOIN KORVA_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA",
             "  LEFT JOIN KORVA_RH.FUNCIONARIO E ON E.CODIGO_FUNCIONARIO = PE.CODIGO_ENTREGADOR",
             " WHERE PE.CODIGO_EQUIPAMENTO = :C"},
         {{QStringLiteral("C"), db::Value(veiculo)}});
    // Without a row linha is not set, which tripulacaoPadrao takes as a reason to clear both crew
    // members.
    if (q.isEmpty())
        return {};
    TripulacaoLida t;
    t.linha = true;
    t.motorista = q.fieldByName(QStringLiteral("CODIGO_MOTORISTA")).asLargeInt();
    t.entregador = q.fieldByName(QStringLiteral("CODIGO_ENTREGADOR")).asLargeInt();
    // The flag records whether the code matched an employee. A stored code 35 with no employee 35
    // gives motorista 35 with the flag false, and tripulacaoPadrao does not fill it in.
    t.motoristaFuncionario = !q.fieldByName(QStringLiteral("M")).isNull();
    t.entregadorFuncionario = !q.fieldByName(QStringLiteral("E")).isNull();
    return t;
}

FuncionarioLido leFuncionario(qint64 codigo)
{
    db::Query q;
    // Only the entity's id is fetched. Whether that entity is active is a separate question, which
    // recusaFuncionario receives as its own argument.
    abre(q, {"SELECT F.NOME, F.ID_ENTIDADE FROM KORVA_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = :C"},
         {{QStringLiteral("C"), db::Value(codigo)}});
    if (q.isEmpty())
        return {};
    return {true, texto(q, "NOME"), q.fieldByName(QStringLiteral("ID_ENTIDADE")).value()};
}

SetorLido leSetor(const QString& codigo)
{
    db::Query q;
    // The code is text and the query allows for several sectors sharing it: of ids 4 and 9 under
    // one code, 4 is taken every time. No found flag is filled, so the caller has to look at the
    // returned values.
    abre(q, {"SELECT S.ID_SETOR_ENTREGA, S.DESCRICAO FROM KORVA_VEN.SETOR_ENTREGA S WHERE S.CODIGO_SETOR_ENTREGA = :C "
             "ORDER BY S.ID_SETOR_ENTREGA LIMIT 1"},
         {{QStringLiteral("C"), db::Value(codigo)}});
    if (q.isEmpty())
        return {};
    return {q.fieldByName(QStringLiteral("ID_SETOR_ENTREGA")).value(), q.fieldByName(QStringLiteral("DESCRICAO")).value()};
}

MestreLido leMestre(qint64 empresa, const QDate& dia, qint64 numero)
{
    db::Query q;
    // Being the search's own statement, it also misses manifests that exist but are of another
    // day, fully invoiced or subordinate to a master. The search's exclusion of the manifest's own
    // number is not applied here; recusaMestre handles that case.
    abre(q, mestreCandidatosSql(),
         {{QStringLiteral("CODIGO_EMPRESA"), db::Value(empresa)},
          {QStringLiteral("DIA"), db::Value(dia)},
          {QStringLiteral("NUMERO"), db::Value(numero)}});
    if (q.isEmpty())
        return {};
    // Read by position: column 0 is the number, 1 the plate and 2 the driver. Reordering the final
    // SELECT of mestreCandidatosSql would mix them up.
    return {true, q.field(1).asString(), q.field(2).asString()};
}

PesagemLida lePesagem(qint64 id)
{
    db::Query q;
    // Unlike the search, this has no limit on date, tare or cancellation, so a cancelled weighing
    // is found and recusaPesagem can say why it is refused. The inner join makes a weighing
    // without a matching category read as not found.
    abre(q, {"SELECT /*PRG #7918*/ COALESCE(P.CANCELADO, 0) CANCELADO, P.PLACA, P.UF_PLACA FROM KORVA_PEC.PESAGEM P "
             "JOIN KORVA_PEC.CATEGORIA_PESAGEM C ON C.ID_CATEGORIA_PESAGEM = P.ID_CATEGORIA_PESAGEM WHERE P.ID_PESAGEM = :P"},
         {{QStringLiteral("P"), db::Value(id)}});
    if (q.isEmpty())
        return {};
    return {true, q.fieldByName(QStringLiteral("CANCELADO")).asInteger() == 1, texto(q, "PLACA"), texto(q, "UF_PLACA")};
}

PedidoCteLido lePedidoCteCabecalho(qint64 id)
{
    db::Query q;
    // The order stores the issuer's entity while the header holds a carrier number, so the
    // subquery translates; MIN keeps it to one value if several carriers share the entity. An
    // issuer that is no carrier gives null, which recusaPedidoCte treats as a different carrier.
    abre(q, {"SELECT C.SITUACAO, (SELECT MIN(T.SEQUENCIAL_TRANSPORTADORA) FROM KORVA_VEN.TRANSPORTADORA T "
             "WHERE T.ID_ENTIDADE = C.ID_EMITENTE) TRANSPORTADORA, KORVA_FIS.PKG_CTE_PEDIDO_SALDO_PEDIDO_CTE(C.ID_CTE_PEDIDO) "
             "SALDO FROM KORVA_FIS.CTE_PEDIDO C WHERE C.ID_CTE_PEDIDO = :P"},
         {{QStringLiteral("P"), db::Value(id)}});
    if (q.isEmpty())
        return {};
    return {true, texto(q, "SITUACAO"), q.fieldByName(QStringLiteral("TRANSPORTADORA")).value(),
            q.fieldByName(QStringLiteral("SALDO")).asFloat()};
}

ArmazemLido leArmazem(qint64 id)
{
    db::Query q;
    abre(q, {"SELECT A.NOME, A.FORMA_INTEGRACAO FROM KORVA_VEN.ARMAZEM_EXPORTACAO A WHERE A.ID_ARMAZEM_EXPORTACAO = :A"},
         {{QStringLiteral("A"), db::Value(id)}});
    if (q.isEmpty())
        return {};
    // The name stays a db::Value, so a null name is not turned into empty text.
    return {q.fieldByName(QStringLiteral("NOME")).value(), texto(q, "FORMA_INTEGRACAO")};
}

} // namespace korva::manifests
