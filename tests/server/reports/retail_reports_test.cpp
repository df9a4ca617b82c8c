// The retail reports over the books of retail_books.h, on both databases, through the real server: their figures,
// each parameter shown to restrict, the clerk's scope, the summaries against their drill-downs and the cashiers'
// balances in the partner journal.

#include "tests/server/reports/retail_books.h"

#include <gmock/gmock.h>

namespace pellora::server::testing {
namespace {

// Asks the server for the six retail reports over the books that RetailBooks writes, and compares
// the full text of each answer with rows worked out by hand. A test hands Expect() a procedure,
// its parameter list and a table of cases; a case names just the parameters it changes, and the
// rest keep the fixture's defaults, 6 to 8 May. A trailing true in a case asks as the clerk. Rows
// are joined by "; " and fields by "|", so a change of column, sign or order shows as a
// difference. Two reports are also summed and held against their summaries, and the cashiers'
// balances against the partner journal.
constexpr char kHead[] = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
// Ends in a comma, as kHead does, so that the lists below can set it between other names;
// @messageNo closes each list.
constexpr char kProductFilters[] =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,";
// The conversion to QString is needed: kHead and the literal after it are both plain character
// arrays, which + cannot join.
const QString kBillAll = QString(kHead) + "@BillName,@BillNo,@messageNo";
const QString kCashier = QString(kHead) + "@empID,@messageNo";
const QString kGrossProfit = QString(kHead) + "@productID," + kProductFilters + "@messageNo";
const QString kSalesperson = QString(kHead) + "@empID,@orderBy,@messageNo";
const QString kVip = QString(kHead) + "@vipTypeID,@vipID,@messageNo";
const QString kSalesList = QString(kHead) + "@productID,@orderBy," + kProductFilters + "@messageNo";

// Adds nothing to the books. It gives these tests a suite name of their own, which TEST_P and the
// instantiation at the end both refer to.
class RetailReports : public RetailBooks {};

TEST_P(RetailReports, TheBillListShowsEveryBillOfTheShopsOpenOrAudited)
{
    // Key, kind, day, number, shop, amount and remark. A return's amount is negative, even for
    // RT-2, which is still open. The till's sales end in an empty remark and the other bills in
    // null, and the expected text keeps the two apart.
    const QString cb1 = "{CB1}|收银借款|2024-05-06|CB-1|一店|200|null", sl1 = "{SL1}|零售单|2024-05-06|SL-1|一店|460|",
                  sl2 = "{SL2}|零售单|2024-05-07|SL-2|一店|300|", sl3 = "{SL3}|零售单|2024-05-07|SL-3|二店|540|",
                  cr1 = "{CR1}|收银缴款|2024-05-08|CR-1|一店|500|null",
                  cr2 = "{CR2}|收银缴款|2024-05-08|CR-2|二店|540|null",
                  rt1 = "{RT1}|零售退货单|2024-05-08|RT-1|一店|-80|null",
                  rt2 = "{RT2}|零售退货单|2024-05-08|RT-2|一店|-100|null";
    // Rows come by day and then by number, so CB-1 precedes SL-1 on the 6th. Positions in the list
    // of bill names count from 0 for all bills, which makes 3 the floats. The head office has no
    // retail bills, so its type gives an empty report and no refusal.
    Expect("SPrtBillAll", kBillAll,
           {
               // SL-0 and CB-0 are before the days, SL-9 after them; CR-2 and RT-2 are open, and listed.
               {"all", {{"@BillName", "所有单据"}}, Join({cb1, sl1, sl2, sl3, cr1, cr2, rt1, rt2})},
               {"from the 8th", {{"@dateBegin", "2024-05-08"}}, Join({cr1, cr2, rt1, rt2})},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, Join({cb1, sl1})},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, Join({sl3, cr2})},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"returns, by text", {{"@BillName", "零售退货单"}}, Join({rt1, rt2})},
               {"floats, by position", {{"@BillName", "3"}}, Join({cb1})},
               {"a number in part, in any case", {{"@BillNo", "cr-"}}, Join({cr1, cr2})},
               {"the clerk", {}, Join({cb1, sl1, sl2, cr1, rt1, rt2}), true},
           });
}

