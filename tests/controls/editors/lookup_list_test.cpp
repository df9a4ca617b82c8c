/*
 * Exercises the lookup popup over small in-memory tables, opened from grid columns and directly
 * under an edit box. The popup shows the table's rows in a grid of its own, where keys, typed text
 * or the find dialog move the current row, and Return hands that row back. A grid cell gets the
 * code in its edit box and resolves it to the key once the user leaves the cell; a plain edit box
 * gets the display text with the key as its hint. The tests share the data sets of the fixture, so
 * they also check that the popup leaves a table's filter, order and cursor as they were.
 */
#include "controls/editors/lookup_list.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>

namespace pellora::testing {
namespace {

/// A bill's lines: column 1 the style, column 2 the unit, both looked up.
class LookUpEditing : public EditorFixture {
protected:
    // The columns must have their data sets and field names before Show, and the tables are
    // members so that they stay alive as long as the grid's pointers to them are used.
    LookUpEditing()
        : units(Rows({"unitID", "unitNo", "unitName"},
                     {{"U01", "PCS", "件"}, {"U02", "BOX", "箱"}, {"U03", "PR", "双"}, {"U04", "PK", "包"}})),
          styles(Rows({"styleID", "styleNo", "styleName"},
                      {{"S1", "A001", "衬衫"}, {"S2", "A002", "长裤"}, {"S3", "B001", "皮鞋"}})),
          lines(Rows({"styleID", "colorID", "qty"}, {{"S1", "RED", "5"}}))
    {
        units.SetLabel("unitNo", "单位编号");
        units.SetLabel("unitName", "单位名称");
        AddColumns(4);
        TqxColumn& style = *grid->GetColumns(1);
        style.SetFieldName("styleID");
        style.SetLookupTable("TbsStyles");
        style.SetLookUpDataSet(&styles);
        // The style column names styleNo as display field and styleName as code field, the reverse
        // of the unit column. The test of the styles relies on this: their popup is still expected
        // to put styleNo first.
        style.SetDisplayFieldName("styleNo");
        style.SetCodeFieldName("styleName");
        style.SetWidth(80);
        TqxColumn& unit = *grid->GetColumns(2);
        unit.SetFieldName("unitID");
        unit.SetLookupTable("TbsUnits");
        unit.SetLookUpDataSet(&units);
        unit.SetCodeFieldName("unitNo");
        unit.SetDisplayFieldName("unitName");
        unit.SetWidth(80);
        grid->SetDataSet(&lines);
        Show();
    }

    TqxLookUpList* OpenUnits()
    {
        Click(2, 1);
        ClickPopupButton();
        return Open<TqxLookUpList>();
    }

    DataSet units;
    DataSet styles;
    DataSet lines;
};

TEST_F(LookUpEditing, KeysPickARowWhoseCodeTheGridResolves)
{
    TqxLookUpList* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    TqxGrid& inner = *list->InnerGrid();
    // The title of the number column may stand in the title cell or only in the column itself, so
    // the column's title is read when the cell is empty.
    EXPECT_EQ(inner.Cells(0, 0).isEmpty() ? inner.GetColumns(0)->Title() : inner.Cells(0, 0), "序号");
    EXPECT_EQ(inner.GetColumns(1)->Title(), "单位编号");
    EXPECT_EQ(inner.GetColumns(2)->Title(), "单位名称");
    EXPECT_EQ(inner.ColWidths(3), -1) << "the key is hidden";
    // Four units and the title row make five.
    EXPECT_EQ(inner.RowCount(), 5);
    KeepPicture(window, "popup_lookup");

    Press(Qt::Key_Down);
    EXPECT_EQ(list->KeyValue(), "U02");
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->EditBox()->text(), "BOX");
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified.front(), list);
    EXPECT_TRUE(grid->EditBox()->hasFocus());
    // The edit box holds only the code BOX until the cell is left; this click makes the grid look
    // it up and store U02.
    Click(3, 1);
    EXPECT_EQ(grid->Cells(2, 1), "U02") << "the grid stores the key of the code";
    EXPECT_EQ(grid->CellText(2, 1), "箱");
}

