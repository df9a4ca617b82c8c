// Bill numbers against the real server on both databases: the serial after the largest stored under the installation's
// prefix of the day, past 9999, and going on from the last number saved while the server does not answer.

#include "shell/bill/bill_number.h"

#include "platform/text/sql_text.h"
#include "tests/shell/bill/bill_chain.h"

#include <QDate>

namespace pellora {
namespace {

using testing::ChainDatabase;

/// The sale orders' header and its number field; each test numbers bills of a code of its own.
constexpr const char* kTable = "TslOrders";
constexpr const char* kCodeField = "slOrderNo";

class BillNumberTest : public testing::BillChainTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), false)); }

    QString Next(const QString& billCode) { return NextBillNumber(*m_cache, kTable, kCodeField, billCode, m_today); }

    /// The number as this installation writes it on the day.
    QString Number(const QString& billCode, const QString& serial, QDate day = {}, const QString& clientNo = "001")
    {
        return BillNumberPrefix(billCode, clientNo, day.isValid() ? day : m_today) + '-' + serial;
    }

    /// Stores sale orders under the numbers.
    void Store(const QStringList& numbers)
    {
        QString statements;
        for (const QString& number : numbers)
            statements += ComposeSql("Insert Into TslOrders (slOrderID, slOrderNo, dateOrdered) Values (newid(), "
                                     "%Number%, %Day%)\n",
                                     {{"Number", number}, {"Day", m_today}});
        Chain(GetParam()).Sql(statements);
    }

    const QDate m_today = QDate::currentDate();
};

TEST_P(BillNumberTest, FollowsTheLargestStoredUnderItsOwnPrefix)
{
    EXPECT_EQ(m_cache->ClientNo(), "001");
    EXPECT_EQ(Next("SA"), "SA-001-" + m_today.toString("yyyyMMdd") + "-0001") << "the first of the day";

    // Only the same code, installation and day count.
    ASSERT_NO_FATAL_FAILURE(
        Store({Number("SA", "0012"), Number("SA", "0007"), Number("SA", "0050", m_today.addDays(-1)),
               Number("SA", "0070", {}, "002"), Number("SZ", "0090")}));
    EXPECT_EQ(Next("SA"), Number("SA", "0013"));
    EXPECT_EQ(Next("sa"), Number("sa", "0013")) << "codes compare without regard to case, as the server's text does";
    EXPECT_EQ(Next("SZ"), Number("SZ", "0091"));
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(BillNumberTest, GrowsPastFourDigits)
{
    ASSERT_NO_FATAL_FAILURE(Store({Number("SB", "9999"), Number("SB", "0042")}));
    EXPECT_EQ(Next("SB"), Number("SB", "10000"));
    ASSERT_NO_FATAL_FAILURE(Store({Number("SB", "10000"), Number("SB", "9998")}));
    EXPECT_EQ(Next("SB"), Number("SB", "10001")) << "9999 sorts after 10000 as text, not as a serial";
    ASSERT_NO_FATAL_FAILURE(Store({Number("SB", "123456")}));
    EXPECT_EQ(Next("SB"), Number("SB", "123457"));
    BillNumberSaved(*m_cache, "SB", Number("SB", "200000"));
    EXPECT_EQ(Next("SB"), Number("SB", "200001")) << "the last saved counts past 9999 too";
}

TEST_P(BillNumberTest, GoesOnFromTheLastSavedWhileTheServerIsDown)
{
    ASSERT_NO_FATAL_FAILURE(Store({Number("SC", "0003")}));
    // A bill saved here whose file still waits to be sent.
    BillNumberSaved(*m_cache, "SC", Number("SC", "0005"));
    EXPECT_EQ(Next("SC"), Number("SC", "0006")) << "the larger of the server's and the installation's";
    // Neither an older bill saved late, nor another installation's, nor a number typed by hand, takes its place.
    BillNumberSaved(*m_cache, "SC", Number("SC", "0009", m_today.addDays(-1)));
    BillNumberSaved(*m_cache, "SC", Number("SC", "0009", {}, "002"));
    BillNumberSaved(*m_cache, "SC", Number("SC", "0009X"));
    BillNumberSaved(*m_cache, "SC", Number("SC", "0002"));
    EXPECT_EQ(Next("SC"), Number("SC", "0006"));

    Chain(GetParam()).Stop();
    EXPECT_EQ(Next("SC"), Number("SC", "0006"));
    EXPECT_FALSE(m_cache->IsOnline());
    BillNumberSaved(*m_cache, "SC", Number("SC", "0006"));
    EXPECT_EQ(Next("SC"), Number("SC", "0007"));
    EXPECT_EQ(Next("SD"), Number("SD", "0001")) << "with nothing saved here, a silent server leaves the first";

    // The memory is the installation's: the next start reads it, and the next day begins again.
    auto restarted = std::make_unique<TfrmCache>();
    restarted->SetAppPath(m_client);
    restarted->SetNotifier([](const QString&) {});
    Chain(GetParam()).Serve();
    for (int attempt = 0; attempt < 100 && !restarted->Connect(true); ++attempt)
        QThread::msleep(100);
    ASSERT_TRUE(restarted->IsOnline()) << restarted->LastError().toStdString();
    EXPECT_EQ(NextBillNumber(*restarted, kTable, kCodeField, "SC", m_today), Number("SC", "0007"));
    EXPECT_EQ(NextBillNumber(*restarted, kTable, kCodeField, "SC", m_today.addDays(1)),
              Number("SC", "0001", m_today.addDays(1)));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, BillNumberTest,
                         ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres), testing::ChainDatabaseName);

} // namespace
} // namespace pellora
