#pragma once

#include "platform/data/delta.h"
#include "platform/data/filter.h"

#include <QFlags>
#include <QHash>

namespace pellora {

enum LocateOption {
    loCaseInsensitive = 1,
    /// A text matches every value that begins with it.
    loPartialKey = 2,
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

/// One condition of a look-up. Null and empty text both find a field that is null or empty.
struct FieldValue {
    FieldRef field;
    Value value;
};
using FieldValues = std::vector<FieldValue>;

struct SortKey {
    QString field;
    bool descending = false;

    bool operator==(const SortKey&) const = default;
};

/// Rows in memory, seen through a filter and an order, with a cursor and a log of what was changed.
///
/// A copy is cheap and private: it shares the rows until one side changes them. Code that only reads a shared data set
/// leaves its cursor and filter alone, by looping over it, by Find(), or through a copy:
///
///     for (const Row product : products.Where("styleID=" + QuotedStr(style)))
///         total += product.Amount("price");
///
/// Whatever moves the cursor posts a pending edit first. Loops and Find() see posted values only.
class DataSet : public FieldReaders<DataSet> {
public:
    enum class State { Closed, Browse, Edit, Insert };

    /// A row to come back to. It lasts until other rows are loaded.
    struct Bookmark {
        int row = -1;
    };

    /// A closed data set, without fields.
    DataSet() = default;
    explicit DataSet(Table rows) { Open(std::move(rows)); }

    /// The server table that the rows belong to; empty for other results.
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& name) { m_tableName = name; }

    /// Replaces the rows and stands on the first. The filter, the order and the labels stay as far as they still apply.
    void Open(Table rows);
    /// Drops the rows, the fields and the changes. The filter and the order wait for the next Open().
    void Close();
    bool IsOpen() const { return m_state != State::Closed; }
    /// All rows with their changes, whatever the filter and the order, as a data packet.
    QByteArray ToPacket() const { return m_table.ToPacket(LiveRows()); }

    // Fields

    const QList<Field>& Fields() const { return m_table.Fields(); }
    bool HasField(FieldRef field) const { return m_table.FindField(field) >= 0; }
    /// These two throw Error when there is no such field.
    int FieldIndex(FieldRef field) const { return m_table.FieldIndex(field); }
    const Field& FieldByName(FieldRef field) const { return Fields()[FieldIndex(field)]; }
    void SetLabel(FieldRef field, const QString& label) { m_table.SetLabel(field, label); }
    void SetVisible(FieldRef field, bool visible) { m_table.SetVisible(field, visible); }

    // The rows in view

    class Iterator {
    public:
        using value_type = Row;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const DataSet& rows, int position) : m_rows(&rows), m_position(position) {}
        Row operator*() const { return m_rows->At(m_position); }
        Iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        Iterator operator++(int) { return {*m_rows, m_position++}; }
        bool operator==(const Iterator&) const = default;

    private:
        const DataSet* m_rows = nullptr;
        int m_position = 0;
    };

