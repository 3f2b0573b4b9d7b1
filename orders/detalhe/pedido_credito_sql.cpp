/*
 * Builds the SQL for the client's credit and discount data and, for four of the statements, also
 * runs it and turns the row into plain values. The two credit views share their opening columns
 * and closing joins through helpers and differ in where the figures come from: functions called
 * for the client, or the newest stored history row. The functions returning a QStringList touch no
 * connection; their caller binds the parameters and opens the query. The others open their own
 * query, and the history refresh also handles the transaction on the connection it is given. No
 * state is kept between calls.
 */
#include "orders/detalhe/pedido_credito_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {

// The value of one item as the credit figures count it: dispatched items on what was
// dispatched or weighed, the others on the ordered quantity; unit items of products sold by
// the kilo on their net weight. `kg` tells a product sold by the kilo.
QString valorItem(const QString& kg)
{
    return QStringLiteral(
               "COALESCE(CASE WHEN COALESCE(I.EXPEDIDO, 0) = 1 THEN"
               "   CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND %1"
               "          THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_LIQUIDO) * I.VALOR_UNITARIO"
               "        WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"
               "          THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO"
               "        ELSE COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO END"
               " ELSE"
               "   CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND %1 THEN I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO"
               "        ELSE I.QUANTIDADE * I.VALOR_UNITARIO END END, 0)")
        .arg(kg);
}

// Opening of both credit views. The last line ends in a comma, so the caller has to append at
// least one more column before its FROM. The head office's limit comes from a subquery on
// CGC_MATRIZ and becomes 0 when there is no head office, which limitePorPedido reads as no limit.
QStringList colunasCliente()
{
    // TRANSLATE with an empty third argument position for '-' and '/' is avoided by reading the
    // result as plain text: the state registration is compared without punctuation, trimmed and in
    // upper case.
    return {"SELECT /*PRG#270*/ UPPER(TRIM(TRANSLATE(C.INSCRICAO_ESTADUAL, '.-/', ''))) INSCRICAO_ESTADUAL,",
            "       C.UF, C.TIPO_PESSOA, C.CODIGO_CLIENTE, C.FORMA_ANALISE_CREDITO, SC.DESCRICAO DESCRICAO_SITUACAO,",
            "       C.BLOQUEIO_LIMITE BLOQUEIO_LIMITE_CLIENTE, COALESCE(C.LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO,",
            "       COALESCE((SELECT M.LIMITE_PEDIDO FROM KORVA_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ LIMIT 1), 0)",
            "         VALOR_LIMITE_PEDIDO_REDE,",
            "       SUBSTR(KORVA_VEN.PKG_PEDIDO_VENCIMENTO_TITULOS(CAST(:DATA_ENTREGA AS TIMESTAMP),",
            "              :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_EMPRESA), 1, 100) VENCIMENTOS,"};
}

// Closing of both credit views; it ends with the WHERE, so it has to be appended last, after a
// FROM that names the client table C. The LEFT JOINs keep the client's row when its situation or
// the order's category is not found; CAT.TOLERANCIA is then null, and the views count it as 0.
QStringList juncoesCliente()
{
    return {"  LEFT JOIN KORVA_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE",
            "  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO",
            " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"};
}

} // namespace

