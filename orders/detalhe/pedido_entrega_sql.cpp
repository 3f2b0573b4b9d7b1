/*
 * Pairs the SQL of the order's delivery and optional fields with its parameters and turns the
 * results into small values. Functions that return a Pesquisa run nothing; the text and parameters
 * are opened elsewhere as a list to pick from. Those that return an optional or a bool query at
 * once, and an empty result becomes nullopt, which keeps a missing link apart from a column that
 * is null. A list and the check of the picked code are separate queries, so a filter changed in
 * one may have to change in the other. Nothing is kept between calls.
 */
#include "orders/detalhe/pedido_entrega_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {
db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }
} // namespace

// The first half lists the company's modalities without the client's own; the second adds that one
// back with its charge flag. IS DISTINCT FROM keeps the rows when the client is missing or has no
// modality, where a plain inequality would be null and drop them. The layout test reads the first
// character of VERSAO_XML_NFE: '3.10' gives 3 and hides 3 and 4, '4.00' shows them, null counts as
// 0. Company default 0 and client modality 1 give 0 then 1 on top, both with PADRAO 1. MAX keeps
// one row per modality, that of its highest layout.
QStringList modalidadesFrete()
{
    // The modalities the company's invoice layout allows (3 and 4 only from layout 4 on), the
    // company's default flagged; the client's own modality once, flagged, with its charge flag.
    return {
        QStringLiteral("SELECT /*PRG#270*/ X.CODIGO_MODALIDADE_FRETE, X.DESC_MODALIDADE, X.PADRAO, X.COBRAR_FRETE_VENDA"),
        QStringLiteral("  FROM (SELECT M.CODIGO_MODALIDADE_FRETE, CONCAT(M.CODIGO_MODALIDADE_FRETE, ' - ', SUBSTR(M.DESCRICAO, 1, 120))"),
        QStringLiteral("               DESC_MODALIDADE,"),
        QStringLiteral("               CASE WHEN M.CODIGO_MODALIDADE_FRETE = P.FRETE_PADRAO THEN 1 ELSE 0 END PADRAO, 0 COBRAR_FRETE_VENDA"),
        QStringLiteral("          FROM KORVA_FIS.MODALIDADE_FRETE_NFE M"),
        QStringLiteral("          JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("          LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("         WHERE NOT (CAST(SUBSTR(COALESCE(P.VERSAO_XML_NFE, '0'), 1, 1) AS INTEGER) < 4"),
        QStringLiteral("                    AND M.CODIGO_MODALIDADE_FRETE IN (3, 4))"),
        QStringLiteral("           AND M.CODIGO_MODALIDADE_FRETE IS DISTINCT FROM C.CODIGO_MODALIDADE_FRETE"),
        QStringLiteral("           AND M.VERSAO_XML_NFE = (SELECT MAX(M2.VERSAO_XML_NFE) FROM KORVA_FIS.MODALIDADE_FRETE_NFE M2"),
        QStringLiteral("                                    WHERE M2.CODIGO_MODALIDADE_FRETE = M.CODIGO_MODALIDADE_FRETE)"),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT M.CODIGO_MODALIDADE_FRETE, CONCAT(M.CODIGO_MODALIDADE_FRETE, ' - ', SUBSTR(M.DESCRICAO, 1, 120)),"),
        QStringLiteral("               1, COALESCE(C.COBRAR_FRETE_VENDA, 0)"),
        QStringLiteral("          FROM KORVA_FIN.CLIENTE C"),
        QStringLiteral("          JOIN KORVA_FIS.MODALIDADE_FRETE_NFE M ON M.CODIGO_MODALIDADE_FRETE = C.CODIGO_MODALIDADE_FRETE"),
        QStringLiteral("          JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("           AND M.VERSAO_XML_NFE = (SELECT MAX(M2.VERSAO_XML_NFE) FROM KORVA_FIS.MODALIDADE_FRETE_NFE M2"),
        QStringLiteral("                                    WHERE M2.CODIGO_MODALIDADE_FRETE = M.CODIGO_MODALIDADE_FRETE)"),
        QStringLiteral("           AND NOT (CAST(SUBSTR(COALESCE(P.VERSAO_XML_NFE, '0'), 1, 1) AS INTEGER) < 4"),
        QStringLiteral("                    AND M.CODIGO_MODALIDADE_FRETE IN (3, 4))) X"),
        QStringLiteral(" ORDER BY X.PADRAO DESC, X.CODIGO_MODALIDADE_FRETE"),
    };
}

Pesquisa pesquisaLocaisEntrega(const db::Value& codigoCliente)
{
    // The aliases are the names under which the columns come out, so renaming one also changes
    // what the caller must read. A null client matches no row.
    return {QStringLiteral("SELECT /*PRG#270*/ L.SEQUENCIAL_LOCAL_ENTREGA \"Local\", L.ENDERECO \"Endereço\", L.NUMERO \"Número\",\n"
                           "       L.BAIRRO \"Bairro\", L.CIDADE \"Cidade\"\n"
                           "  FROM KORVA_FIN.LOCAL_ENTREGA L\n"
                           " WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                           " ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA"),
            {{"CODIGO_CLIENTE", codigoCliente}}};
}

Pesquisa pesquisaSecoes(const db::Value& codigoCliente)
{
    return {QStringLiteral("SELECT /*PRG#270*/ S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\"\n"
                           "  FROM KORVA_VEN.SECAO_COMERCIAL S\n"
                           "  JOIN KORVA_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL\n"
                           " WHERE SC.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                           " ORDER BY S.DESCRICAO"),
            {{"CODIGO_CLIENTE", codigoCliente}}};
}

// The price table comes from the client's link to the section, not from the section itself, so one
// section can give two clients different tables. The joins are inner: a link without a price table
// yields nullopt just as a missing link does.
std::optional<Secao> secaoDoCliente(const db::Value& secao, const db::Value& codigoCliente)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ S.DESCRICAO, T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA,\n"
                                  "       T.SEQUENCIAL_TABELA_PRECO\n"
                                  "  FROM KORVA_VEN.SECAO_COMERCIAL S\n"
                                  "  JOIN KORVA_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL\n"
                                  "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO\n"
                                  " WHERE S.ID_SECAO_COMERCIAL = :SECAO AND SC.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
                   {{"SECAO", secao}, {"CODIGO_CLIENTE", codigoCliente}}});
    if (q->isEmpty())
        return std::nullopt;
    // The four values go in by position and share one type, so a swap would compile and put a
    // value in the wrong member; keep the order of Secao's declaration.
    return Secao{f(*q, "DESCRICAO"), f(*q, "NUMERO_TABELA"), f(*q, "DESCRICAO_TABELA"), f(*q, "SEQUENCIAL_TABELA_PRECO")};
}

Pesquisa pesquisaPortos()
{
    return {QStringLiteral("SELECT /*PRG#270*/ P.SEQUENCIAL_PORTO \"Código\", P.DESCRICAO \"Descrição\", P.UF \"UF\"\n"
                           "  FROM KORVA_VEN.PORTO P\n"
                           " ORDER BY P.DESCRICAO"),
            {}};
}

// A null representative makes the first test true and lets through each client with a link row,
// ended links included; with a code, only links with both exclusion columns null count. The CAST
// gives the parameter a type where a bare null test offers none. DISTINCT folds a client with
// several links into one row, and ORDER BY 2 sorts by Fantasia.
Pesquisa pesquisaClientesRemessa(const db::Value& codigoRepresentante)
{
    // The client's own code is returned: it is what the field's exit looks up.
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT C.CODIGO_CLIENTE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
                           "       E.CPF_CNPJ \"CNPJ\"\n"
                           "  FROM KORVA_FIN.CLIENTE C\n"
                           "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                           "  JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
                           " WHERE CAST(:CODIGO_REPRESENTANTE AS NUMERIC) IS NULL\n"
                           "    OR (CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                           "        AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL)\n"
                           " ORDER BY 2"),
            {{"CODIGO_REPRESENTANTE", codigoRepresentante}}};
}

