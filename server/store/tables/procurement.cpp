#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

std::vector<TableSpec> ProcurementTables()
{
    return {
        MasterData("TprSupplierTypes",
                   {Key("SupplierTypeID"), Code("SupplierTypeNo"), Name("SupplierTypeName"), Text("remark")}, Cached()),
        // What is owed to the supplier is typed as the opening balance before the system is enabled, and is the
        // server's from then on.
        MasterData("TprSuppliers",
                   {
                       Key("supplierID"),
                       Code("supplierNo"),
                       Name("supplierNameBrief"),
                       Name("supplierNameFull", 100),
                       Ref("supplierTypeID"),
                       Ref("operator").To("TbsEmployees"),
                       Amount("amountPayable").Kept(),
                       Phone("tel"),
                       Phone("fax"),
                       Text("bossAndTel", 100),
                       Text("linkManAndTel", 100),
                       Text("email", 100),
                       Text("URL", 100),
                       Phone("postcode"),
                       Text("address", 200),
                       Text("remark"),
                   },
                   {.cached = true, .clientWritable = {"amountPayable"}}),
    };
}

} // namespace pellora::server::tables
