/*
 * Answers the questions of the save chain's last steps from the database and performs its one
 * delete. Each lookup opens a query of its own, binds the order's values by name and hands back a
 * flag, a small struct or an optional, so the steps never touch a result set. The commercial
 * agreement differs: only its text is built here, and the caller binds and opens it, because the
 * list may supply a prepared query instead. The delete takes the caller's connection rather than
 * opening a query.
 */
#include "orders/detalhe/pedido_chain_final_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {

db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }
// Counts and switches are read through this, so a null becomes 0.
int inteiro(const db::Value& v) { return v.isNull() ? 0 : v.toInt(); }

} // namespace

// One pass gives both answers: all sections of the client, and through FILTER those equal to the
// order's. For a client with 3 sections and an order with one of them the result is 3 and true. A
// null section equals nothing, so it gives 3 and false.
SecoesCliente secoesCliente(const db::Value& cliente, const db::Value& secao)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ COUNT(*) QUANTIDADE,",
              "       COUNT(*) FILTER (WHERE S.ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL) DA_SECAO",
              "  FROM KORVA_VEN.SECAO_COMERCIAL_CLIENTE S",
              " WHERE S.CODIGO_CLIENTE = :CODIGO_CLIENTE"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(cliente);
    q.paramByName(QStringLiteral("ID_SECAO_COMERCIAL")).setValue(secao);
    q.open();
    // An aggregate without GROUP BY returns one row even for a client without sections, hence no
    // isEmpty test.
    return {inteiro(f(q, "QUANTIDADE")), inteiro(f(q, "DA_SECAO")) > 0};
}

// An unknown or null category finds no row and returns both switches as 0, so the steps that
// depend on them do nothing.
ChavesCategoria chavesCategoria(const db::Value& categoria)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ COALESCE(CP.VALIDA_SUFRAMA, 0) VALIDA_SUFRAMA,",
              "       COALESCE(CP.VENDA_EXPORTACAO_INDIRETA, 0) VENDA_EXPORTACAO_INDIRETA",
              "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"});
    q.paramByName(QStringLiteral("CATEGORIA")).setValue(categoria);
    q.open();
    if (q.isEmpty())
        return {};
    return {inteiro(f(q, "VALIDA_SUFRAMA")), inteiro(f(q, "VENDA_EXPORTACAO_INDIRETA"))};
}

// An empty optional means the client was not found; a client without a registration comes back
// with an empty number. The date stays a db::Value so that the caller can tell a null from a date.
std::optional<Suframa> suframaCliente(const db::Value& cliente)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA FROM KORVA_FIN.CLIENTE C",
              " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(cliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Suframa{f(q, "SUFRAMA").toString().trimmed(), f(q, "DATA_VALIDADE_SUFRAMA")};
}

// Both counts go from the order's items to their grouping, and the second on to the invoices of
// the grouping's own order (DP.SEQUENCIAL_PEDIDO), not of the order asked about. The LEFT JOIN
// keeps a grouping without an invoice; COALESCE turns its null situation into 'X', so it counts,
// while a cancelled invoice ('C') does not.
Agrupamento agrupamento(const db::Value& sequencialPedido)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/",
              "       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
              "          JOIN KORVA_VEN.DISTRIBUICAO_PEDIDO DP ON DP.ID_DISTRIBUICAO_PEDIDO = IDP.ID_DISTRIBUICAO_PEDIDO",
              "         WHERE IDP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) TEM_DISTRIBUICAO,",
              "       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
              "          JOIN KORVA_VEN.DISTRIBUICAO_PEDIDO DP ON DP.ID_DISTRIBUICAO_PEDIDO = IDP.ID_DISTRIBUICAO_PEDIDO",
              "          LEFT JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = DP.SEQUENCIAL_PEDIDO",
              "         WHERE IDP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
              "           AND COALESCE(NS.SITUACAO, 'X') <> 'C') TEM_NOTA"});
    // The parameter stands in both subselects and is bound once by name.
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.open();
    return {f(q, "TEM_DISTRIBUICAO").toInt64(), f(q, "TEM_NOTA").toInt64()};
}

// The inner joins require an outgoing invoice and its electronic record, matched on both keys; an
// order lacking either gives an empty optional. With several invoices the lowest
// SEQUENCIAL_NOTA_SAIDA decides.
std::optional<NotaTransmitida> notaTransmitida(const db::Value& sequencialPedido)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ P.SITUACAO SITUACAO_PEDIDO, NF.SITUACAO SITUACAO_NFE",
              "  FROM KORVA_VEN.PEDIDO P",
              "  JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
              "  JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA",
              "                              AND NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL",
              " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
              " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Trimmed because the caller compares with single letters, which padding would defeat.
    return NotaTransmitida{f(q, "SITUACAO_PEDIDO").toString().trimmed(), f(q, "SITUACAO_NFE").toString().trimmed()};
}

