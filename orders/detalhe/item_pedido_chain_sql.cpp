/*
 * Answers the questions about an order item that need the database, one small statement per
 * question. Nearly all the functions run the same path: a local query is filled and opened through
 * abre, then either its emptiness is the answer (existe) or its single row is copied into a plain
 * value or struct. No state is kept between calls, so they can be called in any order, and each
 * call reads the database again. Where a missing row matters to the caller it comes back as an
 * empty optional or an empty string.
 */
#include "orders/detalhe/item_pedido_chain_sql.h"
#include "orders/detalhe/preco_minimo_sql.h"
#include "orders/detalhe/preco_minimo_sql.h"
#include "core/shared_routines.h"
#include "platform/db/query.h"
#include <utility>

namespace korva::orders::detalhe::sql {

namespace {

using Parametros = std::initializer_list<std::pair<const char*, db::Value>>;

// Opens a statement with its parameters; the query is the caller's.
void abre(db::Query& q, const QStringList& sql, Parametros ps)
{
    // The text goes in first because the parameters are then looked up in it by name; opening
    // comes last so that the statement runs with its values bound.
    q.setSql(sql);
    for (const auto& [nome, valor] : ps)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
    q.open();
}

// Only the presence of a row counts, so callers select a constant 1. The query is local and ends
// with the call.
bool existe(const QStringList& sql, Parametros ps)
{
    db::Query q;
    abre(q, sql, ps);
    return !q.isEmpty();
}

db::Value f(const db::Query& q, const char* nome) { return q.fieldByName(QString::fromLatin1(nome)).value(); }
double n(const db::Query& q, const char* nome) { return q.fieldByName(QString::fromLatin1(nome)).asFloat(); }

} // namespace

bool itemTemLote(const db::Value& item)
{
    return existe({"SELECT /*PRG#270*/ 1 FROM KORVA_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM LIMIT 1"},
                  {{"ITEM", item}});
}

// The product is linked to the representative through its product line, not directly. The code is
// rebound as text, whatever type the caller's value has, because CODIGO_PRODUTO is compared as
// text here.
bool produtoNaLinhaDoAgente(const db::Value& codigoProduto, const db::Value& representante)
{
    return existe({"SELECT /*PRG#270*/ 1 FROM KORVA_VEN.PRODUTO P, KORVA_VEN.LINHA_REPRESENTANTE L",
                   " WHERE P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA AND L.CODIGO_REPRESENTANTE = :REPRESENTANTE",
                   "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO LIMIT 1"},
                  {{"REPRESENTANTE", representante}, {"CODIGO_PRODUTO", db::Value(codigoProduto.toString())}});
}

// Gives only the statement; the caller owns the query and must bind CODIGO_REPRESENTANTE before
// opening it.
QStringList percentualAgente()
{
    return {"SELECT /*PRG#270*/ R.RAZAO_SOCIAL, R.CODIGO_REPRESENTANTE, R.PERCENTUAL_LIMITE_PEDIDO, R.ID_TIPO_COMISSAO",
            "  FROM KORVA_FIN.REPRESENTANTE R WHERE R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE"};
}

// The join to the material is an inner one: a product whose material row is missing gives nothing,
// just as an unknown product code does.
std::optional<ProdutoItem> produtoItem(const QString& codigoProduto)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO SEQUENCIAL, P.PESO_LIQUIDO, M.TIPO_MATERIAL",
          "  FROM KORVA_VEN.PRODUTO P, KORVA_MAT.MATERIAL M",
          " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"},
         {{"CODIGO_PRODUTO", db::Value(codigoProduto)}});
    if (q.isEmpty())
        return std::nullopt;
    return ProdutoItem{f(q, "SEQUENCIAL"), n(q, "PESO_LIQUIDO"), f(q, "TIPO_MATERIAL").toString()};
}

// The factor is worked out by the database function. A SELECT without FROM gives exactly one row,
// so emptiness is not tested; the CASTs fix the argument types, which a bare parameter does not
// carry.
double calculaFator(const db::Value& tabela, const db::Value& produto, double quantidade)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ KORVA_VEN.PKG_ITEM_PRECO_CALCULA_FATOR(CAST(:TABELA AS NUMERIC), CAST(:PRODUTO AS NUMERIC),",
          "         CAST(:QUANTIDADE AS NUMERIC)) QUANTIDADE_FATOR"},
         {{"TABELA", tabela}, {"PRODUTO", produto}, {"QUANTIDADE", db::Value(quantidade)}});
    return n(q, "QUANTIDADE_FATOR");
}

