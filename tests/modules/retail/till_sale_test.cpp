// The sale on the till's screen without its window: the money of its lines and discounts, worked out by hand, the
// record that checkout hands to the day's file, the command codes, and the sales held aside.

#include "modules/retail/sale/pending_sales.h"
#include "modules/retail/sale/till_sale.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace pellora::retail {
namespace {

// Builds sales in memory from prices given as text and compares what comes back, either as money
// text or as whole records. A line enters with Add, is then changed by its index or by a discount
// on the whole sale, and leaves through Record or through HeldSales. The order of calls matters: a
// sale discount reaches the lines already added, and a recall takes the sale out of those held.
// The last test starts from a finished record instead, turns it into the text lines of the pending
// file and reads it back.
TillLine Priced(const char* brand, const char* discount, const char* unit, int qty)
{
    // Empty text parses to no amount, so Priced("", "", "", 3) is a line of three pieces with no
    // price, which is not the same as a price of 0. The product is fixed; a test that needs a
    // second one overwrites productID.
    return {.productID = "{P}",
            .productName = "羊毛衫",
            .brandPrice = Money::Parse(QString(brand)),
            .discount = Money::Parse(QString(discount)),
            .unitPrice = Money::Parse(QString(unit)),
            .qty = qty};
}

// Keeps a missing price apart from a price of zero, which the gift and empty-price cases rely on:
// "empty" against "0.00".
QString Fixed(const std::optional<Money>& amount)
{
    return amount ? amount->Fixed(2) : QString("empty");
}

// Each case adds one line, applies one action and reads three figures. A line discount moves both
// the receivable and the unit price (120 at 75% gives 90.00 for both), while a sale or VIP
// discount moves the unit price alone and leaves the receivable one.
TEST(TillSaleTest, PricesAndDiscountsAreExactToTheCent)
{
    struct Case {
        const char* what;
        TillLine line;
        // Runs after the line is in the sale, so it can address it as index 0.
        std::function<void(TillSale&)> act;
        // The receivable price, worked out from the brand price and the line's discount. A gift or
        // a typed price leaves it as it was, so 88.00 stays beside a unit price of 0.00.
        const char* actPrice;
        // The price charged for one piece, or "empty" where none has been set.
        const char* unitPrice;
        // Unit price times quantity, with the price rounded first. The typed 12.345 becomes 12.35
        // and three pieces cost 37.05; multiplying before rounding would give 37.04.
        const char* amount;
    };
    const auto none = [](TillSale&) {};
    const Case cases[] = {
        // 199.90 x 85% = 169.915, which rounds up as "%14.2f" rounds.
        {"receivable price", Priced("199.90", "85", "199.90", 2), none, "169.92", "199.90", "399.80"},
        {"empty prices count 0", Priced("", "", "", 3), none, "0.00", "empty", "0.00"},
        {"a return is a negative quantity", Priced("59.50", "100", "59.50", -2), none, "59.50", "59.50", "-119.00"},
        {"line discount", Priced("120", "100", "120", 1), [](TillSale& s) { s.SetDiscount(0, Money(75)); }, "90.00",
         "90.00", "90.00"},
        // 99.99 x 33% = 32.9967.
        {"line discount rounds", Priced("99.99", "100", "99.99", 1), [](TillSale& s) { s.SetDiscount(0, Money(33)); },
         "33.00", "33.00", "33.00"},
        {"gift", Priced("88", "100", "88", 2), [](TillSale& s) { s.MakeGift(0); }, "88.00", "0.00", "0.00"},
        {"typed price to the cent", Priced("10", "100", "10", 3),
         [](TillSale& s) { s.SetUnitPrice(0, *Money::Parse(u"12.345")); }, "10.00", "12.35", "37.05"},
        {"quantity", Priced("19.99", "100", "19.99", 1), [](TillSale& s) { s.SetQty(0, 7); }, "19.99", "19.99",
         "139.93"},
        // 10.05 x 90% = 9.045 -> 9.05, x 90% = 8.145 -> 8.15; one discount of 81% would give 8.14.
        {"two sale discounts of 90 compound, rounded each time", Priced("10.05", "100", "10.05", 1),
         [](TillSale& s) {
             s.DiscountAll(Money(90));
             s.DiscountAll(Money(90));
         },
         "10.05", "8.15", "8.15"},
        {"a sale discount gives an empty price 0.00", Priced("", "", "", 1),
         [](TillSale& s) { s.DiscountAll(Money(50)); }, "0.00", "0.00", "0.00"},
        {"a VIP customer without a discount pays full price", Priced("50", "100", "50", 1),
         [](TillSale& s) { s.VipDiscount(Value()); }, "50.00", "50.00", "50.00"},
        {"a discount of 0 is none", Priced("50", "100", "50", 1), [](TillSale& s) { s.VipDiscount(Value(0)); }, "50.00",
         "50.00", "50.00"},
        // 33.33 x 85% = 28.3305.
        {"VIP discount", Priced("33.33", "100", "33.33", 3), [](TillSale& s) { s.VipDiscount(Value(Money(85))); },
         "33.33", "28.33", "84.99"},
    };
    // A new sale for each case keeps one case's discount from reaching the next case's line.
    for (const Case& each : cases) {
        TillSale sale;
        sale.Add(each.line);
        each.act(sale);
        const TillLine& line = sale.Line(0);
        EXPECT_EQ(line.ActPrice().Fixed(2), each.actPrice) << each.what;
        EXPECT_EQ(Fixed(line.unitPrice), each.unitPrice) << each.what;
        EXPECT_EQ(line.Amount().Fixed(2), each.amount) << each.what;
        // With a single line in the sale, the total has to equal that line's amount.
        EXPECT_EQ(sale.AmountTotal().Fixed(2), each.amount) << each.what;
    }
}

TEST(TillSaleTest, DiscountsActOnTheLinesPresentAndTotalsFollow)
{
    TillSale sale;
    sale.Add(Priced("100", "100", "100", 1));
    sale.Add(Priced("40", "100", "40", 2));
    // Takes 100 to 90.00 and 40 to 36.00, each line's own unit price being rewritten.
    sale.DiscountAll(Money(90));
    // Entered after the discount: its price stays.
    sale.Add(Priced("25", "100", "25", 3));
    EXPECT_EQ(Fixed(sale.Line(0).unitPrice), "90.00");
    EXPECT_EQ(Fixed(sale.Line(1).unitPrice), "36.00");
    EXPECT_EQ(Fixed(sale.Line(2).unitPrice), "25.00");
    EXPECT_EQ(sale.QtyTotal(), 6);
    // 90.00 x 1 + 36.00 x 2 + 25.00 x 3 = 237.00.
    EXPECT_EQ(sale.AmountTotal().Fixed(2), "237.00");

    // The later lines move down by one, so the line at 36.00 is now index 0 and the total loses
    // 90.00, leaving 147.00.
    sale.Remove(0);
    EXPECT_EQ(sale.LineCount(), 2);
    EXPECT_EQ(Fixed(sale.Line(0).unitPrice), "36.00");
    EXPECT_EQ(sale.AmountTotal().Fixed(2), "147.00");
    // Two lines are left, at 0 and 1, so 2 is the first index past the end. An index outside the
    // lines throws instead of being ignored.
    EXPECT_THROW(sale.Remove(2), Error);
    EXPECT_THROW(sale.MakeGift(-1), Error);
}

TEST(TillSaleTest, TheRecordCarriesTheScreenAndThePaymentWithEmptyPricesAsZero)
{
    TillSale sale;
    sale.Add(Priced("199.90", "70", "199.90", 2));
    TillLine typed = Priced("", "", "", 1);
    typed.productID = "{Q}";
    sale.Add(typed);
    // Sets the unit price to zero and marks the line "赠品", which the record must carry as its
    // remark. Brand price and discount stay empty until Record fills them in.
    sale.MakeGift(1);
    const TillHeader header{.slNo = "RS-007-20240507-0003",
                            .dateSelled = "2024-05-07",
                            .orgID = "{ORG}",
                            .warehouseID = "{WH}",
                            .operatorID = "{CASHIER}",
                            .seller = "{SELLER}",
                            .vipID = "",
                            .remark = "老顾客"};
    // The four means of payment differ from one another and add up to the 500 received, so a value
    // put in the wrong field shows.
    const RetailSale record = sale.Record(
        header,
        {.received = 500_money, .cash = 100_money, .bankCard = 300_money, .shopCard = 60_money, .shopBill = 40_money});
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F-]{36}\\}$").match(record.slID).hasMatch()) << record.slID.toStdString();
    // Record makes a new key on each call when it is given none, so recording the same sale twice
    // yields two different sales.
    EXPECT_NE(sale.Record(header, {}).slID, record.slID);
    EXPECT_EQ(record.slNo, header.slNo);
    EXPECT_EQ(record.dateSelled, "2024-05-07");
    EXPECT_EQ(record.orgID, "{ORG}");
    EXPECT_EQ(record.warehouseID, "{WH}");
    EXPECT_EQ(record.operatorID, "{CASHIER}");
    EXPECT_EQ(record.seller, "{SELLER}");
    EXPECT_TRUE(record.vipID.isEmpty());
    EXPECT_EQ(record.remark, "老顾客");
    EXPECT_EQ(record.qtyTotal, 3);
    // The total is the money received, 500, and not the sum of the lines, which is 199.90 x 2 =
    // 399.80 with the gift at nothing.
    EXPECT_EQ(record.actTotal, 500_money);
    EXPECT_EQ(record.amountCash, 100_money);
    EXPECT_EQ(record.amountBank, 300_money);
    EXPECT_EQ(record.amountCard, 60_money);
    EXPECT_EQ(record.amountBill, 40_money);
    EXPECT_TRUE(record.cardID.isEmpty());
    // Stops here on a wrong count, since the checks below index both lines.
    ASSERT_EQ(record.lines.size(), 2u);
    // The receivable price is 199.90 x 70% = 139.93, while the unit price stays at the 199.90 that
    // the line was entered with.
    EXPECT_EQ(record.lines[0], (RetailSaleLine{.productID = "{P}",
                                               .brandPrice = 199.90_money,
                                               .discount = Money(70),
                                               .actPrice = 139.93_money,
                                               .unitPrice = 199.90_money,
                                               .qty = 2}));
    // Missing prices are recorded as zero, but a missing discount becomes 100, meaning full price;
    // 0 would not say the same.
    EXPECT_EQ(record.lines[1], (RetailSaleLine{.productID = "{Q}",
                                               .brandPrice = Money(),
                                               .discount = Money(100),
                                               .actPrice = Money(),
                                               .unitPrice = Money(),
                                               .qty = 1,
                                               .remark = "赠品"}));
}

