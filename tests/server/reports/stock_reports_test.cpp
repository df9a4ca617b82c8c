// The stock reports over the books of stock_books.h, on both databases, through the real server: their figures, each
// parameter shown to restrict, the clerk's scope, the balances against the stock rows, and the summaries against
// their drill-downs.

#include "tests/server/reports/stock_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// The trailing comma lets the next name follow directly. This list and kAttributes must stay above
// the lists built from them, because constants in one source file are initialised from top to
// bottom.
const QString kHead = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
// It closes with @messageNo, so it can only come last in a list; the lists without attributes add
// @messageNo themselves.
const QString kAttributes =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo";
const QString kInventory = kHead + "@productID,@warehouseID," + kAttributes;
const QString kAdjust = kHead + "@productID,@warehouseID,@messageNo";
const QString kClassified = kHead + "@classID,@warehouseID,@messageNo";
const QString kClassifiedDetails = kHead + "@classID,@productID,@messageNo";
const QString kMovements = kHead + "@productID,@nameOrder," + kAttributes;
// Serves both the summary of other stock-ins and stock-outs and its details, so a drill-down can
// reuse the same arguments with a product added.
const QString kInAndOut = kHead + "@productID," + kAttributes;
const QString kTransfer = kHead + "@productID,@warehouseIDout,@warehouseIDin," + kAttributes;
// Where the summary asks for the sending and the receiving warehouse apart, the details take one
// @warehouseID, which matches either side of a transfer.
const QString kTransferDetails = kHead + "@productID,@warehouseID," + kAttributes;

/// The product's attributes, each chosen alone, with the rows it leaves: those of style ST1 (P1, P2) or ST2 (P3).
std::vector<Case> AttributeCases(const QString& style1, const QString& style2)
{
    // Both year bounds include the year given: from 2024 keeps ST2 of 2024, and to 2023 keeps ST1
    // of 2023. Size is not among these cases because M belongs to products of both styles, so each
    // test adds its own.
    return {
        {"style", {{"@styleID", "{ST2}"}}, style2},   {"class", {{"@classID", "{K1}"}}, style1},
        {"group", {{"@groupID", "{G2}"}}, style2},    {"ingredient", {{"@ingredientID", "{I1}"}}, style1},
        {"brand", {{"@brandID", "{B2}"}}, style2},    {"from a year", {{"@yearFrom", "2024"}}, style2},
        {"to a year", {{"@yearTo", "2023"}}, style1}, {"gender", {{"@gender", "1"}}, style1},
        {"season", {{"@season", "{SE2}"}}, style2},   {"colour", {{"@colorID", "{RED}"}}, style1},
    };
}

