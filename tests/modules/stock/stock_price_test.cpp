// The default stock price of the bills that move goods: a price typed over it stays while the grid recomputes, after
// a deleted row and at a save from the style's cell, on each of the three bills.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "shell/bill/bill.h"

#include <QAction>

namespace pellora {
namespace {

class StockPriceTest : public PartnersTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUp());
        SetEnabled(true);
        DataSet& configuration = *m_cache->DataSets("TssConfiguration");
        configuration.First();
        configuration.Edit();
        configuration.Set("defaultPrice", true);
        configuration.Post();
        configuration.MergeChangeLog();
    }

    /// Types into a cell as the user does, and leaves it with Tab.
    void TypeCell(TqxGrid& grid, int col, int row, const QString& text)
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(col, row);
        ASSERT_EQ(QApplication::focusWidget(), grid.EditBox());
        QWidget& box = *grid.EditBox();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Backspace);
        TypeInto(box, text);
        QTest::keyClick(&box, Qt::Key_Tab);
    }
};

TEST_F(StockPriceTest, ATypedStockPriceOutlivesADeletedRowAndASaveFromTheStyle)
{
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    const std::optional<Row> shirt = styles.Find("styleNo", "CS1001");
    ASSERT_TRUE(shirt);
    const QString styleID = shirt->Text("styleID").trimmed();
    const QString listed = shirt->Get("purchasePrice").Amount().Fixed(2);
    ASSERT_NE(listed, "12.34");
    MessageBoxAnswerer answerer(AnswerYes);
    for (const char* program : {"E03", "E04", "E05"}) {
        SCOPED_TRACE(program);
        auto* bill = qobject_cast<TfrmBill*>(&Open(program));
        ASSERT_NE(bill, nullptr);
        TqxGrid& grid = *bill->Grid();
        Key(Qt::Key_F1);
        ASSERT_EQ(bill->State(), TqxState::isInsert);
        ASSERT_NO_FATAL_FAILURE(TypeCell(grid, 1, 1, "CS1001"));
        const int priceCol = grid.ColumnIndex("stockPrice");
        ASSERT_EQ(grid.Cells(priceCol, 1), listed) << "the style brings its purchase price";
        // The style has a row per colour; the user prices each of them by hand.
        int rows = 0;
        while (grid.Cells(1, rows + 1).trimmed() == styleID)
            grid.SetCells(priceCol, ++rows, "12.34");
        ASSERT_GE(rows, 3);

        // Deleting the first row recomputes on the row that takes its place.
        grid.FocusCellEdit(1, 1);
        grid.findChild<QAction*>("DeleteRow")->trigger();
        ASSERT_EQ(grid.Cells(1, 1).trimmed(), styleID);
        EXPECT_EQ(grid.Cells(priceCol, 1), "12.34");
        // A save commits the style's cell being shown, whatever the save then says of the header.
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(1, 1);
        Key(Qt::Key_F3);
        for (int row = 1; row < rows; ++row)
            EXPECT_EQ(grid.Cells(priceCol, row), "12.34") << row;

        // A style typed into the row again is entered again, with its price.
        if (bill->State() == TqxState::isBrowser)
            continue;
        ASSERT_NO_FATAL_FAILURE(TypeCell(grid, 1, rows, "CS1001"));
        EXPECT_EQ(grid.Cells(priceCol, rows), listed);
        Key(Qt::Key_Escape);
        m_window.reset();
    }
}

} // namespace
} // namespace pellora
