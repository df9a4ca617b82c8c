// The server's data folder fills up while a till uploads its sales: the sale that cannot be stored is refused with a
// clear reason and waits at the till, every sale answered before is there once, the database stays whole, and once
// space is freed the same server stores the rest without a restart.

#include "modules/retail/sale/till_files.h"
#include "platform/text/sql_text.h"
#include "tests/reliability/full_disk/disk_chain.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <unistd.h>

namespace pellora::testing {
namespace {

class FullServerDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_disk = std::make_unique<SmallDisk>(64 << 20);
        if (!m_disk->Failure().isEmpty())
            GTEST_SKIP() << m_disk->Failure().toStdString();
        m_chain = ChainOnDisk(*m_disk);
        ASSERT_TRUE(m_chain->Ready());
        ASSERT_TRUE(m_client.isValid());
        m_till = std::make_unique<DiskClient>(*m_chain, m_client.path());
        ASSERT_NO_FATAL_FAILURE(m_till->Connect());
    }

    /// How many times the server holds the sale.
    int Held(const retail::RetailSale& sale)
    {
        return m_till->Stored(ComposeSql("Select Count(*) From TrtSale Where slID=%K%", {{"K", sale.slID}})).toInt();
    }

    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<ServedChain> m_chain;
    QTemporaryDir m_client;
    std::unique_ptr<DiskClient> m_till;
};

