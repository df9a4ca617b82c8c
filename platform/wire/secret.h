#pragma once

#include <QString>

namespace pellora::wire {

/// A new installation secret: 256 random bits as URL-safe base64 text, which needs no slow hash to be safe.
QString NewSecret();

/// What the server keeps instead of the secret: its BLAKE2b-256 hash, as hexadecimal text.
QString HashSecret(QStringView secret);

/// Whether the secret has the kept hash, in a time that tells nothing about how much of it was right. A kept hash
/// that is damaged matches nothing.
bool SecretMatches(QStringView secret, QStringView keptHash);

} // namespace pellora::wire
