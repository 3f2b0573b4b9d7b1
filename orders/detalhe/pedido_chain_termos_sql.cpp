/*
 * Reads the order header's commercial terms from the Data_Base connection and tells the save chain
 * whether they fit together. The keys come first: passosTermos stores what tabelaDoNumero and
 * condicaoDoCodigo return in the order row, and the later checks receive those keys instead of the
 * typed numbers. Plain lookups and link tests go through primeiro and existe, while
 * categoriaValida and clienteDoAgente open a query of their own because they must tell a missing
 * row from its contents. A missing link is an ordinary result here, and the refusal message is
 * left to the caller.
 */
#include "orders/detalhe/pedido_chain_termos_sql.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {

// Looks the connection up by name on each call and throws when it is not registered, so the
// callers can use the reference without testing it.
db::Database& base()
{
    db::Database* d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    return *d;
}

db::Value primeiro(const char* sql, const db::Params& p) { return base().scalar(QString::fromUtf8(sql), p); }
// Null is read as "no row", so a statement passed here has to select a constant such as 1; a
// nullable column would make a found row look absent.
bool existe(const char* sql, const db::Params& p) { return !primeiro(sql, p).isNull(); }

} // namespace

// The optional company becomes two parameters, so one statement serves both modes. With company 3,
// POR_EMPRESA is 1 and only tables of company 3 match; without a company it is 0, the first half
// of the OR is true and the bound 0 is ignored. The lowest key wins when a number repeats.
db::Value tabelaDoNumero(const db::Value& numeroTabela, std::optional<qint64> empresa)
{
    const db::Value v = primeiro("SELECT /*PRG#263*/ T.SEQUENCIAL_TABELA_PRECO FROM KORVA_VEN.TABELA_PRECO T\n"
                                 " WHERE T.NUMERO_TABELA = :NUMERO_TABELA\n"
                                 "   AND (:POR_EMPRESA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
                                 " ORDER BY T.SEQUENCIAL_TABELA_PRECO LIMIT 1",
                                 {{"NUMERO_TABELA", numeroTabela},
                                  {"POR_EMPRESA", db::Value(empresa ? 1 : 0)},
                                  {"CODIGO_EMPRESA", db::Value(empresa.value_or(0))}});
    // An unknown number yields 0, not null, and chaveTabela writes that 0 into the order row.
    return v.isNull() ? db::Value(0) : v;
}

// An empty result means the table has no occurrence (or a null SITUACAO); tabelaPermitida refuses
// only "B", so such a table passes. The trim lets a padded code still equal "B".
QString situacaoTabela(const db::Value& sequencialTabela)
{
    // The latest occurrence of this table (of the same day, the last recorded).
    const db::Value v = primeiro("SELECT /*PRG#263*/ O.SITUACAO FROM KORVA_VEN.OCORRENCIA_TABELA_PRECO O\n"
                                 " WHERE O.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO\n"
                                 " ORDER BY O.DATA DESC, O.ID_OCORRENCIA_TABELA_PRECO DESC LIMIT 1",
                                 {{"SEQUENCIAL_TABELA_PRECO", sequencialTabela}});
    return v.isNull() ? QString() : v.toString().trimmed();
}

// One link is enough. A null representative or client makes only its own EXISTS false, so the
// other link can still accept the table.
bool tabelaDoRepresentanteOuCliente(const db::Value& tabela, const db::Value& representante, const db::Value& cliente)
{
    return existe("SELECT /*PRG#263*/ 1 WHERE EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO_REPRESENTANTE R\n"
                  "                                  WHERE R.SEQUENCIAL_TABELA_PRECO = :TABELA\n"
                  "                                    AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE)\n"
                  "   OR EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE_TABELA_PRECO C\n"
                  "               WHERE C.CODIGO_CLIENTE = :CLIENTE AND C.SEQUENCIAL_TABELA_PRECO = :TABELA)",
                  {{"TABELA", tabela}, {"REPRESENTANTE", representante}, {"CLIENTE", cliente}});
}

