// The order detail's items on the volume database: the items of an order of 200 items opened in
// the detail (the items query, the order's weight and every item's minimum price), and one item
// posted through the item check chain (its quantity lowered and saved as the item entry saves
// it), each beside the raw replay of their statements.
#include "bench/abre_pedido.h"
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "produto", "preco_tabela_produto", "nota_saida"};
constexpr int kPedido = 99100001;

[[noreturn]] void falha(const char* what, long long n)
{
    std::fprintf(stderr, "bench_itens_pedido: %s (%lld)\n", what, n);
    std::exit(2);
}

// What the detail opened on the order measures, while it is shown.
void mede(db::Database& db, orders::TF_DigitacaoPedidoDetalhe& d)
{
    db::Query& itens = *d.Q_Item_Pedido;
    if (itens.recordCount() != 200)
        falha("the order's items in the detail", itens.recordCount());
    int comPreco = 0;
    for (int r = 0; r < itens.recordCount(); ++r)
        comPreco += d.precoMinimoItem(itens.valueAt(r, itens.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).index()))
                        .has_value();
    std::printf("order %d: %d items, %d with a minimum price\n", kPedido, itens.recordCount(), comPreco);
    if (comPreco != 200)
        falha("items with a minimum price", comPreco);
    // The order row is the list's: a new session would close it under the open detail, so the
    // runs are those of the session that opened the detail (its first opening is the show's).
    bench::Options abertura = bench::userWaits(db, &d);
    abertura.freshSession = {};
    bench::compareWithRaw(db, QStringLiteral("order detail: the items of an order of 200 items (items, weight, minimum prices)"),
                          [&] { d.reabreItens(); }, kLargeTables, abertura);

    // An item's quantity lowered by one and posted: the chain, then the item's write in
    // the save's transaction; put back (unmeasured) after every run.
    // An item sold by the unit at or above its minimum price (the order's second).
    itens.first();
    itens.next();
    const int linha = itens.recNo();
    const db::Value item = itens.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value();
    const double quantidade = itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    const auto posta = [&] {
        itens.setRecNo(linha);
        itens.edit();
        itens.fieldByName(QStringLiteral("QUANTIDADE")).setValue(db::Value(quantidade - 1));
        db.startTransaction();
        try {
            itens.post();
            itens.applyUpdates();
            db.commit();
        } catch (...) {
            db.rollback();
            throw;
        }
        itens.commitUpdates();
    };
    const auto desfaz = [&] {
        db.exec(QStringLiteral("UPDATE KORVA_VEN.ITEM_PEDIDO SET QUANTIDADE = :Q WHERE SEQUENCIAL_ITEM_PEDIDO = :I"),
                {{QStringLiteral("Q"), db::Value(quantidade)}, {QStringLiteral("I"), item}});
        d.reabreItens();
    };
    bench::Options o;
    o.reset = desfaz;
    bench::compareWithRaw(db, QStringLiteral("order detail: one item of 200 posted through the item chain"), posta,
                          kLargeTables, o);
    desfaz();
    if (db.scalar(QStringLiteral("SELECT QUANTIDADE FROM KORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I"),
                  {{QStringLiteral("I"), item}})
            .toDouble() != quantidade)
        falha("the item's quantity was not put back", 0);
    std::printf("prepared statements on the connection: %d\n", db.preparedCount());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        // The order typed in the order entry: found by its number, opened for a change.
        const QStringList mensagens =
            bench::abrePedidoNoDetalhe(kPedido, [&](orders::TF_DigitacaoPedidoDetalhe& d) { mede(db, d); });
        bench::printMessages(mensagens);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_itens_pedido: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
