// The analyses over the books of analysis_books.h, on both databases, through the real server: each grouping's
// figures and its grand total, the scopes and periods shown to restrict, and what each refuses.

#include "tests/server/reports/analysis_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// The parameters that three of the analyses share at their end. The names must match what each
// procedure declares, and they differ: the purchase and sale query says @seasonID where these say
// @season.
const QString kAttributes =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@year,@clothCode,@season,@sizeID,@colorID,@groupBy,@messageNo";
const QString kInOut = "@aspID,@warehouseType,@orgWarehouseID,@dateBegin,@dateEnd," + kAttributes;
// The present stock has no period, so no date is declared here; the refusal test leaves out its
// date check for this reason.
const QString kStock = "@aspID,@warehouseType,@orgWarehouseID," + kAttributes;
const QString kDistribution = "@aspID,@warehouseType,@orgWarehouseID,@dateEnd," + kAttributes;
const QString kSale = "@aspID,@dateStarted,@dateTo,@empID,@customerID,@orgID,@orgTypeID,@styleID,@classID,@groupID,"
                      "@ingredientID,@brandID,@sizeID,@colorID,@year,@clothCode,@season,@saleType,@dateRange,@groupBy,"
                      "@messageNo";
const QString kPurchaseSale = "@aspID,@dateBegin,@dateEnd,@saleType,@styleID,@classID,@groupID,@ingredientID,@brandID,"
                              "@year,@clothCode,@seasonID,@sizeID,@colorID,@groupBy,@messageNo";

// The one grouping the tests pass to the distribution. Its names are also the report's columns, in
// this order, with qty after them.
const QString kDistributionGrouping =
    "year,seasonName,groupID,styleNo,purchasePrice,productName,sizeID,ColorName,warehouseName";

/// The rows, each as its fields' texts joined by "|", rows joined by "; ".
QString Shown(const Table& table, const QStringList& fields = {})
{
    // A table without rows gives an empty text, which is how the cases below say that nothing may
    // be seen. An empty cell leaves nothing between two bars, so it can be told from a 0.
    QStringList rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList values;
        if (fields.isEmpty())
            for (const Value& value : table.RowValues(row))
                values << value.Text();
        else
            for (const QString& field : fields)
                values << table.At(row, field).Text();
        rows << values.join('|');
    }
    return rows.join("; ");
}

// The order is kept, since the tests hold the reports to the place of each column as well as to
// its name.
QStringList Names(const Table& table)
{
    QStringList names;
    for (const Field& field : table.Fields())
        names << field.name;
    return names;
}

// Period and organisation columns have empty cells where nothing was sold; they have to add
// nothing here for the totals to come out.
qint64 Sum(const Table& table, const QString& field)
{
    qint64 sum = 0;
    for (int row = 0; row < table.RowCount(); ++row)
        sum += table.At(row, field).Int();
    return sum;
}

Money SumAmount(const Table& table, const QString& field)
{
    Money sum;
    for (int row = 0; row < table.RowCount(); ++row)
        sum += table.At(row, field).Amount();
    return sum;
}

class AnalysisReports : public AnalysisBooks {
protected:
    // The clerk flag chooses the connection and is also handed to Arguments, so that the request
    // is made for the same user who sends it.
    Table Call(const QString& procedure, const QString& declared, const Given& given = {}, bool clerk = false)
    {
        return ReportTable(clerk ? *m_clerk : *m_admin, procedure, Arguments(declared, given, clerk));
    }
};

// The opening, eight ways in and their total, eight ways out and their total, then the closing.
// The expected rows below are read by these places, so a column moved here changes the meaning of
// each of them.
const QStringList kQuantities{"qtyBegin", "qtyPRin",   "qtyDSin",    "qtyIn",    "qtySLin",     "qtyRJin", "qtyRTin",
                              "qtyTRin",  "qtyProfit", "qtyInTotal", "qtySLout", "qtyDSout",    "qtyOut",  "qtyPRout",
                              "qtyRJout", "qtyRTout",  "qtyTRout",   "qtyLoss",  "qtyOutTotal", "qtyEnd"};

