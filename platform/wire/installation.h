#pragma once

#include "platform/wire/message.h"

#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellora::wire {

/// Where a server is, and the one certificate that it must show.
struct ServerAddress {
    QString host;
    quint16 port = kDefaultPort;
    QSslCertificate certificate;
};

/// What an installation is given once, when it is enrolled, and keeps in its owner-only "Installation.ini".
struct Installation {
    /// Empty when it was enrolled without one: the client then asks for the server on its first use.
    QString host;
    quint16 port = kDefaultPort;
    /// Three decimal digits.
    QString clientNo;
    QString secret;
    /// The server's certificate, which the connection pins.
    QSslCertificate certificate;
    /// Checks the signatures of downloaded program files (see signature.h).
    QString updateKey;
    /// The tenants that it may use.
    QStringList tenants;

    ServerAddress Address() const { return {host, port, certificate}; }
    /// The Hello that connects it, to the tenant or to none.
    Hello Greeting(const QString& tenant = {}) const;

    /// None when the file does not exist: the installation is not enrolled. Throws Error, naming what is wrong,
    /// when the file is incomplete or damaged.
    static std::optional<Installation> Read(const QString& path);
    /// Replaces the file, readable by its owner only. Throws Error.
    void Write(const QString& path) const;
};

/// Whether a text is a client number: three decimal digits.
bool IsClientNo(QStringView text);

} // namespace pellora::wire