// Takes the first list by value, so it can be extended and handed back without touching the
// caller's; the cases of the second list follow those of the first.
std::vector<Case> With(std::vector<Case> cases, const std::vector<Case>& more)
{
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

/// The reports over the three days 6 to 8 May.
class StockReports : public StockBooks {
protected:
    // A case that gives a date itself replaces the one set here, and an empty date leaves that end
    // of the period open.
    StockReports() { m_defaults.insert({{"@dateBegin", "2024-05-06"}, {"@dateEnd", "2024-05-08"}}); }

    /// Each row's fields.
    static std::vector<QStringList> Fields(const QString& rows)
    {
        // An empty report must give no rows at all. Without SkipEmptyParts it would give one row
        // with a single empty field, and reading a later column would run past its end. Empty
        // fields within a row are kept, so the column numbers hold.
        std::vector<QStringList> fields;
        for (const QString& row : rows.split("; ", Qt::SkipEmptyParts))
            fields.push_back(row.split('|'));
        return fields;
    }

    /// The sums of a quantity and an amount column over the rows, as "qty|amount".
    static QString Sums(const QString& rows, int quantity, int amount)
    {
        // Columns are counted from 0. Quantities are added as whole numbers and amounts as Money,
        // which keeps the text comparable with a report's own figures. The amount column must hold
        // a number in each row, as the result of Parse is used unchecked.
        qint64 pieces = 0;
        Money value;
        for (const QStringList& row : Fields(rows)) {
            pieces += row[quantity].toLongLong();
            value += *Money::Parse(row[amount]);
        }
        return QString::number(pieces) + "|" + value.Text();
    }
};

// After key, number, name and unit come four pairs of quantity and amount: opening (columns 4 and
// 5), in (6 and 7), out (8 and 9) and closing (10 and 11). Each row must balance: for P1, 10 + 11
// - 9 = 12 and 400 + 545 - 405 = 540.
TEST_P(StockReports, InventoryOpensMovesAndClosesEachProduct)
{
    // P1: before the 6th SI-1 10 / 400; in PR-1 10 / 500, ST-2 into W0 1 / 45; out SO-1 4 / 180, SD-1 2 / 90, IA-1
    // 2 / 90, ST-2 out of W1 1 / 45. P2: IA-1 finds 3 at 40. P3: in SI-2 5 / 750, ST-1 into W2 2 / 300; out ST-1 2 /
    // 300, SO-2 1 / 150.
    const QString p1 = "{P1}|T100-01|衬衫红M|件|10|400|11|545|9|405|12|540";
    const QString p2 = "{P2}|T100-02|衬衫红L|件|0|0|3|120|0|0|3|120";
    // A transfer counts on both sides when both its warehouses are in scope, so ST-1 adds 2 / 300
    // to the ins as well as to the outs and leaves the closing as it was.
    const QString p3 = "{P3}|J200-01|夹克蓝M|件|0|0|7|1050|3|450|4|600";
    const QString style1 = Join({p1, p2});
    // An organisation is matched with the bill's own, not with the warehouse's. Region {R}
    // therefore shows only SO-2 of shop S2 and closes at -1 / -150: the 2 pieces it drew on came
    // by ST-1, a bill of the head office. By type {TH} the same ST-1 counts in and out, giving 7
    // in, 2 out and 5 left. Choosing a warehouse works the other way and takes just the side of a
    // transfer that touches it. The flag true at the end of a case runs it as the clerk.
    Expect(
        "SPstInventory", kInventory,
        With(
            AttributeCases(style1, p3),
            {
                {"all, by number", {}, Join({p3, p1, p2})},
                {"from the first entry",
                 {{"@dateBegin", ""}},
                 Join({p3, "{P1}|T100-01|衬衫红M|件|0|0|21|945|9|405|12|540", p2})},
                {"to the last entry: SI-3 comes in",
                 {{"@dateEnd", ""}},
                 Join({p3, "{P1}|T100-01|衬衫红M|件|10|400|12|590|9|405|13|585", p2})},
                {"from the 7th: PR-1 and SI-2 are before",
                 {{"@dateBegin", "2024-05-07"}},
                 Join({"{P3}|J200-01|夹克蓝M|件|5|750|2|300|3|450|4|600",
                       "{P1}|T100-01|衬衫红M|件|20|900|1|45|9|405|12|540", p2})},
                {"a warehouse",
                 {{"@warehouseID", "{W0}"}},
                 Join({"{P3}|J200-01|夹克蓝M|件|0|0|5|750|2|300|3|450", "{P1}|T100-01|衬衫红M|件|0|0|1|45|0|0|1|45"})},
                {"a product", {{"@productID", "{P2}"}}, p2},
                {"a size", {{"@sizeID", "{M}"}}, Join({p3, p1})},
                {"a region stands for its shop",
                 {{"@orgIDselected", "{R}"}},
                 "{P3}|J200-01|夹克蓝M|件|0|0|0|0|1|150|-1|-150"},
                {"the head office by type", {{"@orgTypeID", "{TH}"}}, "{P3}|J200-01|夹克蓝M|件|0|0|7|1050|2|300|5|750"},
                {"a shop", {{"@orgIDselected", "{S1}"}}, style1},
                {"the clerk sees his shop", {}, style1, true},
                {"the clerk who chooses another shop", {{"@orgIDselected", "{S2}"}}, "", true},
            }));
}

TEST_P(StockReports, ClosingToTodayOrLaterIsTheStockRows)
{
    // Sums over the warehouses: P1 has 1 / 45 in W0 and 12 / 540 in W1, together 13 / 585. The 9
    // pieces of the tenant "Other" must not be in it.
    const QString rows = Select(*m_admin, "select productID, sum(qty), sum(amountStocked) from TstInventory "
                                          "group by productID order by productID");
    // Pins the stock rows to the figures worked out by hand first, so that the comparisons below
    // cannot pass on two equally wrong or empty results.
    ASSERT_EQ(rows, "{P1}|13|585; {P2}|3|120; {P3}|4|600");
    // No last day, one far ahead and the current day must all give the same closing, since the
    // last bill is dated 2024-05-09.
    for (const QString& last : QStringList{"", "2099-12-31", QDate::currentDate().toString(Qt::ISODate)}) {
        QStringList closing;
        for (const QStringList& row :
             Fields(Report(*m_admin, "SPstInventory", Arguments(kInventory, {{"@dateEnd", last}}))))
            closing << row[0] + "|" + row[10] + "|" + row[11];
        // The report lists by product number, which puts P3 first, while the query above orders by
        // key; sorting brings both into the same order.
        closing.sort();
        EXPECT_EQ(closing.join("; "), rows) << last.toStdString();
    }
}

TEST_P(StockReports, InventoryClassifiedIsTheSumOfItsProducts)
{
    // P1 and P2 together: in 11 + 3 = 14 pieces and 545 + 120 = 665, closing 12 + 3 = 15 and 540 +
    // 120 = 660. There is no unit column here, so the figures start at column 3.
    const QString k1 = "{K1}|01|上装|10|400|14|665|9|405|15|660";
    const QString k2 = "{K2}|02|外套|0|0|7|1050|3|450|4|600";
    // Moving a bound shifts bills between opening and movement. From the 8th, K1 opens with 10 +
    // 10 - 4 = 16 pieces at 720, takes in 3 + 1 and gives out 2 + 2 + 1, which again closes at 15
    // / 660. Warehouse {W2} shows the 2 pieces received by ST-1, though that bill is the head
    // office's.
    Expect("SPstInventoryClassified", kClassified,
           {
               {"all, by number", {}, Join({k1, k2})},
               {"a class", {{"@classID", "{K2}"}}, k2},
               {"a warehouse", {{"@warehouseID", "{W2}"}}, "{K2}|02|外套|0|0|2|300|1|150|1|150"},
               {"to the 7th",
                {{"@dateEnd", "2024-05-07"}},
                Join({"{K1}|01|上装|10|400|10|500|4|180|16|720", "{K2}|02|外套|0|0|7|1050|2|300|5|750"})},
               {"from the 8th",
                {{"@dateBegin", "2024-05-08"}},
                Join({"{K1}|01|上装|16|720|4|165|5|225|15|660", "{K2}|02|外套|5|750|0|0|1|150|4|600"})},
               {"a shop", {{"@orgIDselected", "{S1}"}}, k1},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, "{K2}|02|外套|0|0|7|1050|2|300|5|750"},
               {"the clerk", {}, k1, true},
           });

    // Each figure of a class is the sum of its products'.
    for (const QString day : {"2024-05-07", "2024-05-08"}) {
        // Both first days leave the classes with an opening: K2, empty before the 6th, starts the
        // 7th with the 5 / 750 of SI-2. The last day stays the default, 8 May.
        const Given given{{"@dateBegin", day}};
        for (const QStringList& row :
             Fields(Report(*m_admin, "SPstInventoryClassified", Arguments(kClassified, given)))) {
            Given products = given;
            products["@classID"] = row[0];
            const std::vector<QStringList> lines =
                Fields(Report(*m_admin, "SPstInventory", Arguments(kInventory, products)));
            // Runs over the four pairs of figures, columns 3 to 10. A product's row has the unit
            // before them, so the same figure stands one column further on. Money adds up the
            // quantities too, as the comparison is by text.
            for (int column = 3; column < 11; ++column) {
                Money sum;
                for (const QStringList& line : lines)
                    sum += *Money::Parse(line[column + 1]);
                EXPECT_EQ(sum.Text(), row[column]) << row.join('|').toStdString() << " column " << column;
            }
        }
    }
}

