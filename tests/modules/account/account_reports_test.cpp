// The money reports over the sample chain: each opens with its conditions, composes its call from them and reads the
// server's rows; a balance leads to its movements for the same days, run at once, and a movement to its bill; the
// customer statement shows each customer's figures once.

#include "controls/grid/grid.h"
#include "tests/modules/reports_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QTimer>

#include <vector>

namespace pellora {
namespace {

// These tests drive the money reports through their windows and compare what the grid shows with
// the rows the server returned. A test opens a report by its program number, sets conditions in
// its "edt" fields, queries, and then reads both the grid and the DataSet. Grid rows and columns
// count from 1 while DataSet rows count from 0, so grid row n is At(n - 1). Bills open modally and
// would block the click that opens them, so Opened() queues their closing before it clicks.
class AccountReportsTest : public ReportsTest {
protected:
    /// The sale package too, whose deliveries and returns the reports open.
    static void SetUpTestSuite()
    {
        // GoogleTest calls the SetUpTestSuite of the most derived fixture alone, so the base's
        // set-up has to be called by name; without this line the chain that the reports read would
        // not be prepared.
        PartnersTest::SetUpTestSuite();
        // The package is looked for in the folder of MODULE_PACKAGE. The library object is static,
        // so when the suite is set up again in one process isLoaded() is already true and load()
        // is skipped.
        static QLibrary sale(QFileInfo(MODULE_PACKAGE).dir().filePath("qxSale.bpl"));
        ASSERT_TRUE(sale.isLoaded() || sale.load()) << sale.errorString().toStdString();
    }

    /// The class and program of the bill that the report's go button opens on the row, modally; empty for none.
    static QString Opened(TfrmReport& report, int row, int column = 2)
    {
        QString opened;
        // The timer is queued before the click because a modal window runs an event loop of its
        // own and the click does not return until that window closes. The zero timer fires inside
        // that loop, where the active modal widget is the bill or the message just opened.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // A message box is reported with its text behind "message: ", so a refusal fails the
            // caller's comparison and the reason stands in the test's output.
            if (auto* bill = qobject_cast<TfrmBasic*>(modal))
                opened = QString::fromLatin1(bill->metaObject()->className()) + " " + bill->ProgramName();
            else if (auto* box = qobject_cast<QMessageBox*>(modal))
                opened = "message: " + box->text();
            // A modal window of another kind is closed too, or the click would never come back;
            // the result then stays empty.
            if (modal)
                modal->close();
        });
        TqxGrid& grid = *report.Grid();
        grid.FocusCellEdit(column, row);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_EQ(grid.Row(), row);
        QTest::mouseClick(&report.Button("spbGo"), Qt::LeftButton);
        return opened;
    }
};

/// A money report's call as the window fills it as it opens: the user and the window's days, then `rest`.
QString Head(const TfrmCache& cache, const TfrmReport& report, const QString& procedure, const QString& rest)
{
    // The days are read from the window's own fields, so the expected call follows whatever period
    // the report opens with.
    const auto text = [&](const QString& field) { return report.findChild<QLineEdit*>("edt" + field)->text(); };
    // With "SPacSaleRG" and the rest "'','0000'" this gives SPacSaleRG
    // 'user','from','to','','0000'. The rest brings its own quotes. All five values are filled in
    // by one arg call, so a percent sign inside one of them is not taken for a placeholder.
    return QString("%1 '%2','%3','%4',%5").arg(procedure, cache.UserID(), text("dateStarted"), text("dateTo"), rest);
}

