/*
 * Checks the secrets that are stored as hashes and the signatures that prove a file. Each test
 * first makes a good value and sees it accepted, then alters one part at a time and expects a
 * refusal. The two matching functions answer false to malformed input, while signing with an unfit
 * key throws.
 */
#include "platform/error.h"
#include "platform/wire/secret.h"
#include "platform/wire/signature.h"
#include "tests/support/printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace pellora::wire {
namespace {

TEST(Secrets, AreRandomAndKeptOnlyAsAHash)
{
    const QString secret = NewSecret();
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(secret).hasMatch()) << secret.toStdString();
    EXPECT_NE(NewSecret(), secret);

    const QString hash = HashSecret(secret);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(hash).hasMatch()) << hash.toStdString();
    EXPECT_FALSE(hash.contains(secret));
    EXPECT_EQ(HashSecret(secret), hash);
    EXPECT_TRUE(SecretMatches(secret, hash));

    // The last of the 43 characters is swapped for one that surely differs, so even a change at
    // the very end must alter the hash.
    QString otherSecret = secret;
    otherSecret[42] = otherSecret[42] == u'A' ? u'B' : u'A';
    QString otherHash = hash;
    otherHash[0] = otherHash[0] == u'0' ? u'1' : u'0';
    EXPECT_FALSE(SecretMatches(otherSecret, hash));
    EXPECT_FALSE(SecretMatches(secret, otherHash));
    EXPECT_FALSE(SecretMatches(u"", hash));
    // The hash is tried empty, one byte short, one byte long, in capitals and with letters that
    // are not hexadecimal.
    for (const QString& damaged : {QString(), hash.left(62), hash + "00", hash.toUpper(), "zz" + hash.mid(2)})
        EXPECT_FALSE(SecretMatches(secret, damaged)) << damaged.toStdString();
}

TEST(Signatures, ProveAFileIsUnchangedAndFromTheKeysOwner)
{
    const SigningKeys keys = NewSigningKeys();
    const QByteArray file = QByteArray("qxSale.bpl ").repeated(1000);
    const QString signature = Sign(file, keys.secretKey);
    EXPECT_TRUE(Verify(file, signature, keys.publicKey));
    EXPECT_TRUE(Verify({}, Sign({}, keys.secretKey), keys.publicKey));

    QByteArray changed = file;
    // Flips one bit amid 11,000 bytes: the text repeats every 11, so index 5000 is a dot and
    // becomes a slash.
    changed[5000] = char(changed[5000] ^ 1);
    EXPECT_FALSE(Verify(changed, signature, keys.publicKey));
    EXPECT_FALSE(Verify(file + ' ', signature, keys.publicKey));
    EXPECT_FALSE(Verify(file, Sign(file, NewSigningKeys().secretKey), keys.publicKey));

    for (const QString& damaged : {QString(), signature.left(20), "*" + signature.mid(1), signature + "AAAA"})
        EXPECT_FALSE(Verify(file, damaged, keys.publicKey)) << damaged.toStdString();
    EXPECT_FALSE(Verify(file, signature, keys.publicKey.left(40)));
    EXPECT_FALSE(Verify(file, signature, keys.secretKey));
    EXPECT_THROW(Sign(file, keys.publicKey), Error);
}

} // namespace
} // namespace pellora::wire