TEST(TillSaleTest, ACommandCodeIsFoundBeforeTheSlashWithoutRegardToCase)
{
    QStringList codes;
    // Gives each of the 18 commands its own number as its code. Positions count from 1, so
    // codes[8] belongs to command 9.
    for (int code = 1; code <= 18; ++code)
        codes << QString::number(code);
    codes[8] = "Del";
    // Command 10 has no code. A bare "/" must give 0 and not match this empty entry.
    codes[9] = "";
    const struct {
        const char* typed;
        int position;
    } cases[] = {
        {"1/", 1}, {"18/", 18}, {"15/x", 15}, {" 3 /", 3}, {"del/", 9},  {"DEL/12", 9},
        {"9/", 0}, {"99/", 0},  {"/", 0},     {"/1", 0},   {"x/1/2", 0},
    };
    // 0 means that no command was found. "9/" finds none because "Del" has replaced that code, and
    // "x/1/2" none because just the text before the first slash counts.
    for (const auto& each : cases)
        EXPECT_EQ(CommandPosition(codes, each.typed), each.position) << each.typed;
}

TEST(TillSaleTest, AHeldSaleComesBackWholeAndLeavesTheOthersHeld)
{
    HeldSales held;
    EXPECT_TRUE(held.IsEmpty());
    // Holds the product numbers by key, from which Hold fills the productNo of the held lines.
    DataSet products(Table({{.name = "productID"}, {.name = "productNo"}}));
    products.AppendRecord({{"productID", "{P}"}, {"productNo", "MS1001-01-M"}});

    TillSale first;
    // The lines differ in quantity alone, 1 to 19, so a changed order on recall shows in the
    // comparison below.
    for (int line = 0; line < 19; ++line)
        first.Add(Priced("100", "90", "90", line + 1));
    first.Add(Priced("", "", "", 1));
    const TillHeader firstHeader{.slNo = "RS-007-20240507-0001",
                                 .dateSelled = "2024-05-07 10:15:00",
                                 .orgID = "{ORG}",
                                 .warehouseID = "{WH}",
                                 .operatorID = "{CASHIER}",
                                 .seller = "{SELLER}",
                                 .vipID = "{VIP}",
                                 .remark = "试穿后再定"};
    const QString firstKey = held.Hold(first, firstHeader, &products);
    TillSale second;
    second.Add(Priced("30", "100", "30", 2));
    TillHeader secondHeader = firstHeader;
    secondHeader.slNo = "RS-007-20240507-0002";
    // A sale that had been checked out before is held under the key it was given then.
    const QString checkedOut = "{5A000000-0000-0000-0000-000000000002}";
    const QString secondKey = held.Hold(second, secondHeader, &products, checkedOut);
    EXPECT_EQ(secondKey, checkedOut);
    EXPECT_NE(firstKey, secondKey);
    EXPECT_EQ(held.Count(), 2);
    EXPECT_EQ(held.Lines().Find("slID", firstKey)->Text("productNo"), "MS1001-01-M");
    // No payment has been made yet, so the held total is the sum of the lines: 190 pieces at 90 =
    // 17100.00.
    EXPECT_EQ(held.Sales().Find("slID", firstKey)->Amount("actTotal"), first.AmountTotal());

    // The viewer may leave the lines narrowed to another sale.
    held.Lines().SetFilter("slID=" + QuotedStr(secondKey));
    // Has to return all 20 lines of the first sale although the filter on the lines lets through
    // those of the second.
    const std::optional<HeldSales::Recalled> recalled = held.Recall(firstKey);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->slID, firstKey);
    EXPECT_EQ(recalled->header, firstHeader);
    EXPECT_EQ(recalled->sale.Lines(), first.Lines());
    EXPECT_EQ(held.Count(), 1);
    // Recalling removes the sale, so the same key finds nothing a second time.
    EXPECT_FALSE(held.Recall(firstKey));

    const std::optional<HeldSales::Recalled> other = held.Recall(secondKey);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->slID, checkedOut);
    EXPECT_EQ(other->header.slNo, "RS-007-20240507-0002");
    EXPECT_EQ(other->sale.AmountTotal().Fixed(2), "60.00");
    EXPECT_TRUE(held.IsEmpty());
}

