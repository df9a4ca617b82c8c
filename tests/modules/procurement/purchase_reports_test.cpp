// The purchase reports over the sample chain: each window composes its call from its conditions, reads rows from the
// server, and leads from a row to the bill or the lines behind it; the price comparison titles its columns by the
// suppliers of its result.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/column.h"
#include "controls/grid/grid.h"
#include "modules/procurement/reports/purchase_reports.h"
#include "tests/modules/reports_fixture.h"
#include "tests/support/printers.h"

#include <QTimer>

namespace pellora {
namespace {

class PurchaseReportsTest : public ReportsTest {
protected:
    /// Opens the report for the user, logged in, with every day of the chain.
    TfrmReport& OpenReport(const QString& program, const QString& user = "Public")
    {
        TfrmReport& report = ReportsTest::OpenReport(program, user);
        report.PopTime().findChild<QAction*>("I1")->trigger();
        return report;
    }

    /// The call as the window composes it, with the user, the organisation and the dates written "%U", "%O", "%B"
    /// and "%E".
    QString Pattern(const TfrmReport& report) const
    {
        const auto quoted = [](const QString& text) { return "'" + text + "'"; };
        return report.ComposedCall()
            .replace(quoted(m_cache->UserID()), "%U")
            .replace(quoted(m_cache->OrgID()), "%O")
            .replace(quoted(Edit("dateStarted").text()), "%B", Qt::CaseSensitive)
            .replace(quoted(Edit("dateTo").text()), "%E");
    }

    void Query(TfrmReport& report)
    {
        QTest::mouseClick(&report.Button("spbQuery"), Qt::LeftButton);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    }

    /// Chooses an item of a value list, as its pop-up writes it.
    void Choose(const QString& field, const QString& text, int index)
    {
        Edit(field).setText(text);
        SetKeyHint(Edit(field), QString::number(index));
    }

