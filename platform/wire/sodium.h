#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pellora::wire {

/// Readies libsodium once, for every thread. Throws Error when it cannot.
void UseSodium();

/// Standard base64 of a key or signature that must have exactly `size` bytes; none when it is anything else.
std::optional<QByteArray> DecodeKey(const QString& text, qsizetype size);

} // namespace pellora::wire
