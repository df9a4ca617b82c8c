#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Receipts and payments, other income and expense, money adjustments, bank bookkeeping and the account reports. Their
// codes begin with "I".
std::vector<CatalogProgram> AccountPrograms()
{
    return {};
}

} // namespace pellora::server::tables
