/*
 * Runs the database lookups behind the order's price table, payment condition and charge kind. A
 * lookup is a Pesquisa, a statement with named parameters, which abre opens; the helpers reduce
 * the result to a yes or no, a first value or a first row. The search builders return their
 * Pesquisa unopened, so it can be listed, tested for rows or wrapped in a larger statement, as
 * tabelaDoPedido does. Shared conditions are inserted as text and rely on the aliases T and CP and
 * on their parameter names being supplied by the statement around them. Nothing is kept between
 * calls.
 */
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/query.h"
#include <memory>

namespace korva::orders::detalhe::sql {

// Values are bound by name, so their order in the list does not matter. The caller owns the open
// query and must keep it alive while reading fields from it.
std::unique_ptr<db::Query> abre(const Pesquisa& p)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(p.sql);
    // a value the statement's variant does not use is left out
    for (int i = 0; i < p.params.count(); ++i)
        if (db::Param* v = q->params().find(p.params.at(i).name()))
            v->setValue(p.params.at(i).value());
    q->open();
    return q;
}

// The temporary query is destroyed once the answer is known, so a caller that wants the rows has
// to open the statement again.
bool temLinhas(const Pesquisa& p) { return !abre(p)->isEmpty(); }

// Reads the first column of the first row, so the order of the selected columns matters. No row
// and a null column both give null, which lets the search for a default kind treat them alike and
// move to its next source.
db::Value primeiroValor(const Pesquisa& p)
{
    auto q = abre(p);
    return q->isEmpty() ? db::Value() : q->field(0).value();
}

namespace {

bool existe(const Pesquisa& p) { return temLinhas(p); }
db::Value primeiro(const Pesquisa& p) { return primeiroValor(p); }

// Reads the current row, so callers test for an empty result first.
db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }

// Tables not cancelled, of the company when one is given.
const char* kTabelaValida = "COALESCE(T.CANCELADO, 0) <> 1 AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR T.CODIGO_EMPRESA = :EMPRESA)";

} // namespace

// The lists built by tabelasPreco do not select the price type, so it is fetched separately by the
// table's sequential.
db::Value tipoPrecoTabela(const db::Value& sequencialTabela)
{
    return primeiro({QStringLiteral("SELECT /*PRG#270*/ T.TIPO_PRECO FROM KORVA_VEN.TABELA_PRECO T\n"
                                    " WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO"),
                     {{"SEQUENCIAL_TABELA_PRECO", sequencialTabela}}});
}

