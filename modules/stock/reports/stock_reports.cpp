// The stock reports as data: balances per product and per class leading to their movements, the other stock-ins
// and stock-outs leading to their lines, and the movements' lines leading to their bills. The table is built when the
// package registers it, before other files' objects are made: it uses no object of its own file's scope.

#include "modules/stock/reports/stock_reports.h"

#include "shell/document/document.h"

namespace pellora::stock {
namespace {

using enum ReportColumnFlag;

// Each lookup names its table, key field, number field and name field, parted by colons. They are
// constant character arrays, filled before any code runs, so Reports() can read them while the
// package's registrations are still being constructed; a QString at this scope might not exist
// yet.
constexpr char kOrganizationTypes[] = "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName";
constexpr char kOrganizations[] = "TbsOrganizations:orgID:orgNo:orgName:4";
constexpr char kWarehouses[] = "TstWarehouses:warehouseID:warehouseNo:warehouseName";
constexpr char kProducts[] = "TbsProducts:productID:productNo:productName";
constexpr char kStyles[] = "TbsStyles:styleID:styleNo:styleName";
constexpr char kClasses[] = "TbsClasses:classID:classNo:className";
constexpr char kGroups[] = "TbsGroups:groupID:groupNo:groupName";
/// The movements' list: all of them, or the stock-takes alone, by the text that the server gives their type.
constexpr char kMovementBillTypes[] = "所有单据,盘点单";

/// The period first, then the report's own conditions in tab order.
std::vector<FieldSpec> Conditions(std::initializer_list<FieldSpec> further)
{
    // Conditions({Warehouse(), Product()}) gives dateStarted, dateTo, warehouseID and productID.
    // The drill-downs below carry the period over by these two names, so a change here has to be
    // made there too.
    std::vector<FieldSpec> conditions = {DateEdit("dateStarted"), DateEdit("dateTo")};
    conditions.insert(conditions.end(), further);
    return conditions;
}

FieldSpec OrganisationType()
{
    return Lookup("orgTypeID", kOrganizationTypes);
}
FieldSpec Organisation()
{
    return Lookup("orgID", kOrganizations);
}
// The transfer report asks for two warehouses from the same table, so it gives each lookup a field
// name of its own, warehouseIDout and warehouseIDin.
FieldSpec Warehouse(const QString& field = QStringLiteral("warehouseID"))
{
    return Lookup(field, kWarehouses);
}
FieldSpec Product()
{
    return Lookup("productID", kProducts);
}
FieldSpec Style()
{
    return Lookup("styleID", kStyles);
}
FieldSpec Class()
{
    return Lookup("classID", kClasses);
}
FieldSpec Group()
{
    return Lookup("groupID", kGroups);
}

/// A summary's row leads to the report of its movements on the row's key, for the same days, organisations and
/// product groups.
ReportDrillDown Movements(const QString& program, const QString& keyField)
{
    // The first list holds the period, the second the remaining conditions to carry over. Both
    // reports that call this offer all five of the second list. The classified report has no style
    // or group condition and therefore describes its own drill-down, with orgID and orgTypeID
    // alone.
    return ReportDrillDown::Report(program, keyField, {"dateStarted", "dateTo"},
                                   {"orgID", "orgTypeID", "groupID", "styleID", "classID"});
}

/// The bills that a movement opens, by its type: both sides of a transfer open the one transfer. A till sale, which
/// no program opens, shows in the sale viewer.
QHash<QString, QString> MovedBills()
{
    // The keys have to match the server's type texts character for character, since the hash finds
    // exact texts only. E03, E04, E05 and E06 are this package's stock-in, stock-out, transfer and
    // stock-take: 盘点单, for example, leads to E06.
    return {{"采购收货单", "C04"}, {"采购退货单", "C05"}, {"销售发货单", "D06"}, {"销售退货单", "D07"},
            {"货品调入单", "E05"}, {"货品调出单", "E05"}, {"其它入库单", "E03"}, {"其它出库单", "E04"},
            {"零售退货单", "F03"}, {"盘点单", "E06"}};
}

/// Opening, in, out and closing, in quantity and value; the closing pair is totalled.
std::vector<ReportColumn> Balances(int width, int closingAmountWidth)
{
    // Balances(90, 100) makes seven columns of 90 and a closing value of 100. The classified
    // report charts amountCloseThis by name, so renaming that column means changing its chartValue
    // as well.
    return {{"qtyLast", width, Whole},
            {"amountLast", width, Money},
            {"qtyInThis", width, Whole},
            {"amountInThis", width, Money},
            {"qtyOutThis", width, Whole},
            {"amountOutThis", width, Money},
            {"qtyCloseThis", width, Whole | Sum},
            {"amountCloseThis", closingAmountWidth, Money | Sum}};
}

// Puts a report's own leading columns in front of a shared group. The first list is taken by
// value, so appending to it changes neither the caller's list nor the shared group.
std::vector<ReportColumn> With(std::vector<ReportColumn> columns, const std::vector<ReportColumn>& more)
{
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

std::vector<ReportSpec> Reports()
{
    // Each call is a name, a space and the parameters in order. This opening ends in a comma and
    // the attributes do not, so a report's own parameters go between them, each with a trailing
    // comma: the inventory's call runs on from @dateEnd with @productID,@warehouseID,@styleID. A
    // comma lost here would join two parameters in each of the calls.
    const QString head = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
    // The attributes end in @messageNo. The stock-take, classified and classified-details reports
    // leave them out and write @messageNo themselves, so that all the calls end alike. Of the
    // attributes, these reports offer conditions only for style, class and group.
    const QString attributes = "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                               "@sizeID,@colorID,@messageNo";
    const std::vector<ReportColumn> inAndOut = {{"qty", 150, Whole | Sum}, {"amount", 100, Money | Sum}};
    // The named members have to keep the order in which ReportSpec declares them, or the table
    // does not compile; one left out keeps its default. In each report the first column is the
    // Key, with width -1, and the second carries Count. Where a drill-down names a row key, it is
    // that first column: productID leads to E23, classID to E20. The movements' list pairs
    // @nameOrder with its billType condition, since the two names differ.
    return {
        {
            .className = "TfrmSPstInventory",
            .call = "SPstInventory " + head + "@productID,@warehouseID," + attributes,
            .conditions =
                Conditions({Warehouse(), OrganisationType(), Organisation(), Product(), Style(), Class(), Group()}),
            .columns =
                With({{"productID", -1, Key}, {"productNo", 130, Count}, {"productName", 160, {}}, {"unitName", 0, {}}},
                     Balances(90, 100)),
            .gridStyle = {gsColorRow, gsTitleSort},
            .hScroll = true,
            .drillDown = Movements("E23", "productID"),
        },
        {
            .className = "TfrmSPstInventoryAdjustDetails",
            .call = "SPstInventoryAdjustDetails " + head + "@productID,@warehouseID,@messageNo",
            .conditions = Conditions({Warehouse(), OrganisationType(), Organisation(), Product()}),
            .columns = {{"billNo", -1, Key},
                        {"productNo", 140, Count},
                        {"productName", 160, {}},
                        {"unitName", 60, {}},
                        {"qtyAccount", 90, Whole},
                        {"qtyAct", 90, Whole},
                        {"qtyProfit", 90, Whole},
                        {"qtyLoss", 80, Whole}},
        },
        {
            .className = "TfrmSPstInventoryClassified",
            .call = "SPstInventoryClassified " + head + "@classID,@warehouseID,@messageNo",
            .conditions = Conditions({Class(), OrganisationType(), Organisation(), Warehouse()}),
            .columns = With({{"classID", -1, Key}, {"classNo", 130, Count}, {"className", 160, {}}}, Balances(95, 100)),
            .chartLabel = "className",
            .chartValue = "amountCloseThis",
            .gridStyle = {gsColorRow, gsTitleSort},
            .hScroll = true,
            .drillDown = ReportDrillDown::Report("E20", "classID", {"dateStarted", "dateTo"}, {"orgID", "orgTypeID"}),
        },
        {
            .className = "TfrmSPstInventoryClassifiedDetails",
            .call = "SPstInventoryClassifiedDetails " + head + "@classID,@productID,@messageNo",
            .conditions = Conditions({Class(), OrganisationType(), Organisation(), Product()}),
            .columns = {{"billNo", -1, Key},
                        {"productName", 200, Count},
                        {"unitName", 80, {}},
                        {"qty", 160, Whole},
                        {"unitPrice", 150, Money},
                        {"amountStocked", 100, Money}},
        },
        {
            .className = "TfrmSPstInventoryDetails",
            .call = "SPstInventoryDetails " + head + "@productID,@nameOrder," + attributes,
            .conditions = Conditions({ValueList("billType", kMovementBillTypes), OrganisationType(), Organisation(),
                                      Product(), Style(), Class(), Group()}),
            .parameters = {{"@nameOrder", "billType", true}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 120, Count},
                        {"supplierCustomer", 130, {}},
                        {"Operator", 120, {}},
                        {"billDate", 100, {}},
                        {"billNo", 140, {}},
                        {"qty", 130, Whole},
                        {"unitPrice", 110, Money},
                        {"taxRate", 60, Percent},
                        {"discount", 60, Percent},
                        {"amount", 100, Money}},
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillTypeAndTillSale(MovedBills()),
        },
        {
            .className = "TfrmSPstStockInAndOut",
            .call = "SPstStockInAndOut " + head + "@productID," + attributes,
            .conditions = Conditions({Product(), OrganisationType(), Organisation(), Group(), Style(), Class()}),
            .columns = With(
                {{"productID", -1, Key}, {"productNo", 150, Count}, {"productName", 240, {}}, {"unitName", 70, {}}},
                inAndOut),
            .chartLabel = "productName",
            .chartValue = "qty",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = Movements("E16", "productID"),
        },
        {
            .className = "TfrmSPstStockInAndOutDetails",
            .call = "SPstStockInAndOutDetails " + head + "@productID," + attributes,
            .conditions = Conditions({Product(), OrganisationType(), Organisation(), Group(), Style(), Class()}),
            .columns = {{"BillID", -1, Key},
                        {"billType", 240, Count},
                        {"unitName", 70, {}},
                        {"qty", 150, Whole},
                        {"unitPrice", 150, Money},
                        {"amount", 100, Money}},
            .drillDown = ReportDrillDown::ByBillType({{"其它入库单", "E03"}, {"其它出库单", "E04"}}),
        },
        {
            .className = "TfrmSPstStockTransfer",
            .call = "SPstStockTransfer " + head + "@productID,@warehouseIDout,@warehouseIDin," + attributes,
            .conditions = Conditions({Product(), Organisation(), OrganisationType(), Warehouse("warehouseIDout"),
                                      Warehouse("warehouseIDin"), Class(), Group(), Style()}),
            .columns = {{"billNo", -1, Key},
                        {"productNo", 150, Count},
                        {"warehouseIDin", 170, {}},
                        {"warehouseIDout", 170, {}},
                        {"qtyIn", 100, Whole},
                        {"qtyOut", 100, Whole}},
        },
        {
            .className = "TfrmSPstStockTransferDetails",
            .call = "SPstStockTransferDetails " + head + "@productID,@warehouseID," + attributes,
            .conditions =
                Conditions({Warehouse(), OrganisationType(), Organisation(), Product(), Style(), Class(), Group()}),
            .columns = {{"billNo", -1, Key},
                        {"productName", 150, Count},
                        {"unitName", 130, {}},
                        {"qtyIn", 80, Whole},
                        {"qtyOut", 80, Whole},
                        {"stockPrice", 70, Money},
                        {"amountIn", 80, Money},
                        {"amountOut", 100, Money}},
        },
    };
}

} // namespace

const std::vector<ReportSpec>& StockReports()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The registration in module.cpp calls this while namespace-scope objects are being
    // constructed, when a vector at that scope could still be empty. The list is complete before
    // that registration is constructed, and so is destroyed after it.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

} // namespace pellora::stock
