#pragma once
// What the card operations take from outside: the HTTP transport, the clock of the texts they
// stamp, and the installation's settings of the acquirer's connection.
#include "platform/net/http_client.h"
#include <QDateTime>
#include <QString>
#include <functional>

namespace korva::payments {

struct CheckoutAmbiente {
    std::function<net::HttpResponse(const net::HttpRequest&)> http;   // net::send
    std::function<QDateTime()> agoraUtc;                               // the current UTC time
};

// The environment of every new checkout connection (tests replace it).
CheckoutAmbiente& ambienteCheckout();

// Installation settings of the acquirer's connection: the authorities trusted for its
// certificate (PEM; the system's when empty), the time-outs of a request and the time a
// write waits for a row locked elsewhere.
struct CheckoutConfiguracao {
    QString caFile;                 // KORVA_CHECKOUT_CA_FILE, file "checkout-ca-file"
    int connectTimeoutMs = 5000;    // KORVA_CHECKOUT_CONNECT_TIMEOUT_MS
    int timeoutMs = 20000;          // KORVA_CHECKOUT_TIMEOUT_MS
    int lockTimeoutMs = 5000;       // KORVA_CHECKOUT_LOCK_TIMEOUT_MS
};
CheckoutConfiguracao configuracaoCheckout();

} // namespace korva::payments
