// The stock distribution: the size columns shared by position between the size groups of the result, the rows of
// each style, colour and warehouse, and the totals of each row and of each style.

#include "modules/analysis/stock_distribution.h"

#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace pellora {
namespace {

using enum ReportColumnFlag;

/// The fixed columns before the sizes.
constexpr int kRowNoCol = 1;
// These numbers must match the order in which FillGrid adds its fixed columns, starting with the
// hidden row number in column 1.
constexpr int kYearCol = 2;
constexpr int kSeasonCol = 3;
constexpr int kStyleCol = 4;
constexpr int kColorCol = 5;
constexpr int kWarehouseCol = 6;
constexpr int kSizeWidth = 22;

// Keys are compared without outer blanks and without regard to case, so " ab1" and "AB1" are the
// same group or size.
QString Folded(const QString& key)
{
    return key.trimmed().toCaseFolded();
}

const ReportSpec& DistributionSpec()
{
    // `groupBy` needs no condition here, because GroupByValue supplies a constant; `columnsOnShow`
    // is off because FormShow lays out the empty grid.
    static const ReportSpec spec{
        .className = "TfrmSPstInventroyDistribute",
        .call = "SPstInventroyDistribute @aspID,@warehouseType,@orgWarehouseID,@dateEnd,@styleID,@classID,@groupID,"
                "@ingredientID,@brandID,@year,@clothCode,@season,@sizeID,@colorID,@groupBy,@messageNo",
        .conditions = analysis::AnalysisConditions({"dateTo", "orgID", "warehouseID", "warehouseType", "styleID",
                                                    "classID", "groupID", "brandID", "ingredientID", "sizeID",
                                                    "colorID", "year", "clothCode", "seasonID"}),
        .parameters = {{"@season", "seasonID"}},
        .hScroll = true,
        .columnsOnShow = false,
    };
    return spec;
}

} // namespace

SizePositions::SizePositions(const QStringList& groupIDs, const DataSet* groupSizes, const DataSet* sizes)
{
    // The shared tables are read through views of their own, which leave their filters and cursors alone.
    const DataSet allSizes = sizes != nullptr && sizes->IsOpen() ? sizes->Unfiltered() : DataSet();
    QSet<QString> seen;
    for (const QString& groupID : groupIDs) {
        const QString key = groupID.trimmed();
        if (seen.contains(Folded(key)))
            continue;
        // Tested after the check for repeats, so a further record of a group already held does not
        // mark the table as truncated; only a new group beyond the limit does.
        if (int(m_groups.size()) == kMostGroups) {
            m_truncated = true;
            break;
        }
        seen.insert(Folded(key));
        Group& group = m_groups.emplace_back();
        group.key = key;
        // Without the table of group sizes the group is still kept, with no sizes: Holds says yes
        // and PositionOf gives -1.
        if (groupSizes == nullptr || !groupSizes->IsOpen())
            continue;
        const DataSet members = groupSizes->Where("groupID=" + QuotedStr(key)).OrderedBy({{"orderBy"}});
        for (const Row member : members) {
            // The limit is tested before a size is added, so exactly kMostSizes sizes do not count
            // as truncated.
            if (group.sizeIDs.size() == kMostSizes) {
                m_truncated = true;
                break;
            }
            const QString sizeID = member.Text("sizeID").trimmed();
            group.sizeIDs << sizeID;
            const std::optional<Row> size =
                allSizes.IsOpen() ? allSizes.Find("sizeID", sizeID, loCaseInsensitive) : std::nullopt;
            // An unknown size adds an empty name instead of none. Both lists therefore stay the
            // same length, and one index serves for a size's ID and its name.
            group.names << (size ? size->Text("sizeName").trimmed() : QString());
        }
    }
}

int SizePositions::PositionCount() const
{
    // The first position at which no group has a size with a name ends the columns.
    int count = 0;
    for (const Group& group : m_groups)
        count = std::max(count, int(group.sizeIDs.size()));
    // Title still contains its separators when all names are empty, so they are removed before the
    // test. Groups S, M, L and 28, 30 give "S|28", "M|30" and "L|", hence three columns.
    for (int position = 0; position < count; ++position) {
        if (Title(position).remove(u'|').trimmed().isEmpty())
            return position;
    }
    return count;
}

QString SizePositions::Title(int position) const
{
    QStringList levels;
    // `value` returns an empty string past the end of a shorter group, so each title has one level
    // per group and a group's names stay on the same level in all columns.
    for (const Group& group : m_groups)
        levels << group.names.value(position);
    return levels.join(u'|');
}

int SizePositions::PositionOf(const QString& groupID, const QString& sizeID) const
{
    const QString group = Folded(groupID);
    for (const Group& each : m_groups) {
        if (Folded(each.key) != group)
            continue;
        const QString size = Folded(sizeID);
        for (int position = 0; position < int(each.sizeIDs.size()); ++position) {
            if (Folded(each.sizeIDs[position]) == size)
                return position;
        }
        // The keys of the groups are distinct once folded, so the search can stop at the first
        // group that matches.
        return -1;
    }
    return -1;
}

