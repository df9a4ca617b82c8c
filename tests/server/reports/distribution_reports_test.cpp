// The distribution reports over the books of distribution_books.h, on both databases, through the real server: their
// figures, each parameter shown to restrict, the clerk's scope, and the goods under way against the stock journal.

#include "tests/server/reports/distribution_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// The parameter names a call declares, joined by commas. Both request reports, complements and
// rejects, use this one list, so a name changed here alters the calls of both. The dates and radio
// groups that a case leaves out come from the fixture's defaults.
const QString kRequests =
    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,@isCheck,@messageNo";
const QString kDeliveries =
    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@warehouseIDout,@BillNo,@messageNo";
const QString kPlans = "@userName,@orgIDout,@orgIDin,@dateBegin,@dateEnd,@datePlanned,@BillNo,@messageNo";
const QString kPlanStatus = "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@isBreakup,@messageNo";
const QString kOnTheWays =
    "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isProlepsis,@isqtyWay,@messageNo";
const QString kReturnDeliveries =
    "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isStatus,@messageNo";

/// The reports over June 2024, every radio group on "全显".
class DistributionReports : public DistributionBooks {
protected:
    DistributionReports()
    {
        // One set serves all the reports of this fixture, although each list declares only some of
        // these radio groups and kDeliveries has none. A case therefore names just what it
        // changes, and a case with {} has to return whatever the asking user may see in June.
        m_defaults.insert({{"@dateBegin", "2024-06-01"},
                           {"@dateEnd", "2024-06-30"},
                           {"@isCheck", "0"},
                           {"@isBreakup", "0"},
                           {"@isProlepsis", "0"},
                           {"@isqtyWay", "0"},
                           {"@isStatus", "0"}});
    }
};

TEST_P(DistributionReports, RequestsShowWhatWasAskedAndApproved)
{
    // CP-1 asks 10 + 5 at 50 and CR-1 approves 8 + 5; CP-2, of nobody, asks 2 at 200 and nobody approves; CP-3 is
    // open.
    const QString cp1 = "{CP1}|2024-06-03|CP-1|一店|店员甲|调度员|15|750|13";
    const QString cp2 = "{CP2}|2024-06-05|CP-2|二店|null|null|2|400|0";
    // Each case holds a label, the parameters it changes, the rows expected in order and, when the
    // last value is true, a call as the clerk. The amount follows the quantity asked, not the one
    // approved: 15 x 50 = 750, where the approved 13 would give 650. With {P1} chosen the bill is
    // summed again from that line alone, 10 x 50 = 500 with 8 approved. Typing "p-2" finds CP-2,
    // so a number matches in part and in either case.
    Expect("SPdsComplementDetails", kRequests,
           {
               {"all, by date", {}, Join({cp1, cp2})},
               {"approved", {{"@isCheck", "1"}}, cp1},
               {"not approved, by the item's text", {{"@isCheck", "否"}}, cp2},
               {"a product counts its lines alone",
                {{"@productID", "{P1}"}},
                "{CP1}|2024-06-03|CP-1|一店|店员甲|调度员|10|500|8"},
               {"a number typed in part", {{"@BillNo", "p-2"}}, cp2},
               {"a region stands for its shop", {{"@orgIDselected", "{R}"}}, cp2},
               {"an organisation type", {{"@orgTypeID", "{TH}"}}, ""},
               {"from the 4th", {{"@dateBegin", "2024-06-04"}}, cp2},
               {"to the 4th", {{"@dateEnd", "2024-06-04"}}, cp1},
               {"the clerk sees his shop's", {}, cp1, true},
           });

    // RJ-1 asks 3 at 50 and RR-1 approves it; RJ-2 asks 1 at 200.
    const QString rj1 = "{RJ1}|2024-06-11|RJ-1|一店|店员甲|调度员|3|150";
    const QString rj2 = "{RJ2}|2024-06-12|RJ-2|二店|null|null|1|200";
    // These rows end with the amount and carry no approved quantity, so approval shows in the
    // filled names and through @isCheck. The case with the 12th as both first and last day still
    // finds RJ-2, which proves that both ends of the period are included.
    Expect("SPdsRejectDetails", kRequests,
           {
               {"all", {}, Join({rj1, rj2})},
               {"approved", {{"@isCheck", "1"}}, rj1},
               {"not approved", {{"@isCheck", "2"}}, rj2},
               {"a product", {{"@productID", "{P3}"}}, rj2},
               {"a number", {{"@BillNo", "RJ-1"}}, rj1},
               {"a shop", {{"@orgIDselected", "{S2}"}}, rj2},
               {"shops by type", {{"@orgTypeID", "{TS}"}}, Join({rj1, rj2})},
               {"a day", {{"@dateBegin", "2024-06-12"}, {"@dateEnd", "2024-06-12"}}, rj2},
               {"the clerk", {}, rj1, true},
           });
}

