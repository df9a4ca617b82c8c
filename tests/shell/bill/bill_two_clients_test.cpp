// Two installations of one chain, each with its own cache and its own stock-out window, take the last piece of a
// product from the same warehouse: both bills are saved, both users press the status button, and one audit only is
// taken. The other window shows the reason and keeps the bill open, and the stock ends at 0, never below.

#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <QDate>
#include <QLabel>
#include <QLibrary>
#include <QToolButton>
#include <QUuid>

#include <array>

namespace pellora {
namespace {

using testing::ChainDatabase;
using testing::ChainInstallation;

class BillTwoClientsTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(STOCK_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }

    void SetUp() override
    {
        for (ChainInstallation& client : m_clients) {
            ASSERT_NO_FATAL_FAILURE(client.Connect(Chain(GetParam())));
            client.Switch("operatorAndChecker", false);
        }
    }
    void TearDown() override
    {
        for (ChainInstallation& client : m_clients)
            client.Close();
    }

    /// A product that the stock-out's layout shows and that the user's warehouse does not hold yet, of which one
    /// piece is then taken in there and audited on the server.
    QString LastPiece()
    {
        ChainInstallation& client = m_clients[0];
        client.Open("E04");
        const QString warehouse = client.Cache().WareHouseID();
        EXPECT_FALSE(warehouse.isEmpty());
        for (const QString& product : client.ProductsInLayout()) {
            if (Stock("count(*)", product) != "0")
                continue;
            const QString key = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            Chain(GetParam())
                .Sql(ComposeSql("Insert Into TstStockIn (siID, siNo, dateIn, warehouseID) Values (%K%, %N%, %D%, %W%)\n"
                                "Insert Into TstStockInDetails (siID, itemNo, productID, qtyIn, stockPrice) Values "
                                "(%K%, '0001', %P%, 1, 20)\n"
                                "Update TstStockIn Set status='C' Where siID=%K%",
                                {{"K", key},
                                 {"N", "II-" + key.mid(1, 8)},
                                 {"D", QDate::currentDate().toString(Qt::ISODate)},
                                 {"W", warehouse},
                                 {"P", product}}));
            return product;
        }
        ADD_FAILURE() << "no product left without stock";
        return {};
    }
    QString Stock(const QString& what, const QString& product) const
    {
        return m_clients[0].Value("Select " + what + " From TstInventory Where warehouseID=%W% And productID=%P%",
                                  {{"W", m_clients[0].Cache().WareHouseID()}, {"P", product}});
    }
    QString Stored(const ChainInstallation& client) const
    {
        return client.Value("Select status From TstStockOut Where soID=%K%", {{"K", Key(client)}});
    }
    static QString Key(const ChainInstallation& client) { return client.Window().GetDataSet()->Get("soID").Text(); }

    /// Each installation's stock-out of the product's last piece, saved and open.
    void BothTakeTheLastPiece(const QString& product, MessageBoxAnswerer& answerer)
    {
        for (ChainInstallation& client : m_clients) {
            TfrmBill& window = client.Open("E04");
            ASSERT_NO_FATAL_FAILURE(client.EnterBill(product, 1, "20"));
            ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
            ASSERT_EQ(Stored(client), "U");
            ASSERT_EQ(window.spbConfirm()->text(), "审核F12");
        }
        ASSERT_NE(Key(m_clients[0]), Key(m_clients[1]));
        ASSERT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    }

    static void ExpectAudited(const ChainInstallation& client)
    {
        TfrmBill& window = client.Window();
        EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "C");
        EXPECT_EQ(window.spbConfirm()->text(), "反审核F12");
        EXPECT_TRUE(window.imgChecked()->isVisible());
    }
    static void ExpectOpen(const ChainInstallation& client)
    {
        TfrmBill& window = client.Window();
        EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "U");
        EXPECT_EQ(window.spbConfirm()->text(), "审核F12");
        EXPECT_FALSE(window.imgChecked()->isVisible());
    }

    std::array<ChainInstallation, 2> m_clients;
};