// The columns are bill number, product name, unit, quantity, price and amount. What leaves is
// negative, and bills of one day come in order of their number, so IA-1 stands before SD-1
// although it was stored after it.
TEST_P(StockReports, InventoryClassifiedDetailsOpensEachProductAndListsItsBills)
{
    // The opening, then each bill within the days; a transfer between two warehouses of the scope moves nothing.
    const QString p1 = Join({"期初|衬衫红M|件|10|40|400", "PR-1|衬衫红M|件|10|50|500", "SO-1|衬衫红M|件|-4|45|-180",
                             "IA-1|衬衫红M|件|-2|45|-90", "SD-1|衬衫红M|件|-2|45|-90", "ST-2|衬衫红M|件|0|null|0"});
    // P2 had nothing before the 6th, and a product that opens at zero gets no opening line.
    const QString p2 = "IA-1|衬衫红L|件|3|40|120";
    const QString so2 = "SO-2|夹克蓝M|件|-1|150|-150";
    // With no first day there is nothing to open with: SI-1 becomes an ordinary line with the same
    // 10, 40 and 400, so only the label differs. The replacement works on a copy because
    // QString::replace changes the string it is called on. For region {R} only SO-2 is left, as
    // ST-1 is the head office's bill.
    Expect("SPstInventoryClassifiedDetails", kClassifiedDetails,
           {
               {"a class", {{"@classID", "{K1}"}}, Join({p1, p2})},
               {"another class",
                {{"@classID", "{K2}"}},
                Join({"SI-2|夹克蓝M|件|5|150|750", "ST-1|夹克蓝M|件|0|null|0", so2})},
               {"a product", {{"@productID", "{P2}"}}, p2},
               {"from the first entry",
                {{"@classID", "{K1}"}, {"@productID", "{P1}"}, {"@dateBegin", ""}},
                QString(p1).replace("期初", "SI-1")},
               {"to the 7th",
                {{"@classID", "{K1}"}, {"@dateEnd", "2024-05-07"}},
                Join({"期初|衬衫红M|件|10|40|400", "PR-1|衬衫红M|件|10|50|500", "SO-1|衬衫红M|件|-4|45|-180"})},
               {"a region", {{"@orgIDselected", "{R}"}}, so2},
               {"shops by type", {{"@orgTypeID", "{TS}"}, {"@classID", "{K2}"}}, so2},
               {"the clerk", {{"@classID", "{K1}"}}, Join({p1, p2}), true},
               {"the clerk and another class", {{"@classID", "{K2}"}}, "", true},
           });

    // A class's lines add up to its closing.
    for (const QStringList& row : Fields(Report(*m_admin, "SPstInventoryClassified", Arguments(kClassified, {})))) {
        const QString lines =
            Report(*m_admin, "SPstInventoryClassifiedDetails", Arguments(kClassifiedDetails, {{"@classID", row[0]}}));
        // The opening line is part of the sum, which is why the lines reach the closing and not
        // just the change. For K1 they give 12 + 3 = 15 pieces and 540 + 120 = 660.
        EXPECT_EQ(Sums(lines, 3, 5), row[9] + "|" + row[10]) << row.join('|').toStdString();
    }
}

