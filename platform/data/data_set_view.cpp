// DataSet: which rows are in view, in what order, and how they are found.

#include "platform/data/data_set.h"

#include "platform/data/column_store.h"
#include "platform/error.h"
#include "platform/text/collation.h"

#include <QtDebug>

#include <algorithm>
#include <numeric>

namespace pellora {
namespace {

/// A condition of a look-up, with its value in the field's type.
struct Condition {
    int field;
    Value value;
    bool isText;
};

bool Holds(const Condition& condition, const Value& stored, LocateOptions options)
{
    if (!condition.isText)
        return stored == condition.value;
    const auto sensitivity = options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = condition.value.Text();
    // Every text begins with an empty one, so an empty value goes on to the whole comparison and
    // finds just empty fields.
    if (options & loPartialKey && !wanted.isEmpty())
        return stored.Text().startsWith(wanted, sensitivity);
    return stored.Text().compare(wanted, sensitivity) == 0;
}

/// The condition whose hash index leaves the fewest rows to look at; none when a scan of `inView` rows is no worse.
const Condition* Narrowest(const std::vector<Condition>& conditions, LocateOptions options, const Table& table,
                           int inView)
{
    constexpr int kFewEnough = 8;
    const Condition* narrowest = nullptr;
    // An index has to beat the view itself. With 1000 rows in view and bounds of 40 and 6, the
    // second condition wins and a third is not asked.
    int fewest = inView;
    for (const Condition& condition : conditions) {
        if (fewest <= kFewEnough)
            break;
        // The index finds equal values, not beginnings, so it would miss rows here.
        if (condition.isText && options & loPartialKey)
            continue;
        if (const int bound = table.Store(condition.field).CandidateBound(condition.value); bound < fewest) {
            fewest = bound;
            narrowest = &condition;
        }
    }
    return narrowest;
}

} // namespace

void DataSet::Open(Table rows)
{
    // Labels are carried over while the old fields still exist; Close() drops them.
    for (const Field& old : Fields()) {
        if (const int field = rows.FindField(old.name); field >= 0 && rows.Fields()[field].label.isEmpty())
            rows.SetLabel(field, old.label);
    }
    Close();
    m_table = std::move(rows);
    m_state = State::Browse;

    // HasField() already asks the new table, so keys of vanished fields go before RebuildView()
    // could throw on them.
    m_order.removeIf([&](const SortKey& key) { return !HasField(key.field); });
    try {
        if (!m_filterText.isEmpty())
            m_filter.emplace(m_filterText, m_table);
    } catch (const Error&) {
        // The filter spoke of the earlier result's fields.
        m_filterText.clear();
    }
    RebuildView();
    First();
}

void DataSet::Close()
{
    // Assigning a fresh data set resets all else, the draft and the log included; a pending edit
    // is not posted.
    DataSet closed;
    closed.m_tableName = m_tableName;
    closed.m_filterText = m_filterText;
    closed.m_order = m_order;
    *this = std::move(closed);
}

std::optional<Row> DataSet::Find(const FieldValues& values, LocateOptions options) const&
{
    const std::vector<int> rows = Matches(values, options, true);
    return rows.empty() ? std::nullopt : std::optional(Row(m_table, rows.front()));
}

std::optional<Row> DataSet::Find(FieldRef field, const Value& value, LocateOptions options) const&
{
    return Find({{field, value}}, options);
}

std::vector<Row> DataSet::FindAll(const FieldValues& values, LocateOptions options) const&
{
    std::vector<Row> found;
    for (const int row : Matches(values, options, false))
        found.emplace_back(m_table, row);
    return found;
}

Value DataSet::Lookup(FieldRef keyField, const Value& key, FieldRef resultField) const
{
    // Without this check an empty key would find the first row whose key field is empty.
    const std::optional<Row> row = key.Text().isEmpty() ? std::nullopt : Find(keyField, key, loCaseInsensitive);
    return row ? row->Get(resultField) : Value();
}

void DataSet::SetFilter(const QString& text)
{
    const QString wanted = text.trimmed();
    // Built before anything is touched, so a faulty text throws with the old filter and the
    // pending edit intact. While closed, only the text is kept, for Open().
    std::optional<Filter> filter;
    if (IsOpen() && !wanted.isEmpty())
        filter.emplace(wanted, m_table);
    Post();
    if (wanted != m_filterText) {
        m_filterText = wanted;
        m_filter = std::move(filter);
        RebuildView();
    }
    First();
}

void DataSet::SetOrder(const QList<SortKey>& keys)
{
    // FieldIndex() is called for its throw: an unknown field is refused before the order changes.
    for (const SortKey& key : keys) {
        if (IsOpen())
            FieldIndex(key.field);
    }
    // Post() searches the view by m_order, so it has to run while the view is still sorted by the
    // old keys.
    Post();
    m_order = keys;
    RebuildView();
    First();
}

DataSet DataSet::Where(const QString& filter) const
{
    DataSet copy = *this;
    // Otherwise SetFilter() would post the copied draft into the copy. The original goes on
    // editing.
    copy.Cancel();
    copy.SetFilter(filter);
    return copy;
}

DataSet DataSet::OrderedBy(const QList<SortKey>& keys) const
{
    DataSet copy = *this;
    copy.Cancel();
    copy.SetOrder(keys);
    return copy;
}

std::vector<int> DataSet::LiveRows() const
{
    std::vector<int> rows(m_table.RowCount());
    std::iota(rows.begin(), rows.end(), 0);
    std::erase_if(rows, [this](int row) { return IsDeleted(row); });
    return rows;
}

// No two different rows tie, because the row number decides last. PositionOf() and Post() rely on
// this for their binary searches.
bool DataSet::Precedes(int rowA, int rowB) const
{
    for (const SortKey& key : m_order) {
        const int field = FieldIndex(key.field);
        if (const auto order = CompareValues(m_table.At(rowA, field), m_table.At(rowB, field)); order != 0)
            return (order < 0) != key.descending;
    }
    return rowA < rowB;
}

int DataSet::PositionOf(int row) const
{
    // Unordered, unfiltered and without deletions, row n stands at position n. If row 1 of five is
    // deleted, position 3 holds row 4, so row 3 is searched for and found at 2.
    if (m_order.isEmpty() && m_view.value(row, -1) == row)
        return row;
    const auto place =
        std::lower_bound(m_view.begin(), m_view.end(), row, [this](int a, int b) { return Precedes(a, b); });
    return place != m_view.end() && *place == row ? static_cast<int>(place - m_view.begin()) : -1;
}

std::vector<int> DataSet::Matches(const FieldValues& values, LocateOptions options, bool firstOnly) const
{
    if (!IsOpen())
        return {};
    std::vector<Condition> conditions;
    for (const auto& [name, value] : values) {
        const int field = FieldIndex(name);
        std::optional<Value> typed = value.As(Fields()[field].type);
        // A value that cannot be turned into the field's type equals no stored one.
        if (!typed)
            return {};
        conditions.push_back({field, *std::move(typed), Fields()[field].type == FieldType::Text});
    }
    const auto matches = [&](int row) {
        return std::ranges::all_of(conditions,
                                   [&](const Condition& c) { return Holds(c, m_table.At(row, c.field), options); });
    };

    std::vector<int> rows;
    const Condition* narrowest = Narrowest(conditions, options, m_table, RecordCount());
    if (!narrowest) {
        for (auto row = m_view.begin(); row != m_view.end() && (!firstOnly || rows.empty()); ++row) {
            if (matches(*row))
                rows.push_back(*row);
        }
        return rows;
    }

    // Candidates come from the whole table and ignore case, so deletion, the filter and the exact
    // conditions are checked here.
    for (const int row : m_table.Store(narrowest->field).Candidates(narrowest->value)) {
        if (IsDeleted(row) || !matches(row) || (m_filter && !m_filter->Accepts(m_table, row)))
            continue;
        rows.push_back(row);
        // Candidates ascend by row, which is the view's order when there are no sort keys. With
        // keys, the first is known only after sorting.
        if (firstOnly && m_order.isEmpty())
            break;
    }
    std::ranges::sort(rows, [this](int a, int b) { return Precedes(a, b); });
    return rows;
}

void DataSet::RebuildView()
{
    std::vector<int> rows = m_filter ? m_filter->Rows(m_table) : LiveRows();
    // The filter is given the table alone and cannot know of m_deleted.
    std::erase_if(rows, [this](int row) { return IsDeleted(row); });

    // One stable pass for each key, the least significant first, with each value read only once.
    for (auto key = m_order.crbegin(); key != m_order.crend() && IsOpen(); ++key) {
        // For city and then name, the rows are sorted by name first; the pass by city keeps that
        // order within each city.
        const int field = FieldIndex(key->field);
        std::vector<std::pair<Value, int>> keyed;
        keyed.reserve(rows.size());
        for (const int row : rows)
            keyed.emplace_back(m_table.At(row, field), row);
        // Swapping the operands, instead of reversing the result, keeps tied rows ascending under
        // a descending key, as Precedes() has them.
        std::ranges::stable_sort(keyed, [&](const auto& a, const auto& b) {
            return (key->descending ? CompareValues(b.first, a.first) : CompareValues(a.first, b.first)) < 0;
        });
        std::ranges::transform(keyed, rows.begin(), [](const auto& entry) { return entry.second; });
    }
    m_view.resize(std::ssize(rows));
    std::ranges::copy(rows, m_view.begin());
}

ScopedFilter::ScopedFilter(DataSet& rows, const QString& filter)
    : m_rows(rows), m_filter(rows.FilterText()), m_bookmark(rows.GetBookmark())
{
    rows.SetFilter(filter);
}

ScopedFilter::~ScopedFilter()
{
    try {
        // The filter goes back first, as the temporary one may hide the bookmarked row. Errors end
        // here because an exception leaving a destructor would terminate the program.
        m_rows.SetFilter(m_filter);
        m_rows.GotoBookmark(m_bookmark);
    } catch (const Error& error) {
        qWarning() << "A filter could not be put back:" << error.Message();
    }
}

} // namespace pellora
