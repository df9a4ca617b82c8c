#include "platform/wire/signature.h"

#include "platform/error.h"
#include "platform/wire/sodium.h"

#include <sodium.h>

namespace pellora::wire {
namespace {

const unsigned char* Bytes(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

QString Text(const QByteArray& key)
{
    return QString::fromLatin1(key.toBase64());
}

} // namespace

SigningKeys NewSigningKeys()
{
    UseSodium();
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    SigningKeys keys{Text(publicKey), Text(secretKey)};
    sodium_memzero(secretKey.data(), secretKey.size());
    return keys;
}

QString Sign(QByteArrayView content, const QString& secretKey)
{
    UseSodium();
    auto key = DecodeKey(secretKey, crypto_sign_SECRETKEYBYTES);
    if (!key)
        throw Error("签名密钥已损坏");
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, Bytes(content), content.size(),
                         Bytes(*key));
    sodium_memzero(key->data(), key->size());
    return Text(signature);
}

bool Verify(QByteArrayView content, const QString& signature, const QString& publicKey)
{
    UseSodium();
    const auto key = DecodeKey(publicKey, crypto_sign_PUBLICKEYBYTES);
    const auto mark = DecodeKey(signature, crypto_sign_BYTES);
    return key && mark && crypto_sign_verify_detached(Bytes(*mark), Bytes(content), content.size(), Bytes(*key)) == 0;
}

} // namespace pellora::wire
