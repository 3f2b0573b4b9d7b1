// The demo's stand-ins of the outside services, on 127.0.0.1 only: the trip-monitoring
// service (SOAP, port 18081 unless told), the meat-traceability service behind the
// stand-in library (port 18082 unless told) and the card acquirer's checkout API (HTTPS,
// port 18083 unless told, its certificate made for the run into the folder given fourth, by
// default the current one, as "acquirer.crt"). Each request is reported on the output; the
// monitoring fake checks every envelope against the service's contract.
#include "manifests/monitoring/sivira_contract.h"
#include "tests/support/fake_acquirer.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_soap_server.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <csignal>
#include <stdexcept>

using korva::test::FakeHttpServer;
using korva::test::FakeSoapServer;

namespace {
std::atomic<bool> g_stop{false};
void stop(int) { g_stop = true; }
} // namespace

int serve(QCoreApplication& app, int soapPort, int tracePort, int acquirerPort, const QString& certDir);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int soapPort = argc > 1 ? atoi(argv[1]) : 18081;
    const int tracePort = argc > 2 ? atoi(argv[2]) : 18082;
    const int acquirerPort = argc > 3 ? atoi(argv[3]) : 18083;
    const QString certDir = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral(".");
    try {
        return serve(app, soapPort, tracePort, acquirerPort, certDir);
    } catch (const std::exception& e) {
        // A port taken by another program: one line, no abort.
        std::printf("korva-demo-fakes: cannot listen on 127.0.0.1:%d, :%d and :%d (%s): is a port in use?\n", soapPort,
                    tracePort, acquirerPort, e.what());
        return 1;
    }
}

int serve(QCoreApplication& app, int soapPort, int tracePort, int acquirerPort, const QString& certDir)
{
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);

    FakeSoapServer monitoramento(korva::manifests::monitoring::siviraNamespace(), soapPort);
    std::atomic<int> protocolo{1000};
    monitoramento.answer(protocolo, QStringLiteral("Viagem importada (demonstração)"));
    FakeHttpServer rastreio(
        [](const FakeHttpServer::Request& r) {
            std::printf("[rastreio] %s %s, %lld bytes\n", r.method.constData(), r.path.constData(),
                        static_cast<long long>(r.body.size()));
            std::fflush(stdout);
            FakeHttpServer::Response resp;
            resp.contentType = "text/plain; charset=utf-8";
            resp.body = "Recebido";
            return resp;
        },
        tracePort);
    korva::test::FakeAcquirer adquirente(certDir, acquirerPort);
    std::printf("monitoramento: %s\nrastreio: %s/safetrace\nadquirente: %s (certificado %s)\n", qPrintable(monitoramento.url()),
                qPrintable(rastreio.baseUrl()), qPrintable(adquirente.baseUrl()), qPrintable(adquirente.caFile()));
    std::fflush(stdout);

    size_t vistos = 0, vistosAdquirente = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto calls = monitoramento.calls();
        for (; vistos < calls.size(); ++vistos) {
            const auto& c = calls[vistos];
            std::printf("[monitoramento] %s %s\n", qPrintable(c.operation),
                        c.problems.isEmpty() ? "conforme o contrato" : qPrintable(c.problems.join(QStringLiteral("; "))));
            monitoramento.answer(++protocolo, QStringLiteral("Viagem importada (demonstração)"));
        }
        const auto pedidos = adquirente.requests();
        for (; vistosAdquirente < pedidos.size(); ++vistosAdquirente)
            std::printf("[adquirente] %s %s\n", pedidos[vistosAdquirente].method.constData(),
                        pedidos[vistosAdquirente].target.constData());
        std::fflush(stdout);
        if (g_stop)
            app.quit();
    });
    tick.start(200);
    return app.exec();
}