// Copies the current row of the price query. A query that is closed or has no row gives a default
// PrecoTabela, so a caller cannot tell that case from a row holding the default values.
PrecoTabela precoTabelaDe(const db::Query& q)
{
    PrecoTabela p;
    if (!q.active() || q.isEmpty())
        return p;
    p.vendaLiberada = n(q, "VENDA_LIBERADA");
    p.precoFifo = n(q, "PRECO_FIFO");
    p.precoMinimoTabela = n(q, "PRECO_MINIMO_TABELA");
    p.precoTabela = n(q, "PRECO_TABELA");
    p.precoLiberado = n(q, "PRECO_LIBERADO");
    p.precoAcordo = n(q, "PRECO_ACORDO");
    p.precoMinimo = n(q, "PRECO_MINIMO");
    p.precoMaximo = n(q, "PRECO_MAXIMO");
    p.precoPromocao = n(q, "PRECO_PROMOCAO");
    p.precoBase = n(q, "PRECO_BASE");
    p.tabelaPrecoBase = n(q, "TABELA_PRECO_BASE");
    p.pesoMinimoNegociado = n(q, "PESO_MINIMO_NEGOCIADO");
    p.sequencialProdutoBase = f(q, "SEQUENCIAL_PRODUTO_BASE");
    p.numeroTabelaBase = f(q, "NUMERO_TABELA_BASE");
    return p;
}

// Translates the chain's request into the arguments of the shared price statement. Two names
// change on the way: quantidade goes in as quantidadePrevista and item as itemPedido. The
// qualified call below picks the overload that takes a query and its arguments, not this function
// again.
PrecoTabela consultaPrecoTabela(const ConsultaPreco& c)
{
    db::Query q;
    q.setSql(pplTabelaPreco());
    ArgumentosPreco a;
    a.tabela = c.tabela;
    a.produto = c.produto;
    a.empresa = c.empresa;
    a.cliente = c.cliente;
    a.condicaoPagamento = c.condicaoPagamento;
    a.linha = c.linha;
    a.regiaoVenda = c.regiaoVenda;
    a.representante = c.representante;
    a.especieCobranca = c.especieCobranca;
    a.secaoComercial = c.secaoComercial;
    a.peso = db::Value(c.peso);
    a.quantidadePrevista = db::Value(c.quantidade);
    a.itemPedido = c.item;
    a.campanhaFifo = c.campanhaFifo;
    a.data = c.data;
    sql::consultaPrecoTabela(q, a);
    return precoTabelaDe(q);
}

bool categoriaNecessitaAprovacao(const db::Value& categoria)
{
    return existe({"SELECT /*PRG#270*/ 1 FROM KORVA_VEN.CATEGORIA_PEDIDO",
                   " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND NECESSITA_APROVACAO = 'S'"},
                  {{"CATEGORIA", categoria}});
}

// Nothing means that the representative is unknown or has no matching commission type. A type that
// is found gives a string even if its COMPOSICAO is blank, so callers should test the optional
// before the text.
std::optional<QString> composicaoTipoComissao(const db::Value& representante)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ T.COMPOSICAO FROM KORVA_FIN.REPRESENTANTE R, KORVA_FIN.TIPO_COMISSAO T",
          " WHERE T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE"},
         {{"REPRESENTANTE", representante}});
    if (q.isEmpty())
        return std::nullopt;
    return f(q, "COMPOSICAO").toString();
}

double valorUnitarioTabela(const db::Value& tabela, const db::Value& produto, const db::Value& linha,
                           const db::Value& condicao, const db::Value& cliente, const db::Value& regiao)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ KORVA_VEN.PKG_TABELA_PRECO_VALOR_UNITARIO_TABELA(CAST(:TABELA AS NUMERIC),",
          "         CAST(:PRODUTO AS NUMERIC), CAST(:LINHA AS NUMERIC), CAST(:CONDICAO AS NUMERIC),",
          "         CAST(:CLIENTE AS NUMERIC), CAST(:REGIAO AS NUMERIC)) VALOR_TABELA"},
         {{"TABELA", tabela}, {"PRODUTO", produto}, {"LINHA", linha}, {"CONDICAO", condicao}, {"CLIENTE", cliente},
          {"REGIAO", regiao}});
    return n(q, "VALOR_TABELA");
}

bool produtoNaTabela(const db::Value& produto, const db::Value& tabela)
{
    return existe({"SELECT /*PRG#270*/ 1 FROM KORVA_VEN.ITEM_PRECO",
                   " WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND SEQUENCIAL_TABELA_PRECO = :TABELA LIMIT 1"},
                  {{"PRODUTO", produto}, {"TABELA", tabela}});
}

// The LEFT JOIN keeps an item without lots, and COUNT over the lot's id then gives 0 because that
// id is null; three lots still give one row, with 3. The GROUP BY also matters for a missing item:
// it gives no row at all, hence nothing, where a bare aggregate would give one.
std::optional<ExpedicaoItem> expedicaoItem(const db::Value& item)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ I.EXPEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO,",
          "       COUNT(L.ID_ITEM_PEDIDO_LOTE) TEM_ITEM_LOTE",
          "  FROM KORVA_VEN.ITEM_PEDIDO I",
          "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
          "  LEFT JOIN KORVA_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
          " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :ITEM",
          " GROUP BY I.EXPEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO"},
         {{"ITEM", item}});
    if (q.isEmpty())
        return std::nullopt;
    return ExpedicaoItem{f(q, "EXPEDIDO"), f(q, "QUANTIDADE_EXPEDIDO"), f(q, "QUANTIDADE_PESO"),
                         f(q, "TEM_ITEM_LOTE").toInt()};
}

