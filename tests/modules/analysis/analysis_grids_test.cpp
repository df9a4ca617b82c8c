// What each analysis makes of a result: results made by hand in the shape its procedure returns, shown through the
// window's own grid, with the chain's cached tables behind the titles and the matrix.

#include "controls/quantities/qty_edit.h"
#include "tests/modules/analysis/analysis_fixture.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMenu>

#include <set>

namespace pellora {
namespace {

using GridsTest = AnalysisTest;

// Each pass renders a hand-made result under another grouping and checks which fields reach the
// grid. The decoys matter as much as the fields that are kept: the leading "qty", "Qty2" and
// "quantity" must all be missing from the columns.
TEST_F(GridsTest, InOutShowsTheGroupingAndThenEveryQuantityFieldAfterTheFirst)
{
    TfrmReport& report = OpenReport("J01");
    EXPECT_EQ(Edit("warehouseType").text(), "下属仓库");
    EXPECT_EQ(Fields(*report.Grid()),
              QStringList({"year", "clothCode", "seasonName", "styleName", "productName", "className", "groupName"}));
    EXPECT_TRUE(report.Button("spbGrphic").isHidden());

    // The fields in grouping and the values in labels pair up by position, so both lists of a case
    // need the same length; otherwise the later quantities slide under the wrong fields.
    struct Case {
        const char* button;
        QStringList grouping;
        QStringList labels;
    };
    for (const Case& each :
         {Case{"radByStyle", {"styleNo", "styleName"}, {"S1", "衬衫"}}, Case{"radByYear", {"year"}, {"2026"}},
          Case{"radByWarehouse", {"warehouseNo", "warehouseName"}, {"W1", "1号仓"}}}) {
        SCOPED_TRACE(each.button);
        Group(each.button);
        // The first field is the grouping's whatever its name; only "qty" in that exact case makes a quantity.
        const QStringList quantities = {"qty", "qtyBegin", "Qty2", "quantity", "qtyEnd"};
        // Puts "qty" in front of the grouping and the remaining quantities behind it. By style
        // this gives qty, styleNo, styleName, qtyBegin, Qty2, quantity, qtyEnd, of which the grid
        // keeps styleNo, styleName, qtyBegin and qtyEnd.
        const QStringList fields = QStringList{"qty"} + each.grouping + quantities.mid(1);
        // Follows the order of the fields above. The 9 belongs to the leading "qty", and 7 and 8
        // to "Qty2" and "quantity", so a decoy that slipped in would show a figure of its own.
        const auto record = [&](const QString& begin, const QString& end) {
            return QStringList{"9"} + each.labels + QStringList({begin, "7", "8", end});
        };
        Show(report, Result(fields, {record("3", "5"), record("-1", "2")}));
        const TqxGrid& grid = *report.Grid();
        EXPECT_EQ(Fields(grid), each.grouping + QStringList({"qtyBegin", "qtyEnd"}));
        EXPECT_TRUE(grid.Columns(1)->CountOn());
        // The column is looked up because the grouping takes two columns or one. The two totals
        // are 3 + (-1) = 2 at the beginning and 5 + 2 = 7 at the end, so a negative quantity is
        // subtracted.
        const int begin = grid.ColumnIndex("qtyBegin");
        EXPECT_EQ(Total(grid, begin), "2");
        EXPECT_EQ(Total(grid, begin + 1), "7");
        EXPECT_TRUE(grid.GridStyle().Contains(gsTitleSort));
        EXPECT_TRUE(grid.HScoll());
    }
}

/// A style of the chain with products in two colours and two sizes, and the keys of those.
struct MatrixStyle {
    QString style, color1, color2, size1, size2;
};

// Collects the distinct colour and size pairs of each style and returns the first style, in key
// order, that has the three combinations the matrix test needs. Only the two lowest colour keys
// and the two lowest size keys of a style are tried, so a style that would qualify through its
// other keys is passed over.
MatrixStyle StyleWithTwoColoursAndSizes(TfrmCache& cache)
{
    // Read without the table's filter, so that the choice doesn't depend on what a window has
    // narrowed the shared table to.
    const DataSet products = cache.DataSets("TbsProducts")->Unfiltered();
    std::map<QString, std::set<std::pair<QString, QString>>> cells;
    for (const Row product : products)
        cells[product.Text("styleID")].insert({product.Text("colorID"), product.Text("sizeID")});
    for (const auto& [style, keys] : cells) {
        std::set<QString> colors, sizes;
        for (const auto& [color, size] : keys) {
            colors.insert(color);
            sizes.insert(size);
        }
        // This must come before the second elements are read below: std::next on a set of one
        // yields its end, which can't be dereferenced.
        if (colors.size() < 2 || sizes.size() < 2)
            continue;
        const QString c1 = *colors.begin(), c2 = *std::next(colors.begin());
        const QString s1 = *sizes.begin(), s2 = *std::next(sizes.begin());
        // The fourth combination, second colour with second size, isn't asked for because the test
        // never stocks it.
        if (keys.contains({c1, s1}) && keys.contains({c1, s2}) && keys.contains({c2, s1}))
            return {style, c1, c2, s1, s2};
    }
    // Five empty strings when no style qualifies; the caller tells this by the empty style and
    // stops there.
    return {};
}

// Three things are checked on one result: adjacent records of a style become one row, the text
// columns of that row come from the run's first record, and the matrix opened from a row holds
// only that run's quantities by colour and size.
TEST_F(GridsTest, StockByStyleFoldsEachRunOfAStyleAndItsMatrixSumsTheWarehouses)
{
    TfrmReport& report = OpenReport("J02", "liwei");
    EXPECT_TRUE(report.Button("spbTime").isHidden());
    EXPECT_FALSE(Edit("warehouseID").text().isEmpty());
    EXPECT_EQ(Edit("warehouseType").text(), "当前仓库");
    const MatrixStyle a = StyleWithTwoColoursAndSizes(*m_cache);
    // Without a suitable style the records below would carry empty keys and the expectations would
    // prove nothing.
    ASSERT_FALSE(a.style.isEmpty());

    Group("radByStyle");
    const QStringList fields = {"styleID",    "sizeID",    "colorID",   "styleNo",   "styleName",     "year",
                                "seasonName", "clothCode", "className", "groupName", "warehouseName", "qty"};
    // Takes its arguments in reading order and returns the values in the order of the fields
    // above. Size stands before colour in both, and the style number is made from the key, so it
    // differs whenever the style does.
    const auto record = [&](const QString& style, const QString& size, const QString& color, const QString& year,
                            const QString& warehouse, const QString& qty) {
        return QStringList{style, size, color, style + "号", "款", year, "春", "布", "类", "组", warehouse, qty};
    };
    // The first four records are one run of the style: 2 + 3 + 4 + 1 = 10. Another style with 5
    // interrupts it, and the same style then returns with 7. That last record must stay a row of
    // its own, which shows that rows are folded by adjacency and not gathered by key over the
    // whole result.
    Show(report, Result(fields, {
                                    record(a.style, a.size1, a.color1, "2025", "1号仓", "2"),
                                    record(a.style, a.size2, a.color1, "2026", "1号仓", "3"),
                                    record(a.style, a.size1, a.color1, "2026", "2号仓", "4"),
                                    record(a.style, a.size1, a.color2, "2026", "2号仓", "1"),
                                    record("other-style", a.size1, a.color1, "2024", "1号仓", "5"),
                                    record(a.style, a.size1, a.color1, "2023", "2号仓", "7"),
                                }));
    TqxGrid& grid = *report.Grid();
    // The style's key leads column 1, whence its matrix opens; no colour in column 2 narrows it.
    EXPECT_EQ(Fields(grid).mid(0, 4), QStringList({"styleID", "sizeID", "colorID", "styleNo"}));
    EXPECT_EQ(grid.Columns(1)->Width(), -1);
    EXPECT_EQ(Column(grid, "styleID"), QStringList({a.style, "other-style", a.style}));
    EXPECT_EQ(Column(grid, "qty"), QStringList({"10", "5", "7"}));
    // Years 2025 and 2026 both occur in the first run; the row shows 2025, the value of its first
    // record. The colours and warehouses below follow the same rule.
    EXPECT_EQ(Column(grid, "year"), QStringList({"2025", "2024", "2023"}));
    EXPECT_EQ(Column(grid, "colorID"), QStringList({a.color1, a.color1, a.color1}));
    EXPECT_EQ(Column(grid, "warehouseName"), QStringList({"1号仓", "1号仓", "2号仓"}));
    const int qtyCol = grid.ColumnIndex("qty");
    // The folded rows add up to 10 + 5 + 7 = 22, the same as the six records, so folding loses and
    // doubles nothing.
    EXPECT_EQ(Total(grid, qtyCol), "22");
    EXPECT_EQ(grid.Columns(qtyCol)->ColumnType(), ctQty);
    EXPECT_EQ(grid.Columns(grid.ColumnIndex("styleNo"))->Title(), m_cache->GetFieldDesc("styleNo"));

    // Opens the quantity matrix of a grid row as a user would, through the cell's pop-up button,
    // and returns its cells by colour and size. The row is made current first, and the check on it
    // guards against reading the matrix of another row.
    const auto matrix = [&](int row) {
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(qtyCol, row);
        EXPECT_EQ(grid.Row(), row);
        grid.PopupButton()->click();
        // Lets the pending events run, so that the editor is on screen before the search for
        // visible ones below.
        QApplication::processEvents();
        std::map<std::pair<QString, QString>, QString> cells;
        for (TqxQtyEdit* editor : report.findChildren<TqxQtyEdit*>()) {
            // Editors that are not on display may still be children of the report, and their cells
            // must not be mixed with those of the row just opened.
            if (!editor->isVisible())
                continue;
            EXPECT_TRUE(editor->ReadOnly());
            // Assigns and does not add. Were the editor to list a colour and size once per
            // warehouse, the last figure would win and the comparison would fail, so the sum has
            // to come from the window.
            for (const TQtyCell& cell : editor->Quantities())
                cells[{cell.colorID, cell.sizeID}] = cell.qty;
            // Closed so that the next call doesn't find this editor still visible and merge its
            // cells.
            editor->close();
        }
        return cells;
    };
    using Cells = std::map<std::pair<QString, QString>, QString>;
    // The first colour and size is held in both warehouses, 2 and 4, which makes 6; the other two
    // combinations occur once each. The 7 of the later run is not among them.
    EXPECT_EQ(matrix(1), (Cells{{{a.color1, a.size1}, "6"}, {{a.color1, a.size2}, "3"}, {{a.color2, a.size1}, "1"}}));
    // Row 3 is the style's second run, so its matrix holds the 7 alone although row 1 has the same
    // style.
    EXPECT_EQ(matrix(3), (Cells{{{a.color1, a.size1}, "7"}}));
    Grab("J02-style");
}

// Counterpart of the folding test: here the result's fields appear unchanged and in order, no
// records are merged, and the chart takes its label from the name and not from the number beside
// it.
TEST_F(GridsTest, StockByAnyOtherGroupingIsBoundAsItComesWithItsChartLabel)
{
    TfrmReport& report = OpenReport("J02", "liwei");
    Group("radByClass");
    Show(report, Result({"classNo", "className", "warehouseName", "qty"},
                        {{"C1", "上衣", "1号仓", "4"}, {"C2", "裤装", "1号仓", "6"}}));
    const TqxGrid& grid = *report.Grid();
    EXPECT_EQ(Fields(grid), QStringList({"classNo", "className", "warehouseName", "qty"}));
    EXPECT_EQ(report.XField(), "className");
    EXPECT_EQ(report.YField(), "qty");
    // Column 4 is the quantity: 4 + 6 = 10.
    EXPECT_EQ(Total(grid, 4), "10");
    EXPECT_TRUE(grid.GridStyle().Contains(gsTitleSort));
}

// Runs the same report for an administrator and for another user, and for groupings with two
// leading fields and with one. It checks the titles, the totals and the curve drawn from the
// period columns, which are known only once the result is there.
TEST_F(GridsTest, SaleAnalysisColumnsFollowTheResultAndTheProfitIsForAdministrators)
{
    // Two fields naming the goods, three periods, then the three totals. The periods are told by
    // their place between these groups, and the expected curve relies on there being exactly
    // three.
    const QStringList byGoods = {"productNo", "productName", "2026-01", "2026-02",
                                 "2026-03",   "qty",         "amount",  "profit"};
    // The quantity equals the sum of the periods: 4 + 0 + 6 = 10 and 1 + 2 + 3 = 6. The empty
    // February of the first product is there for the curve, which must show it as 0 and not skip
    // it.
    const std::vector<QStringList> goods = {{"P1", "衬衫", "4", "", "6", "10", "100.5", "20"},
                                            {"P2", "西裤", "1", "2", "3", "6", "60", "-5"}};
    struct Case {
        const char* user;
        int grouping;
        QStringList fields;
        std::vector<QStringList> records;
        QStringList titles;
    };
    // Taken from the cache, as the expected titles are the chain's own field descriptions; period
    // columns keep their field name as title.
    const QString qty = m_cache->GetFieldDesc("qty"), amount = m_cache->GetFieldDesc("amount");
    const QString profit = m_cache->GetFieldDesc("profit");
    const QString product = m_cache->GetFieldDesc("productNo"), name = m_cache->GetFieldDesc("productName");
    // The second case gets the same records as the first, profit included, so that its missing
    // last title shows the window leaving the column out and not the data lacking it.
    for (const Case& each : {
             Case{"Public", 0, byGoods, goods, {product, name, "2026-01", "2026-02", "2026-03", qty, amount, profit}},
             Case{"huangli", 0, byGoods, goods, {product, name, "2026-01", "2026-02", "2026-03", qty, amount}},
             Case{"Public",
                  6,
                  {"year", "W01", "W02", "qty", "amount", "profit"},
                  {{"2026", "4", "", "4", "40", "8"}},
                  {m_cache->GetFieldDesc("year"), "W01", "W02", qty, amount, profit}},
         }) {
        SCOPED_TRACE(std::string(each.user) + " " + std::to_string(each.grouping));
        TfrmReport& report = OpenReport("J04", each.user);
        EXPECT_EQ(Edit("cstDate").text(), "每周");
        // The column set already depends on the user before anything is queried: the last one is
        // the profit total for Public and the amount total otherwise.
        EXPECT_EQ(Titles(*report.Grid()).last(), QString(each.user) == "Public" ? "利润总计" : "金额总计");
        Choose("cstGroupBy", each.grouping);
        Show(report, Result(each.fields, each.records));
        TqxGrid& grid = *report.Grid();
        EXPECT_EQ(Titles(grid), each.titles);
        EXPECT_EQ(report.XField(), each.fields[0]);
        EXPECT_EQ(report.YField(), "qty");
        EXPECT_TRUE(grid.Columns(1)->CountOn());
        // Grouping 6 has the year as its only leading field, so its periods start in column 2;
        // grouping 0 has number and name before them and starts in column 3.
        const int periodCol = each.grouping == 6 ? 2 : 3;
        EXPECT_TRUE(grid.Columns(periodCol)->IsInteger());
        EXPECT_TRUE(grid.Columns(grid.ColumnIndex("amount"))->IsCurrency());
        // For the goods 10 + 6 = 16; for grouping 6 the single record's 4.
        EXPECT_EQ(Total(grid, grid.ColumnIndex("qty")), each.grouping == 6 ? "4" : "16");

        // The curve of the current row: a point for every period, the last included, and an empty one at 0.
        grid.setFocus(Qt::MouseFocusReason);
        // The curve is drawn for the current row, so the first record is made current before the
        // menu action is triggered.
        grid.FocusCellEdit(1, 1);
        report.PopChart().findChild<QAction*>("N5")->trigger();
        ASSERT_NE(report.Chart(), nullptr);
        EXPECT_TRUE(report.ChartInFront());
        const auto* series = qobject_cast<QLineSeries*>(report.Chart()->chart()->series().constFirst());
        ASSERT_NE(series, nullptr);
        // Points stand 10 apart, the first at 10. The first record of either kind begins with 4
        // and an empty period, giving (10, 4) and (20, 0); only the goods have a third period,
        // whose 6 gives (30, 6).
        QList<QPointF> expected = {{10, 4}, {20, 0}};
        if (each.grouping != 6)
            expected << QPointF(30, 6);
        EXPECT_EQ(series->points(), expected);
        const auto axes = report.Chart()->chart()->axes(Qt::Horizontal);
        // A single horizontal axis is required, since the labels are read from the first one
        // alone.
        ASSERT_EQ(axes.size(), 1);
        auto* periods = qobject_cast<QCategoryAxis*>(axes.constFirst());
        ASSERT_NE(periods, nullptr);
        // Grid columns count from 1 and the field list from 0, hence the minus one. For the goods
        // this takes three names from index 2, "2026-01" to "2026-03"; for grouping 6 two names
        // from index 1, "W01" and "W02".
        EXPECT_EQ(periods->categoriesLabels(), each.fields.mid(periodCol - 1, expected.size()));
        if (each.grouping == 0)
            Grab(QString("J04-curve-") + each.user);
        // The window is closed before the next case opens its own for another user. The references
        // to the report and its grid are dead from here on.
        m_window.reset();
    }
}

// The result goes straight from the names to the totals. The curve must still be created, with an
// empty series, and must not take the quantity or the amount for a period.
TEST_F(GridsTest, SaleAnalysisWithoutPeriodsDrawsNoPoints)
{
    TfrmReport& report = OpenReport("J04");
    Show(report, Result({"productNo", "productName", "qty", "amount", "profit"}, {{"P1", "衬衫", "3", "30", "6"}}));
    report.Grid()->FocusCellEdit(1, 1);
    report.PopChart().findChild<QAction*>("N5")->trigger();
    const auto* series = qobject_cast<QLineSeries*>(report.Chart()->chart()->series().constFirst());
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->points().isEmpty());
}

/// Size groups of the test's own in the client's copy of the cached tables: the group's key, its sizes' keys and
/// names, listed in the reverse of their order in the group.
void AddSizeGroup(TfrmCache& cache, const QString& group, const QStringList& names)
{
    // A reference into the cache and not a copy: the records appended here are what a report
    // opened on the same cache looks up.
    DataSet& sizes = *cache.DataSets("TbsSizes");
    DataSet& members = *cache.DataSets("TbsGroupSizes");
    // Counts down to 0 with a signed index, so an empty list adds nothing. Because the records go
    // in backwards, size columns in the right order can only come from orderBy.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString size = group + "-" + QString::number(i);
        // The key is the group and the position counted from 0, such as "G8-7" for the eighth size
        // of G8. Stock builds the same key, so the two must change together.
        sizes.AppendRecord({{"sizeID", size}, {"sizeNo", size}, {"sizeName", names[i]}, {"orderBy", int(i)}});
        members.AppendRecord({{"groupSizeID", size}, {"groupID", group}, {"sizeID", size}, {"orderBy", int(i + 1)}});
    }
}

