/*
 * Drives an entry grid as a user would, with clicks, keys, pastes, input methods, menus and
 * dialogs, and checks what reaches the cells. Text lives in the grid's one edit box until the cell
 * is left or ApplyEditText is called; only then is it stored, and formulas and totals follow.
 * Filters on the edit box decide what can be entered at all, and for lookup columns the stored
 * value is a key found from the text. Menus and dialogs run their own event loop, so the code that
 * answers them is always set up before the event that opens them.
 */
#include "controls/grid/editing/grid_popups.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "platform/data/data_set.h"
#include "tests/controls/grid/grid_fixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace pellora::testing {
namespace {

/// An entry grid as bills have it: style 53, totals, columns 1 style code, 2 quantity, 3 price, 4 amount, 5 note.
class EntryGrid : public GridFixture {
protected:
    // AddColumns(6) gives columns 0 to 5, so a column added by a test becomes column 6. The window
    // is shown last, when the columns and totals are already set up, because the tests click and
    // type into visible widgets.
    EntryGrid()
    {
        AddColumns(6);
        grid->SetGridStyle(TGridStyles::FromBits(53));
        grid->GetColumns(2)->SetIsInteger(true);
        grid->GetColumns(2)->SetSumOn(true);
        grid->GetColumns(3)->SetIsCurrency(true);
        grid->GetColumns(4)->SetIsCurrency(true);
        grid->GetColumns(4)->SetSumOn(true);
        grid->GetColumns(4)->SetFormula("[C2]*[C3]");
        grid->SetShowSum(true);
        Show();
    }
};

TEST_F(EntryGrid, TypedTextReachesTheCellWhenTheUserLeavesIt)
{
    Click(1, 1);
    ASSERT_TRUE(grid->EditBox()->isVisible());
    ASSERT_TRUE(grid->EditBox()->hasFocus());
    Type("A01");
    EXPECT_EQ(grid->Cells(1, 1), "") << "not before the cell is left";
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Cells(1, 1), "A01");
    EXPECT_EQ(grid->Col(), 2);
    // Leaving column 2 and then column 3 stores both operands, so the read-only amount 3 x 2.5 =
    // 7.50 is there as the box arrives on column 4.
    Type("3");
    Key(Qt::Key_Right);
    Type("2.5");
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Cells(4, 1), "7.50");
    EXPECT_EQ(grid->CellText(4, grid->SumRow()), "7.50");
    EXPECT_EQ(grid->Col(), 4);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->EditBox()->text(), "3");

    // Down moves in a plain column; Up comes back.
    Click(5, 1);
    Type("first");
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(5, 1), "first");
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->EditBox()->text(), "first");
}

TEST_F(EntryGrid, TheBoxOnAFormulaCellFollowsItsOperands)
{
    // The window raises the row's quantity with F2, wherever the box stands.
    grid->Events().OnCellKeyDown = [this](QLineEdit&, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F2)
            return;
        const int row = grid->Row();
        grid->SetEditText(2, row, QString::number(grid->Cells(2, row).toInt() + 1));
        key = 0;
    };
    Click(1, 1);
    Type("A01");
    Key(Qt::Key_Right);
    Type("3");
    Key(Qt::Key_Right);
    Type("2.5");
    Key(Qt::Key_Right);
    ASSERT_EQ(grid->Col(), 4);
    ASSERT_TRUE(grid->EditBox()->isReadOnly());
    EXPECT_EQ(grid->EditBox()->text(), "7.50");
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->Cells(4, 1), "10.00");
    EXPECT_EQ(grid->EditBox()->text(), "10.00");
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->EditBox()->text(), "12.50");
    EXPECT_EQ(grid->CellText(4, grid->SumRow()), "12.50");
}

