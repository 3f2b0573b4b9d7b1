/*
 * Asks the database's price function for minimum prices and writes them back to the order's items.
 * The grid's lines become one JSON array, which kLinhasComPreco unfolds into rows and joins to the
 * function; precosMinimos selects from that join and repricaItens updates from it, so both get
 * their prices the same way. pplTabelaPreco and consultaPrecoTabela are a pair for a single
 * product, and the query must already hold that text when its parameters are set.
 */
#include "orders/detalhe/preco_minimo_sql.h"
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <QLocale>
#include <cmath>
#include <optional>

namespace korva::orders::detalhe::sql {

namespace {

// The lines of the grid as one bound document (numbers or nulls), read back as rows by the
// statement: every item in one round trip.
QString documentoLinhas(const std::vector<LinhaPreco>& linhas)
{
    // Written directly (a grid's lines at every opening): numbers in their shortest form, as
    // a JSON document writes them.
    QByteArray d;
    // Room for about 96 bytes a line plus the two brackets; longer lines only make the array grow.
    d.reserve(qsizetype(linhas.size()) * 96 + 2);
    // JSON has neither NaN nor infinity, so both are written as null, like a null value. The
    // shortest form still reads back as the same double: 0.1 is written as 0.1.
    auto numero = [&d](const char* nome, const db::Value& v, bool primeiro = false) {
        d += primeiro ? "{\"" : ",\"";
        d += nome;
        d += "\":";
        const double x = v.isNull() ? 0 : v.toDouble();
        d += v.isNull() || !std::isfinite(x) ? QByteArray("null") : QByteArray::number(x, 'g', QLocale::FloatingPointShortest);
    };
    d += '[';
    for (const LinhaPreco& l : linhas) {
        // The opening bracket is already there, so a size above 1 means that an item precedes. No
        // lines at all give [].
        if (d.size() > 1)
            d += ',';
        // The keys must stay in lower case: PostgreSQL folds the unquoted column names of L to
        // lower case, and JSONB_TO_RECORDSET leaves a column null when no key has exactly its
        // name.
        numero("item", l.item, true);
        numero("tabela", l.tabela);
        numero("produto", l.produto);
        numero("linha", l.linha);
        numero("quantidade", l.quantidade);
        numero("campanha", l.campanhaFifo);
        d += '}';
    }
    d += ']';
    return QString::fromLatin1(d);
}

// The lines of the document and the host function's row for each (the order's values bound).
const char* kLinhasComPreco =
    "  FROM JSONB_TO_RECORDSET(CAST(:LINHAS AS JSONB))\n"
    "       AS L(ITEM NUMERIC, TABELA NUMERIC, PRODUTO NUMERIC, LINHA NUMERIC, QUANTIDADE NUMERIC, CAMPANHA NUMERIC)\n"
    " CROSS JOIN LATERAL (SELECT T.* FROM KORVA_VEN.PKG_TABELA_PRECO_PPL_TABELA_PRECO(L.TABELA, L.PRODUTO,\n"
    "         CAST(:CODIGO_EMPRESA AS NUMERIC), CAST(:CODIGO_CLIENTE AS NUMERIC),\n"
    "         CAST(:SEQUENCIAL_CONDICAO_PAGAMENTO AS NUMERIC), CAST(:DATA_EMISSAO AS TIMESTAMP), L.LINHA,\n"
    "         CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC), CAST(:CODIGO_REPRESENTANTE AS NUMERIC),\n"
    "         CAST(:ID_ESPECIE_COBRANCA AS NUMERIC), CAST(:ID_SECAO_COMERCIAL AS NUMERIC), 0, L.QUANTIDADE, L.ITEM,\n"
    "         L.CAMPANHA) T LIMIT 1) P\n";

// The names must match the placeholders of kLinhasComPreco. Both statements built on that text
// start from this list, and repricaItens adds the order key to it. An invalid date is bound as
// null.
db::Params parametros(const PedidoPreco& p, const std::vector<LinhaPreco>& linhas)
{
    return {{"LINHAS", db::Value(documentoLinhas(linhas))},
            {"CODIGO_EMPRESA", p.empresa},
            {"CODIGO_CLIENTE", p.cliente},
            {"SEQUENCIAL_CONDICAO_PAGAMENTO", p.condicaoPagamento},
            {"DATA_EMISSAO", p.dataEmissao.isValid() ? db::Value(p.dataEmissao) : db::Value()},
            {"SEQUENCIAL_REGIAO_VENDA", p.regiaoVenda},
            {"CODIGO_REPRESENTANTE", p.representante},
            {"ID_ESPECIE_COBRANCA", p.especieCobranca},
            {"ID_SECAO_COMERCIAL", p.secaoComercial}};
}

} // namespace

// The casts give the parameters a type even when their value is null, so that the database can
// resolve the function call. The arguments are positional: their order must agree with the
// function and with the call in kLinhasComPreco, which passes 0 in the place of PESO.
QStringList pplTabelaPreco()
{
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT * FROM KORVA_VEN.PKG_TABELA_PRECO_PPL_TABELA_PRECO(CAST(:SEQ_TABELA_PRECO AS NUMERIC),"),
        QStringLiteral("  CAST(:SEQ_PRODUTO AS NUMERIC), CAST(:CODIGO_EMPRESA AS NUMERIC), CAST(:CODIGO_CLIENTE AS NUMERIC),"),
        QStringLiteral("  CAST(:SEQ_CONDICAO_PAGAMENTO AS NUMERIC), CAST(:DATA AS TIMESTAMP), CAST(:SEQUENCIAL_LINHA AS NUMERIC),"),
        QStringLiteral("  CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC), CAST(:CODIGO_REPRESENTANTE AS NUMERIC),"),
        QStringLiteral("  CAST(:SEQ_ESPECIE_COBRANCA AS NUMERIC), CAST(:ID_SECAO_COMERCIAL AS NUMERIC), CAST(:PESO AS NUMERIC),"),
        QStringLiteral("  CAST(:QUANTIDADE_PREVISTA AS NUMERIC), CAST(:SEQUENCIAL_ITEM_PEDIDO AS NUMERIC),"),
        QStringLiteral("  CAST(:ID_CAMPANHA_FIFO AS NUMERIC))"),
    };
}

// Each value is set by name, so a placeholder renamed in pplTabelaPreco() has to be renamed here
// too. An invalid date goes in as null.
void consultaPrecoTabela(db::Query& q, const ArgumentosPreco& a)
{
    q.close();
    auto set = [&q](const char* nome, const db::Value& v) { q.paramByName(QString::fromLatin1(nome)).setValue(v); };
    set("SEQ_TABELA_PRECO", a.tabela);
    set("SEQ_PRODUTO", a.produto);
    set("CODIGO_EMPRESA", a.empresa);
    set("CODIGO_CLIENTE", a.cliente);
    set("SEQ_CONDICAO_PAGAMENTO", a.condicaoPagamento);
    set("DATA", a.data.isValid() ? db::Value(a.data) : db::Value());
    set("SEQUENCIAL_LINHA", a.linha);
    set("SEQUENCIAL_REGIAO_VENDA", a.regiaoVenda);
    set("CODIGO_REPRESENTANTE", a.representante);
    set("SEQ_ESPECIE_COBRANCA", a.especieCobranca);
    set("ID_SECAO_COMERCIAL", a.secaoComercial);
    set("PESO", a.peso);
    set("QUANTIDADE_PREVISTA", a.quantidadePrevista);
    set("SEQUENCIAL_ITEM_PEDIDO", a.itemPedido);
    set("ID_CAMPANHA_FIFO", a.campanhaFifo);
    q.open();
}

// The LIMIT 1 inside the lateral join gives at most one price per line, and a line without one
// drops out. The result can therefore be shorter than linhas and has to be matched by item key,
// not by position.
std::vector<std::pair<db::Value, db::Value>> precosMinimos(const PedidoPreco& p, const std::vector<LinhaPreco>& linhas)
{
    std::vector<std::pair<db::Value, db::Value>> precos;
    if (linhas.empty())
        return precos;
    const auto q = abre({QStringLiteral("SELECT /*PRG#270*/ L.ITEM, P.PRECO_MINIMO\n") + QLatin1String(kLinhasComPreco),
                         parametros(p, linhas)});
    precos.reserve(size_t(q->recordCount()));
    for (int r = 0; r < q->recordCount(); ++r)
        precos.emplace_back(q->valueAt(r, 0), q->valueAt(r, 1));
    return precos;
}

// The lock names P alone because PostgreSQL refuses FOR UPDATE on the nullable side of an outer
// join, here ROMANEIO. The order row stays locked until the enclosing transaction ends, not just
// until this method returns.
long long repricaItens(db::Database& db, const db::Value& sequencialPedido, const PedidoPreco& p,
                       const std::vector<LinhaPreco>& linhas)
{
    // Who began the transaction decides how it ends: one started here is committed or rolled back
    // here, while inside a caller's transaction only the savepoint is released and the final
    // commit stays with the caller.
    const bool propria = !db.inTransaction();
    std::optional<db::Savepoint> ponto;
    if (propria)
        db.startTransaction();
    else
        ponto.emplace(db);
    try {
        // The order first (orders before their items), then whether it may still be changed:
        // another user may have closed, invoiced or sealed it while this one waited.
        const db::Value aberto = db.scalar(
            QStringLiteral("SELECT /*PRG#270*/ CASE WHEN COALESCE(P.FECHADO, 0) = 0 AND COALESCE(P.SITUACAO, ' ') <> 'F'\n"
                           "                  AND R.NUMERO_LACRE IS NULL THEN 1 ELSE 0 END\n"
                           "  FROM KORVA_VEN.PEDIDO P\n"
                           "  LEFT JOIN KORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
                           " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO FOR UPDATE OF P"),
            {{"SEQUENCIAL_PEDIDO", sequencialPedido}});
        // Thrown inside the try, so the catch below also ends a transaction started here before
        // the caller sees the error.
        if (aberto.toInt() != 1)
            throw db::RowChangedError();
        db::Params v = parametros(p, linhas);
        v.add(QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido);
        // An empty list still goes through the lock and the state test, then changes nothing. A
        // null or zero minimum fails PRECO_MINIMO > 0 and leaves the item as stored, and the order
        // key in the WHERE keeps items of other orders out of reach.
        const long long n =
            linhas.empty()
                ? 0
                : db.exec(QStringLiteral("UPDATE /*PRG#270*/ KORVA_VEN.ITEM_PEDIDO I\n"
                                         "   SET VALOR_UNITARIO = TRUNC(P.PRECO_MINIMO, 4),\n"
                                         "       PESO_MINIMO_NEGOCIADO = P.PESO_MINIMO_NEGOCIADO,\n"
                                         "       VALOR_UNITARIO_TABELA = P.PRECO_MINIMO_TABELA,\n"
                                         "       VALOR_UNITARIO_MINIMO = P.PRECO_MINIMO\n") +
                              QLatin1String(kLinhasComPreco) +
                              QStringLiteral(" WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.ITEM AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
                                             "   AND P.PRECO_MINIMO > 0"),
                          v)
                      .rowsAffected;
        if (propria)
            db.commit();
        else
            ponto->release();
        return n;
    } catch (...) {
        // Inside a caller's transaction ponto goes out of scope unreleased, and the caller decides
        // about its own earlier work.
        if (propria)
            db.rollback();
        throw;
    }
}

// One row is enough for the answer, hence LIMIT 1. A null key equals nothing in SQL and finds no
// order.
bool existePedidoGerado(const db::Value& sequencialPedido)
{
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.PEDIDO P\n"
                                     " WHERE P.SEQUENCIAL_PEDIDO_ORIGEM = :SEQUENCIAL_PEDIDO LIMIT 1"),
                      {{"SEQUENCIAL_PEDIDO", sequencialPedido}}});
}

} // namespace korva::orders::detalhe::sql
