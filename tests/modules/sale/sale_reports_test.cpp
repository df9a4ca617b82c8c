// The sale reports over the sample chain: each opens with its conditions, composes its call from them and reads the
// server's rows; the sale per customer leads to the customer's lines for the same period and organisations, which add
// up to the customer's row, the product summaries to their lines with the product's groups, and a line to its bill.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "tests/modules/reports_fixture.h"
#include "tests/support/printers.h"

#include <QMenu>
#include <QTimer>

#include <vector>

namespace pellora {
namespace {

// Adds nothing to its base but a suite name of its own.
class SaleReportsTest : public ReportsTest {
protected:
};

/// A report's call with the head that the window fills as it opens: the user, no organisation type, the user's
/// organisation and the window's days; `rest` is the rest of the call.
QString Head(const TfrmCache& cache, const TfrmReport& report, const QString& procedure, const QString& rest)
{
    // The dates are read from the report's own boxes, so the expected call holds on whatever day
    // the test runs.
    const auto text = [&](const QString& field) { return report.findChild<QLineEdit*>("edt" + field)->text(); };
    return QString("%1 '%2','','%3','%4','%5',%6")
        .arg(procedure, cache.UserID(), cache.OrgID(), text("dateStarted"), text("dateTo"), rest);
}

/// Empty arguments, each after a comma.
QString Empty(int count)
{
    // Empty(2) gives ,'','' and so has to follow a first argument that the caller writes itself.
    return QString(",''").repeated(count);
}

/// The sum of a money field over a result.
Money Total(const DataSet& rows, const QString& field)
{
    Money total;
    for (const Row row : rows)
        total = total + row.Amount(field);
    return total;
}

// Goes down three levels: the summary's first customer, that customer's lines, and the bill behind
// one line. Each level is compared with the one above it.
TEST_F(SaleReportsTest, ACustomersSaleLeadsToItsLinesForTheSameConditions)
{
    TfrmReport& summary = OpenReport("D21");
    EXPECT_TRUE(summary.windowTitle().startsWith("客户销售汇总"));
    EXPECT_FALSE(summary.Button("spbGo").isHidden());
    EXPECT_FALSE(summary.Button("spbGrphic").isHidden());
    EXPECT_EQ(Edit("orgID").text(), m_cache->OrgName());
    // The box shows the organisation's name and carries its key beside it; the key is what goes
    // into the call.
    EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
    // The titles show before the first query.
    ASSERT_EQ(summary.Grid()->ColCount(), 7);
    EXPECT_EQ(summary.Grid()->Columns(2)->Title(), "客户编号");
    EXPECT_EQ(summary.Grid()->Columns(6)->Title(), "价税合计");

    QueryAll(summary);
    ASSERT_TRUE(summary.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    ASSERT_GT(summary.GetDataSet().RecordCount(), 0) << "the sample chain sells to its customers";
    TqxGrid& grid = *summary.Grid();
    const QString customer = grid.Cells(1, 1);
    ASSERT_FALSE(customer.isEmpty());
    // Kept from the summary's first row, to be compared with the sum of the detail lines.
    const Money customerTotal = summary.GetDataSet().Find("customerID", customer)->Amount("DTamount");
    // The totals row is formatted for reading, so its thousands separators are removed before
    // parsing: 1,288.50 becomes 1288.50.
    EXPECT_EQ(Money::Parse(QString(grid.Cells(6, grid.SumRow())).remove(',')), Total(summary.GetDataSet(), "DTamount"));
    summary.grab().save(QString(MODULE_SCREENS) + "/D21.png");

    // A double-click on the customer's row opens its lines, queried at once.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 3)).center());
    // Lets events still queued by the double-click run before the new window is looked for.
    QApplication::processEvents();
    auto* details = m_main->findChild<TfrmReport*>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ProgramName(), "D22");
    EXPECT_TRUE(details->isVisible());
    // Searches the lines' window, while Edit goes on reading the summary's boxes; the comparisons
    // below need both.
    auto edit = [&](const QString& field) -> QLineEdit& { return *details->findChild<QLineEdit*>("edt" + field); };
    EXPECT_EQ(KeyHint(edit("customerID")), customer);
    EXPECT_TRUE(edit("customerID").text().isEmpty()) << "a key alone goes over";
    EXPECT_EQ(edit("dateStarted").text(), Edit("dateStarted").text());
    EXPECT_EQ(edit("dateTo").text(), Edit("dateTo").text());
    EXPECT_EQ(KeyHint(edit("orgID")), m_cache->OrgID());
    EXPECT_TRUE(edit("orgID").text().isEmpty());
    // Only the customer and the conditions handed over are filled in. The text for all bill types
    // comes from the new report itself, and the groups that were not chosen stay empty.
    EXPECT_EQ(details->ComposedCall().toStdString(),
              QString("SPslCustomerSaleDetails '%1','','%2','%3','%4','%5','','所有单据'" +
                      QString(",''").repeated(12) + ",'0000'")
                  .arg(m_cache->UserID(), m_cache->OrgID(), Edit("dateStarted").text(), Edit("dateTo").text(), customer)
                  .toStdString());
    ASSERT_TRUE(details->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    ASSERT_GT(details->GetDataSet().RecordCount(), 0);
    EXPECT_EQ(Total(details->GetDataSet(), "DTamount"), customerTotal) << "the summary is the sum of its lines";
    EXPECT_EQ(details->Grid()->Columns(2)->Title(), "单据类型");
    details->grab().save(QString(MODULE_SCREENS) + "/D22.png");

    // A line opens its bill, by its type, modally; the report goes on once it is closed.
    TqxGrid& lines = *details->Grid();
    // Column 2 holds the bill type, whose title was checked above.
    const int deliveryRow = lines.FindRow(2, "销售发货单");
    ASSERT_GT(deliveryRow, 0);
    QString opened;
    // Queued first, because the click on the button does not return until the bill is closed. Were
    // no bill opened, the text would stay empty and the last check would fail.
    QTimer::singleShot(0, [&] {
        if (auto* bill = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(bill->metaObject()->className()) + " " + bill->ProgramName();
            bill->close();
        }
    });
    // The button opens the bill of the current row, so the delivery's row is made current first.
    lines.FocusCellEdit(2, deliveryRow);
    ASSERT_EQ(lines.Row(), deliveryRow);
    QTest::mouseClick(&details->Button("spbGo"), Qt::LeftButton);
    EXPECT_EQ(opened, "pellora::TfrmTslDelivery D06");
}

TEST_F(SaleReportsTest, EveryReportOpensWithItsConditionsAndReadsTheSampleChain)
{
    struct Case {
        const char* program;
        const char* caption;
        const char* procedure;
        // What follows the head in the call, from the first argument of the report's own to the
        // closing '0000'.
        QString rest;
        bool chart;
        bool drillDown;
    };
    // The expected text spells out each argument in its place. For D23 it is one empty argument,
    // eleven more from Empty(11) and '0000', so a condition added to a report must be added here
    // too.
    const std::vector<Case> cases{
        {"D20", "销售单据查询", "SPslBillAll", "'','所有单据','','0000'", false, true},
        {"D23", "货品销售汇总", "SPslProductSale", "''" + Empty(11) + ",'0000'", true, true},
        {"D24", "货品销售明细", "SPslProductSaleDetails", "'','','所有单据',''" + Empty(11) + ",'0000'", false, true},
        {"D30", "应收帐龄分析", "SPslAgingAnalysis", "'','0000'", true, false},
        {"D35", "货品毛利汇总", "SPslGrossProfit", "''" + Empty(11) + ",'0000'", true, true},
        {"D36", "货品毛利明细", "SPslGrossProfitDetails", "'',''" + Empty(11) + ",'0000'", false, true},
        {"D37", "每日毛利", "SPslGrossProfitDaily", "'0000'", true, false},
        {"D38", "订单毛利分析", "SPslOrderProfitAnalysis", "'','','0000'", false, true},
        {"D39", "订单执行情况", "SPslOrderStatus", "'','','0'" + Empty(11) + ",'0000'", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TfrmReport& report = OpenReport(c.program);
        EXPECT_TRUE(report.windowTitle().startsWith(c.caption)) << report.windowTitle().toStdString();
        // isHidden tells whether the button itself was hidden, whatever the state of the window
        // around it.
        EXPECT_EQ(report.Button("spbGrphic").isHidden(), !c.chart);
        EXPECT_EQ(report.Button("spbGo").isHidden(), !c.drillDown);
        EXPECT_EQ(Edit("orgID").text(), m_cache->OrgName());
        // Compared before the query runs, so this is the call made from the conditions as the
        // report opens. Plain strings print readably when they differ.
        EXPECT_EQ(report.ComposedCall().toStdString(), Head(*m_cache, report, c.procedure, c.rest).toStdString());
        // The titles show before the first query.
        EXPECT_EQ(report.Grid()->ColCount(), int(report.Spec().columns.size()) + 1);

        QueryAll(report);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        EXPECT_GT(report.GetDataSet().RecordCount(), 0);
        EXPECT_FALSE(report.Grid()->Cells(1, 1).isEmpty());
        // Converted to QString, because == on the char pointers would not compare their text.
        if (QString(c.program) == "D20" || QString(c.program) == "D35")
            report.grab().save(QString(MODULE_SCREENS) + "/" + c.program + ".png");
    }
}

// The status goes to the server as its place in the list and not as its text.
TEST_F(SaleReportsTest, TheOrderStatusPassesTheListsPosition)
{
    TfrmReport& report = OpenReport("D39");
    QLineEdit& status = Edit("isStatus");
    EXPECT_EQ(status.text(), "全部显示");
    // Each round moves one entry on from the last, from 0 to 1 and then to 2, so the rounds depend
    // on their order.
    for (const QString expected : {"1", "2"}) {
        QTest::mouseClick(&status, Qt::LeftButton);
        QTest::keyClick(&status, Qt::Key_Down);
        // Sent to whatever has the focus now, as the opened list may have taken it from the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(report.ParameterValue("status"), expected) << status.text().toStdString();
    }
    EXPECT_EQ(status.text(), "未完成");
    Type("billNo", "SO");
    EXPECT_EQ(report.ComposedCall(), Head(*m_cache, report, "SPslOrderStatus", "'','SO','2'" + Empty(11) + ",'0000'"));
}

// Runs the same path for sales and for gross profit. The amount has a different field name in the
// two, DTamount and amount.
TEST_F(SaleReportsTest, AProductSummaryLeadsToItsLinesWithTheProductsGroups)
{
    for (const auto& [from, to] : {std::pair{"D23", "D24"}, std::pair{"D35", "D36"}}) {
        SCOPED_TRACE(from);
        TfrmReport& summary = OpenReport(from);
        summary.PopTime().findChild<QAction*>("I1")->trigger();
        // Keys of the product's groups, as a lookup leaves them; the drill-down hands over the keys alone.
        const QString style = Value("Select Top 1 styleID From TbsStyles Order By styleNo", {});
        // A key together with a text, so that the lines' report can be seen to receive the first
        // without the second.
        SetKeyHint(Edit("styleID"), style);
        Edit("styleID").setText("款式");
        QTest::mouseClick(&summary.Button("spbQuery"), Qt::LeftButton);
        ASSERT_TRUE(summary.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        ASSERT_GT(summary.GetDataSet().RecordCount(), 0) << "the sample chain sells that style";
        TqxGrid& grid = *summary.Grid();
        const QString product = grid.Cells(1, 1);
        // The first product's amount, already narrowed to the chosen style. The lines below can
        // only add up to it if the style goes over with the product.
        const Money amount =
            summary.GetDataSet().Find("productID", product)->Amount(from == QString("D23") ? "DTamount" : "amount");

        // Row 0 of the model is the grid's first data row, the one whose product was just read.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
        QApplication::processEvents();
        auto* details = m_main->findChild<TfrmReport*>();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->ProgramName(), to);
        auto edit = [&](const QString& field) -> QLineEdit& { return *details->findChild<QLineEdit*>("edt" + field); };
        EXPECT_EQ(KeyHint(edit("productID")), product);
        EXPECT_EQ(KeyHint(edit("styleID")), style);
        EXPECT_TRUE(edit("styleID").text().isEmpty()) << "a key alone goes over";
        EXPECT_EQ(KeyHint(edit("orgID")), m_cache->OrgID());
        EXPECT_EQ(edit("dateStarted").text(), Edit("dateStarted").text());
        ASSERT_TRUE(details->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        EXPECT_EQ(Total(details->GetDataSet(), from == QString("D23") ? "DTamount" : "amount"), amount)
            << "the summary is the sum of its lines";
        // Closed before the next pair opens its own summary and lines.
        details->close();
    }
}

TEST_F(SaleReportsTest, ABillOrAnOrderRowOpensItsBill)
{
    struct Case {
        const char* program;
        // The type to look for in column 2, or null for the two order reports, where the first row
        // is opened.
        const char* billType;
        const char* opens;
    };
    for (const Case& c : std::vector<Case>{{"D20", "销售订单", "pellora::TfrmTslOrders D05"},
                                           {"D20", "销售退货单", "pellora::TfrmTslRejects D07"},
                                           {"D38", nullptr, "pellora::TfrmTslOrders D05"},
                                           {"D39", nullptr, "pellora::TfrmTslOrders D05"}}) {
        // A std::string must not be made from a null pointer, so a missing type is replaced by an
        // empty text.
        SCOPED_TRACE(std::string(c.program) + " " + (c.billType ? c.billType : ""));
        TfrmReport& report = OpenReport(c.program);
        QueryAll(report);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        TqxGrid& grid = *report.Grid();
        const int row = c.billType ? grid.FindRow(2, c.billType) : 1;
        ASSERT_GT(row, 0) << "the sample chain has such a bill";
        QString opened;
        // The click below waits for the modal bill, so the code that notes its class and program
        // and closes it is queued beforehand.
        QTimer::singleShot(0, [&] {
            if (auto* bill = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(bill->metaObject()->className()) + " " + bill->ProgramName();
                bill->close();
            }
        });
        grid.FocusCellEdit(2, row);
        ASSERT_EQ(grid.Row(), row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        // Class and program are both compared: an order row must open TfrmTslOrders as D05, a
        // return TfrmTslRejects as D07.
        EXPECT_TRUE(opened.endsWith(c.opens)) << opened.toStdString();
    }
}

} // namespace
} // namespace pellora
