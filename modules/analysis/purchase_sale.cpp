// Purchases against sales per organisation: the grouping's columns, one column for each organisation of the result,
// and the stock that the difference leaves.

#include "modules/analysis/purchase_sale.h"

#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

namespace pellora {
namespace {

using enum ReportColumnFlag;

/// The columns of each grouping after column 1, which is the hidden `NoID` but for the grouping by size.
std::vector<ReportColumn> GroupingColumns(const QString& button)
{
    // The return type is spelled out because a lambda cannot deduce one from a braced list.
    // `Count` goes on the code column, the first visible column of such a grouping.
    const auto pair = [](const char* code, const char* name) -> std::vector<ReportColumn> {
        return {{code, 120, Count}, {name, 120, {}}};
    };
    if (button == "radByProduct")
        return {{"styleNo", 120, {}}, {"colorName", 60, {}}, {"sizeName", 60, {}}};
    if (button == "radByStyle")
        return pair("styleNo", "styleName");
    if (button == "radByClass")
        return pair("classNo", "className");
    if (button == "radByGroup")
        return pair("groupNo", "groupName");
    // Only the name is listed: DefineColumns puts `sizeNo` into column 1 for this grouping, where
    // the others have the hidden key.
    if (button == "radBySize")
        return {{"sizeName", 120, {}}};
    if (button == "radByColor")
        return pair("colorNo", "colorName");
    if (button == "radByIngredient")
        return pair("ingredientNo", "ingredientName");
    if (button == "radByBrand")
        return pair("brandNo", "brandName");
    if (button == "radByYear")
        return {{"year", 120, Count}};
    if (button == "radByGender")
        return {{"clothCode", 120, Count}};
    if (button == "radBySeason")
        return {{"seasonName", 120, Count}};
    // A button name that matches nothing adds no grouping columns; the hidden key and the
    // quantities still follow.
    return {};
}

/// An organisation's column: "O" and the organisation's number, exactly so.
bool IsOrganisationField(const QString& name)
{
    // The comparison is case-sensitive, so a field such as `orgNo` is not taken for an
    // organisation.
    return name.startsWith(u'O');
}

const ReportSpec& PurchaseSaleSpec()
{
    // Built on the first call and kept for the life of the program, so each window of this class
    // can work from the same object.
    static const ReportSpec spec{
        .className = "TfrmSPstPrSlQuery",
        .call = "SPstPrSlQuery  @aspID,@dateBegin,@dateEnd,@saleType,@styleID,@classID,@groupID,@ingredientID,@brandID,"
                "@year,@clothCode,@seasonID,@sizeID,@colorID,@groupBy,@messageNo",
        .conditions =
            [] {
                // The lambda is called on the spot while `spec` is built. It places the sale type
                // after the two dates and before the goods conditions, and the order of the list
                // is the order in which they are added.
                std::vector<FieldSpec> conditions = analysis::AnalysisConditions({"dateStarted", "dateTo"});
                conditions.push_back(analysis::AnalysisList("cstType", "所有,批发,零售"));
                for (const FieldSpec& each :
                     analysis::AnalysisConditions({"styleID", "classID", "groupID", "brandID", "ingredientID", "sizeID",
                                                   "colorID", "year", "clothCode", "seasonID"}))
                    conditions.push_back(each);
                return conditions;
            }(),
        .parameters = {{"@saleType", "cstType"}},
        .chartButton = true,
        .gridStyle = {gsColorRow, gsTitleSort},
        .hScroll = true,
    };
    return spec;
}

} // namespace

TfrmSPstPrSlQuery::TfrmSPstPrSlQuery(QWidget* owner) : TfrmAnalysisQuery(PurchaseSaleSpec(), owner)
{
    // The field list names the same three fields, in the same order, that GroupingColumns shows
    // for "radByProduct"; a change to one needs the same change in the other.
    SetGroupButtons(analysis::GoodsGroupButtons("styleNo,colorName,sizeName", false), "汇总显示购销存量");
}

void TfrmSPstPrSlQuery::DefineColumns(TqxGrid& grid)
{
    // Without a result there are no organisation fields to read, so a fixed set of goods columns
    // fills the grid and the method ends before any quantity or formula column is added.
    const DataSet& result = GetDataSet();
    if (!result.IsOpen()) {
        for (const ReportColumn& column : std::vector<ReportColumn>{{"year", 30, Count},
                                                                    {"seasonName", 40, {}},
                                                                    {"styleNo", 120, {}},
                                                                    {"productName", 120, {}},
                                                                    {"className", 120, {}},
                                                                    {"groupName", 120, {}}})
            AddColumn(grid, column);
        return;
    }
    const QString grouping = Grouping();
    // Grouped by goods a click on a title must not sort: the rows of a style and of a colour belong together.
    grid.SetGridStyle(grouping == "radByProduct" ? TGridStyles{gsColorRow} : TGridStyles{gsColorRow, gsTitleSort});
    if (grouping == "radBySize")
        AddColumn(grid, {"sizeNo", 120, Count});
    else
        AddColumn(grid, {"NoID", -1, Key});
    for (const ReportColumn& column : GroupingColumns(grouping))
        AddColumn(grid, column);
    // The column's number is kept, because the difference at the end refers to its operands by
    // number and these shift with the grouping.
    const int bought = AddColumn(grid, {"qtyProcurement", 70, Whole | Sum}).Col();
    // The organisations are known only from the result, so their columns are found by walking its
    // fields from the second one on. They keep the order of the fields and stand between the
    // purchased and the sold quantity.
    for (qsizetype field = 1; field < result.Fields().size(); ++field) {
        const QString& name = result.Fields()[field].name;
        if (IsOrganisationField(name))
            AddColumn(grid, {name, 80, Whole | Sum});
    }
    const int sold = AddColumn(grid, {"qtySale", 70, Whole | Sum}).Col();
    // This column has no field; its value comes from the formula. Grouped by goods, `NoID` is
    // column 1 and the goods take 2 to 4, so the purchases are column 5; with three organisations
    // in 6 to 8 the sales are column 9, and the formula reads "[C5]-[C9]".
    TqxColumn& left = AddColumn(grid, {{}, 80, Whole | Sum});
    left.SetFormula(QString("[C%1]-[C%2]").arg(bought).arg(sold));
}

void TfrmSPstPrSlQuery::FillGrid()
{
    // The base comes first, since the steps below change cells and titles that must already be
    // there.
    TfrmAnalysisQuery::FillGrid();
    TqxGrid& grid = *Grid();
    // The columns of the empty grid end with `groupName`; without this return the last line would
    // give that column the title of the stock difference.
    if (!GetDataSet().IsOpen())
        return;
    if (Grouping() == "radByProduct")
        BlankRepeats(grid);
    // The organisations' titles come from a view of the cached table, whatever filter another window set on it.
    if (const DataSet* organisations = Cache()->DataSets("TbsOrganizations")) {
        const DataSet all = organisations->Unfiltered();
        for (int col = 1; col < grid.ColCount(); ++col) {
            TqxColumn& column = *grid.Columns(col);
            if (!IsOrganisationField(column.FieldName()))
                continue;
            // The number is the field name without its leading "O": "O12" looks up `orgNo` "12".
            // An organisation that is not found leaves the column's title as it was.
            if (const std::optional<Row> organisation = all.Find("orgNo", column.FieldName().mid(1)))
                column.SetTitle(organisation->Text("orgName"));
        }
    }
    // Relies on DefineColumns adding the difference last. A column added after it there would take
    // this title instead.
    grid.Columns(grid.ColCount() - 1)->SetTitle("仓库");
}

void TfrmSPstPrSlQuery::BlankRepeats(TqxGrid& grid) const
{
    // Both columns exist only when grouped by goods; a negative index means that the column is
    // missing, and then nothing is blanked.
    const int styleCol = grid.ColumnIndex("styleNo");
    const int colorCol = grid.ColumnIndex("colorName");
    if (styleCol < 0 || colorCol < 0)
        return;
    // These hold the last values seen, not the last cells shown, so a run of any length is
    // compared with its first row even though the cells between are already blank.
    QString style, color;
    for (int row = 1; row <= grid.LastDataRow(); ++row) {
        const QString rowStyle = grid.Cells(styleCol, row);
        if (rowStyle == style) {
            grid.SetCells(styleCol, row, {});
        } else {
            style = rowStyle;
            // A new style forgets the colour, so that its first row shows one even when it equals
            // the colour above. Rows A/red, A/red, B/red become A/red, blank/blank, B/red.
            color.clear();
        }
        const QString rowColor = grid.Cells(colorCol, row);
        if (rowColor == color)
            grid.SetCells(colorCol, row, {});
        else
            color = rowColor;
    }
}

void TfrmSPstPrSlQuery::FormShow()
{
    TfrmAnalysisQuery::FormShow();
    // Data columns start at 1, so the test also covers a grid without the season column.
    if (const int season = Grid()->ColumnIndex("seasonName"); season > 0)
        Grid()->Columns(season)->SetValueList("不区分,春夏,秋冬,春,夏,秋,冬");
}

} // namespace pellora
