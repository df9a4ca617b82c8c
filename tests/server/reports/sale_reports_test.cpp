// The sale reports over the books of report_books.h, on both databases, through the real server: their figures, each
// parameter shown to restrict, the clerk's scope, the summaries against their drill-downs, and the refusals. The
// orders, the money and the ageing read the books of June below, written on top of May's.

#include "tests/server/reports/report_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// Checks the sale reports in two stages, by comparing complete result texts with rows worked out
// by hand. SaleReports reads the books of May with 6 to 8 May as default days; SaleBooks derives
// from it, writes June's orders, deliveries, returns and a receipt on top, and asks through
// ExpectJune(), which puts June's days in place of May's. The strings here give the parameters of
// each procedure in order, and a case sets only those it is about. Other tests add up detail
// reports and compare them with the summaries, or with what the tables hold.
const QString kCustomerSale = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo";
// The cases must spell a parameter as the list of their procedure does: it is @nameorder and
// @orderno here, but @nameOrder and @orderNo in kBillAll below.
const QString kCustomerSaleDetails =
    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@productID,@nameorder,@orderno,@styleID,"
    "@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo";
const QString kProductSale =
    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,@ingredientID,"
    "@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo";

/// The reports over the three days of the books, 6 to 8 May.
class SaleReports : public ReportBooks {
protected:
    // Runs before SetUp(), so the days are in place for any report asked later. A case that names
    // a date replaces it, and an empty date lifts that bound.
    SaleReports() { m_defaults.insert({{"@dateBegin", "2024-05-06"}, {"@dateEnd", "2024-05-08"}}); }
};

TEST_P(SaleReports, CustomerSaleSumsEachCustomersLinesWithinTheChosenScope)
{
    // C1: SD-1 500/30/530, SD-3 600/60/660, SR-1 -100; C2: SD-2 120. SD-4 is open, SD-0 and SD-5 outside the days.
    const QString both = "{C1}|01|甲|1000|90|1090; {C2}|02|乙|120|0|120";
    // A chosen organisation brings in those below it, while a type takes only the organisations of
    // that type: choosing {H} gives the whole chain, but the type {TH} just SD-3, 600 + 60 = 660.
    // The last day counts in full, so the 8th alone gives SD-3 less SR-1, 500 + 60. The clerk's
    // own scope is cut with his choice: the chain leaves him S1, and another shop leaves an empty
    // report, not a refusal.
    Expect("SPslCustomerSale", kCustomerSale,
           {
               {"all", {}, both},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "{C1}|01|甲|500|60|560; {C2}|02|乙|120|0|120"},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, "{C1}|01|甲|500|30|530; {C2}|02|乙|120|0|120"},
               {"one day, whole", {{"@dateBegin", "2024-05-08"}, {"@dateEnd", "2024-05-08"}}, "{C1}|01|甲|500|60|560"},
               {"any day", {{"@dateBegin", ""}, {"@dateEnd", ""}}, "{C1}|01|甲|1050|90|1140; {C2}|02|乙|420|30|450"},
               {"dates written short", {{"@dateBegin", "2024-5-6"}, {"@dateEnd", "20240508"}}, both},
               {"one customer", {{"@customerID", "{C2}"}}, "{C2}|02|乙|120|0|120"},
               {"customers by commas", {{"@customerID", "{C2}, {C1}"}}, both},
               {"the head office stands for the chain", {{"@orgIDselected", "{H}"}}, both},
               {"a region stands for its shop", {{"@orgIDselected", "{R}"}}, "{C2}|02|乙|120|0|120"},
               {"a shop", {{"@orgIDselected", "{S1}"}}, "{C1}|01|甲|400|30|430"},
               {"organisations by commas",
                {{"@orgIDselected", "{S1},{R}"}},
                "{C1}|01|甲|400|30|430; {C2}|02|乙|120|0|120"},
               {"shops by type", {{"@orgTypeID", "{TS}"}}, "{C1}|01|甲|400|30|430; {C2}|02|乙|120|0|120"},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, "{C1}|01|甲|600|60|660"},
               {"the clerk sees his shop", {}, "{C1}|01|甲|400|30|430", true},
               {"the clerk who chooses the chain", {{"@orgIDselected", "{H}"}}, "{C1}|01|甲|400|30|430", true},
               {"the clerk who chooses another shop", {{"@orgIDselected", "{S2}"}}, "", true},
           });
}

TEST_P(SaleReports, ProductSaleSumsEachProductAndFiltersByItsAttributes)
{
    // By product number: P3 SD-1 300/30 + SD-3 600/60; P1 SD-1 200, SR-1 -100; P2 SD-2 120.
    const QString p1 = "{P1}|T100-01|衬衫红M|100|0|100";
    const QString p2 = "{P2}|T100-02|衬衫红L|120|0|120";
    const QString p3 = "{P3}|J200-01|夹克蓝M|900|90|990";
    // P1 before P2, by product number. Both follow P3, whose number begins with J, so the cases
    // below put p3 in front.
    const QString style1 = p1 + "; " + p2;
    // Both year bounds include the year given: from 2024 leaves the second style, to 2023 the
    // first. Size M cuts across the styles, taking P1 and P3. From the 8th P1 has nothing but its
    // return and goes negative.
    Expect("SPslProductSale", kProductSale,
           {
               {"all", {}, p3 + "; " + style1},
               {"products by commas", {{"@productID", "{P1},{P3}"}}, p3 + "; " + p1},
               {"style", {{"@styleID", "{ST1}"}}, style1},
               {"class", {{"@classID", "{K2}"}}, p3},
               {"group", {{"@groupID", "{G1}"}}, style1},
               {"brand", {{"@brandID", "{B2}"}}, p3},
               {"ingredient", {{"@ingredientID", "{I1}"}}, style1},
               {"from a year", {{"@yearFrom", "2024"}}, p3},
               {"to a year", {{"@yearTo", "2023"}}, style1},
               {"gender", {{"@gender", "2"}}, p3},
               {"season", {{"@season", "{SE1}"}}, style1},
               {"size", {{"@sizeID", "{M}"}}, p3 + "; " + p1},
               {"colour", {{"@colorID", "{BLU}"}}, p3},
               {"a shop", {{"@orgIDselected", "{S2}"}}, p2},
               {"shops by type", {{"@orgTypeID", "{TS}"}}, "{P3}|J200-01|夹克蓝M|300|30|330; " + style1},
               {"days",
                {{"@dateBegin", "2024-05-08"}},
                "{P3}|J200-01|夹克蓝M|600|60|660; {P1}|T100-01|衬衫红M|-100|0|-100"},
               {"the clerk", {}, "{P3}|J200-01|夹克蓝M|300|30|330; " + p1, true},
           });
}

