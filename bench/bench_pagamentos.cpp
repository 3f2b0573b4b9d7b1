// Card payment links on the volume database: the card client's order read (TPedido) of a
// 300-item order, and one order's card history opened in its viewer among millions of history
// rows. Each is compared pair by pair with the raw replay of the statements it sends.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "payments/U_HistoricoTransacaoPagamento.h"
#include "payments/cielo_checkout_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "historico_transacao_cartao", "relacionamento_titulo_receber"};
constexpr qint64 kPedido = 9000001;   // the 300-item card order of db/bench/080_pagamento_cartao.sql

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        db.afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        db.open(bench::conninfo());
        db.setParams({QStringLiteral("USER NAME=KORVA_APP")});

        db::Query pedido(db);
        pedido.setSql(payments::sql::pedido());
        auto lePedido = [&] {
            pedido.close();
            pedido.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(kPedido));
            pedido.open();
        };
        lePedido();
        if (pedido.isEmpty()) {
            std::fprintf(stderr, "bench_pagamentos: order %lld missing (db/bench/080_pagamento_cartao.sql)\n", kPedido);
            return 1;
        }
        std::printf("order %lld: %s cents, %s grams, %lld characters of product lines\n", kPedido,
                    qPrintable(pedido.fieldByName(QStringLiteral("VALOR_TOTAL")).asString()),
                    qPrintable(pedido.fieldByName(QStringLiteral("PESO")).asString()),
                    static_cast<long long>(pedido.fieldByName(QStringLiteral("DESCRICAO_PRODUTOS")).asString().size()));
        bench::compareWithRaw(db, QStringLiteral("card client: a 300-item order read"), lePedido, kLargeTables,
                              bench::userWaits(db));

        ui::FormPtr<payments::TF_HistoricoTransacaoPagamento> historico(
            ui::Form::create<payments::TF_HistoricoTransacaoPagamento>());
        historico->SetSequencialPedido(double(kPedido));
        bench::compareWithRaw(db, QStringLiteral("card history: one order's rows"), [&] { historico->FormShow(); },
                              kLargeTables, bench::userWaits(db, historico.get()));
        std::printf("history rows of order %lld: %d\n", kPedido, historico->Q_HistoricoTransacaoPagamento->recordCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pagamentos: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