TEST_P(DistributionReports, DeliveriesAndPlansListTheirBills)
{
    // DD-1 sends 8 + 3 at 50 from 总仓, DD-2 2 at 200 from 备货仓; both are the head office's.
    const QString dd1 = "{DD1}|2024-06-07|DD-1|总部|总仓|调度员|11|550";
    const QString dd2 = "{DD2}|2024-06-08|DD-2|总部|备货仓|调度员|2|400";
    // The chosen organisation and the clerk's scope look at different ends of a delivery. Choosing
    // {S1} matches the sender and finds nothing, because the head office sends both bills, while
    // the clerk of S1 gets DD-1 because his shop receives it. Judging his scope by the
    // organisation shown in the row would leave him an empty report.
    Expect("SPdsDeliveryDetails", kDeliveries,
           {
               {"all", {}, Join({dd1, dd2})},
               {"a warehouse", {{"@warehouseIDout", "{W3}"}}, dd2},
               {"a number", {{"@BillNo", "dd-1"}}, dd1},
               {"the head office", {{"@orgIDselected", "{H}"}}, Join({dd1, dd2})},
               {"a shop delivers nothing", {{"@orgIDselected", "{S1}"}}, ""},
               {"the head office by type", {{"@orgTypeID", "{TH}"}}, Join({dd1, dd2})},
               {"a day", {{"@dateEnd", "2024-06-07"}}, dd1},
               {"the clerk sees what is sent to his shop and not to another", {}, dd1, true},
           });

    // DP-1 plans 8 + 5 at 50 into S1 for the 10th, DP-2 2 at 200 into S2 for the 12th.
    const QString dp1 = "{DP1}|2024-06-06|DP-1|2024-06-10|总部|一店|调度员|650|首批";
    const QString dp2 = "{DP2}|2024-06-06|DP-2|2024-06-12|总部|二店|null|400|null";
    // Two dates are in play: the period restricts the day of the bill, @datePlanned the day the
    // goods are planned for. Both bills are of 06-06, so a period ending on 06-05 drops them, and
    // only @datePlanned tells the 10th from the 12th. The amount is that of the whole plan, (8 +
    // 5) x 50 = 650 for DP-1.
    Expect("SPdsDistributionDetails", kPlans,
           {
               {"all, by number", {}, Join({dp1, dp2})},
               {"from the head office", {{"@orgIDout", "{H}"}}, Join({dp1, dp2})},
               {"from a shop", {{"@orgIDout", "{S1}"}}, ""},
               {"into a region's shop", {{"@orgIDin", "{R}"}}, dp2},
               {"for a day", {{"@datePlanned", "2024-06-10"}}, dp1},
               {"a number", {{"@BillNo", "DP-2"}}, dp2},
               {"before the plans", {{"@dateEnd", "2024-06-05"}}, ""},
               {"the clerk sees the plan into his shop", {}, dp1, true},
           });
}

TEST_P(DistributionReports, PlanStatusShowsWhatIsLeftToDeliver)
{
    // DP-1: P1 8 of 8 delivered, P2 3 of 5; DP-2: P3 2 of 2.
    const QString p1 = "{DP1}|2024-06-06|DP-1|衬衫红M|件|8|400|8|0";
    const QString p2 = "{DP1}|2024-06-06|DP-1|衬衫红L|件|5|250|3|2";
    const QString p3 = "{DP2}|2024-06-06|DP-2|夹克蓝M|件|2|400|2|0";
    // Completion is judged by line, not by bill: DP-1 appears under @isBreakup 1 with P1 and under
    // 2 with P2. The last four figures are planned, amount, delivered and left, so P2 reads 5, 5 x
    // 50 = 250, 3 and 5 - 3 = 2. The amount stays that of the plan whatever was delivered.
    Expect("SPdsDistributionStatus", kPlanStatus,
           {
               {"all, by bill and line", {}, Join({p1, p2, p3})},
               {"delivered in full", {{"@isBreakup", "1"}}, Join({p1, p3})},
               {"not yet", {{"@isBreakup", "2"}}, p2},
               {"a product", {{"@productID", "{P2}"}}, p2},
               {"a number", {{"@BillNo", "DP-2"}}, p3},
               {"after the plans", {{"@dateBegin", "2024-06-07"}}, ""},
               {"the clerk sees the lines of the plan into his shop", {}, Join({p1, p2}), true},
           });
}

