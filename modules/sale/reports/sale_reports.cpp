// The sale reports as data: the bills, what each customer and product was sold with its lines, the ageing of what
// customers owe, the gross profit per product, line, day and order, and how far the orders are delivered. A summary
// leads to its lines, a line to its bill. The table is built when the package registers it, before other files' objects
// are made: it uses no object of its own file's scope.

#include "modules/sale/reports/sale_reports.h"

#include "shell/document/document.h"

namespace pellora::sale {
namespace {

using enum ReportColumnFlag;

// Each text names a table, its key, its code and its display name, separated by colons. These are
// constexpr character arrays, fixed at compile time, so they are ready even when another file's
// start-up code asks for the reports. A QString at this place would be constructed at start-up,
// possibly after it was first needed.
constexpr char kOrganizationTypes[] = "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName";
constexpr char kOrganizations[] = "TbsOrganizations:orgID:orgNo:orgName";
// Customers appear under their brief name, the same field that the reports show as
// customerNameBrief.
constexpr char kCustomers[] = "TslCustomers:customerID:customerNo:customerNameBrief";
constexpr char kProducts[] = "TbsProducts:productID:productNo:productName";
constexpr char kStyles[] = "TbsStyles:styleID:styleNo:styleName";
constexpr char kClasses[] = "TbsClasses:classID:classNo:className";
constexpr char kGroups[] = "TbsGroups:groupID:groupNo:groupName";
/// The bills that a line report lists, by the text that the server gives their type.
constexpr char kLineBillTypes[] = "所有单据,销售发货单,销售退货单";
/// The bills that the bill list offers; "所有单据" takes the sale orders too.
constexpr char kAllBillTypes[] = "所有单据,销售发货单,销售退货单,收款单";
/// The order lines that the order status shows, by what is left to deliver.
constexpr char kOrderStatuses[] = "全部显示,已完成,未完成";

/// The conditions that every sale report has first: the period and the organisations.
std::vector<FieldSpec> Conditions(std::initializer_list<FieldSpec> further)
{
    // Each report gets these four in this order, directly or through ProductConditions. Their
    // names are also used as texts in the drill-downs, which carry dateStarted, dateTo, orgID and
    // orgTypeID to the next report, so a new name here has to be repeated there.
    std::vector<FieldSpec> conditions = {DateEdit("dateStarted"), DateEdit("dateTo"),
                                         Lookup("orgTypeID", kOrganizationTypes), Lookup("orgID", kOrganizations)};
    // The report's own conditions follow in the order given: one for the customer makes five in
    // all, and an empty list leaves the shared four, as the daily profit report has it.
    conditions.insert(conditions.end(), further);
    return conditions;
}

/// The sale bills that a line opens, by its type.
QHash<QString, QString> SaleBills()
{
    // The keys have to equal the server's bill type texts character for character. Two of them,
    // 销售发货单 and 销售退货单, are also offered by the type lists above, so a changed text has to be
    // changed in both places. 销售订单 is not offered there by name but still needs its program, since
    // the bill list shows orders under "所有单据". The map is built on each call, so it does not
    // depend on the order in which files are initialised.
    return {{"销售订单", "D05"}, {"销售发货单", "D06"}, {"销售退货单", "D07"}};
}

/// The bills that the bill list opens: the sale bills and the customers' receipts.
QHash<QString, QString> AllBills()
{
    // Starts from a copy of the sale bills, so a program changed there changes here too; with the
    // receipts added, the map has four types.
    QHash<QString, QString> programs = SaleBills();
    programs.insert("收款单", "I03");
    return programs;
}

/// Where a product summary leads: the product's lines for the same days, organisations and product groups, which go
/// over by key alone.
ReportDrillDown ToProductLines(const QString& program)
{
    // The product's key comes from the productID column, which a report using this must therefore
    // have among its columns. The other names are those of the conditions built by Conditions and
    // ProductConditions, and have to change together with them. Both the product sale and the
    // gross profit summary lead on this way, to different programs. The customer summary spells
    // out its own drill-down because it has no product group conditions to hand over.
    return ReportDrillDown::Report(program, "productID", {"dateStarted", "dateTo"},
                                   {"orgID", "orgTypeID", "groupID", "styleID", "classID"});
}

/// The product conditions of the product reports, after their other ones.
std::vector<FieldSpec> ProductConditions(std::vector<FieldSpec> first)
{
    // The shared four come first, then the caller's, then style, class and group. With productID
    // alone that gives dateStarted, dateTo, orgTypeID, orgID, productID, styleID, classID and
    // groupID.
    std::vector<FieldSpec> conditions = Conditions({});
    conditions.insert(conditions.end(), first.begin(), first.end());
    // These three stay last for every product report. The customer sale lines list the same three
    // at the end by hand, so a product condition added here has to be added there as well.
    for (const FieldSpec& field : {Lookup("styleID", kStyles), Lookup("classID", kClasses), Lookup("groupID", kGroups)})
        conditions.push_back(field);
    return conditions;
}

// Each entry is one report: the server call, the conditions shown to the user, the columns of the
// result and where a row leads. Designated initialisers must keep the order in which ReportSpec
// declares its members; a member left out takes its default. Every call starts with the user, the
// organisation and the period and ends with @messageNo. The parameters member is needed where a
// call's name differs from the condition's, as @slOrderNo does from billNo, and it repeats the
// spelling of its own call: @nameOrder in the bill list, @nameorder in the line reports.
std::vector<ReportSpec> Reports()
{
    // The summaries with a chart are also the ones that total their money columns and share one
    // grid style; reports of single bills or lines total nothing. Ratios are never summed, because
    // percentages of different rows do not add up. A Key column has width -1 and supplies the key
    // for the drill-down. Rows of mixed bills carry a billType column and open a program by that
    // type, while the two order reports have no such column and name the order program D05
    // directly. The ageing and the daily profit lead nowhere.
    return {
        {
            .className = "TfrmSPslAgingAnalysis",
            .call = "SPslAgingAnalysis @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers)}),
            .columns = {{"customerNameBrief", 100, Count},
                        {"total", 120, Money | Sum},
                        {"date130", 60, Money | Sum},
                        {"date3160", 60, Money | Sum},
                        {"date6190", 60, Money | Sum},
                        {"date91180", 60, Money | Sum},
                        {"date181270", 60, Money | Sum},
                        {"date271365", 60, Money | Sum},
                        {"date366730", 60, Money | Sum},
                        {"over731", 60, Money | Sum}},
            .chartLabel = "customerNameBrief",
            .chartValue = "total",
            .gridStyle = {gsColorRow, gsTitleSort},
        },
        {
            .className = "TfrmSPslBillAll",
            .call = "SPslBillAll @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@nameOrder,"
                    "@orderNo,@messageNo",
            .conditions =
                Conditions({Lookup("customerID", kCustomers), ValueList("billType", kAllBillTypes), Text("billNo")}),
            .parameters = {{"@nameOrder", "billType", true}, {"@orderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 90, {}},
                        {"billDate", 100, {}},
                        {"orgName", 140, {}},
                        {"billNo", 140, {}},
                        {"amountBilled", 100, Money},
                        {"remark", 120, {}}},
            .drillDown = ReportDrillDown::ByBillType(AllBills()),
        },
        {
            .className = "TfrmSPslCustomerSale",
            .call = "SPslCustomerSale @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers)}),
            .columns = {{"customerID", -1, Key},
                        {"customerNo", 150, Count},
                        {"customerNameBrief", 180, {}},
                        {"Damount", 140, Money | Sum},
                        {"Tamount", 130, Money | Sum},
                        {"DTamount", 100, Money | Sum}},
            .chartLabel = "customerNameBrief",
            .chartValue = "DTamount",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown =
                ReportDrillDown::Report("D22", "customerID", {"dateStarted", "dateTo"}, {"orgID", "orgTypeID"}),
        },
        {
            .className = "TfrmSPslCustomerSaleDetails",
            .call = "SPslCustomerSaleDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,"
                    "@productID,@nameorder,@orderno,@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,"
                    "@yearTo,@gender,@season,@sizeID,@colorID,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers), Lookup("productID", kProducts),
                                      ValueList("billType", kLineBillTypes), Text("billNo"), Lookup("styleID", kStyles),
                                      Lookup("classID", kClasses), Lookup("groupID", kGroups)}),
            .parameters = {{"@nameorder", "billType", true}, {"@orderno", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 80, Count},
                        {"productNo", 90, {}},
                        {"productName", 120, {}},
                        {"orgName", 90, {}},
                        {"billDate", 80, {}},
                        {"billNo", 120, {}},
                        {"unitName", 0, {}},
                        {"unitPrice", 60, Money},
                        {"qty", 70, Whole},
                        {"taxRate", 0, Percent},
                        {"discount", 0, Percent},
                        {"Damount", 80, Money},
                        {"Tamount", 70, Money},
                        {"DTamount", 100, Money}},
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillType(SaleBills()),
        },
        {
            .className = "TfrmSPslProductSale",
            .call = "SPslProductSale @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,"
                    "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,"
                    "@messageNo",
            .conditions = ProductConditions({Lookup("productID", kProducts)}),
            .columns = {{"productID", -1, Key},
                        {"productNo", 140, Count},
                        {"productName", 180, {}},
                        {"Damount", 160, Money | Sum},
                        {"Tamount", 130, Money | Sum},
                        {"DTamount", 100, Money | Sum}},
            .chartLabel = "productName",
            .chartValue = "DTamount",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = ToProductLines("D24"),
        },
        {
            .className = "TfrmSPslProductSaleDetails",
            .call = "SPslProductSaleDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,"
                    "@productID,@nameorder,@orderno,@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,"
                    "@yearTo,@gender,@season,@sizeID,@colorID,@messageNo",
            .conditions = ProductConditions({Lookup("customerID", kCustomers), Lookup("productID", kProducts),
                                             ValueList("billType", kLineBillTypes), Text("billNo")}),
            .parameters = {{"@nameorder", "billType", true}, {"@orderno", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 80, Count},
                        {"customerNo", 90, {}},
                        {"customerNameBrief", 100, {}},
                        {"orgName", 100, {}},
                        {"billDate", 80, {}},
                        {"billNo", 120, {}},
                        {"unitName", 0, {}},
                        {"unitPrice", 60, Money},
                        {"qty", 70, Whole},
                        {"discount", 0, Percent},
                        {"taxRate", 0, Percent},
                        {"Damount", 80, Money},
                        {"Tamount", 70, Money},
                        {"DTamount", 100, Money}},
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillType(SaleBills()),
        },
        {
            .className = "TfrmSPslGrossProfit",
            .call = "SPslGrossProfit @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,"
                    "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,"
                    "@messageNo",
            .conditions = ProductConditions({Lookup("productID", kProducts)}),
            .columns = {{"productID", -1, Key},
                        {"productNo", 110, Count},
                        {"productName", 140, {}},
                        {"unitname", 60, {}},
                        {"amount", 120, Money | Sum},
                        {"amountCost", 120, Money | Sum},
                        {"profit", 100, Money | Sum},
                        {"profitRatio", 60, Percent}},
            .chartLabel = "productName",
            .chartValue = "profit",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = ToProductLines("D36"),
        },
        {
            .className = "TfrmSPslGrossProfitDetails",
            .call = "SPslGrossProfitDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,"
                    "@productID,@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                    "@sizeID,@colorID,@messageNo",
            .conditions = ProductConditions({Lookup("customerID", kCustomers), Lookup("productID", kProducts)}),
            .columns = {{"BillID", -1, Key},
                        {"billType", 90, Count},
                        {"billDate", 90, {}},
                        {"billNo", 120, {}},
                        {"orgName", 120, {}},
                        {"customerNameBrief", 120, {}},
                        {"qty", 90, Whole},
                        {"unitPrice", 70, Money},
                        {"costPrice", 70, Money},
                        {"amount", 100, Money},
                        {"amountCost", 90, Money},
                        {"profit", 100, Money}},
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillType(SaleBills()),
        },
        {
            .className = "TfrmSPslGrossProfitDaily",
            .call = "SPslGrossProfitDaily @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@messageNo",
            .conditions = Conditions({}),
            .columns = {{"billDate", 140, Count},
                        {"amount", 150, Money | Sum},
                        {"amountCost", 150, Money | Sum},
                        {"profit", 150, Money | Sum},
                        {"profitRatio", 100, Percent}},
            .chartLabel = "billDate",
            .chartValue = "profit",
            .gridStyle = {gsColorRow, gsTitleSort},
        },
        {
            .className = "TfrmSPslOrderProfitAnalysis",
            .call = "SPslOrderProfitAnalysis @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,"
                    "@slOrderNo,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers), Text("billNo")}),
            .parameters = {{"@slOrderNo", "billNo"}},
            .columns = {{"billID", -1, Key},
                        {"billNo", 150, Count},
                        {"customerNameBrief", 140, {}},
                        {"amountBilled", 130, Money},
                        {"amountCost", 130, Money},
                        {"profit", 100, Money},
                        {"profitRatio", 50, Percent}},
            .drillDown = ReportDrillDown::Program("D05"),
        },
        {
            .className = "TfrmSPslOrderStatus",
            .call = "SPslOrderStatus @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderNo,"
                    "@status,@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                    "@sizeID,@colorID,@messageNo",
            .conditions = ProductConditions(
                {ValueList("isStatus", kOrderStatuses), Text("billNo"), Lookup("productID", kProducts)}),
            .parameters = {{"@status", "isStatus"}, {"@orderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billDate", 80, Count},
                        {"billNo", 120, {}},
                        {"productNo", 80, {}},
                        {"productName", 80, {}},
                        {"unitName", 30, {}},
                        {"qty", 70, Whole},
                        {"amount", 100, Money},
                        {"qtyFulfill", 80, Whole},
                        {"qtyUnFulfill", 70, Whole}},
            .hScroll = true,
            .drillDown = ReportDrillDown::Program("D05"),
        },
    };
}

} // namespace

// The one way to the table from outside. The module's registration calls it while the program's
// global objects are still being made.
const std::vector<ReportSpec>& SaleReports()
{
    // A static inside the function is built on the first call, whenever that comes, and only once.
    // At namespace scope it could still be empty when the registration in the module's file asks
    // for it. Callers get a reference to this one constant table, so they may keep it without
    // copying.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

} // namespace pellora::sale
