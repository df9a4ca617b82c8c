/*
 * Opens the quantity matrix from a bill's cell, works it with keys as a user would, and checks
 * what OK and Escape leave behind. On OK the quantities go to the detail records, or to row
 * records if the data names them, and the total goes to the edit box of the bill's grid. Two tests
 * stand apart: one uses the matrix without a receiving grid, where the owner reads the cells in a
 * callback, and one enters a text that is no number to check that nothing is handed over.
 */
#include "controls/quantities/qty_edit.h"
#include "tests/controls/editors/editor_fixture.h"
#include "tests/controls/quantities/quantities_fixture.h"

#include <QClipboard>

#include <gmock/gmock.h>

namespace pellora::testing {
namespace {

using ::testing::UnorderedElementsAre;

/// A bill's lines in the two-dimensional layout: column 1 the style, column 2 its quantity matrix.
class QuantityEditing : public EditorFixture {
protected:
    QuantityEditing() : data(tables.Data())
    {
        AddColumns(3);
        grid->GetColumns(1)->SetFieldName("styleID");
        TqxColumn& qty = *grid->GetColumns(2);
        qty.SetFieldName("qty");
        qty.SetColumnType(ctQty);
        qty.SetSumOn(true);
        qty.SetData(&data);
        grid->SetShowSum(true);
        grid->SetCells(1, 1, "ST1");
        // The 6 is the sum of the detail lines of ST1, 2 in S of red and 4 in M of black, so the
        // matrix opens with the same total.
        grid->SetCells(2, 1, "6");
        grid->SetDataSet(&tables.details);
        window.resize(640, 480);
        Show();
    }

    // The click makes the quantity cell current before its button is pressed. Tests check the
    // result for null before they use it.
    TqxQtyEdit* OpenMatrix(int row = 1)
    {
        Click(2, row);
        ClickPopupButton();
        return Open<TqxQtyEdit>();
    }

    // Must stay above `data`: members are initialised in the order of declaration, and `data` is
    // built from `tables`.
    QuantityTables tables;
    TQtyEditData data;
};

TEST_F(QuantityEditing, TypedQuantitiesBecomeRecordsAndTheTotalGoesToTheCell)
{
    TqxQtyEdit* editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    TqxGrid& matrix = *editor->MatrixGrid();
    EXPECT_EQ(matrix.GetColumns(0)->Title(), "颜色\\尺码");
    QStringList titles;
    for (int col = 1; col < matrix.ColCount(); ++col)
        titles << matrix.GetColumns(col)->Title();
    EXPECT_EQ(titles, QStringList({"S", "M", "L", "合计"}));
    EXPECT_EQ(matrix.Cells(0, 1), "红");
    EXPECT_EQ(matrix.Cells(0, 2), "黑");
    EXPECT_EQ(matrix.RowCount(), 5) << "title, two colours, filler and totals";
    EXPECT_EQ(matrix.CellText(0, matrix.SumRow()), "合计");
    // The matrix opens with its first cell in edit, so the tests can type at once without a click.
    EXPECT_EQ(matrix.Col(), 1);
    EXPECT_EQ(matrix.Row(), 1);
    EXPECT_TRUE(matrix.EditBox()->hasFocus());
    EXPECT_EQ(matrix.Cells(4, 1), "2");
    EXPECT_EQ(editor->Total(), "6");

    // 2 in S and 3 in M of the red row: 5 in its total, 9 in all.
    Press(Qt::Key_Right);
    TypeKeys("3");
    // Leaving the cell takes the typed 3 into the totals: 2 + 3 = 5 for the red row and 3 + 4 = 7
    // for column M.
    Press(Qt::Key_Right);
    EXPECT_EQ(matrix.Cells(4, 1), "5");
    EXPECT_EQ(matrix.CellText(2, matrix.SumRow()), "7");
    EXPECT_EQ(editor->Total(), "9");
    KeepPicture(window, "popup_quantities");

    // The new 3 becomes a line of its own, the lines already there keep their quantities, and the
    // line of ST2 is not touched because it belongs to another style.
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor->Released());
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST1 RED S 2", "ST1 RED M 3", "ST1 BLK M 4", "ST2 RED XL 7"));
    EXPECT_EQ(tables.details.FilterText(), "");
    EXPECT_EQ(grid->EditBox()->text(), "9");
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified.front(), editor);
    // Until now the 9 is only in the edit box; moving to another cell puts it into the grid and
    // its sum row.
    Click(1, 1);
    EXPECT_EQ(grid->Cells(2, 1), "9");
    EXPECT_EQ(grid->CellText(2, grid->SumRow()), "9");
}

