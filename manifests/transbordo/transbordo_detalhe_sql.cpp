/*
 * Supplies the child manifest's order list, two search lists and the lookups made when a code
 * field is left. The first three functions only return SQL text, which the caller binds and runs.
 * The lookups run their own query and return plain values, with missing data turned into false, 0
 * or empty text, so the decisions can be made without touching the database again.
 */
#include "manifests/transbordo/transbordo_detalhe_sql.h"
#include "platform/db/query.h"

namespace korva::manifests::transbordo {

// The client and city are left joins, so an order whose client is missing still appears, with
// those columns null. Client columns come on top of P.*, so a name present in both would occur
// twice in the result.
QStringList pedidoTransbordoSql()
{
    return {
        "SELECT /*PRG # 4233*/ P.*, KORVA_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO) VALOR_PEDIDO,",
        "       C.SEQUENCIAL_REGIAO_VENDA REGIAO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
        "       CONCAT(C.ENDERECO, ' ', C.NUMERO) ENDERECO, C.BAIRRO, C.CGC, C.CGC_MATRIZ, C.INSCRICAO_ESTADUAL,",
        "       C.EMAIL, C.TELEFONE, C.FAX, CI.DESCRICAO CIDADE, C.CAIXA_POSTAL, C.CEP, C.TIPO_PESSOA, C.UF",
        "  FROM KORVA_VEN.PEDIDO P",
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        "   AND P.SEQUENCIAL_PEDIDO > 0",
        "/* Clausula ORDER BY */",
        " ORDER BY P.NUMERO_PEDIDO",
    };
}

// The quoted aliases name the result columns, and ORDER BY 1 sorts by the name. UPPER is applied
// to the column only, so the bound word must already be in upper case to match. Carriers whose
// entity is not in V_ENTIDADE are not listed.
QString pesquisaTransportadoraTransbordoSql()
{
    return QStringLiteral("SELECT /*PRG # 4233*/ T.RAZAO_SOCIAL \"Razão Social\", T.SEQUENCIAL_TRANSPORTADORA \"Código\"\n"
                          "  FROM KORVA_VEN.TRANSPORTADORA T\n"
                          " WHERE EXISTS (SELECT 1 FROM KORVA_VEN.V_ENTIDADE E WHERE E.ID_ENTIDADE = T.ID_ENTIDADE)\n"
                          "   AND UPPER(T.RAZAO_SOCIAL) LIKE :WordSearch\n"
                          " ORDER BY 1");
}

// Lists employees whatever their state; whether one is active is a separate question, answered by
// funcionarioAtivo().
QString pesquisaTodosFuncionariosSql()
{
    return QStringLiteral("SELECT F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\"\n"
                          "  FROM KORVA_RH.FUNCIONARIO F\n"
                          " WHERE UPPER(F.NOME) LIKE :WordSearch\n"
                          " ORDER BY 1");
}

// The company is tested in the join, not in WHERE: there, a carrier without freight data for this
// company would drop out and look unknown. As written it is found with metodoFrete false, as it
// also is when the row exists but its calculation is null. A missing entity likewise counts as
// inactive, because the CASE falls to 0 on null.
TransportadoraTransbordo leTransportadoraTransbordo(qint64 transportadora, qint64 empresa)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4233*/ T.RAZAO_SOCIAL, T.PLACA_VEICULO, T.UF_PLACA,",
              "       CASE WHEN E.ATIVA = 1 THEN 1 ELSE 0 END ENTIDADE_ATIVA,",
              "       CASE WHEN F.ID_CALCULO_TRANSBORDO IS NULL THEN 0 ELSE 1 END METODO_FRETE",
              "  FROM KORVA_VEN.TRANSPORTADORA T",
              "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE",
              "  LEFT JOIN KORVA_VEN.TRANSPORTADORA_FRETE_VENDA F",
              "         ON F.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA",
              " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"});
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setAsLargeInt(transportadora);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(empresa);
    q.open();
    TransportadoraTransbordo t;
    if (q.isEmpty()) {
        // An unknown carrier has no freight method either.
        return t;
    }
    t.found = true;
    t.razaoSocial = q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    t.placa = q.fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
    t.uf = q.fieldByName(QStringLiteral("UF_PLACA")).asString();
    t.entidadeAtiva = q.fieldByName(QStringLiteral("ENTIDADE_ATIVA")).asInteger() == 1;
    t.metodoFrete = q.fieldByName(QStringLiteral("METODO_FRETE")).asInteger() == 1;
    return t;
}

VeiculoTransbordo leVeiculoTransbordo(qint64 veiculo)
{
    // One read: the vehicle, its crew row and which of the row's codes are employees.
    db::Query q;
    // The one-row subselect X carries the typed code, and the rest is left-joined to it, so a row
    // comes back even for an unknown vehicle and the fields can be read without an isEmpty() test.
    // Crew codes are taken from the employee table, so a code that names no employee becomes 0
    // while LINHA stays 1. PLACA_TRIPULACAO is filled with or without a crew row: ABC-1234 gives
    // "ABC 1234".
    q.setSql({"SELECT /*PRG # 4233*/ SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(X.CODIGO), 1, 30) DESCRICAO,",
              "       E.NUMERO_PLACA, E.UF_PLACA, REPLACE(E.NUMERO_PLACA, '-', ' ') PLACA_TRIPULACAO,",
              "       CASE WHEN PE.CODIGO_EQUIPAMENTO IS NULL THEN 0 ELSE 1 END LINHA,",
              "       COALESCE(M.CODIGO_FUNCIONARIO, 0) MOTORISTA, COALESCE(D.CODIGO_FUNCIONARIO, 0) ENTREGADOR",
              "  FROM (SELECT CAST(:CODIGO_VEICULO AS NUMERIC) CODIGO) X",
              "  LEFT JOIN KORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = X.CODIGO",
              "  LEFT JOIN KORVA_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = X.CODIGO",
              "  LEFT JOIN KORVA_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA",
              "  LEFT JOIN KORVA_RH.FUNCIONARIO D ON D.CODIGO_FUNCIONARIO = PE.CODIGO_ENTREGADOR"});
    q.paramByName(QStringLiteral("CODIGO_VEICULO")).setAsLargeInt(veiculo);
    q.open();
    VeiculoTransbordo v;
    v.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    v.placa = q.fieldByName(QStringLiteral("NUMERO_PLACA")).asString();
    v.uf = q.fieldByName(QStringLiteral("UF_PLACA")).asString();
    v.placaTripulacao = q.fieldByName(QStringLiteral("PLACA_TRIPULACAO")).asString();
    v.linha = q.fieldByName(QStringLiteral("LINHA")).asInteger() == 1;
    v.motorista = q.fieldByName(QStringLiteral("MOTORISTA")).asLargeInt();
    v.entregador = q.fieldByName(QStringLiteral("ENTREGADOR")).asLargeInt();
    return v;
}

// The inner join drops an employee without an entity, so a single emptiness test covers unknown,
// unlinked and inactive alike.
bool funcionarioAtivo(qint64 codigo)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4233*/ 1 FROM KORVA_RH.FUNCIONARIO F",
              "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
              " WHERE F.CODIGO_FUNCIONARIO = :CODIGO AND E.ATIVA = 1"});
    q.paramByName(QStringLiteral("CODIGO")).setAsLargeInt(codigo);
    q.open();
    return !q.isEmpty();
}

} // namespace korva::manifests::transbordo
