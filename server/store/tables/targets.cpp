#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

// The daily sale targets of a month, planned per child organisation or, for an organisation without children, per
// employee. The planning window writes a month's targets as a whole; `amountAct` is what the till sold that day, which
// the comparison of targets with sales fills in.
std::vector<TableSpec> SaleTargetTables()
{
    TableSpec organisations = MasterData("TslOrgSaleTargets", {Key("ostID"), Ref("orgID"), Date("dateFrom"),
                                                               Date("dateTo"), Amount("amountTarget"),
                                                               Amount("amountAct"), Name("assigner"), Text("remark")});
    TableSpec employees = MasterData("TslPersonSaleTargets",
                                     {Key("pstID"), Ref("empID"), Date("dateFrom"), Date("dateTo"),
                                      Amount("amountTarget"), Amount("amountAct"), Name("assigner"), Text("remark")});
    // A month is read, replaced and compared for the children or the staff of one organisation, and each day's sales
    // find their target by its entity and day.
    organisations.indexes.append(QStringList{"orgID", "dateFrom"});
    employees.indexes.append(QStringList{"empID", "dateFrom"});
    return {organisations, employees};
}

} // namespace pellora::server::tables
