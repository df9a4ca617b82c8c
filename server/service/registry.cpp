/*
 * Keeps two tables in the database it is handed: enrolled installations by client number, and
 * published files by lowercased name. CreateRegistryTables has to have run on that database before
 * either class queries it. An installation's tenants are stored as one comma-joined text and split
 * again on reading, so a tenant id must not hold a comma. A secret leaves only through Enrol's
 * return value, while the row keeps its hash.
 */
#include "server/service/registry.h"

#include "platform/values/timestamp.h"
#include "platform/wire/secret.h"

namespace pellora::server {
namespace {

// Client numbers are text of three digits, and Enrol finds the highest with max() on that text.
// This holds only while all have the same length: "1000" would sort below "999".
constexpr int kMostInstallations = 999;

const QList<Field> kInstallationFields = {{"clientNo"}, {"secretHash"}, {"tenants"}};

// Skipping empty parts makes an empty text an empty list, not a list with one empty id. An
// installation without tenants thus survives the round trip through join and split.
QStringList SplitTenants(const QString& text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace

void CreateRegistryTables(Database& database)
{
    const QString blob = database.GetDialect() == Dialect::Postgres ? "bytea" : "blob";
    Transaction transaction(database);
    database.Execute("create table if not exists server_installations (client_no text primary key, "
                     "secret_hash text not null, tenants text not null, enrolled text not null)");
    database.Execute("create table if not exists server_published (name_key text primary key, name text not null, "
                     "version text not null, signature text not null, content " +
                     blob + " not null, published text not null)");
    transaction.Commit();
}

std::pair<EnrolledInstallation, QString> Installations::Enrol(const QStringList& tenants)
{
    Transaction transaction(m_database);
    // max() answers with one row even when the table is empty, so there is a cell to read. The new
    // number is one above the highest, so gaps lower down are not filled: with "001" and "017"
    // stored, the next is "018".
    const Table taken = m_database.Query("select max(client_no) from server_installations", {}, {{"last"}});
    const int next = taken.At(0, 0).Text().toInt() + 1;
    if (next > kMostInstallations)
        throw Error(QString("已经登记了%1个安装，再没有空闲的客户端编号").arg(kMostInstallations));

    const QString secret = wire::NewSecret();
    // Zero-padded to three digits, as the text order of the numbers needs: 18 becomes "018".
    EnrolledInstallation installation{QString("%1").arg(next, 3, 10, QChar(u'0')), wire::HashSecret(secret), tenants};
    m_database.Execute("insert into server_installations (client_no, secret_hash, tenants, enrolled) values (?,?,?,?)",
                       {installation.clientNo, installation.secretHash, tenants.join(u','), Timestamp::Now().Text()});
    transaction.Commit();
    return {installation, secret};
}

std::optional<EnrolledInstallation> Installations::Find(const QString& clientNo)
{
    const Table found =
        m_database.Query("select client_no, secret_hash, tenants from server_installations where client_no = ?",
                         {clientNo}, kInstallationFields);
    if (found.RowCount() == 0)
        return std::nullopt;
    return EnrolledInstallation{found.At(0, 0).Text(), found.At(0, 1).Text(), SplitTenants(found.At(0, 2).Text())};
}

void Installations::SetTenants(const QString& clientNo, const QStringList& tenants)
{
    // The count of changed rows tells whether the installation exists, which saves a query
    // beforehand.
    if (m_database.Execute("update server_installations set tenants = ? where client_no = ?",
                           {tenants.join(u','), clientNo}) == 0)
        throw Error("没有登记编号为 " + clientNo + " 的安装");
}

void Installations::ForgetTenant(const QString& tenant)
{
    const Table all =
        m_database.Query("select client_no, tenants from server_installations", {}, {{"clientNo"}, {"tenants"}});
    // The list was read whole before the loop, so the updates inside do not disturb it. Ids are
    // matched without regard to case, and a row is written only when something was removed from
    // it.
    for (int row = 0; row < all.RowCount(); ++row) {
        QStringList tenants = SplitTenants(all.At(row, 1).Text());
        if (tenants.removeIf([&](const QString& t) { return t.compare(tenant, Qt::CaseInsensitive) == 0; }) > 0)
            SetTenants(all.At(row, 0).Text(), tenants);
    }
}

void PublishedFiles::Publish(const PublishedFile& file)
{
    Transaction transaction(m_database);
    // Deleting first lets a new name and a known one take the same path, since a delete that finds
    // nothing is no error. Both statements share the transaction, so that other connections do not
    // see the name missing in between.
    m_database.Execute("delete from server_published where name_key = ?", {file.name.toLower()});
    m_database.Execute("insert into server_published (name_key, name, version, signature, content, published) "
                       "values (?,?,?,?,?,?)",
                       {file.name.toLower(), file.name, file.version, file.signature, Value::FromBytes(file.content),
                        Timestamp::Now().Text()});
    transaction.Commit();
}

QString PublishedFiles::Version(const QString& name)
{
    // Leaves the content out of the select, so asking for a version does not load the file.
    const Table found =
        m_database.Query("select version from server_published where name_key = ?", {name.toLower()}, {{"version"}});
    return found.RowCount() == 0 ? QString() : found.At(0, 0).Text();
}

std::optional<PublishedFile> PublishedFiles::Find(const QString& name)
{
    const Table found =
        m_database.Query("select name, version, signature, content from server_published where name_key = ?",
                         {name.toLower()}, {{"name"}, {"version"}, {"signature"}, {"content", FieldType::Blob}});
    if (found.RowCount() == 0)
        return std::nullopt;
    return PublishedFile{found.At(0, 0).Text(), found.At(0, 1).Text(), found.At(0, 2).Text(), found.At(0, 3).Bytes()};
}

} // namespace pellora::server
