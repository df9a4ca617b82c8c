/*
 * Starts libsodium on demand and decodes base64 keys and signatures, refusing text that is
 * malformed or of the wrong length.
 */
#include "platform/wire/sodium.h"

#include "platform/error.h"

#include <sodium.h>

namespace pellora::wire {

void UseSodium()
{
    // The result is kept even when the start failed, so each later call throws again without a
    // retry.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error("无法初始化加密库");
}

std::optional<QByteArray> DecodeKey(const QString& text, qsizetype size)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace pellora::wire