// Only valid tables count. A client whose links all lead to cancelled tables, or to company 1 when
// company 2 is asked for, is treated as having none, and the order falls back on the
// representative's tables. A null CANCELADO counts as not cancelled.
bool clienteTemTabelas(const db::Value& codigoCliente, const db::Value& empresa)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.CLIENTE_TABELA_PRECO CT\n"
                                  "  JOIN KORVA_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO\n"
                                  " WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE AND %1 LIMIT 1")
                       .arg(QLatin1String(kTabelaValida)),
                   {{"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}}});
}

// Builds the list from one source, the client's links or the representative's. The mode affects
// only the representative's columns; the client's statement is the same for every mode.
Pesquisa tabelasPreco(const QString& tipo, bool doCliente, const db::Value& codigoCliente,
                      const db::Value& codigoRepresentante, const db::Value& empresa)
{
    // The description and number are selected twice, under captions for display and under plain
    // names for code. The plain NUMERO_TABELA is what allows this statement to be wrapped and
    // filtered by number.
    if (doCliente)
        return {QStringLiteral("SELECT /*PRG#270*/ T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\", T.DESCRICAO,\n"
                               "       T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA\n"
                               "  FROM KORVA_VEN.TABELA_PRECO T\n"
                               "  JOIN KORVA_FIN.CLIENTE_TABELA_PRECO CT ON CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                               " WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE AND %1\n"
                               " ORDER BY T.NUMERO_TABELA")
                    .arg(QLatin1String(kTabelaValida)),
                {{"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}}};
    // The "L" list has only captioned columns, so it cannot be filtered by X.NUMERO_TABELA or
    // supply the sequential; code that needs those must ask for another mode.
    const QString colunas = tipo == QLatin1String("L")
                                ? QStringLiteral("T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\"")
                                : QStringLiteral("T.DESCRICAO, T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO, "
                                                 "T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA");
    // The first placeholder takes the columns and the second the validity condition, both replaced
    // in one call so that inserted text is not scanned for placeholders again.
    return {QStringLiteral("SELECT /*PRG#270*/ %1\n"
                           "  FROM KORVA_VEN.TABELA_PRECO T\n"
                           "  JOIN KORVA_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                           " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND %2")
                .arg(colunas, QLatin1String(kTabelaValida)),
            {{"CODIGO_REPRESENTANTE", codigoRepresentante}, {"EMPRESA", empresa}}};
}

// Only the newest occurrence counts, by date and then by the higher id on equal dates: a 'B'
// followed by a later different status no longer blocks. A table without occurrences compares null
// with 'B' and is not blocked. With a null company, one blocked table bearing the number is
// enough.
bool tabelaBloqueada(const db::Value& numeroTabela, const db::Value& empresa)
{
    // each table's own latest occurrence
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.TABELA_PRECO T\n"
                                  " WHERE T.NUMERO_TABELA = :NUMERO_TABELA\n"
                                  "   AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR T.CODIGO_EMPRESA = :EMPRESA)\n"
                                  "   AND (SELECT O.SITUACAO FROM KORVA_VEN.OCORRENCIA_TABELA_PRECO O\n"
                                  "         WHERE O.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                                  "         ORDER BY O.DATA DESC, O.ID_OCORRENCIA_TABELA_PRECO DESC LIMIT 1) = 'B'\n"
                                  " LIMIT 1"),
                   {{"NUMERO_TABELA", numeroTabela}, {"EMPRESA", empresa}}});
}

// Finds the table by number within the list the order may use, so the check and the search share
// the same rules. An empty result can mean an unknown number as well as a table linked to someone
// else.
std::optional<TabelaPreco> tabelaDoPedido(const db::Value& numeroTabela, const db::Value& codigoCliente,
                                          const db::Value& codigoRepresentante, const db::Value& empresa)
{
    const bool doCliente = clienteTemTabelas(codigoCliente, empresa);
    // Any mode but "L" would do; the wrapper and the reads below need the plain column names.
    Pesquisa p = tabelasPreco(QStringLiteral("P"), doCliente, codigoCliente, codigoRepresentante, empresa);
    p.sql = QStringLiteral("SELECT * FROM (%1) X WHERE X.NUMERO_TABELA = :NUMERO_TABELA LIMIT 1").arg(p.sql);
    // The inner list brings its own parameters, and the number used by the outer filter has to be
    // added to them before opening.
    p.params.add(QStringLiteral("NUMERO_TABELA"), numeroTabela);
    auto q = abre(p);
    if (q->isEmpty())
        return std::nullopt;
    // Members are filled by position, so this order must follow the struct. The second stays null
    // because the list has no column for it.
    return TabelaPreco{f(*q, "SEQUENCIAL_TABELA_PRECO"), db::Value(),
                       f(*q, "TIPO_QTDE_NEGOCIADA"), f(*q, "VARIACAO_UNIDADE_VENDIDA")};
}

// A null company matches on the number alone. Cancelled tables are found too, since the validity
// condition is not applied here.
db::Value descricaoTabela(const db::Value& numeroTabela, const db::Value& empresa)
{
    return primeiro({QStringLiteral("SELECT /*PRG#270*/ T.DESCRICAO FROM KORVA_VEN.TABELA_PRECO T\n"
                                    " WHERE T.NUMERO_TABELA = :NUMERO_TABELA\n"
                                    "   AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR T.CODIGO_EMPRESA = :EMPRESA) LIMIT 1"),
                     {{"NUMERO_TABELA", numeroTabela}, {"EMPRESA", empresa}}});
}

// The company must match exactly, so a null company finds nothing, unlike the lookups that take
// null as any. The inner join also drops a table without an index. The defaults 'I' and 0 are the
// ones the price table exit uses, so the values can go straight into the row, and the table's
// description gets an alias because both tables have a DESCRICAO.
std::optional<IndiceTabela> indiceTabela(const db::Value& numeroTabela, const db::Value& empresa)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ I.CODIGO_INDICE, I.DESCRICAO, T.DESCRICAO DESCRICAO_TABELA,\n"
                                  "       COALESCE(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,\n"
                                  "       COALESCE(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
                                  "  FROM KORVA_VEN.TABELA_PRECO T JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
                                  " WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.CODIGO_EMPRESA = :EMPRESA LIMIT 1"),
                   {{"NUMERO_TABELA", numeroTabela}, {"EMPRESA", empresa}}});
    if (q->isEmpty())
        return std::nullopt;
    return IndiceTabela{f(*q, "CODIGO_INDICE"), f(*q, "DESCRICAO"), f(*q, "DESCRICAO_TABELA"), f(*q, "TIPO_QTDE_NEGOCIADA"),
                        f(*q, "VARIACAO_UNIDADE_VENDIDA")};
}

