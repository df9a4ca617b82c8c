// The client's cache against the real server with the sample chain: a full load and a refresh of what changed, a start
// without the server, damaged cache files, a shop manager's identity and rights, captions and the closing date.

#include "platform/data/bytes.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

namespace pellora {
namespace {

using namespace std::chrono_literals;

const QString kPassword = "Chain-pass-1";

// Each test gets a fresh sample chain, a real server process and one client folder. SetUp leaves
// m_cache built but not connected, so a test can still change the client's files or the tenant's
// data before it calls ConnectOnline or LoadOnline. Notices go to m_notices instead of a window,
// which lets a test check both what was shown and that nothing was.
class CacheTest : public ::testing::Test {
protected:
    // The order matters: the data must exist before an installation can be enrolled in it, and the
    // port is chosen before enrolment because it is written into "Installation.ini". The server
    // must then serve on that same port, also when a test stops and restarts it. A fatal failure
    // here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The trailing slash is needed because the tests build paths by plain concatenation, such
        // as m_client + "Cache/Version.ini".
        m_client = m_folder.filePath("client") + '/';
        ASSERT_EQ(Run({"init", "--data", m_data, "--sample"}), 0);
        m_port = FreePort();
        ASSERT_EQ(Run({"enrol", "--data", m_data, "--tenant", "Zero", "--host", "127.0.0.1", "--port",
                       QString::number(m_port), "--out", m_client + "Installation.ini"}),
                  0);
        StartServer();
        m_cache = NewCache();
    }
    void TearDown() override
    {
        // The cache goes first, while its server still runs and m_notices still exists. Its
        // notifier captures this fixture, and m_notices is declared after m_cache, so plain member
        // destruction would remove the list before the cache that may write to it.
        m_cache.reset();
        StopServer();
    }

    // Runs the server program once with the arguments, feeding it the input, and returns its exit
    // code. The output is copied only when the caller passes a place for it.
    int Run(const QStringList& arguments, const QString& input = {}, QString* out = nullptr)
    {
        const testing::Ran ran = m_program.Run(arguments, input);
        if (out)
            *out = ran.out;
        return ran.code;
    }

    /// Changes the tenant's data behind the client's back, one statement a line; each must be taken.
    void Sql(const QString& statements)
    {
        QString out;
        // Two checks are made: the exit code covers the run as a whole, and the loop below looks
        // for an error line among the answers. A fatal assertion in a helper leaves only that
        // helper, so the calling test carries on after a failure here.
        ASSERT_EQ(Run({"sql", "--data", m_data, "--tenant", "Zero"}, statements, &out), 0);
        for (const QString& line : out.trimmed().split('\n'))
            ASSERT_FALSE(line.startsWith(R"({"error")")) << line.toStdString();
    }

    static quint16 FreePort() { return testing::ServerProcess::FreePort(); }
    void StartServer() { m_program.Serve(m_port); }
    void StopServer() { m_program.Stop(); }

    // Builds a client on the same folder with nothing carried over in memory, which is how the
    // tests imitate a restart of the program. The notifier appends to the fixture's list, so
    // notices of successive caches add up unless a test clears them.
    std::unique_ptr<TfrmCache> NewCache()
    {
        auto cache = std::make_unique<TfrmCache>();
        cache->SetAppPath(m_client);
        cache->SetTimeLimit(5s);
        cache->SetNotifier([this](const QString& notice) { m_notices << notice; });
        return cache;
    }

    /// Connects, waiting for a server that is still starting.
    void ConnectOnline(TfrmCache& cache)
    {
        // Up to 100 attempts with a pause of 100 ms after each failed one give a starting server
        // about ten seconds, besides the time that the attempts themselves take. IsOnline is
        // asserted afterwards because the loop also ends when the attempts run out.
        for (int attempt = 0; attempt < 100 && !cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(cache.IsOnline()) << cache.LastError().toStdString();
    }

    void LoadOnline()
    {
        ConnectOnline(*m_cache);
        ASSERT_TRUE(m_cache->UpdateCache({}, {}, false)) << m_notices.join('\n').toStdString();
    }

    /// The keys of a table's rows in view, sorted.
    static QStringList Keys(const DataSet& rows)
    {
        QStringList keys;
        // Column 0 is taken as the key, so the table, or the statement given to ServerKeys, must
        // have its key first. Sorting makes the comparison independent of row order, which differs
        // between a merged cache and the server's answer.
        for (const Row row : rows)
            keys << row.Text(0);
        keys.sort();
        return keys;
    }

    QStringList ServerKeys(const QString& statement)
    {
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(rows, statement)) << m_cache->LastError().toStdString();
        return Keys(rows);
    }

