// Closing an order of 200 items on the volume database, first as the detail's close sends it
// to the database (the minimum order value of its charge kind, the close in one committed step:
// the order locked, validated, closed, its store orders generated; the status words and the
// editing state read again), then through the detail itself: the order opened from the order
// list and "&Fechar" clicked, its saves through the header's check chain included. Each is
// compared pair by pair with the raw replay of the statements it sends; the order is opened
// again, unmeasured, after every run.
#include "bench/abre_pedido.h"
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/fechamento_banco.h"
#include "orders/detalhe/fechamento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QApplication>
#include <QToolButton>
#include <cstdio>
#include <stdexcept>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "nota_saida", "produto"};
constexpr qint64 kPedido = 99110001;

struct Pedido {
    db::Value especie, representante, cliente, condicao;
};

void abre(db::Query& q, const QStringList& sql, const std::vector<std::pair<const char*, db::Value>>& params)
{
    q.close();
    q.setSql(sql);
    for (const auto& [nome, valor] : params)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
    q.open();
}

void reabre(db::Database& db)
{
    db.exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET FECHADO = 0, REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :P"),
            {{QStringLiteral("P"), db::Value(kPedido)}});
}

// "&Fechar" on the open detail: after each run the order is opened again in the database and
// the detail put back as it was (the order being changed, the button reading "&Fechar").
void fechaPeloDetalhe(db::Database& db, orders::TF_DigitacaoPedidoDetalhe& d)
{
    const auto volta = [&] {
        reabre(db);
        db::Query& pedido = *d.MainTable;
        if (pedido.state() == db::DataSetState::Browse)
            pedido.edit();
        pedido.fieldByName(QStringLiteral("FECHADO")).setValue(db::Value(0));
        d.B_FecharPedido->setText(QStringLiteral("&Fechar"));
    };
    volta();
    bench::Options o = bench::userWaits(db);
    o.freshSession = {};   // the detail lives on this session's datasets
    o.reset = volta;
    int fechados = 0, vezes = 0;
    bench::compareWithRaw(db, QStringLiteral("close: \"&Fechar\" on the detail, 200 items"), [&] {
        d.B_FecharPedidoClick();
        ++vezes;
        fechados += d.B_FecharPedido->text() == QLatin1String("&Reabrir") ? 1 : 0;
    }, kLargeTables, o);
    std::printf("close on the detail: %d of %d runs closed the order\n", fechados, vezes);
    if (fechados != vezes)
        bench::miss(QStringLiteral("close on the detail"), QStringLiteral("a run did not close the order"));
    volta();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        const db::Value chave(kPedido);
        Pedido p;
        {
            db::Query q(db);
            abre(q, {"SELECT ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO",
                     "  FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"},
                 {{"P", chave}});
            if (q.isEmpty()) {
                std::fprintf(stderr, "bench_fechamento_pedido: order %lld is missing (db/bench/110_pedido_fechamento.sql)\n", kPedido);
                return 1;
            }
            p = {q.field(0).value(), q.field(1).value(), q.field(2).value(), q.field(3).value()};
        }
        db::Query minimo(db), situacao(db), estado(db);
        bool fechou = false;
        const auto fecha = [&] {
            abre(minimo, orders::detalhe::sql::pedidoMinimo(),
                 {{"SEQUENCIAL_PEDIDO", chave}, {"ID_ESPECIE_COBRANCA", p.especie}, {"CODIGO_REPRESENTANTE", p.representante}});
            fechou = orders::detalhe::fechaPedidoNoBanco(db, chave);
            abre(situacao, orders::detalhe::sql::buscaSituacao(), {{"SEQUENCIAL_PEDIDO", chave}});
            abre(estado, orders::detalhe::sql::estadoEdicao(),
                 {{"SEQUENCIAL_PEDIDO", chave}, {"CODIGO_CLIENTE", p.cliente}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", p.condicao}});
        };
        bench::Options o = bench::userWaits(db);
        o.reset = [&] { reabre(db); };
        o.reset();
        bench::compareWithRaw(db, QStringLiteral("close: an order of 200 items"), fecha, kLargeTables, o);
        if (!fechou)
            bench::miss(QStringLiteral("close"), QStringLiteral("the order was not closed by the last run"));
        std::printf("close: %s\n", situacao.isEmpty() ? "no status" : qPrintable(situacao.field(0).asString()));
        o.reset();

        // The same order opened from the order list in the detail, and closed there.
        QStringList mensagens;
        try {
            mensagens = bench::abrePedidoNoDetalhe(kPedido, [&](orders::TF_DigitacaoPedidoDetalhe& d) { fechaPeloDetalhe(db, d); });
        } catch (...) {
            reabre(db);
            throw;
        }
        reabre(db);
        if (!mensagens.isEmpty())
            std::printf("messages: %s\n", qPrintable(mensagens.join(QStringLiteral(" | "))));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fechamento_pedido: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