TEST_F(QuantityEditing, EnterWhileTypingTakesWhatWasTyped)
{
    TqxQtyEdit* editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    Press(Qt::Key_Down);
    TypeKeys("1");
    // The cell is still being edited, so OK has to take its text first; without the 1 the total
    // would be 6 and not 7.
    Press(Qt::Key_Enter);
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST1 RED S 2", "ST1 BLK S 1", "ST1 BLK M 4", "ST2 RED XL 7"));
    EXPECT_EQ(grid->EditBox()->text(), "7");
}

TEST_F(QuantityEditing, KeyInACellWithoutAProductIsRefused)
{
    TqxQtyEdit* editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    // Column 3 is L and row 2 is black, a pair for which there is no product.
    editor->MatrixGrid()->FocusCellEdit(3, 2);
    TypeKeys("5");
    EXPECT_EQ(notices, QStringList{"货品未定义"});
    EXPECT_EQ(editor->MatrixGrid()->EditBox()->text(), "");
    Reactivate();

    // A pasted quantity is no key: OK finds it, says so, and keeps the matrix open with nothing written.
    QApplication::clipboard()->setText("5");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->MatrixGrid()->EditBox()->text(), "5");
    Press(Qt::Key_Return);
    EXPECT_EQ(notices, QStringList({"货品未定义", "货品未定义"}));
    EXPECT_FALSE(editor->Released());
    EXPECT_EQ(tables.Lines().size(), 3);
    EXPECT_TRUE(notified.isEmpty());
    Reactivate();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(editor->Released());
    EXPECT_EQ(tables.Lines().size(), 3);
}

TEST_F(QuantityEditing, EscapeAndReadOnlyChangeNothing)
{
    const QStringList before = tables.Lines();
    TqxQtyEdit* editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    TypeKeys("8");
    Press(Qt::Key_Escape);
    EXPECT_EQ(tables.Lines(), before);
    EXPECT_TRUE(notified.isEmpty());
    Settle();

    // A read-only column opens a read-only matrix, in which the 8 must not replace the 2. OK then
    // closes it without writing, without a new total and without telling the owner.
    grid->GetColumns(2)->SetReadOnly(true);
    editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ReadOnly());
    EXPECT_TRUE(editor->MatrixGrid()->ReadOnly());
    TypeKeys("8");
    EXPECT_EQ(editor->MatrixGrid()->Cells(1, 1), "2");
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor->Released()) << "OK closes it";
    EXPECT_EQ(tables.Lines(), before);
    EXPECT_EQ(grid->EditBox()->text(), "6");
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(QuantityEditing, MissingStyleGivesAnEmptyMatrixAndAnEmptyTotal)
{
    // No style has this key, so the matrix has no colour rows, and its row count falls from 5 to
    // 3. OK then replaces the 3 in the cell with an empty total.
    grid->SetCells(1, 2, "GONE");
    grid->SetCells(2, 2, "3");
    TqxQtyEdit* editor = OpenMatrix(2);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->Matrix().HasStyle());
    EXPECT_EQ(editor->MatrixGrid()->RowCount(), 3);
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor->Released());
    EXPECT_EQ(grid->EditBox()->text(), "");
    EXPECT_EQ(tables.Lines().size(), 3);
}

