// A stock bill of the stock module saved through its real window while the server is down: the file waits without a
// word, and the next window of its code sends it once the server is back. The server then holds the bill once, as
// last saved, and later shows and saves never send it again; an automatic audit waits for a bill that was not sent.

#include "shell/bill/waiting_folder.h"

#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QToolButton>

namespace pellora {
namespace {

using testing::ChainDatabase;

class BillOfflineTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(STOCK_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_client.Connect(Chain(GetParam())));
        m_client.Switch("operatorAndChecker", false);
    }
    void TearDown() override
    {
        m_client.Close();
        // A test that broke off with the server stopped leaves it serving for the next.
        if (m_stopped)
            Chain(GetParam()).Serve();
    }

    void StopServer()
    {
        Chain(GetParam()).Stop();
        m_stopped = true;
    }
    void ServeAgain()
    {
        Chain(GetParam()).Serve();
        m_stopped = false;
        ASSERT_TRUE(m_client.Cache().Connect(false)) << m_client.Cache().LastError().toStdString();
    }

    /// A product that the stock-in's layout shows.
    QString Product() const
    {
        const QStringList products = m_client.ProductsInLayout();
        EXPECT_FALSE(products.isEmpty());
        return products.value(0);
    }

    QString Header(const QString& field, const QString& key) const
    {
        return m_client.Value("Select " + field + " From TstStockIn Where siID=%K%", {{"K", key}});
    }
    QString Lines(const QString& what, const QString& key) const
    {
        return m_client.Value("Select " + what + " From TstStockInDetails Where siID=%K%", {{"K", key}});
    }

    testing::ChainInstallation m_client;
    bool m_stopped = false;
};

TEST_P(BillOfflineTest, ABillSavedTwiceWhileTheServerIsDownArrivesOnceAsLastSaved)
{
    MessageBoxAnswerer answerer;
    TfrmBill& window = m_client.Open("E03");
    ASSERT_EQ(window.BillGridType(), btSizeExtend);
    const WaitingFolder folder(m_client.Cache());
    const QString product = Product();

    ASSERT_NO_FATAL_FAILURE(m_client.TypeBill(product, 3, "12.5"));
    StopServer();
    m_client.Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    ASSERT_EQ(folder.Waiting("II").size(), 1);
    const QString key = window.GetDataSet()->Get("siID").Text();
    const QString number = window.GetDataSet()->Get("siNo").Text();
    // The window shows the bill as typed, open.
    auto [row, col] = m_client.CellOf(product);
    ASSERT_GT(row, 0);
    EXPECT_EQ(window.Grid()->Cells(col, row), "3");
    EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "U");
    EXPECT_EQ(window.spbConfirm()->text(), "审核F12");
    EXPECT_FALSE(window.spbConfirm()->isHidden());
    window.grab().save(QStringLiteral(SHELL_SCREENS) + "/bill-offline-saved.png");

    // Changed and saved again, still offline: both saves wait, in order.
    m_client.Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    std::tie(row, col) = m_client.CellOf(product);
    ASSERT_NO_FATAL_FAILURE(m_client.TypeCell(col, row, "5"));
    m_client.Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    ASSERT_EQ(folder.Waiting("II").size(), 2);

    // Back online, a new window of the same code sends what waits.
    ASSERT_NO_FATAL_FAILURE(ServeAgain());
    EXPECT_EQ(Header("count(*)", key), "0") << "nothing was sent while the server was down";
    m_client.Open("E03");
    EXPECT_TRUE(folder.Waiting("II").isEmpty());
    EXPECT_EQ(Header("count(*)", key), "1");
    EXPECT_EQ(Header("siNo", key), number);
    EXPECT_EQ(Header("status", key), "U");
    EXPECT_EQ(Lines("count(*)", key), "1");
    EXPECT_EQ(Lines("productID", key), product);
    EXPECT_EQ(Lines("Sum(qtyIn)", key), "5") << "the later save wins, and nothing doubles";

    // Once stored, the bill is the server's: a change made there stays through later shows and saves of the code.
    Chain(GetParam()).Sql(ComposeSql("Update TstStockIn Set remark='已到货' Where siID=%K%", {{"K", key}}));
    TfrmBill& later = m_client.Open("E03");
    ASSERT_NO_FATAL_FAILURE(m_client.EnterBill(product, 2, "12.5"));
    ASSERT_EQ(later.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString other = later.GetDataSet()->Get("siID").Text();
    ASSERT_NE(other, key);
    EXPECT_EQ(Lines("Sum(qtyIn)", other), "2");
    m_client.Open("E03");
    EXPECT_EQ(Header("remark", key), "已到货");
    EXPECT_EQ(Lines("count(*)", key), "1");
    EXPECT_EQ(Lines("Sum(qtyIn)", key), "5");
    EXPECT_TRUE(folder.Waiting("II").isEmpty());
    EXPECT_TRUE(QDir(folder.RefusedPath()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_client.Notices().isEmpty()) << m_client.Notices().join('\n').toStdString();
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_P(BillOfflineTest, AnAutomaticAuditWaitsForABillThatWasNotSent)
{
    MessageBoxAnswerer answerer;
    m_client.Switch("autoCheck", true);
    TfrmBill& window = m_client.Open("E03");
    const WaitingFolder folder(m_client.Cache());
    const QString product = Product();

    // The server goes down while the window is open: the save cannot be sent, and the bill is not audited.
    ASSERT_NO_FATAL_FAILURE(m_client.TypeBill(product, 4, "8"));
    StopServer();
    m_client.Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    ASSERT_EQ(folder.Waiting("II").size(), 1);
    EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "U");
    EXPECT_EQ(window.spbConfirm()->text(), "审核F12");
    EXPECT_FALSE(window.imgChecked()->isVisible());
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    const QString waiting = window.GetDataSet()->Get("siID").Text();

    // Sent by the next window, it arrives open, as saved.
    ASSERT_NO_FATAL_FAILURE(ServeAgain());
    TfrmBill& next = m_client.Open("E03");
    EXPECT_TRUE(folder.Waiting("II").isEmpty());
    EXPECT_EQ(Header("status", waiting), "U");
    EXPECT_EQ(Header("checker", waiting), "");
    EXPECT_EQ(Lines("Sum(qtyIn)", waiting), "4");

    // A bill that the save did send is audited at once.
    ASSERT_NO_FATAL_FAILURE(m_client.EnterBill(product, 1, "8"));
    ASSERT_EQ(next.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString sent = next.GetDataSet()->Get("siID").Text();
    EXPECT_EQ(Header("status", sent), "C") << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(next.GetDataSet()->Get("status").Text(), "C");
    EXPECT_TRUE(next.imgChecked()->isVisible());
    EXPECT_EQ(Header("status", waiting), "U");
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, BillOfflineTest,
                         ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres), testing::ChainDatabaseName);

} // namespace
} // namespace pellora