    /// Changes a cache file as a client left it, for a start without the server.
    void Rewrite(const QString& table, const std::function<void(DataSet&)>& change)
    {
        const QString file = m_client + "Cache/" + table + ".dat";
        DataSet rows(Table::FromPacket(Inflate(ReadFile(file), 1 << 30)));
        change(rows);
        // The edits are merged into the rows before the packet is made, so the file holds them as
        // ordinary content. "Version.ini" is not touched, and a cache already in memory keeps its
        // old rows; the change shows once StartOffline has built a new one.
        rows.MergeChangeLog();
        WriteFileDurably(file, Deflate(rows.ToPacket()));
    }

    /// A start without the server, from the cache files.
    void StartOffline()
    {
        StopServer();
        m_cache = NewCache();
        // Connect is expected to return false here, yet the cache stays usable: the tests go on to
        // read their tables from the files.
        ASSERT_FALSE(m_cache->Connect(true));
    }

    QString SavedVersion(const QString& table) const
    {
        // The result is empty when no version was saved for the table. The name must be spelled as
        // the cache wrote it if the settings file distinguishes case.
        return IniFile(m_client + "Cache/Version.ini").Read("Version", table);
    }

    // The declaration order is part of the setup: m_data is computed from m_folder, and m_program
    // is constructed from m_data. Moving either above what it uses would read a member that is not
    // yet constructed. In the other direction, the folder is destroyed after the program that
    // works in it.
    QTemporaryDir m_folder;
    QString m_data = m_folder.filePath("data");
    testing::ServerProcess m_program{m_data, kPassword};
    QString m_client;
    quint16 m_port = 0;
    std::unique_ptr<TfrmCache> m_cache;
    QStringList m_notices;
};

TEST_F(CacheTest, LoadsEveryTableThenFetchesOnlyWhatChanged)
{
    ConnectOnline(*m_cache);
    EXPECT_EQ(m_cache->ClientNo(), "001");
    EXPECT_EQ(m_cache->AspList(), "Zero");
    QStringList progress;
    ASSERT_TRUE(m_cache->UpdateCache([&](const QString& message) { progress << message; }, {}, false));
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(), "正在更新本地缓存数据，已完成[ 0% ]");
    EXPECT_EQ(progress.last(), "正在更新本地缓存数据，已完成[ 100% ]");

