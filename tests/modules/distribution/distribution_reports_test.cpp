// The distribution reports over the sample chain: each opens with its conditions and defaults, composes its call from
// them, reads the server's rows, and leads from a row to its bill.

#include "controls/editors/radio_group.h"
#include "controls/grid/grid.h"
#include "tests/modules/reports_fixture.h"
#include "tests/support/printers.h"

#include <QRadioButton>
#include <QTimer>

#include <vector>

namespace pellora {
namespace {

// Drives the distribution report windows, programs G10 to G16, against the server's sample chain.
// One test compares the call each window composes on opening with an expected template and then
// runs the query; another clicks radio buttons and reads the resulting parameters without
// querying. The last one queries, focuses a row and presses the window's button to reach the bill
// behind it. The cases are tables walked in a loop, so a fatal assertion in one program also skips
// the programs after it.
class DistributionReportsTest : public ReportsTest {
protected:
};

struct Opening {
    const char* program;
    const char* caption;
    /// The call as the window composes it on opening: "%1" the user, "%2" the user's organisation, "%3" and "%4" the
    /// period's days.
    const char* call;
};

TEST_F(DistributionReportsTest, EveryReportOpensWithItsDefaultsAndReadsTheSampleChain)
{
    const std::vector<Opening> cases{
        {"G10", "要货申请查询", "SPdsComplementDetails '%1','','%2','%3','%4','','','0','0000'"},
        {"G11", "配送计划查询", "SPdsDistributionDetails '%1','','','%3','%4','','','0000'"},
        {"G12", "配送计划执行情况", "SPdsDistributionStatus '%1','%3','%4','','','0','0000'"},
        {"G13", "配送发货查询", "SPdsDeliveryDetails '%1','','%2','%3','%4','','','0000'"},
        {"G14", "在途货品", "SPdsOnTheWays '%1','%3','%4','','','%2','','0','0','0000'"},
        {"G15", "退货申请查询", "SPdsRejectDetails '%1','','%2','%3','%4','','','0','0000'"},
        {"G16", "退货发货查询", "SPdsRejectDeliveryDetails '%1','%3','%4','','','%2','','0','0000'"},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.program);
        TfrmReport& report = OpenReport(c.program);
        EXPECT_TRUE(report.windowTitle().startsWith(c.caption)) << report.windowTitle().toStdString();
        EXPECT_TRUE(report.Button("spbGrphic").isHidden());
        EXPECT_FALSE(report.Button("spbGo").isHidden());
        // The user, the organisation and the two dates come from the cache and the window's own
        // date fields, so the expected call holds on whatever day the test runs. A template
        // without a placeholder, such as G12 without "%2", is left unchanged by that replacement.
        const QString expected = QString(c.call)
                                     .replace("%1", m_cache->UserID())
                                     .replace("%2", m_cache->OrgID())
                                     .replace("%3", Edit("dateStarted").text())
                                     .replace("%4", Edit("dateTo").text());
        EXPECT_EQ(report.ComposedCall().toStdString(), expected.toStdString());
        // The titles show before the first query.
        EXPECT_EQ(report.Grid()->ColCount(), int(report.Spec().columns.size()) + 1);

        QueryAll(report);
        // Fatal, because the record count and the cell below mean nothing unless the query opened
        // the data set.
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        EXPECT_GT(report.GetDataSet().RecordCount(), 0) << "the sample chain has such bills";
        EXPECT_FALSE(report.Grid()->Cells(1, 1).isEmpty());
        if (QString(c.program) == "G12" || QString(c.program) == "G14")
            report.grab().save(QString(MODULE_SCREENS) + "/" + c.program + ".png");
    }
}

TEST_F(DistributionReportsTest, TheRadioGroupsPassTheChosenItemsPosition)
{
    // The group and the parameter are kept apart because their names can differ: G12 clicks
    // "radisStatus" but reads "isBreakup".
    struct Case {
        const char* program;
        const char* group;
        const char* parameter;
    };
    // The plan lines' group is named after the status and fills "@isBreakup".
    for (const Case& c : std::vector<Case>{{"G10", "isCheck", "isCheck"},
                                           {"G12", "isStatus", "isBreakup"},
                                           {"G14", "isProlepsis", "isProlepsis"},
                                           {"G14", "isqtyWay", "isqtyWay"},
                                           {"G16", "isStatus", "isStatus"}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.group);
        TfrmReport& report = OpenReport(c.program);
        auto& group = Child<TqxRadioGroup>(QString("rad") + c.group);
        EXPECT_EQ(report.ParameterValue(c.parameter), "0") << "a group opens on 全显";
        // Position 0 is already chosen on opening, so going to 2 and then to 1 makes each click a
        // real change: the parameter must read "2", then "1".
        for (const int item : {2, 1}) {
            QTest::mouseClick(group.Button(item), Qt::LeftButton);
            EXPECT_EQ(report.ParameterValue(c.parameter), QString::number(item));
        }
    }
}

TEST_F(DistributionReportsTest, ARowOpensItsBill)
{
    struct Case {
        const char* program;
        /// The bill's program, and its field that shows the bill's number.
        const char* opens;
        const char* numberField;
    };
    for (const Case& c : std::vector<Case>{{"G10", "G01", "complementNo"},
                                           {"G11", "G03", "distributionNo"},
                                           {"G12", "G03", "distributionNo"},
                                           {"G13", "G04", "deliveryNo"},
                                           {"G14", "G04", "deliveryNo"},
                                           {"G15", "G06", "rejectNo"},
                                           {"G16", "G08", "rejectDeliveryNo"}}) {
        SCOPED_TRACE(c.program);
        TfrmReport& report = OpenReport(c.program);
        QueryAll(report);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        TqxGrid& grid = *report.Grid();
        ASSERT_GT(report.GetDataSet().RecordCount(), 0);
        // The second row is preferred, so that a window which opened the first bill regardless of
        // the focused row would fail. With five records row 2 is used, with a single record row 1.
        const int row = report.GetDataSet().RecordCount() > 1 ? 2 : 1;
        // Column 3 holds the bill's number in all seven reports; it is read before the click, to
        // be compared with what the bill shows.
        const QString number = grid.Cells(3, row);
        QString opened, shown;
        // Queued before the click, because the bill opens modally and the click does not return
        // until it closes; the timer fires inside the bill's own event loop. If no such window is
        // active by then, both strings stay empty and the comparison with the expected program
        // fails.
        QTimer::singleShot(0, [&] {
            if (auto* bill = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget())) {
                opened = bill->ProgramName();
                if (auto* edit = bill->findChild<QLineEdit*>(QString("edt") + c.numberField))
                    shown = edit->text();
                // Ends the modal loop, which lets the click below return.
                bill->close();
            }
        });
        grid.FocusCellEdit(3, row);
        // The bill is expected for the focused row, so the test stops here if the focus did not
        // reach it.
        ASSERT_EQ(grid.Row(), row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(shown, number) << "the bill of the row";
    }
}

} // namespace
} // namespace pellora
