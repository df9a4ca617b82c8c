/*
 * Drives a shown grid with wheel, mouse and key events and checks where its rows, fixed columns,
 * totals, scroll bars and edit box end up. Each fixture fills or lays out its grid and shows the
 * window in its constructor, so a test starts from a visible, active window. Positions come from
 * the grid's own geometry, taken again after each scroll because cell rectangles move with it.
 * Grid columns and rows count from 1 here while model indexes count from 0, so column 3 of row 2
 * is index(1, 2). Changes that reach the layout through events need the event loop to run before
 * they are measured.
 */
#include "tests/controls/grid/grid_fixture.h"

#include <QDir>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace pellora::testing {
namespace {

/// Saves what the test saw when PELLORA_SCREENS names a folder, so that a person can look at it too.
void Keep(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PELLORA_SCREENS");
    // An unset variable or a folder that cannot be made skips the picture without failing the
    // test; mkpath also succeeds when the folder already exists.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(folder + "/" + name + ".png");
}

// A hundred filled rows in a window 300 high, so there is far more to scroll than fits. Column 2
// holds 1 in each filled row, which makes its total equal the number of rows summed: 100.
class GridView : public GridFixture {
protected:
    GridView()
    {
        AddColumns(6);
        grid->GetColumns(2)->SetIsInteger(true);
        grid->GetColumns(2)->SetSumOn(true);
        grid->SetShowSum(true);
        grid->SetRowCount(103);
        for (int row = 1; row <= 100; ++row) {
            grid->SetCells(1, row, QString("S%1").arg(row));
            grid->SetCells(2, row, "1");
        }
        grid->RefreshSum();
        window.resize(480, 300);
        Show();
    }

    /// Turns the mouse wheel by so many notches, downwards for a positive count.
    void Wheel(int notches)
    {
        const QPoint at = grid->viewport()->rect().center();
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            // An angle of 120 is one notch of a common wheel, and a negative one turns it towards
            // the user, which scrolls down. Each notch is an event of its own, as from a real
            // wheel.
            QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, notches > 0 ? -120 : 120),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &wheel);
        }
        // Lets updates posted by the scrolling finish before the caller measures anything.
        QApplication::processEvents();
    }
};

TEST_F(GridView, TheTotalsArePinnedBelowTheRowsAndHideNoneOfThem)
{
    const QRect rows = grid->viewport()->geometry();
    EXPECT_EQ(grid->TopRow(), 1);
    // At three rows a notch this asks for 600 rows, far past the end, so the view stops at its
    // last position whatever number of rows fits.
    Wheel(200);
    // Scrolled to the end, the last data row is wholly in view, above the totals.
    const QRect last = grid->visualRect(grid->model()->index(99, 0));
    EXPECT_GE(last.top(), 0);
    EXPECT_LT(last.bottom(), grid->viewport()->height());
    EXPECT_GE(grid->TopRow(), 100 - grid->VisibleRowCount());
    EXPECT_EQ(grid->CellText(2, grid->SumRow()), "100");
    const int bottom = grid->verticalScrollBar()->value();
    Wheel(-3);
    // Three notches up at three rows each take the scroll bar back by 9.
    EXPECT_EQ(grid->verticalScrollBar()->value(), bottom - 9) << "three rows a notch";
    EXPECT_EQ(grid->viewport()->geometry(), rows);
}

TEST_F(GridView, TheEditBoxFollowsItsCellAndKeepsWhatWasTypedWhileScrolling)
{
    Click(3, 2);
    Type("half");
    // Sixty rows down takes row 2 well out of view; the same number of notches up returns to the
    // top, where the box must reappear with its text.
    Wheel(20);
    EXPECT_FALSE(grid->EditBox()->isVisible()) << "its cell is out of view";
    Wheel(-20);
    ASSERT_TRUE(grid->EditBox()->isVisible());
    EXPECT_EQ(grid->EditBox()->text(), "half");
    const QRect cell = grid->visualRect(grid->model()->index(1, 2));
    EXPECT_TRUE(cell.contains(grid->EditBox()->geometry()));
    // Moving to another cell is what writes the typed text into the cell, so the value is read
    // only after this click.
    Click(3, 3);
    EXPECT_EQ(grid->Cells(3, 2), "half");
}

