/*
 * Exercises the column property dialog against a live grid whose columns the fixture sets up
 * before SetGrid() loads them. In the dialog's own grid each listed source column is a row and
 * each property a column, so a test reads or edits a cell there and then looks at the source
 * column. The tests follow an edit to its end: OK carries it to the source grid, Cancel drops it,
 * and a width that cannot be read is passed over.
 */
#include "controls/column_dialog/property_dialog.h"
#include "controls/editors/list_edit.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QListWidget>
#include <QPushButton>

namespace pellora::testing {
namespace {

/// A bill's lines: style, quantity, price, an amount that is a formula, and a ledger amount of eleven digit columns.
class ColumnDialog : public EditorFixture {
protected:
    ColumnDialog()
    {
        // The count includes column 0, so this gives the data columns 1 to 4 and the ledger added
        // below becomes column 5.
        AddColumns(5);
        grid->GetColumns(1)->SetTitle("款号");
        grid->GetColumns(2)->SetTitle("数量");
        grid->GetColumns(2)->SetIsInteger(true);
        grid->GetColumns(2)->SetSumOn(true);
        grid->GetColumns(3)->SetTitle("单价");
        grid->GetColumns(3)->SetDefaultValue("0");
        grid->GetColumns(4)->SetTitle("金额");
        grid->GetColumns(4)->SetFormula("[C2]*[C3]");
        TqxColumn* ledger = grid->AddColumn();
        ledger->SetTitle("借方");
        ledger->SetIsMutiCurrency(true);
        Show();
        dialog = std::make_unique<TfrmProperty>(&window);
        dialog->SetGrid(*grid);
        dialog->show();
        // The window's own activation may still be on its way: the dialog is active once it has arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            dialog->activateWindow();
            return QApplication::activeWindow() == dialog.get();
        }));
    }

    TqxGrid& Properties() { return *dialog->PropertyGrid(); }
    // Takes grid coordinates, where row 0 holds the titles and columns count from 1, while the
    // model starts at 0 for both: cell (5, 3) is model row 2, column 4.
    void ClickCell(int col, int row)
    {
        TqxGrid& properties = Properties();
        QTest::mouseClick(properties.viewport(), Qt::LeftButton, {},
                          properties.visualRect(properties.model()->index(row - 1, col - 1)).center());
    }

    // The dialog also has the window as its Qt parent. As a member of the derived fixture it is
    // destroyed before the window, which by then no longer has it as a child, so it is deleted
    // only once.
    std::unique_ptr<TfrmProperty> dialog;
};

TEST_F(ColumnDialog, OneRowPerColumnWithoutTheLedgerDigits)
{
    EXPECT_EQ(dialog->windowTitle(), "设置网格属性");
    EXPECT_EQ(dialog->size(), QSize(632, 453));
    TqxGrid& properties = Properties();
    EXPECT_EQ(properties.RowCount(), 4 + 3) << "four columns, titles, filler and totals";
    QStringList titles;
    for (int col = 1; col < properties.ColCount(); ++col)
        titles << properties.GetColumns(col)->Title();
    EXPECT_EQ(titles, QStringList({"列名", "列宽", "默认值", "计算公式", "对齐方式", "只读", "允许为空", "允许为零",
                                   "启用合计"}));
    // Row 2 describes the quantity column. The alignment is held as the code "1", for which
    // CellText() gives the label checked below; the last "1" comes from SetSumOn(true).
    const QStringList quantity = {"数量", "60", "", "", "1", "0", "1", "1", "1"};
    for (int col = 1; col <= 9; ++col)
        EXPECT_EQ(properties.Cells(col, 2), quantity[col - 1]) << col;
    EXPECT_EQ(properties.Cells(4, 4), "[C2]*[C3]");
    EXPECT_EQ(properties.Cells(6, 4), "1") << "a formula column is read-only";
    EXPECT_EQ(properties.CellText(5, 2), "右对齐");
    EXPECT_EQ(dialog->TargetCol(4), 4);
    EXPECT_EQ(dialog->TargetCol(5), -1) << "the ledger group has no row";
    KeepPicture(*dialog, "column_dialog");
}

TEST_F(ColumnDialog, EditsReachTheColumnsOnOk)
{
    TqxGrid& properties = Properties();
    // The price's alignment, from the list of the alignment cell, by keys alone.
    ClickCell(5, 3);
    QTest::keyClick(properties.EditBox(), Qt::Key_Down);
    // Open() accepts only a visible editor that has not been released; the fallback takes the
    // dialog's list in whatever state it is.
    auto* list = Open<TqxListEdit>();
    if (!list)
        list = dialog->findChild<TqxListEdit*>();
    ASSERT_NE(list, nullptr);
    KeepPicture(*dialog, "column_dialog_alignment");
    // End goes to the last entry and Return takes it, so the test needs no position of the entry
    // in the list.
    QTest::keyClick(list->List(), Qt::Key_End);
    QTest::keyClick(list->List(), Qt::Key_Return);
    EXPECT_EQ(properties.CellText(5, 3), "居中对齐");

    // Title and width typed; the formula cleared; the total switched off with a double-click.
    ClickCell(1, 1);
    properties.EditBox()->selectAll();
    // Compose() sends its text to whichever control has the focus, so the edit box must have it
    // before the selected title can be replaced.
    ASSERT_TRUE(properties.EditBox()->hasFocus());
    Compose("kuanshi", "款式编号");
    ClickCell(2, 1);
    properties.EditBox()->selectAll();
    QTest::keyClicks(properties.EditBox(), "120");
    ClickCell(4, 4);
    properties.EditBox()->clear();
    ClickCell(9, 2);
    // Model index (1, 8) is the cell (9, 2) just clicked, the quantity's total, which goes from
    // "1" to "0".
    QTest::mouseDClick(properties.viewport(), Qt::LeftButton, {},
                       properties.visualRect(properties.model()->index(1, 8)).center());
    EXPECT_EQ(properties.Cells(9, 2), "0");

    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "款式编号");
    EXPECT_EQ(grid->ColWidths(1), 120);
    // The mask leaves out the vertical part of the alignment, which the list does not choose.
    EXPECT_EQ(grid->GetColumns(3)->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(grid->GetColumns(4)->Formula(), "");
    EXPECT_TRUE(grid->GetColumns(4)->ReadOnly()) << "clearing a formula leaves the column read-only";
    EXPECT_FALSE(grid->GetColumns(2)->SumOn());
    // The ledger has no row in the dialog, so OK must leave its kind and title untouched.
    EXPECT_TRUE(grid->GetColumns(5)->IsMutiCurrency());
    EXPECT_EQ(grid->GetColumns(5)->Title(), "借方");
}

TEST_F(ColumnDialog, CancelLeavesTheColumnsAsTheyWere)
{
    ClickCell(1, 1);
    Properties().EditBox()->selectAll();
    Compose("biede", "别的");
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Space);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "款号");

    // A width that is no number keeps the column's width.
    dialog->SetGrid(*grid);
    // The text goes straight into the cell and the OK handler is called directly, so this part
    // works although Cancel has closed the dialog.
    Properties().SetCells(2, 1, "-");
    dialog->spbOKClick();
    EXPECT_EQ(grid->ColWidths(1), 60);
}

} // namespace
} // namespace pellora::testing
