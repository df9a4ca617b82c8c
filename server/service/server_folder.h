#pragma once

#include "platform/wire/signature.h"
#include "server/net/identity.h"

#include <QString>

namespace pellora::server {

/// The server's data folder: its settings, its certificate and the keys that sign program updates, and, without
/// PostgreSQL, the tenants' database files. What several servers on one PostgreSQL must share lies in the operator's
/// database instead.
class ServerFolder {
public:
    explicit ServerFolder(QString path) : m_path(std::move(path)) {}

    const QString& Path() const { return m_path; }
    /// Whether `init` has made the folder.
    bool Exists() const;

    /// Makes the folder, owner-only, with its settings, certificate and signing keys. Refuses one that exists.
    /// `database` is a PostgreSQL URL, or empty for SQLite files; `prefix` begins the names of the tenants'
    /// databases on PostgreSQL, so that several servers' installations may share one. Throws Error.
    void Create(const QString& database, const QString& prefix = "pellora_");

    /// Where the tenants' databases lie: the folder itself on SQLite, or the PostgreSQL URL.
    QString DatabaseLocation() const;
    QString DatabasePrefix() const;
    ServerIdentity Identity() const;
    wire::SigningKeys SigningKeys() const;

private:
    QString File(const QString& name) const;
    /// Throws Error when `init` has not made the folder.
    void RequireExists() const;

    QString m_path;
};

} // namespace pellora::server