    /// Runs the window's drill-down on the grid's row and returns the bill window it opened modally, as its class
    /// and program and the text of its editor "edt" + numberField; empty when none opened.
    static QString DrillToBill(TfrmReport& report, int row, const QString& numberField)
    {
        QString opened;
        // The bill may take a while to load before it waits modally: the timer looks until it does.
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            closer.stop();
            auto* number = modal->findChild<QLineEdit*>("edt" + numberField);
            const auto* bill = qobject_cast<TfrmBasic*>(modal);
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                opened = box->text() + " ";
            opened += QString::fromLatin1(modal->metaObject()->className()) + " " +
                      (bill != nullptr ? bill->ProgramName() : "?") + " " + (number != nullptr ? number->text() : "?");
            modal->close();
        });
        closer.start();
        TqxGrid& grid = *report.Grid();
        grid.FocusCellEdit(2, row);
        EXPECT_EQ(grid.Row(), row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        return opened;
    }
};

const QString kAttributesEmpty = QString(",''").repeated(8) + ",'0000'";

TEST_F(PurchaseReportsTest, EachReportComposesItsCallFromItsConditionsAndHasRowsOnTheSampleChain)
{
    struct Report {
        const char* program;
        const char* caption;
        QString call;
        /// Value lists chosen before the query: field, shown text, position.
        std::vector<std::tuple<QString, QString, int>> chosen = {};
        QString chosenCall = {};
        bool drills = true;
        bool charts = false;
    };
    const std::vector<Report> reports = {
        {"C06", "供应商采购汇总", "SPprSupplierProcurement %U,'',%O,%B,%E,'','0000'", {}, {}, true, true},
        {"C07",
         "供应商采购明细",
         "SPprSupplierProcurementDetails %U,'',%O,%B,%E,'','','所有单据',''" + QString(",''").repeated(3) +
             kAttributesEmpty,
         {{"billType", "采购退货单", 2}},
         "SPprSupplierProcurementDetails %U,'',%O,%B,%E,'','','采购退货单',''" + QString(",''").repeated(3) +
             kAttributesEmpty},
        {"C08",
         "货品采购汇总",
         "SPprProductProcurement %U,'',%O,%B,%E,''" + QString(",''").repeated(3) + kAttributesEmpty,
         {},
         {},
         true,
         true},
        {"C09", "货品采购明细",
         "SPprProductProcurementDetails %U,'',%O,%B,%E,'','','所有单据',''" + QString(",''").repeated(3) +
             kAttributesEmpty},
        {"C10",
         "采购单据查询",
         "SPprFormBrowse %U,'',%O,%B,%E,'','所有单据','','0000'",
         {{"billType", "付款单", 4}},
         "SPprFormBrowse %U,'',%O,%B,%E,'','付款单','','0000'"},
        {"C11",
         "采购订单执行情况",
         "SPprFormExecution %U,'',%O,%B,%E,'','','0'" + QString(",''").repeated(3) + kAttributesEmpty,
         {{"isStatus", "未完成", 2}},
         "SPprFormExecution %U,'',%O,%B,%E,'','','2'" + QString(",''").repeated(3) + kAttributesEmpty},
        {"C12", "采购到期未到货", "SPprProcurementDue %U,'',%O,%B,%E,'','','','0000'"},
        {"C13", "类别采购汇总", "SPprProductClass %U,'',%O,%B,%E,'','0000'", {}, {}, false, true},
        {"C14",
         "采购价格比较",
         "SPprPriceContrast %U,'',%O,%B,%E,'',''" + QString(",''").repeated(3) + kAttributesEmpty,
         {},
         {},
         false},
    };
    for (const Report& expected : reports) {
        SCOPED_TRACE(expected.program);
        TfrmReport& report = OpenReport(expected.program);
        EXPECT_TRUE(report.windowTitle().startsWith(expected.caption)) << report.windowTitle().toStdString();
        EXPECT_EQ(Edit("orgID").text(), m_cache->OrgName());
        EXPECT_EQ(report.Button("spbGo").isHidden(), !expected.drills);
        EXPECT_EQ(report.Button("spbGrphic").isHidden(), !expected.charts);
        EXPECT_EQ(Pattern(report), expected.call);
        for (const auto& [field, text, index] : expected.chosen)
            Choose(field, text, index);
        if (!expected.chosen.empty()) {
            EXPECT_EQ(Pattern(report), expected.chosenCall);
        }

        ASSERT_NO_FATAL_FAILURE(Query(report));
        EXPECT_GT(report.GetDataSet().RecordCount(), 0);
        TqxGrid& grid = *report.Grid();
        for (int row = 1; row <= report.GetDataSet().RecordCount(); ++row)
            ASSERT_FALSE(grid.Cells(1, row).isEmpty()) << row;
        if (QString(expected.program) == "C10" || QString(expected.program) == "C06")
            report.grab().save(QString(MODULE_SCREENS) + "/" + expected.program + ".png");
        m_window.reset();
    }
}

TEST_F(PurchaseReportsTest, ARowLeadsToItsBillByItsType)
{
    // The payments are windows of the account package.
    static QLibrary accounts(ACCOUNT_PACKAGE);
    ASSERT_TRUE(accounts.isLoaded() || accounts.load()) << accounts.errorString().toStdString();
    struct Drill {
        const char* program;
        /// What the row's type column holds, or empty for any row.
        QString type;
        QString numberColumn;
        QString numberField;
        QString opens;
    };
    for (const Drill& drill : std::vector<Drill>{
             {"C10", "付款单", "prOrderNo", "payingNo", "pellora::account::TfrmTacPaying I02"},
             {"C10", "采购退货单", "prOrderNo", "rejectNo", "pellora::TfrmTprRejects C05"},
             {"C11", "", "prOrderNo", "prOrderNo", "pellora::TfrmTprOrders C03"},
             {"C07", "采购收货单", "receivalNo", "receivalNo", "pellora::TfrmTprReceival C04"},
             {"C09", "采购退货单", "receivalNo", "rejectNo", "pellora::TfrmTprRejects C05"},
         }) {
        SCOPED_TRACE(drill.program + (" " + drill.type).toStdString());
        TfrmReport& report = OpenReport(drill.program);
        ASSERT_NO_FATAL_FAILURE(Query(report));
        TqxGrid& grid = *report.Grid();
        const int row = drill.type.isEmpty() ? 1 : grid.FindRow(2, drill.type);
        ASSERT_GT(row, 0);
        const QString number = grid.Cells(grid.ColumnIndex(drill.numberColumn), row);
        EXPECT_EQ(DrillToBill(report, row, drill.numberField), drill.opens + " " + number);
        m_window.reset();
    }
}

TEST_F(PurchaseReportsTest, ARowOfAProgramTheUserHoldsNoRightInSaysSoAndOpensNothing)
{
    static QLibrary accounts(ACCOUNT_PACKAGE);
    ASSERT_TRUE(accounts.isLoaded() || accounts.load()) << accounts.errorString().toStdString();
    // The buyer sees the payments among the purchase bills, but may not use the payments' program.
    TfrmReport& report = OpenReport("C10", "chenjing");
    ASSERT_FALSE(m_cache->ProgramCanUsed("I02"));
    ASSERT_NO_FATAL_FAILURE(Query(report));
    TqxGrid& grid = *report.Grid();
    const int payment = grid.FindRow(2, "付款单");
    ASSERT_GT(payment, 0);
    {
        MessageBoxAnswerer answers;
        grid.FocusCellEdit(2, payment);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(answers.Texts(), QStringList{"你没有执行此项操作的权限"}) << "once, as every missing right says";
        EXPECT_TRUE(report.findChildren<TfrmBasic*>().isEmpty()) << "and no window opens";
    }

    // A bill of a program the buyer keeps opens as before.
    const int purchaseReturn = grid.FindRow(2, "采购退货单");
    ASSERT_GT(purchaseReturn, 0);
    const QString number = grid.Cells(grid.ColumnIndex("prOrderNo"), purchaseReturn);
    EXPECT_EQ(DrillToBill(report, purchaseReturn, "rejectNo"), "pellora::TfrmTprRejects C05 " + number);
}

TEST_F(PurchaseReportsTest, ASummaryRowOpensItsLinesForTheSameConditionsWhichAddUpToIt)
{
    struct Drill {
        const char* program;
        const char* target;
        QString keyField;
    };
    for (const Drill& drill : std::vector<Drill>{{"C06", "C07", "supplierID"}, {"C08", "C09", "productID"}}) {
        SCOPED_TRACE(drill.program);
        TfrmReport& summary = OpenReport(drill.program);
        Edit("dateStarted").setText("2000-01-01");
        ASSERT_NO_FATAL_FAILURE(Query(summary));
        TqxGrid& grid = *summary.Grid();
        const QString key = grid.Cells(1, 1);
        ASSERT_FALSE(key.isEmpty());
        const Money total = summary.GetDataSet().Find(drill.keyField, key)->Amount("DTamount");

        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 3)).center());
        QApplication::processEvents();
        TfrmReport* details = nullptr;
        for (auto* each : m_main->findChildren<TfrmReport*>())
            if (each->ProgramName() == drill.target)
                details = each;
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->isVisible());
        const auto edit = [&](const QString& field) -> QLineEdit& {
            return *details->findChild<QLineEdit*>("edt" + field);
        };
        EXPECT_EQ(KeyHint(edit(drill.keyField)), key);
        EXPECT_EQ(edit("dateStarted").text(), "2000-01-01");
        EXPECT_EQ(edit("dateTo").text(), Edit("dateTo").text());
        EXPECT_EQ(KeyHint(edit("orgID")), m_cache->OrgID());
        ASSERT_TRUE(details->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        Money lines;
        for (const Row row : details->GetDataSet())
            lines = lines + row.Amount("DTamount");
        EXPECT_EQ(lines, total) << "the summary is the sum of its lines";
        details->close();
        m_window.reset();
    }
}

