#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

// The monthly closing's record of the periods that it closed.
std::vector<TableSpec> ClosingTables()
{
    TableOptions options = Cached();
    // Only the closing writes it, as it moves the period.
    options.readOnly = true;
    return {
        // One row per closing: the month that it closed (the year less 2000, as the configuration keeps it), the
        // organisation of the user who closed it, who and when.
        Tenant("TacClosingMonthly",
               {Key("closingMonthlyID"), Ref("orgID"), Whole("ClosingYear"), Whole("ClosingMonth"), Creator(),
                DateCreated()},
               options),
    };
}

} // namespace pellora::server::tables
