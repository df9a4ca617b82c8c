// The shop's reports as data. The table is built when the package registers it, before other files' objects are
// made: it uses no object of its own file's scope.

#include "modules/retail/reports/retail_reports.h"

#include "shell/document/document.h"

namespace pellora::retail {
namespace {

using enum ReportColumnFlag;

// Each of these lookup texts gives a table, its key field, its code field and its name field, in
// that order and parted by colons. For kEmployees that is the table TbsEmployees with empID, empNo
// and empName.
constexpr char kOrganizationTypes[] = "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName";
/// The user's organisation and its subtree.
constexpr char kOrganizations[] = "TbsOrganizations:orgID:orgNo:orgName:4";
constexpr char kEmployees[] = "TbsEmployees:empID:empNo:empName";
constexpr char kVipTypes[] = "TbsVIPtypes:vipTypeID:vipTypeNo:vipTypeName";
constexpr char kVips[] = "TbsVIPCustomers:vipID:vipNo:name";
constexpr char kProducts[] = "TbsProducts:productID:productNo:productName";
constexpr char kStyles[] = "TbsStyles:styleID:styleNo:styleName";
constexpr char kClasses[] = "TbsClasses:classID:classNo:className";
constexpr char kGroups[] = "TbsGroups:groupID:groupNo:groupName";
/// The bills that the bill list shows, by the text that the server gives their type.
constexpr char kBillTypes[] = "所有单据,零售单,零售退货单,收银借款,收银缴款";
/// A ranking's order: by amount or by quantity.
constexpr char kRankings[] = "金额,数量";

// Opens the parameter list of every shop report. The trailing comma is needed, because Call() puts
// the report's own parameters straight behind it.
constexpr char kHead[] = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
// Follows the own parameters of the two reports on products, the gross profit and the sales list.
// It must end with a comma as well, since @messageNo comes next in Call().
constexpr char kProductFilters[] =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,";

/// The conditions that every shop report has first: the period and the organisations.
std::vector<FieldSpec> Conditions(std::initializer_list<FieldSpec> further)
{
    // The four common fields come first and the report's own after them, in the order given. The
    // drill-downs in Reports() refer to these fields by name, as "dateStarted" or "orgTypeID", so
    // a field renamed here has to be renamed there too.
    std::vector<FieldSpec> conditions = {DateEdit("dateStarted"), DateEdit("dateTo"),
                                         Lookup("orgTypeID", kOrganizationTypes), Lookup("orgID", kOrganizations)};
    conditions.insert(conditions.end(), further);
    return conditions;
}

// Joins the procedure's name and its parameters' names into one call text. The further names must
// be empty or end with a comma, or the last one would run into @messageNo.
// Call("SPrtCashierWorks", "@empID,") gives "SPrtCashierWorks
// @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@empID,@messageNo".
QString Call(const QString& procedure, const QString& further)
{
    return procedure + " " + kHead + further + "@messageNo";
}

/// The shop's bills other than till sales, which the sale viewer shows, by their type.
QHash<QString, QString> ShopBills(bool withCash)
{
    // The keys are type texts that kBillTypes lists too, so a text changed in one place has to be
    // changed in the other. The till sale, "零售单", has no entry, as it is shown in the sale viewer
    // and not in a program of its own.
    QHash<QString, QString> programs{{"零售退货单", "F03"}};
    // The bill list and the cashier's details ask for the two cash bills as well. The VIP
    // customers' details do not, and get the return alone.
    if (withCash) {
        programs.insert("收银借款", "F04");
        programs.insert("收银缴款", "F05");
    }
    return programs;
}

// Builds the whole table anew on each call, so RetailReports() calls it once and keeps the result.
// An entry's conditions, parameters and columns are tied by name: a ranking has the condition
// isOrderBy, hands it over as @orderBy and shows it again as its first column.
std::vector<ReportSpec> Reports()
{
    // Leads from a cashier's totals to program F13. The empID it names is the key column of
    // TfrmSPrtCashierWorks, so that column has to stay in the report; the other names are fields
    // that Conditions() makes.
    const ReportDrillDown toCashier =
        ReportDrillDown::Report("F13", "empID", {"dateStarted", "dateTo"}, {"orgID", "orgTypeID"});
    // Does the same for a VIP customer through the key column vipID. It names vipTypeID besides
    // the organisation fields, because TfrmSPrtVIPsales has that condition too.
    const ReportDrillDown toVip =
        ReportDrillDown::Report("F11", "vipID", {"dateStarted", "dateTo"}, {"orgID", "orgTypeID", "vipTypeID"});
    // Three entries have bills as their rows: the bill list, the cashier's details and the VIP
    // customers' details. Their figures carry no Sum and they set no gridStyle; the other five do
    // both. In the gross profit, profitRatio alone among the figures has no Sum, since percentages
    // do not add up: a profit of 10 on 100 and one of 30 on 100 make 20%, not 40%.
    return {
        {
            .className = "TfrmSPrtBillAll",
            .call = Call("SPrtBillAll", "@BillName,@BillNo,"),
            .conditions = Conditions({ValueList("billType", kBillTypes), Text("billNo")}),
            .parameters = {{"@BillName", "billType", true}, {"@BillNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 80, Count},
                        {"billDate", 100, {}},
                        {"BillNo", 130, {}},
                        {"orgName", 130, {}},
                        {"amountBilled", 80, Money},
                        {"remark", 70, {}}},
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillTypeAndTillSale(ShopBills(true)),
        },
        {
            .className = "TfrmSPrtCashierWorkDetails",
            .call = Call("SPrtCashierWorkDetails", "@empID,"),
            .conditions = Conditions({Lookup("empID", kEmployees)}),
            .columns = {{"BillID", -1, Key},
                        {"billType", 90, Count},
                        {"billDate", 80, {}},
                        {"billNo", 140, {}},
                        {"amountBorrowed", 100, Money},
                        {"amountGathered", 100, Money},
                        {"amountReturned", 100, Money},
                        {"amountOwed", 100, Money}},
            .drillDown = ReportDrillDown::ByBillTypeAndTillSale(ShopBills(true)),
        },
        {
            .className = "TfrmSPrtCashierWorks",
            .call = Call("SPrtCashierWorks", "@empID,"),
            .conditions = Conditions({Lookup("empID", kEmployees)}),
            .columns = {{"empID", -1, Key},
                        {"empNo", 80, Count},
                        {"cashier", 110, {}},
                        {"amountLast", 105, Money | Sum},
                        {"amountBorrowed", 105, Money | Sum},
                        {"amountGathered", 105, Money | Sum},
                        {"amountReturned", 105, Money | Sum},
                        {"amountOwed", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = toCashier,
        },
        {
            .className = "TfrmSPrtGrossProfit",
            .call = Call("SPrtGrossProfit", QString("@productID,") + kProductFilters),
            .conditions = Conditions({Lookup("productID", kProducts), Lookup("styleID", kStyles),
                                      Lookup("classID", kClasses), Lookup("groupID", kGroups)}),
            .columns = {{"billNo", -1, Key},
                        {"barcode", 120, Count},
                        {"productName", 150, {}},
                        {"unitName", 0, {}},
                        {"qty", 90, Whole | Sum},
                        {"amount", 90, Money | Sum},
                        {"amountCost", 90, Money | Sum},
                        {"profit", 90, Money | Sum},
                        {"profitRatio", 40, Percent}},
            .gridStyle = {gsColorRow, gsTitleSort},
        },
        {
            .className = "TfrmSPrtSalespersonPerformance",
            .call = Call("SPrtSalespersonPerformance", "@empID,@orderBy,"),
            .conditions = Conditions({Lookup("empID", kEmployees), ValueList("isOrderBy", kRankings)}),
            .parameters = {{"@orderBy", "isOrderBy"}},
            .columns = {{"isOrderBy", 60, Count},
                        {"empNo", 150, {}},
                        {"seller", 220, {}},
                        {"qty", 160, Whole | Sum},
                        {"amount", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
        },
        {
            .className = "TfrmSPrtVIPsaleDetails",
            .call = Call("SPrtVIPsaleDetails", "@vipTypeID,@vipID,"),
            .conditions = Conditions({Lookup("vipTypeID", kVipTypes), Lookup("vipID", kVips)}),
            .columns = {{"BillID", -1, Key},
                        {"billType", 90, Count},
                        {"vipTypeName", 90, {}},
                        {"billDate", 90, {}},
                        {"qty", 100, Whole},
                        {"amount", 110, Money},
                        {"amountDeducted", 110, Money},
                        {"actTotal", 110, Money}},
            .drillDown = ReportDrillDown::ByBillTypeAndTillSale(ShopBills(false)),
        },
        {
            .className = "TfrmSPrtVIPsales",
            .call = Call("SPrtVIPsales", "@vipTypeID,@vipID,"),
            .conditions = Conditions({Lookup("vipTypeID", kVipTypes), Lookup("vipID", kVips)}),
            .columns = {{"vipID", -1, Key},
                        {"vipTypeName", 100, Count},
                        {"vipNo", 80, {}},
                        {"vipName", 120, {}},
                        {"qty", 100, Whole | Sum},
                        {"amount", 100, Money | Sum},
                        {"amountDeducted", 100, Money | Sum},
                        {"actTotal", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = toVip,
        },
        {
            .className = "TfrmSPrtSalesList",
            .call = Call("SPrtSalesList", QString("@productID,@orderBy,") + kProductFilters),
            .conditions =
                Conditions({Lookup("productID", kProducts), Lookup("styleID", kStyles), Lookup("classID", kClasses),
                            Lookup("groupID", kGroups), ValueList("isOrderBy", kRankings)}),
            .parameters = {{"@orderBy", "isOrderBy"}},
            .columns = {{"isOrderBy", 60, Count},
                        {"productNo", 150, {}},
                        {"productName", 220, {}},
                        {"qty", 160, Whole | Sum},
                        {"amount", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
        },
    };
}

} // namespace

const std::vector<ReportSpec>& RetailReports()
{
    // A local static is built on the first call, so the package's registration object can ask for
    // the table while static objects are still being made. The texts above are constexpr and
    // therefore ready by then; a QString at namespace scope might not be.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

} // namespace pellora::retail
