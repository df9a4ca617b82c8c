#pragma once

#include <QByteArray>
#include <QString>

namespace pellora::server {

/// The server's own TLS certificate, which every enrolled installation pins, and its private key; both PEM.
struct ServerIdentity {
    QByteArray certificate;
    QByteArray privateKey;

    /// A new self-signed certificate with an ECDSA P-256 key. It does not expire: installations trust exactly this
    /// certificate, so an end date would only cut them off. Throws Error.
    static ServerIdentity Generate(const QString& commonName = "Pellora");

    /// Generates one into the data folder, readable by the owner only. Refuses to replace a certificate that is
    /// there, since every installation enrolled so far pins it. Throws Error.
    static ServerIdentity Create(const QString& folder);
    /// Throws Error when the folder holds none, or one that is damaged or whose key does not fit its certificate.
    static ServerIdentity Load(const QString& folder);

    static QString CertificatePath(const QString& folder);
    static QString KeyPath(const QString& folder);
};

} // namespace pellora::server