// The fields after the unit are price, quantity, tax rate, percentage of the price charged, then
// the amount before tax, the tax and the sum of both.
TEST_P(SaleReports, CustomerSaleDetailsListsEachLineSignedAndFiltersByEveryParameter)
{
    const QString sd1a = "{SD1}|销售发货单|T100-01|衬衫红M|一店|2024-05-06|SD-1|件|100|2|0|100|200|0|200";
    const QString sd1b = "{SD1}|销售发货单|J200-01|夹克蓝M|一店|2024-05-06|SD-1|件|300|1|10|100|300|30|330";
    // The one line sold below its price: 3 x 50 at 80 percent is 120. A report that left the
    // percentage out would show 150.
    const QString sd2 = "{SD2}|销售发货单|T100-02|衬衫红L|二店|2024-05-07|SD-2|件|50|3|0|80|120|0|120";
    const QString sd3 = "{SD3}|销售发货单|J200-01|夹克蓝M|总部|2024-05-08|SD-3|件|300|2|10|100|600|60|660";
    // A return has its quantity and amounts negative but its price positive, so that the details
    // add up to the summaries without regard to the kind of bill.
    const QString sr1 = "{SR1}|销售退货单|T100-01|衬衫红M|一店|2024-05-08|SR-1|件|100|-1|0|100|-100|0|-100";
    // Filters given together must all hold: size M alone would let P3 in as well. The bill number
    // matches in part and without regard to case, but a percent sign is an ordinary character;
    // taken as a wildcard, "S%" would list all five lines instead of none.
    Expect("SPslCustomerSaleDetails", kCustomerSaleDetails,
           {
               {"all, by day and number", {}, Join({sd1a, sd1b, sd2, sd3, sr1})},
               {"all bills by position", {{"@nameorder", "0"}}, Join({sd1a, sd1b, sd2, sd3, sr1})},
               {"all bills by text", {{"@nameorder", "所有单据"}}, Join({sd1a, sd1b, sd2, sd3, sr1})},
               {"returns by position", {{"@nameorder", "2"}}, sr1},
               {"deliveries by text", {{"@nameorder", "销售发货单"}}, Join({sd1a, sd1b, sd2, sd3})},
               {"a number", {{"@orderno", "SD-3"}}, sd3},
               {"a number in part, in any case", {{"@orderno", "sd-"}}, Join({sd1a, sd1b, sd2, sd3})},
               {"a number with a wildcard is plain text", {{"@orderno", "S%"}}, ""},
               {"customer", {{"@customerID", "{C2}"}}, sd2},
               {"product", {{"@productID", "{P1}"}}, Join({sd1a, sr1})},
               {"style", {{"@styleID", "{ST2}"}}, Join({sd1b, sd3})},
               {"size and colour together", {{"@sizeID", "{M}"}, {"@colorID", "{RED}"}}, Join({sd1a, sr1})},
               {"class", {{"@classID", "{K1}"}}, Join({sd1a, sd2, sr1})},
               {"group", {{"@groupID", "{G2}"}}, Join({sd1b, sd3})},
               {"brand", {{"@brandID", "{B1}"}}, Join({sd1a, sd2, sr1})},
               {"ingredient", {{"@ingredientID", "{I2}"}}, Join({sd1b, sd3})},
               {"years", {{"@yearFrom", "2023"}, {"@yearTo", "2023"}}, Join({sd1a, sd2, sr1})},
               {"gender", {{"@gender", "1"}}, Join({sd1a, sd2, sr1})},
               {"season", {{"@season", "{SE2}"}}, Join({sd1b, sd3})},
               {"a region", {{"@orgIDselected", "{R}"}}, sd2},
               {"by type", {{"@orgTypeID", "{TH}"}}, sd3},
               {"days", {{"@dateBegin", "2024-05-07"}, {"@dateEnd", "2024-05-07"}}, sd2},
               {"the clerk", {}, Join({sd1a, sd1b, sr1}), true},
           });
}

TEST_P(SaleReports, SummariesEqualTheirDrillDowns)
{
    // Run for both users, because a scope applied in the summary but not in the details, or the
    // other way round, would show only for the clerk, who sees part of the books.
    for (const bool clerk : {false, true}) {
        wire::Connection& connection = clerk ? *m_clerk : *m_admin;
        // The empty first day widens the check to all bills up to the default last day. Each user
        // must name himself, or the report is refused.
        const Given user{{"@userName", clerk ? "{U-CLERK}" : "{U-ADMIN}"}, {"@dateBegin", ""}};
        const QString customers = Report(connection, "SPslCustomerSale", Arguments(kCustomerSale, user));
        const QString products = Report(connection, "SPslProductSale", Arguments(kProductSale, user));
        // Two empty reports would have equal sums and leave the loop below with nothing to prove.
        ASSERT_FALSE(customers.isEmpty());
        // By customer and by product are two groupings of the same lines, so the totals must
        // agree.
        EXPECT_EQ(Sums(customers), Sums(products));
        for (const auto& [summary, key] : {std::pair{customers, "@customerID"}, std::pair{products, "@productID"}})
            for (const QString& row : summary.split("; ")) {
                // A copy for each row, so that the user and the days stay and the key of one row
                // does not reach the next drill-down.
                Given drill = user;
                drill[key] = row.section('|', 0, 0);
                const QString details =
                    Report(connection, "SPslCustomerSaleDetails", Arguments(kCustomerSaleDetails, drill));
                // Everything from the fourth field on: the amounts before tax, of tax and with
                // tax, after key, number and name.
                EXPECT_EQ(Sums(details), row.section('|', 3)) << row.toStdString();
            }
    }
}

