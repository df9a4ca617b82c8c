#include "server/service/checks.h"

#include "server/books/bill_kinds.h"
#include "server/store/versions.h"

namespace pellora::server {
namespace {

/// A refresh fetches the rows above the version that a client holds, up to the table's version: a row above the
/// table's own version would never be fetched.
void CheckVersions(Database& database, const Schema& schema, QStringList& broken)
{
    for (const QString& entry : VersionList(database, schema).split(u';', Qt::SkipEmptyParts)) {
        const QString table = entry.section(u'=', 0, 0);
        const qint64 version = entry.section(u'=', 1).section(u',', 0, 0).toLongLong();
        const TableSpec& spec = *schema.Find(table);
        const Table rows = database.Query(
            QString("select %1, Version from %2 where Version > ? or Version is null").arg(spec.Key().name, spec.name),
            {version}, {{spec.Key().name}, {"Version", FieldType::Integer}});
        for (int row = 0; row < rows.RowCount(); ++row)
            broken << QString("%1 %2 的版本 %3 超过了表的版本 %4")
                          .arg(spec.name, rows.At(row, 0).Text(), rows.At(row, 1).Text())
                          .arg(version);
    }
}

/// Detail rows go with their master row, so none is left without one.
void CheckDetails(Database& database, const Schema& schema, QStringList& broken)
{
    for (const TableSpec& detail : schema.Tables()) {
        if (detail.master.isEmpty())
            continue;
        const TableSpec& master = *schema.Find(detail.master);
        const Table rows = database.Query(
            QString("select d.%1, d.%2 from %3 d where not exists (select 1 from %4 m where m.%5 = d.%2)")
                .arg(detail.Key().name, detail.masterKey, detail.name, master.name, master.Key().name),
            {}, {{detail.Key().name}, {detail.masterKey}});
        for (int row = 0; row < rows.RowCount(); ++row)
            broken << QString("%1 %2 的 %3 %4 在 %5 中不存在")
                          .arg(detail.name, rows.At(row, 0).Text(), detail.masterKey, rows.At(row, 1).Text(),
                               master.name);
    }
}

/// Whether the table's rows record what happened elsewhere before the server heard of it, as a till sale does: it
/// may name a product, a warehouse or a person that had been deleted by then.
bool Recorded(const TableSpec& table)
{
    const books::BillKind* kind = books::KindOfHeader(table.name);
    if (!kind)
        kind = books::KindOfLines(table.name);
    return kind && kind->arrivesBooked;
}

/// A row that others refer to is not deleted, so every reference names a row that is there.
void CheckReferences(Database& database, const Schema& schema, QStringList& broken)
{
    for (const TableSpec& target : schema.Tables()) {
        for (const auto& [table, column] : schema.ReferencesTo(target)) {
            if (Recorded(*table))
                continue;
            const QString& key = table->Key().name;
            const QString& named = table->columns[column].name;
            const Table rows = database.Query(QString("select r.%1, r.%2 from %3 r where r.%2 is not null and not "
                                                      "exists (select 1 from %4 t where t.%5 = r.%2) order by 1")
                                                  .arg(key, named, table->name, target.name, target.Key().name),
                                              {}, {{key}, {named}});
            for (int row = 0; row < rows.RowCount(); ++row)
                broken << QString("%1 %2 的 %3 %4 在 %5 中不存在")
                              .arg(table->name, rows.At(row, 0).Text(), named, rows.At(row, 1).Text(), target.name);
        }
    }
}

} // namespace

QStringList CheckTenant(Database& database, const Schema& schema)
{
    QStringList broken;
    CheckVersions(database, schema, broken);
    CheckDetails(database, schema, broken);
    CheckReferences(database, schema, broken);
    return broken;
}

} // namespace pellora::server
