// The pages of a grid and the preview that shows and prints them, over a grid that the test fills.
#include "tests/shell/print/print_fixture.h"

#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_typing.h"

#include "controls/grid/ledger/ledger_digits.h"
#include "platform/values/money.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace pellora::testing {
namespace {

// On pages of 630 × 740 page pixels a row of 20 pixels leaves room for 25 rows under the header and the titles.
constexpr double kPaperWidth = 630;
// The totals band ends 75 pixels above the foot, at 665, and with rows of 20 it begins at 645,
// while the titles end at 130. That leaves 515 pixels for the rows: 25 of them, with 15 pixels
// over.
constexpr double kPaperHeight = 740;

// One grid and the pages expected of it. The size of firstRows is the expected page count, so an
// empty list stands for a grid that makes no page. A page runs up to the row before the next
// page's first.
struct PagesCase {
    const char* name;
    int rows;
    int rowHeight;
    bool firstEmpty;
    /// The first row of each page.
    std::vector<int> firstRows;
    /// The names of the rows hold forty lines each.
    bool tallText = false;
};

class PrintPagesTest : public ::testing::TestWithParam<PagesCase> {};

// Looks for every row on every page, so that a row that is lost, repeated or put on the wrong page
// fails with its page and row number.
TEST_P(PrintPagesTest, EveryRowOnceAndTheGrandTotalsOnEveryPage)
{
    const PagesCase& c = GetParam();
    TfrmPrintSource source(630);
    source.List().SetDefaultRowHeight(c.rowHeight);
    source.Fill(c.rows, c.firstEmpty);
    if (c.tallText)
        for (int row = 1; row <= c.rows; ++row)
            source.List().SetCells(2, row, QStringList(40, QString("货品%1").arg(row)).join("\r\n"));
    // The controller is given both the holder and the paper, so both are declared before it:
    // locals are destroyed in reverse order, and the controller goes first.
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = PaperOf(kPaperWidth, kPaperHeight);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();

    // This has to stop the test, because the loop below indexes firstRows by page and would run
    // past its end if there were more pages than expected.
    ASSERT_EQ(pages.GetPageCount(), static_cast<int>(c.firstRows.size()));
    for (int i = 0; i < pages.GetPageCount(); ++i) {
        const TqxPage& page = *pages.GetPages(i);
        EXPECT_EQ(page.PageWidth(), 630);
        const QStringList texts = Texts(page);
        // With 40 rows and firstRows {1, 26}, the first page ends at row 25 and the second, having
        // no successor, at row 40.
        const int last = i + 1 < pages.GetPageCount() ? c.firstRows[i + 1] - 1 : c.rows;
        for (int row = 1; row <= c.rows; ++row) {
            const bool here = row >= c.firstRows[i] && row <= last;
            EXPECT_EQ(texts.count(TfrmPrintSource::Code(row)), here ? 1 : 0) << "page " << i + 1 << " row " << row;
        }
        // The totals band ends the grid, 75 pixels above the page's foot: a row's height above it, or less when a
        // row is taller than the page, but always under the page's rows and on the page.
        const std::vector<const TqxMemoView*> memos = Memos(page);
        const auto caption =
            std::find_if(memos.begin(), memos.end(), [](const TqxMemoView* memo) { return memo->Text == "合计"; });
        // Stops here when the caption is absent, since the iterator is dereferenced next.
        ASSERT_NE(caption, memos.end()) << "page " << i + 1;
        const QRect band = (*caption)->Bounds;
        // QRect::bottom() is the last pixel row inside the rectangle, so one is added to get the
        // edge below it.
        EXPECT_EQ(band.bottom() + 1, page.PageHeight() - 75) << "page " << i + 1;
        // Only the rows of 20 pixels are held to their exact height. A row of 2000 cannot fit on
        // the page, so its band is merely required to have some height.
        if (c.rowHeight < page.PageHeight() / 4) {
            EXPECT_EQ(band.height(), c.rowHeight);
        }
        EXPECT_GT(band.height(), 0);
        // Each row adds 2 to the quantity, so 40 rows give 80 on both pages. A total per page
        // would show 50 and 30 instead.
        EXPECT_EQ(TextsBelow(page, band.top()), (QStringList{"合计", QString::number(2 * c.rows)})) << "page " << i + 1;
        for (const TqxMemoView* memo : memos) {
            // The texts that begin with K or 货品 are taken as the cells of rows; the titles and the
            // totals are left out of this check.
            if (memo->Text.startsWith(u'K') || memo->Text.startsWith(QString("货品"))) {
                EXPECT_LE(memo->Bounds.bottom(), band.top()) << "page " << i + 1;
            }
        }
        // The picture is for looking at; nothing compares it.
        if (c.tallText)
            pages.GetPages(i)->GetICanvas().save(QString(SHELL_SCREENS) + "/print_tall_row.png");
    }
    EXPECT_EQ(source.List().Row(), 1) << "the source grid is read, not moved";
    EXPECT_EQ(source.List().TopRow(), 1);

    // Each page is one sheet; without pages nothing is printed.
    QTemporaryDir folder;
    // Given a file name that ends in .pdf, QPrinter writes a PDF instead of going to a device, so
    // the print can be checked by whether the file is there.
    paper->setOutputFileName(folder.filePath("pages.pdf"));
    EXPECT_EQ(pages.Print(), !c.firstRows.empty());
    EXPECT_EQ(QFileInfo::exists(folder.filePath("pages.pdf")), !c.firstRows.empty());
}

// The 40 rows split into 25 and 15. Rows of 2000 pixels exceed the page height of 740, and each
// still gets a page. With the first row empty, no page is made although five rows are asked for.
// The case names become parts of test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Grids, PrintPagesTest,
    ::testing::Values(PagesCase{"FortyRowsOnPagesWithRoomForTwentyFive", 40, 20, false, {1, 26}},
                      PagesCase{"RowsTallerThanAPageTakeOnePageEach", 3, 2000, false, {1, 2, 3}},
                      PagesCase{"ARowOfATallTextTallerThanThePageKeepsItsTotals", 1, 2000, false, {1}, true},
                      PagesCase{"AnEmptyFirstRowMakesNoPage", 5, 20, true, {}}),
    [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });

/// The title memo of a column on the first page.
const TqxMemoView* TitleOf(const TqxPage& page, const QString& title)
{
    for (const TqxMemoView* memo : Memos(page))
        if (memo->Text == title)
            return memo;
    // Null tells that no memo carries the title, which is how a test sees that a column was not
    // printed.
    return nullptr;
}

// Hides the name column and then checks both that its texts are gone and that the remaining
// columns fill the whole width between them.
TEST(PrintColumns, AHiddenColumnTakesNoRoomAndTheOthersShareTheWidthInProportion)
{
    TfrmPrintSource source(630);
    source.Fill(3);
    // 40 + 100 + 200 + 60 on the screen, with the name hidden: 200 pixels that print nowhere.
    source.List().SetColWidths(2, -1);
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = PaperOf(kPaperWidth, kPaperHeight);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();
    // The page is fetched by index next, so there has to be one.
    ASSERT_EQ(pages.GetPageCount(), 1);
    const TqxPage& page = *pages.GetPages(0);
    EXPECT_EQ(TitleOf(page, "名称"), nullptr);
    EXPECT_FALSE(Texts(page).contains("货品1"));
    const TqxMemoView* number = TitleOf(page, "序号");
    const TqxMemoView* code = TitleOf(page, "款号");
    const TqxMemoView* qty = TitleOf(page, "数量");
    ASSERT_TRUE(number && code && qty);
    // The grid is 610 pixels wide, from 10: 40:100:60 of 200.
    EXPECT_EQ(number->Bounds, QRect(10, 110, 122, 20));
    // 100 of 200 parts of 610 pixels are 305, and the column starts where the number column ends:
    // 10 + 122 = 132.
    EXPECT_EQ(code->Bounds, QRect(132, 110, 305, 20));
    // 60 of 200 parts are 183 pixels, from 132 + 305 = 437 to 620, which leaves the same 10 pixels
    // at the right of a page of 630 as at its left.
    EXPECT_EQ(qty->Bounds, QRect(437, 110, 183, 20));
}