TEST_F(QuantityEditing, MatrixWithoutReceivingGridTellsItsOwnerTheCellsByKey)
{
    // The till shows a style's matrix and puts its cells on lines itself.
    auto* editor = new TqxQtyEdit(&window);
    // The third entry, the details, is null, so OK has no records to write and the callback is the
    // only way out for the quantities.
    editor->SetData({&tables.styles, &tables.products, nullptr, &tables.styleColors, &tables.groupSizes, &tables.colors,
                     &tables.sizes});
    editor->SetStyleID("ST2");
    editor->SetTitle("< 当前库存量 >");
    std::vector<TQtyCell> told;
    // The cells are copied out during the callback, so the checks below do not need the editor.
    editor->SetOnSetData([&](QObject& sender) { told = qobject_cast<TqxQtyEdit*>(&sender)->Quantities(); });
    editor->PopupBelow(window, *edit);
    KeepPicture(window, "popup_quantities_two_reds");
    TypeKeys("1");
    Press(Qt::Key_Down);
    TypeKeys("2");
    Press(Qt::Key_Return);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].colorID, "RED");
    EXPECT_EQ(told[0].productID, "P2RX");
    EXPECT_EQ(told[0].qty, "1");
    EXPECT_EQ(told[1].colorID, "RED2") << "the second 红 is its own colour";
    EXPECT_EQ(told[1].productID, "P2R2X");
    EXPECT_EQ(tables.Lines().size(), 3) << "no details, nothing written";
}

/// Row records as a bill keeps them: a quantity for each cell, and what each write-back handed over.
class RecordsByRow : public TQtyRowRecords {
public:
    QString CellQuantity(int row, const QString& colorID, const QString& sizeID) override
    {
        // A cell without an entry gives an empty string, the default of QHash::value, and shows as
        // blank.
        return held.value(QString("%1 %2 %3").arg(row).arg(colorID, sizeID));
    }
    void SetCellQuantity(int row, const TQtyCell& cell, std::optional<qint64> qty) override
    {
        // A cell without a quantity is noted as "-". `held` is not changed, so the test can
        // compare just what was handed over.
        written << QString("%1 %2 %3").arg(QString::number(row), cell.productID, qty ? QString::number(*qty) : "-");
    }
    QHash<QString, QString> held;
    QStringList written;
};

TEST_F(QuantityEditing, RowRecordsShowAndTakeTheCellsOfTheirRowInsteadOfTheDetails)
{
    RecordsByRow records;
    // The keys are row, colour and size. The 9 belongs to row 1 and must not appear in the matrix
    // of row 2, and a stored 0 shows as "0", not as blank.
    records.held = {{"2 RED S", "4"}, {"2 BLK M", "0"}, {"1 RED M", "9"}};
    data.rowRecords = &records;
    grid->SetCells(1, 2, "ST1");
    TqxQtyEdit* editor = OpenMatrix(2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Row(), 2);
    TqxGrid& matrix = *editor->MatrixGrid();
    EXPECT_EQ(matrix.Cells(1, 1), "4") << "the row's own, not the details' 2";
    EXPECT_EQ(matrix.Cells(2, 1), "") << "another row's cell";
    EXPECT_EQ(matrix.Cells(2, 2), "0");

    // Every cell with a product is handed over, an emptied one with no quantity; the details stay as they were.
    Press(Qt::Key_A, Qt::ControlModifier);
    // The old 4 is selected, so the 5 replaces it and does not become part of a longer number.
    TypeKeys("5");
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor->Released());
    // The cells come row by row, red before black. There are five and not six because black in L
    // has no product. Only the first has a quantity, so the total is 5.
    EXPECT_EQ(records.written, QStringList({"2 P1RS 5", "2 P1RM -", "2 P1RL -", "2 P1BS -", "2 P1BM -"}));
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST1 RED S 2", "ST1 BLK M 4", "ST2 RED XL 7"));
    EXPECT_EQ(grid->EditBox()->text(), "5");
}

TEST_F(QuantityEditing, RowRecordsAreHandedNothingWhileACellIsNoWholeNumber)
{
    RecordsByRow records;
    data.rowRecords = &records;
    TqxQtyEdit* editor = OpenMatrix();
    ASSERT_NE(editor, nullptr);
    TypeKeys("3");
    Press(Qt::Key_Right);
    // Put into the cell directly, not typed. The cells must be checked before the first is handed
    // over, or the valid 3 in S would already be written when the "x" is found.
    editor->MatrixGrid()->SetCells(2, 2, "x");
    Press(Qt::Key_Return);
    EXPECT_FALSE(editor->Released()) << "open for the cell to be mended";
    EXPECT_TRUE(records.written.isEmpty());
}

} // namespace
} // namespace pellora::testing
