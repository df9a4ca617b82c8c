#include "platform/wire/secret.h"

#include "platform/wire/sodium.h"

#include <QByteArray>

#include <sodium.h>

namespace pellora::wire {
namespace {

constexpr qsizetype kSecretBytes = 32;
constexpr qsizetype kHashBytes = crypto_generichash_BYTES;

QByteArray Hash(QStringView secret)
{
    UseSodium();
    const QByteArray text = secret.toUtf8();
    QByteArray hash(kHashBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char*>(text.constData()), text.size(), nullptr, 0);
    return hash;
}

} // namespace

QString NewSecret()
{
    UseSodium();
    QByteArray random(kSecretBytes, Qt::Uninitialized);
    randombytes_buf(random.data(), random.size());
    return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString HashSecret(QStringView secret)
{
    return QString::fromLatin1(Hash(secret).toHex());
}

bool SecretMatches(QStringView secret, QStringView keptHash)
{
    const QByteArray kept = QByteArray::fromHex(keptHash.toLatin1());
    if (keptHash.size() != 2 * kHashBytes || kept.size() != kHashBytes || kept.toHex() != keptHash.toLatin1())
        return false;
    const QByteArray hash = Hash(secret);
    return sodium_memcmp(hash.constData(), kept.constData(), kHashBytes) == 0;
}

} // namespace pellora::wire