// Null is passed on as it is: condicaoPagamento stores it and hands it to condicaoAutorizada,
// where an equality with null matches no row, so an unknown code ends in that refusal.
db::Value condicaoDoCodigo(const db::Value& codigoCondicao)
{
    return primeiro("SELECT /*PRG#263*/ C.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KORVA_VEN.CONDICAO_PAGAMENTO C\n"
                    " WHERE C.CODIGO_CONDICAO_PAGAMENTO = :CODIGO ORDER BY C.SEQUENCIAL_CONDICAO_PAGAMENTO LIMIT 1",
                    {{"CODIGO", codigoCondicao}});
}

// The link runs through the client's current SEQUENCIAL_SITUACAO_CLIENTE, so the same condition
// can stop being accepted when the client's situation changes. A row with a null CODIGO_EMPRESA
// holds for every company, and a condition without any PARCELA_CONDICAO row is refused even when
// it is linked.
bool condicaoAutorizada(const db::Value& condicao, const db::Value& cliente, const db::Value& empresa)
{
    return existe("SELECT /*PRG#263*/ 1 FROM KORVA_FIN.CONDICAO_SITUACAO CS\n"
                  "  JOIN KORVA_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE\n"
                  " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO AND C.CODIGO_CLIENTE = :CLIENTE\n"
                  "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA)\n"
                  "   AND EXISTS (SELECT 1 FROM KORVA_VEN.PARCELA_CONDICAO PC\n"
                  "                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
                  " LIMIT 1",
                  {{"CONDICAO", condicao}, {"CLIENTE", cliente}, {"EMPRESA", empresa}});
}

// Both parts must hold: the kind is listed for the client, and the database function returns 1 for
// that kind with the condition.
bool especieClienteDaCondicao(const db::Value& especie, const db::Value& cliente, const db::Value& condicao)
{
    return existe("SELECT /*PRG#263*/ 1 FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE E\n"
                  " WHERE E.ID_ESPECIE_COBRANCA = :ESPECIE AND E.CODIGO_CLIENTE = :CLIENTE\n"
                  "   AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, :CONDICAO) = 1\n"
                  " LIMIT 1",
                  {{"ESPECIE", especie}, {"CLIENTE", cliente}, {"CONDICAO", condicao}});
}

// Same test against the representative's list; especieCobranca turns to it when
// ctx.especiePagamentoCliente is 0.
bool especieRepresentanteDaCondicao(const db::Value& especie, const db::Value& representante, const db::Value& condicao)
{
    return existe("SELECT /*PRG#263*/ 1 FROM KORVA_FIN.ESPECIE_COBRANCA_REPRES E\n"
                  " WHERE E.ID_ESPECIE_COBRANCA = :ESPECIE AND E.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
                  "   AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, :CONDICAO) = 1\n"
                  " LIMIT 1",
                  {{"ESPECIE", especie}, {"REPRESENTANTE", representante}, {"CONDICAO", condicao}});
}

// Only the text is returned. especiesDaRegiao sets it on its own query when the context brings
// none, and binds both parameters by these names, so renaming one here breaks that caller. It
// opens the statement with 0 first: a region without rows restricts nothing, and only otherwise is
// the order's own kind looked up.
QStringList especieCobrancaRegiao()
{
    return {QStringLiteral("SELECT REC.SEQUENCIAL_REGIAO_VENDA, REC.ID_ESPECIE_COBRANCA"),
            QStringLiteral("  FROM KORVA_FIN.REGIAO_ESPECIE_COBRANCA REC"),
            QStringLiteral(" WHERE REC.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"),
            QStringLiteral("   AND (REC.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA OR :ID_ESPECIE_COBRANCA = 0)")};
}

