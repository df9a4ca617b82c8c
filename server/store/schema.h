#pragma once

#include "platform/data/field.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace pellora::server {

/// One column of a server table, as the schema describes it once for both databases.
struct ColumnSpec {
    /// The schema's spelling, which result fields keep.
    QString name;
    FieldType type = FieldType::Text;
    /// The most characters of a text; 0 for no limit.
    int size = 0;
    /// What a row gets when a statement does not name the column. Null leaves it null.
    Value defaultValue;
    /// Kept by the server (carried quantities, balances, versions): ignored in a client's INSERT, refused in its
    /// UPDATE, unless `clientWritable` says when a client may write it after all.
    bool serverKept = false;
    /// Unique among the tenant's rows, without regard to case. Only where the product keeps it so.
    bool unique = false;
    /// Holds the key of a row, its own or another's: '' stands for null here, as it does for a date.
    bool guid = false;
    /// Set to the moment of the insert when the row is stored without one: when something was logged or made.
    bool stamped = false;
    /// A password: stored as its Argon2id hash, of the case-folded text since the login ignores case.
    bool password = false;
    /// The table whose key the column holds, as in a customer's sales person or an organisation's parent; empty when
    /// it names no row of another table. A row that others refer to is not deleted.
    QString references;
};

/// Finds a column of a table by name, without regard to case, in constant time: writes look up every column that
/// they are given. A schema builds one for each of its tables, whose columns no longer change; a copy of a table
/// starts without one, since its columns may be changed, and is searched column by column.
class ColumnsByName {
public:
    ColumnsByName() = default;
    ColumnsByName(const ColumnsByName&) noexcept {}
    ColumnsByName& operator=(const ColumnsByName&) noexcept
    {
        m_slots.clear();
        m_hashes.clear();
        return *this;
    }
    ColumnsByName(ColumnsByName&&) noexcept = default;
    ColumnsByName& operator=(ColumnsByName&&) noexcept = default;
    ~ColumnsByName() = default;

    /// Indexes the columns; the first of several names that are the same without regard to case is the one found.
    void Build(const QList<ColumnSpec>& columns);
    bool IsBuilt() const { return !m_slots.empty(); }
    /// The column's position in the columns that it was built from; -1 when there is none.
    int Find(const QList<ColumnSpec>& columns, QStringView name) const;

private:
    /// A hash of the name that names equal without regard to case share.
    static quint32 Hash(QStringView name);

    /// Open addressing: each slot holds a column's position, or -1 where it is free.
    std::vector<int> m_slots;
    /// Each column's hash, by position.
    std::vector<quint32> m_hashes;
};

/// A server table. Its first column is its key, a GUID text in braces unless the table says otherwise.
struct TableSpec {
    QString name;
    QList<ColumnSpec> columns;
    /// Its rows carry no `aspID`: programs, modules, statuses, messages, the column dictionary.
    bool global = false;
    /// Listed in the version list and kept in the clients' cache: it has the server-kept column `Version`.
    bool cached = false;
    /// Clients read it only: the global tables, the journals, users and rights (but for the two login times).
    bool readOnly = false;
    /// Columns of a read-only table that clients may still write.
    QStringList clientWritable;
    /// A detail table names its master; its rows go when the master row goes.
    QString master;
    /// The column that a detail row shares with its master row's key.
    QString masterKey;
    /// A register of tenants: a row's `aspID` is the id of the tenant it registers, not of the one it belongs to.
    bool registersTenants = false;
    /// A log whose first column names a row of another table, so that it is neither unique nor a primary key.
    bool keyless = false;
    /// Indexes over several columns, each named by its columns in order, for the look-ups that go by them together.
    QList<QStringList> indexes;
    /// Built by the schema that holds the table.
    ColumnsByName columnsByName;

    /// The column's position, without regard to case; -1 when there is none.
    int FindColumn(QStringView column) const;
    const ColumnSpec& Key() const { return columns.front(); }
    /// The columns as fields of a result. A password column holds its hash, which no size limits.
    QList<Field> Fields() const;
};

/// Every table of a tenant's database, found by name without regard to case.
class Schema {
public:
    Schema() = default;
    explicit Schema(std::vector<TableSpec> tables);
    /// A copy indexes its own tables' columns.
    Schema(const Schema& other);
    Schema& operator=(const Schema& other);
    Schema(Schema&&) noexcept = default;
    Schema& operator=(Schema&&) noexcept = default;
    ~Schema() = default;

    /// Null when there is no such table.
    const TableSpec* Find(QStringView table) const;
    const std::vector<TableSpec>& Tables() const { return m_tables; }
    /// The tables whose rows go with a row of this one.
    std::vector<const TableSpec*> Details(const TableSpec& master) const;

    /// A column that holds keys of a table's rows.
    struct Reference {
        const TableSpec* table;
        int column;
    };
    /// The columns that hold keys of this table's rows, its own columns too, but for the detail tables' share of the
    /// master's key: their rows go with the master row.
    std::vector<Reference> ReferencesTo(const TableSpec& table) const;

    /// Adds a table, or throws Error when one of that name, in any case, is there already.
    void Add(TableSpec table);

private:
    std::vector<TableSpec> m_tables;
    /// Where each table stands in m_tables, by its case-folded name: a write looks up several tables by name.
    QHash<QString, size_t> m_byName;
};

} // namespace pellora::server