TEST_F(EntryGrid, NumberColumnsTakeOnlyTheirKeys)
{
    grid->GetColumns(5)->SetIsPercent(true);
    grid->SetCells(1, 1, "A01");
    // A quantity takes a minus sign only in front, a typed price takes none and only one decimal
    // point, and a percentage stops before it would pass 100, so 995 ends as 99.
    const struct {
        int col;
        const char* typed;
        const char* kept;
    } cases[] = {
        {2, "-12-a3", "-123"}, {3, "-1.2.5x", "1.25"}, {5, "100", "100"}, {5, "995", "99"}, {5, "1a0", "10"},
    };
    for (const auto& c : cases) {
        Click(c.col, 1);
        // Column 5 is used three times in a row, so the text of the previous case has to go first.
        grid->EditBox()->clear();
        Type(c.typed);
        EXPECT_EQ(grid->EditBox()->text(), c.kept) << c.typed;
    }
}

TEST_F(EntryGrid, APastedNumberIsTheWayToANegativeAmountAndOtherTextIsRefused)
{
    QClipboard& clipboard = *QApplication::clipboard();
    grid->SetCells(1, 1, "A01");
    Click(3, 1);
    Type("5");
    // The cases build on each other: a refused paste leaves the text of the case before it, even
    // though that text is selected. Accepted numbers lose their blanks and thousands separators
    // but keep their sign.
    const std::pair<const char*, const char*> pastes[] = {
        {"-1,234.50", "-1234.50"},
        {"abc", "-1234.50"},
        {" 12 ", "12"},
        {"1-2", "12"},
    };
    for (const auto& [pasted, kept] : pastes) {
        grid->EditBox()->selectAll();
        clipboard.setText(pasted);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid->EditBox()->text(), kept) << pasted;
    }
    // The edit box's own menu pastes by the same rule.
    grid->EditBox()->selectAll();
    clipboard.setText("abc");
    bool offered = false;
    // Sending the context menu event blocks until the menu closes, so this has to be queued
    // beforehand; it then runs inside the menu's own loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Qt puts the shortcut behind a tab in the text of the standard menu items, which finds
        // the paste item whatever language the menu is in.
        const QString shortcut = '\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions())
            if (action->isEnabled() && action->text().endsWith(shortcut)) {
                offered = true;
                action->trigger();
            }
        // Closing the menu is what lets sendEvent below return.
        menu->close();
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), grid->EditBox()->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(grid->EditBox(), &menuKey);
    EXPECT_TRUE(offered) << "the menu offers no paste";
    EXPECT_EQ(grid->EditBox()->text(), "12");

    grid->EditBox()->selectAll();
    clipboard.setText("-7.25");
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(3, 1), "-7.25");

    // A plain column takes any text.
    Click(5, 1);
    clipboard.setText("备注 1");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->EditBox()->text(), "备注 1");
}

