// Module loading and the program update against the real server: downloads refused when their signature does not hold,
// the user's answers, and the progress line. What the host puts in place is tested with the host.

#include "controls/library/system_files.h"
#include "platform/data/bytes.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "platform/wire/signature.h"
#include "runtime/cache/cache.h"
#include "runtime/modules/update.h"
#include "tests/support/update/update_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace pellora {
namespace {

using namespace std::chrono_literals;

using UpdateTest = testing::UpdateFixture;

// Accepting takes two answers, one to the update question and one to the restart question. Only
// then does CheckUpdate() return true with the cache marked to quit.
TEST_F(UpdateTest, AcceptedRestartMarksTheConnectionToQuit)
{
    ConnectOnline();
    m_answers = {true, true};
    ASSERT_TRUE(m_cache.CheckUpdate());
    EXPECT_TRUE(m_cache.IsMarkedToQuit());
    EXPECT_EQ(m_restarts, 1);
}

TEST_F(UpdateTest, DecliningOrBeingOfflineDownloadsNothing)
{
    // This call has to come before ConnectOnline(). The empty question list shows that an offline
    // check returns without asking the user.
    EXPECT_FALSE(m_cache.CheckUpdate()) << "offline";
    EXPECT_EQ(m_questions, QStringList());

    ConnectOnline();
    // One answer is enough, because a refused update ends the check before the restart question.
    m_answers = {false};
    EXPECT_FALSE(m_cache.CheckUpdate());
    EXPECT_EQ(m_questions, QStringList{testing::kAskUpdate});
    EXPECT_FALSE(QDir(Waiting()).exists());
    EXPECT_EQ(m_restarts, 0);
}

TEST_F(UpdateTest, DownloadThatTheUpdateKeyDoesNotSignIsNotKept)
{
    std::optional<wire::Installation> installation = wire::Installation::Read(m_client + "Installation.ini");
    ASSERT_TRUE(installation);
    // Only the public half of a fresh key pair is kept, so no signature made with the server's own
    // key can match it. The changed file is written before connecting.
    installation->updateKey = wire::NewSigningKeys().publicKey;
    installation->Write(m_client + "Installation.ini");
    ConnectOnline();
    m_answers = {true, true};
    // The user has agreed to everything here, so the refusal comes from the signature check, and
    // it must leave neither a waiting file nor the quit mark.
    EXPECT_THROW(m_cache.CheckUpdate(), Error);
    EXPECT_EQ(WaitingFiles(), QStringList());
    EXPECT_FALSE(m_cache.IsMarkedToQuit());

    EXPECT_THROW(m_cache.UpdateFile("../qxSale.bpl"), Error) << "a name, never a path";
    EXPECT_THROW(m_cache.UpdateFile("qxNotPublished.bpl"), Error);
    EXPECT_EQ(WaitingFiles(), QStringList());
}

TEST_F(UpdateTest, CacheFileReplacesItsNamesakeAndShowsItsProgress)
{
    ConnectOnline();
    // The old content is not a packed table, so reading the file back as one below proves that it
    // was replaced.
    WriteFileDurably(m_client + "Cache/TbsColors.dat", "stale");
    QStringList shown;
    m_cache.SetProgress([&](const QString& message) { shown << message; });
    m_cache.UpdateFile("TbsColors.dat");

    const QByteArray content = ReadFile(m_client + "Cache/TbsColors.dat");
    const Table colors = Table::FromPacket(Inflate(content, 1 << 30));
    DataSet server;
    ASSERT_TRUE(m_cache.GetData(server, "Select * From TbsColors"));
    EXPECT_EQ(colors.RowCount(), server.RecordCount());
    EXPECT_FALSE(QDir(Waiting()).exists()) << "a cache file needs no restart";

    // The division rounds up: 2500 bytes make (2500 + 999) / 1000 = 3 chunks, hence 4 messages
    // with the name.
    ASSERT_EQ(shown.size(), 1 + (content.size() + 999) / 1000) << "the name, then one line a chunk";
    EXPECT_EQ(shown.first(), "TbsColors.dat");
    // The last position is a whole number of chunks and may pass the total, such as 3000 of 2500.
    EXPECT_EQ(shown.last(), DownLoadProgress((content.size() + 999) / 1000 * 1000, content.size()));
}

TEST(DownLoadProgress, CountsWholeKOfTheRoundedTotal)
{
    struct Case {
        qint64 position;
        qint64 total;
        QString shown;
    };
    // A total halfway between two K goes to the even one: 2500 shows 2 K and 3500 shows 4 K. A
    // total under 1000 gives the closing text whatever the position, even 999, which would round
    // to 1 K.
    const Case cases[] = {
        {1000, 2500, "正在下载 1 K/ 2 K , 请耐心等待"},
        {2000, 2500, "正在下载 2 K/ 2 K , 请耐心等待"},
        {3000, 2500, "正在下载 3 K/ 2 K , 请耐心等待"},
        {4000, 3500, "正在下载 4 K/ 4 K , 请耐心等待"},
        {1000, 1499, "正在下载 1 K/ 1 K , 请耐心等待"},
        {1000, 1000, "正在下载 1 K/ 1 K , 请耐心等待"},
        {1000, 999, "OK。"},
        {1000, 0, "OK。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownLoadProgress(c.position, c.total), c.shown) << c.position << " of " << c.total;
}

TEST(LoadModule, LoadsEveryPackageButTheShellAndNamesOneThatCannotLoad)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bin = folder.filePath("Bin/");
    // The shell is not a loadable file here: loading it would be a fault, and would be named.
    WriteFileDurably(bin + "QXRTL30.bpl", "not a package");
    WriteFileDurably(bin + "qxBroken.bpl", "not a package either");
    ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, bin + "qxSale.bpl"));
    WriteFileDurably(bin + "readme.txt", "not a package at all");

    // Declared after the folder, the cache is destroyed before the folder is removed.
    TfrmCache cache;
    QStringList notices;
    cache.SetAppPath(folder.path());
    cache.SetNotifier([&](const QString& notice) { notices << notice; });
    cache.LoadModule();
    // Only qxSale.bpl counts as loaded. The single notice below shows that the shell and the text
    // file were passed over silently.
    EXPECT_EQ(cache.LoadedModules(), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("无法加载模块 qxBroken.bpl")) << notices[0].toStdString();
    cache.UnLoadModule();
    EXPECT_EQ(cache.LoadedModules(), 0);
}

TEST(PackageVersion, EveryPackageCarriesTheProjectVersion)
{
    const QDir bin = QFileInfo(RUNTIME_PACKAGE).dir();
    // EXPECT_EQ lets the loop go on after a mismatch, so both packages are reported in one run.
    for (const char* package : {"qxCTL30.bpl", "qxETL30.bpl"})
        EXPECT_EQ(GetFileVersion(bin.filePath(package)), PACKAGE_VERSION) << package;
}

} // namespace
} // namespace pellora
