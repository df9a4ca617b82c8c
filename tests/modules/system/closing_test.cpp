// The monthly closing through its real window against the real server with the sample chain: the guard against
// negative stock, the question, the bills that hold it up and open from its list, and a closing that moves the period
// that the client shows.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "shell/closing/blocking_bills.h"

#include <QFileInfo>
#include <QLabel>

namespace pellora {
namespace {

class MonthlyClosingWindow : public PartnersTest {
protected:
    static void SetUpTestSuite()
    {
        PartnersTest::SetUpTestSuite();
        // The list opens receipts of goods in the procurement package, which the program loads with the others.
        static QLibrary procurement(QFileInfo(MODULE_PACKAGE).dir().filePath("qxProcurement.bpl"));
        ASSERT_TRUE(procurement.isLoaded() || procurement.load()) << procurement.errorString().toStdString();
    }

    /// The closing as the main window's factory opens it for the user, shown: its questions are asked as it shows.
    TfrmBasic& OpenClosing(const QString& user = "Public")
    {
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        Status().setText(m_main->StatusText());
        m_window = m_main->CreateEditor("L04");
        if (!m_window)
            throw std::runtime_error("no closing window");
        m_window->show();
        QTest::qWait(50);
        return *m_window;
    }
    QLabel& Status() const { return *m_main->findChild<QLabel*>("pnlStatus"); }
    BlockingBills& Bills() const { return Child<BlockingBills>({}); }

    /// The first day of the month that a closing closes now.
    QDate OpenMonth() { return m_cache->GetConfig().ClosingDate.date().addDays(1); }
    void Execute(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(pattern, arguments))) << m_cache->LastError().toStdString();
    }

    void SetClosingDate(int year, int month, int day)
    {
        DataSet& configuration = *m_cache->DataSets("TssConfiguration");
        configuration.First();
        configuration.Edit();
        configuration.Set("ClosingYear", qint64(year - 2000));
        configuration.Set("ClosingMonth", qint64(month));
        configuration.Set("ClosingDay", qint64(day));
        configuration.Post();
        configuration.MergeChangeLog();
    }
};

TEST_F(MonthlyClosingWindow, NegativeStockRefusesBeforeAnyQuestion)
{
    m_cache->SetUserName("Public");
    const QString warehouse = m_cache->WareHouseID();
    ASSERT_FALSE(warehouse.isEmpty());
    ASSERT_TRUE(m_cache->GetConfig().negativeStock);
    // One product of the warehouse goes below zero, which the chain allows once its stock check is off.
    const QString product =
        Value("Select Top 1 productID From TstInventory Where wareHouseID=%W% And Qty > 0", {{"W", warehouse}});
    const QString qty = Value("Select Qty From TstInventory Where wareHouseID=%W% And productID=%P%",
                              {{"W", warehouse}, {"P", product}});
    ASSERT_FALSE(product.isEmpty());
    const QString key = "{C105ED00-0000-4000-8000-000000000001}";
    Execute("Update TssConfiguration Set ZeroStock=0 Where aspID=%A%", {{"A", m_cache->AspID()}});
    Execute("Insert Into TstStockOut (soID,aspID,soNo,dateOut,warehouseID) Values (%K%,%A%,'OUT-1',getDate(),%W%)",
            {{"K", key}, {"A", m_cache->AspID()}, {"W", warehouse}});
    Execute("Insert Into TstStockOutDetails (soID,itemNo,productID,qtyOut) Values (%K%,'0001',%P%,%Q%)",
            {{"K", key}, {"P", product}, {"Q", QString::number(qty.toLongLong() + 1)}});
    Execute("Update TstStockOut Set status='C' Where soID=%K%", {{"K", key}});

    {
        MessageBoxAnswerer answerer(Answering(true));
        OpenClosing();
        EXPECT_EQ(answerer.Texts(), QStringList{"有负库存的货品，系统不允许月结"});
        QTest::qWait(20);
        EXPECT_FALSE(m_window->isVisible());
    }

    Execute("Update TstStockOut Set status='U' Where soID=%K%", {{"K", key}});
    Execute("Delete From TstStockOut Where soID=%K%", {{"K", key}});
    Execute("Update TssConfiguration Set ZeroStock=1 Where aspID=%A%", {{"A", m_cache->AspID()}});
}