// The columns are key, kind of bill, partner, operator, date, number, quantity, price, tax rate,
// discount and amount. Partner, operator, tax rate and discount are null on the kinds of bill that
// have none.
TEST_P(StockReports, InventoryDetailsListsEachMovementByBill)
{
    const QString pr1 = "{PR1}|采购收货单|供应商甲|null|2024-05-06|PR-1|10|50|10|100|500";
    const QString so1 = "{SO1}|其它出库单|null|店员甲|2024-05-07|SO-1|-4|45|null|null|-180";
    const QString ia1 = "{IA1}|盘点单|null|null|2024-05-08|IA-1|-2|45|null|null|-90";
    const QString ia1p2 = "{IA1}|盘点单|null|null|2024-05-08|IA-1|3|40|null|null|120";
    // The price is the average cost of 45 and not the selling price of 100, while the tax rate and
    // the discount are those of the delivery's line.
    const QString sd1 = "{SD1}|销售发货单|甲|null|2024-05-08|SD-1|-2|45|0|100|-90";
    // Unlike the classified details, this report gives a transfer two lines, out before in, even
    // when both warehouses are in scope.
    const QString st2 = Join({"{ST2}|货品调出单|null|null|2024-05-08|ST-2|-1|45|null|null|-45",
                              "{ST2}|货品调入单|null|null|2024-05-08|ST-2|1|45|null|null|45"});
    // The cases below pick single lines out of this text by position: 0 is SI-2, 1 and 2 are the
    // two sides of ST-1, and 3 is SO-2.
    const QString p3 = Join({"{SI2}|其它入库单|null|null|2024-05-06|SI-2|5|150|null|null|750",
                             "{ST1}|货品调出单|null|null|2024-05-07|ST-1|-2|150|null|null|-300",
                             "{ST1}|货品调入单|null|null|2024-05-07|ST-1|2|150|null|null|300",
                             "{SO2}|其它出库单|null|null|2024-05-08|SO-2|-1|150|null|null|-150"});
    const QString style1 = Join({pr1, so1, ia1, ia1p2, sd1, st2});
    // @nameOrder chooses the kind of bill, either by its text or by a position. On the 7th alone
    // SI-4 must not appear, as it is still open.
    Expect("SPstInventoryDetails", kMovements,
           With(AttributeCases(style1, p3),
                {
                    {"a product, by day and number", {{"@productID", "{P1}"}}, Join({pr1, so1, ia1, sd1, st2})},
                    {"all bills by text", {{"@productID", "{P3}"}, {"@nameOrder", "所有单据"}}, p3},
                    {"the stock-takes by text", {{"@nameOrder", "盘点单"}}, Join({ia1, ia1p2})},
                    {"the stock-takes by position", {{"@nameOrder", "1"}}, Join({ia1, ia1p2})},
                    {"a size", {{"@sizeID", "{L}"}}, ia1p2},
                    {"days",
                     {{"@dateBegin", "2024-05-07"}, {"@dateEnd", "2024-05-07"}},
                     Join({so1, p3.split("; ")[1], p3.split("; ")[2]})},
                    {"a region", {{"@orgIDselected", "{R}"}}, p3.split("; ")[3]},
                    {"the head office by type",
                     {{"@orgTypeID", "{TH}"}},
                     Join({p3.split("; ")[0], p3.split("; ")[1], p3.split("; ")[2]})},
                    {"the clerk", {}, style1, true},
                }));
}

