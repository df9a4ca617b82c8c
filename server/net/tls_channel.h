#pragma once

#include "platform/error.h"
#include "server/net/identity.h"
#include "server/net/openssl_support.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <chrono>

namespace pellora::server {

/// Why a channel could not go on.
class ChannelError : public Error {
public:
    enum class Kind {
        /// The peer closed the connection or reset it.
        Closed,
        TimedOut,
        /// The listener is stopping.
        Stopped,
        /// TLS failed, or the system did.
        Fault,
    };

    ChannelError(Kind kind, const QString& message) : Error(message), m_kind(kind) {}
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

/// The server's TLS settings with its identity, shared by all its connections. TLS 1.2 at least.
class TlsContext {
public:
    /// Throws Error when the identity is damaged.
    explicit TlsContext(const ServerIdentity& identity);

    SSL_CTX* Get() const { return m_context.get(); }

private:
    ContextPointer m_context;
};

/// TLS over one accepted, non-blocking socket. It moves the bytes itself, so that every wait ends at its deadline or
/// as soon as the listener stops, and no write can raise a signal. It belongs to one thread.
class TlsChannel {
public:
    /// Takes over the socket. `wake` becomes readable when the listener stops; -1 when there is no such thing.
    TlsChannel(int socket, const TlsContext& context, int wake);
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    /// Each throws ChannelError.
    void Handshake(QDeadlineTimer deadline);
    /// What has arrived, waiting for something first; empty when the peer has closed.
    QByteArray Read(QDeadlineTimer deadline);
    /// Waits for the socket to take it all. Stopping breaks off only a write that the peer does not take.
    void Write(QByteArrayView bytes, QDeadlineTimer deadline);

    /// Says goodbye where TLS still can, and closes the socket. With a linger, what the peer is still sending is
    /// read and dropped for that long, so that a refusal just sent is not lost to a reset.
    void Close(std::chrono::milliseconds linger = {});

private:
    enum class Direction { In, Out };

    /// Runs one TLS step until it is done, moving bytes between the socket and TLS. 0 when the peer has closed.
    int Drive(const std::function<int()>& step, QDeadlineTimer deadline);
    /// Sends what TLS has produced.
    void Flush(QDeadlineTimer deadline);
    /// Hands TLS what has arrived; false when the peer has closed.
    bool Fill(QDeadlineTimer deadline);
    void Wait(Direction direction, QDeadlineTimer deadline);

    int m_socket;
    int m_wake;
    SslPointer m_ssl;
    BIO* m_in = nullptr;
    BIO* m_out = nullptr;
    bool m_established = false;
};

} // namespace pellora::server
