#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The stock and sale analyses, stock distribution by size, purchase and sale by organisation, and sale targets against
// sales. Their codes begin with "J".
std::vector<CatalogProgram> AnalysisPrograms()
{
    return {};
}

} // namespace pellora::server::tables