TEST_F(GridView, RowsGrowWhereALargerFontWouldBeCut)
{
    EXPECT_EQ(grid->DefaultRowHeight(), 20);
    grid->setFont(QFont("Noto Sans CJK SC", 24));
    // The new heights are measured only after the events that follow the font change have been
    // handled.
    QApplication::processEvents();
    const int needed = grid->fontMetrics().height();
    EXPECT_GE(grid->DefaultRowHeight(), needed);
    // The default height alone would not show that existing rows grew, so a real row and the title
    // row are checked as well.
    EXPECT_GE(grid->rowHeight(0), needed);
    EXPECT_GE(grid->horizontalHeader()->height(), needed);
}

TEST_F(GridView, AColumnIsWidenedByDraggingTheEdgeOfItsTitle)
{
    QHeaderView& titles = *grid->horizontalHeader();
    // Section 0 is column 1. The press must land on the last pixel inside its right edge to take
    // hold of the edge; 40 pixels further right then makes the width 60 + 40 = 100.
    const int edge = titles.sectionViewportPosition(0) + titles.sectionSize(0) - 1;
    const int middle = titles.height() / 2;
    QTest::mousePress(titles.viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    QTest::mouseMove(titles.viewport(), QPoint(edge + 40, middle));
    QTest::mouseRelease(titles.viewport(), Qt::LeftButton, {}, QPoint(edge + 40, middle));
    EXPECT_EQ(grid->GetColumns(1)->Width(), 100);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "C1") << "a drag is no sort";
}

TEST_F(GridView, TheScrollButtonsStepOverALedgerAmountAtOnce)
{
    TqxColumn* amount = grid->AddColumn();
    amount->SetTitle("金额");
    // The ledger amount takes eleven columns, 6 to 16, so the columns added next start at 17.
    amount->SetIsMutiCurrency(true);
    // Twelve columns of 60 are 720 wide, more than the 480 of the window, so column 17 can still
    // become the leftmost one.
    for (int note = 0; note < 12; ++note)
        grid->AddColumn()->SetWidth(60);
    grid->SetHScoll(true);
    auto* left = grid->findChild<QToolButton*>("ScrollLeft");
    auto* right = grid->findChild<QToolButton*>("ScrollRight");
    ASSERT_TRUE(left->isVisible() && right->isVisible());
    ASSERT_LT(left->x(), right->x());
    std::vector<bool> told;
    grid->Events().OnScrollGrid = [&](TqxGrid&, bool toLeft) { told.push_back(toLeft); };

    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), 2);
    // Placed directly in front of the group, without a button. The event is not raised for this:
    // four clicks leave exactly four entries in the list.
    grid->SetLeftCol(6);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), 17) << "the group of columns 6 to 16 is one step";
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), 6);
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), 5);
    EXPECT_EQ(told, (std::vector<bool>{false, false, true, true}));
}

/// A grid of fifteen columns and totals, the first two of them fixed, too narrow to show all the others.
class FixedColumns : public GridFixture {
protected:
    FixedColumns()
    {
        AddColumns(16);
        grid->GetColumns(3)->SetIsInteger(true);
        grid->GetColumns(3)->SetSumOn(true);
        grid->SetShowSum(true);
        grid->SetRowCount(23);
        for (int row = 1; row <= 20; ++row) {
            grid->SetCells(1, row, QString::number(row));
            grid->SetCells(2, row, row % 2 == 0 ? "六" : "日");
            // Each scrolling cell has a number of its own, such as 901 in column 9 of row 1, so
            // leftovers of another column would change the picture.
            for (int col = 3; col < 16; ++col)
                grid->SetCells(col, row, QString::number(col * 100 + row));
        }
        grid->RefreshSum();
        // The count includes the row-number column 0, so 3 fixes columns 1 and 2.
        grid->SetFixedCols(3);
        window.resize(480, 300);
        Show();
    }