    DataSet* colors = m_cache->DataSets("TbsColors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(m_cache->DataSets("tbscolors"), colors) << "every caller shares one data set";
    EXPECT_EQ(Keys(*colors), ServerKeys("Select * From TbsColors"));
    EXPECT_TRUE(QFile::exists(m_client + "Cache/TbsColors.dat"));
    EXPECT_NE(SavedVersion("TbsColors"), "");
    EXPECT_EQ(m_cache->DataSets("TbsNoSuchTable"), nullptr) << "online, only the server's cached tables are kept";

    // A reconnect delivers a version list that is stale by the time of the next refresh, which must ask afresh.
    ASSERT_TRUE(m_cache->Connect(false));
    const QString first = colors->At(0).Text("colorID");
    // The four statements cover an insert, an update and a delete in one refresh. Colour 92 is
    // both added and deleted since the last load, so the client never held it, and the refresh
    // must cope with a deleted key that it cannot find.
    Sql("Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values ('{C0000000-0000-0000-0000-000000000001}',"
        "'Zero','91','新甲')\n"
        "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values ('{C0000000-0000-0000-0000-000000000002}',"
        "'Zero','92','新乙')\n"
        "Update TbsColors Set colorName='改过' Where colorID=" +
        QuotedStr(first) +
        "\n"
        "Delete From TbsColors Where colorNo='92'\n");
    const QString before = SavedVersion("TbsColors");
    colors->SetFilter("colorNo<>'91'");
    ASSERT_TRUE(m_cache->UpdateCache({}, "TbsColors", false));
    // The refresh must fill the existing object rather than replace it, because callers keep the
    // pointer that DataSets gave them.
    EXPECT_EQ(m_cache->DataSets("TbsColors"), colors);
    EXPECT_NE(SavedVersion("TbsColors"), before);
    EXPECT_EQ(colors->FilterText(), "colorNo<>'91'") << "a refresh keeps the filter";
    // The filter hides just the new colour 91. If the table held N rows before, none of them
    // numbered 91 or 92, it now holds N + 1, and the view shows N.
    EXPECT_EQ(colors->RecordCount(), Keys(colors->Unfiltered()).size() - 1);
    colors->SetFilter({});
    EXPECT_EQ(Keys(*colors), ServerKeys("Select * From TbsColors"));
    EXPECT_EQ(colors->Lookup("colorID", first, "colorName").Text(), "改过");
    EXPECT_FALSE(colors->Find("colorNo", "92"));

    // A table named in another case than the server's list is left alone.
    const QString after = SavedVersion("TbsColors");
    Sql("Update TbsColors Set colorName='再改' Where colorID=" + QuotedStr(first) + "\n");
    ASSERT_TRUE(m_cache->UpdateCache({}, "tbscolors", false));
    EXPECT_EQ(SavedVersion("TbsColors"), after);
    EXPECT_EQ(colors->Lookup("colorID", first, "colorName").Text(), "改过");

    // What the refresh wrote is what a fresh start reads.
    const Table stored = Table::FromPacket(Inflate(ReadFile(m_client + "Cache/TbsColors.dat"), 1 << 30));
    EXPECT_EQ(stored.RowCount(), colors->RecordCount());
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(CacheTest, StartsOfflineFromTheCacheFiles)
{
    LoadOnline();
    const QStringList keys = Keys(*m_cache->DataSets("TbsColors"));
    // The spy has to be attached before the first statement fails, since that failure is what
    // emits the signal. A count of one also shows that the loss is announced once, not again for
    // later steps.
    QSignalSpy lost(m_cache.get(), &TfrmCache::Disconnected);
    StopServer();

    // A server that has gone away makes statements fail quietly and puts the client offline.
    EXPECT_EQ(m_cache->GetValue("Select colorName From TbsColors"), "");
    EXPECT_FALSE(m_cache->IsOnline());
    EXPECT_FALSE(m_cache->LastError().isEmpty());
    EXPECT_EQ(lost.count(), 1);
    // The data set starts out open with a table of its own, so the check below proves that a
    // failed query closes it instead of leaving old rows that could pass for an answer.
    DataSet target(Table({{"a"}}));
    EXPECT_FALSE(m_cache->GetData(target, "Select * From TbsColors"));
    EXPECT_FALSE(target.IsOpen());

    m_cache = NewCache();
    EXPECT_FALSE(m_cache->Connect(true));
    DataSet* colors = m_cache->DataSets("tbscolors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(Keys(*colors), keys);
    EXPECT_EQ(colors->FieldByName("colorName").DisplayLabel(), "颜色名称");
    EXPECT_TRUE(m_cache->IsCache("TscUsers"));
    EXPECT_TRUE(m_notices.isEmpty());

    // Offline, a table without a cache file is reported in a notice that names it. Online the same
    // request returns null silently, as the empty notice list at the end of the first test shows.
    EXPECT_EQ(m_cache->DataSets("TbsNoSuchTable"), nullptr);
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_TRUE(m_notices[0].contains("TbsNoSuchTable"));
}

TEST_F(CacheTest, ADamagedCacheFileIsNamedOfflineAndLoadedAfreshOnline)
{
    LoadOnline();
    const QStringList keys = Keys(*m_cache->DataSets("TbsColors"));
    const QString colors = m_client + "Cache/TbsColors.dat";
    const QByteArray whole = ReadFile(colors);
    WriteFileDurably(colors, whole.left(whole.size() / 2));
    // A length that promises far more than the stream holds allocates nothing and is refused.
    QByteArray lying = ReadFile(m_client + "Cache/TbsSizes.dat");
    // The first four bytes become ff ff ff 7f, which read in little-endian order is 2147483647,
    // the largest signed 32-bit value and above the limit of 1 << 30 that these tests themselves
    // pass to Inflate.
    lying[0] = lying[1] = lying[2] = char(0xff);
    lying[3] = char(0x7f);
    WriteFileDurably(m_client + "Cache/TbsSizes.dat", lying);
    StopServer();

    m_cache = NewCache();
    EXPECT_FALSE(m_cache->Connect(true));
    EXPECT_EQ(m_cache->DataSets("TbsColors"), nullptr);
    EXPECT_EQ(m_cache->DataSets("TbsSizes"), nullptr);
    // The notices come in the order of the two DataSets calls, one for each damaged file. Connect
    // itself added none, so damage is reported when a table is asked for.
    ASSERT_EQ(m_notices.size(), 2);
    EXPECT_TRUE(m_notices[0].contains("TbsColors.dat")) << m_notices[0].toStdString();
    EXPECT_TRUE(m_notices[1].contains("TbsSizes.dat")) << m_notices[1].toStdString();

    m_notices.clear();
    StartServer();
    m_cache = NewCache();
    LoadOnline();
    ASSERT_NE(m_cache->DataSets("TbsColors"), nullptr);
    EXPECT_EQ(Keys(*m_cache->DataSets("TbsColors")), keys);
    EXPECT_NE(m_cache->DataSets("TbsSizes"), nullptr);
    // The online load must also have replaced the damaged file on disk; otherwise the next start
    // without the server would fail on it again.
    EXPECT_NO_THROW(Table::FromPacket(Inflate(ReadFile(colors), 1 << 30)));
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(CacheTest, StatementsFailQuietlyAndKeepTheReason)
{
    ConnectOnline(*m_cache);
    // GetValue returns "" both when no row matches and when the statement is refused. Only
    // LastError tells the two apart, so it must be empty after the first case although the result
    // is the same.
    EXPECT_EQ(m_cache->GetValue("Select colorName From TbsColors Where colorNo='none'"), "");
    EXPECT_TRUE(m_cache->LastError().isEmpty());
    EXPECT_EQ(m_cache->GetValue("Select nothing From TbsNoSuchTable"), "");
    EXPECT_TRUE(m_cache->LastError().contains("TbsNoSuchTable")) << m_cache->LastError().toStdString();
    EXPECT_FALSE(m_cache->ExeSql("Update TbsNoSuchTable Set a=1"));
    EXPECT_TRUE(m_cache->IsOnline()) << "a refused statement keeps the connection";
    const QString color = m_cache->GetValue("Select colorNo From TbsColors Order By colorNo");
    ASSERT_FALSE(color.isEmpty());
    EXPECT_TRUE(m_cache->ExeSql("Update TbsColors Set remark='x' Where colorNo=" + QuotedStr(color)));
    EXPECT_EQ(m_cache->GetValue("Select remark From TbsColors Where colorNo=" + QuotedStr(color)), "x");

    // The same host does nothing; an unreachable one leaves the host, the connection and "Client.ini" as they were.
    const QString host = m_cache->Host();
    m_cache->SetHost("127.0.0.2");
    EXPECT_EQ(m_cache->Host(), host);
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "Host"), host);
    // The client was online until this point. The failed attempt ends offline and without a
    // notice, while the host in memory and the one in the settings are still the old ones.
    EXPECT_FALSE(m_cache->IsOnline());
    EXPECT_TRUE(m_notices.isEmpty());
}

TEST_F(CacheTest, ACachedTableWritesBackThroughTheServer)
{
    LoadOnline();
    DataSet& colors = *m_cache->DataSets("TbsColors");
    const QString color = colors.At(0).Text("colorID");
    ASSERT_TRUE(colors.Locate("colorID", color));
    colors.Edit();
    colors.Set("colorName", "新名");
    colors.Post();
    EXPECT_TRUE(m_cache->ApplyUpdates(colors));
    EXPECT_EQ(colors.ChangeCount(), 0);
    // The value is read from the server, not from the data set, which would show the new name even
    // if nothing had been sent.
    EXPECT_EQ(m_cache->GetValue("Select colorName From TbsColors Where colorID=" + QuotedStr(color)), "新名");

    // A write the server refuses is shown with its reason, and stays pending.
    DataSet& users = *m_cache->DataSets("TscUsers");
    users.First();
    users.Edit();
    // Flipping the value guarantees a real change whatever the first user holds, so there is
    // something to send and to refuse.
    users.Set("isAdmin", !users.Bool("isAdmin"));
    users.Post();
    EXPECT_FALSE(m_cache->ApplyUpdates(users));
    EXPECT_EQ(users.ChangeCount(), 1);
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices[0], m_cache->LastError());
}

TEST_F(CacheTest, AServerThatHangsPutsTheClientOfflineWithinTheLimit)
{
    // It takes the connection and never answers.
    QTcpServer silent;
    // The system completes connections to a listening socket by itself, so the client connects
    // although this test never accepts. Only its own time limit can then end the wait for an
    // answer.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::optional<wire::Installation> installation = wire::Installation::Read(m_client + "Installation.ini");
    ASSERT_TRUE(installation);
    installation->port = silent.serverPort();
    installation->Write(m_client + "Installation.ini");
    // The explicit length of 20 keeps the NUL at offset 14 and five letters after it. Without a
    // length the array would stop at the NUL and the file would hold 14 bytes.
    WriteFileDurably(m_client + "Client.ini", QByteArray("\xff\xfe[Login\nHost\n\0garbage", 20));

    m_cache->SetTimeLimit(500ms);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_cache->Connect(true));
    // The bound is six times the limit of 500 ms, which leaves room for a slow machine, yet lies
    // below the fixture's usual 5 s, so a Connect that ignored the new limit would fail here.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(m_cache->AspID(), "Zero") << "a garbled Client.ini gives the defaults";
    EXPECT_FALSE(m_cache->LastError().isEmpty());
}

