// The data packet, which rows travel and are cached in, and a data set's changes, which a client applies: each
// either decodes or is refused with Error, and what decodes encodes back to itself.

#include "fuzz/fuzz_input.h"
#include "platform/data/data_set.h"
#include "platform/data/delta.h"
#include "platform/error.h"

namespace pellora::fuzz {
namespace {

void CheckTable(QByteArrayView packet)
{
    Table table;
    try {
        table = Table::FromPacket(packet);
    } catch (const Error&) {
        return;
    }
    // Texts that are no UTF-8 come back repaired, so the first encoding may differ from the input; the second may not.
    const QByteArray once = table.ToPacket();
    const QByteArray twice = Table::FromPacket(once).ToPacket();
    Require(once == twice, "a decoded packet encodes back to itself");

    // Opened as the cache and the windows open rows, and looked up by each field's first value.
    DataSet rows(table);
    Require(rows.RecordCount() == table.RowCount(), "a data set shows every row of its packet");
    Require(rows.ToPacket() == once, "a data set gives back the packet it was opened with");
    if (table.RowCount() > 0) {
        for (int field = 0; field < table.Fields().size(); ++field)
            Require(rows.Find(field, table.At(0, field)).has_value() || table.At(0, field).IsNull(),
                    "a value of a row is found");
    }
}

void CheckDelta(QByteArrayView packet)
{
    Delta delta;
    try {
        delta = Delta::FromPacket(packet);
    } catch (const Error&) {
        return;
    }
    QByteArray once;
    try {
        once = delta.ToPacket();
    } catch (const Error&) {
        // Encoding checks each value against its field, as a data set does when a value is set, and the packet may
        // carry values that no data set would have given: the server's writer refuses them in its turn.
        return;
    }
    const QByteArray twice = Delta::FromPacket(once).ToPacket();
    Require(once == twice, "decoded changes encode back to themselves");
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora::fuzz;
    const QByteArrayView input = Bytes(data, size);
    CheckTable(input);
    CheckDelta(input);
    return 0;
}