TEST_P(BillTwoClientsTest, OneAuditOnlyTakesTheLastPieceWhicheverComesFirst)
{
    struct Case {
        const char* name;
        int first;
        /// Whether the installations' copies of the configuration say that stock may not go below zero, so that
        /// each window checks the stock itself before it sends the audit; else the server alone decides.
        bool windowsCheck;
    };
    const Case cases[] = {
        {"the first installation first, each window checking", 0, true},
        {"the second installation first, each window checking", 1, true},
        {"the first installation first, the server alone deciding", 0, false},
        {"the second installation first, the server alone deciding", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxAnswerer answerer;
        for (ChainInstallation& client : m_clients)
            client.Switch("zeroStock", c.windowsCheck);
        const QString product = LastPiece();
        ASSERT_EQ(Stock("qty", product), "1");
        ASSERT_NO_FATAL_FAILURE(BothTakeTheLastPiece(product, answerer));

        ChainInstallation& first = m_clients[c.first];
        ChainInstallation& second = m_clients[1 - c.first];
        first.Activate();
        QTest::mouseClick(first.Window().spbConfirm(), Qt::LeftButton);
        ASSERT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
        EXPECT_EQ(Stored(first), "C");
        ExpectAudited(first);
        EXPECT_EQ(Stock("qty", product), "0");

        second.Activate();
        QTest::mouseClick(second.Window().spbConfirm(), Qt::LeftButton);
        ASSERT_EQ(answerer.Texts().size(), 1);
        const QString reason = answerer.Texts()[0];
        EXPECT_TRUE(reason.startsWith("货品") && reason.contains("库存量不足")) << reason.toStdString();
        // The server names the bill that it would not audit; the window's own check names the goods only.
        EXPECT_EQ(reason.contains("不能审核"), !c.windowsCheck) << reason.toStdString();
        EXPECT_EQ(Stored(second), "U");
        ExpectOpen(second);
        EXPECT_EQ(Stock("qty", product), "0");
        second.Window().grab().save(QStringLiteral(SHELL_SCREENS) + "/bill-two-clients-refused.png");
    }
}

TEST_P(BillTwoClientsTest, TwoAuditsSentTogetherTakeTheLastPieceOnce)
{
    MessageBoxAnswerer answerer;
    // Neither window checks the stock first: both audits reach the server, one right after the other.
    for (ChainInstallation& client : m_clients)
        client.Switch("zeroStock", false);
    const QString product = LastPiece();
    ASSERT_EQ(Stock("qty", product), "1");
    ASSERT_NO_FATAL_FAILURE(BothTakeTheLastPiece(product, answerer));

    for (ChainInstallation& client : m_clients)
        QMetaObject::invokeMethod(client.Window().spbConfirm(), &QToolButton::click, Qt::QueuedConnection);
    for (int waited = 0; waited < 200 && answerer.Texts().isEmpty(); ++waited)
        QTest::qWait(100);
    QTest::qWait(100);
    ASSERT_EQ(answerer.Texts().size(), 1);

    const std::array<QString, 2> stored{Stored(m_clients[0]), Stored(m_clients[1])};
    ASSERT_TRUE((stored == std::array<QString, 2>{"C", "U"}) || (stored == std::array<QString, 2>{"U", "C"}))
        << stored[0].toStdString() << " " << stored[1].toStdString();
    const int audited = stored[0] == u"C" ? 0 : 1;
    ExpectAudited(m_clients[audited]);
    ExpectOpen(m_clients[1 - audited]);
    EXPECT_TRUE(answerer.Texts()[0].contains("库存量不足")) << answerer.Texts()[0].toStdString();
    EXPECT_EQ(Stock("qty", product), "0");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, BillTwoClientsTest,
                         ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres), testing::ChainDatabaseName);

} // namespace
} // namespace pellora
