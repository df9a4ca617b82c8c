#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Replenishment requests, distribution plans, deliveries and receipts between organisations, the return chain and the
// distribution reports. Their codes begin with "G".
std::vector<CatalogProgram> DistributionPrograms()
{
    return {};
}

} // namespace pellora::server::tables