// Credit view from the live functions. The available value is the credit plus the category's
// tolerance in percent, less the debit and the pending orders: credit 1000, tolerance 10, debit
// 300 and pending 200 give 1000 + 100 - 300 - 200 = 600. As there is no history to be out of date,
// the update situation is a constant 1 with a blank note.
QStringList creditoCliente()
{
    QStringList s = colunasCliente();
    s << "       X.CREDITO VALOR_CREDITO_TOTAL,"
      << "       COALESCE(X.CREDITO, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100 VALOR_TOLERANCIA_CTG,"
      << "       X.DEBITO VALOR_DEBITO_FINANCEIRO,"
      << "       X.PENDENTES VALOR_DEBITO_PEDIDOS_PENDENTES, X.PENDENTES VALOR_DEBITO_PED_EXIBICAO,"
      << "       COALESCE(X.DEBITO, 0) + COALESCE(X.PENDENTES, 0) VALOR_DEBITO_TOTAL,"
      << "       COALESCE(X.CREDITO, 0) + COALESCE(X.CREDITO, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100"
      << "         - COALESCE(X.DEBITO, 0) - COALESCE(X.PENDENTES, 0) VALOR_DISPONIVEL,"
      << "       COALESCE(X.CREDITO, 0) + COALESCE(X.CREDITO, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100"
      << "         - COALESCE(X.DEBITO, 0) - COALESCE(X.PENDENTES, 0) VALOR_DISPONIVEL_EXIBICAO,"
      << "       ' ' OBSERVACAO_ATUALIZACAO, 1 SITUACAO_ATUALIZACAO"
      << "  FROM KORVA_FIN.CLIENTE C"
      << "  CROSS JOIN LATERAL (SELECT KORVA_FIN.PKG_CLIENTE_LIMITE_CREDITO(C.CODIGO_CLIENTE) CREDITO,"
      << "                             KORVA_FIN.PKG_CLIENTE_VALOR_DEBITO(C.CODIGO_CLIENTE) DEBITO,"
      << "                             KORVA_FIN.PKG_CLIENTE_PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) PENDENTES) X";
    // The joins go after the lateral X, since they carry the WHERE that ends the statement.
    s << juncoesCliente();
    return s;
}

// Credit view from the stored history, with the same column names as creditoCliente so that a
// reader can take either. The newest history row is taken, and the higher id decides between equal
// dates. ON TRUE keeps the client's row without any history: the figures are then 0, the situation
// is 0 and the note says the limit is out of date.
QStringList creditoClienteRpl()
{
    // PV sums without GROUP BY, so it gives exactly one row, even for a null order or one of
    // another client; its value is then 0 and the CROSS JOIN cannot drop the client.
    QStringList s = colunasCliente();
    s << "       COALESCE(H.VALOR_CREDITO_TOTAL, 0) VALOR_CREDITO_TOTAL,"
      << "       COALESCE(H.VALOR_CREDITO_TOTAL, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100 VALOR_TOLERANCIA_CTG,"
      << "       COALESCE(H.VALOR_DEBITO_FINANCEIRO, 0) VALOR_DEBITO_FINANCEIRO,"
      << "       COALESCE(H.VALOR_DEBITO_PEDIDOS_PENDENTES, 0) VALOR_DEBITO_PEDIDOS_PENDENTES,"
      << "       COALESCE(H.VALOR_DEBITO_PEDIDOS_PENDENTES, 0) VALOR_DEBITO_PED_EXIBICAO,"
      << "       COALESCE(H.VALOR_DEBITO_TOTAL, 0) - PV.VALOR VALOR_DEBITO_TOTAL,"
      << "       COALESCE(H.VALOR_DISPONIVEL, 0) + COALESCE(H.VALOR_CREDITO_TOTAL, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100"
      << "         VALOR_DISPONIVEL,"
      << "       COALESCE(H.VALOR_DISPONIVEL, 0) + COALESCE(H.VALOR_CREDITO_TOTAL, 0) * COALESCE(CAT.TOLERANCIA, 0) / 100"
      << "         VALOR_DISPONIVEL_EXIBICAO,"
      << "       CASE WHEN H.ID_HISTORICO_LIMITE_CREDITO IS NULL THEN 'LIMITE DESATUALIZADO!!!'"
      << "            ELSE H.OBSERVACAO_ATUALIZACAO END OBSERVACAO_ATUALIZACAO,"
      << "       COALESCE(H.SITUACAO_ATUALIZACAO, 0) SITUACAO_ATUALIZACAO"
      << "  FROM KORVA_FIN.CLIENTE C"
      << "  LEFT JOIN LATERAL (SELECT * FROM KORVA_VEN.HISTORICO_LIMITE_CREDITO_RPL HL"
      << "                      WHERE HL.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
      << "                      ORDER BY HL.DATA_ATUALIZACAO DESC, HL.ID_HISTORICO_LIMITE_CREDITO DESC LIMIT 1) H ON TRUE"
      << "  CROSS JOIN LATERAL (SELECT COALESCE(SUM(" + valorItem(QStringLiteral("PR.CODIGO_UNIDADE_MEDIDA = 'KG'")) + "), 0) VALOR"
      << "                       FROM KORVA_VEN.PEDIDO P"
      << "                       JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
      << "                       JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
      << "                      WHERE P.SEQUENCIAL_PEDIDO = CAST(:SEQUENCIAL_PEDIDO AS DOUBLE PRECISION)"
      << "                        AND P.CODIGO_CLIENTE = C.CODIGO_CLIENTE) PV";
    s << juncoesCliente();
    return s;
}