// A null port matches no row and returns false, so the caller tests for null first.
bool portoExiste(const db::Value& porto)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ 1 FROM KORVA_VEN.PORTO P WHERE P.SEQUENCIAL_PORTO = :SEQUENCIAL_PORTO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_PORTO")).setValue(porto);
    q.open();
    return !q.isEmpty();
}

// In these filters a null column of the agreement fits any order, while a null on the order fits
// only agreements that leave that column null. The section is stricter: for section 5 an agreement
// without a section does not match; only 0 lifts the filter.
QStringList acordoComercial()
{
    // The same filters for own and chain agreements; a chain agreement names a store of the
    // chain whose head office is the order's client's.
    const QString comum = QStringLiteral(
        "   AND (D.CODIGO_EMPRESA IS NULL OR D.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
        "   AND (D.CODIGO_REPRESENTANTE IS NULL OR D.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)\n"
        "   AND (D.SEQUENCIAL_ESPECIE_COBRANCA IS NULL OR D.SEQUENCIAL_ESPECIE_COBRANCA = :SEQ_ESPECIE_COBRANCA)\n"
        "   AND (D.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR D.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQ_CONDICAO_PAGAMENTO)\n"
        "   AND (COALESCE(D.ID_SECAO_COMERCIAL, 0) = :ID_SECAO_COMERCIAL OR :ID_SECAO_COMERCIAL = 0)");
    // Both CASEs test the same column, so value and addition come from the same kind of discount.
    // A financial discount of 2 with an addition of 1 gives 2 and 1; with a financial discount of
    // 0 and an instruction discount of 3, the result is 3 and the instruction's addition.
    const QString colunas = QStringLiteral(
        "SELECT D.REDE, D.CODIGO_EMPRESA, D.CODIGO_CLIENTE, D.CODIGO_REPRESENTANTE, D.SEQUENCIAL_ESPECIE_COBRANCA,\n"
        "       D.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "       CASE WHEN COALESCE(D.DESCONTO_FINANCEIRO, 0) > 0 THEN COALESCE(D.DESCONTO_FINANCEIRO, 0)\n"
        "            ELSE COALESCE(D.DESCONTO_INSTRUCAO, 0) END CONDICAO_DESCONTO_VALOR,\n"
        "       CASE WHEN COALESCE(D.DESCONTO_FINANCEIRO, 0) > 0 THEN COALESCE(D.DESCONTO_FINANCEIRO_ACRESCIDO, 0)\n"
        "            ELSE COALESCE(D.DESCONTO_INSTRUCAO_ACRESCIDO, 0) END CONDICAO_DESCONTO_ACRESCER\n");
    // The first half takes agreements with REDE = 0. The second takes those whose client has the
    // CGC that the order's client holds as CGC_MATRIZ; a client without one gets none. The shared
    // filters begin with AND, so each half must end in an open WHERE. REDE sorts first, which puts
    // own agreements ahead of the chain's.
    return {QStringLiteral("SELECT /*PRG#263*/ X.* FROM ("),
            colunas + QStringLiteral("  FROM KORVA_VEN.CONDICAO_DESCONTO D\n"
                                     " WHERE D.REDE = 0\n"
                                     "   AND (D.CODIGO_CLIENTE IS NULL OR D.CODIGO_CLIENTE = :CODIGO_CLIENTE)\n")
                + comum,
            QStringLiteral("UNION"),
            colunas + QStringLiteral("  FROM KORVA_VEN.CONDICAO_DESCONTO D\n"
                                     "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE\n"
                                     " WHERE D.REDE = 1 AND D.INCLUIR_REDE = 1\n"
                                     "   AND C.CGC = (SELECT CM.CGC_MATRIZ FROM KORVA_FIN.CLIENTE CM\n"
                                     "                 WHERE CM.CODIGO_CLIENTE = :CODIGO_CLIENTE)\n")
                + comum,
            QStringLiteral(") X"),
            QStringLiteral("/* Clausula ORDER BY */"),
            QStringLiteral(" ORDER BY X.REDE, X.CODIGO_EMPRESA DESC NULLS FIRST, X.CODIGO_CLIENTE DESC NULLS FIRST,"),
            QStringLiteral("          X.CODIGO_REPRESENTANTE DESC NULLS FIRST, X.SEQUENCIAL_ESPECIE_COBRANCA DESC NULLS FIRST,"),
            QStringLiteral("          X.SEQUENCIAL_CONDICAO_PAGAMENTO DESC NULLS FIRST")};
}

// The distribution rows hang on the items, not on the order, so the items are looked up in the
// subselect. An order without items deletes nothing.
void excluiDistribuicaoRede(db::Database& conexao, const db::Value& sequencialPedido)
{
    conexao.exec(QStringLiteral("DELETE /*PRG#263*/ FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE\n"
                                " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO I\n"
                                "                                   WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"),
                 db::Params{{QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido}});
}

} // namespace korva::orders::detalhe::sql
