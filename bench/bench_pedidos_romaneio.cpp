// The orders page of the manifest detail and the loading-order editor on a manifest of 500
// orders of the volume database: the page's orders read again (the manifest and its
// transshipment children listed, the orders opened), and the editor opened (the shown
// positions written back, the orders opened) and closed; each beside the raw replay of the
// same statements on the same connection, pair by pair. The manifest is made at the start
// from 500 orders without one and taken apart again at the end.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/shared_routines.h"
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "manifests/pedidos/pedidos_romaneio_sql.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <cstdio>

using namespace korva;

namespace {

db::Database* g_db = nullptr;
qint64 g_romaneio = 0;
const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "cliente", "controle_pedido_entregas"};

void compare(const char* name, const std::function<void()>& screen)
{
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables);
}

// What the page does to show its orders again (atualizarPedidos).
void paginaPedidos(db::Query& q)
{
    manifests::preencheCargaDoRomaneio(g_romaneio);
    q.close();
    q.open();
    if (q.recordCount() != 500) {
        std::fprintf(stderr, "bench_pedidos_romaneio: the page shows %d orders\n", q.recordCount());
        std::exit(1);
    }
}

void editor()
{
    auto* f = ui::Form::create<manifests::TF_Romaneio_Detalhe_Ordem_Carregamento>();
    f->contexto.numeroRomaneio = g_romaneio;
    f->contexto.ordemCarregamentoRomaneio = 0;
    f->contexto.roteirizado = [] { return false; };
    f->contexto.empresa = 1;
    f->show();
    QApplication::processEvents();
    const int n = f->Q_Pedido_Romaneio->recordCount();
    f->hide();
    f->free();
    if (n != 500) {
        std::fprintf(stderr, "bench_pedidos_romaneio: the editor shows %d orders\n", n);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;   // a question is answered at once, never waits
    g_db = new db::Database(QStringLiteral("Data_Base"));
    try {
        g_db->afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        g_db->open(bench::conninfo());
        g_db->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        g_romaneio = g_db->scalar(QStringLiteral("INSERT INTO KORVA_VEN.ROMANEIO (CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO)"
                                                 " VALUES (1, LOCALTIMESTAMP(0), KORVA.TRUNC(LOCALTIMESTAMP), 'A')"
                                                 " RETURNING SEQUENCIAL_ROMANEIO"))
                         .toInt64();
        // 500 approved orders of company 1 without a manifest, with their positions kept aside.
        g_db->exec(QStringLiteral("CREATE TEMP TABLE BENCH_ORDEM AS"
                                  " SELECT P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO FROM KORVA_VEN.PEDIDO P"
                                  "  WHERE P.CODIGO_EMPRESA = 1 AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NULL"
                                  "    AND EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE)"
                                  "  ORDER BY P.SEQUENCIAL_PEDIDO LIMIT 500"));
        g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO P SET SEQUENCIAL_ROMANEIO = :R, ORDEM_CARREGAMENTO = B.N"
                                  "  FROM (SELECT SEQUENCIAL_PEDIDO, ROW_NUMBER() OVER (ORDER BY SEQUENCIAL_PEDIDO) N"
                                  "          FROM BENCH_ORDEM) B"
                                  " WHERE P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"),
                   {{QStringLiteral("R"), db::Value(g_romaneio)}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pedidos_romaneio: %s\n", e.what());
        return 1;
    }
    std::printf("manifest %lld with 500 orders\n", static_cast<long long>(g_romaneio));

    db::Query pedidos(*g_db);
    pedidos.setSql(manifests::pedidos::pedidosSql());
    pedidos.paramByName(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO")).setValue(db::Value(qint64(0)));
    compare("orders_page_500_orders", [&] { paginaPedidos(pedidos); });
    compare("loading_order_editor_open_500_orders", editor);

    g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO P SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = B.ORDEM_CARREGAMENTO"
                              "  FROM BENCH_ORDEM B WHERE P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"));
    g_db->exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
               {{QStringLiteral("R"), db::Value(g_romaneio)}});
    bench::printMessages(dialogs.texts());
    delete g_db;
    return bench::finish();
}
