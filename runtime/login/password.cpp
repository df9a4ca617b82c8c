/*
 * Checks a typed password against a stored Argon2id hash with libsodium, settling empty and
 * malformed hashes before any costly work.
 */
#include "runtime/login/password.h"

#include <sodium.h>

namespace pellora {

bool PasswordMatches(const QString& storedHash, const QString& typed)
{
    if (storedHash.isEmpty())
        return typed.isEmpty();
    if (!storedHash.startsWith(u"$argon2id$") || storedHash.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    // The result is 1 when the library is already initialised; only a negative one is a failure.
    if (sodium_init() < 0)
        return false;
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray folded = typed.toCaseFolded().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), folded.constData(),
                                    static_cast<unsigned long long>(folded.size())) == 0;
}

} // namespace pellora
