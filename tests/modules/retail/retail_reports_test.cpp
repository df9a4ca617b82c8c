// The shop's reports over the sample chain through their real windows: the call that each composes from its editors,
// the organisations it offers, its rows, and where a double-click on a row leads: a bill in its program or a till
// sale in the sale viewer, and a summary's row to its details for the same conditions, which add up to the row.

#include "controls/editors/inplace_edit.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/grid.h"
#include "shell/print/print_engine.h"
#include "tests/modules/reports_fixture.h"
#include "tests/support/printers.h"

#include <QDate>
#include <QMap>
#include <QPrinter>
#include <QTimer>

namespace pellora {
namespace {

class RetailReportsTest : public ReportsTest {
protected:
    /// The organisations of the shop bills that the user, logged in, sees over all days with no condition at all,
    /// each with the number of its bills.
    QMap<QString, int> BillsOfEveryOrganisation(const QString& user)
    {
        auto& bills = dynamic_cast<TfrmReport&>(OpenWindow("F14", user));
        QTest::mouseClick(&bills.Button("spbClear"), Qt::LeftButton);
        QueryAll(bills);
        EXPECT_TRUE(bills.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        QMap<QString, int> organisations;
        for (const Row row : bills.GetDataSet())
            ++organisations[row.Text("orgName")];
        return organisations;
    }

    /// Puts the grid's cursor on the row and follows it with "spbGo"; returns what opened modally: the window's class
    /// and program, and for the sale viewer its caption, which names the sale it shows.
    static QString Follow(TfrmReport& report, int row)
    {
        QString opened;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget());
            if (window == nullptr)
                return;
            opened = QString::fromLatin1(window->metaObject()->className()) + " " + window->ProgramName();
            // The sale viewer, which opens no program, names the sale it shows in its caption.
            if (opened.contains("TfrmRetailDetails"))
                opened += window->windowTitle();
            window->close();
        });
        report.Grid()->FocusCellEdit(2, row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        return opened;
    }

    /// Chooses the item of a value list by keyboard, as the user does.
    void Choose(const QString& field, int downs)
    {
        QLineEdit& list = Edit(field);
        QTest::mouseClick(&list, Qt::LeftButton);
        QTest::keyClick(&list, Qt::Key_Down);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
};

Money Total(const DataSet& rows, const QString& field)
{
    Money total;
    for (const Row row : rows)
        total = total + row.Amount(field);
    return total;
}

TEST_F(RetailReportsTest, EachReportComposesItsCallFromItsEditorsAndHasRowsOnTheSampleChain)
{
    const QString empty11 = QString(",''").repeated(11);
    const struct {
        const char* program;
        const char* caption;
        QString further;
        int columns;
    } reports[] = {
        {"F10", "VIP消费汇总", "'',''", 9},          {"F11", "VIP消费明细", "'',''", 9},
        {"F12", "收银员交款汇总", "''", 9},          {"F13", "收银员交款明细", "''", 9},
        {"F14", "零售单据查询", "'所有单据',''", 8}, {"F15", "零售毛利", "''" + empty11, 10},
        {"F16", "营业员业绩", "'','0'", 6},          {"F17", "零售畅销排行", "'','0'" + empty11, 6},
    };
    for (const auto& each : reports) {
        TfrmReport& report = OpenReport(each.program);
        EXPECT_TRUE(report.windowTitle().startsWith(each.caption)) << each.program;
        EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID()) << each.program;
        // The organisations offered are the user's own and those below it.
        QLineEdit& org = Edit("orgID");
        org.setFocus();
        QTest::keyClick(&org, Qt::Key_Down);
        const auto* tree = report.findChild<TqxTreeEdit*>();
        ASSERT_NE(tree, nullptr) << each.program;
        EXPECT_EQ(tree->TreeType(), ttCurrentSub) << each.program;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(report.Grid()->ColCount(), each.columns) << each.program << ": the columns show before a query";
        const QString call = report.Spec().call.section(' ', 0, 0);
        EXPECT_EQ(report.ComposedCall().toStdString(),
                  QString("%1 '%2','','%3','%4','%5',%6,'0000'")
                      .arg(call, m_cache->UserID(), m_cache->OrgID(), Edit("dateStarted").text(), Edit("dateTo").text(),
                           each.further)
                      .toStdString());

        QueryAll(report);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << each.program << m_cache->LastError().toStdString();
        EXPECT_GT(report.GetDataSet().RecordCount(), 0) << each.program << ": the sample chain has rows for it";
        EXPECT_FALSE(report.Grid()->Cells(1, 1).isEmpty()) << each.program;
        if (QString(each.program) == "F12" || QString(each.program) == "F15")
            Grab(each.program);
    }