TEST_F(CacheTest, IdentityAndRightsOfAShopManager)
{
    LoadOnline();
    m_cache->SetUserName("HuangLi");
    EXPECT_EQ(m_cache->UserName(), "HuangLi");
    EXPECT_FALSE(m_cache->IsAdmin());
    // The identity was worked out by the cache after SetUserName; the server is now asked for the
    // same values by separate queries. The lower-case name also shows that users are matched
    // without regard to case, while UserName keeps the spelling it was given.
    const QString user = m_cache->GetValue("Select userID From TscUsers Where userName='huangli'");
    ASSERT_FALSE(user.isEmpty());
    EXPECT_EQ(m_cache->UserID(), user);
    EXPECT_EQ(m_cache->RoleID(), m_cache->GetValue("Select roleID From TscRoleUsers Where userID=" + QuotedStr(user)));
    EXPECT_EQ(m_cache->RoleName(),
              m_cache->GetValue("Select roleName From TscRoles Where roleID=" + QuotedStr(m_cache->RoleID())));
    EXPECT_EQ(m_cache->EmpName(),
              m_cache->GetValue("Select empName From TbsEmployees Where empID=" + QuotedStr(m_cache->EmpID())));
    EXPECT_EQ(m_cache->OrgName(),
              m_cache->GetValue("Select orgName From TbsOrganizations Where orgID=" + QuotedStr(m_cache->OrgID())));
    EXPECT_EQ(m_cache->OrgKind(), TOrgKind::okShop);
    EXPECT_FALSE(m_cache->WareHouseName().isEmpty());
    EXPECT_EQ(m_cache->CompanyName(), m_cache->GetValue("Select orgName From TbsOrganizations Where orgNo='0001'"));
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "User"), "HuangLi");

    // The shop manager is offered the own organisation's employees and warehouses only.
    const DataSet& employees = *m_cache->DataSets("TbsEmployees");
    EXPECT_GT(employees.RecordCount(), 0);
    // Both bounds are needed: an empty view would pass the loop below without checking anything,
    // and a view as large as the table would mean that no filter was set.
    EXPECT_LT(employees.RecordCount(), employees.Unfiltered().RecordCount());
    for (const Row employee : employees)
        EXPECT_EQ(employee.Text("orgID"), m_cache->OrgID());
    EXPECT_EQ(Keys(*m_cache->DataSets("TstWarehouses")),
              ServerKeys("Select w.* From TstWarehouses w, TstWarehouseOrgs o Where w.warehouseID=o.WareHouseID And "
                         "o.OrgID=" +
                         QuotedStr(m_cache->OrgID())));

    // Rights come through the role.
    DataSet granted;
    ASSERT_TRUE(m_cache->GetData(granted, "Select programName, functionName From TscRolePermissions Where roleID=" +
                                              QuotedStr(m_cache->RoleID())));
    ASSERT_FALSE(granted.IsEmpty());
    const QString program = granted.At(0).Text("programName");
    EXPECT_TRUE(m_cache->ProgramCanUsed(program));
    EXPECT_TRUE(m_cache->FunctionCanUsed(program.toLower(), granted.At(0).Text("functionName")));
    EXPECT_FALSE(m_cache->FunctionCanUsed(program, "F99"));
    EXPECT_FALSE(m_cache->ProgramCanUsed("Z99"));

    // An administrator may do anything but narrow a search to a scope.
    m_cache->SetUserName("Public");
    EXPECT_TRUE(m_cache->IsAdmin());
    EXPECT_TRUE(m_cache->ProgramCanUsed("Z99"));
    EXPECT_TRUE(m_cache->FunctionCanUsed("D05", "F07"));
    for (const char* scope : {"F10", "F13", "F14"})
        EXPECT_FALSE(m_cache->FunctionCanUsed("D05", scope)) << scope;
    // The same shared data sets were narrowed for the shop manager above, so the change of user
    // has to remove the old filters, not merely refrain from setting new ones.
    EXPECT_TRUE(m_cache->DataSets("TbsEmployees")->FilterText().isEmpty());
    EXPECT_TRUE(m_cache->DataSets("TstWarehouses")->FilterText().isEmpty());
}