TEST_F(EntryGrid, ANumberTheTotalsCannotReadNeverReachesItsCell)
{
    QClipboard& clipboard = *QApplication::clipboard();
    TqxColumn* amount = grid->AddColumn();
    amount->SetSumOn(true);
    amount->SetIsMutiCurrency(true);
    // The last column of the ledger group holds the cents, so a 5 there is worth 0.05.
    const int cents = amount->Col() + ledger::kDigits - 1;
    grid->SetCells(1, 1, "A01");
    // Everything is selected first, so an accepted paste replaces the text and a refused one
    // leaves it unchanged.
    const auto paste = [&](const char* text) {
        grid->EditBox()->selectAll();
        clipboard.setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    };

    // A ledger digit holds one digit: typing replaces it, and a longer paste is refused.
    Click(cents, 1);
    Type("77");
    EXPECT_EQ(grid->EditBox()->text(), "7");
    paste("12");
    EXPECT_EQ(grid->EditBox()->text(), "7");
    paste("-");
    EXPECT_EQ(grid->EditBox()->text(), "7");
    paste(" 5 ");
    EXPECT_EQ(grid->EditBox()->text(), "5");

    // An amount or a quantity larger than an amount holds is refused, pasted or typed.
    Click(3, 1);
    paste("99999999999999999999");
    EXPECT_EQ(grid->EditBox()->text(), "");
    paste("-2.5");
    Click(2, 1);
    const QString tooLong(20, u'9');
    paste(tooLong.toLatin1().constData());
    EXPECT_EQ(grid->EditBox()->text(), "");
    // Typing is checked key by key, so the first digits get in and the rest are dropped once the
    // number would no longer fit. What remains is shorter than the 20 digits and still parses as
    // Money.
    Type(tooLong);
    EXPECT_LT(grid->EditBox()->text().size(), tooLong.size());
    EXPECT_TRUE(Money::Parse(grid->EditBox()->text()));
    grid->EditBox()->clear();
    // A minus sign has to be allowed while typing, as a negative number starts with it, so the
    // check for a sign without digits can only come when the cell is left.
    Type("-");
    Click(4, 1);
    EXPECT_EQ(grid->Cells(2, 1), "") << "a lone sign is no quantity";

    // Every commit still recomputes the formula and the totals.
    Click(2, 1);
    // The price was left as -2.5, so this quantity gives 4 x -2.5 = -10.00.
    Type("4");
    Click(1, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(grid->Cells(cents, 1), "5");
    EXPECT_EQ(grid->Cells(3, 1), "-2.5");
    EXPECT_EQ(grid->Cells(4, 1), "-10.00");
    EXPECT_EQ(grid->CellText(4, grid->SumRow()), "-10.00");
    EXPECT_EQ(grid->MutiCurrencyToFloat(amount->Col(), grid->SumRow()), Money::Parse(u"0.05"));
}

TEST_F(EntryGrid, AnInputMethodComposesThroughTheSameFilters)
{
    grid->SetCells(1, 1, "A01");
    Click(5, 1);
    // The first event carries only text still being composed; the second commits the final
    // characters, and only those may remain in the box.
    QInputMethodEvent composing("beizhu", {});
    QApplication::sendEvent(grid->EditBox(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString("备注");
    QApplication::sendEvent(grid->EditBox(), &committed);
    EXPECT_EQ(grid->EditBox()->text(), "备注");

    Click(2, 1);
    QInputMethodEvent digits;
    // Committed text is filtered character by character, so the full-width digit and the x drop
    // out and 13 stays. A paste with a wrong character is refused as a whole instead.
    digits.setCommitString("1２x3");
    QApplication::sendEvent(grid->EditBox(), &digits);
    EXPECT_EQ(grid->EditBox()->text(), "13");
}

TEST_F(EntryGrid, DatesAreGuidedAsTheyAreTyped)
{
    grid->GetColumns(5)->SetColumnType(ctDate);
    grid->SetCells(1, 1, "A01");
    Click(5, 1);
    Type("20240229");
    EXPECT_EQ(grid->EditBox()->text(), "2024-02-29");
    grid->EditBox()->clear();
    // 2023 is no leap year, so the last 9 would make an impossible date and is not taken. In 2024
    // the same day passes, with the dashes put in automatically.
    Type("20230229");
    EXPECT_EQ(grid->EditBox()->text(), "2023-02-2");
}

TEST_F(EntryGrid, RowsGrowAsTheyAreFilledAndNoCellIsChosenBelowAnEmptyRow)
{
    ASSERT_EQ(grid->RowCount(), 20);
    // With 20 rows the totals are in row 19. Filling up to row 16 and committing an edit there
    // adds a row, so the sum 5 + 7 = 12 moves to row 20 and the old totals cell has to be cleared.
    for (int row = 1; row <= 16; ++row)
        grid->SetCells(1, row, QString("S%1").arg(row));
    grid->SetCells(2, 1, "5");
    Click(2, 16);
    Type("7");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->RowCount(), 21);
    EXPECT_EQ(grid->Cells(2, 16), "7");
    EXPECT_EQ(grid->Cells(2, 20), "12") << "the totals moved to the new last row";
    EXPECT_EQ(grid->Cells(2, 19), "");

    // Row 18 is empty: row 19 cannot be chosen, neither by click nor by key.
    grid->SetRowCount(25);
    Click(1, 17);
    EXPECT_EQ(grid->Row(), 17);
    Click(1, 19);
    EXPECT_EQ(grid->Row(), 17);
    grid->FocusCellEdit(1, 19);
    EXPECT_EQ(grid->Row(), 17);
}

TEST_F(EntryGrid, TheOwnerAndTheLockedRowCanRefuseAMove)
{
    grid->SetCells(1, 1, "A");
    grid->SetCells(1, 2, "B");
    grid->Events().OnSelectCell = [](TqxGrid&, int, int row, bool& canSelect) { canSelect = row != 2; };
    Click(1, 1);
    Click(1, 2);
    EXPECT_EQ(grid->Row(), 1);
    grid->Events().OnSelectCell = nullptr;

    // With the row locked, a click on another column of the current row is refused, while a click
    // on another row is accepted.
    grid->SetGridStyle(TGridStyles({gsLockRow, gsShowEditor}));
    Click(3, 1);
    EXPECT_EQ(grid->Col(), 1) << "another cell of the current row";
    Click(3, 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(EntryGrid, AStyleIsFoundOnlyByTheFieldItShows)
{
    Table styles({{"styleID"}, {"styleNo"}, {"styleName"}});
    styles.AppendRow({"{k1}", "A01", "衬衫"});
    styles.AppendRow({"{k2}", "B02", "长裤"});
    DataSet lookup(styles);
    TqxColumn& column = *grid->GetColumns(5);
    column.SetFieldName("styleID");
    column.SetLookupTable("TbsStyles");
    // The code field holds the names here, so a search by it would find 衬衫 and store {k1}. The
    // test expects the cell to keep {k2}, since for this table only the displayed styleNo is
    // searched.
    column.SetCodeFieldName("styleName");
    column.SetDisplayFieldName("styleNo");
    column.SetLookUpDataSet(&lookup);
    grid->SetCells(1, 1, "x");

    Click(5, 1);
    Type("B02");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "{k2}");
    EXPECT_EQ(grid->CellText(5, 1), "B02");
    Click(5, 1);
    grid->EditBox()->setText("衬衫");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "{k2}") << "a style's other field is not searched";
}

TEST_F(EntryGrid, ALookupCellResolvesCodeOrNameAndKeepsItsValueOtherwise)
{
    Table organisations({{"orgID"}, {"orgNo"}, {"orgName"}});
    organisations.AppendRow({"{o1}", "001", "总部"});
    organisations.AppendRow({"{o2}", "002", "一店"});
    DataSet lookup(organisations);
    TqxColumn& column = *grid->GetColumns(5);
    column.SetFieldName("orgID");
    // Unlike the styles table above, this one is searched by both fields: 002 matches the code and
    // 总部 the displayed name. The cell stores the orgID in either case.
    column.SetLookupTable("TbsOrganizations");
    column.SetCodeFieldName("orgNo");
    column.SetDisplayFieldName("orgName");
    column.SetLookUpDataSet(&lookup);
    grid->SetCells(1, 1, "x");

    Click(5, 1);
    Type("002");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "{o2}");
    Click(5, 1);
    EXPECT_EQ(grid->EditBox()->text(), "002") << "the box shows the code";
    grid->EditBox()->setText("总部");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "{o1}");
    Click(5, 1);
    // Text that matches neither field is dropped when the cell is left, so the earlier key {o1}
    // survives.
    grid->EditBox()->setText("nowhere");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "{o1}");

    // A window that takes the last edit before it saves gets the key too.
    Click(5, 1);
    grid->EditBox()->setText("002");
    // Here the box does not leave the cell; the key is stored and the box goes on showing the
    // code.
    grid->ApplyEditText();
    EXPECT_EQ(grid->Cells(5, 1), "{o2}");
    EXPECT_EQ(grid->EditBox()->text(), "002");
}