TEST_F(LookUpEditing, TypingFindsACodeOrNameByItsBeginning)
{
    TqxLookUpList* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    // The typed letters add up and ignore case: "p" stops at PCS, the first match, and "pr" moves
    // on to PR. Backspace shortens the text to "p" again and returns to PCS, although PR begins
    // with "p" too.
    TypeKeys("p");
    EXPECT_EQ(list->KeyValue(), "U01");
    TypeKeys("r");
    EXPECT_EQ(list->KeyValue(), "U03");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(list->KeyValue(), "U01");
    EXPECT_FALSE(list->Released()) << "typing does not end the list";

    // A pinyin input commits a name; what is typed shows in the bar.
    Compose("xiang", "箱");
    EXPECT_EQ(list->KeyValue(), "U02");
    EXPECT_TRUE(list->findChild<QLabel*>() && list->findChild<QLabel*>()->text().contains("箱"));
    Press(Qt::Key_Enter);
    EXPECT_EQ(grid->EditBox()->text(), "BOX");
}

TEST_F(LookUpEditing, FindAsksForATextAndSearchesFromTheCurrentRow)
{
    TqxLookUpList* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    // The answer is set up before the key press, since the dialog has to be filled in and accepted
    // while the press is still being handled.
    WhenShown<QInputDialog>([](QInputDialog& ask) {
        EXPECT_EQ(ask.windowTitle(), "请输入你想要查找的内容");
        // The blanks around 双 must not prevent the match with U03.
        ask.setTextValue(" 双 ");
        ask.accept();
    });
    Press(Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(list->KeyValue(), "U03");
    Reactivate();
    EXPECT_TRUE(list->InnerGrid()->hasFocus()) << "the focus comes back to the list";

    // From the current row on: a row above it is not found again.
    WhenShown<QInputDialog>([](QInputDialog& ask) {
        // PCS is in the first row and the current row is the third, so the search finds nothing
        // and the current row stays on U03.
        ask.setTextValue("PCS");
        ask.accept();
    });
    QTest::mouseClick(list->findChildren<QToolButton*>().value(0), Qt::LeftButton);
    EXPECT_EQ(list->KeyValue(), "U03");
    EXPECT_TRUE(list->FindText("pk"));
    EXPECT_EQ(list->KeyValue(), "U04");
}

TEST_F(LookUpEditing, SharedTableKeepsItsCursorFilterAndOrder)
{
    // The filter drops PK and leaves three rows, which with the title row gives the count of 4
    // expected below. The cursor is put on U03 so that choosing U02 in the popup would show if it
    // moved the table.
    units.SetFilter("unitNo<>'PK'");
    units.Locate("unitID", "U03");
    TqxLookUpList* list = OpenUnits();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->InnerGrid()->RowCount(), 4) << "the rows the table shows, in its filter";

    // Sorting the list by a title sorts its own view only.
    QHeaderView* titles = list->InnerGrid()->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
    // Searching after the sort checks that the key still belongs to the row shown: "b" must give
    // U02 wherever the sort has put BOX.
    TypeKeys("b");
    EXPECT_EQ(list->KeyValue(), "U02");
    Press(Qt::Key_Return);

    EXPECT_EQ(units.FilterText(), "unitNo<>'PK'");
    EXPECT_TRUE(units.Order().isEmpty());
    EXPECT_EQ(units.Text("unitID"), "U03");
}

