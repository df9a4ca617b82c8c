#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>

namespace pellora::server {

/// OpenSSL's objects, owned.
template <typename Object, void (*Free)(Object*)>
struct OpenSslDeleter {
    void operator()(Object* object) const { Free(object); }
};
using BioPointer = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using KeyPointer = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Pointer = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using ContextPointer = std::unique_ptr<SSL_CTX, OpenSslDeleter<SSL_CTX, SSL_CTX_free>>;
using SslPointer = std::unique_ptr<SSL, OpenSslDeleter<SSL, SSL_free>>;

/// The reasons that OpenSSL has queued on this thread, which it empties; "unknown" when there are none.
QString TakeOpenSslErrors();

/// Throws Error with `what` and OpenSSL's reasons, unless the condition holds.
void ExpectOpenSsl(bool condition, const QString& what);

/// A certificate or key read from PEM; null when damaged.
X509Pointer ReadCertificate(const QByteArray& pem);
KeyPointer ReadPrivateKey(const QByteArray& pem);

} // namespace pellora::server
