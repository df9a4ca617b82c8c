#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The alert list and the alert settings. Their codes begin with "H".
std::vector<CatalogProgram> AlertPrograms()
{
    return {
        // A user's own settings: the dialog changes nothing else.
        Form("H01", "报警设置", "Alert", "F04"),
        Form("H02", "报警提醒", "AlertReport", kReportFunctions),
    };
}

} // namespace pellora::server::tables
