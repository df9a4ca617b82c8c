#pragma once

#include "server/store/writer.h"

namespace pellora::server {

/// What a client may write of the figures that the server keeps, and only then: the closing year and month while
/// they are empty, a partner's opening balance while the tenant's system is not yet enabled, and the cost of a stock
/// row as the row is made. Everything else of those columns follows from the bills, which the books post. A stock row
/// is deleted only while it holds nothing and has no journal entries, and there is one for each warehouse and product.
class ClientRules : public WriteObserver {
public:
    void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override;
};

} // namespace pellora::server
