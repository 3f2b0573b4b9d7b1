/*
 * Carries out discards, recoveries and single-item cuts as transactions; the statements come from
 * the sql helpers and the decisions of a recovery from planejaResgate. The cuts to discard or
 * recover are not passed as arguments: preencheChave stores their keys in the session first, and
 * descarta and recupera then work on what it left there, on the same connection. recupera and
 * corta go through comReplicacao, which splits their work into ordinary writes to the items and
 * writes made in replication mode.
 */
#include "orders/lista/cortes/cortes_banco.h"
#include "orders/lista/cortes/cortes_sql.h"
#include "platform/db/database.h"
#include "platform/db/one_unit.h"
#include "platform/db/query.h"

namespace korva::orders::cortes {

namespace {

// Keeps null apart from 0 because planejaResgate does: a null QTDE_CORTE puts the cut among those
// it cannot compute, while 0 just leaves no boxes pending.
std::optional<double> opcional(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

// Runs a unit of work whose cut columns change in replication mode: the mode is turned on before
// `emReplicacao` and off after it, and off again when anything fails.
void comReplicacao(db::Database& d, const std::function<void()>& antes, const std::function<void()>& emReplicacao)
{
    try {
        db::runAsOneUnit(d, [&] {
            antes();
            d.exec(sql::ativaReplicacao());
            emReplicacao();
            d.exec(sql::desativaReplicacao());
        });
    } catch (...) {
        // The mode is switched off here only when no transaction is open any more; while one still
        // is, the statement is left out and the failure goes straight on.
        if (!d.inTransaction()) {
            try {
                d.exec(sql::desativaReplicacao());
            } catch (...) {
                // the first failure is the one to report
            }
        }
        // Rethrows the failure of the unit itself, since the inner handler has already ended by
        // now.
        throw;
    }
}

// Keeps the row order of the query, which matters because planejaResgate hands out stock first
// come, first served.
std::vector<CorteLido> leCortes(db::Database& d)
{
    db::Query q(d);
    q.setSqlText(sql::cortesTravados());
    q.open();
    std::vector<CorteLido> r;
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&q](const char* c) -> const db::Field& { return q.fieldByName(QString::fromLatin1(c)); };
        CorteLido c;
        c.item = f("SEQUENCIAL_ITEM_PEDIDO").asLargeInt();
        c.produto = f("SEQUENCIAL_PRODUTO").asLargeInt();
        c.empresa = f("CODIGO_EMPRESA").asLargeInt();
        c.tipoUnidade = f("TIPO_UNIDADE_MEDIDA").asString();
        c.pesoMedio = opcional(f("PESO_MEDIO_ESTOQUE"));
        c.qtdeCorte = opcional(f("QTDE_CORTE"));
        c.pesoCorte = opcional(f("PESO_CORTE"));
        c.resgatada = f("RESGATADA").asFloat();
        c.disponivelCaixa = f("DISPONIVEL_CAIXA").asFloat();
        c.codigoProduto = f("CODIGO_PRODUTO").asString();
        c.numeroPedido = f("NUMERO_PEDIDO").asString();
        r.push_back(c);
    }
    return r;
}

// Returns just the rows of `pedido`, whatever else the query brings, so an item of another order
// cannot become the destination of a recovered cut.
std::vector<ItemDoPedido> travaItens(db::Database& d, const db::Value& pedido)
{
    db::Query q(d);
    q.setSqlText(sql::travaItens());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    q.open();
    std::vector<ItemDoPedido> r;
    const qint64 doPedido = pedido.toInt64();
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt() == doPedido)
            r.push_back({q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).asLargeInt(),
                         q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asLargeInt(),
                         q.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).asString()});
    return r;
}

} // namespace

void preencheChave(db::Database& d, const std::vector<qint64>& itens)
{
    // Clearing runs even for an empty list, so the keys of an earlier selection do not stay
    // behind.
    d.exec(sql::limpaChave());
    if (!itens.empty())
        d.exec(sql::preencheChave(), {{QStringLiteral("CHAVES"), db::Value(sql::lista(itens))}});
}

void descarta(db::Database& d)
{
    db::runAsOneUnit(d, [&] { d.exec(sql::descarta()); });
}

PlanoResgate recupera(db::Database& d, const db::Value& pedido)
{
    PlanoResgate plano;
    const db::Params doPedido{{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}};
    // The first step makes the plan and the second records its boxes; both reach `plano` by
    // reference, so the second depends on the first having run.
    comReplicacao(
        d,
        [&] {
            // The locks come before the reads, so the plan rests on figures read under them and
            // not on those the screen showed.
            d.exec(sql::travaPedidos(), doPedido);
            const std::vector<ItemDoPedido> itens = travaItens(d, pedido);
            plano = planejaResgate(leCortes(d), itens);
            // Two parallel lists: a key and its quantity share the same position, so both must be
            // filled in the same loop.
            std::vector<qint64> chaves;
            std::vector<double> quantidades;
            for (const Acrescimo& a : plano.acrescimos) {
                chaves.push_back(a.item);
                quantidades.push_back(a.quantidade);
            }
            if (!chaves.empty())
                d.exec(sql::acrescentaItens(), {{QStringLiteral("ITENS"), db::Value(sql::lista(chaves))},
                                                {QStringLiteral("QUANTIDADES"), db::Value(sql::lista(quantidades))}});
            // Emptied before reuse, or the item keys just sent would go out again as cut keys.
            chaves.clear();
            quantidades.clear();
            for (const NovoItem& n : plano.novos) {
                chaves.push_back(n.corte);
                quantidades.push_back(n.quantidade);
            }
            if (!chaves.empty())
                d.exec(sql::insereItens(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido},
                                            {QStringLiteral("CORTES"), db::Value(sql::lista(chaves))},
                                            {QStringLiteral("QUANTIDADES"), db::Value(sql::lista(quantidades))}});
        },
        [&] {
            // Recorded in boxes even when the item grew in kilos: 6 boxes at 2.5 kilos can add 15
            // to a weight item, yet 6 is written here.
            std::vector<qint64> cortes;
            std::vector<double> caixas;
            for (const Resgate& r : plano.resgates) {
                cortes.push_back(r.corte);
                caixas.push_back(r.caixas);
            }
            if (!cortes.empty())
                d.exec(sql::registraResgate(), {{QStringLiteral("CORTES"), db::Value(sql::lista(cortes))},
                                                {QStringLiteral("CAIXAS"), db::Value(sql::lista(caixas))}});
        });
    return plano;
}

bool corta(db::Database& d, const db::Value& item, double corte, const QString& justificativa)
{
    // The amount goes as text with three decimals, 2.5 as "2.500", and the same parameters serve
    // the reduction and the record, so the two cannot differ.
    const db::Params p{{QStringLiteral("ITEM"), item}, {QStringLiteral("CORTE"), db::Value(QString::number(corte, 'f', 3))}};
    bool cabe = false;
    comReplicacao(
        d,
        [&] {
            d.exec(sql::travaPedidoDoItem(), {{QStringLiteral("ITEM"), item}});
            // The update itself gives the answer: no row changed means the cut no longer fits, and
            // the next step then records nothing.
            cabe = d.exec(sql::baixaQuantidade(), p).rowsAffected > 0;
        },
        [&] {
            // Leaves this step only; comReplicacao still switches the mode off and the unit ends
            // normally.
            if (!cabe)
                return;
            db::Params r = p;
            r.set(QStringLiteral("JUSTIFICATIVA"), db::Value(justificativa));
            d.exec(sql::registraCorte(), r);
        });
    return cabe;
}

} // namespace korva::orders::cortes
