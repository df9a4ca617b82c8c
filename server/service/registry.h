#pragma once

#include "server/store/database.h"

#include <QStringList>

#include <optional>

namespace pellora::server {

// What the operator's tenant "Zero" keeps for the whole server, beside its own books: the enrolled installations and
// the published program files. These tables are the server's alone: no client statement can name them, since
// statements are resolved against the product's schema, which lacks them.

/// The operator's tenant, which always exists.
inline const QString kOperatorTenant = QStringLiteral("Zero");

/// Makes the server's own tables in the operator's database, unless they are there.
void CreateRegistryTables(Database& database);

/// One enrolled installation, as the server knows it: never its secret, only the secret's hash.
struct EnrolledInstallation {
    QString clientNo;
    QString secretHash;
    QStringList tenants;
};

/// The installations that may connect.
class Installations {
public:
    explicit Installations(Database& database) : m_database(database) {}

    /// Enrols a new installation with the next free client number, and returns it with its secret, which is given
    /// out this once. Throws Error when all thousand numbers are taken.
    std::pair<EnrolledInstallation, QString> Enrol(const QStringList& tenants);
    std::optional<EnrolledInstallation> Find(const QString& clientNo);
    void SetTenants(const QString& clientNo, const QStringList& tenants);
    /// Takes a tenant whose data is gone off every installation's list, so that a later tenant of that id is
    /// reached only by installations enrolled for it.
    void ForgetTenant(const QString& tenant);

private:
    Database& m_database;
};

/// A program file that installations may download, with its version and signature.
struct PublishedFile {
    QString name;
    QString version;
    QString signature;
    QByteArray content;
};

/// The program files that the server offers, found by name without regard to case.
class PublishedFiles {
public:
    explicit PublishedFiles(Database& database) : m_database(database) {}

    /// Replaces the file of that name.
    void Publish(const PublishedFile& file);
    /// Empty when the server does not offer the file.
    QString Version(const QString& name);
    std::optional<PublishedFile> Find(const QString& name);

private:
    Database& m_database;
};

} // namespace pellora::server
