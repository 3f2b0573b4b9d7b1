// Approvals on the volume database: the price release list of a company with 500,000 releases
// (opened, and sorted by a column title), and a month of 200,000 credit-limit requests. Each is
// compared pair by pair with the raw replay of the statements it sends.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/framework/NumEdit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QDateEdit>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"liberacao_preco", "limite_solicitacao", "cliente", "entidade", "pedido"};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        // Every session as the first (a fresh one is opened before a list's first run).
        bench::openAsApp(db);
        ui::ScopedScriptedDialogs dialogs;

        // 1. The release list of company 1, and sorted by the client's name.
        ui::FormPtr<approvals::TF_LiberacaoPreco> lista(ui::Form::create<approvals::TF_LiberacaoPreco>());
        approvals::F_LiberacaoPreco = lista.get();
        lista->setEmpresa(db::Value(1));
        lista->B_LocalizaClick();
        std::printf("releases of company 1: %d rows\n", lista->MainTable->recordCount());
        if (lista->MainTable->isEmpty()) {
            std::fprintf(stderr, "bench_approvals: company 1 has no release\n");
            return 1;
        }
        bench::compareWithRaw(db, QStringLiteral("price release list: a company's releases"),
                              [&] { lista->B_LocalizaClick(); }, kLargeTables, bench::userWaits(db, lista.get()));
        const int coluna = lista->DBGrid1->columnIndex(QStringLiteral("Cliente"));
        bench::compareWithRaw(db, QStringLiteral("price release list: sorted by client"),
                              [&] { lista->DBGrid1TitleClick(coluna); }, kLargeTables);
        approvals::F_LiberacaoPreco = nullptr;
        lista.reset();

        // 2. Last month's credit-limit requests of every client.
        ui::FormPtr<approvals::TF_Solicita_Alteracao_Limite_Credito> pedidos(
            ui::Form::create<approvals::TF_Solicita_Alteracao_Limite_Credito>());
        approvals::F_Solicita_Alteracao_Limite_Credito = pedidos.get();
        const QDate hoje = QDate::currentDate();
        pedidos->edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
        pedidos->edtDataFinal->setDate(QDate(hoje.year(), hoje.month(), 1).addDays(-1));
        pedidos->abreSolicitacoes();
        std::printf("credit-limit requests of last month: %d rows\n", pedidos->MainTable->recordCount());
        bench::compareWithRaw(db, QStringLiteral("credit-limit requests: a month"), [&] { pedidos->abreSolicitacoes(); },
                              kLargeTables, bench::userWaits(db, pedidos.get()));
        approvals::F_Solicita_Alteracao_Limite_Credito = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_approvals: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
