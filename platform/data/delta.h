#pragma once

#include "platform/data/table.h"

namespace pellora {

/// What was done to one row since it was read. The numbers are part of the wire protocol.
struct RowChange {
    enum class Kind : quint8 { Insert = 0, Update = 1, Delete = 2 };

    Kind kind;
    /// The row as it was read, by field position; empty for an insert.
    std::vector<Value> before;
    /// The row as it is now; empty for a delete.
    std::vector<Value> after;
};

/// A data set's pending changes, one for each row, in the order in which the rows were first touched.
struct Delta {
    QList<Field> fields;
    std::vector<RowChange> changes;

    QByteArray ToPacket() const;
    /// Throws Error when the packet is damaged.
    static Delta FromPacket(QByteArrayView packet);
};

} // namespace pellora