// The order is shared with Stock, which returns its values by position. The test of a missing size
// also relies on it, as it overwrites index 6, the sizeID.
const QStringList kDistributionFields = {"year",        "seasonName", "groupID",   "styleNo",       "purchasePrice",
                                         "productName", "sizeID",     "ColorName", "warehouseName", "qty"};

// Position is the size's place in its group counted from 0, so 7 in G8 means "42". It must be one
// that AddSizeGroup created, or the size isn't found.
QStringList Stock(const QString& style, const QString& group, int position, const QString& color,
                  const QString& warehouse, const QString& qty)
{
    return {"2026", "春夏",    group, style, "88.5", style + color, group + "-" + QString::number(position),
            color,  warehouse, qty};
}

// Two size groups of different length share the same columns, and the records arrive out of order.
// The grid must sort them, merge those that differ only in size into one row, blank repeated
// labels and put the style's total on its last row.
TEST_F(GridsTest, DistributionSharesSizeColumnsByPositionAndTotalsEachRowAndStyle)
{
    // Five sizes against eight: positions 0 to 4 carry two names, such as "XS|35", and positions 5
    // to 7 only the longer group's, with an empty first part as in "|40".
    AddSizeGroup(*m_cache, "G5", {"XS", "S", "M", "L", "XL"});
    AddSizeGroup(*m_cache, "G8", {"35", "36", "37", "38", "39", "40", "41", "42"});
    TfrmReport& report = OpenReport("J03", "liwei");
    for (const char* hidden : {"spbTime", "spbGrphic", "spbGo"})
        EXPECT_TRUE(report.Button(hidden).isHidden()) << hidden;
    EXPECT_EQ(Titles(*report.Grid()),
              QStringList({"年份", "季节", "款号", "颜色", "店铺/仓库", "尺码", "合计", "总计"}));

    // A record of 9 whose size is in no table. It must add neither a row nor a quantity: style B
    // still totals 1 + 5 = 6.
    QStringList missing = Stock("B", "G8", 0, "红", "1号仓", "9");
    missing[6] = "no-such-size";
    Show(report, Result(kDistributionFields, {
                                                 Stock("B", "G8", 7, "红", "1号仓", "5"),
                                                 Stock("A", "G5", 2, "红", "1号仓", "2"),
                                                 Stock("A", "G5", 0, "红", "2号仓", "4"),
                                                 Stock("A", "G5", 4, "蓝", "1号仓", "3"),
                                                 Stock("A", "G5", 0, "红", "1号仓", "1"),
                                                 Stock("B", "G8", 0, "红", "1号仓", "1"),
                                                 missing,
                                             }));
    const TqxGrid& grid = *report.Grid();
    EXPECT_TRUE(grid.UseMutiTitle());
    EXPECT_EQ(Titles(grid), QStringList({"", "年份", "季节", "款号", "颜色", "店铺/仓库", "XS|35", "S|36", "M|37",
                                         "L|38", "XL|39", "|40", "|41", "|42", "价格", "合计", "总计"}));
    EXPECT_EQ(grid.Columns(1)->Width(), -1);
    // Starts at column 2, past the leading column of width -1, and runs to the style total in the
    // last one.
    const auto row = [&](int r) {
        QStringList cells;
        for (int col = 2; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, r);
        return cells;
    };
    // year, season, style, colour, warehouse, the eight sizes, price, row total, style total.
    EXPECT_EQ(row(1),
              QStringList({"2026", "春夏", "A", "红", "1号仓", "1", "", "2", "", "", "", "", "", "88.5", "3", ""}));
    // Everything equal to the row above is left blank, the price too, so only the warehouse shows.
    // The size quantity and the row total are written on each row.
    EXPECT_EQ(row(2), QStringList({"", "", "", "", "2号仓", "4", "", "", "", "", "", "", "", "", "4", ""}));
    // The colour changes and is shown again while the style stays blank. As the last row of style
    // A it carries the style's total: 3 + 4 + 3 = 10.
    EXPECT_EQ(row(3), QStringList({"", "", "", "蓝", "1号仓", "", "", "", "", "3", "", "", "", "", "3", "10"}));
    EXPECT_EQ(row(4),
              QStringList({"2026", "春夏", "B", "红", "1号仓", "1", "", "", "", "", "", "", "5", "88.5", "6", "6"}));
    // No fifth row: five of the records for styles A and B fold into three rows and one, and the
    // unknown size makes none.
    EXPECT_TRUE(grid.Cells(1, 5).isEmpty());
    // The last column but one is the row total: 3 + 4 + 3 + 6 = 16, without the 9 of the unknown
    // size.
    EXPECT_EQ(Total(grid, grid.ColCount() - 2), "16");
    Grab("J03");
}