// After the cashier's key, number and name come what he owed before the days, floats, takings,
// money handed in, and the balance: 150 + 200 + 680 - 500 = 530.
TEST_P(RetailReports, ACashiersAccountEndsAtHisBalanceAndIsTheSumOfHisBills)
{
    // E3's only counted entry is SL-3 on the 7th, so this row holds in each case whose days
    // include the 7th. His hand-in CR-2 of 540 is open and lowers nothing; once audited it would
    // bring the balance to 0.
    const QString e3 = "{E3}|E3|收银员丙|0|0|540|0|540";
    // E1: before the 6th SL-0 100 and CB-0 50; CB-1 200; SL-1 460 + SL-2 300 - RT-1 80; CR-1 500.
    Expect("SPrtCashierWorks", kCashier,
           {
               {"all", {}, "{E1}|E1|收银员甲|150|200|680|500|530; " + e3},
               // Before the 7th also CB-1 200 and SL-1 460.
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "{E1}|E1|收银员甲|810|0|220|500|530; " + e3},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, "{E1}|E1|收银员甲|150|200|760|0|1110; " + e3},
               {"from the first entry", {{"@dateBegin", ""}}, "{E1}|E1|收银员甲|0|250|780|500|530; " + e3},
               {"a cashier", {{"@empID", "{E3}"}}, e3},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, e3},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, "{E1}|E1|收银员甲|150|200|680|500|530", true},
           });
    // The same balances taken from the journal without the report. They agree only if the floats,
    // sales, returns and hand-ins were booked there with the right signs, and the open CR-2 was
    // not.
    EXPECT_EQ(Owed("{E1}", "2024-05-08"), "530");
    EXPECT_EQ(Owed("{E3}", "2024-05-08"), "540");

    // The lines, each with what the cashier owes once it is booked, from the 150 owed before.
    const QString cb1 = "{CB1}|收银借款|2024-05-06|CB-1|200|0|0|350", sl1 = "{SL1}|零售单|2024-05-06|SL-1|0|460|0|810",
                  sl2 = "{SL2}|零售单|2024-05-07|SL-2|0|300|0|1110", sl3 = "{SL3}|零售单|2024-05-07|SL-3|0|540|0|540",
                  cr1 = "{CR1}|收银缴款|2024-05-08|CR-1|0|0|500|610",
                  rt1 = "{RT1}|零售退货单|2024-05-08|RT-1|0|-80|0|530";
    // The balance runs for each cashier by himself: SL-3 stands among E1's bills with 540, and E1
    // goes on from 1110 to 610 at CR-1. A later first day does not restart it, so from the 8th
    // CR-1 still shows 610, carried on from the 1110 owed before.
    Expect("SPrtCashierWorkDetails", kCashier,
           {
               {"all", {}, Join({cb1, sl1, sl2, sl3, cr1, rt1})},
               {"a cashier", {{"@empID", "{E1}"}}, Join({cb1, sl1, sl2, cr1, rt1})},
               {"from the 8th", {{"@dateBegin", "2024-05-08"}, {"@empID", "{E1}"}}, Join({cr1, rt1})},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, Join({cb1, sl1})},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, Join({sl3})},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, Join({cb1, sl1, sl2, cr1, rt1}), true},
           });
    // The summary's row of a cashier is what its drill-down lists: the three movements summed, the last balance.
    const QString details = Report("SPrtCashierWorkDetails", kCashier, {{"@empID", "{E1}"}});
    // Summing starts at field 4, the float. Only three sums are kept, because adding up the
    // running balances would mean nothing: 200, then 460 + 300 - 80 = 680, then 500.
    EXPECT_EQ(Sums(details, 4).section('|', 0, 2), "200|680|500");
    // The last field of the whole text is the balance on the last row, RT-1's.
    EXPECT_EQ(details.section('|', -1), "530");
}