TEST_F(CacheTest, AnEmptyKeyMatchesNothing)
{
    // The user is added before the cache loads, so that the local copy of the users contains the
    // name when SetUserName looks it up.
    ASSERT_EQ(Run({"user", "add", "--data", m_data, "--tenant", "Zero", "nobody"}), 0);
    LoadOnline();
    const QString manager = m_cache->GetValue("Select e.orgID From TbsEmployees e, TscUsers u Where "
                                              "u.empID=e.empID And u.userName='huangli'");
    Sql("Delete From TstWarehouseOrgs Where OrgID=" + QuotedStr(manager) + "\n");
    // The link rows were deleted on the server only. Without this refresh the cache would still
    // hold them and the manager would keep the old warehouses.
    ASSERT_TRUE(m_cache->UpdateCache({}, "TstWarehouseOrgs", false));

    // A user without a role or an employee gets no role's rights and becomes nobody else.
    m_cache->SetUserName("nobody");
    EXPECT_FALSE(m_cache->UserID().isEmpty());
    EXPECT_EQ(m_cache->RoleID(), "");
    EXPECT_EQ(m_cache->EmpName(), "");
    EXPECT_EQ(m_cache->OrgID(), "");
    EXPECT_FALSE(m_cache->ProgramCanUsed("B01"));
    // An empty organisation must narrow the view to no rows. Treating the empty key as "no filter"
    // would offer this user the employees of the whole chain.
    EXPECT_EQ(m_cache->DataSets("TbsEmployees")->RecordCount(), 0);

    // An organisation without a warehouse gives its staff none.
    m_cache->SetUserName("huangli");
    EXPECT_EQ(m_cache->OrgID(), manager);
    EXPECT_EQ(m_cache->DataSets("TstWarehouses")->RecordCount(), 0);
    // The unfiltered count shows that the warehouses are still there and that only the view is
    // empty.
    EXPECT_GT(m_cache->DataSets("TstWarehouses")->Unfiltered().RecordCount(), 0);
}