bool SizePositions::Holds(const QString& groupID) const
{
    const QString group = Folded(groupID);
    return std::ranges::any_of(m_groups, [&](const Group& each) { return Folded(each.key) == group; });
}

TfrmSPstInventroyDistribute::TfrmSPstInventroyDistribute(QWidget* owner)
    : TfrmAnalysisQuery(DistributionSpec(), owner, ScopeCheck::WarehouseOrOrganisation)
{
    // The grouping of this report is fixed, so no group buttons are set in this constructor.
    HideButtons({"spbTime", "spbGrphic", "spbGo"});
}

QString TfrmSPstInventroyDistribute::GroupByValue() const
{
    // FillGrid looks up its values by these field names and skips a field that the result lacks. A
    // field dropped here could leave its column blank.
    return QStringLiteral("year,seasonName,groupID,styleNo,purchasePrice,productName,sizeID,ColorName,warehouseName");
}

void TfrmSPstInventroyDistribute::FormShow()
{
    TfrmAnalysisQuery::FormShow();
    // Starts with the user's own warehouse as the scope of the query.
    ChooseRecord("warehouseID", Cache()->WareHouseName(), Cache()->WareHouseID());
    ChooseItem("warehouseType", 0);
    // The stock as it stands at the end of today, unless another day is asked for.
    if (auto* to = findChild<QLineEdit*>("edtdateTo"); to != nullptr && to->text().isEmpty())
        to->setText(QDate::currentDate().toString("yyyy-MM-dd"));

    TqxGrid& grid = *Grid();
    grid.SetColCount(1);
    // Titles only: one size column stands for however many a result will need. FillGrid rebuilds
    // all of these columns.
    const auto title = [&](const QString& text, ReportColumnFlags flags) {
        AddColumn(grid, {{}, 40, flags}).SetTitle(text);
    };
    AddColumn(grid, {{}, 30, {}}).SetTitle("年份");
    title("季节", {});
    title("款号", {});
    title("颜色", {});
    AddColumn(grid, {{}, 120, {}}).SetTitle("店铺/仓库");
    title("尺码", {});
    title("合计", Whole | Sum);
    title("总计", Whole | Sum);
}

