#include "tests/controls/grid/grid_fixture.h"

#include "controls/editors/list_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/painting/cell_painter.h"
#include "platform/data/data_set.h"

#include <QDir>
#include <QListWidget>
#include <QToolButton>

namespace pellora::testing {
namespace {

using GridPictures = GridFixture;

/// Saves what the test saw when PELLORA_SCREENS names a folder, so that a person can look at it too.
void Keep(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PELLORA_SCREENS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(folder + "/" + name + ".png");
}

TEST_F(GridPictures, TotalsLedgerAndTitles)
{
    grid->SetUseMutiTitle(true);
    grid->SetGridStyle(TGridStyles::FromBits(53));
    AddColumns(6);
    grid->GetColumns(1)->SetTitle("款号");
    grid->GetColumns(1)->SetWidth(80);
    grid->GetColumns(2)->SetTitle("尺码|S");
    grid->GetColumns(3)->SetTitle("尺码|M");
    grid->GetColumns(4)->SetTitle("数量");
    grid->GetColumns(4)->SetIsInteger(true);
    grid->GetColumns(4)->SetSumOn(true);
    grid->GetColumns(5)->SetTitle("金额");
    grid->GetColumns(5)->SetWidth(90);
    grid->GetColumns(5)->SetIsCurrency(true);
    grid->GetColumns(5)->SetSumOn(true);
    TqxColumn* ledger = grid->AddColumn();
    ledger->SetTitle("借方金额");
    ledger->SetSumOn(true);
    ledger->SetIsMutiCurrency(true);
    grid->SetShowSum(true);
    grid->SetRowCount(40);
    for (int row = 1; row <= 30; ++row) {
        grid->SetCells(1, row, QString("A%1").arg(row, 3, 10, QChar('0')));
        grid->SetCells(2, row, "1");
        grid->SetCells(3, row, "2");
        grid->SetCells(4, row, QString::number(row * 100));
        grid->SetCells(5, row, QString::number(row * 1234.5, 'f', 2));
        grid->FillMutiCurrency(6, row, Money::FromUnits(qint64{row} * 1'005'000));
    }
    grid->RefreshSum();
    window.resize(900, 360);
    Show();
    Click(4, 3);
    Keep(window, "grid_totals_titles_ledger");

    // The totals sit below the rows in view, whatever is scrolled.
    const QRect rows = grid->viewport()->geometry();
    EXPECT_EQ(grid->CellText(0, grid->SumRow()), "合计");
    EXPECT_EQ(grid->CellText(4, grid->SumRow()), "46,500");
    const QImage picture = window.grab().toImage();
    // The picture is in the screen's pixels, which may be several to a logical one.
    const auto pixel = [&](QPoint at) { return picture.pixelColor(at * picture.devicePixelRatio()); };
    const QPoint belowRows = grid->mapTo(&window, QPoint(rows.left() + 5, rows.bottom() + 5));
    EXPECT_NE(pixel(belowRows), QColor(Qt::white)) << "the totals row is painted below the rows";

    // "尺码" is one band across S and M: no title line runs between them in its level.
    const QRect sizeTitles = grid->GetColumns(2)->GetTitleRect().united(grid->GetColumns(3)->GetTitleRect());
    const int betweenSizes = grid->GetColumns(2)->GetTitleRect().right();
    const QPoint upperLevel = grid->mapTo(&window, QPoint(betweenSizes, sizeTitles.top() + 5));
    EXPECT_NE(pixel(upperLevel), QColor(Qt::black));
    const QPoint lowerLevel = grid->mapTo(&window, QPoint(betweenSizes, sizeTitles.bottom() - 5));
    EXPECT_EQ(pixel(lowerLevel), QColor(Qt::black));

    grid->SetTopRow(12);
    QApplication::processEvents();
    Keep(window, "grid_scrolled");
    EXPECT_EQ(grid->TopRow(), 12);
}

TEST_F(GridPictures, ThePopupButtonOpensTheListAndTheLookupBelowItself)
{
    AddColumns(4);
    grid->GetColumns(1)->SetWidth(90);
    grid->GetColumns(2)->SetTitle("付款方式");
    grid->GetColumns(2)->SetWidth(90);
    grid->GetColumns(2)->SetColumnType(ctList);
    grid->GetColumns(2)->SetValueList("现金,刷卡,支票");
    Table organisations({{"orgID"}, {"orgNo"}, {"orgName"}});
    organisations.AppendRow({"{o1}", "001", "总部"});
    organisations.AppendRow({"{o2}", "002", "一店"});
    DataSet lookup(organisations);
    TqxColumn& shop = *grid->GetColumns(3);
    shop.SetTitle("门店");
    shop.SetWidth(120);
    shop.SetFieldName("orgID");
    shop.SetLookupTable("TbsOrganizations");
    shop.SetCodeFieldName("orgNo");
    shop.SetDisplayFieldName("orgName");
    shop.SetLookUpDataSet(&lookup);
    grid->SetCells(1, 1, "A01");
    window.resize(520, 360);
    Show();

    Click(2, 1);
    QTest::mouseClick(grid->PopupButton(), Qt::LeftButton);
    auto* list = window.findChild<TqxListEdit*>();
    ASSERT_NE(list, nullptr);
    const QRect button(grid->PopupButton()->mapTo(&window, QPoint(0, 0)), grid->PopupButton()->size());
    EXPECT_GE(list->geometry().top(), button.bottom());
    Keep(window, "grid_popup_list");
    list->List()->setCurrentRow(2);
    QTest::keyClick(list->List(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 1), "2");
    EXPECT_EQ(grid->CellText(2, 1), "支票");

    Click(3, 1);
    Key(Qt::Key_Down);
    auto* shops = window.findChild<TqxLookUpList*>();
    ASSERT_NE(shops, nullptr);
    Keep(window, "grid_popup_lookup");
    EXPECT_GE(shops->geometry().top(), button.bottom());
}

// A figure wider than its narrow column shrinks, and what still does not fit ends in "…": cut at the cell's left
// edge, "1,234,567.89" would show as "567.89", another figure.
TEST(CellText, AWideFigureShrinksThenEndsInAnEllipsisAndKeepsItsBeginning)
{
    const QFont base("Noto Sans CJK SC", 9);
    struct Case {
        QString text;
        int width;
        bool shrinks;
        bool elided;
    };
    const int wide = QFontMetrics(base).horizontalAdvance("1,234,567.89");
    for (const Case& c :
         {Case{"1,234,567.89", wide + 5, false, false}, Case{"1,234,567.89", wide * 9 / 10, true, false},
          Case{"1,234,567.89", wide / 2, true, true}, Case{"73.52%", 20, true, true}}) {
        QFont font = base;
        const QString shown = FitCellText(font, c.text, c.width);
        EXPECT_EQ(font.pointSizeF() < base.pointSizeF(), c.shrinks) << c.text.toStdString() << " in " << c.width;
        EXPECT_GE(font.pointSizeF(), base.pointSizeF() * 0.7 - 0.01);
        EXPECT_EQ(shown.endsWith(u'…'), c.elided) << shown.toStdString();
        EXPECT_TRUE(c.text.startsWith(shown.chopped(c.elided ? 1 : 0))) << shown.toStdString();
        if (c.width > QFontMetrics(font).horizontalAdvance(u'…')) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), c.width) << shown.toStdString();
        }
    }
}