TEST_P(SaleReports, RefusesWithAReasonAndChangesNothing)
{
    // Taken before the first refused call and compared again at the end, after the answered call
    // too, since a report must only read.
    const QString before = Books();
    struct Refused {
        const char* what;
        Given given;
        QString reason;
    };
    // Position 3 is one past the end of this report's list, which runs from 0 to 2. The message
    // repeats the value as it was given, so the expected text carries the quotes of the key list
    // too. HasSubstr allows for words around the reason.
    for (const Refused& c : std::vector<Refused>{
             {"a month that is none", {{"@dateBegin", "2024-13-01"}}, "参数 @dateBegin 的值“2024-13-01”不是日期"},
             {"a word for a date", {{"@dateEnd", "今天"}}, "参数 @dateEnd 的值“今天”不是日期"},
             {"a quote in a key list",
              {{"@customerID", "{C1}') or ('1'='1"}},
              "参数 @customerID 的值“{C1}') or ('1'='1”中有引号，不是一组代码"},
             {"a bill type that the list lacks", {{"@nameorder", "3"}}, "不是“所有单据,销售发货单,销售退货单”中的一项"},
             {"a gender that is no number", {{"@gender", "男"}}, "参数 @gender 的值“男”不是性别"},
             {"another user", {{"@userName", "{U-CLERK}"}}, "报表 SPslCustomerSaleDetails 只能以登录的用户查询"},
             {"no user", {{"@userName", ""}}, "报表 SPslCustomerSaleDetails 只能以登录的用户查询"},
         })
        EXPECT_THAT(
            Refusal(*m_admin, "SPslCustomerSaleDetails", Arguments(kCustomerSaleDetails, c.given)).toStdString(),
            ::testing::HasSubstr(c.reason.toStdString()))
            << c.what;

    // The clerk may not name the administrator, to see what the administrator sees.
    EXPECT_EQ(Refusal(*m_clerk, "SPslCustomerSale", Arguments(kCustomerSale, {})),
              "报表 SPslCustomerSale 只能以登录的用户查询");
    // A connection that has not logged in is told to do so, and not that it named the wrong user,
    // although the arguments name the administrator.
    EXPECT_EQ(Refusal(*m_nobody, "SPslCustomerSale", Arguments(kCustomerSale, {})), "请先登录，再查询报表");
    // The extra key is put after @messageNo, the seventh and last parameter. It is counted and
    // refused, not dropped in silence.
    EXPECT_EQ(Refusal(*m_admin, "SPslCustomerSale", Arguments(kCustomerSale, {}) << "{C1}"),
              "报表 SPslCustomerSale 只有 7 个参数，调用却给了 8 个");
    // A call with fewer arguments leaves the rest empty: the customer list is cut short after the dates.
    EXPECT_EQ(Report(*m_admin, "SPslCustomerSale", Arguments(kCustomerSale, {}).mid(0, 5)),
              "{C1}|01|甲|1000|90|1090; {C2}|02|乙|120|0|120");
    // Also covers the short call just above, which succeeds: a report that is answered must leave
    // the books as they were.
    EXPECT_EQ(Books(), before);
}

// Runs the SaleReports tests only. SaleBooks below derives from this fixture but is a suite of its
// own and needs its own line.
PELLORA_ON_BOTH_DATABASES(SaleReports);

// The same seven names in the same order as kCustomerSale, here for the ageing.
const QString kAgingAnalysis = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo";
const QString kBillAll =
    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@nameOrder,@orderNo,@messageNo";
// Already ends with @messageNo, so it can only stand last in a list; kHead below ends with a comma
// and can only stand first.
const QString kAttributes =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo";
// Must stay above the lists that use it, as must kAttributes: these strings are built when the
// program starts, in the order in which they are defined, and a list moved higher would join a
// string not yet built.
const QString kHead = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
const QString kProductSaleDetails = kHead + "@customerID,@productID,@nameorder,@orderno," + kAttributes;
const QString kGrossProfit = kHead + "@productID," + kAttributes;
const QString kGrossProfitDetails = kHead + "@customerID,@productID," + kAttributes;
const QString kGrossProfitDaily = kHead + "@messageNo";
const QString kOrderProfit = kHead + "@customerID,@slOrderNo,@messageNo";
const QString kOrderStatus = kHead + "@productID,@orderNo,@status," + kAttributes;