TEST_F(CacheTest, CaptionsComeFromTheDictionaryThenTheComputedList)
{
    LoadOnline();
    EXPECT_EQ(m_cache->GetFieldDesc("colorName"), "颜色名称");
    EXPECT_EQ(m_cache->GetFieldDesc("COLORNAME"), "颜色名称");
    EXPECT_EQ(m_cache->DataSets("TbsColors")->FieldByName("colorName").DisplayLabel(), "颜色名称");

    // The longer name is placed before the shorter one, so a search that took the first name
    // beginning with "zz" would answer with the wrong caption. The blanks around the first caption
    // check that it is trimmed.
    Rewrite("TddColumns", [](DataSet& columns) {
        columns.AppendRecord({{"columnName", "zzLonger"}, {"dscCn", " 长的 "}});
        columns.AppendRecord({{"columnName", "zz"}, {"dscCn", "短的"}});
    });
    StartOffline();
    EXPECT_EQ(m_cache->GetFieldDesc("zz"), "短的") << "the exact name comes before a longer one";
    EXPECT_EQ(m_cache->GetFieldDesc("zzL"), "长的");
    EXPECT_EQ(m_cache->GetFieldDesc("colorName"), "颜色名称");
    EXPECT_EQ(m_cache->GetFieldDesc("cstRange"), "范围");
    // The computed captions distinguish case, unlike the dictionary, which answered for
    // "COLORNAME" above.
    EXPECT_EQ(m_cache->GetFieldDesc("CstRange"), "");
    EXPECT_EQ(m_cache->GetFieldDesc("over731"), "731天以上");
    EXPECT_EQ(m_cache->GetFieldDesc("noSuchColumnAnywhere"), "");
    // An empty name is the beginning of every column name, so a search by beginning would return
    // some caption if this case were not excluded.
    EXPECT_EQ(m_cache->GetFieldDesc(""), "");
}

