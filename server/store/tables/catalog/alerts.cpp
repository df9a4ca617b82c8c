#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The alert list and the alert settings. Their codes begin with "H".
std::vector<CatalogProgram> AlertPrograms()
{
    return {};
}

} // namespace pellora::server::tables