/// The books of May, and in June, every bill audited unless said otherwise (before tax / tax / with tax; costs at
/// the styles' cost prices, T100 40 and J200 150, since the warehouses hold no stock to average):
///
///     SO-1 2024-06-03 S1 C1 order: P1 10 x 100                         1000 /  0 / 1000
///                                  P3  2 x 300, tax 10%                 600 / 60 /  660
///     SO-2 2024-06-04 S2 C2 order: P2  4 x 50                           200 /  0 /  200
///     SO-3 2024-06-05 S1 C2 order: P1  1 x 100, left open
///     SD-11 2024-06-10 S1 C1 from SO-1: P1 6 x 100, cost 240            600 /  0 /  600
///                                       P3 2 x 300, tax 10%, cost 300   600 / 60 /  660, 100 paid with it
///     SD-12 2024-06-12 S2 C2 from SO-2: P2 4 x 50, cost 160             200 /  0 /  200
///     SD-13 2024-06-15 H  C1, no order: P3 1 x 300, cost 150            300 /  0 /  300
///     SR-11 2024-06-20 S1 C1 return of P1 1 x 100 from SD-11, cost 40  -100 /  0 / -100, offset on SD-11
///     GA-1 2024-06-25 S1 C1 receipt of 80, left open
///
/// What is outstanding: SD-11 1260 - 100 paid - 100 offset = 1060, SD-12 200, SD-13 300; of May's, SD-0 330, SD-1
/// 530 - 100 offset = 430, SD-2 120, SD-3 660, SD-5 50.
class SaleBooks : public SaleReports {
protected:
    void SetUp() override
    {
        // May's books come first: June's bills use their shops, customers, products and
        // warehouses, and the ageing counts May's deliveries too.
        SaleReports::SetUp();
        // A fatal failure in the base SetUp() only returns from that function. Without this check
        // June's bills would be written over books that are incomplete, and the first error would
        // be buried under others.
        if (HasFatalFailure())
            return;
        const StoredBill order{"TslOrders", "slOrderID",
                               {},          "slOrderNo,dateOrdered,orgID,customerID",
                               {},          "productID,unitID,qty,unitPrice,taxRate"};
        const StoredBill delivery{"TslDelivery",
                                  "deliveryID",
                                  {},
                                  "deliveryNo,dateDelivered,orgID,warehouseID,customerID,amountThisTime",
                                  {},
                                  "productID,unitID,qty,unitPrice,taxRate"};
        // Deliveries from an order also carry the order and its line number on each line; the
        // reports on orders depend on that link. SD-13 is written with the plain form, so it
        // belongs to no order.
        StoredBill delivering = delivery;
        delivering.lineColumns += ",slOrderID,soItemNo";
        // The delivery and its line number tie the return to what it gives back, which is how
        // SR-11 comes to be offset on SD-11 and counted against SO-1.
        const StoredBill saleReturn{"TslRejects", "rejectID",
                                    {},           "rejectNo,dateRejected,orgID,warehouseID,customerID",
                                    {},           "productID,unitID,qty,unitPrice,taxRate,deliveryID,sdItemNo"};
        for (const StoredBill& bill : {
                 BillOf(order, "{SO1}", "'SO-1','2024-06-03','{S1}','{C1}'",
                        {"'{P1}','{UJ}',10,100,0", "'{P3}','{UJ}',2,300,10"}),
                 BillOf(order, "{SO2}", "'SO-2','2024-06-04','{S2}','{C2}'", {"'{P2}','{UJ}',4,50,0"}),
                 BillOf(order, "{SO3}", "'SO-3','2024-06-05','{S1}','{C2}'", {"'{P1}','{UJ}',1,100,0"}, false),
                 BillOf(delivering, "{SD11}", "'SD-11','2024-06-10','{S1}','{W1}','{C1}',100",
                        {"'{P1}','{UJ}',6,100,0,'{SO1}','0001'", "'{P3}','{UJ}',2,300,10,'{SO1}','0002'"}),
                 BillOf(delivering, "{SD12}", "'SD-12','2024-06-12','{S2}','{W0}','{C2}',0",
                        {"'{P2}','{UJ}',4,50,0,'{SO2}','0001'"}),
                 BillOf(delivery, "{SD13}", "'SD-13','2024-06-15','{H}','{W0}','{C1}',0", {"'{P3}','{UJ}',1,300,0"}),
                 BillOf(saleReturn, "{SR11}", "'SR-11','2024-06-20','{S1}','{W1}','{C1}'",
                        {"'{P1}','{UJ}',1,100,0,'{SD11}','0001'"}),
             })
            Run(Statements("Acme", bill));
        // Written without a change of status, so the receipt stays open: it is listed among the
        // bills but lowers no debt in the ageing.
        Run(*m_admin, {"Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,orgID,customerID,"
                       "amountGathering,remark) Values ('{GA1}','Acme','GA-1','2024-06-25','{S1}','{C1}',80,'预收')"});
    }

    /// As Expect(), with the days of June unless a case gives others.
    void ExpectJune(const QString& procedure, const QString& declared, std::vector<Case> cases)
    {
        // Fills in only the dates that a case leaves out. A date given as empty counts as given,
        // so a case can still ask for all days. Without this step May's default days would apply
        // and June's bills would be missing.
        for (Case& c : cases)
            for (const auto& [name, value] : Given{{"@dateBegin", "2024-06-01"}, {"@dateEnd", "2024-06-30"}})
                c.given.try_emplace(name, value);
        Expect(procedure, declared, cases);
    }

    /// The cases of the style's attributes that every product report takes, given its rows of each style.
    static std::vector<Case> Attributes(std::vector<Case> cases, const QString& style1, const QString& style2)
    {
        // Both row texts must already be in the order of the report, since they are compared as
        // they stand. The values split the products by style: B2, 2024, gender 2 and blue pick the
        // second style, I1, 2023 and SE1 the first. These cases go after the caller's own, and the
        // whole list is returned for ExpectJune().
        for (const Case& c : std::vector<Case>{{"a brand", {{"@brandID", "{B2}"}}, style2},
                                               {"an ingredient", {{"@ingredientID", "{I1}"}}, style1},
                                               {"from a year", {{"@yearFrom", "2024"}}, style2},
                                               {"to a year", {{"@yearTo", "2023"}}, style1},
                                               {"a gender", {{"@gender", "2"}}, style2},
                                               {"a season", {{"@season", "{SE1}"}}, style1},
                                               {"a colour", {{"@colorID", "{BLU}"}}, style2}})
            cases.push_back(c);
        return cases;
    }
};

