/*
 * Tests the popup that picks a whole record for a grid row. The configuration pairs source fields
 * with destination fields; on a pick, the owner is notified first, then the other matching columns
 * of the current row are filled, and the column being edited gets its value through the edit box
 * when the cell is left. Escape must leave the row untouched.
 */
#include "controls/editors/select_data.h"
#include "tests/controls/editors/editor_fixture.h"

namespace pellora::testing {
namespace {

/// Lines that pick their source bill: column 4 picks a row of the orders, which fills the other columns.
class RecordPicking : public EditorFixture {
protected:
    RecordPicking()
        : orders(Rows({"slID", "slNo", "customerName", "unitPrice"}, {{"{1}", "SO-001", "华联商厦", "12.50"},
                                                                      {"{2}", "SO-002", "百盛", "8.00"},
                                                                      {"{3}", "SO-003", "银泰", "9.90"}}))
    {
        orders.SetLabel("slNo", "订单号");
        orders.SetLabel("customerName", "客户");
        orders.SetLabel("unitPrice", "单价");
        orders.SetVisible("slID", false);
        // The two field lists match by position: slNo goes to billNo, customerName to name,
        // unitPrice to price and slID to sourceID. The grid has no sourceID column, so that last
        // pair has no cell to fill.
        config = {"slNo,customerName,unitPrice,slID", "billNo,name,price,sourceID", &orders};
        AddColumns(5);
        // Entry 0 is only a placeholder that lets the grid's column numbers index the array; the
        // loop starts at 1.
        const char* fields[] = {"", "styleNo", "name", "price", "billNo"};
        for (int col = 1; col < 5; ++col)
            grid->GetColumns(col)->SetFieldName(fields[col]);
        grid->GetColumns(4)->SetColumnType(ctGetData);
        grid->GetColumns(4)->SetData(&config);
        grid->GetColumns(4)->SetWidth(90);
        grid->SetCells(1, 2, "A01");
        grid->SetCells(2, 2, "old");
        Show();
    }

    DataSet orders;
    TGetDataConfig config;
};

TEST_F(RecordPicking, PickedRecordFillsTheColumnsOfItsDestinations)
{
    QString seenByOwner;
    // Copies the cell at the moment of the notification, which is the only way to tell whether the
    // row was filled before or after it.
    grid->Events().AfterSetData = [&](QObject&) { seenByOwner = grid->Cells(2, 2); };
    Click(4, 2);
    ClickPopupButton();
    TqxSelectData* picker = Open<TqxSelectData>();
    ASSERT_NE(picker, nullptr);
    TqxGrid& inner = *picker->InnerGrid();
    EXPECT_EQ(inner.GetColumns(1)->Title(), "订单号");
    EXPECT_EQ(inner.ColWidths(4), -1) << "a field that is not visible is hidden";
    int widths = 0;
    // A hidden column reports a width of -1, so it is counted as 0 and does not make the expected
    // sum too small.
    for (int col = 1; col < inner.ColCount(); ++col)
        widths += std::max(inner.ColWidths(col), 0);
    EXPECT_EQ(inner.width(), 60 + widths);
    KeepPicture(window, "popup_select_data");

    // Lower-case input finds SO-002 in row 2; Down then moves to SO-003, whose name and price are
    // expected below.
    TypeKeys("so-002");
    EXPECT_EQ(inner.Row(), 2);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(seenByOwner, "old") << "the owner is told before the row is filled";
    EXPECT_EQ(grid->Cells(2, 2), "银泰");
    EXPECT_EQ(grid->Cells(3, 2), "9.90");
    EXPECT_EQ(grid->Cells(4, 2), "") << "the edit box's column waits for the user to leave the cell";
    EXPECT_EQ(grid->EditBox()->text(), "SO-003");
    Click(1, 2);
    EXPECT_EQ(grid->Cells(4, 2), "SO-003");
    EXPECT_EQ(grid->Cells(2, 1), "") << "only the current row";
}

TEST_F(RecordPicking, DoubleClickPicksAndEscapeLeavesTheRowAlone)
{
    Click(4, 2);
    ClickPopupButton();
    Press(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(2, 2), "old");

    ClickPopupButton();
    TqxSelectData* picker = Open<TqxSelectData>();
    ASSERT_NE(picker, nullptr);
    TqxGrid& inner = *picker->InnerGrid();
    // Model row 0 is the first record and model column 1 its customer name; a double-click there
    // picks the record just as Return does.
    DoubleClick(inner.viewport(), inner.visualRect(inner.model()->index(0, 1)).center());
    EXPECT_TRUE(picker->Released());
    EXPECT_EQ(grid->Cells(2, 2), "华联商厦");
    EXPECT_EQ(orders.Position(), 0) << "the records keep their cursor";
}

} // namespace
} // namespace pellora::testing