TEST_F(EntryGrid, ThePopupButtonOpensTheEditorOfTheColumnType)
{
    std::vector<int> opened;
    const TGridPopupOpener* registered = GridPopupFor(ctList);
    // The registry outlives the test and the opener below captures local variables, so the earlier
    // entry is copied here and put back at the end. Without one, an empty opener is registered
    // instead.
    const TGridPopupOpener listEditor = registered ? *registered : TGridPopupOpener();
    RegisterGridPopup(ctList, [&](const TGridPopupRequest& request) {
        opened.push_back(request.col);
        EXPECT_EQ(&request.grid, grid);
        EXPECT_EQ(request.owner, &window);
        EXPECT_TRUE(request.limits.contains(request.anchor));
    });
    int told = 0;
    grid->Events().OnEditButtonClick = [&](TqxGrid&) { ++told; };
    grid->GetColumns(5)->SetColumnType(ctList);
    grid->GetColumns(5)->SetValueList("现金,刷卡");
    grid->SetCells(1, 1, "A");
    grid->SetCells(5, 1, "1");
    Click(5, 1);
    EXPECT_EQ(grid->EditBox()->text(), "刷卡");
    QToolButton* button = grid->PopupButton();
    ASSERT_TRUE(button->isVisible());
    // Row 0 and column 4 of Qt's model are grid row 1 and column 5; the button must not stick out
    // past that cell.
    EXPECT_LE(button->geometry().right(), grid->visualRect(grid->model()->index(0, 4)).right());
    QTest::mouseClick(button, Qt::LeftButton);
    // In a column with a popup the Down key opens the editor instead of moving to the next row,
    // which makes two openings with the click.
    Key(Qt::Key_Down);
    EXPECT_EQ(opened, (std::vector<int>{5, 5}));
    EXPECT_EQ(told, 2);
    // The box shows the item, but the list alone writes the cell.
    grid->EditBox()->setText("现金");
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Cells(5, 1), "1");
    RegisterGridPopup(ctList, listEditor);
}

