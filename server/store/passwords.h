#pragma once

#include <QString>

namespace pellora::server {

// Passwords are kept as Argon2id hashes of their case-folded text, since the login ignores case.

/// The hash to store for a password: a text that begins "$argon2id$" and holds its own salt and costs.
QString HashPassword(QStringView password);

/// Whether a typed password is the one whose hash is stored, without regard to case. A row that holds no password
/// (null or empty) takes only an empty one.
bool VerifyPassword(const QString& hash, QStringView typed);

/// Whether a stored text is such a hash.
bool IsPasswordHash(QStringView text);

} // namespace pellora::server