TEST_F(CacheTest, TheClosingDayFallsOnTheMonthsEnd)
{
    LoadOnline();
    EXPECT_NO_THROW(m_cache->GetConfig());
    StopServer();
    struct Case {
        int year, month, day;
        QDate closing;
    };
    // Years count from 2000, so 8 gives 2008 and 0 gives 2000. Day 0 means the last day of the
    // month, 29 February in both of these leap years. Day 31 in April is cut to the 30th, and 12
    // May is taken as it is.
    for (const Case& c : {Case{8, 2, 0, {2008, 2, 29}}, Case{0, 2, 0, {2000, 2, 29}}, Case{26, 4, 31, {2026, 4, 30}},
                          Case{26, 5, 12, {2026, 5, 12}}}) {
        Rewrite("TssConfiguration", [&](DataSet& configuration) {
            configuration.Edit();
            configuration.Set("ClosingYear", c.year);
            configuration.Set("ClosingMonth", c.month);
            configuration.Set("ClosingDay", c.day);
            // Tying this flag to the day gives it both values over the cases: set in the first
            // two, clear in the last two.
            configuration.Set("ZeroStock", c.day == 0);
            configuration.Post();
        });
        StartOffline();
        const TConfigInfo config = m_cache->GetConfig();
        EXPECT_EQ(config.ClosingDate, QDateTime(c.closing, QTime(0, 0))) << c.year << '-' << c.month << '-' << c.day;
        // The day comes back resolved, for example 29 for a stored 0, whereas the year stays as
        // stored, 8 and not 2008.
        EXPECT_EQ(config.ClosingDay, c.closing.day());
        EXPECT_EQ(config.ClosingYear, c.year);
        EXPECT_EQ(config.zeroStock, c.day == 0);
    }
    Rewrite("TssConfiguration", [&](DataSet& configuration) {
        configuration.Edit();
        // The row still holds year 26 and day 12 from the last case, so the month alone is at
        // fault. It must raise an error rather than roll over into the next year.
        configuration.Set("ClosingMonth", 13);
        configuration.Post();
    });
    StartOffline();
    EXPECT_THROW(m_cache->GetConfig(), Error);
}

TEST_F(CacheTest, ATenantChangeThatCouldLoseWorkIsRefused)
{
    LoadOnline();
    m_cache->SetUserName("huangli");
    // A change deletes every cache file; this one stays unless the cache is loaded afresh.
    WriteFileDurably(m_client + "Cache/Unchanged.dat", "kept");
    EXPECT_TRUE(m_cache->SetAspID("Zero")) << "the same tenant does nothing";
    EXPECT_TRUE(m_cache->SetAspID("zero")) << "tenant ids ignore case";
    EXPECT_EQ(m_cache->AspID(), "Zero");
    EXPECT_EQ(m_cache->UserName(), "huangli");
    EXPECT_TRUE(QFile::exists(m_client + "Cache/Unchanged.dat"));

    EXPECT_FALSE(m_cache->SetAspID("Other"));
    // Each refused change adds exactly one notice, so the counts of 1, 2 and 3 in this test show
    // that none of the three refusals is silent.
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_cache->AspID(), "Zero");
    EXPECT_EQ(m_cache->UserName(), "huangli");

    WriteFileDurably(m_client + "Cache/Update/SO0010001.txt", "waiting");
    EXPECT_FALSE(m_cache->SetAspID("Other"));
    EXPECT_EQ(m_notices.size(), 2);

    StopServer();
    m_cache = NewCache();
    EXPECT_FALSE(m_cache->Connect(true));
    EXPECT_FALSE(m_cache->SetAspID("Other"));
    EXPECT_EQ(m_notices.size(), 3);
    // The last argument is the default, so the check holds whether the settings name the tenant or
    // leave it out.
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "AspID", "Zero"), "Zero");
    EXPECT_TRUE(QFile::exists(m_client + "Cache/TbsColors.dat")) << "nothing is deleted";
}

