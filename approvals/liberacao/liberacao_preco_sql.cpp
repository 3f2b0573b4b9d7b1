/*
 * Builds the PostgreSQL text for listing, editing and pricing price releases, and for the lookups
 * that turn typed codes into internal keys. Nothing here runs a statement or keeps state.
 * Statements with named parameters leave as lines for the caller to bind, while the pesquisa
 * functions return one text with any key already written in by numero(). Entity codes resolve in
 * two steps: entidade() yields ID_ENTIDADE, which clienteDaEntidade() or representanteDaEntidade()
 * turns into the code the releases store. The check, the list and the search of payment conditions
 * share one FROM and WHERE, so they apply the same rule.
 */
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "approvals/sql_texto.h"

namespace korva::approvals::sql {

// The label replaces the plain name under the alias RAZAO_SOCIAL, and ORDER BY 2 sorts by it. Zero
// padding makes text order follow the code: company 3 gives "(03) ..." and sorts before "(12)
// ...". FM09 has room for two digits only, so a code of 100 or more prints as "##".
QStringList empresas()
{
    return lines(QStringLiteral(
        "SELECT E.CODIGO_EMPRESA, CONCAT('(', TO_CHAR(E.CODIGO_EMPRESA, 'FM09'), ') ', E.RAZAO_SOCIAL) RAZAO_SOCIAL\n"
        "  FROM KORVA_FIS.EMPRESA E\n"
        " WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
        " ORDER BY 2"));
}

// The flags are read without COALESCE, so a null reaches the caller as null. A company with no
// parameter row gives an empty result.
QStringList parametros()
{
    return lines(QStringLiteral(
        "SELECT P.CODIGO_EMPRESA, P.TABELA_PRECO_DESCENTRALIZADA, P.LIBERAR_PRECO_ACORDO_QTDE_NEG\n"
        "  FROM KORVA_VEN.PARAMETROS P\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
}

// COALESCE turns a null permission into 0, but it cannot make up a row: a database user with no
// FUNCIONARIO record gets an empty result, not a 0.
QStringList permissaoUsuario()
{
    return lines(QStringLiteral(
        "SELECT COALESCE(F.PERMITE_PREC_FORA_FX_LIBERACAO, 0) PERMITE_PREC_FORA_FX_LIBERACAO\n"
        "  FROM KORVA_RH.FUNCIONARIO F\n"
        " WHERE F.USERNAME = TRIM(KORVA.USUARIO())"));
}

// Both user names are trimmed before the comparison, so padding on either side does not hide a
// band. The key as second sort field keeps the order fixed when two bands share a minimum.
QStringList faixasUsuario()
{
    return lines(QStringLiteral(
        "SELECT F.PERCENTUAL_MINIMO, F.PERCENTUAL_MAXIMO, F.TIPO_FAIXA\n"
        "  FROM KORVA_VEN.FAIXA_LIBERACAO_PRECO F\n"
        "  JOIN KORVA_VEN.FAIXA_LIBERACAO_PRECO_USER U ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO\n"
        " WHERE TRIM(U.USUARIO) = TRIM(KORVA.USUARIO())\n"
        " ORDER BY F.PERCENTUAL_MINIMO, F.ID_FAIXA_LIBERACAO_PRECO"));
}

// Merging takes only the outer limits, so a gap between two bands of one TIPO_FAIXA disappears: 0
// to 5 and 10 to 15 come back as 0 to 15. Use faixasUsuario() where the separate bands matter.
// ORDER BY 1 sorts by the merged minimum.
QStringList faixasUsuarioMescladas()
{
    return lines(QStringLiteral(
        "SELECT MIN(F.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO, MAX(F.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO, F.TIPO_FAIXA\n"
        "  FROM KORVA_VEN.FAIXA_LIBERACAO_PRECO F\n"
        "  JOIN KORVA_VEN.FAIXA_LIBERACAO_PRECO_USER U ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO\n"
        " WHERE TRIM(U.USUARIO) = TRIM(KORVA.USUARIO())\n"
        " GROUP BY F.TIPO_FAIXA\n"
        " ORDER BY 1"));
}

// The inner joins drop a release whose table, client, representative or product is not found; the
// LEFT JOIN keeps one without a payment condition.
QStringList liberacoes()
{
    // Prices and due date are selected twice, once under a display title and once under the stored
    // name. The outer ORDER BY needs DATA_VENCIMENTO by its stored name, and the posts in
    // updLiberacoes() bind the stored names too. The id breaks ties between equal dates; without
    // it, rows could change places between two page reads and be repeated or skipped. The text
    // ends in a line break so that the page clause becomes a line of its own.
    return lines(QStringLiteral(
        "SELECT * FROM ( /*PRG#295*/\n"
        "SELECT LP.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CGC CGC_CLIENTE, EC.FANTASIA \"Cliente\",\n"
        "       EC.NOME RAZAO_SOCIAL_CLIENTE, LP.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO \"Produto\",\n"
        "       LP.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ER.NOME RAZAO_SOCIAL_REPRESENTANTE,\n"
        "       ER.FANTASIA \"Representante\", LP.DATA_VENCIMENTO \"Data\", LP.PRECO_ANTERIOR \"Preço Anterior\",\n"
        "       LP.PRECO_LIBERADO \"Preço Liberado\", LP.ID_LIBERACAO_PRECO, LP.CODIGO_EMPRESA, LP.SEQUENCIAL_TABELA_PRECO,\n"
        "       LP.ALTERA_COMISSAO, T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Tabela Preço\",\n"
        "       LP.SEQUENCIAL_CONDICAO_PAGAMENTO, LP.COMISSAO, CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO \"Condição Pagamento\",\n"
        "       LP.USUARIO \"Usuário Liberação\", LP.PRECO_CUSTO_ANTERIOR, LP.PRECO_CUSTO_LIBERADO, LP.ALTERA_PRECO_CUSTO,\n"
        "       COALESCE(LP.VENDA_LIBERADA, 1) VENDA_LIBERADA, LP.LIBERADO_PRECO_FORA_ALCADA, LP.PESO_MINIMO_LIBERACAO,\n"
        "       COALESCE(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, LP.REDE, LP.SEQUENCIAL_ITEM_PEDIDO,\n"
        "       LP.PRECO_ANTERIOR, LP.PRECO_LIBERADO, LP.DATA_VENCIMENTO\n"
        "  FROM KORVA_VEN.LIBERACAO_PRECO LP\n"
        "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = LP.SEQUENCIAL_TABELA_PRECO\n"
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = LP.CODIGO_CLIENTE\n"
        "  JOIN KORVA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = LP.CODIGO_REPRESENTANTE\n"
        "  JOIN KORVA_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
        "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
        "  LEFT JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = LP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        " WHERE LP.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        ") LIBERACOES\n"
        "/* Clausula ORDER BY */\n"
        " ORDER BY LIBERACOES.DATA_VENCIMENTO DESC, LIBERACOES.ID_LIBERACAO_PRECO DESC\n")
                 + paginaLiberacoes());
}

// With :LIMITE_PAGINA at 50 and :LIDAS at 100, the read skips 100 rows and returns the 101st to
// the 150th. The casts fix both parameters as BIGINT, whatever type they are bound with.
QString paginaLiberacoes() { return QStringLiteral(" LIMIT CAST(:LIMITE_PAGINA AS BIGINT) OFFSET CAST(:LIDAS AS BIGINT)"); }

// The insert takes the new key from :ID_LIBERACAO_PRECO and has no RETURNING, so the statement
// itself hands no key back. None of the three statements writes USUARIO, although the list shows
// it.
db::UpdateSql updLiberacoes()
{
    db::UpdateSql u;
    // The display columns "Preço Anterior", "Preço Liberado" and "Data" reach the statements
    // through their stored names, which the list copies before each post.
    u.insertSql = lines(QStringLiteral(
        "INSERT INTO KORVA_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA, CODIGO_REPRESENTANTE,\n"
        "       SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,\n"
        "       DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO,\n"
        "       VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO)\n"
        "VALUES (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE,\n"
        "       :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR, :PRECO_LIBERADO,\n"
        "       :DATA_VENCIMENTO, :COMISSAO, :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR, :PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO,\n"
        "       :VENDA_LIBERADA, :LIBERADO_PRECO_FORA_ALCADA, :PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO)"));
    // Only the released values, the commission, the flags, the minimum weight and REDE can change.
    // Company, client, representative, table, product, condition, due date and previous prices are
    // left out, so an edit to them in the list is not stored by this statement. The row is found
    // through :OLD_ID_LIBERACAO_PRECO, a separate parameter from the insert's key.
    u.modifySql = lines(QStringLiteral(
        "UPDATE KORVA_VEN.LIBERACAO_PRECO\n"
        "   SET PRECO_LIBERADO = :PRECO_LIBERADO, PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO,\n"
        "       ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO, ALTERA_COMISSAO = :ALTERA_COMISSAO, COMISSAO = :COMISSAO,\n"
        "       VENDA_LIBERADA = :VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA,\n"
        "       PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO, REDE = :REDE\n"
        " WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO"));
    u.deleteSql = lines(QStringLiteral("DELETE FROM KORVA_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO"));
    return u;
}

// Newest means the latest DATA_VENCIMENTO, then the highest id, the same order as the list. A null
// CANCELADO counts as not cancelled; without COALESCE the comparison would be null and drop the
// row. The condition's fields are null when the release has none, and a company without a matching
// release gives no row.
QStringList ultimaLiberacao()
{
    return lines(QStringLiteral(
        "SELECT LP.CODIGO_REPRESENTANTE, LP.CODIGO_CLIENTE, LP.SEQUENCIAL_TABELA_PRECO, LP.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "       ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ER.FANTASIA \"Representante\",\n"
        "       EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.FANTASIA \"Cliente\", T.NUMERO_TABELA \"Número Tabela\",\n"
        "       T.DESCRICAO \"Tabela Preço\", CP.DESCRICAO \"Condição Pagamento\", CP.CODIGO_CONDICAO_PAGAMENTO\n"
        "  FROM KORVA_VEN.LIBERACAO_PRECO LP\n"
        "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = LP.SEQUENCIAL_TABELA_PRECO\n"
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = LP.CODIGO_CLIENTE\n"
        "  JOIN KORVA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = LP.CODIGO_REPRESENTANTE\n"
        "  JOIN KORVA_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
        "  LEFT JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = LP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        " WHERE LP.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND COALESCE(T.CANCELADO, 0) <> 1\n"
        " ORDER BY LP.DATA_VENCIMENTO DESC, LP.ID_LIBERACAO_PRECO DESC\n"
        " LIMIT 1"));
}

// Bands are tried in order, and a null next limit makes the current band the last. With FAIXA1 =
// 10, FAIXA2 = 50 and FAIXA3 null, 30 units take VLR_DESCONTO_FAIXA2, and so do 80. The band value
// is added to BASE, so a reduction has to be stored as a negative number. Tables not priced by
// quantity use PRECO_CHEIO, without the item's discount. Surcharge and discount limit are both
// taken from PRECO_FAIXA and do not compound: 100 with 5 and 10 percent gives 100 + 5 - 10 = 95. A
// product absent from the table gives no row.
QStringList precoReferencia()
{
    // Base price (discounted when the item allows it), the quantity band of tables priced by
    // quantity, then the condition's surcharge and discount limit at its precision.
    return lines(QStringLiteral(
        "SELECT PRECO_FAIXA\n"
        "       + CASE WHEN ACRESCIMO <> 0 THEN ROUND(PRECO_FAIXA * ACRESCIMO / 100, PRECISAO::integer) ELSE 0 END\n"
        "       - CASE WHEN LIMITE_DESCONTO <> 0 THEN ROUND(PRECO_FAIXA * LIMITE_DESCONTO / 100, PRECISAO::integer) ELSE 0 END PRECO,\n"
        "       PRECO_CUSTO, VENDA_LIBERADA\n"
        "  FROM (SELECT CASE WHEN VARIACAO_UNIDADE_VENDIDA = 1 THEN\n"
        "                 BASE + CASE WHEN :UNIDADE <= FAIXA1 OR FAIXA2 IS NULL THEN VLR_DESCONTO_FAIXA\n"
        "                             WHEN :UNIDADE <= FAIXA2 OR FAIXA3 IS NULL THEN VLR_DESCONTO_FAIXA2\n"
        "                             WHEN :UNIDADE <= FAIXA3 OR FAIXA4 IS NULL THEN VLR_DESCONTO_FAIXA3\n"
        "                             WHEN :UNIDADE <= FAIXA4 OR FAIXA5 IS NULL THEN VLR_DESCONTO_FAIXA4\n"
        "                             WHEN :UNIDADE <= FAIXA5 OR FAIXA6 IS NULL THEN VLR_DESCONTO_FAIXA5\n"
        "                             ELSE VLR_DESCONTO_FAIXA6 END\n"
        "               ELSE PRECO_CHEIO END PRECO_FAIXA,\n"
        "               PRECO_CUSTO, VENDA_LIBERADA, ACRESCIMO, PRECISAO, LIMITE_DESCONTO\n"
        "          FROM (SELECT CASE WHEN COALESCE(V.PERMITE_DESCONTO, 0) = 1 THEN V.PRECO - V.PRECO * V.DESCONTO / 100\n"
        "                            ELSE V.PRECO END BASE,\n"
        "                       COALESCE(V.PRECO, 0) PRECO_CHEIO, COALESCE(V.PRECO_CUSTO, 0) PRECO_CUSTO, V.VENDA_LIBERADA,\n"
        "                       COALESCE(C.ACRESCIMO, 0) ACRESCIMO, COALESCE(C.PRECISAO, 0) PRECISAO,\n"
        "                       COALESCE(C.LIMITE_DESCONTO, 0) LIMITE_DESCONTO,\n"
        "                       COALESCE(V.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA,\n"
        "                       V.FAIXA1, V.FAIXA2, V.FAIXA3, V.FAIXA4, V.FAIXA5, V.FAIXA6,\n"
        "                       V.VLR_DESCONTO_FAIXA, V.VLR_DESCONTO_FAIXA2, V.VLR_DESCONTO_FAIXA3, V.VLR_DESCONTO_FAIXA4,\n"
        "                       V.VLR_DESCONTO_FAIXA5, V.VLR_DESCONTO_FAIXA6\n"
        "                  FROM KORVA_VEN.V_TABELA_PRECO_VARIACAO V\n"
        "                  LEFT JOIN KORVA_VEN.TABELA_PRECO_CONDICAO C\n"
        "                    ON C.SEQUENCIAL_TABELA_PRECO = V.SEQUENCIAL_TABELA_PRECO\n"
        "                   AND C.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "                 WHERE V.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO\n"
        "                   AND V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) CAMADA1) CAMADA2"));
}

namespace {

// The conditions allowed for a client's credit situation that belong to a table.
QString condicoesDoClienteNaTabela(const QString& cliente, const QString& tabela, const QString& condicao)
{
    // What ties a condition to the table depends on TIPO_PRECO: 'UN' accepts any condition of the
    // client's situation, 'CA' needs a TABELA_PRECO_CONDICAO row and 'CO' an ITEM_PRECO row with
    // that condition. Any other type yields nothing. The third argument lands directly before the
    // next AND, so it must be empty or a whole "AND ..." line with its line break. The text ends
    // in a line break, which lets callers append LIMIT or ORDER BY. The three-argument arg() fills
    // the places in one pass, so inserted text is not searched for markers again.
    return QStringLiteral(
               "  FROM KORVA_FIN.CLIENTE C\n"
               "  JOIN KORVA_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
               "  JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
               "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = %2\n"
               " WHERE C.CODIGO_CLIENTE = %1\n"
               "%3"
               "   AND (T.TIPO_PRECO = 'UN'\n"
               "        OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO_CONDICAO TPC\n"
               "             WHERE TPC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
               "               AND TPC.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO))\n"
               "        OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PRECO IP\n"
               "             WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
               "               AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO)))\n")
        .arg(cliente, tabela, condicao);
}

} // namespace

// A condition that does not belong gives an empty result, not a row holding 0, so callers must
// test for the presence of a row. LIMIT 1 is enough because only existence counts.
QStringList condicaoPertence()
{
    return lines(QStringLiteral("SELECT 1 PERTENCE\n")
                 + condicoesDoClienteNaTabela(QStringLiteral(":CODIGO_CLIENTE"), QStringLiteral(":SEQUENCIAL_TABELA_PRECO"),
                                              QStringLiteral("   AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n"))
                 + QStringLiteral(" LIMIT 1"));
}

// DISTINCT folds a condition that the joins return more than once. PostgreSQL then demands that
// the sort column be in the select list, so CODIGO_CONDICAO_PAGAMENTO must stay there. With
// somentePrincipal, a null PRINCIPAL is excluded as well.
QStringList condicoesPermitidas(bool somentePrincipal)
{
    return lines(QStringLiteral("SELECT DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n")
                 + condicoesDoClienteNaTabela(QStringLiteral(":CODIGO_CLIENTE"), QStringLiteral(":SEQUENCIAL_TABELA_PRECO"),
                                              somentePrincipal ? QStringLiteral("   AND CS.PRINCIPAL = 1\n") : QString())
                 + QStringLiteral(" ORDER BY CP.CODIGO_CONDICAO_PAGAMENTO"));
}

// Takes no parameters: both keys are written into the text as whole numbers. A null key becomes 0
// through numero(), so the search then looks for client or table 0 instead of failing. The text
// has no ORDER BY.
QString pesquisaCondicoes(const db::Value& codigoCliente, const db::Value& sequencialTabela)
{
    return QStringLiteral("SELECT DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n")
           + condicoesDoClienteNaTabela(numero(codigoCliente), numero(sequencialTabela), QString());
}

// Comparing as text means letters typed as a number find nothing instead of raising a conversion
// error. Spaces around the input are ignored, but leading zeros count: "012" does not match "12".
// Cancelled tables are found too, unlike in tabelasCliente() and tabelasRepresentante(). The
// :CODIGO_EMPRESA parameter exists in the text only when porEmpresa is true; without it the lowest
// key wins among equal numbers.
QStringList tabelaPorNumero(bool porEmpresa)
{
    return lines(QStringLiteral(
                     "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_PRECO,\n"
                     "       COALESCE(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
                     "  FROM KORVA_VEN.TABELA_PRECO T\n"
                     " WHERE T.NUMERO_TABELA::text = TRIM(:NUMERO_TABELA::text)\n")
                 + (porEmpresa ? QStringLiteral("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n") : QString())
                 + QStringLiteral(" ORDER BY T.SEQUENCIAL_TABELA_PRECO LIMIT 1"));
}

// First step from a typed entity code: ID_ENTIDADE feeds the two statements below, and FANTASIA is
// read here because they return only a code.
QStringList entidade()
{
    return lines(QStringLiteral(
        "SELECT E.ID_ENTIDADE, E.FANTASIA FROM KORVA_VEN.ENTIDADE E WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"));
}

// An entity with several clients resolves to the lowest CODIGO_CLIENTE, so the answer is the same
// each time. An entity that is not a client gives no row.
QStringList clienteDaEntidade()
{
    return lines(QStringLiteral("SELECT C.CODIGO_CLIENTE FROM KORVA_FIN.CLIENTE C WHERE C.ID_ENTIDADE = :ID_ENTIDADE"
                                " ORDER BY C.CODIGO_CLIENTE LIMIT 1"));
}

// Works as clienteDaEntidade() does, on the representatives: lowest code first, and no row when
// the entity is not one.
QStringList representanteDaEntidade()
{
    return lines(QStringLiteral("SELECT R.CODIGO_REPRESENTANTE FROM KORVA_FIN.REPRESENTANTE R WHERE R.ID_ENTIDADE = :ID_ENTIDADE"
                                " ORDER BY R.CODIGO_REPRESENTANTE LIMIT 1"));
}

// PostgreSQL puts nulls first in a descending sort, so COALESCE on PADRAO is what keeps unmarked
// tables behind the usual one. The table key settles the rest of the order. :CODIGO_EMPRESA is in
// the text only when porEmpresa is true.
QStringList tabelasCliente(bool porEmpresa)
{
    return lines(QStringLiteral(
                     "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO\n"
                     "  FROM KORVA_FIN.CLIENTE_TABELA_PRECO CT\n"
                     "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO\n"
                     " WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                     "   AND COALESCE(T.CANCELADO, 0) <> 1\n")
                 + (porEmpresa ? QStringLiteral("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n") : QString())
                 + QStringLiteral(" ORDER BY COALESCE(CT.PADRAO, 0) DESC, T.SEQUENCIAL_TABELA_PRECO"));
}

// This link has no usual table to put first, so the order is by number, then by key where two
// tables share one. The filters on cancelled tables and company match tabelasCliente().
QStringList tabelasRepresentante(bool porEmpresa)
{
    return lines(QStringLiteral(
                     "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO\n"
                     "  FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
                     "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO\n"
                     " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                     "   AND COALESCE(T.CANCELADO, 0) <> 1\n")
                 + (porEmpresa ? QStringLiteral("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n") : QString())
                 + QStringLiteral(" ORDER BY T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO"));
}

// Compares as text, like tabelaPorNumero(): surrounding spaces are ignored, non-numeric input
// finds nothing, and the lowest key wins among equal codes.
QStringList condicaoPorCodigo()
{
    return lines(QStringLiteral(
        "SELECT CP.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.DESCRICAO\n"
        "  FROM KORVA_VEN.CONDICAO_PAGAMENTO CP\n"
        " WHERE CP.CODIGO_CONDICAO_PAGAMENTO::text = TRIM(:CODIGO_CONDICAO_PAGAMENTO::text)\n"
        " ORDER BY CP.SEQUENCIAL_CONDICAO_PAGAMENTO LIMIT 1"));
}

// Product codes are text, so the column is compared as it stands and only the input is cast and
// trimmed. A code stored with leading spaces would therefore not match.
QStringList produtoPorCodigo()
{
    return lines(QStringLiteral(
        "SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_LINHA FROM KORVA_VEN.PRODUTO P\n"
        " WHERE P.CODIGO_PRODUTO = TRIM(:CODIGO_PRODUTO::text)\n"
        " ORDER BY P.SEQUENCIAL_PRODUTO LIMIT 1"));
}

// EXISTS tests for a representative without joining it, so an entity with several representative
// records is not repeated on their account.
QString pesquisaRepresentantes()
{
    return QStringLiteral(
        "SELECT E.CODIGO_ENTIDADE \"Código\", V.FANTASIA \"Nome Fantasia\"\n"
        "  FROM KORVA_VEN.V_ENTIDADE V\n"
        "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = V.ID_ENTIDADE\n"
        " WHERE EXISTS (SELECT 1 FROM KORVA_FIN.REPRESENTANTE R WHERE R.ID_ENTIDADE = V.ID_ENTIDADE)");
}

// The argument is the representative's own code, while the "Código" column returned is the
// client's entity code; it must pass through entidade() and clienteDaEntidade() before use as
// CODIGO_CLIENTE. ORDER BY 2 sorts by trade name. A null representative is searched as 0.
QString pesquisaClientesDoRepresentante(const db::Value& codigoRepresentante)
{
    return QStringLiteral(
               "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CGC \"CNPJ\"\n"
               "  FROM KORVA_FIN.CLIENTE_REPRESENTANTE CR\n"
               "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
               "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
               " WHERE CR.CODIGO_REPRESENTANTE = %1\n"
               " ORDER BY 2")
        .arg(numero(codigoRepresentante));
}

// A null company removes the filter altogether. It is tested before numero() is called, because
// numero() would turn it into 0 and restrict the search to company 0. The company line is
// completed first and then placed whole into the outer text.
QString pesquisaTabelasRepresentante(const db::Value& codigoRepresentante, const db::Value& empresa)
{
    return QStringLiteral(
               "SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\"\n"
               "  FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
               "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO\n"
               " WHERE TR.CODIGO_REPRESENTANTE = %1\n"
               "   AND COALESCE(T.CANCELADO, 0) <> 1\n"
               "%2")
        .arg(numero(codigoRepresentante),
             empresa.isNull() ? QString() : QStringLiteral("   AND T.CODIGO_EMPRESA = %1\n").arg(numero(empresa)));
}

// ITEM_PRECO can hold one product several times in a table, for instance once per payment
// condition, so DISTINCT is needed to list it once. A null table key is searched as table 0.
QString pesquisaProdutosTabela(const db::Value& sequencialTabela)
{
    return QStringLiteral(
               "SELECT DISTINCT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"\n"
               "  FROM KORVA_VEN.ITEM_PRECO IP\n"
               "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\n"
               " WHERE IP.SEQUENCIAL_TABELA_PRECO = %1")
        .arg(numero(sequencialTabela));
}

} // namespace korva::approvals::sql