// The code is compared as text, so letters typed in the field simply find nothing instead of
// failing a numeric conversion. The text is trimmed and must then match in full: " 12 " finds 12,
// "1" does not.
std::optional<Condicao> condicaoPorCodigo(const QString& codigo)
{
    auto q = abre({QStringLiteral("SELECT /*PRG#270*/ C.SEQUENCIAL_CONDICAO_PAGAMENTO, C.DESCRICAO\n"
                                  "  FROM KORVA_VEN.CONDICAO_PAGAMENTO C\n"
                                  " WHERE CAST(C.CODIGO_CONDICAO_PAGAMENTO AS VARCHAR) = :CODIGO LIMIT 1"),
                   {{"CODIGO", db::Value(codigo.trimmed())}}});
    if (q->isEmpty())
        return std::nullopt;
    return Condicao{f(*q, "SEQUENCIAL_CONDICAO_PAGAMENTO"), f(*q, "DESCRICAO")};
}

// Conditions are granted to a client situation, not to the client itself, so changing the client's
// situation changes what is allowed. A link without a company holds for all companies; if the
// company asked for is null, only those links can match.
bool condicaoDaSituacao(const db::Value& sequencialCondicao, const db::Value& codigoCliente, const db::Value& empresa)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.CONDICAO_SITUACAO CS\n"
                                  "  JOIN KORVA_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE\n"
                                  " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                                  "   AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n"
                                  "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA) LIMIT 1"),
                   {{"CODIGO_CLIENTE", codigoCliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}, {"EMPRESA", empresa}}});
}

