#pragma once

// The product's tables, and the rows that the server writes into them itself.

#include "server/store/migrations.h"
#include "server/store/schema.h"
#include "server/store/writer.h"

#include <QDate>

#include <vector>

namespace pellora::server::tables {

/// Every table of a tenant's database, cached ones in the order in which clients refresh them.
Schema ProductSchema();
/// The same with the store's own log of deleted rows: what a tenant's database holds.
Schema TenantSchema();
/// The history of a tenant's database, for the tables of `schema`.
std::vector<Migration> TenantMigrations(const Schema& schema);

// The tables of each module, in refresh order.
std::vector<TableSpec> SecurityTables();
std::vector<TableSpec> ConfigurationTables();
std::vector<TableSpec> BasisTables();
std::vector<TableSpec> SaleTables();
std::vector<TableSpec> ProcurementTables();
std::vector<TableSpec> StockTables();
std::vector<TableSpec> MoneyTables();
std::vector<TableSpec> SystemTables();
/// The record of each monthly closing.
std::vector<TableSpec> ClosingTables();
/// The daily sale targets of organisations and employees.
std::vector<TableSpec> SaleTargetTables();
/// Each user's settings of the eight kinds of alert.
std::vector<TableSpec> AlertTables();
// The bills' headers and lines, and the journals that their audits write.
std::vector<TableSpec> SaleBillTables();
std::vector<TableSpec> PurchaseBillTables();
std::vector<TableSpec> StockBillTables();
std::vector<TableSpec> RetailBillTables();
std::vector<TableSpec> DistributionBillTables();
std::vector<TableSpec> MoneyBillTables();
std::vector<TableSpec> JournalTables();

/// A row that the server writes itself: its table and the values of the columns it names.
struct TableRow {
    QString table;
    /// What Writer::Insert() takes; the key comes first.
    ColumnValues values;

    /// The value of a column, named without regard to case; null when the row does not name it.
    Value Get(QStringView column) const;
};

/// The login name of the administrator that every tenant starts with.
inline const QString kAdministrator = QStringLiteral("Public");

/// What a new tenant starts with, so that it can be logged into and set up at once: the organisation types, the top
/// organisation named after the company, one employee, the administrator, the configuration row with the month
/// before `created` as the closed one, and the codes that windows rely on by number (return types, settle methods,
/// receipt and payment kinds). The administrator's row names no password: the caller adds it.
std::vector<TableRow> NewTenantRows(const QString& aspID, const QString& companyName, QDate created);

/// Writes what a new tenant starts with, in one transaction, through a writer of the server's on the tenant's new
/// database: the rows above with the administrator's password (or the stored hash of one), and the product's rows.
void WriteNewTenant(Writer& writer, const QString& companyName, const QString& password,
                    QDate created = QDate::currentDate());

/// The column dictionary `TddColumns`: the caption that windows show for each column, and for each field that only
/// reports return, ordered by name so that a name comes before the longer names that begin with it.
std::vector<TableRow> ColumnCaptionRows();
/// The fields of the dictionary that only reports return.
QStringList ReportFieldNames();

/// The rows that are the product's own, the same in every tenant's database: the statuses, the program catalog and
/// the column dictionary. Each of its tables holds these rows and no others.
struct ProductRows {
    QStringList tables;
    std::vector<TableRow> rows;

    /// What this server brings. Throws Error for a catalog that the client could not use.
    static ProductRows Shipped();
    /// A digest of the tables and rows, which a database keeps to tell whether it holds them: a change of any row,
    /// or of the order of the rows, changes it.
    QString Fingerprint() const;
};

/// What bringing a database's product rows up to date has written.
struct ProductRowChanges {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;

    bool Any() const { return inserted + updated + deleted > 0; }
    bool operator==(const ProductRowChanges&) const = default;
};

/// Makes the product's tables of the writer's database hold the rows and nothing else, inside the caller's
/// transaction and through the writer, so that every change moves its table's row or delete version and the clients'
/// next refresh takes it; then records the rows' fingerprint. Rows are matched by their key, with case.
ProductRowChanges WriteProductRows(Writer& writer, const ProductRows& rows);

/// Writes the product's rows as above, in a transaction of its own, unless the database has recorded their
/// fingerprint already: that takes one small query, and writes nothing. When several connections or servers do it
/// at once, one writes and the others find it done.
ProductRowChanges BringProductRowsUpToDate(Writer& writer, const ProductRows& rows);

} // namespace pellora::server::tables
