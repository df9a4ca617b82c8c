// The arithmetic of the books, without a database: the moving average and the rounding of lines.

#include "server/books/amounts.h"
#include "server/books/average_cost.h"

#include <gtest/gtest.h>

namespace pellora::server::books {
namespace {

// The parse result is dereferenced unchecked, so the text must be an amount that Money::Parse
// accepts.
Money M(const char* text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// Puts a whole state into one string, such as "10 @ 12.0000 = 120.0000", so that a single
// expectation compares quantity, price and value to four decimals.
std::string Shown(const StockState& stock)
{
    return QString("%1 @ %2 = %3").arg(stock.quantity).arg(stock.price.Fixed(4), stock.value.Fixed(4)).toStdString();
}

TEST(AverageCost, GoodsComeInAndLeaveAtTheMovingAverage)
{
    // States are written as quantity, value, price. An empty cost marks goods going out, whose
    // value Move works out itself.
    struct Case {
        const char* what;
        StockState before;
        qint64 quantity;
        const char* cost;
        StockState after;
        const char* booked;
        // What the value changes by beyond the booked cost: before + booked + correction = after.
        // For two pieces short at 13 and five received at 14, -26 + 70 - 2 = 42, because the
        // shortage had been issued at 1 too little apiece.
        const char* correction;
    };
    const Case cases[] = {
        {"a first receipt", {0, {}, M("9")}, 10, "120", {10, M("120"), M("12")}, "120", "0"},
        {"a second one at another price", {10, M("120"), M("12")}, 5, "75", {15, M("195"), M("13")}, "75", "0"},
        {"an issue at the average", {15, M("195"), M("13")}, -12, "", {3, M("39"), M("13")}, "-156", "0"},
        {"the issue that empties the row takes all its value",
         {3, M("40"), M("13.3333")},
         -3,
         "",
         {0, {}, M("13.3333")},
         "-40",
         "0"},
        {"beyond the stock at the last price", {1, M("13"), M("13")}, -3, "", {-2, M("-26"), M("13")}, "-39", "0"},
        {"out of a row that never had goods, at the style's price",
         {0, {}, M("9")},
         -2,
         "",
         {-2, M("-18"), M("9")},
         "-18",
         "0"},
        {"into a row below zero, at its own price",
         {-2, M("-26"), M("13")},
         5,
         "70",
         {3, M("42"), M("14")},
         "70",
         "-2"},
        {"into a row below zero that it does not fill",
         {-5, M("-65"), M("13")},
         2,
         "30",
         {-3, M("-45"), M("15")},
         "30",
         "-10"},
    };
    for (const Case& c : cases) {
        const Movement movement = Move(c.before, c.quantity, *c.cost ? M(c.cost) : Money());
        EXPECT_EQ(Shown(movement.after), Shown(c.after)) << c.what;
        EXPECT_EQ(movement.cost, M(c.booked)) << c.what;
        EXPECT_EQ(movement.correction, M(c.correction)) << c.what;
    }
}

TEST(AverageCost, ARevaluationAndATakingOutLeaveNoValueWhereThereAreNoGoods)
{
    // Three pieces at 15.5 are worth 46.5, so the 6.5 above the old value of 40 is booked.
    const Movement revalued = Revalue({3, M("40"), M("13.3333")}, M("15.5"));
    EXPECT_EQ(Shown(revalued.after), Shown({3, M("46.5"), M("15.5")}));
    EXPECT_EQ(revalued.cost, M("6.5"));

    // The receipt taken out had been issued in part: what is left has no value of its own sign.
    struct Case {
        StockState before;
        qint64 quantity;
        const char* cost;
        StockState after;
        const char* correction;
    };
    // Here before - cost + correction = after. In the third case 20 - 30 leaves -10 for two
    // pieces, so they are valued at the old price, 13.3334, and the correction is 23.3334. In the
    // last, -96 for -7 pieces has matching signs and stands, at a new price of 13.7143.
    const Case cases[] = {
        {{3, M("39"), M("13")}, 3, "39", {0, {}, M("13")}, "0"},
        {{3, M("39.0001"), M("13")}, 3, "39", {0, {}, M("13")}, "-0.0001"},
        {{3, M("20"), M("6.6667")}, 1, "30", {2, M("13.3334"), M("6.6667")}, "23.3334"},
        {{-2, M("-26"), M("13")}, 5, "70", {-7, M("-96"), M("13.7143")}, "0"},
    };
    for (const Case& c : cases) {
        const Movement movement = TakeOut(c.before, c.quantity, M(c.cost));
        EXPECT_EQ(Shown(movement.after), Shown(c.after)) << Shown(c.before);
        EXPECT_EQ(movement.correction, M(c.correction)) << Shown(c.before);
    }
}

TEST(LineAmounts, TheLinesOfOneRowAreRoundedTogetherAndTheLastTakesTheRemainder)
{
    // Three sizes of one colour at 0.335 print as one row of 1.005, which is 1.01.
    const std::vector<LineAmounts> amounts = PriceLines({
        {.row = "red", .quantity = 1, .price = M("0.335")},
        {.row = "blue", .quantity = 3, .price = M("99.99"), .taxRate = 13, .discount = 95},
        {.row = "red", .quantity = 1, .price = M("0.335")},
        {.row = "red", .quantity = 1, .price = M("0.335")},
        {.row = "blue", .quantity = -1, .price = M("99.99"), .taxRate = 13, .discount = 95},
    });
    // Amounts are looked up by position in the input, so lines of one row may stand apart and
    // still get their own result.
    const auto shown = [&](size_t line) {
        return (amounts[line].net.Fixed(2) + " " + amounts[line].tax.Fixed(2)).toStdString();
    };
    // Two lines round 0.335 up to 0.34, and the last gets 1.01 - 0.68 = 0.33.
    EXPECT_EQ(shown(0), "0.34 0.00");
    EXPECT_EQ(shown(2), "0.34 0.00");
    EXPECT_EQ(shown(3), "0.33 0.00");
    // 284.9715 net and 37.046295 tax for three; the row of two is 189.981 and 24.69753.
    EXPECT_EQ(shown(1), "284.97 37.05");
    // The row rounds to 189.98 and 24.70; less the first line's 284.97 and 37.05, that leaves
    // -94.99 and -12.35.
    EXPECT_EQ(shown(4), "-94.99 -12.35");
}

} // namespace
} // namespace pellora::server::books