TEST_F(EntryGrid, ChecksToggleByDoubleClickOrSpace)
{
    grid->GetColumns(5)->SetColumnType(ctBoolean);
    grid->SetCells(1, 1, "A");
    int told = 0;
    grid->Events().OnDBlClick = [&](TqxGrid&) { ++told; };
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 1));
    EXPECT_EQ(grid->Cells(5, 1), "1");
    EXPECT_FALSE(grid->EditBox()->isVisible()) << "a check cell has no edit box";
    // The key goes to the grid itself because no edit box is visible here. Space also raises
    // OnDBlClick, hence the count of 2.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cells(5, 1), "0");
    EXPECT_EQ(told, 2);
    grid->GetColumns(5)->SetReadOnly(true);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cells(5, 1), "0");
}

TEST_F(EntryGrid, TheDeleteMenuRemovesTheRowAndTheOwnerReadsItsCells)
{
    for (int row = 1; row <= 3; ++row) {
        grid->SetCells(1, row, QString("S%1").arg(row));
        grid->SetCells(2, row, QString::number(row));
    }
    grid->RefreshSum();
    QString removed;
    // The row is already being removed when the owner is told, so its texts are read from
    // DeletedCells, indexed by column, and not from the grid.
    grid->Events().OnDeleteClick = [&](TqxGrid& g) { removed = g.DeletedCells()[1] + "/" + g.DeletedCells()[2]; };
    Click(1, 3);
    // The menu opens on a right click and its item is chosen by its letter.
    QTimer poll;
    // The menu blocks inside sendEvent, so a timer looks every 5 ms for an open popup, stops
    // itself and presses the item's letter.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            poll.stop();
            QTest::keyClick(menu, Qt::Key_D);
        }
    });
    poll.start(5);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, CellCentre(1, 3), grid->viewport()->mapToGlobal(CellCentre(1, 3)));
    QApplication::sendEvent(grid->viewport(), &menu);
    EXPECT_EQ(removed, "S3/3");
    EXPECT_EQ(grid->RowCount(), 19);
    EXPECT_EQ(grid->Cells(2, grid->RowCount() - 1), "3") << "the totals without the last data row";
    EXPECT_EQ(grid->Cells(1, 3), "");

    grid->SetReadOnly(true);
    QMenu& items = *grid->findChild<QMenu*>();
    EXPECT_FALSE(items.actions().front()->isVisible());
}

