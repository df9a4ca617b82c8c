#pragma once

#include "platform/data/delta.h"
#include "server/store/database.h"
#include "server/store/schema.h"

#include <QHash>
#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace pellora::server {

class Writer;

/// A value that a write gives a column, named as the client named it.
struct ColumnValue {
    QString column;
    Value value;
};
using ColumnValues = std::vector<ColumnValue>;

/// Something that follows every row written, such as the books: it is told of each row after the writer has stored
/// it, inside the same transaction, and refuses the write, and with it the whole transaction, by throwing Error.
/// `change.before` and `change.after` hold the whole row by the table's column positions; `before` is empty for an
/// insert and `after` for a delete.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    virtual void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) = 0;
};

/// The one road of every write to a tenant's database: a statement's rows and a client's applied updates alike come
/// through here, one row at a time, inside the caller's transaction.
///
/// For each row it takes every rule that belongs to the row itself: what a client may write at all, the columns
/// that the server keeps, the tenant, defaults, types and sizes, password hashes, unique columns, a tree that would
/// loop, the table's version, rows that others still refer to, the log of deletions and the detail rows that go with
/// their master. Then it tells its observers. A refusal throws
/// Error with a reason for the user; the caller rolls the transaction back, so that a batch is stored whole or not
/// at all.
class Writer {
public:
    /// Whose write it is. The server's own writes (the books, the operator's commands) may write what clients may not.
    enum class Author { Client, Server };

    /// `aspID` is the tenant whose database this is, as its register spells it.
    Writer(Database& database, const Schema& schema, QString aspID, Author author = Author::Client);

    Database& GetDatabase() const { return m_database; }
    const Schema& GetSchema() const { return m_schema; }
    const QString& AspID() const { return m_aspID; }
    Author GetAuthor() const { return m_author; }

    /// Observers are told in the order in which they were added. The writer does not own them.
    void AddObserver(WriteObserver& observer) { m_observers.push_back(&observer); }

    /// The table of that name, without regard to case. Throws Error when there is none.
    const TableSpec& TableNamed(QStringView name) const;

    /// A writer of the same database, schema and tenant for the server's own writes, with no observers and outside
    /// any transaction of this one, that goes on using the statements which this one has composed and adds to them.
    Writer ForServer() const;

    /// Stores a new row. A column that the values do not name gets its default, and so does a column that the server
    /// keeps, when a client names it. Returns the row as stored, by column position.
    std::vector<Value> Insert(const TableSpec& table, const ColumnValues& values);
    /// Stores several new rows of one table, each as Insert() does and in this order. A writer that no observer
    /// follows, writing a table that is neither a tree nor a detail, checks every row and then writes them with few
    /// statements of many rows; otherwise each row is written by itself, since a check or an observer may depend on
    /// the rows before it.
    void InsertEach(const TableSpec& table, const std::vector<ColumnValues>& rows);
    /// Changes the named columns of the row with this key; a column given its stored value is left alone. Returns
    /// false when no row has the key.
    [[nodiscard]] bool Update(const TableSpec& table, const Value& key, const ColumnValues& values);
    /// A change of one row, as Update() takes it.
    struct RowUpdate {
        Value key;
        ColumnValues values;
    };
    /// Changes several rows of one table, each as Update() does and in this order. A writer that no observer follows
    /// reads the stored rows with one query for many keys before it writes any; one that is followed reads each row
    /// just before it writes it, since an observer may write the others meanwhile. Each key names its own row.
    /// Returns false when no row has one of the keys, and then the rows before it may have been changed: the caller
    /// rolls its transaction back.
    [[nodiscard]] bool UpdateEach(const TableSpec& table, const std::vector<RowUpdate>& updates);
    /// The same for rows that the caller has read in this transaction, which are not read again: `read[i]` is the row
    /// of `updates[i]` by column position, and holds the stored key and the stored value of each column that the
    /// update names; the others may be null. A writer that an observer follows, or an update of a column whose checks
    /// read more of the row (a unique column, the master's key, a tree's parent, the tenant, a password), does as
    /// UpdateEach() does instead.
    [[nodiscard]] bool UpdateEach(const TableSpec& table, const std::vector<RowUpdate>& updates,
                                  const std::vector<std::vector<Value>>& read);
    /// Deletes the row with this key, and the rows of its detail tables with it. Returns false when no row has the
    /// key. Refuses, for the server's own writes too, while a row of another table, or another row of this one, refers
    /// to it (see ColumnSpec::references).
    [[nodiscard]] bool Delete(const TableSpec& table, const Value& key);

    /// The stored row with this key, by column position; none when there is no such row.
    std::optional<std::vector<Value>> Find(const TableSpec& table, const Value& key);