// The three OR arms choose whose orders count. With LIMITE_REDE null, 0 or below it is the client
// alone; above 0 it is the clients sharing its CGC_MATRIZ plus the head office itself. The order
// being viewed is left out, because ultrapassouLimiteDia adds its total separately, and so are
// orders in situation 'C'. The date range is half open and starts at the parameter's own time, so
// it needs midnight to cover a calendar day.
QStringList pedidosDia()
{
    // Each item is rounded before the sum: two items of 3.336 give 3.34 + 3.34 = 6.68, not 6.67.
    // The kilo test here looks at the weight unit first and falls back to the unit of measure,
    // unlike the one in creditoClienteRpl.
    return {"SELECT /*PRG#270*/ COALESCE(SUM(ROUND(" + valorItem(QStringLiteral(
                "COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'")) + ", 2)), 0) VALOR_TOTAL",
            "  FROM KORVA_FIN.CLIENTE ESTE",
            "  JOIN KORVA_FIN.CLIENTE C ON (COALESCE(:LIMITE_REDE, 0) <= 0 AND C.CODIGO_CLIENTE = ESTE.CODIGO_CLIENTE)",
            "                           OR (:LIMITE_REDE > 0 AND C.CGC_MATRIZ = ESTE.CGC_MATRIZ AND C.CGC <> C.CGC_MATRIZ)",
            "                           OR (:LIMITE_REDE > 0 AND C.CGC = ESTE.CGC_MATRIZ)",
            "  JOIN KORVA_VEN.PEDIDO P ON P.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
            "                         AND P.DATA_EMISSAO >= CAST(:P_DATA_EMISSAO AS TIMESTAMP)",
            "                         AND P.DATA_EMISSAO < CAST(:P_DATA_EMISSAO AS TIMESTAMP) + INTERVAL '1 day'",
            "  JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
            "  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
            " WHERE ESTE.CODIGO_CLIENTE = :P_CODIGO_CLIENTE",
            "   AND P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO",
            "   AND P.SITUACAO <> 'C'"};
}