TEST_F(EntryGrid, WithoutAHandlerDeletingARowDeletesItsRecords)
{
    grid->GetColumns(1)->SetFieldName("styleID");
    Table lines({{"styleID"}, {"qty", FieldType::Integer}});
    lines.AppendRow({"S1", 1});
    lines.AppendRow({"S2", 2});
    lines.AppendRow({"S2", 3});
    lines.AppendRow({"", 4});
    DataSet details(lines);
    grid->SetDataSet(&details);
    grid->SetCells(1, 1, "S1");
    grid->SetCells(1, 2, "S2");
    // Every record with the row's styleID goes, not just one: both S2 records are removed, leaving
    // S1 and the one with an empty key.
    grid->DeletedRow(2);
    EXPECT_EQ(details.RecordCount(), 2);
    EXPECT_EQ(details.FilterText(), "");
    // An empty row has an empty key, which would match the record whose styleID is empty; the
    // deletion has to stop before that.
    grid->DeletedRow(5);
    EXPECT_EQ(details.RecordCount(), 2) << "an empty row takes no record with it";
}

TEST_F(EntryGrid, DeletingARowLeavesTheDataSetItsOwnFilterAndCurrentRow)
{
    grid->GetColumns(1)->SetFieldName("styleID");
    Table lines({{"styleID"}, {"qty", FieldType::Integer}});
    lines.AppendRow({"S1", 1});
    lines.AppendRow({"S2", 2});
    lines.AppendRow({"S3", 3});
    lines.AppendRow({"S4", 4});
    DataSet details(lines);
    // The filter hides S1 and the data set stands on S4. Deleting S2 has to restore both
    // afterwards: two records pass the filter, three are left without it.
    details.SetFilter("qty>1");
    ASSERT_TRUE(details.Locate("styleID", QString("S4")));
    grid->SetDataSet(&details);
    grid->SetCells(1, 1, "S2");
    grid->SetCells(1, 2, "S3");

    Click(1, 1);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            poll.stop();
            QTest::keyClick(menu, Qt::Key_D);
        }
    });
    poll.start(5);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, CellCentre(1, 1), grid->viewport()->mapToGlobal(CellCentre(1, 1)));
    QApplication::sendEvent(grid->viewport(), &menu);

    EXPECT_EQ(grid->Cells(1, 1), "S3");
    EXPECT_EQ(details.FilterText(), "qty>1");
    EXPECT_EQ(details.RecordCount(), 2) << "S3 and S4";
    EXPECT_EQ(details.Get("styleID").Text(), "S4");
    EXPECT_EQ(details.Unfiltered().RecordCount(), 3);
}

TEST_F(EntryGrid, FindGoesToTheRowThatShowsTheTextWhereverItIs)
{
    // The rows left over below the data give the grid enough length to scroll row 41 to the very
    // top.
    grid->SetRowCount(100);
    for (int row = 1; row <= 50; ++row) {
        grid->SetCells(1, row, QString("S%1").arg(row));
        grid->SetCells(3, row, QString::number(row * 1000 + 0.5, 'f', 1));
    }
    Click(3, 1);
    WhenShown<QInputDialog>([](QInputDialog& ask) {
        // The search compares with the text on display: row 41 stores 41000.5 but shows 41,000.50,
        // so only the latter finds it.
        ask.setTextValue("41,000.50");
        ask.accept();
    });
    Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(grid->Row(), 41);
    EXPECT_EQ(grid->TopRow(), 41);
    EXPECT_TRUE(grid->EditBox()->isVisible());
    EXPECT_EQ(grid->FindRow(3, "41000.5"), -1) << "the stored digits are not what the cell shows";
}

} // namespace
} // namespace pellora::testing
