// The host's step before the shell loads, after a real download from the real server: a published package checked
// again and put in place, and files whose signature does not hold left where they are.

#include "controls/library/system_files.h"
#include "host/install_updates.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "platform/wire/signature.h"
#include "runtime/cache/cache.h"
#include "tests/support/update/update_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace pellora {
namespace {

using namespace std::chrono_literals;

using InstallUpdatesTest = testing::UpdateFixture;

TEST_F(InstallUpdatesTest, NewerPackageIsDownloadedCheckedAndPutInPlaceByTheHost)
{
    // Not offered by the server: every package but the sale's. Those missing here stay missing, and this one, of
    // another version, stays as it is.
    ASSERT_TRUE(QDir().mkpath(Bin()));
    ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, Bin("qxStock.bpl")));
    WriteFileDurably(Bin("qxStock.bpl"), ReadFile(Bin("qxStock.bpl")) + "of this installation's own");
    ASSERT_EQ(GetFileVersion(Bin("qxStock.bpl")), testing::kPublishedVersion);
    const QByteArray stock = ReadFile(Bin("qxStock.bpl"));
    ConnectOnline();
    m_answers = {true, false};
    ASSERT_TRUE(m_cache.CheckUpdate());
    EXPECT_EQ(m_questions, QStringList({testing::kAskUpdate, RestartQuestion("qxSale.bpl")}));
    EXPECT_FALSE(m_cache.IsMarkedToQuit()) << "the restart was declined";
    EXPECT_EQ(m_restarts, 0);
    EXPECT_EQ(WaitingFiles(), QStringList({"qxSale.bpl", "qxSale.bpl.sig"}));
    EXPECT_FALSE(QFile::exists(Bin("qxSale.bpl"))) << "a download waits for the next start";
    EXPECT_EQ(ReadFile(Waiting("qxSale.bpl")), ReadFile(VERSIONED_PACKAGE));

    EXPECT_EQ(InstallUpdates(m_client), QStringList{"qxSale.bpl"});
    EXPECT_EQ(GetFileVersion(Bin("qxSale.bpl")), testing::kPublishedVersion);
    EXPECT_EQ(WaitingFiles(), QStringList());
    EXPECT_EQ(ReadFile(Bin("qxStock.bpl")), stock);

    // Now that the versions are equal, nothing is asked.
    m_questions.clear();
    EXPECT_FALSE(m_cache.CheckUpdate());
    EXPECT_EQ(m_questions, QStringList());
    EXPECT_EQ(WaitingFiles(), QStringList());
}

TEST_F(InstallUpdatesTest, TheHostLeavesFilesWhoseSignatureDoesNotHold)
{
    ConnectOnline();
    const wire::SigningKeys stranger = wire::NewSigningKeys();
    const std::vector<std::pair<const char*, std::function<void()>>> tamperings = {
        {"a byte of the file changed",
         [&] {
             QByteArray content = ReadFile(Waiting("qxSale.bpl"));
             content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
             WriteFileDurably(Waiting("qxSale.bpl"), content);
         }},
        {"signed with another key",
         [&] {
             WriteFileDurably(Waiting("qxSale.bpl.sig"),
                              wire::Sign(ReadFile(Waiting("qxSale.bpl")), stranger.secretKey).toLatin1());
         }},
        {"no signature", [&] { ASSERT_TRUE(QFile::remove(Waiting("qxSale.bpl.sig"))); }},
    };
    for (const auto& [what, tamper] : tamperings) {
        SCOPED_TRACE(what);
        m_answers = {true, false};
        ASSERT_TRUE(m_cache.CheckUpdate());
        tamper();
        const QByteArray left = ReadFile(Waiting("qxSale.bpl"));
        EXPECT_EQ(InstallUpdates(m_client), QStringList());
        EXPECT_FALSE(QFile::exists(Bin("qxSale.bpl")));
        EXPECT_EQ(ReadFile(Waiting("qxSale.bpl")), left) << "a refused file stays where it is";
    }
}

TEST(InstallUpdates, DoesNothingForAnInstallationNotEnrolled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString waiting = folder.filePath("Bin/Update/qxSale.bpl");
    WriteFileDurably(waiting, "a package");
    EXPECT_EQ(InstallUpdates(folder.path() + '/'), QStringList());
    EXPECT_TRUE(QFile::exists(waiting));
    EXPECT_FALSE(QFile::exists(folder.filePath("Bin/qxSale.bpl")));
}

} // namespace
} // namespace pellora
