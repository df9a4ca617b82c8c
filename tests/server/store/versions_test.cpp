/*
 * Tests the version counters by which clients keep cached tables fresh. The first test follows the
 * counters through single writes; the second lets several threads write while a reader refreshes
 * its copy again and again, and then compares the copy with the stored rows. The reader trusts
 * that once it has seen version n, no row with a version of n or less can still appear, so a
 * counter handed out without regard to the order of commits would make it lose rows.
 */
#include "server/store/versions.h"
#include "server/store/writer.h"
#include "tests/server/store/shop_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace pellora::server {
namespace {

using testing::kTenant;

class VersionsTest : public testing::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base set-up returns from that function only, so it has to be
        // asked for here before the database is used.
        if (!HasFatalFailure())
            Migrate(Db(), m_schema, testing::ShopMigrations());
    }

    Schema m_schema = testing::ShopSchema();
};

TEST_P(VersionsTest, TheListNamesEveryCachedTableInOrderAsTheSchemaSpellsIt)
{
    // Each entry reads table=row version,delete version; both start at 0. Tables that are not
    // cached, such as TslOrders, have no entry.
    EXPECT_EQ(VersionList(Db(), m_schema),
              "TscPrograms=0,0;TscUsers=0,0;TbsCustomers=0,0;TbsStyles=0,0;TbsStyleColors=0,0");

    Writer writer(Db(), m_schema, kTenant);
    const Value style = writer.Insert(*m_schema.Find(u"tbsstyles"), {{"styleNo", "S1"}}).front();
    writer.Insert(*m_schema.Find(u"TbsStyles"), {{"styleNo", "S2"}});
    EXPECT_TRUE(writer.Update(*m_schema.Find(u"TbsStyles"), style, {{"styleNo", "S1a"}}));
    EXPECT_TRUE(writer.Delete(*m_schema.Find(u"TbsStyles"), style));
    // The two inserts took row versions 1 and 2 and the update took 3; the delete raised the
    // delete version to 1 and left the row version alone.
    EXPECT_EQ(VersionList(Db(), m_schema),
              "TscPrograms=0,0;TscUsers=0,0;TbsCustomers=0,0;TbsStyles=3,1;TbsStyleColors=0,0");
    EXPECT_THROW(NextRowVersion(Db(), *m_schema.Find(u"TslOrders")), Error) << "bills are not cached";
}

/// A client's copy of one cached table, refreshed by versions as the client does it: the rows whose version lies
/// above the one it holds, and the deletions logged above the delete version it holds.
class CachedCopy {
public:
    explicit CachedCopy(const Schema& schema) : m_schema(schema) {}

    // The version list is read first and sets the upper bound for both queries. With 10 held and
    // 14 listed, rows 11 to 14 are taken; a row written after the list was read lies above 14 and
    // is left for the next refresh. Without that bound the copy could take rows that its stored
    // version does not account for.
    void Refresh(Database& database)
    {
        const QString list = VersionList(database, m_schema);
        // An entry such as "TbsCustomers=14,2" yields 14 and 2. With no such entry value(0) gives
        // an empty string and both versions become 0.
        const QString entry = list.split(';').filter(QRegularExpression("^TbsCustomers=")).value(0);
        const QStringList versions = entry.section('=', 1).split(',');
        const qint64 rowVersion = versions.value(0).toLongLong();
        const qint64 deleteVersion = versions.value(1).toLongLong();

        const Table changed = database.Query("SELECT customerID, Version FROM TbsCustomers WHERE Version > ? AND "
                                             "Version <= ?",
                                             {m_rowVersion, rowVersion},
                                             {{.name = "key"}, {.name = "Version", .type = FieldType::Integer}});
        for (int row = 0; row < changed.RowCount(); ++row)
            m_rows[changed.At(row, 0).Text()] = changed.At(row, 1).Int();
        // The log is shared by tables, so the table's name is part of the condition; each table
        // counts its deletions separately.
        const Table deleted =
            database.Query("SELECT KeyValue FROM TscDeleted WHERE Version > ? AND Version <= ? AND "
                           "AspID = ? AND TableName = ?",
                           {m_deleteVersion, deleteVersion, kTenant, "TbsCustomers"}, {{.name = "key"}});
        for (int row = 0; row < deleted.RowCount(); ++row)
            m_rows.erase(deleted.At(row, 0).Text());
        // The held versions move on only after both queries have been applied. If one of them
        // throws, the next refresh asks for the same range again, and repeating it does no harm: a
        // row is overwritten and a missing key is ignored.
        m_rowVersion = rowVersion;
        m_deleteVersion = deleteVersion;
    }