// One instalment row is enough; its contents are not examined.
bool condicaoTemParcelas(const db::Value& sequencialCondicao)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.PARCELA_CONDICAO PC\n"
                                  " WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO LIMIT 1"),
                   {{"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}}});
}

namespace {
// The condition CP.SEQUENCIAL_CONDICAO_PAGAMENTO belongs to the table numbered :NUMERO_TABELA.
const char* kCondicaoDaTabela =
    "(EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T JOIN KORVA_VEN.TABELA_PRECO_CONDICAO TC\n"
    "           ON TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
    "         WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'CA'\n"
    "           AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
    " OR EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T JOIN KORVA_VEN.ITEM_PRECO IP\n"
    "           ON IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
    "         WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'CO'\n"
    "           AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
    " OR EXISTS (SELECT 1 FROM KORVA_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.TIPO_PRECO = 'UN'))";
} // namespace

// The table's price type decides how the link is found. 'CA' needs the condition listed for the
// table, 'CO' needs at least one priced item with that condition, and 'UN' accepts any existing
// condition. Another type, an unknown number or a null number matches none of the three branches
// and gives false.
bool condicaoDaTabela(const db::Value& sequencialCondicao, const db::Value& numeroTabela)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.CONDICAO_PAGAMENTO CP\n"
                                  " WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n"
                                  "   AND %1")
                       .arg(QLatin1String(kCondicaoDaTabela)),
                   {{"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}, {"NUMERO_TABELA", numeroTabela}}});
}

// Applies the same three tests as the payment condition exit: client situation, instalments and
// price table. A rule changed in one place must change in the other, or the search would offer
// conditions that the exit refuses. DISTINCT is needed because a condition linked both to the
// order's company and to no company would be joined twice and listed twice.
Pesquisa pesquisaCondicoes(const db::Value& codigoCliente, const db::Value& empresa, const db::Value& numeroTabela)
{
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n"
                           "  FROM KORVA_VEN.CONDICAO_PAGAMENTO CP\n"
                           "  JOIN KORVA_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
                           "  JOIN KORVA_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE\n"
                           " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                           "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA)\n"
                           "   AND EXISTS (SELECT 1 FROM KORVA_VEN.PARCELA_CONDICAO PC\n"
                           "                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)\n"
                           "   AND %1")
                .arg(QLatin1String(kCondicaoDaTabela)),
            {{"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}, {"NUMERO_TABELA", numeroTabela}}};
}

namespace {
// Shared by the two lookups below, whose statements must both select these four column names.
std::optional<Especie> leEspecie(const Pesquisa& p)
{
    auto q = abre(p);
    if (q->isEmpty())
        return std::nullopt;
    return Especie{f(*q, "DESCRICAO"), f(*q, "TIPO"), f(*q, "VALIDA_MINIMO_PARCELAS"), f(*q, "VALOR_MINIMO_PARCELA")};
}
} // namespace

// The database function decides whether the kind goes with the condition. An unknown kind and a
// forbidden one both come back empty, so the caller cannot tell them apart.
std::optional<Especie> especiePermitida(const db::Value& idEspecie, const db::Value& sequencialCondicao)
{
    return leEspecie({QStringLiteral("SELECT /*PRG#270*/ E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS, E.VALOR_MINIMO_PARCELA\n"
                                     "  FROM KORVA_FIN.ESPECIE_COBRANCA E\n"
                                     " WHERE E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA\n"
                                     "   AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,\n"
                                     "         :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1"),
                      {{"ID_ESPECIE_COBRANCA", idEspecie}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}}});
}

// Reads the same columns without the permission test, so a kind that the condition does not allow
// is still found.
std::optional<Especie> especie(const db::Value& idEspecie)
{
    return leEspecie({QStringLiteral("SELECT /*PRG#270*/ E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS, E.VALOR_MINIMO_PARCELA\n"
                                     "  FROM KORVA_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"),
                      {{"ID_ESPECIE_COBRANCA", idEspecie}}});
}

// Tests the link alone; whether the kind suits the payment condition is a separate question
// answered by especiePermitida.
bool especieDoCliente(const db::Value& idEspecie, const db::Value& codigoCliente)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC\n"
                                  " WHERE EC.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :CODIGO LIMIT 1"),
                   {{"ID_ESPECIE_COBRANCA", idEspecie}, {"CODIGO", codigoCliente}}});
}

// The representative's counterpart, with the same shape but its own link table.
bool especieDoRepresentante(const db::Value& idEspecie, const db::Value& codigoRepresentante)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.ESPECIE_COBRANCA_REPRES ER\n"
                                  " WHERE ER.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND ER.CODIGO_REPRESENTANTE = :CODIGO LIMIT 1"),
                   {{"ID_ESPECIE_COBRANCA", idEspecie}, {"CODIGO", codigoRepresentante}}});
}

// A single link is enough, whatever the condition, and it makes the check of an opened order look
// at the client's kinds instead of the representative's.
bool clienteTemEspecies(const db::Value& codigoCliente)
{
    return existe({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC\n"
                                  " WHERE EC.CODIGO_CLIENTE = :CODIGO LIMIT 1"),
                   {{"CODIGO", codigoCliente}}});
}