TEST_P(StockReports, InventoryEqualsItsMovements)
{
    for (const bool clerk : {false, true}) {
        // The connection and @userName have to change together, so that the report is asked for by
        // the same user who is connected.
        wire::Connection& connection = clerk ? *m_clerk : *m_admin;
        // Starting on the 7th gives the products an opening that the list of movements does not
        // carry, so only in less out can be compared, not the closing.
        const Given user{{"@userName", clerk ? "{U-CLERK}" : "{U-ADMIN}"}, {"@dateBegin", "2024-05-07"}};
        const QString products = Report(connection, "SPstInventory", Arguments(kInventory, user));
        // Without any product the loop below would compare nothing and the test would pass.
        ASSERT_FALSE(products.isEmpty());
        for (const QStringList& row : Fields(products)) {
            Given drill = user;
            drill["@productID"] = row[0];
            const QString moves = Report(connection, "SPstInventoryDetails", Arguments(kMovements, drill));
            const Money value = *Money::Parse(row[7]) - *Money::Parse(row[9]);
            // For P1 the summary has 1 / 45 in and 9 / 405 out, so -8 and -360; its lines give -4
            // - 2 - 2 - 1 + 1 = -8 pieces and -180 - 90 - 90 - 45 + 45 = -360.
            EXPECT_EQ(Sums(moves, 6, 10),
                      QString::number(row[6].toLongLong() - row[8].toLongLong()) + "|" + value.Text())
                << row.join('|').toStdString();
        }
    }
}