TEST_F(CacheTest, AReconnectStaysWithTheTenantWhoseTablesTheCacheHolds)
{
    Sql("Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,password,customerNameFull,status) Values "
        "('Shop_2','二号店','李','Other-pass-2','二号店有限公司','U')\n"
        "Update TsrASPCustomers Set status='C' Where aspID='Shop_2'\n");
    // The installation written by SetUp covers one tenant. This one replaces it with a list of
    // two, before the cache has connected for the first time.
    ASSERT_EQ(Run({"enrol", "--data", m_data, "--tenant", "Zero,Shop_2", "--host", "127.0.0.1", "--port",
                   QString::number(m_port), "--out", m_client + "Installation.ini"}),
              0);
    LoadOnline();
    ASSERT_TRUE(m_cache->SetAspID("shop_2"));
    EXPECT_EQ(m_cache->AspID(), "Shop_2") << "as the server spells it";
    const QString users = m_cache->GetValue("Select Count(*) From TscUsers");
    // The number of cached users must match the count that the server gives for the new tenant,
    // which shows that the change loaded the tables again instead of keeping those of "Zero".
    ASSERT_EQ(users, QString::number(m_cache->DataSets("TscUsers")->RecordCount()));

    // The settings could not keep the change: the reconnect still works in the tenant of the cached tables.
    IniFile settings(m_client + "Client.ini");
    settings.Write("Login", "AspID", "Zero");
    settings.Save();
    ASSERT_TRUE(m_cache->Connect(false));
    EXPECT_EQ(m_cache->AspID(), "Shop_2");
    EXPECT_EQ(m_cache->GetValue("Select Count(*) From TscUsers"), users);

    // A new start takes the tenant from the settings.
    m_cache = NewCache();
    ConnectOnline(*m_cache);
    EXPECT_EQ(m_cache->AspID(), "Zero");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST(CacheErrors, AnErrorShowsItsMessageAndAnythingElseAnUnknownError)
{
    TfrmCache cache;
    QStringList notices;
    cache.SetNotifier([&](const QString& notice) { notices << notice; });
    cache.AppError(Error("磁盘已满"));
    // The exception's own text must not reach the user: only an Error carries a message meant for
    // display.
    cache.AppError(std::runtime_error("unknown exception"));
    cache.AppError(std::bad_alloc());
    EXPECT_EQ(notices, (QStringList{"磁盘已满", "发生了未知的错误", "发生了未知的错误"}));
}

// The merge of a refresh by itself: changed rows replace their old copies by key, new ones come first, deleted keys go.
TEST(CacheMerge, TakesTheRowsThatArrivedByKeyAndRefusesOtherFields)
{
    QTemporaryDir folder;
    TfrmCache cache;
    // The path is given without a trailing slash, yet the file is expected below "Cache/" in this
    // folder, so SetAppPath has to supply the separator.
    cache.SetAppPath(folder.path());
    Table old({{"colorID"}, {"colorName"}, {"Version", FieldType::Integer}});
    old.AppendRow({"{A}", "白色", 1});
    old.AppendRow({"{B}", "黑色", 2});
    old.AppendRow({"{C}", "灰色", 3});
    Table arrived(old.Fields());
    arrived.AppendRow({"{B}", "墨黑", 4});
    arrived.AppendRow({"{D}", "藏青", 5});
    // Traced by key: {B} arrives with a new name and replaces its old row, {D} is new, {C} is
    // deleted and {A} is untouched. The arrived rows lead in their own order and the remaining old
    // ones follow, giving {B}, {D}, {A}.
    cache.MergeTable("TbsColors", old, arrived, {"{C}"});

    const auto texts = [](const auto& rows, int count) {
        QStringList texts;
        for (int row = 0; row < count; ++row)
            texts << rows.At(row).Text(0) + rows.At(row).Text(1);
        return texts;
    };
    const QStringList merged{"{B}墨黑", "{D}藏青", "{A}白色"};
    const DataSet* colors = cache.DataSets("TbsColors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(texts(*colors, colors->RecordCount()), merged);
    const QString file = folder.filePath("Cache/TbsColors.dat");
    const DataSet stored(Table::FromPacket(Inflate(ReadFile(file), 1 << 30)));
    EXPECT_EQ(texts(stored, stored.RecordCount()), merged);

    // Rows whose fields are of other types would turn the old values into them: the file stays as it was.
    EXPECT_THROW(cache.MergeTable("TbsColors", old, Table({{"colorID"}, {"colorName"}, {"Version"}}), {}), Error);
    EXPECT_EQ(DataSet(Table::FromPacket(Inflate(ReadFile(file), 1 << 30))).RecordCount(), 3);
}

} // namespace
} // namespace pellora