// The count feeds condicaoPagamentoLiberada. An order without items, or a null key, which matches
// no row, gives 0.
double quantidadeItensPedido(const db::Value& sequencialPedido)
{
    db::Query q;
    q.setSql({"select /*PRG#4189*/ count(1) QTD_ITENS", "  from KORVA_VEN.ITEM_PEDIDO", " where SEQUENCIAL_PEDIDO = :PEDIDO"});
    q.paramByName(QStringLiteral("PEDIDO")).setValue(sequencialPedido);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

// One attempt for atualizaHistoricoCredito, which repeats it while the answer is not 1 or an
// exception comes out. The commit also ends a transaction the caller had already opened on this
// connection, including its pending work.
int atualizaHistCreditoCliente(db::Database& conexao, const db::Value& codigoCliente, const db::Value& empresaLocal)
{
    if (!conexao.inTransaction())
        conexao.startTransaction();
    // The query lives inside the try block, so on an exception it is destroyed before the handler
    // rolls back.
    try {
        db::Query q(conexao);
        q.setSql({"SELECT /*PRG#270*/ KORVA_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:P_CODIGO_CLIENTE, :P_ATUALIZOU,",
                  "       :P_EMPRESA_LOCAL) P_ATUALIZOU"});
        q.paramByName(QStringLiteral("P_CODIGO_CLIENTE")).setValue(codigoCliente);
        q.paramByName(QStringLiteral("P_ATUALIZOU")).setAsInteger(0);
        q.paramByName(QStringLiteral("P_EMPRESA_LOCAL")).setValue(empresaLocal);
        q.open();
        // A null answer counts as 0, not updated, so the caller goes on to its next attempt.
        const int atualizou = q.field(0).isNull() ? 0 : q.field(0).asInteger();
        q.close();
        conexao.commit();
        return atualizou;
    } catch (...) {
        // A failed commit may already have ended the transaction, hence the test before the
        // rollback. The exception is passed on because the retry loop waits between attempts only
        // when one raises.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

// The inner join needs both the company's parameters and the user's permission row; if either is
// absent the result is empty and the button stays hidden and disabled. Visibility comes from the
// company, enabling from the user, and in both just the value 1 counts as yes.
BotaoSolicitaCredito validaBotaoSolicitaCredito()
{
    db::Query q;
    // the session's current company (PKG_KORVA.Get_Empresa) read in the same round trip
    q.setSql({"SELECT /*PRG#270*/ P.ATIVAR_CONTROLE_ANALI_CREDITO, PAC.SOLICITAR_CREDITO",
              "  FROM KORVA_VEN.PARAMETROS P",
              "  JOIN KORVA_VEN.PERMISSAO_ANALISE_CREDITO PAC ON PAC.USUARIO = KORVA.USUARIO()",
              " WHERE P.CODIGO_EMPRESA = KORVA.PKG_KORVA_GET_EMPRESA()",
              " LIMIT 1"});
    q.open();
    BotaoSolicitaCredito b;
    if (q.isEmpty())
        return b;
    b.visivel = q.field(0).asInteger() == 1;
    b.habilitado = q.field(1).asInteger() == 1;
    return b;
}

// Reads rights, agreed values and limits in one row for visualizaDescontos. The six discount
// functions take the same five arguments, so their list is written once and each name is bound
// once below. An empty result is told apart from a row of zeros by returning nullopt.
std::optional<LinhaDesconto> linhaDesconto(const ChavesDesconto& k)
{
    db::Query q;
    const QString args = QStringLiteral("(:CODIGO_EMPRESA, :CODIGO_REPRESENTANTE, :CODIGO_CLIENTE, :ESPECIE_COBRANCA, "
                                        ":CONDICAO_PAGAMENTO)");
    q.setSql({"SELECT /*PRG#270*/ R.DESCONTO_PROMOCIONAL, R.DESCONTO_CONCEDIDO, R.DESCONTO_ESPECIAL,",
              "       C.PERMITIR_DESCONTO_ESPECIAL CLIENTE_PERMITE_ESPECIAL,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_PROMOCIONAL" + args + " VALOR_DESCONTO_PROMOCIONAL,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_ESPECIAL" + args + " VALOR_DESCONTO_ESPECIAL,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_FINANCEIRO" + args + " DESCONTO_FINANCEIRO,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_PROMOCIONAL_ATE" + args + " DESCONTO_PROMOCIONAL_ATE,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_ESPECIAL_ATE" + args + " DESCONTO_ESPECIAL_ATE,",
              "       KORVA_VEN.PKG_CONDICAO_DESCONTO_DESCONTO_FINANCEIRO_ATE" + args + " DESCONTO_FINANCEIRO_ATE,",
              "       C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,",
              "       (SELECT MAX(IGI.DESCONTO_SUFRAMA) FROM KORVA_VEN.ITEM_GRUPO_ICMS IGI",
              "         WHERE IGI.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO",
              "           AND IGI.DESTINO = E.CODIGO_REGIAO_UF) ALIQUOTA_SUFRAMA",
              "  FROM KORVA_FIN.REPRESENTANTE R, KORVA_FIN.CLIENTE C, KORVA_MAT.ESTADO E",
              " WHERE R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
              "   AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE",
              "   AND E.UF = C.UF"});
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(k.empresa);
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(k.representante);
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(k.cliente);
    q.paramByName(QStringLiteral("ESPECIE_COBRANCA")).setValue(k.especie);
    q.paramByName(QStringLiteral("CONDICAO_PAGAMENTO")).setValue(k.condicao);
    q.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(k.categoria);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Both helpers read by column name, so the SELECT's order may change but its aliases may not.
    auto i = [&q](const char* n) { return q.fieldByName(QString::fromLatin1(n)).asInteger(); };
    auto d = [&q](const char* n) { return q.fieldByName(QString::fromLatin1(n)).asFloat(); };
    LinhaDesconto l;
    // The first three are the representative's rights, while the similarly named VALOR_ columns
    // hold the agreed discounts; swapping the names would still compile.
    l.descontoPromocional = i("DESCONTO_PROMOCIONAL");
    l.descontoConcedido = i("DESCONTO_CONCEDIDO");
    l.descontoEspecial = i("DESCONTO_ESPECIAL");
    l.clientePermiteEspecial = i("CLIENTE_PERMITE_ESPECIAL");
    l.valorPromocional = d("VALOR_DESCONTO_PROMOCIONAL");
    l.valorEspecial = d("VALOR_DESCONTO_ESPECIAL");
    l.valorFinanceiro = d("DESCONTO_FINANCEIRO");
    l.promocionalAte = d("DESCONTO_PROMOCIONAL_ATE");
    l.especialAte = d("DESCONTO_ESPECIAL_ATE");
    l.financeiroAte = d("DESCONTO_FINANCEIRO_ATE");
    // Kept as db::Value, not converted, so that a missing registration or validity date stays
    // distinguishable from an empty or zero one.
    l.suframa = q.fieldByName(QStringLiteral("SUFRAMA")).value();
    l.dataValidadeSuframa = q.fieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA")).value();
    l.aliquotaSuframa = d("ALIQUOTA_SUFRAMA");
    return l;
}

} // namespace korva::orders::detalhe::sql

namespace korva::orders::detalhe::sql {

// An entity may have several clients; the lowest CODIGO_CLIENTE is taken, which keeps the choice
// stable between runs. TEM_SECAO is a count, so it can exceed 1 and should be tested against 0.
QStringList clientePedido()
{
    return {"SELECT /*PRG#270*/ C.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE, C.UF,",
            "       KORVA_FIN.PKG_CLIENTE_RETORNA_NOME_CLIENTE(C.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME,",
            "       C.EXIGE_INF_PEDIDO_COMPRA_XML, C.SEQUENCIAL_REGIAO_VENDA,",
            "       (SELECT COUNT(*) FROM KORVA_VEN.SECAO_COMERCIAL_CLIENTE S WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,",
            "       COALESCE(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ",
            "  FROM KORVA_FIN.CLIENTE C",
            " WHERE C.ID_ENTIDADE = :CODIGO_ENTIDADE",
            " ORDER BY C.CODIGO_CLIENTE LIMIT 1"};
}

// The parameter serves as key and as gate: with 2 the logo of type 2 is returned, while 1 or null
// gives no row even if that type exists.
QStringList logoAnaliseCredito()
{
    return {"SELECT /*PRG#270*/ T.SUPPLIER_LOGOTIPO FROM KORVA_FIN.TIPO_ANALISE_CREDITO T",
            " WHERE T.ID_TIPO_ANALISE_CREDITO = :FORMA_ANALISE_CREDITO AND :FORMA_ANALISE_CREDITO = 2"};
}

} // namespace korva::orders::detalhe::sql