// One group of 53 sizes against a limit of fifty columns, with stock in the first size and in the
// last.
TEST_F(GridsTest, DistributionLeavesOutSizesBeyondTheTableAndSaysSo)
{
    QStringList names;
    for (int i = 1; i <= 53; ++i)
        names << QString::number(i);
    AddSizeGroup(*m_cache, "G53", names);
    TfrmReport& report = OpenReport("J03", "liwei");
    // Has to exist before Show, because the notice comes up while the result is being shown.
    MessageBoxAnswerer answers;
    Show(report, Result(kDistributionFields,
                        {Stock("A", "G53", 0, "红", "1号仓", "2"), Stock("A", "G53", 52, "红", "1号仓", "7")}));
    const TqxGrid& grid = *report.Grid();
    // Fifty sizes, then price and the two totals; the 53rd size is not counted into the row.
    EXPECT_EQ(grid.ColCount(), 7 + 50 + 3);
    EXPECT_EQ(grid.Columns(56)->Title(), "50");
    // Only the 2 of the first size. The 7 at position 52 has no column, and counting it would give
    // a total that the visible cells don't add up to.
    EXPECT_EQ(grid.Cells(grid.ColCount() - 2, 1), "2");
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().constFirst().contains("50")) << answers.Texts().constFirst().toStdString();
}

