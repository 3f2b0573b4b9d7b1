#pragma once
#include <QString>
#include <memory>

typedef struct ssl_ctx_st SSL_CTX;

namespace korva::test {

// A certificate made for one run: self-signed for 127.0.0.1 and localhost, valid for a day,
// written with its key as PEM files into a folder of the caller's. The certificate file is
// what a client trusts as its CA file.
struct TlsIdentity {
    QString certFile, keyFile;
    // Makes a new key and certificate into dir (files "<name>.crt" and "<name>.key").
    static TlsIdentity create(const QString& dir, const QString& name = QStringLiteral("fake"));
    // A server context that presents this certificate (TLS 1.2 or later).
    std::shared_ptr<SSL_CTX> serverContext() const;
};

} // namespace korva::test
