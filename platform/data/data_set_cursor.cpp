// DataSet: the current row.

#include "platform/data/data_set.h"

#include <algorithm>

namespace pellora {

Value DataSet::Get(FieldRef field) const
{
    return IsEditing() ? m_draft[FieldIndex(field)] : At(m_position).Get(field);
}

void DataSet::First()
{
    MoveTo(0);
    m_bof = true;
}

void DataSet::Last()
{
    Post();
    Stand(RecordCount() - 1);
    m_eof = true;
}

void DataSet::Next()
{
    // Taken before Post(), which may move the row or drop it from the view.
    const Bookmark edited = m_state == State::Edit ? GetBookmark() : Bookmark();
    const int position = m_position;
    Post();
    // When the edit took the row out of the view, the next one has already moved into its place.
    const bool left = edited.row >= 0 && PositionOf(edited.row) < 0;
    const int next = left ? position : m_position + 1;
    Stand(next);
    // Stand() clamps, so the flag comes from the unclamped position: in three rows, moving on from
    // 2 asks for 3, stays on 2 and sets Eof.
    m_eof = next >= RecordCount();
}

void DataSet::Prior()
{
    Post();
    const int prior = m_position - 1;
    Stand(prior);
    m_bof = prior < 0;
}

void DataSet::MoveTo(int position)
{
    Post();
    Stand(position);
}

bool DataSet::GotoBookmark(Bookmark bookmark)
{
    // Posting can move rows, so the position is looked up afterwards.
    Post();
    const int position = PositionOf(bookmark.row);
    if (position >= 0)
        Stand(position);
    return position >= 0;
}

bool DataSet::Locate(const FieldValues& values, LocateOptions options)
{
    Post();
    const std::optional<Row> row = Find(values, options);
    return row && MoveTo(*row);
}

bool DataSet::Locate(FieldRef field, const Value& value, LocateOptions options)
{
    return Locate({{field, value}}, options);
}

// Clears both flags when there are rows, which is why First(), Last(), Next() and Prior() set
// theirs after the move.
void DataSet::Stand(int position)
{
    m_position = IsEmpty() ? -1 : std::clamp(position, 0, RecordCount() - 1);
    m_bof = m_eof = IsEmpty();
}

} // namespace pellora