// Whatever the grouping, the same movements are shared out among the rows, so the sums must not
// change; only the number of rows does.
TEST_P(AnalysisReports, InOutCountsEveryMovementInOneColumnUnderEveryGrouping)
{
    struct Case {
        const char* groupBy;
        int rows;
    };
    // The first grouping has six rows, one a product, because without the warehouse P1 is a single
    // row though two warehouses hold it. The warehouses give two, since W0 had no movement, and
    // the empty grouping gives the grand total alone.
    const Case cases[] = {
        {"year,clothCode,seasonName,styleName,productName,className,groupName", 6},
        {"styleNo,styleName", 2},
        {"classNo,className", 2},
        {"groupNo,groupName", 2},
        {"sizeNo,sizeName", 5},
        {"colorNo,colorName", 3},
        {"ingredientNo,ingredientName", 2},
        {"brandNo,brandName", 2},
        {"year", 2},
        {"clothCode", 2},
        {"seasonName", 2},
        {"warehouseNo,warehouseName", 2},
        {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupBy);
        const Table rows = Call("SPstInOutQuery", kInOut, {{"@groupBy", c.groupBy}});
        EXPECT_EQ(rows.RowCount(), c.rows);
        const QStringList names = Names(rows);
        // The label columns in front vary with the grouping, so the quantities are taken from the
        // end.
        EXPECT_EQ(names.mid(names.size() - kQuantities.size()), kQuantities);
        // Received 43, returned 1 from a customer, 2 moved in, 1 found; 7 delivered, 1 sent back, 4 sold at the
        // till, 2 moved out, 1 lost.
        EXPECT_EQ(Sum(rows, "qtyInTotal"), 47);
        EXPECT_EQ(Sum(rows, "qtyOutTotal"), 15);
        EXPECT_EQ(Sum(rows, "qtyEnd"), 32);
        // The sums could agree while a movement stood in the wrong row, so each row has to balance
        // by itself: for T100, 0 + 28 - 9 = 19.
        for (int row = 0; row < rows.RowCount(); ++row)
            EXPECT_EQ(rows.At(row, "qtyBegin").Int() + rows.At(row, "qtyInTotal").Int() -
                          rows.At(row, "qtyOutTotal").Int(),
                      rows.At(row, "qtyEnd").Int());
    }

    // For T100, 25 received, 1 returned by a customer and 2 moved in make 28; 5 delivered, 1 sent
    // back, 1 sold at the till and 2 moved out make 9. The transfer counts on both sides, as no
    // warehouse is asked for.
    EXPECT_EQ(Shown(Call("SPstInOutQuery", kInOut, {{"@groupBy", "styleNo,styleName"}})),
              "T100|衬衫|0|25|0|0|1|0|0|2|0|28|5|0|0|1|0|1|2|0|9|19; "
              "X200|跑鞋|0|18|0|0|0|0|0|0|1|19|2|0|0|0|0|3|0|1|6|13");
    // Here the transfer splits: its 2 pieces are an outflow of W1 and an inflow of W2. W2 thus has
    // 18 + 2 + 1 found = 21 in, and 2 + 3 + 1 lost = 6 out.
    EXPECT_EQ(Shown(Call("SPstInOutQuery", kInOut, {{"@groupBy", "warehouseNo,warehouseName"}})),
              "W1|一店仓|0|25|0|0|1|0|0|0|0|26|5|0|0|1|0|1|2|0|9|17; "
              "W2|二店仓|0|18|0|0|0|0|0|2|1|21|2|0|0|0|0|3|0|1|6|15");
}

