/*
 * Keeps typed rows as one column store per field and turns them into a binary packet and back. The
 * field list and the column list run in parallel, and each column holds m_rowCount values. Fields
 * are looked up by position or name through FindField(), and AppendRow() and Set() pass values
 * through Field::Accept() before storing them. Both write through OwnColumn(), which copies a
 * column first if another table shares it.
 */
#include "platform/data/table.h"

#include "platform/data/bytes.h"
#include "platform/data/column_store.h"
#include "platform/error.h"
#include "platform/text/collation.h"

#include <numeric>

namespace pellora {
namespace {

// A packet is this mark, the fields (name, type, size), the row count, and then the rows column by column.
constexpr QByteArrayView kPacketMark = "PDP1";

} // namespace

Table::Table(QList<Field> fields) : m_fields(std::move(fields))
{
    for (const Field& field : std::as_const(m_fields))
        m_columns.push_back(std::make_shared<ColumnStore>(field.type));
}

int Table::FindField(FieldRef field) const
{
    // A position is checked against the range here, so -1 covers a bad position as well as an
    // unknown name. Among names, the first match wins.
    if (field.m_position)
        return *field.m_position >= 0 && *field.m_position < m_fields.size() ? *field.m_position : -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.size() == field.m_name.size() && SameText(m_fields[i].name, field.m_name))
            return i;
    }
    return -1;
}

int Table::FieldIndex(FieldRef field) const
{
    const int index = FindField(field);
    if (index < 0)
        throw Error("找不到字段 " + (field.m_position ? QString::number(*field.m_position) : field.m_name.toString()));
    return index;
}

Value Table::At(int row, FieldRef field) const
{
    // The field is resolved first, so a wrong field throws even for a row out of range, which by
    // itself reads as null.
    const int index = FieldIndex(field);
    return row >= 0 && row < m_rowCount ? m_columns[index]->At(row) : Value();
}

std::vector<Value> Table::RowValues(int row) const
{
    std::vector<Value> values;
    values.reserve(m_columns.size());
    for (int field = 0; field < m_fields.size(); ++field)
        values.push_back(At(row, field));
    return values;
}

int Table::AppendRow(const std::vector<Value>& values)
{
    // All values are checked before any is stored, so that a refused row leaves the columns equally long.
    std::vector<Value> accepted(m_columns.size());
    // A surplus value throws here, since its position names no field. Fields() returns a const
    // list, so reading it does not detach m_fields.
    for (int field = 0; field < std::ssize(values); ++field)
        accepted[FieldIndex(field)] = Fields()[FieldIndex(field)].Accept(values[field]);
    for (int field = 0; field < std::ssize(accepted); ++field)
        OwnColumn(field).Append(accepted[field]);
    return m_rowCount++;
}

void Table::Set(int row, FieldRef field, const Value& value)
{
    Q_ASSERT(row >= 0 && row < m_rowCount);
    const int index = FieldIndex(field);
    const Value accepted = Fields()[index].Accept(value);
    // An unchanged value must not reach OwnColumn(), which would copy a shared column for nothing.
    if (accepted != m_columns[index]->At(row))
        OwnColumn(index).Set(row, accepted);
}

QByteArray Table::ToPacket() const
{
    std::vector<int> rows(m_rowCount);
    std::iota(rows.begin(), rows.end(), 0);
    return ToPacket(rows);
}

// Rows are written in the order given. Of each field only name, type and size go in; label and
// visibility do not travel.
QByteArray Table::ToPacket(const std::vector<int>& rows) const
{
    ByteWriter out;
    out.PutRaw(kPacketMark);
    out.Put(static_cast<quint32>(m_fields.size()));
    for (const Field& field : m_fields) {
        out.PutText(field.name);
        out.Put(static_cast<quint8>(field.type));
        out.Put<qint32>(field.size);
    }
    out.Put(static_cast<quint32>(rows.size()));
    for (const auto& column : m_columns)
        column->Write(out, rows);
    return out.Take();
}

Table Table::FromPacket(QByteArrayView packet)
{
    // Belongs to the field layout in ToPacket(): the type takes 1 of these bytes and the size 4.
    constexpr int kSmallestField = 9;

    ByteReader in(packet);
    ByteReader::Expect(in.GetRaw(kPacketMark.size()) == kPacketMark);
    Table table;
    for (int count = in.GetCount(kSmallestField); count > 0; --count) {
        // Braced initialisers run from left to right, so the reads follow the order in which
        // ToPacket() wrote.
        Field field{.name = in.GetText(), .type = FieldType(in.Get<quint8>()), .size = in.Get<qint32>()};
        // The cast takes any byte, so the type is checked before a column is read by it.
        ByteReader::Expect(field.type <= FieldType::Blob && field.size >= 0);
        table.m_fields << std::move(field);
    }
    table.m_rowCount = in.GetCount();
    for (const Field& field : table.Fields())
        table.m_columns.push_back(std::make_shared<ColumnStore>(ColumnStore::Read(in, field.type, table.m_rowCount)));
    ByteReader::Expect(in.AtEnd());
    return table;
}

// The reference is for immediate use: once the table is copied, the column is shared again and
// needs a new call.
ColumnStore& Table::OwnColumn(int field)
{
    std::shared_ptr<ColumnStore>& column = m_columns[field];
    if (column.use_count() > 1)
        column = std::make_shared<ColumnStore>(*column);
    return *column;
}

} // namespace pellora
