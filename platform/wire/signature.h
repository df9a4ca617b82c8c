#pragma once

#include <QByteArrayView>
#include <QString>

namespace pellora::wire {

/// An Ed25519 key pair, each key as base64 text. The server signs the program files that it publishes with the
/// secret key; the clients check them with the public key before they install them.
struct SigningKeys {
    QString publicKey;
    QString secretKey;
};

SigningKeys NewSigningKeys();

/// The detached signature of the content, as base64 text. Throws Error when the key is damaged.
QString Sign(QByteArrayView content, const QString& secretKey);

/// Whether the signature was made of exactly this content with the secret key of this public key. Anything damaged
/// is not.
bool Verify(QByteArrayView content, const QString& signature, const QString& publicKey);

} // namespace pellora::wire