TEST_P(AnalysisReports, InOutOpensWithWhatCameBeforeAndClosesAtTheStock)
{
    // From 4 June: PR-1, PR-2 and PJ-1 are the opening.
    const Table fromThe4th =
        Call("SPstInOutQuery", kInOut, {{"@dateBegin", "2025-06-04"}, {"@groupBy", "warehouseNo,warehouseName"}});
    // W1 opens at 25 - 1 = 24, so the receipts and the supplier's return must have left their own
    // columns. The closing stays what it is with the earlier start, 17 and 15.
    EXPECT_EQ(Shown(fromThe4th, {"warehouseNo", "qtyBegin", "qtyPRin", "qtyPRout", "qtyEnd"}),
              "W1|24|0|0|17; W2|18|0|0|15");

    // Up to 5 June, and with no end: the closing is what the stock rows held then, and hold now.
    EXPECT_EQ(
        Shown(Call("SPstInOutQuery", kInOut, {{"@dateEnd", "2025-06-05"}, {"@groupBy", "warehouseNo,warehouseName"}}),
              {"warehouseNo", "qtyEnd"}),
        "W1|17; W2|20");
    // Leaves both ends open, so every audited bill counts. W1 stands at 17 on 5 June and at the
    // end alike, because SR-1 adds the piece TS-2 takes; it is W2, going from 20 to 15, that shows
    // the end date at work.
    const Table open = Call("SPstInOutQuery", kInOut,
                            {{"@dateBegin", ""}, {"@dateEnd", ""}, {"@groupBy", "warehouseNo,warehouseName"}});
    // The expected text is read from the stock table itself, so the closing built from the bills
    // must agree with the stock kept as they were audited. Both sides have to come in the order of
    // the warehouse number.
    EXPECT_EQ(Shown(open, {"warehouseNo", "qtyEnd"}),
              Select(*m_admin, "select w.warehouseNo, sum(v.qty) from TstInventory v join TstWarehouses w on "
                               "w.warehouseID = v.warehouseID group by w.warehouseNo order by w.warehouseNo"));
}

