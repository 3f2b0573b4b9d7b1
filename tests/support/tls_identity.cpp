/*
 * Builds a self-signed P-256 certificate with OpenSSL and a TLS server context that presents it.
 * The certificate and key go to disk as PEM, and the context reads them back from the stored
 * paths, so both files must still exist then. Failures caught by check surface as
 * std::runtime_error.
 */
#include "tests/support/tls_identity.h"
#include <QDir>
#include <QFile>
#include <ctime>
#include <functional>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <cstdio>
#include <stdexcept>

namespace korva::test {

namespace {

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("tls identity: ") + what);
}

void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate because it signs itself. The "hash" key
    // identifier is computed from its public key, so the key must be set before extensions are
    // added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so the original is still ours to free.
    X509_EXTENSION_free(ext);
}

void writePem(const QString& path, const std::function<int(FILE*)>& write)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
    check(f != nullptr, "open file");
    const int ok = write(f);
    // Closed before the result is checked, so a failed write throws without leaking the handle.
    std::fclose(f);
    check(ok == 1, "write pem");
}

} // namespace

TlsIdentity TlsIdentity::create(const QString& dir, const QString& name)
{
    QDir().mkpath(dir);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    check(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // The encoded version counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    // The mask keeps the serial non-negative and within 31 bits.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(std::time(nullptr)) & 0x7fffffff);
    // Starting 3600 seconds in the past tolerates a peer whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("korva test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), subject);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the fields and extensions set above; success
    // returns the signature size, hence > 0.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    TlsIdentity id;
    id.certFile = QDir(dir).filePath(name + QStringLiteral(".crt"));
    id.keyFile = QDir(dir).filePath(name + QStringLiteral(".key"));
    writePem(id.certFile, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    writePem(id.keyFile, [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    QFile::setPermissions(id.keyFile, QFile::ReadOwner | QFile::WriteOwner);
    return id;
}

std::shared_ptr<SSL_CTX> TlsIdentity::serverContext() const
{
    std::shared_ptr<SSL_CTX> ctx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    check(ctx != nullptr, "context");
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    check(SSL_CTX_use_certificate_file(ctx.get(), QFile::encodeName(certFile).constData(), SSL_FILETYPE_PEM) == 1, "certificate");
    check(SSL_CTX_use_PrivateKey_file(ctx.get(), QFile::encodeName(keyFile).constData(), SSL_FILETYPE_PEM) == 1, "key file");
    return ctx;
}

} // namespace korva::test
