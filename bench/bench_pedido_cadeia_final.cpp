// The order header's save through the whole chain (45 steps) on the volume database: an open
// order of a chain store opened in the detail, its category changed and posted, so that every
// step runs, the registry check included, against a registry answering at once on 127.0.0.1
// (db/bench/092_pedido_cadeia_final.sql). Compared pair by pair with the raw replay of the
// statements the save sends.
#include "bench/abre_pedido.h"
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QApplication>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace korva;

namespace {

constexpr int kPedido = 99092001;
const QStringList kLargeTables{"pedido", "item_pedido", "cliente", "entidade", "titulo_receber", "ocorrencia_cliente",
                               "cliente_representante", "especie_cobranca_cliente"};

// The registry on 127.0.0.1: every request answered at once with an active taxpayer.
class Registro {
public:
    explicit Registro(int porta)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int um = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("the registry's port " + std::to_string(porta) + " is taken");
        thread_ = std::thread([this] { serve(); });
    }
    ~Registro()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int pedidos() const { return pedidos_; }

private:
    void serve()
    {
        static const QByteArray corpo = "<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE>"
                                        "<cSit>1</cSit><xNome>X</xNome><UF>MS</UF></infCad></infCons></retConsCad>";
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            QByteArray pedido;
            char buf[4096];
            // the request's head, then the body its length announces
            for (;;) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                pedido.append(buf, int(n));
                const int fim = pedido.indexOf("\r\n\r\n");
                if (fim < 0)
                    continue;
                const int i = pedido.toLower().indexOf("content-length:");
                const int tamanho = i < 0 ? 0 : pedido.mid(i + 15, pedido.indexOf("\r\n", i) - i - 15).trimmed().toInt();
                if (pedido.size() >= fim + 4 + tamanho)
                    break;
            }
            const QByteArray resposta = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n"
                                        "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
            ::send(c, resposta.constData(), size_t(resposta.size()), MSG_NOSIGNAL);
            ::close(c);
            ++pedidos_;
        }
    }
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> pedidos_{0};
    std::thread thread_;
};

void mede(db::Database& db, orders::TF_DigitacaoPedidoDetalhe& d, Registro& registro)
{
    db::Query& pedido = *d.MainTable;
    const QString campo = QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO");
    const db::Value original = pedido.fieldByName(campo).value();
    int categoria = original.toInt();
    std::printf("order %d: client %s, category %s\n", kPedido, qPrintable(pedido.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asString()),
                qPrintable(original.toString()));
    // One save: the category changed (1 and 2 in turn), the chain run as the row posts, the
    // order written in the save's transaction.
    const auto grava = [&] {
        categoria = categoria == 1 ? 2 : 1;
        if (pedido.state() == db::DataSetState::Browse)
            pedido.edit();
        pedido.fieldByName(campo).setValue(db::Value(categoria));
        db.startTransaction();
        try {
            pedido.post();
            pedido.applyUpdates();
            db.commit();
        } catch (...) {
            db.rollback();
            pedido.cancel();
            throw;
        }
        pedido.commitUpdates();
    };
    // The registry's answers are kept for the day: forgotten before every save, so that every
    // save asks the registry (the reset runs after each measured run, screen and raw alike).
    const auto esquece = [&] { db.exec(QStringLiteral("DELETE FROM KORVA.CACHE_CADASTRO")); };
    esquece();
    const int antes = registro.pedidos();
    grava();
    esquece();
    if (registro.pedidos() != antes + 1)
        throw std::runtime_error("the save did not ask the registry once");
    std::printf("order %d saved: category %s, registry situation %s\n", kPedido, qPrintable(pedido.fieldByName(campo).asString()),
                qPrintable(pedido.fieldByName(QStringLiteral("SITUACAO_SINTEGRA")).asString()));
    bench::Options o;
    o.reset = esquece;
    const int inicio = registro.pedidos();
    bench::compareWithRaw(db, QStringLiteral("order header: a save through the whole chain (registry at once)"), grava,
                          kLargeTables, o);
    std::printf("registry requests during the comparison: %d\n", registro.pedidos() - inicio);
    db.exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = :C WHERE SEQUENCIAL_PEDIDO = :P"),
            {{QStringLiteral("C"), original}, {QStringLiteral("P"), db::Value(kPedido)}});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        bench::openAsApp(db);
        Registro registro(db.scalar(QStringLiteral("SELECT EDOC_PORTA FROM KORVA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1"))
                              .toInt());
        // A message shown during the runs is a failure of the save.
        const QStringList mensagens =
            bench::abrePedidoNoDetalhe(kPedido, [&](orders::TF_DigitacaoPedidoDetalhe& d) { mede(db, d, registro); });
        if (!mensagens.isEmpty())
            throw std::runtime_error("messages during the runs: " + bench::messagesLine(mensagens).toStdString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pedido_cadeia_final: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}