TEST(PendingSalesFile, AmountsAreWrittenToTheCentAndReadInEitherForm)
{
    const QString key = "{5A000000-0000-0000-0000-000000000001}";
    const RetailSale sale{.slID = key,
                          .slNo = "RS-007-20240507-0001",
                          .dateSelled = "2024-05-07",
                          .orgID = "{ORG}",
                          .operatorID = "{CASHIER}",
                          .qtyTotal = 1,
                          .actTotal = 200_money,
                          .amountCash = 200_money,
                          .lines = {{.productID = "{P}",
                                     .brandPrice = 199.9_money,
                                     .discount = Money(90),
                                     .actPrice = 179.91_money,
                                     .unitPrice = 199.9_money,
                                     .qty = 1}}};
    // One product makes three text lines: a leading one, the sale, and the product.
    const QByteArrayList written = SaleBlock(sale, 1);
    ASSERT_EQ(written.size(), 3);
    // Unset fields keep their place as nothing between two commas, and the closing comma stands
    // before an empty remark. Amounts get two decimals, while the quantity stays a whole number.
    EXPECT_EQ(written[1],
              key.toLatin1() + ",RS-007-20240507-0001,2024-05-07,{ORG},,{CASHIER},,,,1,200.00,200.00,0.00,0.00,0.00,");
    EXPECT_EQ(written[2], key.toLatin1() + ",{P},199.90,90,179.91,199.90,1,");
    // A file kept before amounts were written so still goes to the server as it was.
    const QByteArrayList shortest{
        "1", key.toLatin1() + ",RS-007-20240507-0001,2024-05-07,{ORG},,{CASHIER},,,,1,200,200,0,0,0,",
        key.toLatin1() + ",{P},199.9,90,179.91,199.9,1,"};
    // Both spellings, 199.9 and 199.90, must read back to the same record as the one written.
    for (const QByteArrayList& lines : {written, shortest}) {
        const std::vector<PendingBlock> blocks = ReadPendingSales(JoinFileLines(lines));
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].sale, sale) << blocks[0].damage.toStdString();
    }
}

} // namespace
} // namespace pellora::retail