TEST_F(FullServerDisk, ASaleThatCannotBeStoredIsRefusedClearlyAndArrivesOnceSpaceIsFree)
{
    // Room for a few sales in the database's journal, then none.
    m_disk->Fill(1 << 20);
    std::vector<retail::RetailSale> answered;
    std::optional<retail::RetailSale> refused;
    for (int serial = 1; serial <= 500 && !refused; ++serial) {
        const retail::RetailSale sale = m_till->Sale(serial);
        const retail::UploadSummary summary = retail::SaveSale(m_till->Cache(), sale);
        if (summary.waiting == 0 && summary.setAside == 0)
            answered.push_back(sale);
        else
            refused = sale;
    }
    ASSERT_TRUE(refused) << "the disk never filled";
    ASSERT_FALSE(m_till->Notices().isEmpty());
    const QString notice = m_till->Notices().last();
    EXPECT_TRUE(notice.contains("服务器的磁盘已满")) << notice.toStdString();
    EXPECT_FALSE(notice.contains("未知")) << notice.toStdString();
    EXPECT_TRUE(m_till->Cache().IsOnline()) << "the server answers on";

    // Nothing answered is lost, and the refused sale waits in the till's file, not set aside.
    for (const retail::RetailSale& sale : answered)
        EXPECT_EQ(Held(sale), 1) << sale.slNo.toStdString();
    EXPECT_EQ(Held(*refused), 0);
    const retail::UploadSummary again = retail::SendWaitingSales(m_till->Cache());
    EXPECT_EQ(again.waiting, 1);
    EXPECT_EQ(again.setAside, 0);

    // The register of installations is on the same disk. An enrolment may still fit where the database's journal
    // has room already; if it does not, it is refused as clearly, and nobody is enrolled.
    m_disk->Fill();
    const QString more = m_client.filePath("More.ini");
    const Ran enrolled = m_chain->Server().RunOnData(
        {"enrol"}, {"--tenant", "Zero", "--host", "127.0.0.1", "--port", "1", "--out", more});
    if (enrolled.code == 0) {
        EXPECT_TRUE(QFile::exists(more));
    } else {
        EXPECT_TRUE(enrolled.err.contains("服务器的磁盘已满")) << enrolled.err.toStdString();
        EXPECT_FALSE(QFile::exists(more));
    }

    // Space freed, the same server takes it, and more.
    m_disk->Free();
    const retail::UploadSummary sent = retail::SendWaitingSales(m_till->Cache());
    EXPECT_EQ(sent.waiting, 0);
    EXPECT_EQ(sent.setAside, 0);
    EXPECT_EQ(Held(*refused), 1);
    const retail::RetailSale later = m_till->Sale(900);
    EXPECT_EQ(retail::SaveSale(m_till->Cache(), later).waiting, 0);
    EXPECT_EQ(Held(later), 1);
    for (const retail::RetailSale& sale : answered)
        EXPECT_EQ(Held(sale), 1) << sale.slNo.toStdString();

    // The books agree with the bills, and each database file is whole.
    m_chain->Server().Stop();
    const Ran verified = m_chain->Server().RunOnData({"verify"});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
    QTemporaryDir copies;
    int checked = 0;
    const QString data = m_disk->Path() + "/data/tenants";
    for (const QFileInfo& file : QDir(data).entryInfoList({"*.db", "*.db-wal"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(file.filePath(), copies.filePath(file.fileName())));
    }
    for (const QString& name : QDir(copies.path()).entryList({"*.db"}, QDir::Files)) {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
            database.setDatabaseName(copies.filePath(name));
            ASSERT_TRUE(database.open());
            QSqlQuery check(database);
            ASSERT_TRUE(check.exec("PRAGMA integrity_check") && check.next());
            EXPECT_EQ(check.value(0).toString(), "ok") << name.toStdString();
            ++checked;
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_GT(checked, 0) << QDir(data).entryList().join(' ').toStdString();
}

TEST(FullServerFolder, AnInitThatFindsNoRoomSaysWhyAndSucceedsOnceThereIsRoom)
{
    SmallDisk disk(64 << 20);
    if (!disk.Failure().isEmpty())
        GTEST_SKIP() << disk.Failure().toStdString();
    ServerProcess server(disk.InsidePath() + "/data", ServedChain::kPassword);
    server.SetLauncher(disk.Within());
    disk.Fill(64 << 10);
    const Ran full = server.RunOnData({"init"}, {"--sample"});
    EXPECT_NE(full.code, 0);
    EXPECT_TRUE(full.err.contains("磁盘")) << full.err.toStdString();

    disk.Free();
    const Ran made = server.RunOnData({"init"}, {"--sample"});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    const Ran verified = server.RunOnData({"verify"});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
}

/// On PostgreSQL, the operator's watch: the tenants' tables moved to a tablespace on a small disk, which the database
/// server reaches through the namespace's root, as it runs as a user of its own, and a client that writes to them.
class FullPostgresTablespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QUrl url(QProcessEnvironment::systemEnvironment().value("PELLORA_TEST_POSTGRES"));
        ASSERT_TRUE(url.isValid() && !url.isEmpty())
            << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test";
        // As root, the test database server runs as the postgres user, which must own its tablespace.
        m_disk = std::make_unique<SmallDisk>(32 << 20, ::geteuid() == 0 ? "postgres" : "");
        if (!m_disk->Failure().isEmpty())
            GTEST_SKIP() << m_disk->Failure().toStdString();
        m_console = QSqlDatabase::addDatabase("QPSQL", "console");
        m_console.setHostName(url.host());
        m_console.setPort(url.port());
        m_console.setUserName(url.userName());
        m_console.setDatabaseName(url.path().mid(1));
        ASSERT_TRUE(m_console.open()) << m_console.lastError().text().toStdString();
        m_tablespace = QString("pellora_disk%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(Run(m_console, QString("CREATE TABLESPACE %1 LOCATION '%2'").arg(m_tablespace, m_disk->Path())));

        m_chain = std::make_unique<ServedChain>(
            QStringList{"--database", url.toString(), "--prefix",
                        QString("pellora_disk%1_").arg(QCoreApplication::applicationPid())},
            QString());
        ASSERT_TRUE(m_chain->Ready());
        QSqlQuery tenants(m_console);
        ASSERT_TRUE(tenants.exec(QString("SELECT datname FROM pg_database WHERE datname LIKE 'pellora_disk%1_%'")
                                     .arg(QCoreApplication::applicationPid())));
        while (tenants.next())
            m_databases << tenants.value(0).toString();
        ASSERT_FALSE(m_databases.isEmpty());
        for (const QString& name : m_databases) {
            {
                QSqlDatabase tenant = QSqlDatabase::cloneDatabase(m_console, name);
                tenant.setDatabaseName(name);
                ASSERT_TRUE(tenant.open()) << tenant.lastError().text().toStdString();
                ASSERT_TRUE(Run(tenant, "ALTER TABLE ALL IN TABLESPACE pg_default SET TABLESPACE " + m_tablespace));
            }
            QSqlDatabase::removeDatabase(name);
        }
        ASSERT_TRUE(m_client.isValid());
        m_office = std::make_unique<DiskClient>(*m_chain, m_client.path());
        ASSERT_NO_FATAL_FAILURE(m_office->Connect({}));
    }
    void TearDown() override
    {
        m_office.reset();
        m_chain.reset();
        if (m_console.isOpen()) {
            for (const QString& name : m_databases)
                Run(m_console, QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            Run(m_console, "DROP TABLESPACE IF EXISTS " + m_tablespace);
            m_console.close();
        }
        m_console = QSqlDatabase();
        QSqlDatabase::removeDatabase("console");
    }

    static bool Run(QSqlDatabase& database, const QString& statement)
    {
        QSqlQuery query(database);
        const bool ran = query.exec(statement);
        EXPECT_TRUE(ran) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return ran;
    }
    /// Adds a colour under the key, as a code table's window does.
    bool AddColour(const QString& key)
    {
        return m_office->Cache().ExeSql(
            ComposeSql("Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (%K%,%A%,%N%,'颜色')",
                       {{"K", key}, {"A", m_office->Cache().AspID()}, {"N", key.mid(1, 8)}}));
    }
    int Held(const QString& key)
    {
        return m_office->Stored(ComposeSql("Select Count(*) From TbsColors Where colorID=%K%", {{"K", key}})).toInt();
    }

    std::unique_ptr<SmallDisk> m_disk;
    QSqlDatabase m_console;
    QString m_tablespace;
    QStringList m_databases;
    std::unique_ptr<ServedChain> m_chain;
    QTemporaryDir m_client;
    std::unique_ptr<DiskClient> m_office;
};

TEST_F(FullPostgresTablespace, AWriteThatCannotBeStoredReachesTheClientAsAClearPassingRefusal)
{
    // Room for a few pages of rows, then none.
    m_disk->Fill(64 << 10);
    QStringList answered;
    QString refused;
    for (int row = 0; row < 5000 && refused.isEmpty(); ++row) {
        const QString key = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        if (AddColour(key))
            answered << key;
        else
            refused = key;
    }
    ASSERT_FALSE(refused.isEmpty()) << "the tablespace never filled";
    const QString reason = m_office->Cache().LastError();
    EXPECT_TRUE(reason.contains("服务器的磁盘已满")) << reason.toStdString();
    EXPECT_TRUE(m_office->Cache().LastErrorIsPassing()) << "the same write may be taken later";
    EXPECT_TRUE(m_office->Cache().IsOnline());
    for (const QString& key : answered)
        EXPECT_EQ(Held(key), 1) << key.toStdString();
    EXPECT_EQ(Held(refused), 0);

    m_disk->Free();
    EXPECT_TRUE(AddColour(refused)) << m_office->Cache().LastError().toStdString();
    EXPECT_EQ(Held(refused), 1);
}

} // namespace
} // namespace pellora::testing
