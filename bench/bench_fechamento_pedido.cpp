// Closing an order of 200 items on the volume database, as the detail's close sends it to the
// database: the minimum order value of its charge kind, the close in one committed step (the
// order locked, validated, closed, its store orders generated), the status words and the
// editing state read again. Compared pair by pair with the raw replay of those statements; the
// order is opened again, unmeasured, after every run.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/fechamento_banco.h"
#include "orders/detalhe/fechamento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QApplication>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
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
        o.reset = [&] {
            db.exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET FECHADO = 0, REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :P"),
                    {{QStringLiteral("P"), chave}});
        };
        o.reset();
        bench::compareWithRaw(db, QStringLiteral("close: an order of 200 items"), fecha, kLargeTables, o);
        if (!fechou)
            bench::miss(QStringLiteral("close"), QStringLiteral("the order was not closed by the last run"));
        std::printf("close: %s\n", situacao.isEmpty() ? "no status" : qPrintable(situacao.field(0).asString()));
        o.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fechamento_pedido: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