    // A ranking by quantity sends the list's position; the bill list sends the type's text.
    TfrmReport& ranking = OpenReport("F16");
    Choose("isOrderBy", 1);
    ASSERT_EQ(Edit("isOrderBy").text(), "数量");
    EXPECT_EQ(ranking.ParameterValue("orderBy"), "1");
    TfrmReport& bills = OpenReport("F14");
    Choose("billType", 2);
    ASSERT_EQ(Edit("billType").text(), "零售退货单");
    EXPECT_EQ(bills.ParameterValue("BillName"), "零售退货单");
}

TEST_F(RetailReportsTest, AShopsClerkSeesTheBillsOfHerOwnShopAlone)
{
    LogIn("Public");
    const QMap<QString, int> chain = BillsOfEveryOrganisation("Public");
    ASSERT_GT(chain.size(), 1) << "the sample chain's shops all have bills";

    // With no organisation chosen, the clerk of one shop still sees that shop's bills, all of them, and no other's.
    LogIn("zhaomin");
    const QString shop = m_cache->OrgName();
    ASSERT_TRUE(chain.contains(shop)) << shop.toStdString();
    const QMap<QString, int> clerk = BillsOfEveryOrganisation("zhaomin");
    EXPECT_EQ(clerk.keys(), QStringList{shop});
    EXPECT_EQ(clerk.value(shop), chain.value(shop));
}

TEST_F(RetailReportsTest, ASummarysRowOpensItsDetailsForTheSameConditionsAndRunsThem)
{
    const struct {
        const char* program;
        const char* target;
        const char* key;
        QStringList keys;
        QStringList amounts;
    } drills[] = {
        {"F12", "F13", "empID", {"orgID", "orgTypeID"}, {"amountBorrowed", "amountGathered", "amountReturned"}},
        {"F10", "F11", "vipID", {"orgID", "orgTypeID", "vipTypeID"}, {"qty", "amount", "amountDeducted", "actTotal"}},
    };
    for (const auto& drill : drills) {
        TfrmReport& summary = Queried(drill.program);
        ASSERT_GT(summary.GetDataSet().RecordCount(), 0) << drill.program;
        TqxGrid& grid = *summary.Grid();
        const QString key = grid.Cells(1, 1);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 3)).center());
        QApplication::processEvents();
        TfrmReport* details = nullptr;
        for (auto* each : m_main->findChildren<TfrmReport*>())
            if (each->ProgramName() == drill.target)
                details = each;
        ASSERT_NE(details, nullptr) << drill.target;
        EXPECT_TRUE(details->isVisible());
        const auto edit = [&](const QString& field) -> QLineEdit& {
            return *details->findChild<QLineEdit*>("edt" + field);
        };
        EXPECT_EQ(KeyHint(edit(drill.key)), key) << drill.target;
        for (const QString& field : {QString("dateStarted"), QString("dateTo")})
            EXPECT_EQ(edit(field).text(), Edit(field).text()) << drill.target;
        for (const QString& field : drill.keys)
            EXPECT_EQ(KeyHint(edit(field)), KeyHint(Edit(field))) << drill.target << field.toStdString();
        ASSERT_TRUE(details->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        ASSERT_GT(details->GetDataSet().RecordCount(), 0) << drill.target;
        const auto row = summary.GetDataSet().Find(drill.key, key);
        ASSERT_TRUE(row);
        for (const QString& amount : drill.amounts)
            EXPECT_EQ(Total(details->GetDataSet(), amount), row->Amount(amount))
                << drill.target << amount.toStdString() << ": the row is the sum of its details";
        if (QString(drill.target) == "F13") {
            // The last bill leaves the cashier owing what the summary says.
            DataSet& lines = details->GetDataSet();
            lines.Last();
            EXPECT_EQ(lines.Amount("amountOwed"), row->Amount("amountOwed"));
        }
        details->close();
    }
}

