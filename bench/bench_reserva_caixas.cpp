// The box reservation dialog on the volume database: the free boxes of a product with 50,000 of
// them (6,000 more of its boxes left out by the dialog's rules, 1,500,000 boxes of other products
// at scale 1), opened as the item entry opens it, beside the raw replay of its statement.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        ui::ScopedScriptedDialogs dialogs;
        // the dialog without its item entry: only its listing is measured
        ui::FormPtr<orders::TF_DigitacaoPedidoDetalheReservaCaixa> d(
            ui::Form::create<orders::TF_DigitacaoPedidoDetalheReservaCaixa>(nullptr));
        const db::Value produto(7);
        d->abre(produto);
        // the first screen is what the user waits for; the rest follows as the grid scrolls
        d->Q_Selecao->fetchAll();
        if (d->Q_Selecao->recordCount() != 50000) {
            std::fprintf(stderr, "bench_reserva_caixas: product 7 shows %d free boxes, not 50,000\n", d->Q_Selecao->recordCount());
            return 1;
        }
        std::printf("product 7: %d free boxes\n", d->Q_Selecao->recordCount());
        bench::compareWithRaw(db, QStringLiteral("box reservation dialog: the free boxes of a product with 50,000"),
                              [&] { d->abre(produto); },
                              {QStringLiteral("lote_entrada"), QStringLiteral("pallet"), QStringLiteral("item_reserva_caixa"),
                               QStringLiteral("item_reserva_pallet")},
                              bench::userWaits(db, d.get()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reserva_caixas: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