Pesquisa pesquisaEspecies(bool doCliente, const db::Value& codigo, const db::Value& sequencialCondicao)
{
    // Both variants use the alias L and the parameter :CODIGO, so the rest of the statement is
    // common. The code passed in must be a client's when doCliente is true and a representative's
    // otherwise.
    const QString ligacao = doCliente ? QStringLiteral("KORVA_FIN.ESPECIE_COBRANCA_CLIENTE L ON L.ID_ESPECIE_COBRANCA = "
                                                       "E.ID_ESPECIE_COBRANCA AND L.CODIGO_CLIENTE = :CODIGO")
                                      : QStringLiteral("KORVA_FIN.ESPECIE_COBRANCA_REPRES L ON L.ID_ESPECIE_COBRANCA = "
                                                       "E.ID_ESPECIE_COBRANCA AND L.CODIGO_REPRESENTANTE = :CODIGO");
    // A null condition reaches the permission function as 0, and the cast gives the parameter a
    // type even when it is null. Type codes outside the CASE list are shown as stored.
    return {QStringLiteral("SELECT /*PRG#270*/ DISTINCT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_COBRANCA \"Código\",\n"
                           "       CASE E.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN 'Cheque-Pré'\n"
                           "                   WHEN 'AV' THEN 'À Vista' WHEN 'CT' THEN 'Cartão de Crédito' ELSE E.TIPO END \"Tipo\"\n"
                           "  FROM KORVA_FIN.ESPECIE_COBRANCA E JOIN %1\n"
                           " WHERE KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,\n"
                           "         COALESCE(CAST(:SEQUENCIAL_CONDICAO_PAGAMENTO AS NUMERIC), 0)) = 1")
                .arg(ligacao),
            {{"CODIGO", codigo}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}}};
}

// The permission filter runs before the ordering, so a default kind that the condition forbids
// gives way to the next allowed one. With kinds 4, 7 and 9 allowed and 7 flagged, 7 is returned;
// with none flagged, the lowest id, 4. A null flag counts as 0.
db::Value especieClientePadrao(const db::Value& codigoCliente, const db::Value& sequencialCondicao)
{
    return primeiro({QStringLiteral("SELECT /*PRG#270*/ EC.ID_ESPECIE_COBRANCA FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC\n"
                                    "  JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA\n"
                                    " WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
                                    "   AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA,\n"
                                    "         :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1\n"
                                    " ORDER BY COALESCE(EC.PADRAO, 0) DESC, EC.ID_ESPECIE_COBRANCA LIMIT 1"),
                     {{"CODIGO_CLIENTE", codigoCliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", sequencialCondicao}}});
}

// Looks only at orders in situation 'F'. NULLS LAST keeps orders without a creation date from
// leading the descending order, and the higher sequential settles equal dates. Only the newest
// order counts: if it has no kind, the result is null and older orders are not tried.
db::Value especieUltimoPedidoFaturado(const db::Value& empresa, const db::Value& codigoCliente, const db::Value& categoria)
{
    return primeiro({QStringLiteral("SELECT /*PRG#270*/ P.ID_ESPECIE_COBRANCA FROM KORVA_VEN.PEDIDO P\n"
                                    " WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE AND P.CODIGO_EMPRESA = :EMPRESA\n"
                                    "   AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND P.SITUACAO = 'F'\n"
                                    " ORDER BY P.DATA_CRIACAO DESC NULLS LAST, P.SEQUENCIAL_PEDIDO DESC LIMIT 1"),
                     {{"CODIGO_CLIENTE", codigoCliente}, {"EMPRESA", empresa}, {"CATEGORIA", categoria}}});
}

// The last source for a default kind. A company without a parameter row and one whose default is
// not set both give null.
db::Value especiePadraoEmpresa(const db::Value& empresa)
{
    return primeiro({QStringLiteral("SELECT /*PRG#270*/ P.ID_ESPECIE_COBRANCA_PADRAO FROM KORVA_VEN.PARAMETROS P\n"
                                    " WHERE P.CODIGO_EMPRESA = :EMPRESA"),
                     {{"EMPRESA", empresa}}});
}

} // namespace korva::orders::detalhe::sql