    /// What the grid shows left of the scrolling columns: row numbers, fixed titles, cells and totals (the scroll bar
    /// below them moves).
    QImage FixedBand() const
    {
        // The viewport starts right of the row numbers and below the titles, so its left edge plus
        // the fixed width is the band's width. QRect::bottom() is the last pixel inside, hence the
        // 1 added before the totals row.
        const QRect rows = grid->viewport()->geometry();
        const int totals = grid->DefaultRowHeight() + 1;
        return grid->grab(QRect(0, 0, rows.left() + grid->FixedWidth(), rows.bottom() + 1 + totals)).toImage();
    }

    // The column must be at least 1: the row-number column has no model index.
    QRect CellRect(int col, int row) const { return grid->visualRect(grid->model()->index(row - 1, col - 1)); }
};

TEST_F(FixedColumns, StayInPlaceWhileTheOthersScrollBesideThem)
{
    // Two columns of 60. The positions below rely on this number, so the test stops here if it
    // differs.
    ASSERT_EQ(grid->FixedWidth(), 120);
    const QImage before = FixedBand();
    EXPECT_EQ(grid->LeftCol(), 3);

    grid->SetLeftCol(9);
    QApplication::processEvents();
    EXPECT_EQ(grid->LeftCol(), 9);
    EXPECT_EQ(CellRect(9, 1).left(), 120) << "the first scrolling column in view starts beside the fixed ones";
    EXPECT_EQ(CellRect(2, 1).left(), 60);
    // Hit testing must agree with what is drawn: a point over a fixed column finds that column,
    // not the one scrolled beneath it.
    EXPECT_EQ(grid->indexAt(CellRect(2, 5).center()), grid->model()->index(4, 1));
    EXPECT_EQ(grid->indexAt(CellRect(9, 5).center()), grid->model()->index(4, 8));
    EXPECT_EQ(FixedBand(), before) << "nothing of the scrolled columns shows over the fixed ones";

    // The end of the scroll bar is tried apart from SetLeftCol, since there the last column has to
    // fit fully at the right.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LE(CellRect(15, 1).right(), grid->viewport()->width()) << "the last column is wholly in view";
    EXPECT_GT(CellRect(grid->LeftCol(), 1).left(), 119);
    EXPECT_EQ(FixedBand(), before);
    Keep(*grid, "grid-fixed-columns-scrolled");
}

TEST_F(FixedColumns, ClicksAndArrowsReachEitherSideAndScrollOnlyTheOthers)
{
    grid->SetLeftCol(9);
    Click(2, 4);
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(2, 4));
    EXPECT_EQ(grid->LeftCol(), 9) << "a fixed cell needs no scrolling";
    EXPECT_TRUE(CellRect(2, 4).contains(grid->EditBox()->geometry()));
    EXPECT_TRUE(grid->EditBox()->isVisible());

    // From column 2 the next is 3, which lies hidden while column 9 is leftmost, so the grid has
    // to scroll back to show it.
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->LeftCol(), 3) << "the column after the fixed ones comes back into view beside them";
    EXPECT_EQ(CellRect(3, 4).left(), 120);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 2);
    // Thirteen presses lead from column 2 to column 15, passing from the fixed side to the
    // scrolling one and on to the last column.
    for (int col = 3; col < 16; ++col)
        Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 15);
    EXPECT_LE(CellRect(15, 4).right(), grid->viewport()->width());
    EXPECT_TRUE(grid->EditBox()->isVisible());
    EXPECT_GE(grid->EditBox()->x(), 120) << "the edit box of a scrolling cell never stands over the fixed ones";

    // Column 4 has to be in view before the click, because the click is aimed at the cell's
    // current rectangle.
    grid->SetLeftCol(3);
    Click(4, 6);
    EXPECT_EQ(std::pair(grid->Col(), grid->Row()), std::pair(4, 6));
    grid->SetLeftCol(5);
    EXPECT_FALSE(grid->EditBox()->isVisible()) << "its cell scrolled under the fixed columns";
    // With column 4 leftmost its cell stands just beside the fixed ones, so the box returns
    // without another click.
    grid->SetLeftCol(4);
    EXPECT_TRUE(grid->EditBox()->isVisible());
}