    /// One transaction of the writer's database. While it lasts, a master row that a detail row was checked against is
    /// known to be there (and locked, where the database locks it), so that the other lines of a bill do not look for
    /// their header again, until this writer deletes a row. Without one, every detail row looks for its master; it
    /// must end with its transaction, since others may delete the master after that.
    ///
    /// While it lasts, too, a row that Find() has read is not read again until a write to its table, by this writer
    /// or one made ForServer() from it: only those may write the database inside the transaction, and no other
    /// connection writes it before the transaction ends.
    class Transaction {
    public:
        explicit Transaction(Writer& writer) : m_writer(writer)
        {
            m_writer.m_masters.emplace();
            m_writer.m_found->Begin();
        }
        ~Transaction()
        {
            m_writer.m_found->End();
            m_writer.m_masters.reset();
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Writer& m_writer;
    };

private:
    bool ByClient() const { return m_author == Author::Client; }
    /// The value as the column stores it, checked for type and size.
    Value Accept(const TableSpec& table, int column, const Value& value) const;
    void CheckTenant(const TableSpec& table, int column, const Value& value) const;
    void CheckUnique(const TableSpec& table, const std::vector<Value>& row, const std::vector<int>& columns,
                     const Value& ownKey);
    /// That the column's value, or the key, is another row's already.
    Error UniqueRefusal(const TableSpec& table, int column, const Value& value) const;
    [[noreturn]] void Duplicate(const TableSpec& table, const std::vector<Value>& row) const;
    /// Refuses a column that names a row of its own table (an organisation's parent) when it names the row itself or
    /// one of the row's descendants.
    void CheckAncestry(const TableSpec& table, const std::vector<Value>& row, int column);
    void CheckUnreferenced(const TableSpec& table, const std::vector<Value>& row);
    /// Refuses a detail row whose master row is not there, such as a bill's line that names no header.
    void CheckMaster(const TableSpec& table, const std::vector<Value>& row);
    /// That none of the rows' values of these unique columns (or the key) is a stored row's, with few queries.
    void CheckUniqueEach(const TableSpec& table, const std::vector<std::vector<Value>>& rows,
                         const std::vector<int>& columns);
    /// How much of a new row's work NewRow() does: all of it, or, for the rows of InsertEach(), all but the version
    /// and the comparison with the stored rows, which it does for all the rows together.
    enum class Alone { Yes, InBatch };
    /// A new row as Insert() stores it, by column position, with every check of its own passed.
    std::vector<Value> NewRow(const TableSpec& table, const ColumnValues& values, Alone alone = Alone::Yes);
    /// INSERT of so many rows of all the table's columns.
    const QString& InsertStatement(const TableSpec& table, int rows);
    /// Changes the named columns of the stored row, as Update() does once it has found it. Returns the number of rows
    /// that the database changed, or -1 when no column changed and nothing was written.
    qint64 Change(const TableSpec& table, const std::vector<Value>& stored, const ColumnValues& values);
    /// The stored rows with these keys, found with as few queries as a statement's parameters allow, by the text of
    /// their keys as stored. Only these columns, the key among them, are read; the others are null.
    QHash<QString, std::vector<Value>> FindEach(const TableSpec& table, const std::vector<Value>& keys,
                                                const std::vector<int>& columns);
    void Tell(const TableSpec& table, const RowChange& change);
    /// Forgets the rows found of a table that is about to be written.
    void Forget(const TableSpec& table) { m_found->Forget(table); }

    /// What a statement of the writer does to a table.
    enum class Purpose {
        Find,
        FindEach,
        Insert,
        InsertRows,
        Update,
        Delete,
        Unique,
        UniqueEach,
        UniqueOfOther,
        Parent,
        Referenced,
        Master,
        DetailKeys
    };
    /// The statement's text, composed by `compose` the first time that it is asked for with the same purpose, table
    /// and columns, and kept for the life of the writer and of those made ForServer() from it. A table that is not one
    /// of the schema's is composed every time.
    template <typename Compose>
    const QString& Statement(Purpose purpose, const TableSpec& table, std::vector<int> columns, Compose compose);

    Database& m_database;
    const Schema& m_schema;
    QString m_aspID;
    Author m_author;
    std::vector<WriteObserver*> m_observers;
    using Statements = std::map<std::tuple<Purpose, const TableSpec*, std::vector<int>>, QString>;
    std::shared_ptr<Statements> m_statements = std::make_shared<Statements>();
    QString m_composed;
    /// The master rows found in this transaction, as their table and key; none outside a transaction.
    std::optional<QSet<QString>> m_masters;

    /// The rows that Find() read in the transaction, by table and key, for the writer and those made ForServer() from
    /// it: see Transaction.
    class FoundRows {
    public:
        void Begin();
        void End();
        /// The row as it was found, or null where it was not, or the table's rows are not kept.
        const std::vector<Value>* Row(const TableSpec& table, const Value& key) const;
        void Keep(const TableSpec& table, const Value& key, const std::vector<Value>& row);
        void Forget(const TableSpec& table);

    private:
        int m_depth = 0;
        /// By the text of the key; the key itself stands beside the row, since a key of another type with the same
        /// text is another parameter.
        QHash<const TableSpec*, QHash<QString, std::pair<Value, std::vector<Value>>>> m_rows;
    };
    /// Whether Find() keeps the table's rows: one of the schema's tables, whose key names one row.
    bool KeepsFound(const TableSpec& table) const;
    std::shared_ptr<FoundRows> m_found = std::make_shared<FoundRows>();
};

/// Applies a client's changes to a table, row by row through the writer, inside the caller's transaction. Rows are
/// found by their key, the first field, as the client read it; an update writes only the fields that the client
/// changed. Throws Error at the first refusal, and for a changed or deleted row that is no longer there.
void ApplyUpdates(Writer& writer, const TableSpec& table, const Delta& delta);

} // namespace pellora::server
