// The stock reports over the sample chain: each opens with its call and columns, reads rows from the server, and
// leads on from a row to its movements or to the bill behind it.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "tests/modules/reports_fixture.h"

#include <QTimer>

namespace pellora {
namespace {

/// The whole range of the sample chain's bills.
constexpr char kFirstDay[] = "2000-01-01";
constexpr char kLastDay[] = "2099-12-31";

class StockReportsTest : public ReportsTest {
protected:
    /// Queries the report over all the chain's days, as the user does.
    static void QueryAllDays(TfrmReport& report)
    {
        report.findChild<QLineEdit*>("edtdateStarted")->setText(kFirstDay);
        report.findChild<QLineEdit*>("edtdateTo")->setText(kLastDay);
        QTest::mouseClick(&report.Button("spbQuery"), Qt::LeftButton);
    }

    /// Leads on from a row, as the drill button does.
    static void GoFrom(TfrmReport& report, int row)
    {
        TqxGrid& grid = *report.Grid();
        grid.FocusCellEdit(2, row);
        ASSERT_EQ(grid.Row(), row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        QApplication::processEvents();
    }

    /// The report that a drill-down opened beside the window.
    TfrmReport* Opened() const { return m_main->findChild<TfrmReport*>(); }
};

struct Opening {
    const char* program;
    const char* caption;
    /// The call as the window opens, with %1 for the user, %2 for the organisation and %3 and %4 for the days.
    QString call;
    bool drills;
    bool charts;
    const char* firstTitle;
};

TEST_F(StockReportsTest, EachReportOpensWithItsCallAndColumnsAndHasRowsOnTheChain)
{
    const QString attributes = QString(",''").repeated(11) + ",'0000'";
    const Opening openings[] = {
        {"E15", "其它出入库汇总", "SPstStockInAndOut %1,'',%2,%3,%4,''" + attributes, true, true, "货品编号"},
        {"E16", "其它出入库明细", "SPstStockInAndOutDetails %1,'',%2,%3,%4,''" + attributes, true, false, "单据类型"},
        {"E17", "调拨汇总", "SPstStockTransfer %1,'',%2,%3,%4,'','',''" + attributes, false, false, "货品编号"},
        {"E18", "调拨明细", "SPstStockTransferDetails %1,'',%2,%3,%4,'',''" + attributes, false, false, "货品名称"},
        {"E19", "类别库存汇总", "SPstInventoryClassified %1,'',%2,%3,%4,'','','0000'", true, true, "类别编号"},
        {"E20", "类别库存明细", "SPstInventoryClassifiedDetails %1,'',%2,%3,%4,'','','0000'", false, false, "货品名称"},
        {"E21", "盘点明细", "SPstInventoryAdjustDetails %1,'',%2,%3,%4,'','','0000'", false, false, "货品编号"},
        {"E22", "货品进销存汇总", "SPstInventory %1,'',%2,%3,%4,'',''" + attributes, true, false, "货品编号"},
        {"E23", "货品进出明细", "SPstInventoryDetails %1,'',%2,%3,%4,'','所有单据'" + attributes, true, false,
         "单据类型"},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.program);
        TfrmReport& report = OpenReport(opening.program);
        EXPECT_TRUE(report.windowTitle().startsWith(opening.caption)) << report.windowTitle().toStdString();
        EXPECT_EQ(report.Button("spbGo").isHidden(), !opening.drills);
        EXPECT_EQ(report.Button("spbGrphic").isHidden(), !opening.charts);
        // The titles show before the first query, the key column hidden.
        EXPECT_EQ(report.Grid()->ColCount(), int(report.Spec().columns.size()) + 1);
        EXPECT_EQ(report.Grid()->Columns(2)->Title(), opening.firstTitle);
        EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
        const QString quoted = "'%1'";
        EXPECT_EQ(report.ComposedCall().toStdString(),
                  opening.call
                      .arg(quoted.arg(m_cache->UserID()), quoted.arg(m_cache->OrgID()),
                           quoted.arg(Edit("dateStarted").text()), quoted.arg(Edit("dateTo").text()))
                      .toStdString());

        QueryAllDays(report);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        EXPECT_GT(report.GetDataSet().RecordCount(), 0) << "the sample chain has such bills";
        EXPECT_FALSE(report.Grid()->Cells(1, 1).trimmed().isEmpty());
        if (QStringList{"E22", "E19"}.contains(opening.program))
            report.grab().save(QString(MODULE_SCREENS) + "/" + opening.program + ".png");
        m_window.reset();
    }
}

TEST_F(StockReportsTest, TheCallCarriesTheChosenConditions)
{
    TfrmReport& movements = OpenReport("E23");
    QLineEdit& type = Edit("billType");
    type.setText(movements.ItemString(type, 1));
    SetKeyHint(type, "1");
    SetKeyHint(Edit("productID"), "{P1},{P2}");
    SetKeyHint(Edit("classID"), "{K1}");
    Edit("orgID").clear();
    SetKeyHint(Edit("orgID"), "");
    Edit("dateStarted").setText("2024-05-06");
    // The list passes its text; the attribute filters that no editor offers stay empty.
    EXPECT_EQ(movements.ComposedCall().toStdString(),
              QString("SPstInventoryDetails '%1','','','2024-05-06','%2','{P1},{P2}','盘点单','','{K1}'" +
                      QString(",''").repeated(9) + ",'0000'")
                  .arg(m_cache->UserID(), Edit("dateTo").text())
                  .toStdString());

    m_window.reset();
    TfrmReport& transfers = OpenReport("E17");
    SetKeyHint(Edit("warehouseIDout"), "{W1}");
    SetKeyHint(Edit("warehouseIDin"), "{W2}");
    EXPECT_TRUE(transfers.ComposedCall().contains("'','{W1}','{W2}',''")) << transfers.ComposedCall().toStdString();
}

/// The sum of a field over a result.
Money Total(const DataSet& rows, const QString& field)
{
    Money total;
    for (const Row row : rows)
        total = total + row.Amount(field);
    return total;
}

struct Summary {
    const char* program;
    const char* target;
    const char* keyField;
    /// The summary's value over all days and what its drill-down's rows add up to.
    const char* value;
    const char* lines;
};

TEST_F(StockReportsTest, ASummaryLeadsToItsLinesForTheSameConditions)
{
    for (const Summary& summary : {Summary{"E22", "E23", "productID", "amountCloseThis", "amount"},
                                   Summary{"E19", "E20", "classID", "amountCloseThis", "amountStocked"},
                                   Summary{"E15", "E16", "productID", "amount", "amount"}}) {
        SCOPED_TRACE(summary.program);
        TfrmReport& report = OpenReport(summary.program);
        // From the first day, so that a balance is what its movements add up to.
        QueryAllDays(report);
        ASSERT_GT(report.GetDataSet().RecordCount(), 0);
        const QString key = report.Grid()->Cells(1, 1);
        const Money expected = report.GetDataSet().Find(summary.keyField, key)->Amount(summary.value);

        GoFrom(report, 1);
        TfrmReport* lines = Opened();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->ProgramName(), summary.target);
        EXPECT_TRUE(lines->isVisible());
        const auto edit = [&](const QString& field) { return lines->findChild<QLineEdit*>("edt" + field); };
        EXPECT_EQ(KeyHint(*edit(summary.keyField)), key);
        EXPECT_TRUE(edit(summary.keyField)->text().isEmpty()) << "a key alone goes over";
        EXPECT_EQ(edit("dateStarted")->text(), kFirstDay);
        EXPECT_EQ(edit("dateTo")->text(), kLastDay);
        EXPECT_EQ(KeyHint(*edit("orgID")), m_cache->OrgID());
        EXPECT_TRUE(lines->ComposedCall().contains("'" + key + "'")) << lines->ComposedCall().toStdString();
        ASSERT_TRUE(lines->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        ASSERT_GT(lines->GetDataSet().RecordCount(), 0);
        EXPECT_EQ(Total(lines->GetDataSet(), summary.lines), expected) << "the summary is the sum of its lines";
        if (summary.program == QStringLiteral("E22"))
            lines->grab().save(QString(MODULE_SCREENS) + "/E23.png");
        delete lines;
        m_window.reset();
    }
}

struct BillOpened {
    const char* program;
    const char* type;
    const char* window;
};

// The bills of other packages, which this test does not load, are opened by the journeys.
TEST_F(StockReportsTest, AMovementOpensItsBillByItsType)
{
    for (const BillOpened& bill : {BillOpened{"E23", "货品调出单", "pellora::stock::TfrmTstStockTransfer E05"},
                                   BillOpened{"E23", "货品调入单", "pellora::stock::TfrmTstStockTransfer E05"},
                                   BillOpened{"E23", "盘点单", "pellora::stock::TfrmTstInventoryAdjust E06"},
                                   BillOpened{"E16", "其它入库单", "pellora::stock::TfrmTstStockIn E03"},
                                   BillOpened{"E16", "其它出库单", "pellora::stock::TfrmTstStockOut E04"}}) {
        SCOPED_TRACE(std::string(bill.program) + " " + bill.type);
        TfrmReport& report = OpenReport(bill.program);
        QueryAllDays(report);
        const int row = report.Grid()->FindRow(2, bill.type);
        ASSERT_GT(row, 0);
        QString opened;
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(window->metaObject()->className()) + " " + window->ProgramName();
                window->close();
            }
        });
        GoFrom(report, row);
        EXPECT_EQ(opened, QString(bill.window));
        m_window.reset();
    }
}

// A till sale has no program that opens it: its row shows the sale and its lines in the sale viewer, as the shop's
// reports show it.
TEST_F(StockReportsTest, ATillSalesMovementShowsTheSaleInTheSaleViewer)
{
    TfrmReport& report = OpenReport("E23");
    QueryAllDays(report);
    TqxGrid& grid = *report.Grid();
    const int row = grid.FindRow(2, "零售单");
    ASSERT_GT(row, 0) << "the sample chain's tills have sold";
    const QString number = grid.Cells(grid.ColumnIndex("billNo"), row).trimmed();
    QString opened;
    int lines = 0;
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(window->metaObject()->className()) + " " + window->windowTitle();
            if (auto* lower = window->findChild<TqxGrid*>("LowerGrid"))
                lines = lower->LastDataRow();
            window->close();
        }
    });
    GoFrom(report, row);
    EXPECT_EQ(opened.toStdString(), ("pellora::TfrmRetailDetails [ " + number + " ] - 销售单明细").toStdString());
    EXPECT_GT(lines, 0) << "the sale's lines";
}

} // namespace
} // namespace pellora
