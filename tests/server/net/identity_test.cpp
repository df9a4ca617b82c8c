#include "platform/error.h"
#include "platform/files/file_io.h"
#include "server/net/identity.h"
#include "server/net/tls_channel.h"
#include "tests/support/printers.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellora::server {
namespace {

TEST(ServerIdentity, IsCreatedOnceForItsOwnerOnlyAndLoaded)
{
    const QTemporaryDir folder;
    const ServerIdentity created = ServerIdentity::Create(folder.path());
    for (const QString& path : {ServerIdentity::CertificatePath(folder.path()), ServerIdentity::KeyPath(folder.path())})
        EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0)
            << path.toStdString();

    const QSslCertificate certificate(created.certificate);
    ASSERT_FALSE(certificate.isNull());
    EXPECT_TRUE(certificate.isSelfSigned());
    EXPECT_LE(certificate.effectiveDate(), QDateTime::currentDateTimeUtc());
    EXPECT_GE(certificate.expiryDate().date().year(), 9999);
    EXPECT_FALSE(QSslKey(created.privateKey, QSsl::Ec).isNull());
    EXPECT_NE(QSslCertificate(ServerIdentity::Generate().certificate), certificate);

    const ServerIdentity loaded = ServerIdentity::Load(folder.path());
    EXPECT_EQ(loaded.certificate, created.certificate);
    EXPECT_EQ(loaded.privateKey, created.privateKey);
    EXPECT_THROW(ServerIdentity::Create(folder.path()), Error);
    EXPECT_EQ(ReadFile(ServerIdentity::CertificatePath(folder.path())), created.certificate);
}

TEST(ServerIdentity, ThatIsMissingDamagedOrMismatchedIsRefused)
{
    const QTemporaryDir folder;
    EXPECT_THROW(ServerIdentity::Load(folder.path()), Error);
    ServerIdentity::Create(folder.path());
    const QString key = ServerIdentity::KeyPath(folder.path());
    WriteFileDurably(key, ServerIdentity::Generate().privateKey);
    EXPECT_THROW(ServerIdentity::Load(folder.path()), Error);
    WriteFileDurably(key, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    EXPECT_THROW(ServerIdentity::Load(folder.path()), Error);

    const ServerIdentity good = ServerIdentity::Generate();
    EXPECT_NO_THROW(TlsContext{good});
    EXPECT_THROW(TlsContext({good.certificate, ServerIdentity::Generate().privateKey}), Error);
    EXPECT_THROW(TlsContext({"", good.privateKey}), Error);
}

} // namespace
} // namespace pellora::server
