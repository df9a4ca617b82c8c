#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

#include "platform/values/guid.h"

namespace pellora::server::tables {

std::vector<TableSpec> SystemTables()
{
    return {
        // The operator's register of its tenants, kept in the database of the operator's tenant: a row's `aspID` is
        // the id of the tenant it registers, not of the tenant it belongs to. "U" is open, "C" approved.
        Keyed("TsrASPCustomers",
              {
                  TextKey("aspID", 50),
                  Name("customerNameBrief"),
                  Name("linkMan"),
                  Text("password").Password(),
                  Name("customerNameFull", 100),
                  Text("mainProduct", 200),
                  Phone("countryCodeTel"),
                  Phone("areaCodeTel"),
                  Text("bossAndTel", 100),
                  Phone("fax"),
                  Phone("postcode"),
                  Phone("tel"),
                  Text("address", 200),
                  Text("URL", 100),
                  Text("email", 100),
                  Status().Default("U"),
                  Ref("CustomerID").Default(kNoneGuid),
                  Creator(),
                  DateCreated(),
              },
              {.registersTenants = true}),
        MasterData("TmlMessages",
                   {Key("messageID"), Code("messageNo"), Ref("orgID"), Name("subject", 100), Text("text")}),
    };
}

} // namespace pellora::server::tables
