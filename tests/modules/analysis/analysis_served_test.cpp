// The analyses against their procedures on the sample chain's books, on either database: whatever the grouping, the
// grand total is the same, and the stock is what the warehouse holds.

#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "platform/values/money.h"
#include "shell/main/main_window.h"
#include "shell/query/report_spec.h"
#include "tests/shell/bill/bill_chain.h"

#include <QLibrary>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace pellora {
namespace {

using testing::ChainDatabase;

// Each test connects to the database given by its parameter and opens the report through the main
// window. Totals are read from the grid as text and brought to whole numbers, so that figures from
// both databases can be compared with each other and with the stock table.
class ServedAnalysisTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        // Static, so the library object outlives this function; the check for isLoaded avoids a
        // second load. The package has to be in the process before a test asks the main window for
        // one of its reports.
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), true)); }
    // The report goes before the main window that created it, and both go while the cache they
    // were given still exists.
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// The report as the factory opens it for the user, who has logged in, shown and active.
    TfrmReport& Open(const QString& program, const QString& user = "Public")
    {
        m_cache->SetUserName(user);
        // No login window runs here, so the user's log record is written by hand. It comes before
        // the windows are created.
        EXPECT_TRUE(m_cache->ExeSql(ComposeSql(
            " Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),%AspID%,%UserName%,'pc')",
            {{"AspID", m_cache->AspID()}, {"UserName", user}})))
            << m_cache->LastError().toStdString();
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor(program);
        auto* report = qobject_cast<TfrmReport*>(m_window.get());
        // A function that returns a reference can't leave through a fatal assertion, so a missing
        // report, or a window of another kind, ends the test by an exception.
        if (report == nullptr)
            throw std::runtime_error("no report for " + program.toStdString());
        report->show();
        report->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(report));
        return *report;
    }

    // Taken from the window and not from a list in the test, so a grouping added to the panel is
    // covered as well.
    QList<QRadioButton*> GroupButtons() const
    {
        return m_window->findChild<QWidget*>("GroupBy")->findChildren<QRadioButton*>();
    }
    void Choose(const QString& field, int index) const
    {
        auto* edit = m_window->findChild<QLineEdit*>("edt" + field);
        ASSERT_NE(edit, nullptr);
        edit->setText(m_window->ItemString(*edit, index));
        // The text alone is what the user sees; the key hint holds the item's index, and both are
        // set as a pair.
        SetKeyHint(*edit, QString::number(index));
    }
    // Clicks the real button, so the call is composed by the window and run on the server. The
    // fatal assertion only ends this function, hence the check that callers put around it.
    void Query(TfrmReport& report) const
    {
        QTest::mouseClick(&report.Button("spbQuery"), Qt::LeftButton);
        ASSERT_TRUE(report.GetDataSet().IsOpen()) << m_cache->LastError().toStdString();
    }
    /// The grid's total of the column of the field, as a whole number.
    static QString GridTotal(const TfrmReport& report, const QString& field)
    {
        const TqxGrid& grid = *report.Grid();
        const int col = grid.ColumnIndex(field);
        EXPECT_GT(col, 0) << field.toStdString();
        // A column that isn't found gives an empty string, which differs from every total, since
        // even an empty cell is read as "0".
        return col > 0 ? WholeText(grid.Cells(col, grid.SumRow())) : QString();
    }
    QString QueriedTotal(TfrmReport& report, const QString& field) const
    {
        Query(report);
        return GridTotal(report, field);
    }
    // Removes the thousands separators and the decimals: "1,234.0000" becomes "1234". Text that is
    // no amount becomes "0".
    static QString WholeText(QString text)
    {
        text.remove(u',');
        return QString::number(Money::Parse(text.trimmed()).value_or(Money()).Whole());
    }
    // The expected figure comes straight from the stock table, past the reports' procedures. It
    // needs the cache's warehouse, so the tests call it after Open has set the user.
    QString Stock() const
    {
        return WholeText(m_cache->GetValue(
            ComposeSql("Select sum(qty) From TstInventory Where warehouseID=%W%", {{"W", m_cache->WareHouseID()}})));
    }
    void Grab(const QString& name) const
    {
        // The database is part of the file name, so the two runs of a test don't overwrite each
        // other's picture.
        m_window->grab().save(QString(MODULE_SCREENS) + '/' + name + "-" +
                              (GetParam() == ChainDatabase::Sqlite ? "sqlite" : "postgres") + ".png");
    }

    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