TEST_P(SaleBooks, AgingAnalysisAgesWhatIsOutstandingOnEachDeliveryByItsDaysToTheEnd)
{
    // C1: SD-11 1060 and SD-13 300 in June; C2: SD-12 200.
    const QString june = "甲|1360|1360|0|0|0|0|0|0|0; 乙|200|200|0|0|0|0|0|0|0";
    // May's are 52 to 56 days old on June 30th: C1 SD-1 430 + SD-3 660 + SD-5 50, C2 SD-0 330 + SD-2 120.
    const QString all = "甲|2500|1360|1140|0|0|0|0|0|0; 乙|650|200|450|0|0|0|0|0|0";
    // After the name and the total come eight columns by age: up to 30 days, to 60, 90, 180, 270,
    // 365, 730, and beyond. The end dates test their edges. SD-12 of 12 June is 61 days old on 12
    // August, 365 a year later and 366 the day after, when it moves a column on. June's first day
    // still holds in those cases and keeps S2's deliveries of May out. Ending on 14 June leaves
    // out SD-13 and SR-11, so SD-11 stands at 1260 - 100 = 1160.
    ExpectJune(
        "SPslAgingAnalysis", kAgingAnalysis,
        {
            {"June's deliveries", {}, june},
            {"every delivery up to the end", {{"@dateBegin", ""}}, all},
            {"SD-11 is 30 days old on July 10th",
             {{"@dateEnd", "2024-07-10"}, {"@customerID", "{C1}"}, {"@orgIDselected", "{S1}"}},
             "甲|1060|1060|0|0|0|0|0|0|0"},
            {"and 31 on July 11th",
             {{"@dateEnd", "2024-07-11"}, {"@customerID", "{C1}"}, {"@orgIDselected", "{S1}"}},
             "甲|1060|0|1060|0|0|0|0|0|0"},
            {"61 to 90 days", {{"@dateEnd", "2024-08-12"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|200|0|0|0|0|0"},
            {"91 to 180 days", {{"@dateEnd", "2024-09-11"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|0|200|0|0|0|0"},
            {"181 to 270 days", {{"@dateEnd", "2024-12-10"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|0|0|200|0|0|0"},
            {"271 to 365 days", {{"@dateEnd", "2025-06-12"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|0|0|0|200|0|0"},
            {"366 to 730 days", {{"@dateEnd", "2025-06-13"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|0|0|0|0|200|0"},
            {"731 days and more", {{"@dateEnd", "2026-06-13"}, {"@orgIDselected", "{S2}"}}, "乙|200|0|0|0|0|0|0|0|200"},
            {"the end leaves out later deliveries, and SR-11's later offset of 100 on SD-11",
             {{"@dateEnd", "2024-06-14"}},
             "甲|1160|1160|0|0|0|0|0|0|0; 乙|200|200|0|0|0|0|0|0|0"},
            {"one customer", {{"@customerID", "{C2}"}}, "乙|200|200|0|0|0|0|0|0|0"},
            {"the head office by type", {{"@orgTypeID", "{TH}"}}, "甲|300|300|0|0|0|0|0|0|0"},
            {"the clerk sees his shop", {{"@dateBegin", ""}}, "甲|1540|1060|480|0|0|0|0|0|0", true},
        });
}

TEST_P(SaleBooks, AgingAnalysisCountsWhatWasOwedAtTheEndAndNotWhatCameInLater)
{
    // GA-2 of 2024-07-05 settles SD-12's 200 whole: up to the day before, SD-12 is still owed, 22 days old.
    const QString kind = Select(*m_admin, "select gatheringKindID from TacGatheringKinds where gatheringKindNo='0001'");
    // The details say which delivery the money is for, so they must be there before the last
    // statement audits the receipt and settles the delivery.
    Run(*m_admin, {QString("Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,orgID,customerID,"
                           "gatheringKindID,amountGathering,amountDiscount) Values "
                           "('{GA2}','Acme','GA-2','2024-07-05','{S2}','{C2}','%1',200,0)")
                       .arg(kind),
                   "Insert Into TacGatheringDetails (gatheringID,itemNo,slDeliveryID,slDeliveryNo,amountGathering) "
                   "Values ('{GA2}','0001','{SD12}','SD-12',200)",
                   "Update TacGathering Set status='C' Where gatheringID='{GA2}'"});
    // Makes sure that the receipt was booked. If it were not, the two cases that expect 200 would
    // pass without having shown anything.
    ASSERT_EQ(Select(*m_admin, "select amountReceivable from TslDelivery where deliveryID='{SD12}'"), "0");
    const QString owed = "乙|200|200|0|0|0|0|0|0|0";
    // SD-12 now holds nothing receivable, so a report that read the present figure would give an
    // empty answer for June. The receipt counts from its own day on: on 4 July the 200 are still
    // owed, on 5 July they are gone. C2's deliveries of May stay out through June's first day.
    ExpectJune("SPslAgingAnalysis", kAgingAnalysis,
               {
                   {"at the end of June", {{"@customerID", "{C2}"}}, owed},
                   {"the day before the receipt", {{"@customerID", "{C2}"}, {"@dateEnd", "2024-07-04"}}, owed},
                   {"the receipt's day", {{"@customerID", "{C2}"}, {"@dateEnd", "2024-07-05"}}, ""},
                   {"without an end, as the books stand now", {{"@customerID", "{C2}"}, {"@dateEnd", ""}}, ""},
               });
}

TEST_P(SaleBooks, BillAllListsEveryBillOpenOrAuditedWithItsTotal)
{
    // The total is with tax, 1000 + 660, over both lines of the order.
    const QString so1 = "{SO1}|销售订单|2024-06-03|一店|SO-1|1660|null";
    const QString so2 = "{SO2}|销售订单|2024-06-04|二店|SO-2|200|null";
    // An order that was never audited is listed here like the others; the order reports further
    // down leave it out.
    const QString so3 = "{SO3}|销售订单|2024-06-05|一店|SO-3|100|null";
    // The bill's full total, 600 + 660. Neither the 100 paid with the delivery nor the 100
    // returned later lowers it, unlike in the ageing.
    const QString sd11 = "{SD11}|销售发货单|2024-06-10|一店|SD-11|1260|null";
    const QString sd12 = "{SD12}|销售发货单|2024-06-12|二店|SD-12|200|null";
    const QString sd13 = "{SD13}|销售发货单|2024-06-15|总部|SD-13|300|null";
    const QString sr11 = "{SR11}|销售退货单|2024-06-20|一店|SR-11|-100|null";
    const QString ga1 = "{GA1}|收款单|2024-06-25|一店|GA-1|80|预收";
    // Rows come by day, whatever their kind. The clerk gets the bills of S1, the open SO-3 and
    // GA-1 among them.
    ExpectJune("SPslBillAll", kBillAll,
               {
                   {"all four kinds", {{"@nameOrder", "所有单据"}}, Join({so1, so2, so3, sd11, sd12, sd13, sr11, ga1})},
                   {"deliveries", {{"@nameOrder", "销售发货单"}}, Join({sd11, sd12, sd13})},
                   {"returns by position", {{"@nameOrder", "2"}}, sr11},
                   {"receipts", {{"@nameOrder", "收款单"}}, ga1},
                   {"a number in part", {{"@orderNo", "so-"}}, Join({so1, so2, so3})},
                   {"a customer", {{"@customerID", "{C2}"}}, Join({so2, so3, sd12})},
                   {"days", {{"@dateBegin", "2024-06-12"}, {"@dateEnd", "2024-06-15"}}, Join({sd12, sd13})},
                   {"a region", {{"@orgIDselected", "{R}"}}, Join({so2, sd12})},
                   {"by type", {{"@orgTypeID", "{TH}"}}, sd13},
                   {"the clerk", {}, Join({so1, so3, sd11, sr11, ga1}), true},
               });
}

TEST_P(SaleBooks, ProductSaleDetailsListEachLineOfTheChosenProducts)
{
    const QString sd11 = "{SD11}|销售发货单|01|甲|一店|2024-06-10|SD-11|件|100|6|100|0|600|0|600";
    const QString sd12 = "{SD12}|销售发货单|02|乙|二店|2024-06-12|SD-12|件|50|4|100|0|200|0|200";
    const QString sd13 = "{SD13}|销售发货单|01|甲|总部|2024-06-15|SD-13|件|300|1|100|0|300|0|300";
    // After the quantity the percentage charged comes before the tax rate, 100 and then 10, the
    // reverse of SPslCustomerSaleDetails, so rows cannot be carried over from one test to the
    // other.
    const QString sd11b = "{SD11}|销售发货单|01|甲|一店|2024-06-10|SD-11|件|300|2|100|10|600|60|660";
    const QString sr11 = "{SR11}|销售退货单|01|甲|一店|2024-06-20|SR-11|件|100|-1|100|0|-100|0|-100";
    // SD-11 holds both styles, and a filter by style or class picks single lines out of it, not
    // the bill as a whole. The last two arguments are the lines of the first and of the second
    // style, for the shared attribute cases.
    ExpectJune("SPslProductSaleDetails", kProductSaleDetails,
               Attributes(
                   {
                       {"all", {}, Join({sd11, sd11b, sd12, sd13, sr11})},
                       {"a product", {{"@productID", "{P1}"}}, Join({sd11, sr11})},
                       {"a customer", {{"@customerID", "{C2}"}}, sd12},
                       {"returns", {{"@nameorder", "销售退货单"}}, sr11},
                       {"a number", {{"@orderno", "sd-13"}}, sd13},
                       {"a style", {{"@styleID", "{ST2}"}}, Join({sd11b, sd13})},
                       {"a class", {{"@classID", "{K1}"}}, Join({sd11, sd12, sr11})},
                       {"a group", {{"@groupID", "{G2}"}}, Join({sd11b, sd13})},
                       {"a size", {{"@sizeID", "{L}"}}, sd12},
                       {"a region", {{"@orgIDselected", "{R}"}}, sd12},
                       {"by type", {{"@orgTypeID", "{TH}"}}, sd13},
                       {"days", {{"@dateEnd", "2024-06-12"}}, Join({sd11, sd11b, sd12})},
                       {"the clerk", {}, Join({sd11, sd11b, sr11}), true},
                   },
                   Join({sd11, sd12, sr11}), Join({sd11b, sd13})));
}

TEST_P(SaleBooks, GrossProfitIsTheAmountBeforeTaxLessTheCost)
{
    // P3: SD-11 600 - 300, SD-13 300 - 150; P1: SD-11 600 - 240, SR-11 -100 + 40; P2: SD-12 200 - 160.
    const QString p3 = "{P3}|J200-01|夹克蓝M|null|900|450|450|50";
    // Sales, cost, profit and its percentage of the sales, return included: 600 - 100 = 500 less
    // 240 - 40 = 200 leaves 300, which is 60 percent.
    const QString p1 = "{P1}|T100-01|衬衫红M|null|500|200|300|60";
    const QString p2 = "{P2}|T100-02|衬衫红L|null|200|160|40|20";
    // The tax is no part of the profit: S1's P3 counts 600 from SD-11 and not 660. From the 20th
    // only SR-11 is left, with a profit of -60 on sales of -100; both are negative, so the
    // percentage stays at a positive 60.
    ExpectJune("SPslGrossProfit", kGrossProfit,
               Attributes(
                   {
                       {"all, by number", {}, p3 + "; " + p1 + "; " + p2},
                       {"a product", {{"@productID", "{P2}"}}, p2},
                       {"a style", {{"@styleID", "{ST1}"}}, p1 + "; " + p2},
                       {"a class", {{"@classID", "{K2}"}}, p3},
                       {"a group", {{"@groupID", "{G1}"}}, p1 + "; " + p2},
                       {"a shop", {{"@orgIDselected", "{S1}"}}, "{P3}|J200-01|夹克蓝M|null|600|300|300|50; " + p1},
                       {"by type", {{"@orgTypeID", "{TH}"}}, "{P3}|J200-01|夹克蓝M|null|300|150|150|50"},
                       {"days", {{"@dateBegin", "2024-06-20"}}, "{P1}|T100-01|衬衫红M|null|-100|-40|-60|60"},
                       {"the clerk", {}, "{P3}|J200-01|夹克蓝M|null|600|300|300|50; " + p1, true},
                   },
                   p1 + "; " + p2, p3));
}

TEST_P(SaleBooks, GrossProfitDetailsShowEachLinesProfitAndCostPrice)
{
    // The two fields after the quantity are the price and the cost price of one piece, the last
    // three the line's amount, cost and profit: 6 x 100, 6 x 40 and 360.
    const QString sd11 = "{SD11}|销售发货单|2024-06-10|SD-11|一店|甲|6|100|40|600|240|360";
    const QString sd11b = "{SD11}|销售发货单|2024-06-10|SD-11|一店|甲|2|300|150|600|300|300";
    const QString sd12 = "{SD12}|销售发货单|2024-06-12|SD-12|二店|乙|4|50|40|200|160|40";
    const QString sd13 = "{SD13}|销售发货单|2024-06-15|SD-13|总部|甲|1|300|150|300|150|150";
    // A return takes back sale, cost and profit alike, with the quantity negative and both prices
    // of a piece positive.
    const QString sr11 = "{SR11}|销售退货单|2024-06-20|SR-11|一店|甲|-1|100|40|-100|-40|-60";
    ExpectJune("SPslGrossProfitDetails", kGrossProfitDetails,
               Attributes(
                   {
                       {"all", {}, Join({sd11, sd11b, sd12, sd13, sr11})},
                       {"a customer", {{"@customerID", "{C2}"}}, sd12},
                       {"a product", {{"@productID", "{P3}"}}, Join({sd11b, sd13})},
                       {"a style", {{"@styleID", "{ST1}"}}, Join({sd11, sd12, sr11})},
                       {"a class", {{"@classID", "{K2}"}}, Join({sd11b, sd13})},
                       {"a group", {{"@groupID", "{G1}"}}, Join({sd11, sd12, sr11})},
                       {"a shop", {{"@orgIDselected", "{S2}"}}, sd12},
                       {"by type", {{"@orgTypeID", "{TH}"}}, sd13},
                       {"days", {{"@dateBegin", "2024-06-15"}}, Join({sd13, sr11})},
                       {"the clerk", {}, Join({sd11, sd11b, sr11}), true},
                   },
                   Join({sd11, sd12, sr11}), Join({sd11b, sd13})));
}

TEST_P(SaleBooks, GrossProfitDailySumsEachDaysLines)
{
    // The 10th joins SD-11's two lines: 600 + 600 less 240 + 300 leaves 660, or 55 percent of
    // 1200. Days without a bill have no row. S1 has no bills on the 12th and 15th, so choosing the
    // shop and asking as the clerk give the same two days.
    ExpectJune("SPslGrossProfitDaily", kGrossProfitDaily,
               {
                   {"each day",
                    {},
                    "2024-06-10|1200|540|660|55; 2024-06-12|200|160|40|20; 2024-06-15|300|150|150|50; "
                    "2024-06-20|-100|-40|-60|60"},
                   {"days", {{"@dateBegin", "2024-06-12"}, {"@dateEnd", "2024-06-12"}}, "2024-06-12|200|160|40|20"},
                   {"a shop", {{"@orgIDselected", "{S1}"}}, "2024-06-10|1200|540|660|55; 2024-06-20|-100|-40|-60|60"},
                   {"by type", {{"@orgTypeID", "{TH}"}}, "2024-06-15|300|150|150|50"},
                   {"the clerk", {}, "2024-06-10|1200|540|660|55; 2024-06-20|-100|-40|-60|60", true},
               });
}

TEST_P(SaleBooks, OrderProfitIsWhatTheDeliveriesOfEachOrderMadeLessTheirReturns)
{
    // SO-1: SD-11 1200 - 540, less SR-11 100 - 40: 1100 - 500 = 600, 54.55%; SO-2: SD-12 200 - 160. SD-13 has no order.
    const QString so1 = "{SO1}|SO-1|甲|1100|500|600|54.55";
    const QString so2 = "{SO2}|SO-2|乙|200|160|40|20";
    // The days are those of the orders, not of the deliveries: from 4 June SO-1 of the 3rd is
    // gone, although SD-11 followed on the 10th. The head office's type gives nothing, since its
    // only June delivery, SD-13, has no order. SO-3 is open and not listed.
    ExpectJune("SPslOrderProfitAnalysis", kOrderProfit,
               {
                   {"each audited order", {}, so1 + "; " + so2},
                   {"a customer", {{"@customerID", "{C2}"}}, so2},
                   {"a number", {{"@slOrderNo", "SO-1"}}, so1},
                   {"the orders' days", {{"@dateBegin", "2024-06-04"}}, so2},
                   {"a region", {{"@orgIDselected", "{R}"}}, so2},
                   {"by type", {{"@orgTypeID", "{TH}"}}, ""},
                   {"the clerk", {}, so1, true},
               });
}

TEST_P(SaleBooks, OrderStatusShowsWhatIsDeliveredOfEachOrderLine)
{
    // Ordered 10 for 1000, delivered 6, remaining 4. SR-11 gave one piece back, and the line still
    // counts 6 as delivered: a return does not open the order again.
    const QString so1a = "{SO1}|2024-06-03|SO-1|T100-01|衬衫红M|件|10|1000|6|4";
    const QString so1b = "{SO1}|2024-06-03|SO-1|J200-01|夹克蓝M|件|2|660|2|0";
    const QString so2 = "{SO2}|2024-06-04|SO-2|T100-02|衬衫红L|件|4|200|4|0";
    // Fulfilment is judged by line and not by order, so SO-1 appears under both answers. The
    // attribute cases give no status and expect lines of both sorts. The clerk's shop took SO-3 as
    // well, but an open order is not listed.
    ExpectJune("SPslOrderStatus", kOrderStatus,
               Attributes(
                   {
                       {"every line", {{"@status", "0"}}, Join({so1a, so1b, so2})},
                       {"fulfilled", {{"@status", "1"}}, Join({so1b, so2})},
                       {"not fulfilled", {{"@status", "2"}}, so1a},
                       {"by the list's text", {{"@status", "未完成"}}, so1a},
                       {"a number", {{"@orderNo", "so-2"}}, so2},
                       {"a product", {{"@productID", "{P3}"}}, so1b},
                       {"a style", {{"@styleID", "{ST1}"}}, Join({so1a, so2})},
                       {"a class", {{"@classID", "{K2}"}}, so1b},
                       {"a group", {{"@groupID", "{G1}"}}, Join({so1a, so2})},
                       {"a region", {{"@orgIDselected", "{R}"}}, so2},
                       {"by type", {{"@orgTypeID", "{TS}"}}, Join({so1a, so1b, so2})},
                       {"days", {{"@dateEnd", "2024-06-03"}}, Join({so1a, so1b})},
                       {"the clerk", {}, Join({so1a, so1b}), true},
                   },
                   Join({so1a, so2}), so1b));
}

TEST_P(SaleBooks, SummariesEqualTheirDrillDownsAndTheAgeingWhatTheCustomersOwe)
{
    const Given june{{"@dateBegin", "2024-06-01"}, {"@dateEnd", "2024-06-30"}};
    const QString products = Report(*m_admin, "SPslGrossProfit", Arguments(kGrossProfit, june));
    // An empty summary would let the comparisons below pass with nothing compared.
    ASSERT_FALSE(products.isEmpty());
    for (const QString& row : products.split("; ")) {
        Given drill = june;
        drill["@productID"] = row.section('|', 0, 0);
        Money amount, cost, profit;
        for (const QString& line :
             Report(*m_admin, "SPslGrossProfitDetails", Arguments(kGrossProfitDetails, drill)).split("; ")) {
            // Fields 9 to 11 of a detail row are amount, cost and profit, counted from 0. A column
            // added before them in the report means changing these numbers too.
            amount += *Money::Parse(line.section('|', 9, 9));
            cost += *Money::Parse(line.section('|', 10, 10));
            profit += *Money::Parse(line.section('|', 11, 11));
        }
        // Fields 4 to 6 of the summary are the same three figures. For P1: 600 - 100, 240 - 40 and
        // 360 - 60, so 500|200|300.
        EXPECT_EQ(amount.Text() + "|" + cost.Text() + "|" + profit.Text(), row.section('|', 4, 6)) << row.toStdString();
    }
    // What each product sold is the sum of its lines.
    for (const QString& row : Report(*m_admin, "SPslProductSale", Arguments(kProductSale, june)).split("; ")) {
        Given drill = june;
        drill["@productID"] = row.section('|', 0, 0);
        // From the fourth field on, the amounts before tax, of tax and with tax; for P1 600 - 100,
        // so 500|0|500.
        EXPECT_EQ(Sums(Report(*m_admin, "SPslProductSaleDetails", Arguments(kProductSaleDetails, drill))),
                  row.section('|', 3))
            << row.toStdString();
    }
    // The daily profit and the product profit are the same lines, grouped otherwise.
    Money daily;
    // The profit is field 3 in a daily row but field 6 in a product row, which begins with key,
    // number, name and one more field.
    for (const QString& row : Report(*m_admin, "SPslGrossProfitDaily", Arguments(kGrossProfitDaily, june)).split("; "))
        daily += *Money::Parse(row.section('|', 3, 3));
    Money byProduct;
    for (const QString& row : products.split("; "))
        byProduct += *Money::Parse(row.section('|', 6, 6));
    // Both come to 790: 660 + 40 + 150 - 60 by day, 450 + 300 + 40 by product.
    EXPECT_EQ(daily.Text(), byProduct.Text());

    // Aged over every day, what each customer owes on the deliveries is what the books hold outstanding.
    for (const auto& [customer, name] : {std::pair{"{C1}", "甲"}, std::pair{"{C2}", "乙"}}) {
        // Read from the deliveries themselves, so the report is checked against a figure that it
        // did not produce. The condition on the status limits the sum to deliveries in the four
        // states named.
        const QString owed =
            Select(*m_admin, QString("select sum(amountReceivable) from TslDelivery where customerID = '%1' and "
                                     "status in ('C','R','A','M')")
                                 .arg(customer));
        // With both dates empty, May's and June's deliveries count together: 1360 + 1140 = 2500
        // for C1, and 200 + 450 = 650 for C2.
        const QString aged =
            Report(*m_admin, "SPslAgingAnalysis",
                   Arguments(kAgingAnalysis, {{"@dateBegin", ""}, {"@dateEnd", ""}, {"@customerID", customer}}));
        // Only the name and the total are compared; how the total spreads over the ages is the
        // matter of the first ageing test.
        EXPECT_EQ(aged.section('|', 0, 1), QString(name) + "|" + Money::Parse(owed)->Text());
    }
}

// Runs the tests written for SaleBooks. Those of SaleReports are not repeated over June's books,
// because a derived fixture does not take over the tests of its base.
PELLORA_ON_BOTH_DATABASES(SaleBooks);

} // namespace
} // namespace pellora::server::testing
