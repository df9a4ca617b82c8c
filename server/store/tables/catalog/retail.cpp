#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The till, retail returns, cashiers' cash, the retail reports and the daily closing. Their codes begin with "F".
std::vector<CatalogProgram> RetailPrograms()
{
    return {};
}

} // namespace pellora::server::tables
