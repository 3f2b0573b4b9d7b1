// The transshipment selection on the volume database: the invoice mode shown again for the
// invoiced manifest of company 1 with the most authorised invoices and a child made for it
// (both invoice lists opened), and a move of 10 of its invoices with their orders to the child (put
// back, untimed, after every run); each beside the raw replay of the same statements on the
// same connection, pair by pair. The child is deleted at the end.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

namespace {

db::Database* g_db = nullptr;
qint64 g_mestre = 0, g_filho = 0;
const QStringList kLargeTables{"pedido", "nota_saida", "romaneio", "cliente", "controle_pedido_entregas"};

// A list shown: its first run in a fresh session and the first screen of its grids painted reported;
// the window closed again, untimed, after every run (the user's closing is not part of the wait).
void compareList(const char* name, const std::function<void()>& screen, QWidget* grids)
{
    bench::Options o = bench::userWaits(*g_db, grids);
    o.reset = [grids] { grids->hide(); };
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables, o);
}

void compare(const char* name, const std::function<void()>& screen, const std::function<void()>& reset = {})
{
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables, 100, reset);
}

// Showing the selection again (the form stays, as its opener keeps it): the lists are read and
// bound while it is shown; the window paints from the event loop afterwards, as under its
// opener's modal loop (the first screen of the grids painted is reported apart).
void selecao(manifests::TF_Romaneio_Detalhe_Pedido_Transbordo* f, int esperadas)
{
    f->show();
    const int n = f->Q_NotasFiscaisAutorizadas->recordCount();
    if (n != esperadas) {
        std::fprintf(stderr, "bench_transbordo: the master lists %d invoices, not %d\n", n, esperadas);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;
    g_db = new db::Database(QStringLiteral("Data_Base"));
    std::vector<qint64> notas;
    int total = 0;
    try {
        // Every session as the first (a fresh one is opened before a list's first run).
        g_db->afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        };
        g_db->open(bench::conninfo());
        g_mestre = g_db->scalar(QStringLiteral("SELECT N.SEQUENCIAL_ROMANEIO FROM KORVA_MAT.NOTA_SAIDA N"
                                               "  JOIN KORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO"
                                               " WHERE N.SITUACAO = 'I' AND R.CODIGO_EMPRESA = 1"
                                               " GROUP BY N.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC, 1 LIMIT 1"))
                       .toInt64();
        g_filho = g_db->scalar(QStringLiteral("INSERT INTO KORVA_VEN.ROMANEIO (CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO,"
                                              " SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA)"
                                              " VALUES (1, LOCALTIMESTAMP(0), KORVA.TRUNC(LOCALTIMESTAMP), 'A', :M, 1)"
                                              " RETURNING SEQUENCIAL_ROMANEIO"),
                               {{QStringLiteral("M"), db::Value(g_mestre)}})
                      .toInt64();
        db::Query q(*g_db);
        q.setSql(manifests::transbordo::notasFiscaisSql());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(qint64(1)));
        q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(g_mestre));
        q.open();
        total = q.recordCount();
        for (q.first(); !q.eof() && notas.size() < 10; q.next())
            notas.push_back(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asLargeInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_transbordo: %s\n", e.what());
        return 1;
    }
    std::printf("master %lld with %d authorised invoices, child %lld\n", static_cast<long long>(g_mestre), total,
                static_cast<long long>(g_filho));

    auto* f = ui::Form::create<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo>();
    f->contexto.filho.romaneio = double(g_filho);
    f->contexto.filho.empresa = 1;
    f->contexto.romaneioMestre = double(g_mestre);
    f->contexto.empresaCombo = 1;
    f->contexto.alteraTransbordo = 1;
    f->preparaJanela();
    compareList("transshipment_invoice_lists_showing", [&] { selecao(f, total); }, f);
    compare("transshipment_invoice_lists_queries_only", [&] {
        for (db::Query* q : {f->Q_NotasFiscaisAutorizadas, f->Q_NovoRomaneio}) {
            q->close();
            q->open();
        }
    });
    f->hide();
    f->free();
    compare(
        "transshipment_move_10_invoices",
        [&] {
            const auto m = manifests::transbordo::moveNotas(*g_db, g_mestre, g_filho, notas);
            if (m.movidos.empty()) {
                std::fprintf(stderr, "bench_transbordo: nothing moved\n");
                std::exit(1);
            }
        },
        [&] { manifests::transbordo::moveNotas(*g_db, g_filho, g_mestre, notas); });

    g_db->exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
               {{QStringLiteral("R"), db::Value(g_filho)}});
    bench::printMessages(dialogs.texts());
    delete g_db;
    return bench::finish();
}
