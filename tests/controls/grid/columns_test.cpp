/*
 * Checks that changing one property of a grid column also updates whatever depends on it: other
 * properties, column positions and widths, and the height of the title row. Most checks set a
 * value through TqxColumn and read the effect back from the grid or from Qt's header. Grid columns
 * count from 0 but Qt's header sections leave out column 0, so grid column 2 is section 1.
 */
#include "tests/controls/grid/grid_fixture.h"

namespace pellora::testing {
namespace {

using GridColumns = GridFixture;

TEST_F(GridColumns, SettersCarryTheirSideEffects)
{
    TqxColumn& column = *grid->AddColumn();
    EXPECT_EQ(column.Col(), 2);
    EXPECT_EQ(column.Width(), grid->DefaultColWidth());

    column.SetLookUpKeyField("orgID");
    // The key set just before is overwritten, so a lookup key that differs from the field name has
    // to be set after it.
    column.SetFieldName("styleID");
    EXPECT_EQ(column.LookUpKeyField(), "styleID");

    column.SetColumnType(ctQty);
    EXPECT_TRUE(column.IsInteger());
    EXPECT_EQ(column.Alignment(), Qt::AlignRight);

    column.SetLookupTable("");
    EXPECT_EQ(column.ColumnType(), ctQty);
    column.SetLookupTable("TbsStyles");
    EXPECT_EQ(column.ColumnType(), ctLookUp);

    column.SetFormula("[C1]*2");
    EXPECT_TRUE(column.ReadOnly());
    // Clearing the formula does not make the column writable again; the caller has to do that
    // itself.
    column.SetFormula("");
    EXPECT_TRUE(column.ReadOnly());

    column.SetWidth(-1);
    EXPECT_EQ(grid->ColWidths(2), -1);
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(1));
}

TEST_F(GridColumns, InsertingAColumnMovesTheLaterOnesWithTheirWidths)
{
    AddColumns(4);
    grid->GetColumns(2)->SetWidth(75);
    grid->GetColumns(3)->SetWidth(90);
    grid->GetColumns(3)->SetFieldName("price");
    TqxColumn* inserted = grid->InsertColumn(2);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(inserted->Col(), 2);
    EXPECT_EQ(grid->GetColumns(4)->Col(), 4);
    // Widths belong to positions: the new column 2 starts with the 75 found there, while the old
    // columns 2 and 3 take their 75 and 90 along to 3 and 4.
    EXPECT_EQ(grid->ColWidths(2), 75) << "the new column keeps the width its index had";
    EXPECT_EQ(inserted->Width(), 75);
    EXPECT_EQ(grid->ColWidths(3), 75);
    EXPECT_EQ(grid->ColWidths(4), 90);
    EXPECT_EQ(grid->ColumnIndex("PRICE"), 4);
    EXPECT_EQ(grid->ColumnIndex("nothing"), -1);
}

TEST_F(GridColumns, ALedgerAmountTakesElevenColumnsThatShareItsSettings)
{
    AddColumns(2);
    TqxColumn& amount = *grid->AddColumn();
    amount.SetTitle("金额");
    amount.SetFieldName("amount");
    amount.SetSumOn(true);
    amount.SetIsMutiCurrency(true);
    ASSERT_EQ(grid->ColCount(), 13);
    // Columns 2 to 12 make up the group, and a digit column reports the group's first column as
    // its own Col.
    for (int col = 2; col < 13; ++col) {
        const TqxColumn& digit = *grid->GetColumns(col);
        EXPECT_TRUE(digit.IsMutiCurrency());
        EXPECT_EQ(digit.Col(), 2);
        EXPECT_EQ(digit.FieldName(), "amount");
        EXPECT_TRUE(digit.SumOn());
        EXPECT_EQ(grid->MutiCurrencyStart(col), 2);
    }
    // The title covers the whole group.
    EXPECT_EQ(amount.GetTitleRect().width(),
              grid->columnViewportPosition(11) + grid->columnWidth(11) - grid->columnViewportPosition(1));
}

TEST_F(GridColumns, ALevelledTitleRaisesTheTitleRowOnlyWithMultiLevelTitles)
{
    AddColumns(3);
    const int oneLevel = grid->TitleRowHeight();
    grid->GetColumns(1)->SetTitle("尺码|S");
    EXPECT_EQ(grid->TitleRowHeight(), oneLevel);
    grid->SetUseMutiTitle(true);
    grid->GetColumns(2)->SetTitle("颜色|尺码|M");
    EXPECT_EQ(grid->TitleRowHeight(), 3 * grid->DefaultRowHeight());
    // A shorter title does not lower the row again: three levels were needed once, and the height
    // stays at three rows.
    grid->GetColumns(2)->SetTitle("M");
    EXPECT_EQ(grid->TitleRowHeight(), 3 * grid->DefaultRowHeight());
    Show();
    EXPECT_EQ(grid->horizontalHeader()->height(), 3 * grid->DefaultRowHeight());
}

} // namespace
} // namespace pellora::testing