// A title too wide for its narrow column runs on in lines where its title row is high enough, as over a bill's rows
// of sizes, rather than shrinking to a size that cannot be read or ending in "…". One that a slightly smaller font
// keeps on one line, or that has no room for its lines, shrinks as a cell does.
TEST(CellText, ANarrowColumnsTitleRunsOnInLinesWhereItsTitleRowHasRoom)
{
    const QFont font("Noto Sans CJK SC", 9);
    const QFontMetrics metrics(font);
    const int oneLine = metrics.height();
    const int unitWide = metrics.horizontalAdvance("单位名称");
    struct Case {
        QString text;
        QSize area;
        bool inLines;
    };
    for (const Case& c :
         {Case{"单位名称", {unitWide / 2 + 4, 6 * oneLine}, true},
          Case{"单位名称", {unitWide / 2 + 4, oneLine + 2}, false},
          Case{"单位名称", {unitWide - 2, 6 * oneLine}, false}, Case{"单位名称", {unitWide + 2, 6 * oneLine}, false},
          Case{"ABCDEFGHIJKL", {metrics.horizontalAdvance("ABCDEF"), 6 * oneLine}, false}}) {
        EXPECT_EQ(TitleRunsOnInLines(font, c.text, c.area), c.inLines)
            << c.text.toStdString() << " in " << c.area.width() << "x" << c.area.height();
    }
}

} // namespace
} // namespace pellora::testing
