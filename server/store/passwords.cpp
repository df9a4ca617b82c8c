/*
 * Makes and checks password hashes with libsodium. HashPassword() and VerifyPassword() must fold
 * case and encode the text in the same way, or stored hashes would no longer match.
 */
#include "server/store/passwords.h"

#include "platform/error.h"

#include <sodium.h>

namespace pellora::server {
namespace {

void InitialiseSodium()
{
    // A static local is initialised once, even when several threads arrive together. sodium_init()
    // gives 1 when the library was ready already, so only a negative result is a failure.
    static const bool kReady = sodium_init() >= 0;
    if (!kReady)
        throw Error("无法初始化密码库");
}

} // namespace

QString HashPassword(QStringView password)
{
    InitialiseSodium();
    const QByteArray folded = password.toString().toCaseFolded().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, folded.constData(), static_cast<unsigned long long>(folded.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error("内存不足，无法保存密码");
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& hash, QStringView typed)
{
    if (hash.isEmpty())
        return typed.isEmpty();
    // Any other stored text matches nothing, not even itself typed in.
    if (!IsPasswordHash(hash))
        return false;
    InitialiseSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray folded = typed.toString().toCaseFolded().toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), folded.constData(),
                                    static_cast<unsigned long long>(folded.size())) == 0;
}

bool IsPasswordHash(QStringView text)
{
    // Strictly less, since crypto_pwhash_STRBYTES counts the terminating zero.
    return text.startsWith(u"$argon2id$") && text.size() < crypto_pwhash_STRBYTES;
}

} // namespace pellora::server
