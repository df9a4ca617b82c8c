#pragma once

// The vocabulary in which the product's tables are declared, so that each declaration reads as the table it is.

#include "server/store/schema.h"

#include <initializer_list>

namespace pellora::server::tables {

/// One column as a declaration gives it: a kind (the functions below), then what sets it apart.
class Column {
public:
    explicit Column(ColumnSpec spec) : m_spec(std::move(spec)) {}

    /// No two rows of the tenant hold the same value, without regard to case.
    Column Unique() const;
    /// The server maintains it: see ColumnSpec::serverKept.
    Column Kept() const;
    Column Default(Value value) const;
    Column Password() const;
    /// Gets the moment of the insert when a row is stored without one.
    Column Stamped() const;
    /// Holds the key of a row of that table. A Ref named like the key of exactly one table needs no such word:
    /// see FindReferences().
    Column To(const QString& table) const;

    const ColumnSpec& Spec() const { return m_spec; }

private:
    ColumnSpec m_spec;
};

/// The key of the row: a new GUID in braces.
Column Key(const QString& name);
/// A key that people type or the trade fixes: a tenant id, a program code, a status letter.
Column TextKey(const QString& name, int size);
/// The key of another row.
Column Ref(const QString& name);
/// The code by which people know a master row ("0001", "A01"); the tables keep it unique.
Column Code(const QString& name);
Column Name(const QString& name, int size = 50);
/// Text of no fixed length, unless a size is given.
Column Text(const QString& name, int size = 0);
/// A telephone or fax number or a postcode: text, since its leading zeros, dashes and extensions count.
Column Phone(const QString& name);
/// A whole number, 0 unless a statement gives one.
Column Whole(const QString& name);
/// The position of the item chosen in a window's list or radio group, as the windows store it; null until chosen.
Column Choice(const QString& name);
/// An amount of money or a price, exact, 0 unless a statement gives one.
Column Amount(const QString& name);
/// A discount in whole percent, where 100 is none; a row that names none gets no discount.
Column Discount(const QString& name);
/// A switch, off unless a statement turns it on.
Column Flag(const QString& name);
Column Date(const QString& name);
Column Moment(const QString& name);
Column Bytes(const QString& name);

/// The tenant that a row belongs to.
Column AspID();
/// A master row's state: "N" in use, "D" revoked or departed.
Column Status();
/// The login name of whoever made the row, and when.
Column Creator();
Column DateCreated();
/// The row version that the refresh of the clients' cache compares.
Column Version();

struct TableOptions {
    /// Listed in the version list and cached by the clients; the table gets its `Version` column.
    bool cached = false;
    bool readOnly = false;
    QStringList clientWritable;
    QString master;
    QString masterKey;
    bool registersTenants = false;
};

/// The options of a plain cached table.
TableOptions Cached();

/// A table declared column by column, as it stands.
TableSpec Keyed(const QString& name, std::initializer_list<Column> columns, const TableOptions& options = {});
/// A tenant's table: its key (the first column), `aspID`, then the other columns.
TableSpec Tenant(const QString& name, std::initializer_list<Column> columns, const TableOptions& options = {});
/// A tenant's master data: as Tenant(), followed by `creator`, `dateCreated` and `status`.
TableSpec MasterData(const QString& name, std::initializer_list<Column> columns, const TableOptions& options = {});
/// A table of codes and names: master data with a key, a code, a name and what the table adds. Cached.
TableSpec CodeTable(const QString& name, const QString& key, const QString& code, const QString& codeName,
                    std::initializer_list<Column> columns);
/// A table whose rows all tenants share, such as the programs. Clients cache it and read it only.
TableSpec Global(const QString& name, std::initializer_list<Column> columns);

/// Gives each Ref that declares no table the table whose key it is named like, when exactly one table's key has that
/// name: `colorID` holds the key of `TbsColors`. A register's columns are left alone: its rows describe other
/// tenants, so what they name is no row of this database unless the register says so.
void FindReferences(std::vector<TableSpec>& tables);

} // namespace pellora::server::tables
