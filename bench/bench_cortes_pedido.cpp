// The order cuts list on the volume database: the pending and discarded cuts of a client with
// 5,000 orders (500 cuts pending, each with the stock of its product today), opened from the
// detail of one of its orders, beside the raw replay of the same statements.
#include "bench/abre_pedido.h"
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/cortes/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "produto", "saldo_estoque"};
constexpr int kPedido = 99200001;

[[noreturn]] void falha(const char* what, long long n)
{
    std::fprintf(stderr, "bench_cortes_pedido: %s (%lld)\n", what, n);
    std::exit(2);
}

void mede(db::Database& db, orders::TF_DigitacaoPedidoDetalhe& d)
{
    ui::FormPtr<orders::TF_DigitacaoPedidoListaCortesProdutos> f(
        ui::Form::create<orders::TF_DigitacaoPedidoListaCortesProdutos>(&d));
    orders::F_DigitacaoPedidoListaCortesProdutos = f.get();
    f->rdgTipoFiltroClick();
    const int pendentes = f->Q_Pendentes->recordCount(), descartados = f->Q_Descartados->recordCount();
    std::printf("client's cuts: %d pending, %d discarded\n", pendentes, descartados);
    if (pendentes != 500)
        falha("pending cuts", pendentes);
    if (descartados != 100)
        falha("discarded cuts", descartados);
    // The order row is the list's: the runs are those of the session that opened the detail.
    bench::Options o = bench::userWaits(db, f.get());
    o.freshSession = {};
    bench::compareWithRaw(db, QStringLiteral("cuts list: a client's pending and discarded cuts over 5,000 orders"),
                          [&] { f->rdgTipoFiltroClick(); }, kLargeTables, o);
    orders::F_DigitacaoPedidoListaCortesProdutos = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        bench::abrePedidoNoDetalhe(kPedido, [&](orders::TF_DigitacaoPedidoDetalhe& d) { mede(db, d); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_cortes_pedido: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
