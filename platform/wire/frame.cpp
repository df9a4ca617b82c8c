#include "platform/wire/frame.h"

#include "platform/data/bytes.h"
#include "platform/error.h"

namespace pellora::wire {
namespace {

constexpr qsizetype kLengthSize = sizeof(quint32);

const QString kTooLarge = "数据量超过了通讯的上限";

} // namespace

QByteArray PackFrame(QByteArrayView message, FrameLimits limits)
{
    if (message.size() > limits.message)
        throw Error(kTooLarge);
    // A small message, such as a sale or the answer to one, is compressed fast: what more work would save of it
    // takes the network less time than the work itself.
    constexpr qsizetype kSmallMessage = 16 * 1024;
    const QByteArray deflated = Deflate(message, message.size() < kSmallMessage ? 1 : -1);
    if (deflated.size() > limits.frame)
        throw Error(kTooLarge);
    ByteWriter out;
    out.Put(static_cast<quint32>(deflated.size()));
    out.PutRaw(deflated);
    return out.Take();
}

std::optional<QByteArray> FrameReader::Next()
{
    if (m_pending.size() < kLengthSize)
        return std::nullopt;
    const qint64 length = ByteReader(m_pending).Get<quint32>();
    if (length > m_limits.frame)
        throw Error(kTooLarge);
    if (m_pending.size() < kLengthSize + length)
        return std::nullopt;
    const QByteArrayView deflated = QByteArrayView(m_pending).sliced(kLengthSize, length);
    // Deflate() puts the inflated length first, which tells a message that is too large from one that is damaged.
    if (deflated.size() >= kLengthSize && ByteReader(deflated).Get<quint32>() > m_limits.message)
        throw Error(kTooLarge);
    QByteArray message = Inflate(deflated, m_limits.message);
    m_pending.remove(0, kLengthSize + length);
    return message;
}

} // namespace pellora::wire
