// Order entry on the volume database: a company's month searched in the order list (its keys,
// the first page of orders driven by them, IN-list key 2 refilled, items of the page's orders),
// the same month read whole (every page, the items of every order), and one order opened in the order
// detail (the manifest detail's consultation: the list narrowed to the order, the detail's
// opening). Each is compared pair by pair with the raw replay of the statements it sends.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/consulta_pedido.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <libpq-fe.h>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "nota_saida", "cliente", "container", "romaneio"};

// grids: the window whose grids the operation fills (their first screen painted is reported).
void compare(db::Database& db, const char* name, const std::function<void()>& screen, QWidget* grids = nullptr)
{
    bench::compareWithRaw(db, QString::fromLatin1(name), screen, kLargeTables, bench::userWaits(db, grids));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        // Every session as the first (a fresh one is opened before each operation's first run).
        bench::openAsApp(db);
        ui::ScopedScriptedDialogs dialogs;

        // 1. A company's month searched (last month).
        const QDate today = QDate::currentDate();
        const QDate ini = QDate(today.year(), today.month(), 1).addMonths(-1);
        const QDate fim = QDate(today.year(), today.month(), 1).addDays(-1);
        ui::FormPtr<orders::TF_DigitacaoPedido> list(ui::Form::create<orders::TF_DigitacaoPedido>());
        orders::F_DigitacaoPedido = list.get();
        list->origem = QStringLiteral("CA");
        list->ComboPeriodo->setCurrentIndex(6);
        list->Data->setDate(ini);
        list->DataFinal->setDate(fim);
        // The whole month: the first page, the rest read at once, and what its last page brings
        // (the whole list's totals and items) once the window is idle.
        auto mesInteiro = [&] {
            list->B_LocalizaClick();
            list->leRestante();
            QCoreApplication::processEvents();
            list->Q_ItemPedido->fetchAll();
        };
        list->B_LocalizaClick();
        std::printf("company 1, %s .. %s: first page %d rows, %d items\n", qPrintable(ini.toString(Qt::ISODate)),
                    qPrintable(fim.toString(Qt::ISODate)), list->MainTable->recordCount(),
                    list->Q_ItemPedido->recordCount());
        mesInteiro();
        std::printf("the whole month: %d rows, %d items, %s orders\n", list->MainTable->recordCount(),
                    list->Q_ItemPedido->recordCount(),
                    qPrintable(list->MainTable->fieldByName(QStringLiteral("TOTAL_PEDIDO")).asString()));
        if (list->MainTable->isEmpty() || !list->listaCompleta()) {
            std::fprintf(stderr, "bench_order_entry: the month lists no order\n");
            return 1;
        }
        compare(db, "order list: a company's month, first page shown", [&] { list->B_LocalizaClick(); }, list.get());
        {
            // Read while the window waits for the user: held to the raw replay, not to 100 ms.
            bench::Options o = bench::userWaits(db);
            o.goals.ms = 0;
            bench::compareWithRaw(db, QStringLiteral("order list: a company's month read whole"), mesInteiro,
                                  kLargeTables, o);
        }

        // 2. One order opened in the detail (the manifest detail's consultation).
        list->MainTable->first();
        const orders::PedidoConsultado pedido{
            1, list->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt(),
            list->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).asLargeInt(),
            list->MainTable->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime()};
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
        bool found = true;
        const auto consulta = [&] {
            dialogs.modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
            found &= orders::consultaPedido(pedido);
        };
        // The opening is the work before the detail's modal loop takes over; the loop's first
        // paint of the window is reported apart (the opening, then the window painted).
        {
            dialogs.paintOnShow = false;
            bench::Options o = bench::userWaits(db);
            o.paintedScreen = [&] {
                dialogs.paintOnShow = true;
                consulta();
                dialogs.paintOnShow = false;
            };
            bench::compareWithRaw(db, QStringLiteral("order detail: one order opened"), consulta, kLargeTables, o);
            dialogs.paintOnShow = true;
        }
        if (!found) {
            std::fprintf(stderr, "bench_order_entry: the consultation did not find order %lld\n", pedido.sequencialPedido);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_order_entry: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
