/*
 * Checks the settings file that ties a client to its server: what is written must read back the
 * same, and a damaged file must throw. The tests start from one complete sample, write it to a
 * temporary folder, and read it either untouched or with one piece of its text replaced. An absent
 * file is no error and gives an empty optional.
 */
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "tests/support/printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellora::wire {
namespace {

// A server's certificate, as an installation is given it when it is enrolled.
const QByteArray kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBgzCCASmgAwIBAgIUMqkbmfnkR4YkEsLWhVF++drAHu8wCgYIKoZIzj0EAwIw
FjEUMBIGA1UEAwwLVGVzdCBzZXJ2ZXIwIBcNMjYxMjI5MTYxMDAzWhgPMjEyNjEy
MDUxNjEwMDNaMBYxFDASBgNVBAMMC1Rlc3Qgc2VydmVyMFkwEwYHKoZIzj0CAQYI
KoZIzj0DAQcDQgAE6ddV2WuOSFTouJVdO0oyTY7xM91ttbiZG63AR2Oi7bFlfOOs
EEEpE1tcWu7JgrRGnGKhUidVwLsOtK5pwsL1HaNTMFEwHQYDVR0OBBYEFF7dfFxU
lVNYcHhyhSZv0IYn04c2MB8GA1UdIwQYMBaAFF7dfFxUlVNYcHhyhSZv0IYn04c2
MA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIgBoGLzSFk06ecUira
/iNWBSmDjGH4QL3U++Zj6Actm00CIQD9Aarc48e11MiN2uDtOA7bkDXAMzFWPxZT
2y/Oz23a0Q==
-----END CERTIFICATE-----
)";

// Builds a fresh, valid sample on each call, so a test may change its copy. The update key ends in
// an equals sign, which must survive in a file of Name=value lines.
Installation Enrolled()
{
    Installation installation;
    installation.host = "pellora.example.com";
    installation.port = 8188;
    installation.clientNo = "012";
    installation.secret = "Zm9vYmFy-_x";
    installation.certificate = QSslCertificate(kCertificate);
    installation.updateKey = "c2lnbmluZyBrZXk=";
    installation.tenants = {"Zero", "Shop_1"};
    return installation;
}

TEST(Installation, IsKeptWholeAndForItsOwnerOnly)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Installation.ini");
    EXPECT_FALSE(Installation::Read(path).has_value());

    // Without this check a certificate that failed to parse would be null on both sides, and the
    // comparison below would pass without proving anything.
    ASSERT_FALSE(Enrolled().certificate.isNull());
    Enrolled().Write(path);
    // The file holds the client's secret, so group and others must not read it, nor others write
    // it.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const Installation read = Installation::Read(path).value();
    EXPECT_EQ(read.host, "pellora.example.com");
    EXPECT_EQ(read.port, 8188);
    EXPECT_EQ(read.clientNo, "012");
    EXPECT_EQ(read.secret, "Zm9vYmFy-_x");
    EXPECT_EQ(read.certificate, Enrolled().certificate);
    EXPECT_EQ(read.updateKey, "c2lnbmluZyBrZXk=");
    EXPECT_EQ(read.tenants, QStringList({"Zero", "Shop_1"}));

    const Hello hello = read.Greeting("Shop_1");
    EXPECT_EQ(hello.clientNo, "012");
    EXPECT_EQ(hello.secret, "Zm9vYmFy-_x");
    EXPECT_EQ(hello.tenant, "Shop_1");
    EXPECT_EQ(read.Address().certificate, read.certificate);
}

TEST(Installation, ThatIsIncompleteOrDamagedIsRefused)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Installation.ini");
    Enrolled().Write(path);
    const QByteArray good = ReadFile(path);
    // Each pair is a text in the good file and its replacement: a client number of two digits, one
    // with a letter, an empty secret, an altered certificate, and a port above 65535. Cut to 16
    // bits, 70000 would pass as port 4464, so the range must be checked before narrowing.
    const std::pair<QByteArray, QByteArray> damages[] = {
        {"ClientNo=012", "ClientNo=12"},          {"ClientNo=012", "ClientNo=01a"}, {"Secret=Zm9vYmFy-_x", "Secret="},
        {"Certificate=MIIB", "Certificate=MIIC"}, {"Port=8188", "Port=70000"},
    };
    for (const auto& [from, to] : damages) {
        // Stops if the layout has changed and the text is gone, since the replacement would then
        // leave the file undamaged.
        ASSERT_TRUE(good.contains(from)) << from.constData();
        WriteFileDurably(path, QByteArray(good).replace(from, to));
        EXPECT_THROW(Installation::Read(path), Error) << to.constData();
    }

    // Enrolled without a server, it is still whole: the client asks for the server.
    WriteFileDurably(path, QByteArray(good).replace("Host=pellora.example.com", "Host="));
    EXPECT_EQ(Installation::Read(path).value().host, QString());

    // Writing checks the client number too, so a four-digit one throws at once and not at the next
    // read.
    Installation wrong = Enrolled();
    wrong.clientNo = "1234";
    EXPECT_THROW(wrong.Write(path), Error);
    EXPECT_TRUE(IsClientNo(u"000"));
    // These are Arabic-Indic digits, which Unicode also counts as digits; a client number takes
    // ASCII ones.
    EXPECT_FALSE(IsClientNo(u"\u0660\u0661\u0662"));
}

} // namespace
} // namespace pellora::wire