TEST_P(StockReports, InventoryAdjustDetailsFindsTheProfitAndTheLoss)
{
    // The last four figures are book quantity, counted quantity, profit and loss. The difference
    // goes into one of the last two and the other stays 0: 12 counted against 14 is a loss of 2, 3
    // against 0 a profit of 3.
    const QString p1 = "IA-1|T100-01|衬衫红M|件|14|12|0|2";
    const QString p2 = "IA-1|T100-02|衬衫红L|件|0|3|3|0";
    // IA-1 is the only stock-take, a bill of S1 in W1 on 8 May, so each choice either keeps both
    // of its lines or leaves nothing.
    Expect("SPstInventoryAdjustDetails", kAdjust,
           {
               {"all, by line", {}, Join({p1, p2})},
               {"a product", {{"@productID", "{P2}"}}, p2},
               {"its warehouse", {{"@warehouseID", "{W1}"}}, Join({p1, p2})},
               {"another warehouse", {{"@warehouseID", "{W0}"}}, ""},
               {"another shop", {{"@orgIDselected", "{S2}"}}, ""},
               {"shops by type", {{"@orgTypeID", "{TS}"}}, Join({p1, p2})},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, ""},
               {"from the 9th", {{"@dateBegin", "2024-05-09"}, {"@dateEnd", ""}}, ""},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, ""},
               {"the clerk", {}, Join({p1, p2}), true},
               {"the clerk who chooses another shop", {{"@orgIDselected", "{S2}"}}, "", true},
           });
}

TEST_P(StockReports, StockInAndOutSumsTheOtherStockInsLessTheStockOuts)
{
    // SI-2 5 x 150, SO-1 4 x 45, SO-2 1 x 150; SI-1 and SI-3 are outside the days, SI-4 is open.
    const QString p1 = "{P1}|T100-01|衬衫红M|件|-4|-180";
    // 5 pieces in less 1 out, and 750 - 150 = 600. The transfer ST-1 also moves P3 but is no part
    // of this report.
    const QString p3 = "{P3}|J200-01|夹克蓝M|件|4|600";
    // Over all days P1 comes to 10 + 1 - 4 = 7 pieces and 400 + 45 - 180 = 265. Size {L} leaves
    // nothing, because P2 came into stock by the stock-take alone.
    Expect("SPstStockInAndOut", kInAndOut,
           With(AttributeCases(p1, p3),
                {
                    {"all, by number", {}, Join({p3, p1})},
                    {"any day", {{"@dateBegin", ""}, {"@dateEnd", ""}}, Join({p3, "{P1}|T100-01|衬衫红M|件|7|265"})},
                    {"a product", {{"@productID", "{P1}"}}, p1},
                    {"a size", {{"@sizeID", "{L}"}}, ""},
                    {"a region", {{"@orgIDselected", "{R}"}}, "{P3}|J200-01|夹克蓝M|件|-1|-150"},
                    {"the head office by type", {{"@orgTypeID", "{TH}"}}, "{P3}|J200-01|夹克蓝M|件|5|750"},
                    {"the clerk", {}, p1, true},
                }));

    // These lines name the bill but not the product, so a drill-down has to set @productID to tell
    // the products apart.
    const QString si2 = "{SI2}|其它入库单|件|5|150|750";
    const QString so1 = "{SO1}|其它出库单|件|-4|45|-180";
    const QString so2 = "{SO2}|其它出库单|件|-1|150|-150";
    Expect("SPstStockInAndOutDetails", kInAndOut,
           With(AttributeCases(so1, Join({si2, so2})),
                {
                    {"all, by day and number", {}, Join({si2, so1, so2})},
                    {"a product", {{"@productID", "{P1}"}}, so1},
                    {"a size", {{"@sizeID", "{M}"}}, Join({si2, so1, so2})},
                    {"days", {{"@dateBegin", "2024-05-07"}, {"@dateEnd", "2024-05-07"}}, so1},
                    {"a region", {{"@orgIDselected", "{R}"}}, so2},
                    {"the head office by type", {{"@orgTypeID", "{TH}"}}, si2},
                    {"the clerk", {}, so1, true},
                }));

    // Each product's row is the sum of its lines.
    for (const Given& user : {Given{}, Given{{"@dateBegin", ""}, {"@dateEnd", ""}}})
        for (const QStringList& row : Fields(Report(*m_admin, "SPstStockInAndOut", Arguments(kInAndOut, user)))) {
            Given drill = user;
            drill["@productID"] = row[0];
            // Quantity and amount are columns 3 and 5 of a detail line but 4 and 5 of the summary.
            // The second round, with both dates open, brings in SI-1 and SI-3 as well.
            EXPECT_EQ(Sums(Report(*m_admin, "SPstStockInAndOutDetails", Arguments(kInAndOut, drill)), 3, 5),
                      row[4] + "|" + row[5]);
        }
}

