/*
 * Supplies the SQL of the credit-limit request list and its form as fixed texts with named
 * parameters. The functions keep no state and run nothing: the caller sets the text on a query,
 * binds the parameters and opens it. A request is read by the paged list select and written back
 * through the insert, update and delete set, which names its row by ID_LIMITE_SOLICITACAO. The
 * remaining selects serve the permission gate, the client searches and the client's credit
 * position.
 */
#include "approvals/credito/limite_credito_sql.h"
#include "approvals/sql_texto.h"

namespace korva::approvals::sql {

// The key after LS.DATA settles ties between requests of the same date. Without it, OFFSET paging
// could repeat or skip a row between two pages. With a page of 200 and 400 rows already read, the
// next page holds rows 401 to 600.
QStringList solicitacoes()
{
    // Neither CASE has an ELSE, so a code outside its list gives a null description. The LEFT JOIN
    // keeps a request whose client row is absent, with null client columns.
    return lines(QStringLiteral(
        "SELECT LS.ID_LIMITE_SOLICITACAO, LS.CODIGO_CLIENTE, LS.DATA, LS.USUARIO, LS.VALOR_SOLICITADO, LS.MOTIVO,\n"
        "       LS.SITUACAO, LS.DATA_SITUACAO, LS.VALOR_ANTERIOR, LS.VALOR_RECOMENDADO, LS.OBSERVACAO,\n"
        "       LS.SEQUENCIAL_SITUACAO_CLIENTE, LS.VALOR_APROVADO, LS.SITUACAO_APROVADA, LS.DATA_APROVACAO,\n"
        "       LS.USUARIO_APROVACAO, LS.ORIGEM,\n"
        "       CASE LS.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'E' THEN 'Em Avaliação' WHEN 'A' THEN 'Aprovada'\n"
        "                        WHEN 'C' THEN 'Recusada' END INFO_SITUACAO,\n"
        "       CASE LS.ORIGEM WHEN 'MA' THEN 'Manual' WHEN 'TE' THEN 'Telemarketing' WHEN 'EN' THEN 'Entidade Novo'\n"
        "                      WHEN 'ES' THEN 'Entidade Solicitação' WHEN 'PD' THEN 'Pedido Desktop'\n"
        "                      WHEN 'PW' THEN 'Pedido Web' WHEN 'FC' THEN 'Perfil Cliente' END ORIGEM_SOLICITACAO,\n"
        "       C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA\n"
        "  FROM KORVA_FIN.LIMITE_SOLICITACAO LS\n"
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = LS.CODIGO_CLIENTE\n"
        " WHERE (LS.CODIGO_CLIENTE = :CODIGO_CLIENTE OR :CODIGO_CLIENTE = 0)\n"
        "   AND LS.DATA >= :DATA_INICIO AND LS.DATA < :DATA_FIM\n"
        " ORDER BY LS.DATA, LS.ID_LIMITE_SOLICITACAO\n"
        " LIMIT CAST(:LIMITE_PAGINA AS BIGINT) OFFSET CAST(:LIDAS AS BIGINT)"));
}

// Only the reason and the requested value change after the insert; client, date, user, situation
// and origin keep what the insert wrote.
db::UpdateSql updSolicitacoes()
{
    db::UpdateSql u;
    u.insertSql = lines(QStringLiteral(
        "INSERT INTO KORVA_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, MOTIVO,\n"
        "       VALOR_SOLICITADO, SITUACAO, ORIGEM)\n"
        "VALUES (:ID_LIMITE_SOLICITACAO, :CODIGO_CLIENTE, :DATA, :USUARIO, :MOTIVO, :VALOR_SOLICITADO, :SITUACAO, :ORIGEM)"));
    // An edit made to another column of the row does not reach the table through this statement.
    u.modifySql = lines(QStringLiteral(
        "UPDATE KORVA_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = :VALOR_SOLICITADO\n"
        " WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO"));
    u.deleteSql = lines(QStringLiteral(
        "DELETE FROM KORVA_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO"));
    return u;
}

// The inner join gives no row when the company has no parameters or the user has no permission row
// there, so the caller must treat an empty result apart from a row of zeros.
QStringList validaUsuario()
{
    return lines(QStringLiteral(
        "SELECT P.ATIVAR_CONTROLE_ANALI_CREDITO, PAC.SOLICITAR_CREDITO\n"
        "  FROM KORVA_VEN.PARAMETROS P\n"
        "  JOIN KORVA_VEN.PERMISSAO_ANALISE_CREDITO PAC ON PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND PAC.USUARIO = :USUARIO"));
}

QStringList clienteFiltro()
{
    return lines(QStringLiteral("SELECT C.RAZAO_SOCIAL FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"));
}

// One text rather than a list of lines. The quoted aliases keep their accents and case as column
// names.
QString pesquisaClientes()
{
    return QStringLiteral(
        "SELECT /*PRG# 9086*/ C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\"\n"
        "  FROM KORVA_FIN.CLIENTE C\n"
        " ORDER BY C.RAZAO_SOCIAL");
}

// Reads the same four client columns that solicitacoes() joins to each request.
QStringList dadosCliente()
{
    return lines(QStringLiteral(
        "SELECT C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.TIPO_PESSOA FROM KORVA_FIN.CLIENTE C\n"
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"));
}

// Computed from the inside out: the client's totals, then the category's tolerance over the
// credit, then the available value. Credit 10000 with 5 percent tolerance adds 500; less 3000 of
// financial debit and 2000 of pending orders, 5500 is available. A category that is not found
// counts as zero tolerance.
QStringList situacaoCliente()
{
    // On PostgreSQL, OFFSET 0 keeps the innermost select from being merged into the outer ones,
    // where the function calls could be repeated for each use of their columns.
    // VALOR_LIMITE_PEDIDO_REDE comes from the client whose CGC is this client's CGC_MATRIZ, the
    // lowest code winning, or 0 when there is none.
    return lines(QStringLiteral(
        "SELECT X.*,\n"
        "       COALESCE(X.VALOR_CREDITO_TOTAL, 0) + COALESCE(X.VALOR_TOLERANCIA_CTG, 0) - COALESCE(X.VALOR_DEBITO_FINANCEIRO, 0)\n"
        "       - COALESCE(X.VALOR_DEBITO_PED_EXIBICAO, 0) VALOR_DISPONIVEL_EXIBICAO\n"
        "  FROM (SELECT Y.*,\n"
        "               COALESCE(Y.VALOR_CREDITO_TOTAL, 0) * COALESCE((SELECT CP.TOLERANCIA FROM KORVA_VEN.CATEGORIA_PEDIDO CP\n"
        "                   WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO), 0) / 100 VALOR_TOLERANCIA_CTG\n"
        "          FROM (SELECT C.CODIGO_CLIENTE,\n"
        "                       KORVA_FIN.PKG_CLIENTE_LIMITE_CREDITO(C.CODIGO_CLIENTE) VALOR_CREDITO_TOTAL,\n"
        "                       KORVA_FIN.PKG_CLIENTE_VALOR_DEBITO(C.CODIGO_CLIENTE) VALOR_DEBITO_FINANCEIRO,\n"
        "                       KORVA_FIN.PKG_CLIENTE_PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) VALOR_DEBITO_PED_EXIBICAO,\n"
        "                       COALESCE(C.LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO,\n"
        "                       COALESCE((SELECT M.LIMITE_PEDIDO FROM KORVA_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ\n"
        "                                  ORDER BY M.CODIGO_CLIENTE LIMIT 1), 0) VALOR_LIMITE_PEDIDO_REDE,\n"
        "                       S.DESCRICAO DESCRICAO_SITUACAO, C.TIPO_PESSOA, C.CGC_MATRIZ\n"
        "                  FROM KORVA_FIN.CLIENTE C\n"
        "                  LEFT JOIN KORVA_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "                 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        "                OFFSET 0) Y) X"));
}

} // namespace korva::approvals::sql
