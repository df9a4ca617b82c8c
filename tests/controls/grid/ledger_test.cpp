/*
 * Checks two ways of writing out an amount: Spread gives each character a ledger cell and Amount
 * reads the cells back, while CapitalNumerals spells the amount in words. Ten thousand Money units
 * make one yuan, so FromUnits(500) is 0.05.
 */
#include "controls/grid/ledger/ledger_digits.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace pellora::ledger {
namespace {

// Blank cells become "_", so the padding is compared too: -12 gives "______-1200".
QString Joined(const LedgerCells& cells)
{
    QString text;
    for (const QString& cell : cells)
        text += cell.isEmpty() ? QString("_") : cell;
    return text;
}

TEST(LedgerDigits, SpreadsAnAmountOverElevenCellsAndReadsItBack)
{
    const std::pair<Money, const char*> cases[] = {
        {-12, "______-1200"},
        {Money::FromUnits(500), "________005"},
        {Money::FromUnits(1'234'567'890'000), "12345678900"},
        {Money::FromUnits(50), "________001"},
        {Money(), "________000"},
    };
    for (const auto& [amount, cells] : cases) {
        const LedgerCells spread = Spread(amount);
        EXPECT_EQ(Joined(spread), cells) << amount.Text().toStdString();
        // Spreading rounds to cents: 50 units, or 0.005, become 001 and read back as 0.01.
        EXPECT_EQ(Amount(spread), amount.Rounded(2));
    }
}

TEST(LedgerDigits, AnAmountTooLongKeepsItsValueAndSignAndShowsItDoesNotFit)
{
    for (const Money amount : {Money(1'234'567'890), Money(-999'999'999), Money(-123'456'789)}) {
        const LedgerCells spread = Spread(amount);
        EXPECT_TRUE(IsTooLong(spread)) << amount.Text().toStdString();
        EXPECT_EQ(Amount(spread), amount);
        // All the other cells hold just the marker, so the amount read back can only come from the
        // first.
        for (int offset = 1; offset < kDigits; ++offset)
            EXPECT_EQ(spread[offset], QString(kNoRoom));
    }
    // The longest that fits, with and without its sign.
    EXPECT_FALSE(IsTooLong(Spread(Money(999'999'999) + Money::FromUnits(9900))));
    // Ten digits and a sign fill the eleven cells; -123,456,789.00 needs twelve.
    EXPECT_FALSE(IsTooLong(Spread(Money(-99'999'999))));
}

TEST(LedgerDigits, ACellThatIsNoDigitIsAnError)
{
    LedgerCells cells = Spread(12);
    // Spread(12) fills only the last four cells, so this overwrites a leading blank.
    cells[3] = "x";
    EXPECT_THROW(Amount(cells), Error);
}

TEST(LedgerDigits, SpellsAmountsInCapitalNumerals)
{
    // A zero yuan digit is spelled before the jiao: 1230.50 has 零 before 伍角, 1.50 has not.
    const std::pair<Money, const char*> cases[] = {
        {100'500, "壹拾萬零伍佰元整"},
        {Money::FromUnits(12'305'000), "壹仟贰佰叁拾元零伍角"},
        {0, "零元整"},
        {12, "壹拾贰元整"},
        {-12, "负壹拾贰元整"},
        {Money::FromUnits(500), "伍分"},
        {1000, "壹仟元整"},
        {Money::FromUnits(15'000), "壹元伍角"},
        {Money::FromUnits(10'500), "壹元零伍分"},
        {100'000'000, "壹亿元整"},
        {100'010'000, "壹亿零壹萬元整"},
        {100'000'005, "壹亿零伍元整"},
        {10'005'000, "壹仟萬零伍仟元整"},
        {Money::FromUnits(9'999'999'999'900), "玖亿玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖元玖角玖分"},
        {1'000'000'000'000, "壹萬亿元整"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(CapitalNumerals(amount), QString::fromUtf8(words)) << amount.Text().toStdString();
}

} // namespace
} // namespace pellora::ledger
