#pragma once

#include <QByteArray>

#include <optional>

namespace pellora::wire {

/// How large a frame may be on the wire, and its message once inflated. Generous enough for the whole product table
/// of a large chain in one reply.
struct FrameLimits {
    qint64 frame = 64LL << 20;
    qint64 message = 512LL << 20;
};

inline constexpr FrameLimits kFrameLimits;

/// What a client may send in one request: a bill of thousands of lines in one batch, or a data set's changes, with
/// room to spare, but less than a reply may bring.
inline constexpr FrameLimits kRequestLimits{.frame = 16LL << 20, .message = 64LL << 20};

/// What a connection may send before it has said a good Hello: enough for any Hello, too little to tie up memory.
inline constexpr FrameLimits kGreetingLimits{.frame = 64 << 10, .message = 64 << 10};

/// A message as it goes on the wire: a 32-bit little-endian length, then the message compressed with Deflate().
/// Throws Error when the message or its frame would exceed the limits.
QByteArray PackFrame(QByteArrayView message, FrameLimits limits = kFrameLimits);

/// Takes bytes in whatever pieces they arrive and gives back the messages of whole frames, in order. A frame
/// whose length exceeds the limits is refused as soon as its length has arrived, before its content.
class FrameReader {
public:
    explicit FrameReader(FrameLimits limits = kFrameLimits) : m_limits(limits) {}

    void SetLimits(FrameLimits limits) { m_limits = limits; }

    void Append(QByteArrayView bytes) { m_pending.append(bytes); }

    /// The next message, inflated; none until its whole frame has arrived. Throws Error when the frame is too
    /// large or damaged: the stream cannot be trusted after that.
    std::optional<QByteArray> Next();

    /// Whether part of a frame has arrived and waits for the rest.
    bool InFrame() const { return !m_pending.isEmpty(); }

private:
    FrameLimits m_limits;
    QByteArray m_pending;
};

} // namespace pellora::wire