    const std::map<QString, qint64>& Rows() const { return m_rows; }

private:
    // Held by reference, so the schema must outlive the copy.
    const Schema& m_schema;
    qint64 m_rowVersion = 0;
    qint64 m_deleteVersion = 0;
    std::map<QString, qint64> m_rows;
};

TEST_P(VersionsTest, ARefreshDuringOtherClientsWritesMissesNoRow)
{
    constexpr int kWriters = 6;
    constexpr int kBatches = 25;
    std::atomic<int> writersLeft = kWriters;
    QMutex failuresLock;
    QStringList failures;
    // Assertions are kept out of the threads: they note failures under the lock, and the test's
    // own thread reports them after joining.
    const auto fail = [&](const QString& what) {
        const QMutexLocker lock(&failuresLock);
        failures.append(what);
    };

    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    // The index w is captured by value, since the loop goes on changing it while the threads run.
    // It is also the first part of each customerNo, "2-5-0" for example, which keeps the writers
    // from colliding on the unique column.
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            try {
                // Each thread has its own connection and writer; its transaction must not mix with
                // another thread's.
                const std::unique_ptr<Database> database = Connect();
                Writer writer(*database, m_schema, kTenant);
                const TableSpec& customers = *m_schema.Find(u"TbsCustomers");
                std::vector<Value> mine;
                // A writer inserts 49 rows in its 25 batches (9 of one row, 8 of two, 8 of three)
                // and deletes 5, in batches 2, 7, 12, 17 and 22, so 44 remain and the list is
                // never empty when a row is picked from it.
                for (int batch = 0; batch < kBatches; ++batch) {
                    Transaction transaction(*database);
                    for (int row = 0; row < 1 + batch % 3; ++row)
                        mine.push_back(
                            writer.Insert(customers, {{"customerNo", QString("%1-%2-%3").arg(w).arg(batch).arg(row)}})
                                .front());
                    // Rows move to later versions, and some go, while the reader refreshes.
                    if (batch % 4 == 1 && !writer.Update(customers, mine[mine.size() / 2], {{"creditLimit", batch}}))
                        fail("an update found no row");
                    if (batch % 5 == 2 && !writer.Delete(customers, mine.front()))
                        fail("a delete found no row");
                    // The deleted key is forgotten, or a later update or delete could pick it and
                    // report a missing row.
                    if (batch % 5 == 2)
                        mine.erase(mine.begin());
                    // Holds the table's counter a little, so that the writers queue behind each other.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    transaction.Commit();
                }
            } catch (const Error& error) {
                fail(error.Message());
            }
            // Stands after the catch, so that a writer that failed is counted off too; otherwise
            // the reader would loop forever.
            --writersLeft;
        });

    CachedCopy copy(m_schema);
    const std::unique_ptr<Database> reader = Connect();
    int refreshes = 0;
    while (writersLeft > 0) {
        copy.Refresh(*reader);
        ++refreshes;
    }
    for (std::thread& writer : writers)
        writer.join();
    // Takes up what was committed between the last refresh in the loop and the end of the writers.
    copy.Refresh(*reader);
    // Must come after the joins: a fatal assertion returns at once, and destroying a thread that
    // is still joinable terminates the program.
    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    // Guards the test itself: with hardly any refreshes during the writes, the comparison below
    // would prove little.
    EXPECT_GT(refreshes, 3);

    const Table stored = Db().Query("SELECT customerID, Version FROM TbsCustomers", {},
                                    {{.name = "key"}, {.name = "Version", .type = FieldType::Integer}});
    std::map<QString, qint64> expected;
    for (int row = 0; row < stored.RowCount(); ++row)
        expected[stored.At(row, 0).Text()] = stored.At(row, 1).Int();
    EXPECT_EQ(copy.Rows().size(), expected.size());
    EXPECT_TRUE(copy.Rows() == expected) << "the copy missed a row, a change or a deletion";

    // A set drops duplicates, so equal sizes mean that no two of the remaining rows share a
    // version.
    std::set<qint64> versions;
    for (const auto& [key, version] : expected)
        versions.insert(version);
    EXPECT_EQ(versions.size(), expected.size()) << "every write has a version of its own";
}

PELLORA_ON_BOTH_DATABASES(VersionsTest);

} // namespace
} // namespace pellora::server
