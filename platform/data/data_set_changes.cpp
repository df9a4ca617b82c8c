// DataSet: editing rows, and the log of what was changed.

#include "platform/data/data_set.h"

#include "platform/error.h"

#include <algorithm>

namespace pellora {

// Post() comes first, so a pending edit is stored rather than lost to the blank draft. m_position
// stays where it was, and Cancel() leaves the cursor there.
void DataSet::Append()
{
    RequireOpen();
    Post();
    m_draft.assign(Fields().size(), Value());
    m_state = State::Insert;
}

void DataSet::Edit()
{
    if (IsEditing())
        return;
    if (IsEmpty())
        return Append();
    m_draft = m_table.RowValues(m_view.at(m_position));
    m_state = State::Edit;
}

void DataSet::Set(FieldRef field, const Value& value)
{
    if (!IsEditing())
        throw Error("数据不在新增或修改状态");
    const int index = FieldIndex(field);
    m_draft[index] = Fields()[index].Accept(value);
}

void DataSet::Post()
{
    if (!IsEditing())
        return;
    int row = -1;
    if (m_state == State::Insert) {
        row = m_table.AppendRow(m_draft);
        // An entry without `before` marks the row as an insert, and later edits keep it one.
        m_log.insert(row, {.sequence = m_nextSequence++});
    } else {
        row = m_view.at(m_position);
        LogBeforeChange(row);
        for (int field = 0; field < std::ssize(m_draft); ++field)
            m_table.Set(row, field, m_draft[field]);
        // Going back to the logged values ends the change: 5 to 7 and then to 5, posted each time,
        // leaves nothing to send.
        if (m_log[row].before == m_draft)
            m_log.remove(row);
        // The new values may belong elsewhere, and the binary search below needs a view that is
        // still sorted.
        m_view.remove(m_position);
    }
    Cancel();

    // After an edit the following row has already moved to m_position; after an insert it is still
    // the earlier current row.
    if (m_filter && !m_filter->Accepts(m_table, row))
        return Stand(m_position);
    const auto place =
        std::lower_bound(m_view.cbegin(), m_view.cend(), row, [this](int a, int b) { return Precedes(a, b); });
    const auto position = static_cast<int>(place - m_view.cbegin());
    m_view.insert(position, row);
    Stand(position);
}

void DataSet::Cancel()
{
    if (IsEditing())
        m_state = State::Browse;
    m_draft.clear();
}

void DataSet::AppendRecord(const FieldValues& values)
{
    RequireOpen();
    // The values are checked in a separate draft before Append() posts anything, so a throw leaves
    // the rows and a pending edit as they were.
    std::vector<Value> draft(Fields().size());
    for (const auto& [field, value] : values)
        draft[FieldIndex(field)] = FieldByName(field).Accept(value);
    Append();
    m_draft = std::move(draft);
    Post();
}

void DataSet::Delete()
{
    const bool neverStored = m_state == State::Insert;
    Cancel();
    if (neverStored)
        return;
    if (IsEmpty())
        throw Error("没有可以删除的记录");
    DeleteRow(m_view.takeAt(m_position));
    Stand(m_position);
}

void DataSet::DeleteAll()
{
    Cancel();
    for (const int row : std::exchange(m_view, {}))
        DeleteRow(row);
    Stand(0);
}

Delta DataSet::Changes() const
{
    QList<int> rows = m_log.keys();
    // A hash has no order of its own, so the sequence numbers supply it.
    std::ranges::sort(rows, {}, [this](int row) { return m_log.constFind(row)->sequence; });

    Delta delta{.fields = Fields()};
    for (const int row : std::as_const(rows)) {
        using enum RowChange::Kind;
        const std::vector<Value>& before = m_log.constFind(row)->before;
        if (IsDeleted(row))
            delta.changes.push_back({Delete, before, {}});
        else
            delta.changes.push_back({before.empty() ? Insert : Update, before, m_table.RowValues(row)});
    }
    return delta;
}

void DataSet::MergeChangeLog()
{
    Post();
    m_log.clear();
}

void DataSet::CancelUpdates()
{
    Cancel();
    if (m_log.isEmpty())
        return;
    const Bookmark current = GetBookmark();
    for (const auto& [row, touched] : m_log.asKeyValueRange()) {
        // An inserted row is hidden, since it keeps its number; a deleted one comes back.
        SetDeleted(row, touched.before.empty());
        for (int field = 0; field < std::ssize(touched.before); ++field)
            m_table.Set(row, field, touched.before[field]);
    }
    m_log.clear();
    RebuildView();
    if (!GotoBookmark(current))
        Stand(m_position);
}

void DataSet::RequireOpen() const
{
    if (!IsOpen())
        throw Error("数据尚未打开");
}

void DataSet::SetDeleted(int row, bool deleted)
{
    // The flags grow only when needed; IsDeleted() takes rows past their end as live.
    if (row >= m_deleted.size())
        m_deleted.resize(m_table.RowCount());
    m_deleted[row] = deleted;
}

// Must run before the table is written. The first call for a row settles `before`, so repeated
// edits do not replace it.
void DataSet::LogBeforeChange(int row)
{
    if (!m_log.contains(row))
        m_log.insert(row, {m_nextSequence++, m_table.RowValues(row)});
}

// Leaves m_view alone: the callers have already taken the row out.
void DataSet::DeleteRow(int row)
{
    LogBeforeChange(row);
    // The server never hears of a row that came and went.
    if (m_log[row].before.empty())
        m_log.remove(row);
    SetDeleted(row, true);
}

} // namespace pellora
