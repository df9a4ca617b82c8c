// Every report answers with rows on the sample chain, as its administrator sees it over all its days; a warehouse
// keeper sees the lines of his organisation's subtree alone.

#include "server/seed/stages.h"
#include "server/store/tables/tables.h"
#include "tests/server/reports/report_harness.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// One report call to try: Rows reads the parameter list to build the argument list, and the tests
// print the procedure name in their failure messages.
struct Declared {
    // Sent as written at the head of the query text, followed by a space and the arguments. The
    // caption check also compares it with SPprPriceContrast to let the supplier columns through.
    const char* procedure;
    // Comma-separated with no blanks, because the list is split at the commas and each piece is
    // compared exactly; " @messageNo" with a leading blank would no longer be recognised. The
    // names themselves are never sent, so their number and order must match what the procedure
    // takes by position.
    const char* parameters;
};

// The first test runs through the whole table, so a new entry is covered as soon as it is added.
// The second test picks its report by index and reads a field of it by position, so the second
// entry must stay in its place or that test must change with it. Both @userName and @userID occur
// as the name of the user parameter.
const Declared kReports[] = {
    {"SPslCustomerSale", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo"},
    {"SPslCustomerSaleDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@productID,@nameorder,@orderno,@styleID,"
     "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPslProductSale",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPslAgingAnalysis", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo"},
    {"SPslBillAll",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@nameOrder,@orderNo,@messageNo"},
    {"SPslProductSaleDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@productID,@nameorder,@orderno,@styleID,"
     "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPslGrossProfit",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPslGrossProfitDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@productID,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPslGrossProfitDaily", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@messageNo"},
    {"SPslOrderProfitAnalysis",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@slOrderNo,@messageNo"},
    {"SPslOrderStatus",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderNo,@status,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPprFormBrowse",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@nameOrder,@orderNo,@messageNo"},
    {"SPprFormExecution",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderno,@status,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPprPriceContrast",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPprProcurementDue",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@empID,@orderNo,@messageNo"},
    {"SPprProductClass", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@classID,@messageNo"},
    {"SPprSupplierProcurement", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@messageNo"},
    {"SPprSupplierProcurementDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID,@nameorder,@orderno,@styleID,"
     "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPprProductProcurement",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPprProductProcurementDetails",
     "@userID,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID,@nameorder,@orderno,@styleID,"
     "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPrtBillAll", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@BillName,@BillNo,@messageNo"},
    {"SPrtCashierWorks", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@empID,@messageNo"},
    {"SPrtCashierWorkDetails", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@empID,@messageNo"},
    {"SPrtGrossProfit",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPrtSalespersonPerformance",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@empID,@orderBy,@messageNo"},
    {"SPrtVIPsaleDetails", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@vipTypeID,@vipID,@messageNo"},
    {"SPrtVIPsales", "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@vipTypeID,@vipID,@messageNo"},
    {"SPrtSalesList",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderBy,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstInventory",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@warehouseID,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstInventoryAdjustDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@warehouseID,@messageNo"},
    {"SPstInventoryClassified",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@classID,@warehouseID,@messageNo"},
    {"SPstInventoryClassifiedDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@classID,@productID,@messageNo"},
    {"SPstInventoryDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@nameOrder,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstStockInAndOut",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstStockInAndOutDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
     "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstStockTransfer",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@warehouseIDout,@warehouseIDin,@styleID,"
     "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPstStockTransferDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@warehouseID,@styleID,@classID,@groupID,"
     "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo"},
    {"SPacBankAccountDaily",
     "@userName,@dateBegin,@dateEnd,@customerID,@supplierID,@accountID,@nameOrder,@OrderNo,@messageNo"},
    {"SPacGatheringPaying", "@userName,@dateBegin,@dateEnd,@accountID,@messageNo"},
    {"SPacGatheringPayingDetails", "@userName,@dateBegin,@dateEnd,@accountID,@nameOrder,@orderNo,@messageNo"},
    {"SPacProcurementPP", "@userName,@dateBegin,@dateEnd,@supplierID,@messageNo"},
    {"SPacProcurementPPDetails", "@userName,@dateBegin,@dateEnd,@supplierID,@nameOrder,@OrderNo,@messageNo"},
    {"SPacSaleRG", "@userName,@dateBegin,@dateEnd,@customerID,@messageNo"},
    {"SPacSaleRGDetails", "@userName,@dateBegin,@dateEnd,@customerID,@nameOrder,@OrderNo,@messageNo"},
    {"SPacUngathered", "@userName,@dateBegin,@dateEnd,@customerID,@billNo,@messageNo"},
    {"SPacCustomerAccountDetails", "@userID,@dateBegin,@dateEnd,@customerID,@messageNo"},
    {"SPdsComplementDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,@isCheck,@messageNo"},
    {"SPdsDeliveryDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@warehouseIDout,@BillNo,@messageNo"},
    {"SPdsDistributionDetails", "@userName,@orgIDout,@orgIDin,@dateBegin,@dateEnd,@datePlanned,@BillNo,@messageNo"},
    {"SPdsDistributionStatus", "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@isBreakup,@messageNo"},
    {"SPdsOnTheWays",
     "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isProlepsis,@isqtyWay,@messageNo"},
    {"SPdsRejectDetails",
     "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,@isCheck,@messageNo"},
    {"SPdsRejectDeliveryDetails",
     "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isStatus,@messageNo"},
};

// Adds to the harness the one step both tests share, which is turning a declared report into a
// call and its answer into text. It keeps no state of its own; the connection comes from the
// harness.
class SampleChainReports : public SampleChainHarness {
protected:
    /// The report's rows over all days, with no other condition, each row as a list of its fields; `fields` gets
    /// the names of the result's fields.
    std::vector<QStringList> Rows(const Declared& report, const QString& userID, QStringList* fields = nullptr)
    {
        QStringList arguments;
        // Only three names matter here: the two spellings of the user parameter receive the user,
        // @messageNo receives '0000', and any other name receives ''. For SPacGatheringPaying and
        // a user X this gives 'X','','','','0000', five values for five names. Differences such as
        // @orderno and @orderNo therefore have no effect.
        for (const QString& name : QString(report.parameters).split(','))
            arguments << (name == "@userName" || name == "@userID" ? "'" + userID + "'"
                          : name == "@messageNo"                   ? "'0000'"
                                                                   : "''");
        // The arguments go by position in one query text, such as SPacGatheringPaying
        // 'X','','','','0000'. The table is kept in a local of its own, because the reply it is
        // taken from is a temporary that ends with this statement.
        const Table table =
            m_connection->Call<wire::Rows>(wire::Query{QString(report.procedure) + " " + arguments.join(',')}, 30s)
                .table;
        // The names come from the table's description and not from a row, so they are filled in
        // even when the report has no rows. They are appended to whatever the list already holds,
        // so the caller must pass an empty one.
        if (fields != nullptr)
            for (const Field& field : table.Fields())
                *fields << field.name;
        std::vector<QStringList> rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            // This list holds the texts of one row and hides the parameter of the same name, which
            // holds the field names, until the end of the loop body.
            QStringList fields;
            for (const Value& value : table.RowValues(row))
                fields << value.Text();
            rows.push_back(fields);
        }
        return rows;
    }
};

// Missing captions and empty reports are only noted, so one run names all of them up to the first
// row with an empty first field, which ends the test.
TEST_P(SampleChainReports, EveryReportHasRowsWhoseFirstFieldIsNeverEmptyAndEveryFieldACaption)
{
    // The lookups below are made in lower case, so a caption is found only if its name is in this
    // set in lower case.
    const QSet<QString> captioned = Captioned();
    // The reports take the user as an argument, so the ID returned by the login is handed on to
    // every call.
    const QString administrator = LogIn(tables::kAdministrator);
    for (const Declared& report : kReports) {
        // Declared inside the loop so that each report starts with an empty list; Rows appends,
        // and a shared list would blame one report for the fields of another.
        QStringList fields;
        const std::vector<QStringList> rows = Rows(report, administrator, &fields);
        for (const QString& field : fields) {
            // The price comparison titles the columns of each supplier ("priceMax" + its number) by the supplier.
            const bool supplierPrice = QString(report.procedure) == "SPprPriceContrast" && field.size() > 8 &&
                                       captioned.contains(field.left(8).toLower());
            // For SPprPriceContrast a field such as priceMax3 has nine characters and passes if
            // pricemax has a caption. Plain priceMax has just eight and so needs a caption under
            // its own name, as does every field of the other reports.
            EXPECT_TRUE(captioned.contains(field.toLower()) || supplierPrice)
                << report.procedure << ": " << field.toStdString() << " has no caption";
        }
        // Needed beside the loop below, which would pass without checking anything if there were
        // no rows.
        EXPECT_FALSE(rows.empty()) << report.procedure;
        for (const QStringList& row : rows)
            ASSERT_FALSE(row.front().isEmpty()) << report.procedure << ": " << row.join('|').toStdString();
    }
}

TEST_P(SampleChainReports, AWarehouseKeeperSeesTheLinesOfHisOrganisationsSubtreeAlone)
{
    const QString keeper = LogIn(seed::kWarehouseKeeper);
    // The organisation is recorded with the employee, not the user, hence the join. One row with
    // one field is expected, so the text can serve directly as an ID.
    const QString own = Select(*m_connection, "select e.orgID from TscUsers u join TbsEmployees e on e.empID = u.empID "
                                              "where u.userID='" +
                                                  keeper + "'");
    // The names of his organisation and of those under it.
    QStringList scope{own}, names;
    // Rows are parted by "; " and fields by '|', here ID, parent and name in that order. The
    // parsing relies on neither separator occurring in an organisation's name.
    const QStringList organisations =
        Select(*m_connection, "select orgID, parentOrgID, orgName from TbsOrganizations").split("; ");
    // Passes over the list repeat until one adds nothing, so the order of the rows does not
    // matter. With own 2 and the rows 4 under 3, then 3 under 2, the first pass adds 3, the second
    // adds 4 and the third ends the loop. Skipping IDs already in scope prevents duplicates and
    // ensures an end even if parents formed a circle. Starting known at 0 lets the first pass run,
    // as scope already holds one entry.
    for (qsizetype known = 0; known != scope.size();) {
        known = scope.size();
        for (const QString& row : organisations)
            if (scope.contains(row.section('|', 1, 1)) && !scope.contains(row.section('|', 0, 0)))
                scope << row.section('|', 0, 0);
    }
    // Done only once the subtree is complete, and needed because the report lines are compared by
    // organisation name, not by ID.
    for (const QString& row : organisations)
        if (scope.contains(row.section('|', 0, 0)))
            names << row.section('|', 2, 2);

    const std::vector<QStringList> lines = Rows(kReports[1], keeper);
    // Without any lines the comparison of sizes and the loop below could both pass while proving
    // nothing.
    ASSERT_FALSE(lines.empty());
    // The administrator must get strictly more lines, which shows that the sample has sales
    // outside the subtree for the keeper's report to leave out. The keeper's lines are already
    // fetched before this second login.
    EXPECT_LT(lines.size(), Rows(kReports[1], LogIn(tables::kAdministrator)).size());
    // The fifth field of this report is taken as the organisation's name, so a change in the order
    // of its columns must be followed here.
    for (const QStringList& line : lines)
        ASSERT_TRUE(names.contains(line[4])) << line.join('|').toStdString();
}

// Cases written with TEST_P run only for the parameters with which their suite is instantiated, so
// both tests above depend on this line.
PELLORA_ON_BOTH_DATABASES(SampleChainReports);

} // namespace
} // namespace pellora::server::testing
