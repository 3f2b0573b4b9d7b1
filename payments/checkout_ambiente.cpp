/*
 * Provides the shared transport and clock, and reads the connection settings afresh at each call,
 * keeping the built-in default wherever a time-out setting is unusable.
 */
#include "payments/checkout_ambiente.h"
#include "core/settings.h"

namespace korva::payments {

// One object for the whole process, created at the first call; an assignment through the reference
// changes what later connections copy.
CheckoutAmbiente& ambienteCheckout()
{
    static CheckoutAmbiente a{[](const net::HttpRequest& r) { return net::send(r); },
                              [] { return QDateTime::currentDateTimeUtc(); }};
    return a;
}

namespace {

// Accepts only a whole number above zero: "1500" gives 1500, while "abc", "0" or "-5" gives
// padrao.
int milissegundos(const char* nome, const QString& arquivo, int padrao)
{
    bool ok = false;
    const int v = core::installationSetting(nome, arquivo).toInt(&ok);
    return ok && v > 0 ? v : padrao;
}

} // namespace

CheckoutConfiguracao configuracaoCheckout()
{
    CheckoutConfiguracao c;
    c.caFile = core::installationSetting("KORVA_CHECKOUT_CA_FILE", QStringLiteral("checkout-ca-file"));
    c.connectTimeoutMs = milissegundos("KORVA_CHECKOUT_CONNECT_TIMEOUT_MS", QStringLiteral("checkout-connect-timeout-ms"),
                                       c.connectTimeoutMs);
    c.timeoutMs = milissegundos("KORVA_CHECKOUT_TIMEOUT_MS", QStringLiteral("checkout-timeout-ms"), c.timeoutMs);
    c.lockTimeoutMs = milissegundos("KORVA_CHECKOUT_LOCK_TIMEOUT_MS", QStringLiteral("checkout-lock-timeout-ms"),
                                    c.lockTimeoutMs);
    return c;
}

} // namespace korva::payments