// Applies the same current-link test as pesquisaClientesRemessa with a representative, for a
// single code. A found client without a name gives an optional that holds a null value, which is
// not the same as nullopt.
std::optional<db::Value> clienteRemessa(const db::Value& codigoClienteRemessa, const db::Value& codigoRepresentante)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ E.NOME\n"
                                  "  FROM KORVA_FIN.CLIENTE C\n"
                                  "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                                  "  JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
                                  " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
                                  "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
                                  " LIMIT 1"),
                   {{"CODIGO_CLIENTE", codigoClienteRemessa}, {"CODIGO_REPRESENTANTE", codigoRepresentante}}});
    if (q->isEmpty())
        return std::nullopt;
    return q->field(0).value();
}

namespace {
// Open inbound invoices whose category asks for an occurrence bulletin.
const char* kNotaDevolucaoAberta = "COALESCE(N.SITUACAO, ' ') NOT IN ('F', 'C') AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1";
} // namespace

// The open condition is a shared text, so this list and notaDevolucao agree on what is open; it
// names the aliases N and CN, which both queries must keep. COALESCE turns a null SITUACAO into a
// blank, which counts as open, where a plain NOT IN would drop the row. The LEFT JOIN keeps
// invoices whose client is not found.
Pesquisa pesquisaNotasDevolucao(const db::Value& empresa)
{
    return {QStringLiteral("SELECT /*PRG#270*/ N.SEQUENCIAL_NOTA_ENTRADA \"Chave\", N.ESPECIE \"Espécie\", N.SERIE \"Série\",\n"
                           "       N.NOTA_ENTRADA \"Documento\", N.DATA_EMISSAO \"Data Emissão\", N.DATA_ENTRADA \"Data Entrada\",\n"
                           "       N.CODIGO_CLIENTE \"Código Cliente\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\"\n"
                           "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
                           "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA\n"
                           "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
                           " WHERE N.CODIGO_EMPRESA = :CODIGO_EMPRESA AND ") +
                QString::fromLatin1(kNotaDevolucaoAberta) + QStringLiteral("\n ORDER BY N.DATA_ENTRADA DESC"),
            {{"CODIGO_EMPRESA", empresa}}};
}