TEST_F(PurchaseReportsTest, ThePriceComparisonTitlesItsColumnsBySupplierAndShowsEachStyleAndColourOnce)
{
    TfrmReport& report = OpenReport("C14");
    const TqxGrid& grid = *report.Grid();
    // Before the first query: one column for each kind of price.
    ASSERT_EQ(grid.ColCount(), 8);
    EXPECT_TRUE(grid.UseMutiTitle());
    EXPECT_EQ(grid.Columns(5)->Title(), "供应商|最高价");
    EXPECT_EQ(grid.Columns(7)->Title(), "供应商|平均价");

    ASSERT_NO_FATAL_FAILURE(Query(report));
    const DataSet& result = report.GetDataSet();
    QStringList numbers;
    for (const Field& field : result.Fields())
        if (field.name.startsWith("priceMax"))
            numbers << field.name.mid(8);
    ASSERT_GE(numbers.size(), 2) << "the sample chain buys from several suppliers";

    // Every supplier's three columns stand under its short name, the first supplier's as well, and whatever filter
    // the cached suppliers have: the filter stays as it was.
    DataSet& suppliers = *m_cache->DataSets("TprSuppliers");
    const DataSet all = suppliers.Unfiltered();
    for (const QString& filter : {QString(), "supplierNo<>" + QuotedStr(numbers.first())}) {
        SCOPED_TRACE(filter.toStdString());
        suppliers.SetFilter(filter);
        report.FillGrid();
        EXPECT_EQ(suppliers.FilterText(), filter);
        const TqxGrid& rows = *report.Grid();
        ASSERT_EQ(rows.ColCount(), 5 + 3 * numbers.size());
        for (qsizetype s = 0; s < numbers.size(); ++s) {
            const std::optional<Row> supplier = all.Find("supplierNo", numbers[s]);
            ASSERT_TRUE(supplier) << numbers[s].toStdString();
            const int first = 5 + 3 * int(s);
            EXPECT_EQ(rows.Columns(first)->FieldName(), "priceMax" + numbers[s]);
            for (const auto& [offset, kind] :
                 {std::pair{0, "最高价"}, std::pair{1, "最低价"}, std::pair{2, "平均价"}}) {
                EXPECT_EQ(rows.Columns(first + offset)->Title(),
                          supplier->Text("supplierNameBrief").trimmed() + "|" + kind)
                    << numbers[s].toStdString();
            }
        }
    }
    suppliers.SetFilter({});
    TqxGrid& rows = *report.Grid();

    // A style shows on its first row, and a colour on its first row within its style.
    int blankedStyles = 0;
    for (int row = 1; row <= result.RecordCount(); ++row) {
        const QString style = result.At(row - 1).Text("styleNo");
        const bool sameStyle = row > 1 && style == result.At(row - 2).Text("styleNo");
        const bool sameColour =
            sameStyle && result.At(row - 1).Text("colorName") == result.At(row - 2).Text("colorName");
        EXPECT_EQ(rows.Cells(2, row), sameStyle ? QString() : style) << row;
        EXPECT_EQ(rows.Cells(3, row).isEmpty(), sameColour) << row;
        blankedStyles += sameStyle;
    }
    EXPECT_GT(blankedStyles, 0) << "the sample chain has styles in several colours and sizes";
    report.grab().save(QString(MODULE_SCREENS) + "/C14.png");
}

} // namespace
} // namespace pellora
