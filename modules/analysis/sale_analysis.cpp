// The sale analysis: its conditions, its columns by the result's fields, and the sales curve of a row.

#include "modules/analysis/sale_analysis.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMenu>
#include <QValueAxis>

namespace pellora {
namespace {

using enum ReportColumnFlag;

/// The groupings by year, gender and season, which have one label field only.
const QStringList kOneLabelGroupings = {"6", "7", "10"};

const ReportSpec& SaleAnalysisSpec()
{
    // Each pair in `parameters` ties a parameter of the call to a condition of another name, such
    // as `@dateRange` to `cstDate`. With `columnsOnShow` off, FormShow lays out the titles of the
    // empty grid itself.
    static const ReportSpec spec{
        .className = "TfrmSPanSaleAnalysis",
        .call = "SPanSaleAnalysis  @aspID,@dateStarted,@dateTo,@empID,@customerID,@orgID,@orgTypeID,@styleID,@classID,"
                "@groupID,@ingredientID,@brandID,@sizeID,@colorID,@year,@clothCode,@season,@saleType,@dateRange,"
                "@groupBy,@messageNo",
        .conditions =
            [] {
                std::vector<FieldSpec> conditions = analysis::AnalysisConditions(
                    {"dateStarted", "dateTo", "orgID", "orgTypeID", "empID", "vipID", "styleID", "classID", "groupID",
                     "brandID", "ingredientID", "sizeID", "colorID", "year", "clothCode", "seasonID"});
                // FormShow picks the starting entries of these lists by position, so reordering
                // one changes what the window opens with.
                conditions.push_back(analysis::AnalysisList("cstType", "零售,批发,所有"));
                conditions.push_back(analysis::AnalysisList("cstDate", "每日,每周,月度,季度,年度"));
                // The order matters to kOneLabelGroupings as well: counted from 0, year is entry
                // 6, gender 7 and season 10. An entry inserted before them would shift those
                // numbers and give a result the wrong count of label columns.
                conditions.push_back(analysis::AnalysisList(
                    "cstGroupBy", "货品,款式,类别,组别,品牌,成分,年份,性别,颜色,尺码,季节,机构,员工,客户"));
                return conditions;
            }(),
        .parameters = {{"@customerID", "vipID"},
                       {"@season", "seasonID"},
                       {"@saleType", "cstType"},
                       {"@dateRange", "cstDate"},
                       {"@groupBy", "cstGroupBy"}},
        .chartButton = true,
        .gridStyle = {gsColorRow, gsTitleSort},
        .hScroll = true,
        .columnsOnShow = false,
    };
    return spec;
}

} // namespace

TfrmSPanSaleAnalysis::TfrmSPanSaleAnalysis(QWidget* owner) : TfrmAnalysisQuery(SaleAnalysisSpec(), owner) {}

void TfrmSPanSaleAnalysis::Init()
{
    TfrmAnalysisQuery::Init();
    PopChart().addSeparator()->setObjectName("N4");
    QAction* curve = PopChart().addAction("销售曲线");
    curve->setObjectName("N5");
    connect(curve, &QAction::triggered, this, [this] { Guarded([&] { N5Click(); }); });
}

bool TfrmSPanSaleAnalysis::OneLabel() const
{
    // Reads the key stored by FillGrid, so the chart counts the labels of the grid on show and not
    // those of a choice made in the list since.
    return kOneLabelGroupings.contains(m_groupKey);
}

void TfrmSPanSaleAnalysis::FillGrid()
{
    // The fields are told apart by position alone. With two labels and nine fields, fields 0 and 1
    // are labels, 2 to 5 the periods, 6 the total quantity, 7 the amount and 8 the profit.
    const DataSet& result = GetDataSet();
    if (!result.IsOpen())
        return;
    m_groupKey = ParameterValue("groupBy");
    TqxGrid& grid = *Grid();
    grid.SetColCount(1);
    const QList<Field>& fields = result.Fields();
    const int count = int(fields.size());
    const int labels = OneLabel() ? 1 : 2;
    // A field without a description is titled with its own name.
    const auto caption = [this](const QString& field) {
        const QString text = Cache()->GetFieldDesc(field);
        return text.isEmpty() ? field : text;
    };
    const auto add = [&](int field, int width, ReportColumnFlags flags, const QString& title) {
        TqxColumn& column = AddColumn(grid, {fields[field].name, width, flags});
        column.SetTitle(title);
        return &column;
    };
    // A result shorter than its labels and three totals has the fields it has, each in its place.
    for (int field = 0; field < std::min(labels, count); ++field)
        add(field, 140, field == 0 ? Count : ReportColumnFlags(), caption(fields[field].name));
    SetXField(count > 0 ? fields[0].name : QString());
    // The bound leaves the last three fields to the totals. Period columns are titled with the
    // plain field name, which is the period itself, and not with a description from the cache.
    for (int field = labels; field <= count - 4; ++field)
        add(field, 70, Whole | Sum, fields[field].name);
    // The maximum keeps a short result from showing a label again as a total. With two labels and
    // four fields, count - 3 is 1, but the totals start at 2, and fields 2 and 3 become quantity
    // and amount.
    const int totals = std::max(labels, count - 3);
    // Cleared first, so that a result without totals does not keep the value field of the query
    // before it; CreateLineChart tests for the empty name.
    SetYField({});
    if (totals < count) {
        add(totals, 70, Whole | Sum, caption(fields[totals].name));
        SetYField(fields[totals].name);
    }
    if (totals + 1 < count)
        add(totals + 1, 70, ReportColumnFlag::Money | Sum, caption(fields[totals + 1].name));
    // For other users the profit column is never created, so the grid has no column that could
    // show it.
    if (totals + 2 < count && Cache()->IsAdmin())
        add(totals + 2, 70, ReportColumnFlag::Money | Sum, caption(fields[totals + 2].name));

    // The data set is bound after the columns are defined, then the rows are read, and the sums
    // come last because they need the rows.
    grid.SetDataSet(&GetDataSet());
    grid.RefreshData();
    grid.RefreshSum();
    grid.SetHScoll(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FormResize();
    grid.SetGridStyle({gsColorRow, gsTitleSort});
}

void TfrmSPanSaleAnalysis::CreateLineChart()
{
    // The base builds the chart and its series; this method adds the points and its own axes to
    // the first series, and leaves the chart as it is when that series is not a line.
    TfrmAnalysisQuery::CreateLineChart();
    QChartView* view = Chart();
    if (view == nullptr || view->chart()->series().isEmpty())
        return;
    auto* series = qobject_cast<QLineSeries*>(view->chart()->series().constFirst());
    if (series == nullptr)
        return;
    const TqxGrid& grid = *Grid();
    const int row = grid.Row();
    // Grid columns count from 1, so the first period comes right after one label in column 2, or
    // after two labels in column 3.
    const int first = OneLabel() ? 2 : 3;
    // The total's column ends the range of the periods. Without a total it is -1, the loop below
    // does not run and the line stays empty.
    const int totals = YField().isEmpty() ? -1 : grid.ColumnIndex(YField());
    auto* periods = new QCategoryAxis(view->chart());
    // Puts each label under its point; by default a category's label stands in the middle of its
    // interval.
    periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    periods->setLabelsFont(font());
    qint64 highest = 0;
    int k = 0;
    if (grid.IsDataRow(row)) {
        // Points are 10 apart. With two labels and four periods the total is column 7, so columns
        // 3 to 6 give points at 10, 20, 30 and 40, and the axis set below runs from 0 to 50.
        for (int col = first; col < totals; ++col) {
            ++k;
            const qint64 qty = analysis::WholeOf(grid.Cells(col, row));
            series->append(10.0 * k, double(qty));
            periods->append(grid.Columns(col)->FieldName(), 10.0 * k);
            highest = std::max(highest, qty);
        }
    }
    series->setPointsVisible(true);
    series->setPointLabelsVisible(true);
    series->setPointLabelsFormat("@yPoint");
    series->setPointLabelsColor(series->color());
    series->setPointLabelsClipping(false);
    view->chart()->setTitle(grid.IsDataRow(row) ? grid.Cells(1, row) : QString());
    periods->setRange(0, 10.0 * (k + 1));
    // An axis has to belong to the chart before a series can be attached to it, so addAxis
    // precedes attachAxis here and for the quantities.
    view->chart()->addAxis(periods, Qt::AlignBottom);
    series->attachAxis(periods);
    auto* quantities = new QValueAxis(view->chart());
    quantities->setLabelFormat("%d");
    // Leaves about a tenth of room above the highest point: 200 gives 200 + 20 + 1 = 221, which
    // applyNiceNumbers then rounds. With no points the range is 0 to 1, never empty.
    quantities->setRange(0, std::max<qint64>(1, highest + highest / 10 + 1));
    quantities->applyNiceNumbers();
    view->chart()->addAxis(quantities, Qt::AlignLeft);
    series->attachAxis(quantities);
}

void TfrmSPanSaleAnalysis::N5Click()
{
    CreateLineChart();
    BringToFront(*Chart());
}

void TfrmSPanSaleAnalysis::FormShow()
{
    TfrmAnalysisQuery::FormShow();
    // Entries are chosen by position from 0: retail, weekly and goods in the lists of
    // SaleAnalysisSpec.
    ChooseItem("cstType", 0);
    ChooseItem("cstDate", 1);
    ChooseItem("cstGroupBy", 0);
    TqxGrid& grid = *Grid();
    grid.SetColCount(1);
    // These columns have no field and only carry titles. FillGrid sets the column count back to 1
    // before it builds the real ones, so none of them remains beside a result.
    const auto title = [&](const QString& text, int width, ReportColumnFlags flags) {
        AddColumn(grid, {{}, width, flags}).SetTitle(text);
    };
    title("货品编号", 120, Count);
    title("货品名称", 180, {});
    // One date column stands where a result has a column for each period.
    title("日期", 90, {});
    title("数量总计", 100, {});
    title("金额总计", 100, {});
    if (Cache()->IsAdmin())
        title("利润总计", 100, {});
}

} // namespace pellora