    int RecordCount() const { return static_cast<int>(m_view.size()); }
    bool IsEmpty() const { return m_view.isEmpty(); }
    /// The row at a position of the view, from 0. Beyond the view, all its fields are null.
    Row At(int position) const& { return {m_table, m_view.value(position, -1)}; }
    // A row refers into its data set, so none is taken from a copy that is about to go.
    Row At(int position) && = delete;
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, RecordCount()}; }

    /// The first row in view with these values, without moving the cursor. Whole values cost one hash look-up.
    std::optional<Row> Find(const FieldValues& values, LocateOptions options = {}) const&;
    std::optional<Row> Find(FieldRef field, const Value& value, LocateOptions options = {}) const&;
    /// All of them, in the view's order.
    std::vector<Row> FindAll(const FieldValues& values, LocateOptions options = {}) const&;
    // Rows found in a copy that is about to go would refer to nothing: keep the copy in a variable first.
    std::optional<Row> Find(const FieldValues& values, LocateOptions options = {}) && = delete;
    std::optional<Row> Find(FieldRef field, const Value& value, LocateOptions options = {}) && = delete;
    std::vector<Row> FindAll(const FieldValues& values, LocateOptions options = {}) && = delete;
    /// A field of the first row in view whose `keyField` is `key`; null when there is none or the key is empty.
    Value Lookup(FieldRef keyField, const Value& key, FieldRef resultField) const;

    // Filter and order. Setting either one puts the cursor on the first row.

    const QString& FilterText() const { return m_filterText; }
    /// See Filter; empty for none. A faulty one throws Error and changes nothing.
    void SetFilter(const QString& text);
    const QList<SortKey>& Order() const { return m_order; }
    /// Empty for the stored order, which also settles ties.
    void SetOrder(const QList<SortKey>& keys);

    /// A private copy in the same order, with this filter in place of the present one.
    DataSet Where(const QString& filter) const;
    DataSet Unfiltered() const { return Where({}); }
    /// A private copy with the same filter.
    DataSet OrderedBy(const QList<SortKey>& keys) const;

    // The cursor

    /// A field of the current row, as edited so far; null when there is no row.
    Value Get(FieldRef field) const;
    /// The current row's position in the view, from 0; -1 when there is none, or while a new one is being entered.
    int Position() const { return m_state == State::Insert ? -1 : m_position; }
    /// Whether the last move reached beyond the first or the last row. Both hold without rows.
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next();
    void Prior();
    /// Goes to the nearest position that exists.
    void MoveTo(int position);
    /// These return whether the row is in view; when it is not, the cursor stays.
    bool MoveTo(const Row& row) { return GotoBookmark({row.Id()}); }
    bool GotoBookmark(Bookmark bookmark);
    bool Locate(const FieldValues& values, LocateOptions options = {});
    bool Locate(FieldRef field, const Value& value, LocateOptions options = {});
    Bookmark GetBookmark() const { return {m_view.value(Position(), -1)}; }

    // Editing

    bool IsEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    /// Begins a new row, with all fields null.
    void Append();
    /// Begins changing the current row, or a new one when there is none.
    void Edit();
    /// Needs Append() or Edit() first. See Field::Accept() for what else throws.
    void Set(FieldRef field, const Value& value);
    /// Stores the edit and logs it. The row takes its place in the order, or leaves the view if the filter says so.
    void Post();
    void Cancel();
    /// Append(), Set() and Post() in one.
    void AppendRecord(const FieldValues& values);
    /// Deletes the current row and stands on the next, or else on the last.
    void Delete();
    /// Deletes every row in view.
    void DeleteAll();

    // The change log

    int ChangeCount() const { return static_cast<int>(m_log.size()); }
    /// What the server must be told.
    Delta Changes() const;
    /// Accepts the changes as stored, and forgets them.
    void MergeChangeLog();
    /// Puts the rows back as they were before the logged changes.
    void CancelUpdates();

private:
    struct Touched {
        int sequence = 0;
        /// Empty for a row that was inserted.
        std::vector<Value> before;
    };

    bool IsDeleted(int row) const { return row < m_deleted.size() && m_deleted[row]; }
    void SetDeleted(int row, bool deleted);
    std::vector<int> LiveRows() const;
    bool Precedes(int rowA, int rowB) const;
    int PositionOf(int row) const;
    std::vector<int> Matches(const FieldValues& values, LocateOptions options, bool firstOnly) const;
    void RebuildView();
    void Stand(int position);
    void RequireOpen() const;
    void LogBeforeChange(int row);
    void DeleteRow(int row);

    QString m_tableName;
    Table m_table;
    State m_state = State::Closed;
    /// A deleted row keeps its place in the table, so that the others keep their numbers.
    QList<bool> m_deleted;

    QString m_filterText;
    std::optional<Filter> m_filter;
    QList<SortKey> m_order;
    /// The rows in view, always sorted by Precedes().
    QList<int> m_view;

    int m_position = -1;
    bool m_bof = true;
    bool m_eof = true;
    std::vector<Value> m_draft;

    QHash<int, Touched> m_log;
    int m_nextSequence = 0;
};

/// Gives a shared data set another filter, and puts back the filter and the current row at the end of the scope.
class ScopedFilter {
public:
    ScopedFilter(DataSet& rows, const QString& filter);
    ~ScopedFilter();
    Q_DISABLE_COPY_MOVE(ScopedFilter)

private:
    DataSet& m_rows;
    QString m_filter;
    DataSet::Bookmark m_bookmark;
};

} // namespace pellora