TEST_F(MonthlyClosingWindow, AsksToFreezeTheBillsBeforeTheDayThatTheServerLeavesOpen)
{
    // The closed month, its closing day as stored, and the next month's closing day, where 0 or a day that the month
    // lacks is its last: the server freezes the bills dated before it.
    struct Case {
        int year, month, day;
        const char* asked;
    };
    for (const Case& c :
         {Case{2006, 4, 0, "2006-05-31"}, Case{2006, 4, 20, "2006-05-20"}, Case{2006, 4, 30, "2006-05-30"},
          Case{2006, 2, 0, "2006-03-31"}, Case{2006, 1, 31, "2006-02-28"}, Case{2008, 1, 0, "2008-02-29"},
          Case{2007, 12, 0, "2008-01-31"}, Case{2006, 5, 15, "2006-06-15"}}) {
        SetClosingDate(c.year, c.month, c.day);
        MessageBoxAnswerer answerer(Answering(false));
        OpenClosing();
        EXPECT_EQ(answerer.Texts(), QStringList{QString("确定要冻结[ %1 ]以前的所有单据？").arg(c.asked)}) << c.asked;
        QTest::qWait(20);
        EXPECT_FALSE(m_window->isVisible());
    }
}

TEST_F(MonthlyClosingWindow, OpenBillsStayListedAndOpenInTheirOwnPrograms)
{
    const QString day = OpenMonth().addDays(1).toString(Qt::ISODate);
    const QString receival = "{C105ED00-0000-4000-8000-0000000000A1}";
    const QString float_ = "{C105ED00-0000-4000-8000-0000000000B1}";
    LogIn("Public");
    Execute(
        "Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,orgID) Values (%K%,%A%,'PA-OPEN',%D%,%O%)",
        {{"K", receival}, {"A", m_cache->AspID()}, {"D", day}, {"O", m_cache->OrgID()}});
    Execute("Insert Into TrtCashierBorrowing (cbID,aspID,cbNo,timeBorrowed,orgID,amountBorrowed) Values "
            "(%K%,%A%,'CB-OPEN',%D%,%O%,50)",
            {{"K", float_}, {"A", m_cache->AspID()}, {"D", day + " 09:00:00"}, {"O", m_cache->OrgID()}});
    const int month = m_cache->GetConfig().ClosingMonth;

    MessageBoxAnswerer answerer(Answering(true));
    TfrmBasic& window = OpenClosing();
    EXPECT_EQ(answerer.Texts().size(), 1);
    EXPECT_TRUE(window.isVisible());
    Grab("monthly-closing-blocked");
    EXPECT_EQ(Bills().Message().text(), "以下单据未审核，请先审核，然后再进行月结操作！");
    EXPECT_TRUE(Bills().Message().isVisible());
    EXPECT_TRUE(Bills().Grid().isVisible());
    TqxGrid& grid = Bills().Grid();
    // By date and number; the key and the code are hidden.
    QStringList rows;
    for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(4, row).isEmpty(); ++row)
        rows << QStringList{grid.Cells(1, row), grid.Cells(2, row), grid.Cells(3, row),
                            grid.Cells(4, row), grid.Cells(5, row), grid.Cells(6, row)}
                    .join('|');
    const QString org = m_cache->OrgName();
    EXPECT_EQ(rows, (QStringList{QStringList{float_, "RB", "收银借款", "CB-OPEN", org, day}.join('|'),
                                 QStringList{receival, "PA", "采购收货单", "PA-OPEN", org, day}.join('|')}));
    EXPECT_EQ(grid.ColWidths(1), -1);
    EXPECT_EQ(grid.ColWidths(2), -1);
    EXPECT_EQ(grid.Columns(3)->Title(), "类别");

    // A double-click opens the receipt of goods on that bill, modally; the float opens nothing here.
    ModalWindows opened(m_window.get(), [](TfrmBasic& shown) {
        auto* editor = qobject_cast<TfrmEditor*>(&shown);
        const DataSet* rows = editor != nullptr ? editor->GetDataSet() : nullptr;
        return shown.ProgramName() + ' ' + (rows != nullptr ? rows->Text(editor->KeyField()) : QString());
    });
    for (int row : {2, 1})
        DoubleClickCell(grid, row, 2);
    EXPECT_EQ(opened.Opened(), QStringList{"C04 " + receival});
    // Nor does a row open a program that the user may not use, as the menu offers none.
    m_cache->SetUserName("huangli");
    ASSERT_FALSE(m_cache->ProgramCanUsed("C04"));
    const QPoint receipt = grid.visualRect(grid.model()->index(1, 2)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, receipt);
    QTest::qWait(50);
    EXPECT_EQ(opened.Opened(), QStringList{"C04 " + receival});
    m_cache->SetUserName("Public");
    EXPECT_EQ(m_cache->GetConfig().ClosingMonth, month);

    Execute("Delete From TprReceival Where receivalID=%K%", {{"K", receival}});
    Execute("Delete From TrtCashierBorrowing Where cbID=%K%", {{"K", float_}});
}

