#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

std::vector<TableSpec> SaleTables()
{
    return {
        MasterData("TslCustomerTypes",
                   {Key("CustomerTypeID"), Code("CustomerTypeNo"), Name("CustomerTypeName"), Text("remark"),
                    Discount("discount")},
                   Cached()),
        // The prepayment balance is typed as the opening balance before the system is enabled, and is the server's
        // from then on.
        MasterData("TslCustomers",
                   {
                       Key("customerID"),
                       Code("customerNo"),
                       Name("customerNameBrief"),
                       Name("customerNameFull", 100),
                       Ref("customerTypeID"),
                       Ref("salesPerson").To("TbsEmployees"),
                       Amount("depositSL").Kept(),
                       Amount("creditLimit"),
                       Text("bossAndTel", 100),
                       Discount("discount"),
                       Text("linkManAndTel", 100),
                       Phone("tel"),
                       Phone("fax"),
                       Text("email", 100),
                       Text("URL", 100),
                       Phone("postcode"),
                       Text("address", 200),
                       Text("deliveryAddress", 200),
                       Text("remark"),
                   },
                   {.cached = true, .clientWritable = {"depositSL"}}),
        // The prices of a style at an organisation, which its subtree inherits, within their dates.
        MasterData("TslSalePrice",
                   {
                       Key("priceID"),
                       Ref("styleID"),
                       Ref("orgID"),
                       Date("dateBegin"),
                       Date("dateEnd"),
                       Amount("brandPrice"),
                       Amount("wholesalePrice"),
                       Amount("retailPrice"),
                       Amount("vipPrice"),
                       // Percentages that the bulk adjustment may scale, so not whole; 100 is no discount.
                       Amount("wholesaleDiscount").Default(Money(100)),
                       Amount("retailDiscount").Default(Money(100)),
                       Amount("vipDiscount").Default(Money(100)),
                       Ref("operator").To("TbsEmployees"),
                       Text("remark"),
                   },
                   Cached()),
    };
}

} // namespace pellora::server::tables
