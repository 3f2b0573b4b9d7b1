// Chain-store distribution on the volume database: the distribution tab of an order of 200
// items over 50 stores opened (rows completed, stores copied, the grid read and its columns
// built), and the store picker opened on a chain of 500 stores. Each is compared pair by pair
// with the raw replay of the statements it sends.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/distribuicao/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/lista/consulta_pedido.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QTabWidget>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "cliente", "pedido_distribuicao_rede", "historico_bloqueio_cliente"};
constexpr qint64 kPedido = 9100001;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        db.afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        };
        db.setParams({QStringLiteral("USER NAME=KORVA_APP")});
        db.open(bench::conninfo());
        ui::ScopedScriptedDialogs dialogs;

        db::Query q(db);
        q.setSqlText(QStringLiteral("SELECT sequencial_regiao_venda, data_emissao FROM korva_ven.pedido WHERE sequencial_pedido = :P"));
        q.paramByName(QStringLiteral("P")).setValue(db::Value(kPedido));
        q.open();
        if (q.isEmpty()) {
            std::fprintf(stderr, "bench_distribuicao_rede: order %lld is missing (db/bench/112_distribuicao_rede.sql)\n", kPedido);
            return 1;
        }
        const orders::PedidoConsultado pedido{1, kPedido, q.fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).asLargeInt(),
                                              q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime()};
        q.close();

        bool visto = false;
        dialogs.modalHandlers.push_back([&](QDialog* d) {
            auto* f = qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(d);
            if (!f)
                return int(ui::mrCancel);
            visto = true;
            // The detail lives while this handler runs: no fresh session (it would close the order's row).
            bench::Options o;
            o.paint = [f] { bench::paintGrids(f->tabDistribuicaoRede); };
            bench::compareWithRaw(db, QStringLiteral("distribution tab: 200 items over 50 stores"), [f] {
                f->PageControl1->setCurrentWidget(f->Tab_Produto);
                f->PageControl1->setCurrentWidget(f->tabDistribuicaoRede);
            }, kLargeTables, o);
            std::printf("distribution tab: %d rows\n", f->Q_ItemDistribuicaoRede->recordCount());

            // The picker's showing on the dialog (its list read and shown), as the other dialogs
            // are measured; the whole opening (dialog made, shown and painted) is reported beside it.
            ui::FormPtr<orders::TF_DigitacaoPedidoDetalhesRedeLojas> picker(
                ui::Form::create<orders::TF_DigitacaoPedidoDetalhesRedeLojas>(f));
            picker->show();
            bench::Options op;
            op.paint = [&picker] { bench::paintGrids(picker.get()); };
            bench::compareWithRaw(db, QStringLiteral("store picker: a chain of 500 stores"), [&] { picker->FormShow(); },
                                  kLargeTables, op);
            const int lojas = picker->Q_RedesLojas->recordCount();
            picker->hide();
            std::printf("store picker: %d stores\n", lojas);
            if (lojas != 500)
                bench::miss(QStringLiteral("store picker"), QStringLiteral("%1 stores listed, 500 expected").arg(lojas));
            bench::Options inteira;
            inteira.goals = {0, 100};
            bench::compareWithRaw(db, QStringLiteral("store picker: dialog made, shown and painted"), [&] {
                dialogs.modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
                ui::FormPtr<orders::TF_DigitacaoPedidoDetalhesRedeLojas> p(
                    ui::Form::create<orders::TF_DigitacaoPedidoDetalhesRedeLojas>(f));
                p->showModal();
            }, kLargeTables, inteira);
            return int(ui::mrCancel);
        });
        if (!orders::consultaPedido(pedido) || !visto) {
            std::fprintf(stderr, "bench_distribuicao_rede: the consultation did not find order %lld\n", kPedido);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_distribuicao_rede: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