// Checks the drawn pixels rather than the memo texts, because a memo's bounds do not show whether
// its text was painted beyond them.
TEST(PrintColumns, ALongTextStaysInItsCell)
{
    TfrmPrintSource source(630);
    source.Fill(1);
    source.List().SetCells(1, 1, QString(60, QChar(u'长')));
    // The cell beside the long text is emptied, so any dark pixel found in it must have come from
    // its neighbour.
    source.List().SetCells(2, 1, QString());
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = PaperOf(kPaperWidth, kPaperHeight);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();
    ASSERT_EQ(pages.GetPageCount(), 1);
    TqxPage& page = *pages.GetPages(0);
    const TqxMemoView* code = TitleOf(page, "款号");
    const TqxMemoView* name = TitleOf(page, "名称");
    ASSERT_TRUE(code && name);
    // The name's cell of the row, inside its lines, is left white.
    const QImage& image = page.GetICanvas();
    // The titles' last pixel row is bottom(), so adding 2 starts the scan one pixel inside the
    // first row. Sixteen pixels down from there stay clear of the line at the foot of a row of 20.
    const int top = code->Bounds.bottom() + 2;
    int dark = 0;
    // The scan also keeps two pixels away from the cell's sides, so that the grid lines do not
    // count as text. A pixel is dark when its grey value is in the lower half of 0 to 255.
    for (int y = top; y < top + 16; ++y)
        for (int x = name->Bounds.left() + 2; x < name->Bounds.right() - 1; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(dark, 0);
    // What is left of the text is in its own cell.
    int inCode = 0;
    // The same scan over the code's own cell guards the check above: if nothing had been drawn at
    // all, the empty neighbour would prove nothing.
    for (int y = top; y < top + 16; ++y)
        for (int x = code->Bounds.left() + 2; x < code->Bounds.right() - 1; ++x)
            inCode += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(inCode, 0);
}

// Turns the quantity column into a ledger amount, then checks that title, amounts and total each
// come out as whole texts and not digit by digit.
TEST(PrintColumns, ALedgerAmountPrintsAsOneColumnWithItsTotalInCapitalNumerals)
{
    TfrmPrintSource source(630);
    source.Fill(2);
    TqxGrid& grid = source.List();
    TqxColumn& amount = *grid.Columns(3);
    amount.SetIsInteger(false);
    amount.SetSumOn(true);
    amount.SetTitle("金额");
    amount.SetIsMutiCurrency(true);
    // The units are ten-thousandths: 12305000 is 1,230.50, and the two rows together make
    // 2,461.00.
    grid.FillMutiCurrency(3, 1, Money::FromUnits(12305000));
    grid.FillMutiCurrency(3, 2, Money::FromUnits(12305000));
    // The sum is refreshed once both amounts are in and before the pages are prepared from the
    // grid.
    grid.RefreshSum();
    QWidget holder;
    const std::unique_ptr<QPrinter> paper = PaperOf(kPaperWidth, kPaperHeight);
    TqxPageController pages(&holder, *paper);
    pages.SetDataSource(&source);
    pages.Prepare();
    ASSERT_EQ(pages.GetPageCount(), 1);
    const TqxPage& page = *pages.GetPages(0);
    const QStringList texts = Texts(page);
    EXPECT_EQ(texts.count("金额"), 1) << "one title over the group";
    EXPECT_EQ(texts.count("1,230.50"), 2);
    // The top of the totals band: its foot is 75 pixels above the page's, and the band is one row
    // of 20 pixels high.
    const QStringList totals = TextsBelow(page, page.PageHeight() - 75 - 20);
    // The capital numerals spell 2461 yuan exactly, and stand between the caption and the figure.
    EXPECT_EQ(totals, (QStringList{"合计", "(大写) 贰仟肆佰陆拾壹元整", "2,461.00"}));
}

/// The preview of a source, shown, with its buttons.
class PreviewTest : public ::testing::Test {
protected:
    // Builds the preview, runs its FormCreate and shows it. The helpers below look widgets up in
    // m_preview, so a test calls this before them, with the source already filled.
    void Open(TfrmPrintSource& source)
    {
        m_preview = std::make_unique<TfrmPrint>(source);
        m_preview->FormCreate();
        m_preview->show();
    }
    // Sends a mouse click to the button found by its object name. A failed assertion in here ends
    // only this helper, and the test goes on to its next line.
    void Click(const char* button) const
    {
        auto* found = m_preview->findChild<QToolButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    // The position as the user reads it, the current page and the page count, such as "2/3".
    QString Status() const { return m_preview->findChild<QLabel*>("pnlPagePosition")->text(); }
    /// The window to print, which owns its preview and outlives it here.
    TfrmPrintSource& Source(int width = 632)
    {
        m_source = std::make_unique<TfrmPrintSource>(width);
        return *m_source;
    }

    // Declared before the preview because members are destroyed in reverse order. Swapped, the
    // source would go while the preview still refers to it.
    std::unique_ptr<TfrmPrintSource> m_source;
    std::unique_ptr<TfrmPrint> m_preview;
};

// Walks the pages by button and then by key, and reads the position after each move. The third
// page does not advance on Next, nor the first go back on Previous.
TEST_F(PreviewTest, TheButtonsMoveThroughThePagesAndStopAtTheEnds)
{
    // Rows taller than a page print one a page, whatever the paper.
    TfrmPrintSource& source = Source();
    source.List().SetDefaultRowHeight(2000);
    source.Fill(3);
    Open(source);
    const std::vector<std::pair<const char*, QString>> steps{
        {"spbPrevious", "1/3"}, {"spbNext", "2/3"},  {"spbPrevious", "1/3"}, {"spbNext", "2/3"}, {"spbNext", "3/3"},
        {"spbNext", "3/3"},     {"spbFirst", "1/3"}, {"spbLast", "3/3"},     {"spbFirst", "1/3"}};
    EXPECT_EQ(Status(), "1/3");
    for (const auto& [button, status] : steps) {
        Click(button);
        EXPECT_EQ(Status(), status) << button;
    }
    // The keys do the same.
    PressKey(*m_preview, *m_preview, Qt::Key_End);
    EXPECT_EQ(Status(), "3/3");
    PressKey(*m_preview, *m_preview, Qt::Key_PageUp);
    EXPECT_EQ(Status(), "2/3");
    const QStringList texts{"缩放(&Z)", "缩小&I",       "首页(&F)", "上一页(&U)", "下一页(&N)",
                            "末页(&L)", "打印设置(&S)", "打印(&P)", "退出(&X)"};
    // The buttons are asked in the order of the expected texts, so a caption that sits on the
    // wrong button fails as well.
    QStringList shown;
    for (const char* name : {"spbZoomOut", "spbZoomIn", "spbFirst", "spbPrevious", "spbNext", "spbLast", "spbSetup",
                             "spbPrint", "spbClose"})
        shown << m_preview->findChild<QToolButton*>(name)->text();
    EXPECT_EQ(shown, texts);
    Click("spbClose");
    EXPECT_FALSE(m_preview->isVisible());
}

// An empty first row makes no pages even though two rows are filled, so each button is tried with
// nothing to show.
TEST_F(PreviewTest, WithoutPagesThereIsNothingToMoveToAndPrintingSaysSo)
{
    TfrmPrintSource& source = Source();
    source.Fill(2, true);
    Open(source);
    EXPECT_EQ(Status(), "0/0");
    QTemporaryDir folder;
    m_preview->SetFileName(folder.filePath("nothing.pdf"));
    // Set up before the first click, so that the message box raised by the print button finds it
    // in place.
    const MessageBoxAnswerer answerer;
    for (const char* button : {"spbFirst", "spbLast", "spbNext", "spbPrevious", "spbPrint"}) {
        Click(button);
        EXPECT_EQ(Status(), "0/0") << button;
    }
    // One text after five clicks: the four buttons that move raise no message.
    EXPECT_EQ(answerer.Texts(), QStringList{"没有任何可以打印的数据"});
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("nothing.pdf")));
}