TEST_P(RetailReports, GrossProfitIsWhatEachProductSoldForLessItsCost)
{
    // The percentage is profit over sales, not over cost: 220 / 380 = 57.89 and 390 / 840 = 46.43.
    const QString p1 = "{P1}|6901|衬衫红M|件|4|380|160|220|57.89", p2 = "{P2}|6902|夹克蓝M|件|3|840|450|390|46.43";
    // P2 comes first because its number J200-01 sorts before T100-01, although the barcode in the
    // row, 6902, is the higher one. The clerk's P2 is SL-1's single piece, while his P1 is
    // complete, since S1 alone sold it.
    Expect("SPrtGrossProfit", kGrossProfit,
           {
               {"all, by code", {}, p2 + "; " + p1},
               // SL-2 3 for 300 less RT-1; SL-3 2 for 540.
               {"from the 7th",
                {{"@dateBegin", "2024-05-07"}},
                "{P2}|6902|夹克蓝M|件|2|540|300|240|44.44; {P1}|6901|衬衫红M|件|2|220|80|140|63.64"},
               {"to the 6th",
                {{"@dateEnd", "2024-05-06"}},
                "{P2}|6902|夹克蓝M|件|1|300|150|150|50; {P1}|6901|衬衫红M|件|2|160|80|80|50"},
               {"a product", {{"@productID", "{P1}"}}, p1},
               {"a style", {{"@styleID", "{ST2}"}}, p2},
               {"a class", {{"@classID", "{K1}"}}, p1},
               {"a group that none has", {{"@groupID", "{G9}"}}, ""},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, "{P2}|6902|夹克蓝M|件|2|540|300|240|44.44"},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, "{P2}|6902|夹克蓝M|件|1|300|150|150|50; " + p1, true},
           });
}

TEST_P(RetailReports, RankingsGoByAmountOrByQuantity)
{
    // The rank is counted over the rows that the filters leave, so E3 is third by quantity but
    // first when his shop is chosen. Cases that give no order expect the ranking by amount. The
    // clerk is E1 and still sees E2: his scope is the shop, not his own sales.
    Expect("SPrtSalespersonPerformance", kSalesperson,
           {
               // E2's return of RT-1 counts against SL-1, which E2 sold.
               {"by amount", {{"@orderBy", "0"}}, "1|E3|收银员丙|2|540; 2|E2|营业员乙|2|380; 3|E1|收银员甲|3|300"},
               // E2 and E3 sold 2 each: the code decides.
               {"by quantity", {{"@orderBy", "1"}}, "1|E1|收银员甲|3|300; 2|E2|营业员乙|2|380; 3|E3|收银员丙|2|540"},
               {"by quantity, by text",
                {{"@orderBy", "数量"}},
                "1|E1|收银员甲|3|300; 2|E2|营业员乙|2|380; 3|E3|收银员丙|2|540"},
               {"two salespersons", {{"@empID", "{E2}, {E3}"}}, "1|E3|收银员丙|2|540; 2|E2|营业员乙|2|380"},
               {"from the 8th", {{"@dateBegin", "2024-05-08"}}, "1|E2|营业员乙|-1|-80"},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, "1|E2|营业员乙|3|460"},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, "1|E3|收银员丙|2|540"},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, "1|E2|营业员乙|2|380; 2|E1|收银员甲|3|300", true},
           });
    // Kept without the rank, which each case puts in front: P2 leads by amount, 840 to 380, and P1
    // by quantity, 4 to 3.
    const QString p1 = "T100-01|衬衫红M|4|380", p2 = "J200-01|夹克蓝M|3|840";
    Expect("SPrtSalesList", kSalesList,
           {
               {"by amount", {}, "1|" + p2 + "; 2|" + p1},
               {"by quantity", {{"@orderBy", "1"}}, "1|" + p1 + "; 2|" + p2},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "1|J200-01|夹克蓝M|2|540; 2|T100-01|衬衫红M|2|220"},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, "1|J200-01|夹克蓝M|1|300; 2|T100-01|衬衫红M|2|160"},
               {"a product", {{"@productID", "{P1}"}}, "1|" + p1},
               {"a style", {{"@styleID", "{ST2}"}}, "1|" + p2},
               {"a class", {{"@classID", "{K1}"}}, "1|" + p1},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, "1|J200-01|夹克蓝M|2|540"},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, "1|" + p1 + "; 2|J200-01|夹克蓝M|1|300", true},
           });
}

