// The in/out quantities and the stock analysis: their group-by buttons, their columns for each grouping, and the
// stock analysis's fold of a style's rows into one row with its colour-by-size matrix.

#include "modules/analysis/stock_queries.h"

#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

namespace pellora {
namespace {

using enum ReportColumnFlag;
using analysis::AnalysisConditions;
using analysis::GroupButton;

/// One grouping of a report: its button and the columns it shows, from column 1 on.
struct GroupColumns {
    // Compared with the name that Grouping() returns, so it has to match the name of the button
    // exactly, including case.
    const char* button;
    std::vector<ReportColumn> columns;
    /// The stock analysis's chart label.
    const char* chartLabel = "";
};

// `Count` is set on the first of the two columns alone.
std::vector<ReportColumn> CodeAndName(const char* code, const char* name)
{
    return {{code, 120, Count}, {name, 120, {}}};
}

std::vector<ReportColumn> One(const char* field)
{
    return {{field, 120, Count}};
}

const std::vector<GroupColumns>& InOutColumns()
{
    // Holds only the columns of the goods; the quantities are added by DefineColumns from the
    // fields of the result.
    static const std::vector<GroupColumns> columns = {
        {"radByProduct",
         {{"year", 30, Count},
          {"clothCode", 80, {}},
          {"seasonName", 40, {}},
          {"styleName", 120, {}},
          {"productName", 120, {}},
          {"className", 120, {}},
          {"groupName", 120, {}}}},
        {"radByStyle", CodeAndName("styleNo", "styleName")},
        {"radByClass", CodeAndName("classNo", "className")},
        {"radByGroup", CodeAndName("groupNo", "groupName")},
        {"radBySize", CodeAndName("sizeNo", "sizeName")},
        {"radByColor", CodeAndName("colorNo", "colorName")},
        {"radByIngredient", CodeAndName("ingredientNo", "ingredientName")},
        {"radByBrand", CodeAndName("brandNo", "brandName")},
        {"radByYear", One("year")},
        {"radByGender", One("clothCode")},
        {"radBySeason", One("seasonName")},
        {"radByWarehouse", CodeAndName("warehouseNo", "warehouseName")},
    };
    return columns;
}

std::vector<GroupButton> StockButtons()
{
    // The field list for single goods covers the columns that StockColumns shows for
    // "radByProduct" and adds the warehouse, whose column DefineColumns appends.
    std::vector<GroupButton> buttons = analysis::GoodsGroupButtons(
        "productNo,productName,styleNo,sizeName,colorName,warehouseName", true, analysis::PerWarehouse::Yes);
    // By style the rows carry the keys that the row's colour-by-size matrix reads.
    buttons[1].fields =
        "styleID,sizeID,colorID,styleNo,styleName,year,seasonName,clothCode,className,groupName,warehouseName";
    return buttons;
}

const std::vector<GroupColumns>& StockColumns()
{
    // Grouped by style the matrix opens on column 1's style; the size stands before the colour, since a colour in
    // column 2 would narrow the matrix to that one colour of the style.
    static const std::vector<GroupColumns> columns = {
        {"radByProduct",
         {{"productNo", 140, Count},
          {"productName", 140, {}},
          {"styleNo", 80, {}},
          {"sizeName", 70, {}},
          {"colorName", 70, {}}},
         "productName"},
        {"radByStyle",
         {{"styleID", -1, Key},
          {"sizeID", -1, Key},
          {"colorID", -1, Key},
          {"styleNo", 120, Count},
          {"styleName", 120, {}},
          {"year", 0, {}},
          {"seasonName", 0, {}},
          {"clothCode", 80, {}},
          {"className", 80, {}},
          {"groupName", 80, {}}},
         "styleNo"},
        {"radByClass", CodeAndName("classNo", "className"), "className"},
        {"radByGroup", CodeAndName("groupNo", "groupName"), "groupName"},
        {"radBySize", CodeAndName("sizeNo", "sizeName"), "sizeName"},
        {"radByColor", CodeAndName("colorNo", "colorName"), "colorName"},
        {"radByIngredient", CodeAndName("ingredientNo", "ingredientName"), "ingredientName"},
        {"radByBrand", CodeAndName("brandNo", "brandName"), "brandName"},
        {"radByYear", One("year"), "year"},
        {"radByGender", One("clothCode"), "clothCode"},
        {"radBySeason", One("seasonName"), "seasonName"},
        {"radByWarehouse", One("warehouseNo"), "warehouseNo"},
    };
    return columns;
}

// Gives a pointer into the caller's table, which is static for both reports and so outlives the
// call. No match gives null, and the callers then add no grouping columns.
const GroupColumns* ColumnsOf(const std::vector<GroupColumns>& table, const QString& button)
{
    for (const GroupColumns& each : table) {
        if (button == QLatin1StringView(each.button))
            return &each;
    }
    return nullptr;
}

// Shared by both reports: the in/out query puts its two dates in front, while the stock analysis
// takes the list as it is.
const QStringList kStockConditions = {"orgID",     "warehouseID", "warehouseType", "styleID", "brandID",
                                      "sizeID",    "classID",     "ingredientID",  "groupID", "year",
                                      "clothCode", "colorID",     "seasonID"};

const ReportSpec& InOutSpec()
{
    static const ReportSpec spec{
        .className = "TfrmSPstInOutQuery",
        .call = "SPstInOutQuery  @aspID,@warehouseType,@orgWarehouseID,@dateBegin,@dateEnd,@styleID,@classID,@groupID,"
                "@ingredientID,@brandID,@year,@clothCode,@season,@sizeID,@colorID,@groupBy,@messageNo",
        .conditions = AnalysisConditions(QStringList{"dateStarted", "dateTo"} + kStockConditions),
        .parameters = {{"@season", "seasonID"}},
        .gridStyle = {gsColorRow, gsTitleSort},
        .hScroll = true,
    };
    return spec;
}

const ReportSpec& StockAnalysisSpec()
{
    // The chart label here is the one for single goods; DefineColumns replaces it with the label
    // of the grouping in use.
    static const ReportSpec spec{
        .className = "TfrmSPanStockAnalysis",
        .call = "SPanStockAnalysis @aspID,@warehouseType,@orgWarehouseID, @styleID,@classID,@groupID,@ingredientID,"
                "@brandID,@year,@clothCode,@season,@sizeID,@colorID,@groupBy,@messageNo",
        .conditions = AnalysisConditions(kStockConditions),
        .parameters = {{"@season", "seasonID"}},
        .chartLabel = "productName",
        .chartValue = "qty",
        .gridStyle = {gsColorRow, gsTitleSort},
    };
    return spec;
}

} // namespace

// The in/out quantities

TfrmSPstInOutQuery::TfrmSPstInOutQuery(QWidget* owner) : TfrmAnalysisQuery(InOutSpec(), owner, ScopeCheck::Warehouse)
{
    // The field list names the same seven fields as the "radByProduct" entry of InOutColumns, in
    // the same order.
    SetGroupButtons(
        analysis::GoodsGroupButtons("year,clothCode,seasonName,styleName,productName,className,groupName", true),
        "汇总显示进销存数量");
}

void TfrmSPstInOutQuery::DefineColumns(TqxGrid& grid)
{
    // Without a matching grouping this part adds nothing, and the quantities of the result are
    // still shown.
    if (const GroupColumns* grouping = ColumnsOf(InOutColumns(), Grouping())) {
        for (const ReportColumn& column : grouping->columns)
            AddColumn(grid, column);
    }
    const DataSet& result = GetDataSet();
    if (!result.IsOpen())
        return;
    // The procedure decides which quantities there are; the first field is the grouping's, whatever its name.
    for (qsizetype field = 1; field < result.Fields().size(); ++field) {
        const QString& name = result.Fields()[field].name;
        // Each field whose name starts with a lower-case "qty" becomes a summed column, in the
        // order of the result. A new quantity from the procedure therefore appears without a
        // change here, as long as its name follows this pattern.
        if (name.startsWith(QLatin1StringView("qty"), Qt::CaseSensitive))
            AddColumn(grid, {name, 80, Whole | Sum});
    }
}

void TfrmSPstInOutQuery::FormShow()
{
    TfrmAnalysisQuery::FormShow();
    ChooseItem("warehouseType", 2);
    // Column numbers of fields start at 1; a grouping that does not show the season is passed
    // over.
    if (const int season = Grid()->ColumnIndex("seasonName"); season > 0)
        Grid()->Columns(season)->SetValueList("不区分,春夏,秋冬,春,夏,秋,冬");
}

// The stock analysis

QString StyleRunQuantities::CellKey(const QString& colorID, const QString& sizeID)
{
    // The line break keeps the two parts apart: colour "1" with size "12" and colour "11" with
    // size "2" would otherwise share one key. Trimming and case folding let keys written
    // differently meet in one cell.
    return colorID.trimmed().toCaseFolded() + u'\n' + sizeID.trimmed().toCaseFolded();
}

void StyleRunQuantities::Add(int row, const QString& colorID, const QString& sizeID, qint64 qty)
{
    // A missing row or cell is created with 0 by the lookup, so the first quantity needs no
    // special case and later ones for the same colour and size add up.
    m_rows[row][CellKey(colorID, sizeID)] += qty;
}

// No record gives empty text, while records that add up to nothing give "0", so the matrix can
// tell a combination that is absent from one without stock. Reading does not create entries,
// unlike Add.
QString StyleRunQuantities::CellQuantity(int row, const QString& colorID, const QString& sizeID)
{
    const auto cells = m_rows.constFind(row);
    if (cells == m_rows.cend())
        return {};
    const auto cell = cells->constFind(CellKey(colorID, sizeID));
    return cell == cells->cend() ? QString() : QString::number(*cell);
}

void StyleRunQuantities::SetCellQuantity(int, const TQtyCell&, std::optional<qint64>)
{
    // The stock is what the books say: the matrix of a result only shows it.
}

TfrmSPanStockAnalysis::TfrmSPanStockAnalysis(QWidget* owner)
    : TfrmAnalysisQuery(StockAnalysisSpec(), owner, ScopeCheck::WarehouseOrOrganisation)
{
    SetGroupButtons(StockButtons(), "汇总显示库存量");
    HideButtons({"spbTime"});
}

// The matrix works on pointers, so the tables and the result are handed over here once and not
// after each query. `m_qtyData` and `m_runQuantities` are members, which keeps their addresses
// valid as long as the window exists.
void TfrmSPanStockAnalysis::FormShow()
{
    TfrmAnalysisQuery::FormShow();
    ChooseRecord("warehouseID", Cache()->WareHouseName(), Cache()->WareHouseID());
    ChooseItem("warehouseType", 0);
    m_qtyData.styles = Cache()->DataSets("TbsStyles");
    m_qtyData.products = Cache()->DataSets("TbsProducts");
    m_qtyData.styleColors = Cache()->DataSets("TbsStyleColors");
    m_qtyData.groupSizes = Cache()->DataSets("TbsGroupSizes");
    m_qtyData.colors = Cache()->DataSets("TbsColors");
    m_qtyData.sizes = Cache()->DataSets("TbsSizes");
    // In the place of a bill's details, the result; the row's own quantities, summed over its warehouses, are what
    // its matrix shows.
    m_qtyData.details = &GetDataSet();
    // Connects the matrix to the sums that FoldByStyle collects; the row number passed to
    // CellQuantity must be the grid row used there.
    m_qtyData.rowRecords = &m_runQuantities;
}

void TfrmSPanStockAnalysis::DefineColumns(TqxGrid& grid)
{
    const GroupColumns* grouping = ColumnsOf(StockColumns(), Grouping());
    if (grouping != nullptr) {
        for (const ReportColumn& column : grouping->columns)
            AddColumn(grid, column);
        // The chart follows the grouping: grouped by class, for example, its labels are the class
        // names.
        SetXField(grouping->chartLabel);
    }
    // Added for each grouping, which is why the "radByWarehouse" entry lists the number alone and
    // not the name as well.
    AddColumn(grid, {"warehouseName", 120, {}});
    // The quantity comes last, after columns wider than the window: it must stay within reach.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TqxColumn& qty = AddColumn(grid, {"qty", 80, Whole | Sum});
    SetYField("qty");
    if (Grouping() == "radByStyle") {
        // This type opens the matrix, and it is also how FoldByStyle recognises the column to sum,
        // so it has to be set before the rows are folded.
        qty.SetColumnType(ctQty);
        qty.SetData(&m_qtyData);
    }
}

void TfrmSPanStockAnalysis::FillGrid()
{
    // The other groupings show the records as the base does. By style, one grid row stands for
    // several records, so the cells are written here and the base's fill is not called.
    if (Grouping() != "radByStyle") {
        TfrmAnalysisQuery::FillGrid();
        return;
    }
    TqxGrid& grid = *Grid();
    grid.SetGridStyle({gsColorRow, gsTitleSort});
    // Drops the columns of the previous grouping; DefineColumns then starts again at column 1.
    grid.SetColCount(1);
    DefineColumns(grid);
    // Emptied even when no result is open. Otherwise the matrix of row 1 would still add or show
    // quantities from the query before.
    m_runQuantities.Clear();
    if (GetDataSet().IsOpen())
        FoldByStyle(grid);
    RefreshCaption();
    grid.RefreshSum();
    FormResize();
}

void TfrmSPanStockAnalysis::FoldByStyle(TqxGrid& grid)
{
    DataSet& result = GetDataSet();
    // Removes a filter left on the result, so that the loop reaches all of its records and the
    // sums are complete.
    result.SetFilter({});
    grid.Clear();
    struct Source {
        int col;
        int field;
        bool quantity;
    };
    // The link between columns and fields is worked out once before the loop, so the names are not
    // looked up again for each record.
    std::vector<Source> sources;
    for (int col = 1; col < grid.ColCount(); ++col) {
        const TqxColumn& column = *grid.Columns(col);
        if (column.FieldName().isEmpty())
            continue;
        // A column whose field the result lacks gets -1, which the lambda `text` turns into empty
        // text.
        sources.push_back({col, result.HasField(column.FieldName()) ? result.FieldIndex(column.FieldName()) : -1,
                           column.ColumnType() == ctQty});
    }
    const auto text = [](const Row& record, int field) {
        return field < 0 ? QString() : record.Get(field).Text().trimmed();
    };
    const int styleField = result.HasField("styleID") ? result.FieldIndex("styleID") : -1;
    const int colorField = result.HasField("colorID") ? result.FieldIndex("colorID") : -1;
    const int sizeField = result.HasField("sizeID") ? result.FieldIndex("sizeID") : -1;
    const int qtyField = result.HasField("qty") ? result.FieldIndex("qty") : -1;

    // Only consecutive records of one style fold together: the procedure returns a style's rows one after another.
    int row = 0;
    QString previous;
    for (const Row record : result) {
        const QString style = text(record, styleField);
        // The first record opens a row even if its style is empty. Records A 3, A 2 and B 4 give
        // row 1 with quantity 5 and row 2 with 4.
        if (row == 0 || style != previous) {
            ++row;
            // The totals row follows the data rows, after one empty row.
            if (row > grid.LastDataRow())
                grid.SetRowCount(row + 3);
            for (const Source& source : sources)
                grid.SetCells(source.col, row, text(record, source.field));
            previous = style;
        } else {
            // Only the quantity grows with further records of the style; the other columns keep
            // the text of its first record.
            for (const Source& source : sources) {
                if (source.quantity)
                    grid.SetCells(source.col, row,
                                  QString::number(analysis::WholeOf(grid.Cells(source.col, row)) +
                                                  analysis::WholeOf(text(record, source.field))));
            }
        }
        // Runs for each record, including the one that opened the row, and after `row` has moved
        // on. The matrix thus splits by colour and size the same quantities that the row's cell
        // adds up.
        m_runQuantities.Add(row, text(record, colorField), text(record, sizeField),
                            analysis::WholeOf(text(record, qtyField)));
    }
}

} // namespace pellora