TEST_P(ServedAnalysisTest, EveryStockGroupingGivesTheWarehousesStock)
{
    TfrmReport& report = Open("J02", "liwei");
    const QString stock = Stock();
    // If the warehouse were empty, reports that return nothing would pass the comparisons below.
    ASSERT_NE(stock, "0");
    for (QRadioButton* button : GroupButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        EXPECT_EQ(QueriedTotal(report, "qty"), stock);
        EXPECT_GT(report.GetDataSet().RecordCount(), 0);
        if (button->objectName() == "radByStyle")
            Grab("J02-served");
    }
}

// The sum of the row totals, in the last column but one, must equal the stock. A size left out of
// the columns would make it smaller.
TEST_P(ServedAnalysisTest, TheDistributionTotalsTheWarehousesStock)
{
    TfrmReport& report = Open("J03", "liwei");
    ASSERT_NO_FATAL_FAILURE(Query(report));
    const TqxGrid& grid = *report.Grid();
    EXPECT_EQ(WholeText(grid.Cells(grid.ColCount() - 2, grid.SumRow())), Stock());
    Grab("J03-served");
}

TEST_P(ServedAnalysisTest, EveryInOutGroupingClosesWithTheSameQuantity)
{
    TfrmReport& report = Open("J01");
    report.PopTime().findChild<QAction*>("I1")->trigger();
    QString closing;
    for (QRadioButton* button : GroupButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        const QString total = QueriedTotal(report, "qtyEnd");
        // The first grouping sets the figure that the others must match, so the test needs no
        // fixed number from the sample data.
        if (closing.isEmpty())
            closing = total;
        EXPECT_EQ(total, closing);
    }
    EXPECT_NE(closing, "0");
    Grab("J01-served");
}

TEST_P(ServedAnalysisTest, EverySaleGroupingSellsTheSameQuantity)
{
    TfrmReport& report = Open("J04");
    report.PopTime().findChild<QAction*>("A7")->trigger();
    Choose("cstType", 2);
    Choose("cstDate", 2);
    QString sold;
    // Runs through all fourteen items, 0 to 13, on one window. The quantity's column is taken from
    // the chart's value field, which must therefore be set for each grouping.
    for (int grouping = 0; grouping <= 13; ++grouping) {
        SCOPED_TRACE(grouping);
        Choose("cstGroupBy", grouping);
        ASSERT_NO_FATAL_FAILURE(Query(report));
        ASSERT_FALSE(report.YField().isEmpty());
        const QString total = GridTotal(report, report.YField());
        if (sold.isEmpty())
            sold = total;
        EXPECT_EQ(total, sold);
    }
    // Equal totals of zero would prove nothing, so something must have been sold in the chosen
    // period.
    EXPECT_NE(sold, "0");
    Grab("J04-served");
}

TEST_P(ServedAnalysisTest, EveryPurchaseSaleGroupingBuysAndSellsTheSame)
{
    TfrmReport& report = Open("J05");
    report.PopTime().findChild<QAction*>("I1")->trigger();
    QString bought, sold;
    for (QRadioButton* button : GroupButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        ASSERT_NO_FATAL_FAILURE(Query(report));
        const QString purchases = GridTotal(report, "qtyProcurement");
        const QString sales = GridTotal(report, "qtySale");
        // Both figures are kept on the first pass, so that purchases and sales are later compared
        // with the same grouping.
        if (bought.isEmpty()) {
            bought = purchases;
            sold = sales;
        }
        EXPECT_EQ(purchases, bought);
        EXPECT_EQ(sales, sold);
        // The remainder column is found by its place at the end, as the number of columns before
        // it varies with the grouping.
        EXPECT_EQ(report.Grid()->Columns(report.Grid()->ColCount() - 1)->Title(), "仓库");
    }
    EXPECT_NE(bought, "0");
    Grab("J05-served");
}

// Runs every test of the class once on each database, with the database's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, ServedAnalysisTest,
                         ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres), testing::ChainDatabaseName);

} // namespace
} // namespace pellora