TEST_F(MonthlyClosingWindow, AFailedCallIsNoClosing)
{
    // The shop's manager may not close the books: the server says so, and the window stays. The shop sold a piece
    // that its stock did not show, which the guard against negative stock would refuse before the server is asked.
    LogIn("huangli");
    DataSet& configuration = *m_cache->DataSets("TssConfiguration");
    configuration.First();
    configuration.Edit();
    configuration.Set("negativeStock", false);
    configuration.Post();
    configuration.MergeChangeLog();
    MessageBoxAnswerer answerer(Answering(true));
    TfrmBasic& window = OpenClosing("huangli");
    ASSERT_EQ(answerer.Texts().size(), 2) << answerer.Texts().join(" | ").toStdString();
    EXPECT_EQ(answerer.Texts()[1], "月结没有完成：你没有执行此项操作的权限：不能月结");
    EXPECT_FALSE(answerer.Texts().contains("月结成功！"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Bills().Grid().Cells(4, 1), "");
    EXPECT_FALSE(Bills().Message().isVisible()) << "no bill holds the closing up";
    EXPECT_FALSE(Bills().Grid().isVisible());
}

TEST_F(MonthlyClosingWindow, AClosingMovesThePeriodThatTheClientShows)
{
    LogIn("Public");
    const QDate month = OpenMonth();
    DataSet* closings = m_cache->DataSets("TacClosingMonthly");
    ASSERT_NE(closings, nullptr);
    const int before = closings->RecordCount();

    // The chain closes on the month's end, which stays open.
    const QString asked = QDate(month.year(), month.month(), month.daysInMonth()).toString(Qt::ISODate);
    MessageBoxAnswerer answerer(Answering(true));
    OpenClosing();
    EXPECT_EQ(answerer.Texts(), (QStringList{QString("确定要冻结[ %1 ]以前的所有单据？").arg(asked), "月结成功！"}));
    QTest::qWait(20);
    EXPECT_FALSE(m_window->isVisible());
    const TConfigInfo config = m_cache->GetConfig();
    EXPECT_EQ(2000 + config.ClosingYear, month.year());
    EXPECT_EQ(config.ClosingMonth, month.month());
    EXPECT_EQ(closings->RecordCount(), before + 1);
    EXPECT_TRUE(Status().text().endsWith(QString("|  会计期间[ %1年%2月 ]").arg(month.year()).arg(month.month())))
        << Status().text().toStdString();
    EXPECT_TRUE(Status().text().startsWith(m_main->StatusText().left(m_main->StatusText().indexOf("会计期间"))));
}

} // namespace
} // namespace pellora