// Checks one invoice by key against the client as well as the open condition. The list above is
// filtered by company and not by client, so an invoice picked there can still give nullopt here.
std::optional<NotaDevolucao> notaDevolucao(const db::Value& nota, const db::Value& codigoCliente)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ N.NOTA_ENTRADA, N.SERIE\n"
                                  "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
                                  "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA\n"
                                  " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND N.CODIGO_CLIENTE = :CODIGO_CLIENTE AND ") +
                       QString::fromLatin1(kNotaDevolucaoAberta),
                   {{"NOTA", nota}, {"CODIGO_CLIENTE", codigoCliente}}});
    if (q->isEmpty())
        return std::nullopt;
    return NotaDevolucao{f(*q, "NOTA_ENTRADA"), f(*q, "SERIE")};
}

// Goes from the order's outgoing invoices to their NOTA_FISCAL rows and asks for one of type 1 in
// situation 'A'. The first match settles it, hence LIMIT 1; an order without invoices gives false.
bool pedidoTemNotaAutorizada(const db::Value& sequencialPedido)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_MAT.NOTA_SAIDA NS\n"
                                     "  JOIN KORVA_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA\n"
                                     " WHERE NS.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
                                     "   AND NF.TIPO_DOCUMENTO = 1 AND NF.SITUACAO = 'A'\n"
                                     " LIMIT 1"),
                      {{"SEQUENCIAL_PEDIDO", sequencialPedido}}});
}

void gravaPedidoCliente(const db::Value& sequencialPedido, const QString& pedidoCliente)
{
    db::Query q;
    q.setSql({QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.PEDIDO SET PEDIDO_CLIENTE = :PEDIDO_CLIENTE"),
              QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")});
    // Bound as text, not as a number, so a value such as "00123" goes out with its zeros.
    q.paramByName(QStringLiteral("PEDIDO_CLIENTE")).setAsString(pedidoCliente);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.execSql();
}

} // namespace korva::orders::detalhe::sql