// Two reports answer the same cases: the closing of the movements up to 15 June and the present
// stock agree because no audited bill is later than that day.
TEST_P(AnalysisReports, TheWarehouseScopeAndTheUsersScopeRestrictTheStock)
{
    // @warehouseType says how to read @orgWarehouseID: 0 as warehouses, several parted by commas,
    // 1 as an organisation's own, 2 as an organisation with all below it. R has no warehouse of
    // its own, yet type 2 finds W2 through S2. The clerk asking for W2 gets no rows rather than a
    // refusal.
    const std::vector<Case> cases{
        {"one warehouse", {{"@warehouseType", "0"}, {"@orgWarehouseID", "{W2}"}}, "W2|15"},
        {"an organisation's own", {{"@warehouseType", "1"}, {"@orgWarehouseID", "{S1}"}}, "W1|17"},
        {"the head office's own holds nothing", {{"@warehouseType", "1"}, {"@orgWarehouseID", "{H}"}}, ""},
        {"a region's subtree", {{"@warehouseType", "2"}, {"@orgWarehouseID", "{R}"}}, "W2|15"},
        {"the whole chain", {{"@warehouseType", "2"}, {"@orgWarehouseID", "{H}"}}, "W1|17; W2|15"},
        {"several warehouses", {{"@warehouseType", "0"}, {"@orgWarehouseID", "{W1}, {W2}"}}, "W1|17; W2|15"},
        {"the clerk sees his shop's", {}, "W1|17", true},
        {"and nothing outside it", {{"@warehouseType", "0"}, {"@orgWarehouseID", "{W2}"}}, "", true},
        {"a style", {{"@styleID", "{ST2}"}}, "W2|13"},
        {"a colour", {{"@colorID", "{RED}"}}, "W1|13; W2|2"},
        {"a year", {{"@year", "2024"}}, "W1|17; W2|2"},
        {"a season", {{"@season", "{SE2}"}}, "W2|13"},
        {"a cloth code", {{"@clothCode", "C1"}}, "W1|17; W2|2"},
        {"a size", {{"@sizeID", "{M}"}}, "W1|10; W2|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied because the case is constant and the grouping has to be added to it.
        Given given = c.given;
        given["@groupBy"] = "warehouseNo,warehouseName";
        EXPECT_EQ(Shown(Call("SPstInOutQuery", kInOut, given, c.clerk), {"warehouseNo", "qtyEnd"}), c.rows);
        EXPECT_EQ(Shown(Call("SPanStockAnalysis", kStock, given, c.clerk), {"warehouseNo", "qty"}), c.rows);
    }
}

TEST_P(AnalysisReports, StockAnalysisGivesThePresentStockUnderEveryGrouping)
{
    // Each grouping names the warehouse, so what both warehouses hold has two rows. P1 makes seven
    // rows of six products, and likewise ST1 three of two classes, M six of five sizes and red
    // four of three colours.
    const std::pair<const char*, int> cases[] = {
        {"productNo,productName,styleNo,sizeName,colorName,warehouseName", 7},
        {"styleID,sizeID,colorID,styleNo,styleName,year,seasonName,clothCode,className,groupName,warehouseName", 7},
        {"classNo,className,warehouseName", 3},
        {"groupNo,groupName,warehouseName", 3},
        {"sizeNo,sizeName,warehouseName", 6},
        {"colorNo,colorName,warehouseName", 4},
        {"ingredientNo,ingredientName,warehouseName", 3},
        {"brandNo,brandName,warehouseName", 3},
        {"year,warehouseName", 3},
        {"clothCode,warehouseName", 3},
        {"seasonName,warehouseName", 3},
        {"warehouseNo,warehouseName", 2},
    };
    for (const auto& [groupBy, count] : cases) {
        SCOPED_TRACE(groupBy);
        const Table rows = Call("SPanStockAnalysis", kStock, {{"@groupBy", groupBy}});
        EXPECT_EQ(rows.RowCount(), count);
        // The columns are the names asked for, in the order asked, and nothing else but the
        // quantity.
        EXPECT_EQ(Names(rows), QString(groupBy).split(',') << "qty");
        EXPECT_EQ(Sum(rows, "qty"), 32);
    }

    // A style's rows come together, by colour and size order, with what the window folds them by.
    EXPECT_EQ(Shown(Call("SPanStockAnalysis", kStock,
                         {{"@groupBy", "styleID,sizeID,colorID,styleNo,styleName,year,seasonName,clothCode,className,"
                                       "groupName,warehouseName"}})),
              "{ST1}|{M}|{RED}|T100|衬衫|2024|春夏|C1|上装|服装码|一店仓|6; "
              "{ST1}|{M}|{RED}|T100|衬衫|2024|春夏|C1|上装|服装码|二店仓|2; "
              "{ST1}|{L}|{RED}|T100|衬衫|2024|春夏|C1|上装|服装码|一店仓|7; "
              "{ST1}|{M}|{BLU}|T100|衬衫|2024|春夏|C1|上装|服装码|一店仓|4; "
              "{ST2}|{Z38}|{BLK}|X200|跑鞋|2025|秋冬|C2|鞋类|鞋码|二店仓|4; "
              "{ST2}|{Z39}|{BLK}|X200|跑鞋|2025|秋冬|C2|鞋类|鞋码|二店仓|5; "
              "{ST2}|{Z40}|{BLK}|X200|跑鞋|2025|秋冬|C2|鞋类|鞋码|二店仓|4");
    // M comes before L and both before 38, which is the order of orderBy and not of the size
    // numbers as text.
    EXPECT_EQ(Shown(Call("SPanStockAnalysis", kStock, {{"@groupBy", "sizeNo,sizeName,warehouseName"}})),
              "M|M|一店仓|10; M|M|二店仓|2; L|L|一店仓|7; 38|38|二店仓|4; 39|39|二店仓|5; 40|40|二店仓|4");
}

// Goes through every grouping key, 0 to 13. A join that drops or doubles a line for one of them,
// such as the sale without a VIP under the customers, would change the totals.
TEST_P(AnalysisReports, SaleAnalysisHasAColumnForEveryPeriodAndTheSameTotalsUnderEveryGrouping)
{
    for (int key = 0; key <= 13; ++key) {
        SCOPED_TRACE(key);
        const Table rows = Call("SPanSaleAnalysis", kSale, {{"@groupBy", QString::number(key)}});
        const QStringList names = Names(rows);
        // Most groupings lead with a number and a name; these three have a single label, as year
        // does for key 6 and gender for key 7.
        const int labels = key == 6 || key == 7 || key == 10 ? 1 : 2;
        EXPECT_EQ(names.mid(labels), QStringList({"25年第23周", "25年第24周", "qtySum", "amountSum", "profitSum"}));
        EXPECT_EQ(Sum(rows, "qtySum"), 10);
        EXPECT_EQ(SumAmount(rows, "amountSum"), Money(1320));
        // Sales of 1320 less their cost of 700. The return takes back its cost of 40 along with
        // its amount of 80.
        EXPECT_EQ(SumAmount(rows, "profitSum"), Money(620));
        EXPECT_EQ(Sum(rows, "25年第23周") + Sum(rows, "25年第24周"), 10);
    }

    // T100 sold 5 in the first week and, with one back and one sold, nothing in all in the second.
    EXPECT_EQ(Shown(Call("SPanSaleAnalysis", kSale, {{"@groupBy", "1"}})),
              "T100|衬衫|5|0|5|420|220; X200|跑鞋|3|2|5|900|400");
    // The style's gender is stored as 1 or 2 and shown as 男 or 女. Each style has a gender of its
    // own, so the figures are those of the styles above.
    EXPECT_EQ(Shown(Call("SPanSaleAnalysis", kSale, {{"@groupBy", "7"}})), "男|5|0|5|420|220; 女|3|2|5|900|400");
    // A till sale without a VIP stands under no customer; a delivery without an operator under no employee.
    EXPECT_EQ(Shown(Call("SPanSaleAnalysis", kSale, {{"@groupBy", "13"}})),
              "未指定|||1|1|100|60; 01|甲|5|-1|4|320|160; 02|乙||2|2|300|100; V001|王芳|3||3|600|300");
    // An empty cell means no sale in that week, a 0 that sales cancelled out: E1 has SR-1's -1 and
    // TS-2's 1 in the second week, while E2 has nothing there.
    EXPECT_EQ(Shown(Call("SPanSaleAnalysis", kSale, {{"@groupBy", "12"}})),
              "未指定|||2|2|300|100; E1|店员甲|5|0|5|420|220; E2|店员乙|3||3|600|300");
}

TEST_P(AnalysisReports, SaleAnalysisPeriodsAreNamedByTheirKind)
{
    QStringList days;
    // Fourteen days, though only five of them have an audited sale, so a day without sales must
    // still have its column. The day is padded to two digits to match the captions.
    for (int day = 2; day <= 15; ++day)
        days << QString("2025-06-%1").arg(day, 2, 10, QChar('0'));
    // @dateRange 0 is by day, 1 by week, 2 by month, 3 by quarter and 4 by year.
    const std::pair<const char*, QStringList> cases[] = {
        {"0", days}, {"1", {"25年第23周", "25年第24周"}}, {"2", {"2025-06"}}, {"3", {"2025Q2"}}, {"4", {"2025"}},
    };
    for (const auto& [range, captions] : cases) {
        SCOPED_TRACE(range);
        const Table rows = Call("SPanSaleAnalysis", kSale, {{"@groupBy", "6"}, {"@dateRange", range}});
        EXPECT_EQ(Names(rows).mid(1, captions.size()), captions);
        // The four besides the periods are the year label and the three sums; any stray period
        // column would break this count.
        EXPECT_EQ(Names(rows).size(), captions.size() + 4);
        qint64 periods = 0;
        for (const QString& caption : captions)
            periods += Sum(rows, caption);
        EXPECT_EQ(periods, 10);
    }
    // A range across the new year, by week from Monday: 29 December 2025 begins the first week of 2026.
    EXPECT_EQ(Names(Call("SPanSaleAnalysis", kSale,
                         {{"@groupBy", "6"}, {"@dateStarted", "2025-12-24"}, {"@dateTo", "2026-01-05"}}))
                  .join(','),
              "year,25年第52周,26年第01周,26年第02周,qtySum,amountSum,profitSum");
    // The day's sales of TS-2 alone, and the open end of the range that the last sale closes.
    EXPECT_EQ(Shown(Call(
                  "SPanSaleAnalysis", kSale,
                  {{"@groupBy", "1"}, {"@dateRange", "0"}, {"@dateStarted", "2025-06-11"}, {"@dateTo", "2025-06-11"}})),
              "T100|衬衫|1|1|100|60");
    // The last audited sale is SD-2 of 12 June, so the columns stop there, and qtySum right after
    // it shows that no 13 June follows.
    EXPECT_EQ(Names(Call("SPanSaleAnalysis", kSale,
                         {{"@groupBy", "6"}, {"@dateRange", "0"}, {"@dateStarted", "2025-06-10"}, {"@dateTo", ""}}))
                  .mid(1, 4),
              QStringList({"2025-06-10", "2025-06-11", "2025-06-12", "qtySum"}));
}

TEST_P(AnalysisReports, SaleAnalysisConditionsRestrictTheLines)
{
    // Pieces, amount and profit of the lines left. The till, type 0, has TS-1 and TS-2: 3 + 1
    // pieces, 600 + 100, 300 + 60. From 9 June there are SR-1, TS-2 and SD-2: -1 + 1 + 2 pieces,
    // -80 + 100 + 300, and a profit of -40 + 60 + 100. Wholesale may be asked for by number or by
    // word.
    const std::pair<Given, QString> cases[] = {
        {{{"@saleType", "0"}}, "4|700|360"},
        {{{"@saleType", "1"}}, "6|620|260"},
        {{{"@saleType", "批发"}}, "6|620|260"},
        {{{"@orgID", "{R}"}}, "5|900|400"},
        {{{"@orgID", "{S1}"}}, "5|420|220"},
        {{{"@orgTypeID", "{TS}"}}, "10|1320|620"},
        {{{"@empID", "{E1}"}}, "5|420|220"},
        {{{"@customerID", "{V1}"}}, "3|600|300"},
        {{{"@styleID", "{ST2}"}}, "5|900|400"},
        {{{"@colorID", "{BLK}"}}, "5|900|400"},
        {{{"@sizeID", "{M}"}}, "2|160|80"},
        {{{"@year", "2024"}}, "5|420|220"},
        {{{"@season", "{SE1}"}}, "5|420|220"},
        {{{"@clothCode", "C2"}}, "5|900|400"},
        {{{"@dateStarted", "2025-06-09"}}, "2|320|120"},
    };
    for (const auto& [given, totals] : cases) {
        // The cases have no names, so the whole argument list tells which of them failed.
        SCOPED_TRACE(Arguments(kSale, given).join(',').toStdString());
        Given all = given;
        // Grouped by year there is at most one row a style here, and adding the rows up gives the
        // total whatever the condition leaves.
        all["@groupBy"] = "6";
        const Table rows = Call("SPanSaleAnalysis", kSale, all);
        EXPECT_EQ(QString("%1|%2|%3")
                      .arg(Sum(rows, "qtySum"))
                      .arg(SumAmount(rows, "amountSum").Whole())
                      .arg(SumAmount(rows, "profitSum").Whole()),
                  totals);
    }
    // The clerk sees his shop's sales alone.
    const Table clerk = Call("SPanSaleAnalysis", kSale, {{"@groupBy", "11"}}, true);
    // No organisation is asked for, so it is the clerk's own scope that leaves S2 out, without
    // even an empty row.
    EXPECT_EQ(Shown(clerk, {"orgNo", "qtySum"}), "S1|5");
}

TEST_P(AnalysisReports, StockDistributionGivesTheStockAtTheEndDay)
{
    const QString fields =
        "year,seasonName,groupID,styleNo,purchasePrice,productName,sizeID,ColorName,warehouseName,qty";
    // An empty end date asks for the stock as it now stands.
    const Table now =
        Call("SPstInventroyDistribute", kDistribution, {{"@dateEnd", ""}, {"@groupBy", kDistributionGrouping}});
    EXPECT_EQ(Names(now).join(','), fields);
    // By style, colour, warehouse and size, as the window lays them out.
    EXPECT_EQ(Shown(now),
              "2024|春夏|{G1}|T100|50|衬衫红M|{M}|红|一店仓|6; 2024|春夏|{G1}|T100|50|衬衫红L|{L}|红|一店仓|7; "
              "2024|春夏|{G1}|T100|50|衬衫红M|{M}|红|二店仓|2; 2024|春夏|{G1}|T100|50|衬衫蓝M|{M}|蓝|一店仓|4; "
              "2025|秋冬|{G2}|X200|120|跑鞋黑38|{Z38}|黑|二店仓|4; "
              "2025|秋冬|{G2}|X200|120|跑鞋黑39|{Z39}|黑|二店仓|5; "
              "2025|秋冬|{G2}|X200|120|跑鞋黑40|{Z40}|黑|二店仓|4");
    // 42 is the 43 received less the 1 sent back; the transfer of 4 June moves pieces without
    // changing the sum. On 5 June the count nets to nothing and SD-1 takes 5, which leaves 37.
    for (const auto& [end, total] : {std::pair{"2025-06-04", 42}, {"2025-06-05", 37}, {"2025-06-15", 32}})
        EXPECT_EQ(Sum(Call("SPstInventroyDistribute", kDistribution,
                           {{"@dateEnd", end}, {"@groupBy", kDistributionGrouping}}),
                      "qty"),
                  total)
            << end;
    // Asked without a grouping, the report still gives its product rows. W1, ST1 and M together
    // leave P1 and P3, so the conditions narrow one another.
    EXPECT_EQ(
        Shown(Call("SPstInventroyDistribute", kDistribution,
                   {{"@warehouseType", "0"}, {"@orgWarehouseID", "{W1}"}, {"@styleID", "{ST1}"}, {"@sizeID", "{M}"}}),
              {"productName", "qty"}),
        "衬衫红M|6; 衬衫蓝M|4");

    // A style without a year: the window's first column is the row's number, so the year stays empty, where the
    // analyses that show the grouping first name it.
    Execute(*m_admin, "Update TbsStyles Set year=NULL Where styleID='{ST2}'");
    // This stands at the end of the test because the rows expected above still name 2025 for X200.
    // Its rows must be kept, and in their old place, though the year is gone.
    EXPECT_EQ(Shown(Call("SPstInventroyDistribute", kDistribution, {{"@groupBy", kDistributionGrouping}}),
                    {"year", "styleNo", "qty"}),
              "2024|T100|6; 2024|T100|7; 2024|T100|2; 2024|T100|4; |X200|4; |X200|5; |X200|4");
    EXPECT_EQ(Shown(Call("SPstInOutQuery", kInOut, {{"@groupBy", "year"}}), {"year", "qtyEnd"}), "未指定|13; 2024|19");
}

TEST_P(AnalysisReports, PurchaseAndSaleShowsWhatEachOrganisationSold)
{
    // NoID numbers the rows from 1, and each organisation that sold has a column named O and its
    // number, between what was bought and what was sold in all.
    EXPECT_EQ(Names(Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", "styleNo,styleName"}})).join(','),
              "NoID,styleNo,styleName,qtyProcurement,OS1,OS2,qtySale");
    // The sale types are not those of the sale analysis: here 0 is everything, 1 wholesale and 2
    // the till, where there 0 is the till. What was bought does not depend on the type: T100 stays
    // at 25 - 1 = 24.
    const std::pair<const char*, QString> types[] = {
        {"0", "1|T100|衬衫|24|5||5; 2|X200|跑鞋|18||5|5"},
        {"1", "1|T100|衬衫|24|4||4; 2|X200|跑鞋|18||2|2"},
        {"2", "1|T100|衬衫|24|1||1; 2|X200|跑鞋|18||3|3"},
    };
    for (const auto& [type, rows] : types)
        EXPECT_EQ(Shown(Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", "styleNo,styleName"}, {"@saleType", type}})),
                  rows)
            << type;

    // By goods, a product bought and not sold still has its row; a style's products come by colour and size.
    EXPECT_EQ(Shown(Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", "styleNo,colorName,sizeName"}})),
              "1|T100|红|M|10|2||2; 2|T100|红|L|10|3||3; 3|T100|蓝|M|4|||0; 4|X200|黑|38|6||1|1; "
              "5|X200|黑|39|6||2|2; 6|X200|黑|40|6||2|2");
    // Only the organisations that sold the goods chosen have a column.
    EXPECT_EQ(Shown(Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", "year"}, {"@seasonID", "{SE2}"}})),
              "1|2025|18|5|5");
    // S1 sold nothing of the season {SE2}, so OS1 is missing altogether instead of standing empty.
    EXPECT_EQ(Names(Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", "year"}, {"@seasonID", "{SE2}"}})).join(','),
              "NoID,year,qtyProcurement,OS2,qtySale");

    // The organisations' columns must add up to the total under each grouping, the empty one
    // included, and 42 bought is the 43 received less the piece sent back to the supplier.
    for (const char* groupBy : {"styleNo,colorName,sizeName", "classNo,className", "groupNo,groupName",
                                "sizeNo,sizeName", "colorNo,colorName", "ingredientNo,ingredientName",
                                "brandNo,brandName", "year", "clothCode", "seasonName", ""}) {
        const Table rows = Call("SPstPrSlQuery", kPurchaseSale, {{"@groupBy", groupBy}});
        EXPECT_EQ(Sum(rows, "qtyProcurement"), 42) << groupBy;
        EXPECT_EQ(Sum(rows, "qtySale"), 10) << groupBy;
        EXPECT_EQ(Sum(rows, "OS1") + Sum(rows, "OS2"), 10) << groupBy;
    }
}

TEST_P(AnalysisReports, EachAnalysisRefusesAnotherTenantABadDateAQuotedKeyAndAnUnknownGrouping)
{
    struct Case {
        const char* procedure;
        const QString& declared;
        const char* date;
        const char* grouping;
    };
    // The refused groupings are near misses. The in and out query takes styleNo with styleName,
    // not alone; the stock analysis wants the warehouse too; 14 is one past the last sale key; and
    // the purchase and sale query has no warehouses, though the in and out query groups by them.
    const Case cases[] = {
        {"SPstInOutQuery", kInOut, "@dateBegin", "styleNo"},
        {"SPanStockAnalysis", kStock, nullptr, "styleNo,styleName"},
        {"SPanSaleAnalysis", kSale, "@dateStarted", "14"},
        {"SPstInventroyDistribute", kDistribution, "@dateEnd", "styleNo"},
        {"SPstPrSlQuery", kPurchaseSale, "@dateEnd", "warehouseNo,warehouseName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const auto refusal = [&](const Given& given) {
            return Refusal(*m_admin, c.procedure, Arguments(c.declared, given));
        };
        // The request with nothing changed has to pass first; otherwise the refusals below could
        // come from something other than the one argument each changes.
        EXPECT_EQ(refusal({}), "");
        EXPECT_NE(refusal({{"@aspID", "Other"}}), "");
        // Set between quotes in a statement, this single value would read as two keys, so it has
        // to be turned away and not merely find nothing.
        EXPECT_NE(refusal({{"@styleID", "{ST1}','{ST2}"}}), "");
        EXPECT_NE(refusal({{"@groupBy", c.grouping}}), "");
        if (c.date) {
            EXPECT_NE(refusal({{c.date, "2025-13-01"}}), "");
        }
    }
    // One past the last warehouse type, 2, and below it one past the last kind of period, 4: an
    // unknown code must be refused, not taken for a default.
    EXPECT_NE(Refusal(*m_admin, "SPstInOutQuery", Arguments(kInOut, {{"@warehouseType", "3"}})), "");
    EXPECT_NE(Refusal(*m_admin, "SPanSaleAnalysis", Arguments(kSale, {{"@dateRange", "5"}})), "");
}

// The TEST_P bodies above are only patterns until this instantiates them, once for each database.
PELLORA_ON_BOTH_DATABASES(AnalysisReports);

} // namespace
} // namespace pellora::server::testing
