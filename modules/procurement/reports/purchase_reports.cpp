// The purchase reports as data, the bill list and the price comparison as small windows of their own. The tables are
// built when the package registers them or a window is first made, before other files' objects may exist: they use no
// object of their own file's scope.

#include "modules/procurement/reports/purchase_reports.h"

#include "controls/grid/column.h"
#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"
#include "shell/document/document.h"

namespace pellora {
namespace procurement {
namespace {

using enum ReportColumnFlag;

// Each string gives a table, then its id, number and name fields, separated by colons. They are
// constexpr character arrays, so they hold their text before any dynamic initialisation runs and
// Reports() can read them however early it is called.
constexpr char kOrganizationTypes[] = "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName";
constexpr char kOrganizations[] = "TbsOrganizations:orgID:orgNo:orgName:4";
// TfrmSPprPriceContrast::FillGrid() names this table and its supplierNo and supplierNameBrief
// fields again for the column titles, so a renamed field has to be changed in both places.
constexpr char kSuppliers[] = "TprSuppliers:supplierID:supplierNo:supplierNameBrief";
constexpr char kProducts[] = "TbsProducts:productID:productNo:productName";
constexpr char kStyles[] = "TbsStyles:styleID:styleNo:styleName";
constexpr char kClasses[] = "TbsClasses:classID:classNo:className";
constexpr char kGroups[] = "TbsGroups:groupID:groupNo:groupName";
constexpr char kEmployees[] = "TbsEmployees:empID:empNo:empName";
/// The purchase bills of the bill list, and those of the line reports, by the text that the server gives their type.
constexpr char kBillTypes[] = "所有单据,采购订单,采购收货单,采购退货单,付款单";
// The entries after the first are spelled exactly as the keys of GoodsBills(). The first means all
// bills and is a choice of the condition, not a type that a line can have, so it has no key there.
constexpr char kLineBillTypes[] = "所有单据,采购收货单,采购退货单";
constexpr char kStatuses[] = "全部显示,已完成,未完成";

FieldSpec OrganizationType()
{
    return Lookup("orgTypeID", kOrganizationTypes);
}

FieldSpec Organization()
{
    return Lookup("orgID", kOrganizations);
}

/// The period, which every purchase report has first, then the report's own conditions in their tab order.
std::vector<FieldSpec> Conditions(std::initializer_list<FieldSpec> further)
{
    // The result keeps the order given: Conditions({Lookup("classID", kClasses),
    // OrganizationType(), Organization()}) yields dateStarted, dateTo, classID, orgTypeID, orgID.
    // An empty list would leave the two dates alone.
    std::vector<FieldSpec> conditions = {DateEdit("dateStarted"), DateEdit("dateTo")};
    conditions.insert(conditions.end(), further);
    return conditions;
}

/// The conditions of both line reports.
std::vector<FieldSpec> LineConditions()
{
    // With the two dates in front this makes eleven conditions. LinesOf() refers to several of
    // them by name (the dates, orgID, orgTypeID, and supplierID or productID), so renaming one
    // here would break the way from a summary to its lines.
    return Conditions({Lookup("supplierID", kSuppliers), OrganizationType(), Organization(),
                       Lookup("productID", kProducts), Lookup("styleID", kStyles), Lookup("classID", kClasses),
                       Lookup("groupID", kGroups), ValueList("billType", kLineBillTypes), Text("billNo")});
}

/// The bills that a line of goods opens, by its type.
QHash<QString, QString> GoodsBills()
{
    // Keyed by the text in the billType column, not by a number. The bill list has a longer table
    // of its own in FormBrowseSpec(), because it also shows orders and payments.
    return {{"采购收货单", "C04"}, {"采购退货单", "C05"}};
}

/// A summary leads to its lines for the same days and organisations.
ReportDrillDown LinesOf(const QString& program, const QString& keyField)
{
    // `keyField` is the summary's Key column and also the name of a condition in LineConditions().
    // The supplier summary passes supplierID and the product summary productID, so the lines open
    // for the row chosen.
    return ReportDrillDown::Report(program, keyField, {"dateStarted", "dateTo"}, {"orgID", "orgTypeID"});
}

// `width` applies to the first two amounts, while DTamount is 100 wide whatever is passed:
// Amounts(130, Sum) gives widths 130, 130 and 100. The summaries pass Sum to total the columns;
// the line reports pass no flags, which leaves plain Money.
std::vector<ReportColumn> Amounts(int width, ReportColumnFlags flags)
{
    return {{"Damount", width, Money | flags}, {"Tamount", width, Money | flags}, {"DTamount", 100, Money | flags}};
}

// `columns` is taken by value, so the caller's list is not changed and the temporary lists in
// Reports() are extended in place. The columns of `more` come last, which puts the amounts at the
// right of each report that uses them.
std::vector<ReportColumn> With(std::vector<ReportColumn> columns, const std::vector<ReportColumn>& more)
{
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

// The text has no leading comma, so a call that appends it must itself end in one, as in
// "@status," + attributes. It ends with @messageNo, so such a call must not list that again; the
// calls without these attributes write @messageNo themselves. The comma after @season joins the
// two literals and must stay.
constexpr char kAttributes[] = "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                               "@sizeID,@colorID,@messageNo";

// In an entry, `parameters` ties a parameter of the call to a condition with another name, such as
// @orderno to billNo. Its spelling follows that entry's own call, which is @orderNo in
// TfrmSPprProcurementDue and @orderno elsewhere. `chartLabel` and `chartValue` name columns of the
// same entry; DTamount comes from Amounts().
std::vector<ReportSpec> Reports()
{
    // A QString is needed on one side of the + in the calls below, since two character arrays
    // cannot be added.
    const QString attributes = kAttributes;
    // Designated initialisers must stand in the order in which ReportSpec declares its members, or
    // the code does not compile. A member left out, such as `drillDown` in the product class
    // report, keeps its default.
    return {
        {
            .className = "TfrmSPprFormExecution",
            .call = "SPprFormExecution @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderno,"
                    "@status," +
                    attributes,
            .conditions = Conditions({ValueList("isStatus", kStatuses), OrganizationType(), Organization(),
                                      Lookup("productID", kProducts), Lookup("styleID", kStyles),
                                      Lookup("classID", kClasses), Lookup("groupID", kGroups), Text("billNo")}),
            .parameters = {{"@orderno", "billNo"}, {"@status", "isStatus"}},
            .columns = {{"BillID", -1, Key},
                        {"dateOrdered", 80, Count},
                        {"prOrderNo", 120, {}},
                        {"productName", 100, {}},
                        {"unitName", 40, {}},
                        {"qty", 100, {}},
                        {"amount", 100, Money},
                        {"qtyFulfill", 80, {}},
                        {"qtyUnFulfill", 80, {}}},
            .hScroll = true,
            .drillDown = ReportDrillDown::Program("C03"),
        },
        {
            .className = "TfrmSPprProcurementDue",
            .call = "SPprProcurementDue @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@empID,"
                    "@orderNo,@messageNo",
            .conditions = Conditions({Lookup("supplierID", kSuppliers), OrganizationType(), Organization(),
                                      Text("billNo"), Lookup("empID", kEmployees)}),
            .parameters = {{"@orderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"dateOrdered", 100, Count},
                        {"prOrderNo", 140, {}},
                        {"dateReceived", 100, {}},
                        {"supplierNameBrief", 100, {}},
                        {"qty", 60, Whole | Sum},
                        {"qtyReceived", 60, Whole | Sum},
                        {"qtyUnReceived", 60, Whole | Sum},
                        {"empName", 100, {}},
                        {"amountBilled", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
            .hScroll = true,
            .drillDown = ReportDrillDown::Program("C03"),
        },
        {
            .className = "TfrmSPprProductClass",
            .call = "SPprProductClass @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@classID,@messageNo",
            .conditions = Conditions({Lookup("classID", kClasses), OrganizationType(), Organization()}),
            .columns = With({{"classNo", 120, {}}, {"className", 150, Count}, {"qty", 110, Sum}}, Amounts(110, Sum)),
            .chartLabel = "className",
            .chartValue = "DTamount",
            .gridStyle = {gsColorRow, gsTitleSort},
        },
        {
            .className = "TfrmSPprSupplierProcurement",
            .call = "SPprSupplierProcurement @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,"
                    "@messageNo",
            .conditions = Conditions({Lookup("supplierID", kSuppliers), OrganizationType(), Organization()}),
            .columns = With({{"supplierID", -1, Key}, {"supplierNo", 140, Count}, {"supplierNameBrief", 180, {}}},
                            Amounts(130, Sum)),
            .chartLabel = "supplierNameBrief",
            .chartValue = "DTamount",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = LinesOf("C07", "supplierID"),
        },
        {
            .className = "TfrmSPprSupplierProcurementDetails",
            .call = "SPprSupplierProcurementDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,"
                    "@supplierID,@productID,@nameorder,@orderno," +
                    attributes,
            .conditions = LineConditions(),
            .parameters = {{"@nameorder", "billType", true}, {"@orderno", "billNo"}},
            .columns = With({{"BillID", -1, Key},
                             {"billType", 80, Count},
                             {"productNo", 90, {}},
                             {"productName", 100, {}},
                             {"orgName", 90, {}},
                             {"receivalDate", 80, {}},
                             {"receivalNo", 120, {}},
                             {"unitName", 0, {}},
                             {"unitPrice", 70, Money},
                             {"qty", 70, Whole},
                             {"discount", 0, Percent},
                             {"taxRate", 0, Percent}},
                            Amounts(80, {})),
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillType(GoodsBills()),
        },
        {
            .className = "TfrmSPprProductProcurement",
            .call = "SPprProductProcurement @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID," +
                    attributes,
            .conditions =
                Conditions({Lookup("productID", kProducts), OrganizationType(), Organization(),
                            Lookup("groupID", kGroups), Lookup("styleID", kStyles), Lookup("classID", kClasses)}),
            .columns =
                With({{"productID", -1, Key}, {"productNo", 140, Count}, {"productName", 180, {}}}, Amounts(130, Sum)),
            .chartLabel = "productName",
            .chartValue = "DTamount",
            .gridStyle = {gsColorRow, gsTitleSort},
            .drillDown = LinesOf("C09", "productID"),
        },
        {
            .className = "TfrmSPprProductProcurementDetails",
            .call = "SPprProductProcurementDetails @userID,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,"
                    "@productID,@nameorder,@orderno," +
                    attributes,
            .conditions = LineConditions(),
            .parameters = {{"@nameorder", "billType", true}, {"@orderno", "billNo"}},
            .columns = With({{"BillID", -1, Key},
                             {"billType", 90, Count},
                             {"supplierNo", 90, {}},
                             {"supplierNameBrief", 100, {}},
                             {"orgName", 100, {}},
                             {"receivalDate", 90, {}},
                             {"receivalNo", 120, {}},
                             {"unitPrice", 70, Money},
                             {"qty", 0, Whole},
                             {"discount", 0, Percent},
                             {"taxRate", 0, Percent}},
                            Amounts(80, {})),
            .hScroll = true,
            .drillDown = ReportDrillDown::ByBillType(GoodsBills()),
        },
    };
}

// Kept apart from Reports() because the window's constructor passes this description to TfrmReport
// itself. Its drill-down covers the four types in kBillTypes after the entry for all bills, and a
// new type needs an entry in both.
const ReportSpec& FormBrowseSpec()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every window made from it.
    static const ReportSpec spec{
        .className = "TfrmSPprFormBrowse",
        .call = "SPprFormBrowse @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@nameOrder,"
                "@orderNo,@messageNo",
        .conditions = Conditions({Lookup("supplierID", kSuppliers), OrganizationType(), Organization(),
                                  ValueList("billType", kBillTypes), Text("billNo")}),
        .parameters = {{"@nameOrder", "billType", true}, {"@orderNo", "billNo"}},
        .columns = {{"BillID", -1, Key},
                    {"billType", 100, Count},
                    {"prOrderNo", 140, {}},
                    {"dateOrdered", 140, {}},
                    {"orgName", 120, {}},
                    {"amountBilled", 100, Money},
                    {"remark", 110, {}}},
        .drillDown = ReportDrillDown::ByBillType(
            {{"采购订单", "C03"}, {"采购收货单", "C04"}, {"采购退货单", "C05"}, {"付款单", "I02"}}),
    };
    return spec;
}

// Only the fixed columns are listed. The price columns depend on which suppliers the result
// contains, so TfrmSPprPriceContrast::DefineColumns() adds them when it knows the fields.
const ReportSpec& PriceContrastSpec()
{
    static const ReportSpec spec{
        .className = "TfrmSPprPriceContrast",
        .call = "SPprPriceContrast @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID," +
                QString(kAttributes),
        .conditions = Conditions({Lookup("supplierID", kSuppliers), OrganizationType(), Organization(),
                                  Lookup("productID", kProducts), Lookup("styleID", kStyles),
                                  Lookup("classID", kClasses), Lookup("groupID", kGroups)}),
        .columns = {{"orderBy", -1, Key}, {"styleNo", 80, Count}, {"colorName", 60, {}}, {"sizeName", 40, {}}},
        .hScroll = true,
    };
    return spec;
}

/// The kinds of price of the comparison, by the start of their fields' names, and the titles under the supplier.
struct PriceKind {
    // A prefix of the result's price fields, and by itself the whole field name of the placeholder
    // column shown before there is a result.
    const char* field;
    const char* title;
};
// Each name must be exactly kPriceKindLength characters long, because FillGrid() cuts the
// supplier's number off at that position. A longer or shorter name would give a wrong number and
// the supplier would not be found.
constexpr PriceKind kPriceKinds[] = {{"priceMax", "最高价"}, {"priceMin", "最低价"}, {"priceAvg", "平均价"}};
/// The length of the kinds' names, after which a field's name holds the supplier's number.
constexpr int kPriceKindLength = 8;

// Tells price fields from the others: "priceMinS01" gives the entry of priceMin, "styleNo" gives
// null. The comparison is case-sensitive. The pointer leads into a constant table, so callers may
// keep it and must not delete it.
const PriceKind* KindOfPrice(const QString& field)
{
    for (const PriceKind& kind : kPriceKinds)
        if (field.startsWith(QLatin1StringView(kind.field)))
            return &kind;
    return nullptr;
}

} // namespace

const std::vector<ReportSpec>& PurchaseReports()
{
    // A local static is built on the first call, so a package that registers the reports during
    // start-up gets a complete list whatever the order in which files are initialised.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

} // namespace procurement

TfrmSPprFormBrowse::TfrmSPprFormBrowse(QWidget* owner) : TfrmReport(procurement::FormBrowseSpec(), owner) {}

// The inherited method has to run first, since it creates the columns that are looked up
// afterwards.
void TfrmSPprFormBrowse::DefineColumns(TqxGrid& grid)
{
    TfrmReport::DefineColumns(grid);
    // The spec gives amountBilled the Money flag without Sum, and the total is switched on here
    // while no result is open. The index is used directly, so FormBrowseSpec() must go on listing
    // that column.
    if (!GetDataSet().IsOpen())
        grid.Columns(grid.ColumnIndex("amountBilled"))->SetSumOn(true);
}

TfrmSPprPriceContrast::TfrmSPprPriceContrast(QWidget* owner) : TfrmReport(procurement::PriceContrastSpec(), owner) {}

// Works in two states: without a result it adds one placeholder for each kind of price, and with
// one it adds a column for each price field found. FormShow() titles the placeholders and
// FillGrid() the suppliers' columns.
void TfrmSPprPriceContrast::DefineColumns(TqxGrid& grid)
{
    using procurement::kPriceKinds;
    // The titles set later have two parts joined by "|", the supplier above and the kind of price
    // below.
    grid.SetUseMutiTitle(true);
    TfrmReport::DefineColumns(grid);
    const DataSet& result = GetDataSet();
    // No supplier is known yet, so the bare names priceMax, priceMin and priceAvg serve as fields,
    // each 130 wide instead of the 50 used for a supplier's column.
    if (!result.IsOpen()) {
        for (const procurement::PriceKind& kind : kPriceKinds)
            AddColumn(grid, {kind.field, 130, ReportColumnFlag::Money});
        return;
    }
    // The columns follow the order of the result's fields. With orderBy, styleNo, colorName,
    // sizeName, priceMaxS01 and priceMinS01, the last two are added here; the others fail
    // KindOfPrice() and are already in the spec. The first field is passed over, and a result
    // without fields adds nothing.
    for (qsizetype field = 1; field < result.Fields().size(); ++field) {
        const QString& name = result.Fields()[field].name;
        if (procurement::KindOfPrice(name) != nullptr)
            AddColumn(grid, {name, 50, ReportColumnFlag::Money});
    }
}

// Replaces the placeholders' titles with a general word for supplier over the kind, for example
// "供应商|最高价". The test on the index skips a kind that has no such column.
void TfrmSPprPriceContrast::FormShow()
{
    TfrmReport::FormShow();
    TqxGrid& grid = *Grid();
    for (const procurement::PriceKind& kind : procurement::kPriceKinds)
        if (const int col = grid.ColumnIndex(kind.field); col > 0)
            grid.Columns(col)->SetTitle(QString("供应商|") + kind.title);
}

// The inherited fill must come first: the titles need the columns and the blanking needs the rows'
// values. Without a cached supplier table the titles stay as they are, but repeated styles and
// colours are still blanked.
void TfrmSPprPriceContrast::FillGrid()
{
    TfrmReport::FillGrid();
    TqxGrid& grid = *Grid();
    if (const DataSet* cached = Cache()->DataSets("TprSuppliers")) {
        // Among every cached supplier, whatever filter the table has, which stays as it was: a supplier that the
        // filter hides is no less the one whose prices the columns show.
        const DataSet suppliers = cached->Unfiltered();
        for (int col = 1; col < grid.ColCount(); ++col) {
            TqxColumn& column = *grid.Columns(col);
            const procurement::PriceKind* kind = procurement::KindOfPrice(column.FieldName());
            if (kind == nullptr)
                continue;
            // For "priceMaxS01" this is "S01". If that supplier's short name is "Alpha", the title
            // becomes "Alpha|最高价"; if no supplier has the number, the column keeps its title.
            const QString number = column.FieldName().mid(procurement::kPriceKindLength);
            if (const std::optional<Row> supplier = suppliers.Find("supplierNo", number))
                column.SetTitle(supplier->Text("supplierNameBrief").trimmed() + "|" + kind->title);
        }
    }

    // A style shows on its first row, and a colour on its first row within the style, compared before blanking.
    const int styleCol = grid.ColumnIndex("styleNo");
    const int colorCol = grid.ColumnIndex("colorName");
    // The values of the row above as they were read, before any blanking.
    QString style, color;
    // Only neighbouring rows are compared, so a style that comes back after another one is shown
    // again. Rows A/red, A/red, A/blue, B/blue appear as A/red, two blanks, blank/blue, B/blue.
    for (int row = 1; row <= grid.LastDataRow(); ++row) {
        const QString rowStyle = grid.Cells(styleCol, row);
        const QString rowColor = grid.Cells(colorCol, row);
        // The test on the row keeps the first one from matching the still empty `style` when its
        // own style is empty.
        const bool sameStyle = row > 1 && rowStyle == style;
        if (sameStyle)
            grid.SetCells(styleCol, row, {});
        // A colour is blanked only under the same style, so the first row of a new style shows its
        // colour even when the row above had the same one.
        if (sameStyle && rowColor == color)
            grid.SetCells(colorCol, row, {});
        // Taken from the values read, not from the cells. Otherwise the third row of style A would
        // be compared with the blank in the second and would show A again.
        style = rowStyle;
        color = rowColor;
    }
}

} // namespace pellora
