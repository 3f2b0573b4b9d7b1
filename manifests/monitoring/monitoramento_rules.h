#pragma once
// Rules of the trip-monitoring integration and its tab, as plain functions without widgets.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace korva::manifests::monitoring {

// Operations of the service whose names head the envelope copies.
enum class TServico { ImportarViagem, CancelarViagem };
QString nomeServico(TServico s);

// The company's monitoring parameters.
struct ParametrosMonitoramento {
    bool encontrado = false;
    int utilizaMonitoramento = 0;
    QString layoutIntegracao, url, usuario, senha, caminhoExportacao, codigoCancelamento, tipoMonitoramento;
};

// The gate of send and cancel: nullopt lets the call go on; otherwise the message to return
// with code -1 (empty when the integration is off or of another layout).
std::optional<QString> verificaParametros(const ParametrosMonitoramento& p);

// The item's running number as its 8-bit field carries it (the 256th item gives 0).
quint8 sequenciaItem(int numeroCorrido);

// A decimal as the envelope copy writes it: shortest text with "." and at most 15
// significant digits ("12345.67", "1234.5", "0").
QString decimalCopia(const QString& exato);
// A date as the envelope copy writes it: the instant in local time, "yyyy-MM-dd HH:mm:ss".
QString dataCopia(const QDateTime& instante);
// A database date as the trip carries it: the clock value labelled UTC; null gives the zero date.
QDateTime dataViagem(const QDateTime& valorBanco);

// The message of an answer: "<Id> - <Mensagem>".
QString mensagemRetorno(int id, const QString& mensagem);
// A failed call: "Falha no envio do XML. Erro: <text>".
QString mensagemFalha(const QString& erro);
// A trip the service accepted whose recording on the manifest failed: the protocol and the error.
QString mensagemNaoRegistrado(int protocolo, const QString& erro);

// A pending list as the tab shows it: at most 100 characters.
QString listaPendente(const QString& lista);

// Buttons, colour and protocol edit of the tab by monitoring state ("P" also for null).
struct EstadoAba {
    bool enviar, marcarEnviado, cancelar, exportarEnvio, exportarRetorno, protocoloEditavel;
    QColor corSituacao;
};
EstadoAba estadoAba(const QString& statusMonitoramento);

// Whether the tab shows: monitoring on for the company, not a transshipment child, no order
// without invoice.
bool exibeAbaMonitoramento(int utilizaMonitoramento, int transbordoCarga, int pedidosSemFaturar);

// The typed protocol: the number, or the refusal (text and whether it is an error, an
// information or a warning).
struct ProtocoloRecusado {
    enum Tipo { Erro, Informacao, Aviso } tipo;
    QString mensagem;
};
struct ProtocoloLido {
    std::optional<int> numero;
    std::optional<ProtocoloRecusado> recusa;
};
ProtocoloLido leProtocolo(const QString& texto);

} // namespace korva::manifests::monitoring