TEST_P(RetailReports, AVipsPurchasesAreTheSumOfHisBills)
{
    // V1: SL-1 at brand price 2 x 100 + 300, paid 460; RT-1 takes 1 x 100 back, paid 80. V2: SL-3 2 x 300, paid 540.
    const QString v1 = "{V1}|金卡|V001|张三|2|400|20|380", v2 = "{V2}|银卡|V002|李四|2|600|60|540";
    // The last four fields are pieces, amount at brand price, discount and amount paid, the
    // discount being the difference: 400 - 380 = 20. From the 7th V1 has only his return, so all
    // four turn negative. SL-2 and RT-2 name no customer and appear nowhere here.
    Expect("SPrtVIPsales", kVip,
           {
               {"all", {}, v1 + "; " + v2},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "{V1}|金卡|V001|张三|-1|-100|-20|-80; " + v2},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, "{V1}|金卡|V001|张三|3|500|40|460"},
               {"a type", {{"@vipTypeID", "{VT2}"}}, v2},
               {"a customer", {{"@vipID", "{V1}"}}, v1},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, v2},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, v1, true},
           });
    const QString sl1 = "{SL1}|零售单|金卡|2024-05-06|3|500|40|460", sl3 = "{SL3}|零售单|银卡|2024-05-07|2|600|60|540",
                  rt1 = "{RT1}|零售退货单|金卡|2024-05-08|-1|-100|-20|-80";
    Expect("SPrtVIPsaleDetails", kVip,
           {
               {"all", {}, sl1 + "; " + sl3 + "; " + rt1},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, sl3 + "; " + rt1},
               {"to the 6th", {{"@dateEnd", "2024-05-06"}}, sl1},
               {"a type", {{"@vipTypeID", "{VT1}"}}, sl1 + "; " + rt1},
               {"a customer", {{"@vipID", "{V2}"}}, sl3},
               {"the second shop", {{"@orgIDselected", "{S2}"}}, sl3},
               {"the head office's type", {{"@orgTypeID", "{TH}"}}, ""},
               {"the clerk", {}, sl1 + "; " + rt1, true},
           });
    // Summed from field 4, SL-1 and RT-1 must give the last four fields of V1's summary row: 3 -
    // 1, 500 - 100, 40 - 20 and 460 - 80.
    EXPECT_EQ(Sums(Report("SPrtVIPsaleDetails", kVip, {{"@vipID", "{V1}"}}), 4), "2|400|20|380");
}

TEST_P(RetailReports, ArgumentsThatAreNotWhatTheyClaimAreRefused)
{
    struct Refused {
        QString procedure;
        QString declared;
        Given given;
        QString reason;
    };
    // Each reason is part of the expected message, enough to tell which rule refused. Position 2
    // is refused for @orderBy because that list has only 0 and 1. In the last case the
    // administrator names the clerk, an existing user, and is refused all the same.
    const Refused cases[] = {
        {"SPrtBillAll",
         kBillAll,
         {{"@BillName", "销售发货单"}},
         "不是“所有单据,零售单,零售退货单,收银借款,收银缴款”中的一项"},
        {"SPrtCashierWorks", kCashier, {{"@dateBegin", "五月"}}, "参数 @dateBegin 的值“五月”不是日期"},
        {"SPrtCashierWorkDetails", kCashier, {{"@empID", "{E1}') or ('1'='1"}}, "中有引号，不是一组代码"},
        {"SPrtSalespersonPerformance", kSalesperson, {{"@orderBy", "2"}}, "不是“金额,数量”中的一项"},
        {"SPrtVIPsales", kVip, {{"@userName", "{U-CLERK}"}}, "报表 SPrtVIPsales 只能以登录的用户查询"},
    };
    // The reason starts empty for each case, so a call that is answered instead of refused fails
    // the check below, as no expected text is found in an empty one. Only a refusal by the server
    // is caught; another kind of error ends the test.
    for (const Refused& c : cases) {
        QString reason;
        try {
            Report(c.procedure, c.declared, c.given);
        } catch (const wire::RefusedError& error) {
            reason = error.Message();
        }
        EXPECT_THAT(reason.toStdString(), ::testing::HasSubstr(c.reason.toStdString())) << c.procedure.toStdString();
    }
}

// A TEST_P body is only a pattern until its suite is instantiated; without this line none of the
// tests above would run.
PELLORA_ON_BOTH_DATABASES(RetailReports);

} // namespace
} // namespace pellora::server::testing