TEST_P(StockReports, TransfersShowBothWarehousesByName)
{
    // The receiving warehouse stands before the sending one: ST-1 goes from 总仓 to 二店仓.
    const QString st1 = "ST-1|J200-01|二店仓|总仓|2|2";
    const QString st2 = "ST-2|T100-01|总仓|一店仓|1|1";
    // A shop or the clerk sees a transfer by the bill's organisation, so the clerk of S1 gets ST-2
    // although the goods went to the head office's warehouse.
    Expect("SPstStockTransfer", kTransfer,
           With(AttributeCases(st2, st1), {
                                              {"all, by day and number", {}, Join({st1, st2})},
                                              {"the warehouse sent from", {{"@warehouseIDout", "{W1}"}}, st2},
                                              {"the warehouse received in", {{"@warehouseIDin", "{W2}"}}, st1},
                                              {"a product", {{"@productID", "{P1}"}}, st2},
                                              {"a size", {{"@sizeID", "{L}"}}, ""},
                                              {"a shop", {{"@orgIDselected", "{S1}"}}, st2},
                                              {"the head office by type", {{"@orgTypeID", "{TH}"}}, st1},
                                              {"one day", {{"@dateBegin", "2024-05-08"}}, st2},
                                              {"the clerk", {}, st2, true},
                                          }));

    // After the unit come quantity in, quantity out, price, amount in and amount out.
    const QString line1 = "ST-1|夹克蓝M|件|2|2|150|300|300";
    const QString line2 = "ST-2|衬衫红M|件|1|1|45|45|45";
    // Only the sides that touch a chosen warehouse are filled, the others are 0. For {W0}, ST-1
    // shows 0 in and 2 out, ST-2 1 in and 0 out. With {W0},{W1} both ends of ST-2 are chosen, so
    // it counts in and out, while ST-1 still counts only as leaving, because {W2} is not in the
    // list.
    Expect(
        "SPstStockTransferDetails", kTransferDetails,
        With(AttributeCases(line2, line1),
             {
                 {"all, each line both in and out", {}, Join({line1, line2})},
                 {"a warehouse counts what enters and leaves it",
                  {{"@warehouseID", "{W0}"}},
                  Join({"ST-1|夹克蓝M|件|0|2|150|0|300", "ST-2|衬衫红M|件|1|0|45|45|0"})},
                 {"a warehouse that one transfer passes", {{"@warehouseID", "{W2}"}}, "ST-1|夹克蓝M|件|2|0|150|300|0"},
                 {"warehouses by commas",
                  {{"@warehouseID", "{W0},{W1}"}},
                  Join({"ST-1|夹克蓝M|件|0|2|150|0|300", line2})},
                 {"a product", {{"@productID", "{P3}"}}, line1},
                 {"a size", {{"@sizeID", "{M}"}}, Join({line1, line2})},
                 {"a shop", {{"@orgIDselected", "{S1}"}}, line2},
                 {"the head office by type", {{"@orgTypeID", "{TH}"}}, line1},
                 {"one day", {{"@dateEnd", "2024-05-07"}}, line1},
                 {"the clerk", {}, line2, true},
             }));
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so without
// this line none of the tests above would run.
PELLORA_ON_BOTH_DATABASES(StockReports);

} // namespace
} // namespace pellora::server::testing