TEST_P(DistributionReports, GoodsUnderWayAgreeWithTheStockJournal)
{
    // DD-1 sent 11 and RC-1 brought 9 in, due on the 9th; DD-2 sent 2, none in, due on the 13th.
    const QString dd1 = "{DD1}|2024-06-07|DD-1|2024-06-09|总部|一店|11|9|2";
    const QString dd2 = "{DD2}|2024-06-08|DD-2|2024-06-13|总部|二店|2|0|2";
    // The last day of the period is also the day lateness is judged by: with 06-10 both bills stay
    // in, DD-1 due on the 9th is late and DD-2 due on the 13th is not. Quantities are summed after
    // the product is chosen, so DD-1 is under way as a whole, 11 - 9 = 2, yet has nothing left for
    // {P1}, 8 - 8 = 0. The clerk's scope goes by the receiver, and choosing another shop as
    // receiver does not widen it.
    Expect("SPdsOnTheWays", kOnTheWays,
           {
               {"all", {}, Join({dd1, dd2})},
               {"late by the 10th", {{"@dateEnd", "2024-06-10"}, {"@isProlepsis", "1"}}, dd1},
               {"not late by the 10th", {{"@dateEnd", "2024-06-10"}, {"@isProlepsis", "2"}}, dd2},
               {"under way", {{"@isqtyWay", "1"}}, Join({dd1, dd2})},
               {"nothing left under way", {{"@isqtyWay", "2"}}, ""},
               {"of a product that arrived whole",
                {{"@productID", "{P1}"}, {"@isqtyWay", "2"}},
                "{DD1}|2024-06-07|DD-1|2024-06-09|总部|一店|8|8|0"},
               {"of that product under way", {{"@productID", "{P1}"}, {"@isqtyWay", "1"}}, ""},
               {"a number", {{"@BillNo", "DD-2"}}, dd2},
               {"from the head office", {{"@orgIDout", "{H}"}}, Join({dd1, dd2})},
               {"into a shop", {{"@orgIDin", "{S1}"}}, dd1},
               {"into a region", {{"@orgIDin", "{R}"}}, dd2},
               {"a day", {{"@dateBegin", "2024-06-08"}}, dd2},
               {"the clerk sees what is on the way to his shop", {}, dd1, true},
               {"also when he chooses his shop as the receiver", {{"@orgIDin", "{S1}"}}, dd1, true},
               {"but not what goes to another shop", {{"@orgIDin", "{S2}"}}, "", true},
           });

    // What the deliveries took out of stock less what the receivals brought in is what is under way.
    const QString journal = Select(*m_admin, "Select Sum(qty) From TstStockJournal Where billTable='TdsDelivery' or "
                                             "billTable='TdsReceival'");
    // Deliveries count negative and receivals positive: -11 - 2 + 9 = -4, which is the last column
    // of the two rows above, 2 + 2, with its sign turned. The sum has no date or product filter,
    // so a further delivery or receival in the books changes this figure too.
    EXPECT_EQ(journal, "-4");
}

TEST_P(DistributionReports, ReturnDeliveriesShowWhatCameBack)
{
    // RD-1 sent 3 back and RV-1 took them in; RD-2 sent 1 that has not arrived.
    const QString rd1 = "{RD1}|2024-06-13|RD-1|一店|总部|3|3|0";
    const QString rd2 = "{RD2}|2024-06-14|RD-2|二店|总部|1|0|1";
    // The last three figures are sent, received and still missing. Unlike the goods under way, the
    // clerk's scope goes by the sender here, since the shops send and the head office receives;
    // {S1} as receiver therefore finds nothing.
    Expect("SPdsRejectDeliveryDetails", kReturnDeliveries,
           {
               {"all", {}, Join({rd1, rd2})},
               {"received in full", {{"@isStatus", "1"}}, rd1},
               {"not yet", {{"@isStatus", "2"}}, rd2},
               {"a product", {{"@productID", "{P1}"}}, rd1},
               {"a number", {{"@BillNo", "rd-2"}}, rd2},
               {"from a region", {{"@orgIDout", "{R}"}}, rd2},
               {"into the head office", {{"@orgIDin", "{H}"}}, Join({rd1, rd2})},
               {"into a shop", {{"@orgIDin", "{S1}"}}, ""},
               {"a day", {{"@dateEnd", "2024-06-13"}}, rd1},
               {"the clerk sees what his shop sends back", {}, rd1, true},
           });
}

TEST_P(DistributionReports, RefusesWhatIsNoDateOrChoice)
{
    // The three values stand for a text that is no date, a position past the choices 0 to 2 used
    // above, and a key with quotes inside it. Any exception derived from std::exception passes, so
    // this test shows that the call fails but not with which reason.
    for (const auto& [procedure, declared, given] : std::vector<std::tuple<QString, QString, Given>>{
             {"SPdsDistributionDetails", kPlans, {{"@datePlanned", "明天"}}},
             {"SPdsOnTheWays", kOnTheWays, {{"@isqtyWay", "3"}}},
             {"SPdsOnTheWays", kOnTheWays, {{"@orgIDin", "{S1}') or ('1'='1"}}},
         })
        EXPECT_THROW(Report(*m_admin, procedure, Arguments(declared, given)), std::exception)
            << procedure.toStdString();
}

// A TEST_P body has no database of its own and runs only when instantiated, so without this line
// none of the tests above would be executed.
PELLORA_ON_BOTH_DATABASES(DistributionReports);

} // namespace
} // namespace pellora::server::testing
