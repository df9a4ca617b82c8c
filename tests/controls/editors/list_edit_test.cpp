/*
 * Drives the list popup with simulated clicks, keys and composed input, first from a grid cell and
 * then from a plain edit box. In the grid, the cell stores the index of the chosen item while the
 * edit box shows its text; a plain edit box takes the text and carries the index as its key hint.
 * A popup opened through the grid needs its cell clicked first, and Settle has to run before a
 * closed popup can be expected to be gone.
 */
#include "controls/editors/list_edit.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QListWidget>

namespace pellora::testing {
namespace {

/// A grid whose column 2 is a list column of payment kinds.
class ListEditing : public EditorFixture {
protected:
    ListEditing()
    {
        AddColumns(4);
        TqxColumn& kind = *grid->GetColumns(2);
        kind.SetColumnType(ctList);
        // The blanks around 刷卡 are part of the test: the popup is expected to list the items
        // without them.
        kind.SetValueList("现金, 刷卡 ,支票");
        kind.SetWidth(100);
        grid->SetCells(1, 1, "A01");
        Show();
    }
};

TEST_F(ListEditing, ChosenItemGoesIntoTheCellAsItsIndex)
{
    Click(2, 1);
    ClickPopupButton();
    TqxListEdit* list = Open<TqxListEdit>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items(), "现金,刷卡,支票");
    EXPECT_EQ(list->width(), 110) << "as wide as the column + 10";
    EXPECT_FALSE(list->OkButton()->isVisible()) << "a list has no button bar";
    EXPECT_TRUE(list->List()->hasFocus());
    KeepPicture(window, "popup_list");

    EXPECT_EQ(list->ItemIndex(), -1) << "nothing is chosen yet";
    // ItemIndex is -1 although the list already stands on item 0, so one Down reaches item 1, 刷卡,
    // and not item 0.
    Press(Qt::Key_Down);
    EXPECT_EQ(list->Text(), "刷卡") << "the list stands on the first item";
    Press(Qt::Key_Return);

    EXPECT_EQ(grid->Cells(2, 1), "1");
    EXPECT_EQ(grid->EditBox()->text(), "刷卡");
    EXPECT_EQ(grid->CellText(2, 1), "刷卡");
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified.front(), list) << "the sender is the editor";
    EXPECT_TRUE(grid->EditBox()->hasFocus()) << "the focus comes back to the grid";

    // The editor frees itself; leaving the cell does not undo the choice.
    QPointer<TqxListEdit> ended(list);
    Settle();
    EXPECT_TRUE(ended.isNull());
    Click(3, 1);
    EXPECT_EQ(grid->Cells(2, 1), "1");

    // Opened again, it stands on the cell's item; a double-click takes another.
    Click(2, 1);
    ClickPopupButton();
    list = Open<TqxListEdit>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemIndex(), 1);
    const QRect cheque = list->List()->visualItemRect(list->List()->item(2));
    DoubleClick(list->List()->viewport(), cheque.center());
    EXPECT_EQ(grid->Cells(2, 1), "2");
    EXPECT_EQ(notified.size(), 2);
}

TEST_F(ListEditing, EscapeAndLosingTheFocusWriteNothing)
{
    Click(2, 1);
    grid->SetCells(2, 1, "0");
    // The first round ends the list with Escape, the second by moving the focus to another edit
    // box. Down has moved the list's row in both, so a "0" left in the cell shows that the move
    // alone writes nothing.
    for (const bool byEscape : {true, false}) {
        ClickPopupButton();
        TqxListEdit* list = Open<TqxListEdit>();
        ASSERT_NE(list, nullptr);
        Press(Qt::Key_Down);
        if (byEscape) {
            Press(Qt::Key_Escape);
            EXPECT_TRUE(grid->EditBox()->hasFocus());
        } else {
            edit->setFocus();
        }
        EXPECT_TRUE(list->Released()) << byEscape;
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(grid->Cells(2, 1), "0");
        EXPECT_TRUE(notified.isEmpty());
        Settle();
        Click(2, 1);
    }
}

TEST_F(ListEditing, ReadOnlyGridOpensNoList)
{
    grid->SetReadOnly(true);
    Click(2, 1);
    // A hidden button and a button that opens nothing both satisfy this test; only a popup would
    // fail it.
    if (grid->PopupButton()->isVisible())
        ClickPopupButton();
    EXPECT_EQ(Open<TqxListEdit>(), nullptr);
}

TEST_F(ListEditing, EditBoxReceivesTheItemAndItsIndexWithAnInputMethod)
{
    edit->setFocus();
    auto* list = new TqxListEdit(&window);
    list->SetParentControl(edit);
    list->SetItems("现金,刷卡,支票");
    int told = 0;
    // Counts only calls whose sender is this very list, so a total of 1 checks the number of calls
    // and the sender together.
    list->SetOnSetData([&](QObject& sender) { told += &sender == list; });
    list->PopupBelow(window, *edit);
    // QRect::bottom() is top + height - 1, so adding 1 gives the first pixel row under the popup.
    EXPECT_EQ(list->geometry().bottom() + 1, edit->y()) << "above the edit box, with no room below it";
    EXPECT_EQ(list->geometry().right(), edit->geometry().right()) << "right-aligned to it";
    EXPECT_EQ(list->height(), 3 * list->List()->sizeHintForRow(0) + 3);

    // A pinyin input commits 支票; the list goes to the item that begins with it.
    Compose("zhi", "支");
    EXPECT_EQ(list->List()->currentRow(), 2);
    Press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), "支票");
    EXPECT_EQ(KeyHint(*edit), "2");
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ListEditing, NothingChosenGivesAnEmptyTextAndNoIndexInTheCell)
{
    auto* list = new TqxListEdit(&window);
    list->SetParentControl(edit);
    list->SetItems("A,B");
    edit->setText("old");
    list->PopupBelow(window, *edit);
    ASSERT_EQ(list->ItemIndex(), -1);
    Press(Qt::Key_Return);
    // Return with index -1 still writes: "old" gives way to an empty text, and the key hint
    // becomes "-1".
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(KeyHint(*edit), "-1");
}

} // namespace
} // namespace pellora::testing
