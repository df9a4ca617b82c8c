/*
 * Turns a Delta into bytes and back. Both directions walk the changes in order and let the kind
 * decide how many rows of one shared table belong to each: one for an insert or a delete, two for
 * an update. No row count is stored per change, so reading has to use up the rows exactly.
 */
#include "platform/data/delta.h"

#include "platform/data/bytes.h"

namespace pellora {

// The kinds, then a data packet with each change's old row and new row, as far as it has them.

QByteArray Delta::ToPacket() const
{
    ByteWriter out;
    Table rows(fields);
    // The count also serves as the length that GetBytes() expects before the kind bytes.
    out.Put(static_cast<quint32>(changes.size()));
    for (const RowChange& change : changes) {
        out.Put(static_cast<quint8>(change.kind));
        if (change.kind != RowChange::Kind::Insert)
            rows.AppendRow(change.before);
        if (change.kind != RowChange::Kind::Delete)
            rows.AppendRow(change.after);
    }
    out.PutBytes(rows.ToPacket());
    return out.Take();
}

Delta Delta::FromPacket(QByteArrayView packet)
{
    ByteReader in(packet);
    const QByteArrayView kinds = in.GetBytes();
    const Table rows = Table::FromPacket(in.GetBytes());
    int next = 0;
    const auto takeRow = [&] {
        ByteReader::Expect(next < rows.RowCount());
        return rows.RowValues(next++);
    };

    Delta delta{.fields = rows.Fields()};
    for (const char kind : kinds) {
        RowChange change{.kind = RowChange::Kind(kind)};
        // Kind is unsigned, so a byte of 255 fails here just as 3 does.
        ByteReader::Expect(change.kind <= RowChange::Kind::Delete);
        if (change.kind != RowChange::Kind::Insert)
            change.before = takeRow();
        if (change.kind != RowChange::Kind::Delete)
            change.after = takeRow();
        delta.changes.push_back(std::move(change));
    }
    ByteReader::Expect(in.AtEnd() && next == rows.RowCount());
    return delta;
}

} // namespace pellora