// Here the limit is on the number of size groups: 51 groups with one size each need just one
// column, but only fifty of them fit into its title.
TEST_F(GridsTest, DistributionLeavesOutTheGoodsOfSizeGroupsBeyondTheTable)
{
    std::vector<QStringList> records;
    for (int group = 1; group <= 51; ++group) {
        // Padded to two digits, "G01" to "G51", so that sorting the keys as text keeps their
        // numeric order and the group left out is the last.
        const QString key = QString("G%1").arg(group, 2, 10, QChar('0'));
        AddSizeGroup(*m_cache, key, {"F"});
        records.push_back(Stock("S" + key, key, 0, "红", "1号仓", "1"));
    }
    TfrmReport& report = OpenReport("J03", "liwei");
    MessageBoxAnswerer answers;
    Show(report, Result(kDistributionFields, records));
    const TqxGrid& grid = *report.Grid();
    // One column for position 0, whose title joins the fifty names with bars although all are "F";
    // equal names are not merged.
    EXPECT_EQ(grid.Columns(7)->Title(), QStringList(50, "F").join('|'));
    EXPECT_EQ(Column(grid, 4).size(), 50);
    // Style "SG51" is dropped together with its group, so fifty rows of one piece remain and the
    // total below is 50.
    EXPECT_EQ(Column(grid, 4).last(), "SG50");
    EXPECT_EQ(Total(grid, grid.ColCount() - 2), "50");
    EXPECT_EQ(answers.Texts().size(), 1);
}