TEST_F(PreviewTest, EveryButtonHasItsAltKeySoThatTheKeyboardPagesSetsUpAndPrints)
{
    TfrmPrintSource& source = Source();
    source.List().SetDefaultRowHeight(2000);
    source.Fill(3);
    Open(source);
    m_preview->activateWindow();
    // Shortcuts act only in the active window, so the keys wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_preview.get()));
    // A button's key clicks it a moment later, as it shows the press.
    const auto press = [this](Qt::Key key, const std::function<bool()>& done) {
        // The focus is read anew for each key, since a press or a dialog may have moved it.
        // Without any focus the key goes to the preview itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : m_preview.get(), key, Qt::AltModifier);
        // Runs the event loop until the condition holds or two seconds have passed, and returns
        // whether it held.
        return QTest::qWaitFor(done, 2000);
    };
    // Each status differs from the one before it, beginning at 1/3, so a wait cannot succeed on
    // what was shown before the key.
    for (const auto& [key, status] : std::vector<std::pair<Qt::Key, QString>>{
             {Qt::Key_L, "3/3"}, {Qt::Key_U, "2/3"}, {Qt::Key_F, "1/3"}, {Qt::Key_N, "2/3"}})
        EXPECT_TRUE(press(key, [&, status = status] { return Status() == status; })) << status.toStdString();
    const TqxPage& first = *m_preview->Controller().GetPages(0);
    const int width = first.PageWidth();
    // Despite its name, spbZoomOut, the button with Alt+Z, makes the pages larger, and spbZoomIn,
    // with Alt+I, makes them smaller.
    EXPECT_TRUE(press(Qt::Key_Z, [&] { return first.PageWidth() > width; }));
    // Compared with the width from before the enlarging: one step down takes off more than one
    // step up has added.
    EXPECT_TRUE(press(Qt::Key_I, [&] { return first.PageWidth() < width; }));

    QTemporaryDir folder;
    ModalSteps steps;
    steps.Then<QDialog>([&](QDialog& dialog) {
        auto* file = dialog.findChild<QLineEdit*>("edtFileName");
        ASSERT_NE(file, nullptr);
        file->setFocus();
        QTest::keyClicks(file, folder.filePath("keys"));
        QTest::keyClick(file, Qt::Key_Return);
    });
    // Started before the key is pressed, because the dialog that the key opens is modal and the
    // steps have to run while it is up.
    steps.Start();
    // The name was typed as "keys" without a suffix, and the preview is expected to hold it as
    // "keys.pdf".
    EXPECT_TRUE(
        press(Qt::Key_S, [&] { return steps.Done() == 1u && m_preview->FileName() == folder.filePath("keys.pdf"); }));
    // Without a window manager, the window that a dialog closes over is not given back the activation by itself.
    m_preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_preview.get()));
    EXPECT_TRUE(press(Qt::Key_P, [&] { return QFileInfo(folder.filePath("keys.pdf")).size() > 0; }));
    EXPECT_TRUE(press(Qt::Key_X, [&] { return !m_preview->isVisible(); }));
}

