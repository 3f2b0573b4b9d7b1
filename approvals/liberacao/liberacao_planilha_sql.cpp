/*
 * Builds the SQL texts behind the release grid: the grid query, the save and delete of a row, the
 * lookups and searches for its header, and the upkeep of the default product list. Nothing runs
 * here; a caller takes a text, binds its named parameters and executes it, except that two
 * searches carry their values inside the text. The grid query and the delete share one match,
 * kCasa, so the releases shown for a header and those removed from it follow the same keys and
 * dates.
 */
#include "approvals/liberacao/liberacao_planilha_sql.h"
#include "approvals/sql_texto.h"

namespace korva::approvals::sql {

namespace {

// A release of the header whose validity holds both chosen dates.
const char* kCasa =
    "LP.CODIGO_EMPRESA = :empresa AND LP.CODIGO_REPRESENTANTE = :representante AND LP.CODIGO_CLIENTE = :cliente\n"
    "           AND LP.SEQUENCIAL_TABELA_PRECO = :tabela AND COALESCE(LP.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :condicao_pagamento\n"
    "           AND :data_vencimento BETWEEN LP.DATA_VENCIMENTO AND COALESCE(LP.DATA_VENCIMENTO_FINAL, LP.DATA_VENCIMENTO)\n"
    "           AND :data_vencimento_final BETWEEN LP.DATA_VENCIMENTO AND COALESCE(LP.DATA_VENCIMENTO_FINAL, LP.DATA_VENCIMENTO)";

// Numeric sort key taken from the product code, so that 9 comes before 10, which text order would
// reverse. NULLIF turns an empty result into null because casting '' to numeric is an error in
// PostgreSQL; such products sort last.
QString ordem() { return QStringLiteral("CAST(NULLIF(SUBSTR(KORVA.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50), '') AS numeric)"); }

} // namespace

QStringList empresasPlanilha()
{
    // FM09 pads the code to two digits, so company 3 reads "(03) ..." and text order follows the
    // number for one- and two-digit codes. The row 0 is added after the permission filter and is
    // therefore there even for a user with no permitted company.
    return lines(QStringLiteral(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM (\n"
        "SELECT E.CODIGO_EMPRESA, CONCAT('(', TO_CHAR(E.CODIGO_EMPRESA, 'FM09'), ') ', E.RAZAO_SOCIAL) RAZAO_SOCIAL\n"
        "  FROM KORVA_FIS.EMPRESA E\n"
        " WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
        "UNION ALL\n"
        "SELECT 0, '<Todas>') EMPRESAS\n"
        " ORDER BY 2"));
}

QStringList produtosPlanilha()
{
    // The same match goes into all three branches below; the middle one negates it with NOT
    // EXISTS.
    const QString casa = QString::fromLatin1(kCasa);
    // Template for the two branches that read releases: %1 is the sort key, %2 the PADRAO mark, %3
    // the header match and %4 either nothing or NOT before the test for the default list. Several
    // matching releases of one product fold into one row with the lowest prices and the highest
    // commission: 10.00 with 2% and 9.50 with 3% show as 9.50 and 3%. Releases that differ in
    // VENDA_LIBERADA stay on separate rows, because that value is grouped.
    const QString agrupado = QStringLiteral(
        "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, %1 ORDEM, P.DESCRICAO,\n"
        "       MIN(LP.PRECO_ANTERIOR) PRECO_ANTERIOR, MIN(LP.PRECO_LIBERADO) PRECO_LIBERADO,\n"
        "       MAX(LP.ALTERA_COMISSAO) ALTERA_COMISSAO, MAX(LP.COMISSAO) COMISSAO,\n"
        "       MAX(LP.PESO_MINIMO_LIBERACAO) PESO_MINIMO_LIBERACAO, LP.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "       COALESCE(LP.VENDA_LIBERADA, 0) VENDA_LIBERADA, %2 PADRAO\n"
        "  FROM KORVA_VEN.LIBERACAO_PRECO LP\n"
        "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
        " WHERE %3\n"
        "   AND %4 EXISTS (SELECT 1 FROM KORVA_VEN.LIBERACAO_PRECO_PRODUTO LPP WHERE LPP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)\n"
        " GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, LP.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "          COALESCE(LP.VENDA_LIBERADA, 0)\n");
    // The branches are default products with a release, default products without one, and released
    // products outside the default list. They exclude each other, so UNION ALL needs no removal of
    // duplicates. Columns are matched by position: a column added to one branch must be added at
    // the same place in the others. A product without a release gets its previous price from the
    // minimum price routine at :data_vencimento, and 0 as released price.
    return lines(QStringLiteral("SELECT /*PRG #6575*/ * FROM (\n")
                 + agrupado.arg(ordem(), QStringLiteral("1"), casa, QString())
                 + QStringLiteral(
                       "UNION ALL\n"
                       "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, %1 ORDEM, P.DESCRICAO,\n"
                       "       KORVA_VEN.PKG_TABELA_PRECO_PRECO_MINIMO(:tabela, P.SEQUENCIAL_PRODUTO, :empresa, :cliente,\n"
                       "           :condicao_pagamento, :data_vencimento, P.SEQUENCIAL_LINHA,\n"
                       "           (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :cliente),\n"
                       "           :representante) PRECO_ANTERIOR,\n"
                       "       0 PRECO_LIBERADO, 0 ALTERA_COMISSAO, 0 COMISSAO, 0 PESO_MINIMO_LIBERACAO,\n"
                       "       0 SEQUENCIAL_CONDICAO_PAGAMENTO, 0 VENDA_LIBERADA, 1 PADRAO\n"
                       "  FROM KORVA_VEN.LIBERACAO_PRECO_PRODUTO LPP\n"
                       "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LPP.SEQUENCIAL_PRODUTO\n"
                       " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.LIBERACAO_PRECO LP\n"
                       "                    WHERE LP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND %2)\n"
                       "UNION ALL\n")
                       .arg(ordem(), casa)
                 + agrupado.arg(ordem(), QStringLiteral("0"), casa, QStringLiteral("NOT"))
                 + QStringLiteral(") PRODUTOS\n ORDER BY ORDEM, CODIGO_PRODUTO"));
}

QString gravaLiberacaoPlanilha()
{
    // The arguments reach the routine by position, not by name, so their order here must stay that
    // of its signature. The save is a SELECT, and the routine does its work while that is
    // evaluated.
    return QStringLiteral(
        "SELECT KORVA_VEN.LIBERACAO_PRECO_PLANILHA_GRAVA(:ID, :CLIENTE, :EMPRESA, :REPRESENTANTE, :TABELA, :CONDICAO,\n"
        "       :PRODUTO, :PRECO_ANTERIOR, :PRECO_LIBERADO, :PESO, :DATA_INICIO, :DATA_FINAL, :COMISSAO, :ALTERA_COMISSAO,\n"
        "       :REDE, :VENDA_LIBERADA, :FORA_ALCADA)");
}

QString excluiLiberacaoPlanilha()
{
    // Removes every matching release of the product whole, not only the chosen days: one valid
    // from the 1st to the 31st goes when the dates are the 10th and the 20th, but stays when the
    // second date falls after the 31st. VENDA_LIBERADA is not tested, so both grid rows of a
    // product split by it lose their releases. Condition 0 matches releases stored without a
    // condition, while a parameter bound as null matches nothing.
    return QStringLiteral("DELETE FROM KORVA_VEN.LIBERACAO_PRECO LP\n WHERE LP.SEQUENCIAL_PRODUTO = :produto\n   AND ")
           + QString::fromLatin1(kCasa);
}

QStringList produtoPlanilha()
{
    // The cast to text lets TRIM accept a code bound as a number. If several products share the
    // code, the lowest sequence wins. The price call passes no representative, unlike the one in
    // the grid query.
    return lines(QStringLiteral(
        "SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO,\n"
        "       KORVA_VEN.PKG_TABELA_PRECO_PRECO_MINIMO(:tabela, P.SEQUENCIAL_PRODUTO, :empresa, :cliente, :condicao_pagamento,\n"
        "           :data_vencimento, P.SEQUENCIAL_LINHA,\n"
        "           (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :cliente)) PRECO_TABELA\n"
        "  FROM KORVA_VEN.PRODUTO P\n"
        " WHERE P.CODIGO_PRODUTO = TRIM(:CODIGO_PRODUTO::text)\n"
        " ORDER BY P.SEQUENCIAL_PRODUTO LIMIT 1"));
}

QStringList representantesCliente()
{
    // Returns entity codes, not representative codes, so the result suits a field that is keyed by
    // entity. A link counts only while both its exclusion date and its exclusion user are null.
    return lines(QStringLiteral(
        "SELECT DISTINCT E.CODIGO_ENTIDADE\n"
        "  FROM KORVA_FIN.CLIENTE_REPRESENTANTE CR\n"
        "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
        "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
        " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
        " ORDER BY E.CODIGO_ENTIDADE DESC"));
}

QStringList primeiraTabelaRepresentante()
{
    // Takes the representative code itself, not the entity code that representantesCliente
    // returns. COALESCE keeps tables whose CANCELADO is null; a plain comparison with 1 would drop
    // them.
    return lines(QStringLiteral(
        "SELECT T.NUMERO_TABELA\n"
        "  FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
        "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO\n"
        " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
        "   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND COALESCE(T.CANCELADO, 0) <> 1\n"
        " ORDER BY T.NUMERO_TABELA LIMIT 1"));
}

QStringList tabelaDoCliente()
{
    // Gives no row both when the client has no table and when that table is cancelled, so a caller
    // can't tell these apart. The company is not tested here.
    return lines(QStringLiteral(
        "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_PRECO,\n"
        "       COALESCE(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
        "  FROM KORVA_FIN.CLIENTE C\n"
        "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO\n"
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        "   AND COALESCE(T.CANCELADO, 0) <> 1"));
}

QStringList primeiraCondicaoCliente()
{
    // Client and condition are linked only through the credit situation; a client without one gets
    // no row. The lowest condition code is taken.
    return lines(QStringLiteral(
        "SELECT CP.CODIGO_CONDICAO_PAGAMENTO\n"
        "  FROM KORVA_FIN.CLIENTE C\n"
        "  JOIN KORVA_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "  JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        " ORDER BY CP.CODIGO_CONDICAO_PAGAMENTO LIMIT 1"));
}

QString pesquisaClientesComRepresentante()
{
    // DISTINCT is needed because a client with several live links would otherwise be listed once
    // for each. The order is by the second column, the trade name.
    return QStringLiteral(
        "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CGC \"CNPJ\"\n"
        "  FROM KORVA_FIN.CLIENTE_REPRESENTANTE CR\n"
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
        "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
        " WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
        " ORDER BY 2");
}

QString pesquisaRepresentantesDoCliente(const db::Value& codigoCliente)
{
    // The client code is written into the text by numero(), so there is no parameter left to bind
    // and the text must be built again for another client.
    return QStringLiteral(
               "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CGC \"CNPJ\"\n"
               "  FROM KORVA_FIN.CLIENTE_REPRESENTANTE CR\n"
               "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
               "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
               " WHERE CR.CODIGO_CLIENTE = %1\n"
               "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
               " ORDER BY 2")
        .arg(numero(codigoCliente));
}

QString pesquisaTabelasEmpresaRepresentante(const db::Value& empresa, const db::Value& codigoRepresentante)
{
    // Both values are filled in by a single arg call, so the second can't land in text brought in
    // by the first. A null CANCELADO counts as not cancelled.
    return QStringLiteral(
               "SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\"\n"
               "  FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
               "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO\n"
               " WHERE T.CODIGO_EMPRESA = %1 AND TR.CODIGO_REPRESENTANTE = %2\n"
               "   AND COALESCE(T.CANCELADO, 0) <> 1")
        .arg(numero(empresa), numero(codigoRepresentante));
}

QString pesquisaProdutosForaDoPadrao()
{
    // Offers just the products that insereProdutoPadrao can add without repeating an entry.
    return QStringLiteral(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"\n"
        "  FROM KORVA_VEN.PRODUTO P\n"
        " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.LIBERACAO_PRECO_PRODUTO LPP WHERE LPP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)");
}

QStringList produtosPadrao()
{
    // Uses the same sort key as the grid, so the default products keep the same relative order in
    // both places.
    return lines(QStringLiteral(
                     "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, %1 ORDEM\n"
                     "  FROM KORVA_VEN.LIBERACAO_PRECO_PRODUTO LPP\n"
                     "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LPP.SEQUENCIAL_PRODUTO\n"
                     " ORDER BY ORDEM, P.CODIGO_PRODUTO")
                     .arg(ordem()));
}

QString insereProdutoPadrao()
{
    // Inserting from a SELECT resolves the code to its sequence in one statement. An unknown code
    // inserts no row and raises no error, so only the affected row count tells. The code is
    // compared as bound, without the TRIM of produtoPlanilha.
    return QStringLiteral(
        "INSERT INTO KORVA_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO)\n"
        "SELECT nextval('korva_ven.sq_liberacao_preco_produto'), P.SEQUENCIAL_PRODUTO\n"
        "  FROM KORVA_VEN.PRODUTO P\n"
        " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
}

QString excluiProdutoPadrao()
{
    // Keyed by product rather than by the entry's own id, so it takes out each entry of that
    // product. Releases already given stay and move to the grid's last branch.
    return QStringLiteral("DELETE FROM KORVA_VEN.LIBERACAO_PRECO_PRODUTO WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
}

} // namespace korva::approvals::sql
