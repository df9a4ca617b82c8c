#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

std::vector<TableSpec> ConfigurationTables()
{
    return {
        // One row per tenant, so the tenant is its key. The closing period is the monthly closing's to move; a
        // client sets it only while it is empty, on the first save of the set-up window.
        Keyed("TssConfiguration",
              {
                  TextKey("aspID", 50),
                  Flag("ExceedCredit"),
                  Flag("ZeroStock"),
                  Flag("NoPrice"),
                  Flag("OperatorAndChecker"),
                  Flag("NegativeStock"),
                  Flag("DefaultPrice"),
                  Flag("StockLimit"),
                  Flag("autoCheck"),
                  Flag("sizeExtended"),
                  Flag("displayUnit"),
                  Flag("displayTaxRate"),
                  Flag("displayIngredient"),
                  // 0 closes on the last day of the month.
                  Whole("ClosingDay"),
                  // The year less 2000.
                  Whole("ClosingYear").Default({}).Kept(),
                  Whole("ClosingMonth").Default({}).Kept(),
                  Flag("IsEnabled"),
                  Moment("DateEnabled"),
              },
              {.cached = true, .clientWritable = {"ClosingYear", "ClosingMonth"}}),

        Global("TddColumns", {TextKey("columnName", 50), Name("dscCn", 100)}),
        Global("TddMessages", {TextKey("messageNo", 10), Text("dscCn", 200)}),
    };
}

} // namespace pellora::server::tables