/// Counts the resizes of a widget.
class ResizeCounter : public QObject {
public:
    // The watched widget is not owned. Qt drops a filter when it is destroyed, so a counter may go
    // before its widget.
    explicit ResizeCounter(QWidget& watched) { watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Resize ? 1 : 0;
        // False passes the event on; true would keep the resize from the widget and change the
        // layout being observed.
        return false;
    }
};

/// A bill window as tall as its rows and their totals can just be: with the totals the rows need a scroll bar,
/// without them they would fit.
class TightBill : public GridFixture {
protected:
    explicit TightBill(int windowHeight = 400)
    {
        window.resize(900, windowHeight);
        window.layout()->setContentsMargins(11, 11, 11, 11);
        AddColumns(5);
        grid->GetColumns(2)->SetIsCurrency(true);
        grid->GetColumns(2)->SetSumOn(true);
        grid->GetColumns(3)->SetIsInteger(true);
        grid->GetColumns(3)->SetSumOn(true);
        grid->GetColumns(4)->SetColumnType(ctDate);
        TqxColumn* amount = grid->AddColumn();
        amount->SetSumOn(true);
        amount->SetIsMutiCurrency(true);
        grid->SetShowSum(true);
        Show();
    }

    /// Runs the event loop a round at a time until the rows in view have not been resized for a few rounds. False
    /// when they are still being resized after many, so that a layout that never ends fails here rather than hangs.
    bool LayoutSettles()
    {
        ResizeCounter resizes(*grid->viewport());
        // A resize sets the quiet count back to zero, so only five quiet rounds in a row count as
        // settled. With resizes in the first two rounds, the seventh returns true.
        for (int round = 0, quiet = 0; round < 200 && resizes.count < 500; ++round) {
            const int before = resizes.count;
            QCoreApplication::processEvents();
            quiet = resizes.count == before ? quiet + 1 : 0;
            if (quiet == 5)
                return true;
        }
        return false;
    }
};

TEST_F(TightBill, TheLayoutSettlesWhenAScrollBarIsNeededOnlyBecauseOfTheTotals)
{
    const int rows = grid->LastDataRow() * grid->DefaultRowHeight();
    // With rows 20 high the totals take 21 pixels, so the viewport must be 1 to 21 pixels shorter
    // than the rows for the two checks below to hold.
    const int totals = grid->DefaultRowHeight() + 1;
    ASSERT_LT(grid->viewport()->height(), rows);
    ASSERT_GE(grid->viewport()->height() + totals, rows) << "the window is no longer as tight as it should be";

    Click(1, 1);
    // Settling after each click keeps the next click from being aimed at a cell that is still
    // moving.
    ASSERT_TRUE(LayoutSettles());
    Type("A1");
    Click(2, 1);
    ASSERT_TRUE(LayoutSettles());
    Type("12.5");
    Click(3, 1);
    ASSERT_TRUE(LayoutSettles()) << "the layout keeps resizing the rows in view";

    EXPECT_EQ(grid->Cells(2, 1), "12.5");
    // No RefreshSum is called: leaving the cell has to update the total. The cell keeps "12.5" as
    // typed, while the total is shown with two decimals.
    EXPECT_EQ(grid->CellText(2, grid->SumRow()).trimmed(), "12.50");
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    // The scroll bar counts rows, not pixels, so its end is the number of data rows less those in
    // view.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), grid->LastDataRow() - grid->VisibleRowCount());
    EXPECT_EQ(grid->EditCol(), 3);
    EXPECT_TRUE(grid->EditBox()->isVisible());

    // Scrolled to the end, the last row stays wholly in view above the totals through a layout.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // Only the width changes, which forces a new layout without altering how many rows fit, so the
    // position must still be the end.
    window.resize(window.width() + 20, window.height());
    ASSERT_TRUE(LayoutSettles());
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    const QRect last = grid->visualRect(grid->model()->index(grid->LastDataRow() - 1, 0));
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), grid->viewport()->height());
}

} // namespace
} // namespace pellora::testing