// Zooms two steps up and two down and compares the width with the value that truncating at every
// step gives.
TEST_F(PreviewTest, ZoomingInAndOutTruncatesEachStepAndKeepsThePagesApart)
{
    TfrmPrintSource& source = Source(840);
    source.List().SetDefaultRowHeight(2000);
    source.Fill(2);
    Open(source);
    ASSERT_EQ(m_preview->Controller().GetPageCount(), 2);
    const TqxPage& first = *m_preview->Controller().GetPages(0);
    const TqxPage& second = *m_preview->Controller().GetPages(1);
    EXPECT_EQ(first.PageWidth(), 840);
    const QSize design = first.DesignSize();
    for (const char* button : {"spbZoomOut", "spbZoomOut", "spbZoomIn", "spbZoomIn"})
        Click(button);
    // This fits steps of 1.2 and 0.8, each cut to whole pixels: 840, 1008, 1209, 967, 773. Cutting
    // only the end result would give 774.
    EXPECT_EQ(first.PageWidth(), 773);
    // The second page follows 10 pixels below the first, so it has to be moved whenever the first
    // changes its height.
    EXPECT_EQ(second.y(), first.y() + first.height() + 10);
    EXPECT_EQ(first.DesignSize(), design) << "what prints keeps its size";
}

TEST_F(PreviewTest, LandscapeInTheSettingsRebuildsThePagesInLandscapeProportions)
{
    TfrmPrintSource& source = Source();
    source.Fill(3);
    Open(source);
    // The rest depends on printing to a file, so the test stops where a printer would be used.
    ASSERT_TRUE(m_preview->ToFile()) << "this machine has no printer";
    ASSERT_EQ(m_preview->Controller().GetPageCount(), 1);
    // Copied as numbers, because the settings rebuild the pages and the old page cannot be asked
    // afterwards.
    const QSize portrait(m_preview->Controller().GetPages(0)->PageWidth(),
                         m_preview->Controller().GetPages(0)->PageHeight());
    EXPECT_LT(portrait.width(), portrait.height());

    QTemporaryDir folder;
    ModalSteps steps;
    steps.Then<QDialog>([&](QDialog& dialog) {
        auto* orientation = dialog.findChild<QComboBox*>("cbxOrientation");
        ASSERT_NE(orientation, nullptr);
        orientation->setFocus();
        // One step down from the first entry selects landscape.
        QTest::keyClick(orientation, Qt::Key_Down);
        auto* file = dialog.findChild<QLineEdit*>("edtFileName");
        file->setFocus();
        QTest::keyClicks(file, folder.filePath("wide"));
        QTest::keyClick(file, Qt::Key_Return);
    });
    steps.Start();
    Click("spbSetup");
    EXPECT_EQ(steps.Done(), 1u);
    EXPECT_EQ(m_preview->FileName(), folder.filePath("wide.pdf"));
    ASSERT_EQ(m_preview->Controller().GetPageCount(), 1);
    // Fetched again after the settings, as these are new pages.
    const TqxPage& landscape = *m_preview->Controller().GetPages(0);
    // In landscape the design width is measured against the other side, so it becomes the page's
    // height.
    EXPECT_EQ(landscape.PageHeight(), source.DesignWidth());
    EXPECT_GT(landscape.PageWidth(), landscape.PageHeight());
    const double ratio = double(landscape.PageWidth()) / landscape.PageHeight();
    // Turning the paper swaps its sides, so width to height must now equal the former height to
    // width. The tolerance allows for sizes in whole pixels.
    EXPECT_NEAR(ratio, double(portrait.height()) / portrait.width(), 0.01);
    m_preview->grab().save(QString(SHELL_SCREENS) + "/print_preview_landscape.png");

    // The file set in the settings takes the print at once.
    Click("spbPrint");
    EXPECT_TRUE(QFileInfo(folder.filePath("wide.pdf")).size() > 0);
}

} // namespace
} // namespace pellora::testing