// Expects the entity code, which REPRESENTANTE translates into the CODIGO_REPRESENTANTE that the
// region links use. DO_USUARIO 0 switches the user test off; with 1 the region must also be listed
// for the name KORVA.USUARIO() returns.
bool agenteDaRegiao(const db::Value& entidadeRepresentante, const db::Value& regiao, bool doUsuario)
{
    return existe("SELECT /*PRG#263*/ 1 FROM KORVA_FIN.REPRESENTANTE R\n"
                  "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
                  "  JOIN KORVA_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                  "  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
                  " WHERE E.ID_ENTIDADE = :ENTIDADE AND RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO\n"
                  "   AND (:DO_USUARIO = 0 OR EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU\n"
                  "                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
                  "                                      AND RU.USUARIO = TRIM(KORVA.USUARIO())))\n"
                  " LIMIT 1",
                  {{"ENTIDADE", entidadeRepresentante}, {"REGIAO", regiao}, {"DO_USUARIO", db::Value(doUsuario ? 1 : 0)}});
}

// An empty result means the category is refused, while 0 means it is accepted but does not return
// processed goods; callers must not merge the two.
std::optional<int> categoriaValida(const db::Value& modo, const db::Value& categoria, const db::Value& representante,
                                   const db::Value& cliente, const db::Value& empresa)
{
    const int m = modo.isNull() ? -1 : modo.toInt();
    // A null mode became -1 above, so it leaves here with the unknown ones before any query is
    // opened.
    if (m < 0 || m > 3)
        return std::nullopt;
    db::Query q;
    // Modes 2 and 3 accept either link, not both together: with mode 2, a category linked only to
    // the client passes through the second EXISTS. The company test comes on top:
    // PERMISSAO_EMPRESA 0 admits any company, 1 needs a row for this one, and another value or
    // null matches neither branch.
    q.setSql({"SELECT /*PRG#263*/ COALESCE(CP.RETORNO_BENEF_TERCEIRO, 0) RETORNO_BENEF_TERCEIRO",
              "  FROM KORVA_VEN.CATEGORIA_PEDIDO CP",
              " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
              "   AND ((:MODO IN (0, 2, 3) AND EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE R",
              "                                        WHERE R.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
              "                                          AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE))",
              "     OR (:MODO IN (1, 2, 3) AND EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO_CLIENTE C",
              "                                        WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
              "                                          AND C.CODIGO_CLIENTE = :CLIENTE)))",
              "   AND ((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM KORVA_VEN.CATEGORIA_PEDIDO_EMPRESA CE",
              "                                              WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO",
              "                                                AND CE.CODIGO_EMPRESA = :EMPRESA))",
              "        OR CP.PERMISSAO_EMPRESA = 0)"});
    q.paramByName(QStringLiteral("CATEGORIA")).setValue(categoria);
    // Binds the checked integer, not the raw parameter value, so the IN lists compare with the
    // same number that passed the range test.
    q.paramByName(QStringLiteral("MODO")).setAsInteger(m);
    q.paramByName(QStringLiteral("REPRESENTANTE")).setValue(representante);
    q.paramByName(QStringLiteral("CLIENTE")).setValue(cliente);
    q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // COALESCE has already turned a null setting into 0, so a found row gives a number; the caller
    // treats only 1 as a return.
    return q.fieldByName(QStringLiteral("RETORNO_BENEF_TERCEIRO")).asInteger();
}

// The representative's link is part of the inner join, so a client that exists but is linked to
// someone else gives no row, just like an unknown entity.
std::optional<ClienteDoAgente> clienteDoAgente(const db::Value& representante, const db::Value& entidadeCliente)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ E.ID_ENTIDADE CODIGO, E.FANTASIA, E.NOME RAZAO_SOCIAL, E.CGC CNPJ",
              "  FROM KORVA_FIN.CLIENTE C",
              "  JOIN KORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
              "                                         AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE",
              "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
              " WHERE E.ID_ENTIDADE = :ENTIDADE",
              " ORDER BY E.FANTASIA",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("REPRESENTANTE")).setValue(representante);
    q.paramByName(QStringLiteral("ENTIDADE")).setValue(entidadeCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The code is the entity's ID_ENTIDADE, not CODIGO_CLIENTE; clienteDoAgente in the save chain
    // needs it that way to search the warehouse by ID_ENTIDADE_RELACIONADA.
    return ClienteDoAgente{q.fieldByName(QStringLiteral("CODIGO")).value(),
                           q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()};
}

} // namespace korva::orders::detalhe::sql