TEST_F(RetailReportsTest, ABillsRowOpensItsProgramAndATillSaleOpensInTheViewer)
{
    TfrmReport& bills = Queried("F14");
    const struct {
        const char* type;
        QString opened;
    } cases[] = {
        {"零售退货单", "pellora::retail::TfrmTrtRejects F03"},
        {"收银借款", "pellora::retail::TfrmTrtCashierBorrowing F04"},
        {"收银缴款", "pellora::retail::TfrmTrtCashierReturning F05"},
    };
    TqxGrid& grid = *bills.Grid();
    for (const auto& c : cases) {
        const int row = grid.FindRow(2, c.type);
        ASSERT_GT(row, 0) << c.type << ": the sample chain has such bills";
        EXPECT_EQ(Follow(bills, row), c.opened) << c.type;
    }
    const int sale = grid.FindRow(2, "零售单");
    ASSERT_GT(sale, 0);
    const QString number = grid.Cells(4, sale);
    EXPECT_EQ(Follow(bills, sale).toStdString(),
              ("pellora::TfrmRetailDetails [ " + number + " ] - 销售单明细").toStdString());

    // The cashier's details show a till sale the same way.
    TfrmReport& cashier = Queried("F13");
    const int cashierSale = cashier.Grid()->FindRow(2, "零售单");
    ASSERT_GT(cashierSale, 0);
    EXPECT_EQ(
        Follow(cashier, cashierSale).toStdString(),
        ("pellora::TfrmRetailDetails [ " + cashier.Grid()->Cells(4, cashierSale) + " ] - 销售单明细").toStdString());
}

TEST_F(RetailReportsTest, TheProfitRatioKeepsItsNarrowColumnAndPrintsWholeInIt)
{
    TfrmReport& report = Queried("F15");
    ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    TqxGrid& grid = *report.Grid();
    const int ratio = grid.ColumnIndex("profitRatio");
    EXPECT_EQ(grid.ColWidths(ratio), 40);

    QWidget holder;
    QPrinter paper(QPrinter::HighResolution);
    paper.setOutputFormat(QPrinter::PdfFormat);
    paper.setPageSize(QPageSize(QPageSize::A4));
    paper.setPageMargins(QMarginsF(0, 0, 0, 0));
    TqxPageController pages(&holder, paper);
    pages.SetDataSource(&report);
    pages.Prepare();
    ASSERT_GT(pages.GetPageCount(), 0);
    TqxPage& page = *pages.GetPages(0);
    page.grab().save(QString(MODULE_SCREENS) + "/F15-print.png");
    // Each ratio of the page is set smaller where it must be, down to seven tenths of the grid's size, but never cut.
    int ratios = 0;
    for (int i = 0; i < page.GetObjectCount(); ++i) {
        const auto* memo = dynamic_cast<const TqxMemoView*>(page.GetObjects(i));
        if (memo == nullptr || !memo->Text.endsWith(u'%'))
            continue;
        ++ratios;
        QFont smallest = memo->Font;
        smallest.setPixelSize(memo->Font.pixelSize() * 7 / 10);
        EXPECT_LE(QFontMetrics(smallest).horizontalAdvance(memo->Text), memo->Bounds.width() - 4)
            << memo->Text.toStdString();
    }
    EXPECT_GT(ratios, 10) << "a page of the sample chain's sales";
}

} // namespace
} // namespace pellora
