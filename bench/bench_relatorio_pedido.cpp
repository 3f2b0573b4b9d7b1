// Order report and stock balance on the volume database: the stock balance of company 1 for
// today and one region (5,000 products), and the report data of 200 marked orders with their
// items, each beside the raw replay of its statements; then the PDF of those 200 orders timed
// with its peak memory.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/shared_routines.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoParametroRelatorio.h"
#include "orders/lista/relatorio/relatorio_pedido_bandas.h"
#include "orders/lista/relatorio/relatorio_pedido_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "nota_saida", "cliente", "disponibilidade_regiao",
                               "disponibilidade_produto"};

long statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        // Every session as the first (a fresh one is opened before a list's first run).
        bench::openAsApp(db);
        ui::ScopedScriptedDialogs dialogs;

        // 1. The stock balance of today for region 1.
        const bench::ModoDigitacao porRegiao(db, QStringLiteral("R"));
        ui::FormPtr<orders::TF_DigitacaoPedidoConsultaSaldo> saldo(ui::Form::create<orders::TF_DigitacaoPedidoConsultaSaldo>());
        saldo->contexto = {1, QDate::currentDate(), QStringLiteral("1"), QStringLiteral("0")};
        saldo->FormShow();
        std::printf("stock balance: %d products\n", saldo->Q_ConsultaEstoqueR->recordCount());
        if (saldo->Q_ConsultaEstoqueR->recordCount() < 1000) {
            std::fprintf(stderr, "bench_relatorio_pedido: the volume database has no availability for today\n");
            return 1;
        }
        bench::compareWithRaw(db, QStringLiteral("stock balance: a company's day and region"), [&] { saldo->FormShow(); },
                              kLargeTables, bench::userWaits(db, saldo.get()));

        // 2. The report data of 200 marked orders: their keys under IN-list key 2, the orders and
        //    all their items.
        const db::Value chaves = db.scalar(QStringLiteral(
            "SELECT string_agg(sequencial_pedido::text, ',') FROM (SELECT sequencial_pedido FROM korva_ven.pedido "
            " WHERE codigo_empresa = 1 AND id_equipe_venda IS NOT NULL ORDER BY sequencial_pedido DESC LIMIT 200) s"));
        ui::FormPtr<orders::TF_DigitacaoPedidoParametroRelatorio> form(
            ui::Form::create<orders::TF_DigitacaoPedidoParametroRelatorio>());
        form->contexto.codigoEmpresa = 1;
        core::SubstituiNoSQL(*form->Q_Pedidos, QStringLiteral("/*FILTRO*/"), orders::relatorio::sql::filtroChave2());
        std::vector<orders::relatorio::PedidoRelatorio> pedidos;
        const auto dados = [&] {
            core::LimpaClausulaIn(2);
            db.exec(QStringLiteral("SELECT korva.insere_clausula_in_numeros(2, CAST(STRING_TO_ARRAY(:C, ',') AS NUMERIC[]))"),
                    {{QStringLiteral("C"), chaves}});
            pedidos = form->lePedidosImpressao();
        };
        dados();
        size_t itens = 0;
        for (const auto& p : pedidos)
            itens += p.itens.size();
        std::printf("report data: %zu orders, %zu items\n", pedidos.size(), itens);
        if (pedidos.size() < 150) {
            std::fprintf(stderr, "bench_relatorio_pedido: the order list shows fewer than 150 of the 200 orders\n");
            return 1;
        }
        bench::compareWithRaw(db, QStringLiteral("order report: 200 orders with their items"), dados, kLargeTables);

        // 3. Their PDF, "Venda" one after the other.
        QTemporaryDir dir;
        orders::relatorio::OpcoesRelatorio o;
        o.divergencia = orders::relatorio::haDivergencia(pedidos);
        const long antes = statusKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
        QElapsedTimer t;
        t.start();
        const auto r = orders::relatorio::montaRelatorio(pedidos, o);
        r->writePdf(dir.filePath(QStringLiteral("pedidos.pdf")));
        std::printf("order report PDF: %zu orders, %d pages, %lld ms, peak %ld MB above the resident set\n", pedidos.size(),
                    r->pageCount(), qint64(t.elapsed()), (statusKb("VmHWM:") - antes) / 1024);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_relatorio_pedido: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