// No records means no sizes in use, so the price follows directly on the warehouse and the first
// data row is empty.
TEST_F(GridsTest, DistributionOfAnEmptyResultShowsItsColumnsAlone)
{
    TfrmReport& report = OpenReport("J03", "liwei");
    Show(report, Result(kDistributionFields, {}));
    const TqxGrid& grid = *report.Grid();
    EXPECT_EQ(Titles(grid), QStringList({"", "年份", "季节", "款号", "颜色", "店铺/仓库", "价格", "合计", "总计"}));
    EXPECT_TRUE(grid.Cells(1, 1).isEmpty());
}

// Covers the column the window adds itself, purchases less sales, along with the titles of the
// organisation columns, which are looked up from the number in the field name.
TEST_F(GridsTest, PurchaseSaleTitlesOrganisationsAndLeavesBoughtLessSold)
{
    const DataSet organisations = m_cache->DataSets("TbsOrganizations")->Unfiltered();
    ASSERT_GT(organisations.RecordCount(), 0);
    const QString orgNo = organisations.At(0).Text("orgNo"), orgName = organisations.At(0).Text("orgName");
    TfrmReport& report = OpenReport("J05");
    // Another window has narrowed the shared table: the titles are found all the same, and its filter stays.
    m_cache->DataSets("TbsOrganizations")->SetFilter("orgNo='no-such-organisation'");
    EXPECT_EQ(Edit("cstType").text(), "所有");
    EXPECT_EQ(Fields(*report.Grid()).first(), "year");

    // An organisation's column is named by the letter O and its number. "O999999" in the result
    // has the same form but must not receive the first organisation's title.
    const QString shop = "O" + orgNo;
    Show(report, Result({"NoID", "styleNo", "colorName", "sizeName", "qtyProcurement", shop, "O999999", "qtySale"},
                        {{"1", "A", "红", "S", "10", "3", "1", "4"},
                         {"2", "A", "红", "M", "2", "5", "0", "5"},
                         {"3", "A", "蓝", "S", "1", "1", "0", "1"},
                         {"4", "A", "蓝", "M", "0", "2", "0", "2"},
                         {"5", "B", "红", "S", "6", "0", "0", "0"}}));
    TqxGrid& grid = *report.Grid();
    EXPECT_EQ(m_cache->DataSets("TbsOrganizations")->FilterText(), "orgNo='no-such-organisation'");
    // The added column comes last and has no field name, which is why it is read by its number, 9,
    // from here on.
    EXPECT_EQ(Fields(grid), QStringList({"NoID", "styleNo", "colorName", "sizeName", "qtyProcurement", shop, "O999999",
                                         "qtySale", ""}));
    EXPECT_EQ(grid.Columns(1)->Width(), -1);
    EXPECT_EQ(grid.Columns(6)->Title(), orgName);
    EXPECT_NE(grid.Columns(7)->Title(), orgName);
    EXPECT_EQ(grid.Columns(9)->Title(), "仓库");
    EXPECT_EQ(Column(grid, "styleNo"), QStringList({"A", "", "", "", "B"}));
    // In row 3 the colour is shown although the style stays blank, as the labels are compared
    // column by column.
    EXPECT_EQ(Column(grid, "colorName"), QStringList({"红", "", "蓝", "", "红"}));
    // Row by row 10 - 4, 2 - 5, 1 - 1, 0 - 2 and 6 - 0. The quantities of the organisations don't
    // enter into it, and negative remainders are kept.
    EXPECT_EQ(Column(grid, 9), QStringList({"6", "-3", "0", "-2", "6"}));
    // The remainders add up to 7, which agrees with the totals of the purchases and the sales
    // below: 19 - 12.
    EXPECT_EQ(Total(grid, 9), "7");
    EXPECT_EQ(Total(grid, 5), "19");
    EXPECT_EQ(Total(grid, 8), "12");
    // Sorting by title is off for this grouping, whose rows depend on their order: a blank label
    // is read from the row above.
    EXPECT_FALSE(grid.GridStyle().Contains(gsTitleSort));
    Grab("J05");

    // The same window shows a second result of another shape, so its columns must be rebuilt.
    // Without repeated labels to blank, sorting is on again, and the added column moves to 5 with
    // 4 - 1 = 3.
    Group("radBySize");
    Show(report, Result({"sizeNo", "sizeName", "qtyProcurement", "qtySale"}, {{"S01", "S", "4", "1"}}));
    EXPECT_EQ(Fields(*report.Grid()), QStringList({"sizeNo", "sizeName", "qtyProcurement", "qtySale", ""}));
    EXPECT_EQ(report.Grid()->Cells(1, 1), "S01");
    EXPECT_EQ(report.Grid()->Cells(5, 1), "3");
    EXPECT_TRUE(report.Grid()->GridStyle().Contains(gsTitleSort));
}

} // namespace
} // namespace pellora