TEST_F(AccountReportsTest, EveryReportOpensWithItsConditionsAndReadsTheSampleChain)
{
    struct Case {
        const char* program;
        const char* caption;
        const char* procedure;
        // The parameters after the two dates, already quoted, as they stand while the user has
        // typed nothing.
        QString rest;
        bool chart;
        bool drillDown;
    };
    const std::vector<Case> cases{
        {"I07", "应收款汇总", "SPacSaleRG", "'','0000'", true, true},
        {"I08", "应收款明细", "SPacSaleRGDetails", "'','所有单据','','0000'", false, true},
        {"I09", "应付款汇总", "SPacProcurementPP", "'','0000'", true, true},
        {"I10", "应付款明细", "SPacProcurementPPDetails", "'','所有单据','','0000'", false, true},
        {"I11", "银行帐户汇总", "SPacGatheringPaying", "'','0000'", true, true},
        {"I12", "银行帐户明细", "SPacGatheringPayingDetails", "'','所有单据','','0000'", false, true},
        {"I13", "银行日记帐", "SPacBankAccountDaily", "'','','','所有单据','','0000'", false, true},
        {"I14", "未收款发货单", "SPacUngathered", "'','','0000'", false, true},
        // The statement sets no chart columns, yet keeps its chart button.
        {"I15", "客户对帐单", "SPacCustomerAccountDetails ", "'','0000'", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TfrmReport& report = OpenReport(c.program);
        EXPECT_TRUE(report.windowTitle().startsWith(c.caption)) << report.windowTitle().toStdString();
        EXPECT_EQ(report.Button("spbGrphic").isHidden(), !c.chart);
        EXPECT_EQ(report.Button("spbGo").isHidden(), !c.drillDown);
        EXPECT_EQ(report.findChild<QLineEdit*>("edtorgID"), nullptr) << "the money reports have no organisation";
        // The comparison is exact to the blank: the statement's procedure is listed with a
        // trailing space and Head adds its own, so its call has two before the user.
        EXPECT_EQ(report.ComposedCall().toStdString(), Head(*m_cache, report, c.procedure, c.rest).toStdString());
        // Every report but the statement shows its titles before the first query.
        const bool statement = QString(c.program) == "I15";
        // The report's columns start at grid column 1, so n columns make a ColCount of n + 1. The
        // statement has none of its own until it is queried, which leaves 1.
        EXPECT_EQ(report.Grid()->ColCount(), statement ? 1 : int(report.Spec().columns.size()) + 1);

        QueryAll(report);
        // Asserted before the rows are read, so that a query the server refused fails here with
        // the server's error.
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        EXPECT_GT(report.GetDataSet().RecordCount(), 0);
        EXPECT_EQ(report.Grid()->ColCount(), int(report.Spec().columns.size()) + 1);
        EXPECT_FALSE(report.Grid()->Cells(1, 1).isEmpty());
        if (QString(c.program) == "I13" || statement)
            report.grab().save(QString(MODULE_SCREENS) + "/" + c.program + ".png");
        report.close();
    }
}

TEST_F(AccountReportsTest, TheConditionsGoIntoTheirParameters)
{
    TfrmReport& journal = OpenReport("I13");
    // The keys come straight from the database, the first of each table by number, so that the
    // test does not depend on fixed keys in the sample chain.
    const QString customer = Value("Select Top 1 customerID From TslCustomers Order By customerNo", {});
    const QString supplier = Value("Select Top 1 supplierID From TprSuppliers Order By supplierNo", {});
    const QString account = Value("Select Top 1 accountID From TbsBankAccounts Order By accountNo", {});
    // The key goes behind the field without any text being typed; the composed call must carry
    // that key. The three keys come from different tables, so parameters put in the wrong order
    // would show.
    SetKeyHint(Edit("customerID"), customer);
    SetKeyHint(Edit("supplierID"), supplier);
    SetKeyHint(Edit("accountID"), account);
    Type("billNo", "BK");
    EXPECT_EQ(journal.ComposedCall(),
              Head(*m_cache, journal, "SPacBankAccountDaily",
                   QString("'%1','%2','%3','所有单据','BK','0000'").arg(customer, supplier, account)));
    journal.close();

    // A bill number typed into the unpaid deliveries restricts them to that bill.
    auto& unpaid = Queried("I14");
    ASSERT_TRUE(unpaid.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    // With one delivery alone, a condition that restricts nothing would pass as well.
    ASSERT_GT(unpaid.GetDataSet().RecordCount(), 1);
    const QString number = unpaid.GetDataSet().At(0).Text("BillNo").trimmed();
    Type("billNo", number);
    EXPECT_EQ(unpaid.ParameterValue("billNo"), number);
    QTest::mouseClick(&unpaid.Button("spbQuery"), Qt::LeftButton);
    ASSERT_TRUE(unpaid.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    ASSERT_GT(unpaid.GetDataSet().RecordCount(), 0);
    for (const Row row : unpaid.GetDataSet())
        EXPECT_TRUE(row.Text("BillNo").contains(number, Qt::CaseInsensitive)) << row.Text("BillNo").toStdString();
}

TEST_F(AccountReportsTest, ABalanceLeadsToItsMovementsRunAtOnce)
{
    struct Case {
        const char* from;
        const char* to;
        const char* keyField;
    };
    for (const Case& c :
         std::vector<Case>{{"I11", "I12", "accountID"}, {"I09", "I10", "supplierID"}, {"I07", "I08", "customerID"}}) {
        SCOPED_TRACE(c.from);
        auto& summary = Queried(c.from);
        ASSERT_TRUE(summary.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        ASSERT_GT(summary.GetDataSet().RecordCount(), 0);
        TqxGrid& grid = *summary.Grid();
        const QString key = grid.Cells(1, 1);
        // The balance is looked up in the DataSet by the key in grid column 1, so it is compared
        // later as an amount's own text and not in the grid's formatting.
        const QString close = summary.GetDataSet().Find(c.keyField, key)->Amount("amountClose").Text();

        // The model counts from 0, so index (0, 2) is grid row 1, column 3.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
        QApplication::processEvents();
        // findChild gives back a single report, so one left under the main window from an earlier
        // case could be found in place of this one; the program number is checked next, and both
        // windows are closed at the end of each case.
        auto* details = m_main->findChild<TfrmReport*>();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->ProgramName(), c.to);
        EXPECT_TRUE(details->isVisible());
        auto edit = [&](const QString& field) -> QLineEdit& { return *details->findChild<QLineEdit*>("edt" + field); };
        EXPECT_EQ(KeyHint(edit(c.keyField)), key);
        // The lower-case edit reads the details window, while Edit reads the summary that the test
        // opened.
        EXPECT_EQ(edit("dateStarted").text(), Edit("dateStarted").text());
        EXPECT_EQ(edit("dateTo").text(), Edit("dateTo").text());
        ASSERT_TRUE(details->GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        ASSERT_GT(details->GetDataSet().RecordCount(), 0);
        // The running balance of the movements ends at the summary's closing balance.
        EXPECT_EQ(details->GetDataSet().At(details->GetDataSet().RecordCount() - 1).Amount("amountClose").Text(),
                  close);
        if (QString(c.to) == "I12")
            details->grab().save(QString(MODULE_SCREENS) + "/I12.png");
        details->close();
        summary.close();
    }
}

TEST_F(AccountReportsTest, AMovementOpensItsBill)
{
    struct Case {
        const char* program;
        // The grid column that holds the bill's type, counted from 1; it is unused when billType
        // is null, and the first row is taken.
        int typeColumn;
        const char* billType;
        const char* opens;
    };
    for (const Case& c : std::vector<Case>{
             {"I13", 3, "其它收入单", "TfrmTacOtherGathering I05"},
             {"I12", 2, "其它收入单", "TfrmTacOtherGathering I05"},
             {"I13", 3, "费用支出单", "TfrmTacOtherPaying I04"},
             {"I12", 2, "收款单", "TfrmTacGathering I03"},
             {"I08", 2, "销售发货单", "TfrmTslDelivery D06"},
             {"I10", 2, "付款单", "TfrmTacPaying I02"},
             {"I14", 0, nullptr, "TfrmTslDelivery D06"},
         }) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.billType ? c.billType : ""));
        auto& report = Queried(c.program);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
        const int row = c.billType ? report.Grid()->FindRow(c.typeColumn, c.billType) : 1;
        ASSERT_GT(row, 0) << "the sample chain has such a bill";
        const QString opened = Opened(report, row);
        // className() puts any namespace before the class, so the end alone is compared. An empty
        // result, when nothing opened, fails here too.
        EXPECT_TRUE(opened.endsWith(c.opens)) << opened.toStdString();
        report.close();
    }
}

TEST_F(AccountReportsTest, TheStatementShowsEachCustomersFiguresOnce)
{
    auto& statement = Queried("I15");
    ASSERT_TRUE(statement.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    TqxGrid& grid = *statement.Grid();
    const auto column = [&](const QString& field) {
        const std::vector<ReportColumn>& columns = statement.Spec().columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].field == field)
                return int(i) + 1;
        return -1;
    };
    // Fields shown on a customer's first row alone; those in the next list are shown on the last
    // row alone.
    const QList<int> first{column("customerNameBrief"), column("amountOwedBegin")};
    const QList<int> last{column("totalReceived"), column("totalRejected"), column("amountGatheredThis"),
                          column("amountOwedThis")};
    const DataSet& rows = statement.GetDataSet();
    const int count = rows.RecordCount();
    ASSERT_GT(count, 0);
    int customersOfSeveralBrands = 0;
    Money owed;
    for (int row = 1; row <= count; ++row) {
        const QString key = grid.Cells(1, row);
        // Rows of one customer stand together. For customers A, A, B, row 1 opens, row 2 closes
        // and row 3 does both; the counter then ends at 1, for A.
        const bool opens = row == 1 || grid.Cells(1, row - 1) != key;
        const bool closes = row == count || grid.Cells(1, row + 1) != key;
        customersOfSeveralBrands += opens && !closes;
        const Row server = rows.At(row - 1);
        for (const int col : first)
            EXPECT_EQ(grid.Cells(col, row).isEmpty(), !opens) << row << " " << col;
        for (const int col : last)
            EXPECT_EQ(grid.Cells(col, row).isEmpty(), !closes) << row << " " << col;
        // Every row keeps its brand's own figures.
        EXPECT_FALSE(grid.Cells(column("amountReceived"), row).isEmpty() && !server.Amount("amountReceived").IsZero());
        if (closes)
            owed += server.Amount("amountOwedThis");
    }
    EXPECT_GT(customersOfSeveralBrands, 0) << "the sample chain sells several brands to a customer";
    // The totals row adds each customer's balance once.
    EXPECT_EQ(Money::Parse(QString(grid.Cells(column("amountOwedThis"), grid.SumRow())).remove(',')), owed);

    // The goods returned stand beside the goods received under a title of their own, query after query; the
    // dictionary keeps its caption for the other table's field of that name.
    QTest::mouseClick(&statement.Button("spbQuery"), Qt::LeftButton);
    const TqxGrid& again = *statement.Grid();
    EXPECT_EQ(again.Columns(column("amountReceived"))->Title(), "收货金额");
    EXPECT_EQ(again.Columns(column("amountRejected"))->Title(), "退货金额");
    EXPECT_EQ(m_cache->GetFieldDesc("amountRejected"), "冲销金额");
    statement.grab().save(QString(MODULE_SCREENS) + "/I15.png");
}

} // namespace
} // namespace pellora