void TfrmSPstInventroyDistribute::FillGrid()
{
    TqxGrid& grid = *Grid();
    grid.SetColCount(1);
    grid.SetUseMutiTitle(true);
    // The hidden first column takes the row's number. StyleTotals uses it to tell rows with goods
    // from the empty rows below them.
    AddColumn(grid, {{}, -1, {}});
    const auto fixed = [&](const QString& title, int width) { AddColumn(grid, {{}, width, {}}).SetTitle(title); };
    fixed("年份", 30);
    fixed("季节", 30);
    fixed("款号", 60);
    fixed("颜色", 40);
    fixed("店铺/仓库", 100);

    DataSet& result = GetDataSet();
    const bool hasResult = result.IsOpen();
    // A field that the result does not have reads as empty text, so a missing field leaves blanks
    // in the grid instead of stopping the fill.
    const auto text = [&result](const Row& record, const char* field) {
        return result.HasField(field) ? record.Text(field).trimmed() : QString();
    };

    // The size groups of the result, in the order of their keys.
    QStringList groupIDs;
    if (hasResult && result.HasField("groupID")) {
        for (const Row record : result.OrderedBy({{"groupID"}}))
            groupIDs << text(record, "groupID");
    }
    const SizePositions positions(groupIDs, Cache()->DataSets("TbsGroupSizes"), Cache()->DataSets("TbsSizes"));
    // Column 0, the hidden number and five fixed columns make the first size column 7. With three
    // size columns `m_endSize` is 10, which is the price; the row's total is 11 and the style's
    // total 12.
    m_firstSize = grid.ColCount();
    for (int position = 0; position < positions.PositionCount(); ++position) {
        TqxColumn& size = AddColumn(grid, {{}, kSizeWidth, Whole});
        size.SetTitle(positions.Title(position));
        size.SetIsMutiTitle(true);
    }
    m_endSize = grid.ColCount();
    const int priceCol = grid.ColCount();
    AddColumn(grid, {"purchasePrice", 40, ReportColumnFlag::Money}).SetTitle("价格");
    AddColumn(grid, {{}, 40, Whole | Sum}).SetTitle("合计");
    AddColumn(grid, {{}, 40, Whole}).SetTitle("总计");
    grid.SetHScoll(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FormResize();
    // The columns are complete at this point, so without a connection or a result the grid shows
    // its headings alone.
    if (!OnLine() || !hasResult)
        return;

    const WaitCursor wait;
    grid.Clear();
    QList<SortKey> order;
    // Sorting brings the records of one style, colour and warehouse together. The loop compares a
    // record only with the one before it, so unsorted records would spread one warehouse over
    // several rows.
    for (const char* field : {"styleNo", "colorName", "wareHouseName", "sizeID"}) {
        if (result.HasField(field))
            order.push_back({field});
    }
    QString style, color, warehouse;
    int row = 0;
    for (const Row record : result.OrderedBy(order)) {
        const QString recordWarehouse = text(record, "warehouseName");
        const QString recordColor = text(record, "ColorName");
        const QString recordStyle = text(record, "styleNo");
        // The goods of a size group beyond the table are left out whole, rather than shown without their sizes.
        if (!positions.Holds(text(record, "groupID")))
            continue;
        // The test for row 0 opens a row for the first record even when its three values are empty
        // and so equal the initial strings.
        if (row == 0 || recordWarehouse != warehouse || recordColor != color || recordStyle != style) {
            ++row;
            if (row > grid.LastDataRow())
                grid.SetRowCount(row + 3);
            grid.SetCells(kWarehouseCol, row, recordWarehouse);
            grid.SetCells(kRowNoCol, row, QString::number(row));
            warehouse = recordWarehouse;
            // Colour and style are written only where they change, so the rows that continue them
            // stay blank. A new style writes the colour again even if it is the same.
            if (row == 1 || recordColor != color || recordStyle != style) {
                grid.SetCells(kColorCol, row, recordColor);
                color = recordColor;
            }
            if (row == 1 || recordStyle != style) {
                grid.SetCells(kYearCol, row, text(record, "year"));
                grid.SetCells(kSeasonCol, row, text(record, "seasonName"));
                grid.SetCells(kStyleCol, row, recordStyle);
                grid.SetCells(priceCol, row, text(record, "purchasePrice"));
                // Assigned last, because the test for the colour above still has to see the style
                // of the preceding record.
                style = recordStyle;
            }
        }
        // A size outside its group's list, or beyond the table, has no column: it adds nothing.
        const int position = positions.PositionOf(text(record, "groupID"), text(record, "sizeID"));
        const int col = m_firstSize + position;
        if (position < 0 || col >= m_endSize)
            continue;
        // Adds to what the cell holds, so several records of one size in the same row are summed:
        // 3 in the cell and 2 in the record give 5.
        const qint64 qty = analysis::WholeOf(grid.Cells(col, row)) + analysis::WholeOf(text(record, "qty"));
        grid.SetCells(col, row, QString::number(qty));
    }
    // The totals follow a strict order: each row's total first, then the styles' totals, which add
    // those up, and the column sums at the end.
    for (int each = 1; each <= row; ++each)
        RowTotal(grid, each);
    grid.SetRowCount(row + 4);
    StyleTotals(grid);
    grid.RefreshSum();
    if (positions.Truncated())
        ShowHintMessage(QString("尺码组超过%1个或尺码组的尺码超过%2个，超出的部分没有显示")
                            .arg(SizePositions::kMostGroups)
                            .arg(SizePositions::kMostSizes));
}

void TfrmSPstInventroyDistribute::sgdInventorySetEditText(TqxGrid& grid, int, int row, const QString&)
{
    // The row's total must be renewed first, since StyleTotals sums the total cells and not the
    // sizes.
    RowTotal(grid, row);
    StyleTotals(grid);
}

void TfrmSPstInventroyDistribute::RowTotal(TqxGrid& grid, int row) const
{
    // The second test guards against a grid that has other columns than those FillGrid built, such
    // as the empty grid of FormShow, where the total's column may not exist.
    if (!grid.IsDataRow(row) || m_endSize + 1 >= grid.ColCount())
        return;
    qint64 total = 0;
    for (int col = m_firstSize; col < m_endSize; ++col)
        total += analysis::WholeOf(grid.Cells(col, row));
    grid.SetCells(m_endSize + 1, row, QString::number(total));
}

void TfrmSPstInventroyDistribute::StyleTotals(TqxGrid& grid) const
{
    const int rowTotal = m_endSize + 1;
    const int styleTotal = m_endSize + 2;
    if (styleTotal >= grid.ColCount())
        return;
    // The rows that hold a style, colour and warehouse: those numbered in column 1.
    int last = 0;
    // The rows are numbered without gaps, so the first row without a number ends the goods.
    while (grid.IsDataRow(last + 1) && !grid.Cells(kRowNoCol, last + 1).isEmpty())
        ++last;
    if (last == 0)
        return;
    QString current = grid.Cells(kStyleCol, 1);
    qint64 sum = 0;
    // A blank style cell continues the style above. Row totals 5, 3 and 4 under the styles A,
    // blank and B give a style total of 8 on row 2 and 4 on row 3, with row 1 left blank.
    for (int row = 1; row <= last; ++row) {
        // Clears an older total before the new ones are set. The total of a finished style goes to
        // the row above, which an earlier pass has already cleared, so it is not wiped again.
        grid.SetCells(styleTotal, row, {});
        const QString rowStyle = grid.Cells(kStyleCol, row);
        if (!rowStyle.isEmpty() && rowStyle != current) {
            grid.SetCells(styleTotal, row - 1, QString::number(sum));
            sum = 0;
            current = rowStyle;
        }
        if (!grid.Cells(rowTotal, row).isEmpty())
            sum += analysis::WholeOf(grid.Cells(rowTotal, row));
    }
    // No later style follows the last one to trigger its total, so it is written after the loop.
    grid.SetCells(styleTotal, last, QString::number(sum));
}

} // namespace pellora
