#pragma once

#include <QString>

namespace pellora {

/// Whether a typed password is the one whose hash a cached user row holds, without regard to case: the server keeps
/// Argon2id hashes of the case-folded password. A row without a password takes only an empty one, and a stored text
/// that is no such hash takes none.
bool PasswordMatches(const QString& storedHash, const QString& typed);

} // namespace pellora