// Cuts toward zero in the database's decimal arithmetic, so no binary rounding slips in at the
// fourth place: 1.23456 gives 1.2345 and -1.23456 gives -1.2345.
db::Value truncaValor(const db::Value& valor)
{
    db::Query q;
    abre(q, {"select /*PRG#270*/ trunc(CAST(:valor AS NUMERIC),4) valor"}, {{"valor", valor}});
    return f(q, "VALOR");
}

db::Value sequencialProduto(const QString& codigoProduto)
{
    return core::BuscaValor(QStringLiteral("korva_ven.produto"), QStringLiteral("sequencial_produto"),
                            QStringLiteral("codigo_produto"), QString(), db::Value(codigoProduto));
}

bool unidadeConvertida(const QString& unidade, const QString& codigoProduto)
{
    return existe({"SELECT /*PRG #271 */ 1 FROM KORVA_MAT.CONVERSAO_UNIDADE C",
                   "  JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO",
                   "  JOIN KORVA_VEN.PRODUTO P ON C.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                   " WHERE C.UNIDADE_MEDIDA_CONVERSAO = :UNIDADE AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO LIMIT 1"},
                  {{"UNIDADE", db::Value(unidade)}, {"CODIGO_PRODUTO", db::Value(codigoProduto)}});
}

// Looks at the order as a member of a distribution (the item side). The second count needs a note
// of the distribution's own order; where there is none, SITUACAO is null and the comparison with
// 'C' drops the row, so only notes that are not cancelled count. Both are numbers of joined rows,
// to be tested against zero rather than read as numbers of distributions.
AgrupamentoPedido agrupamentoPedido(const db::Value& pedido)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/",
          "  (SELECT COUNT(*) FROM KORVA_VEN.DISTRIBUICAO_PEDIDO D",
          "     JOIN KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO",
          "    WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO) TEM_DISTRIBUICAO,",
          "  (SELECT COUNT(*) FROM KORVA_VEN.DISTRIBUICAO_PEDIDO D",
          "     JOIN KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO",
          "     LEFT JOIN KORVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO",
          "    WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO AND N.SITUACAO <> 'C') TEM_NOTA"},
         {{"PEDIDO", pedido}});
    return AgrupamentoPedido{f(q, "TEM_DISTRIBUICAO").toInt(), f(q, "TEM_NOTA").toInt()};
}

// The opposite side from agrupamentoPedido: here the order is the one the distribution itself
// carries, not one of its members.
bool pedidoGeradoPorAgrupamento(const db::Value& pedido)
{
    return existe({"SELECT /*PRG#270*/ 1 FROM KORVA_VEN.DISTRIBUICAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO LIMIT 1"},
                  {{"PEDIDO", pedido}});
}

// Reads the stored status afresh rather than from an open order row. An unknown order gives an
// empty string.
QString situacaoPedido(const db::Value& pedido)
{
    db::Query q;
    abre(q, {"SELECT /*PRG#270*/ SITUACAO FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"}, {{"PEDIDO", pedido}});
    return q.isEmpty() ? QString() : f(q, "SITUACAO").toString();
}

// An item not yet saved may have no id, and a comparison with null would count nothing; the -1
// stands in for it. With three items stored, a new item gives 3 and a change to one of the three
// gives 2.
int outrosItensPedido(const db::Value& pedido, const db::Value& item)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ COUNT(*) QUANTIDADE_ITENS FROM KORVA_VEN.ITEM_PEDIDO",
          " WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_ITEM_PEDIDO <> COALESCE(CAST(:ITEM AS NUMERIC), -1)"},
         {{"PEDIDO", pedido}, {"ITEM", item}});
    return f(q, "QUANTIDADE_ITENS").toInt();
}

double pesoBrutoProduto(const db::Value& produto, double peso, double quantidade)
{
    db::Query q;
    abre(q,
         {"SELECT /*PRG#270*/ KORVA_VEN.PESO_BRUTO_PRODUTO(CAST(:PRODUTO AS NUMERIC), CAST(:PESO AS NUMERIC), 0,",
          "         CAST(:QUANTIDADE AS NUMERIC)) PESO_BRUTO"},
         {{"PRODUTO", produto}, {"PESO", db::Value(peso)}, {"QUANTIDADE", db::Value(quantidade)}});
    return n(q, "PESO_BRUTO");
}

} // namespace korva::orders::detalhe::sql