TEST_F(LookUpEditing, EditBoxReceivesTheNameAndTheKey)
{
    auto* list = new TqxLookUpList(&window);
    list->SetParentControl(edit);
    list->SetLookUpDataSet(&units);
    list->SetKeyField("unitID");
    list->SetCodeField("unitNo");
    list->SetDisplayField("unitName");
    int edits = 0;
    list->SetOnEditClick([&](TqxLookUpList& sender) { edits += &sender == list; });
    list->PopupBelow(window, *edit);
    Press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(edits, 1) << "修改 asks the owner to open the table's window";
    // Ctrl+End goes to the last row, U04. The edit box then takes its name 包, where a grid cell
    // would have taken the code PK.
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), "包");
    EXPECT_EQ(KeyHint(*edit), "U04");
}

TEST_F(LookUpEditing, StyleWithQuantitiesInTheLinesCannotBeSwapped)
{
    // Only S1 occurs in the lines table, with quantity 5. Grid row 1 is therefore locked to its
    // style, while S3 in row 2 is free to change.
    grid->SetCells(1, 1, "S1");
    grid->SetCells(1, 2, "S3");
    Click(1, 1);
    ClickPopupButton();
    TqxLookUpList* list = Open<TqxLookUpList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CodeField(), "styleNo") << "a style's list shows its code first";
    const QString before = grid->EditBox()->text();
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(notices, QStringList{"款式已有相关数量，不允许修改"});
    EXPECT_EQ(grid->EditBox()->text(), before);
    EXPECT_EQ(lines.FilterText(), "") << "the lines keep their filter";
    // The refused choice still notifies the owner once, so a notification does not prove that a
    // new value was written.
    EXPECT_EQ(notified.size(), 1);

    // A style without quantities can be changed.
    Click(1, 2);
    ClickPopupButton();
    // One Down ends on A002, the second style, so the popup is expected to start on its first row
    // even though the cell holds S3.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->EditBox()->text(), "A002");
    Click(2, 2);
    EXPECT_EQ(grid->Cells(1, 2), "S2");
}

TEST_F(LookUpEditing, MultiSelectListsTheCheckedKeys)
{
    auto* list = new TqxLookUpList(&window);
    list->SetParentControl(edit);
    list->SetLookUpDataSet(&units);
    list->SetKeyField("unitID");
    list->SetCodeField("unitNo");
    list->SetDisplayField("unitName");
    list->SetMultiSelect(true);
    list->PopupBelow(window, *edit);
    TqxGrid& inner = *list->InnerGrid();
    EXPECT_EQ(inner.GetColumns(1)->ColumnType(), ctBoolean);
    EXPECT_EQ(inner.GetColumns(2)->FieldName(), "unitNo");

    Press(Qt::Key_A, Qt::ControlModifier);
    KeepPicture(window, "popup_lookup_checks");
    // A double-click on a check toggles it and leaves the list open.
    const QRect check = inner.visualRect(inner.model()->index(1, 0));
    DoubleClick(inner.viewport(), check.center());
    EXPECT_FALSE(list->Released());
    EXPECT_EQ(inner.Cells(1, 2), "0");
    // All four rows were checked and U02 was unchecked again, which leaves U01, U03 and U04. The
    // edit box still takes its text from the current row, the unchecked BOX, and takes the code
    // rather than the name used in single selection.
    Press(Qt::Key_Return);
    EXPECT_EQ(list->SelectList(), "U01,U03,U04");
    EXPECT_EQ(edit->text(), "BOX") << "the current row's code";
}

TEST_F(LookUpEditing, EmptyListWritesNothingButTells)
{
    // The condition matches no unit, so the popup opens without a row to take a value from.
    DataSet none = units.Where("unitNo='none'");
    auto* list = new TqxLookUpList(&window);
    list->SetParentControl(edit);
    list->SetLookUpDataSet(&none);
    list->SetKeyField("unitID");
    list->SetCodeField("unitNo");
    list->SetDisplayField("unitName");
    int told = 0;
    list->SetOnSetData([&](QObject&) { ++told; });
    edit->setText("kept");
    list->PopupBelow(window, *edit);
    Press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), "kept");
    // The owner is told even though nothing was written, so a handler must cope with an unchanged
    // edit box.
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace pellora::testing
