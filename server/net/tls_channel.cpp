/*
 * Runs TLS through two memory BIOs, so that OpenSSL itself never touches the socket: Fill puts
 * received ciphertext into m_in, and Flush sends what gathers in m_out. Handshake, Read and Write
 * hand their OpenSSL call to Drive, which repeats it, flushing and filling in between, until it
 * succeeds, the peer closes or an error is thrown. The socket is non-blocking, so waiting happens
 * in Wait, which also watches the descriptor that signals a stop. Handshake comes first, and Close
 * sends a TLS goodbye only once it has succeeded.
 */
#include "server/net/tls_channel.h"

#include <openssl/err.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellora::server {
namespace {

constexpr int kBufferSize = 16 * 1024;
// Large writes go out in pieces, so that TLS never holds more than one piece of ciphertext.
constexpr qsizetype kWritePiece = qsizetype{256} * 1024;
constexpr std::chrono::seconds kGoodbyeTime{1};

// Call it straight after the failed system call, since it reads errno.
ChannelError SystemFault(ChannelError::Kind kind, const char* what)
{
    return ChannelError(kind, QString("%1：%2").arg(what, qt_error_string(errno)));
}

} // namespace

TlsContext::TlsContext(const ServerIdentity& identity) : m_context(SSL_CTX_new(TLS_server_method()))
{
    const X509Pointer certificate = ReadCertificate(identity.certificate);
    const KeyPointer key = ReadPrivateKey(identity.privateKey);
    SSL_CTX* const context = m_context.get();
    // The order matters: a null context, certificate or key ends the chain before OpenSSL is
    // handed it. The last check catches a key that does not belong to the certificate. The context
    // keeps its own references, so both local pointers may go at the end.
    ExpectOpenSsl(context && certificate && key && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) &&
                      SSL_CTX_use_certificate(context, certificate.get()) == 1 &&
                      SSL_CTX_use_PrivateKey(context, key.get()) == 1 && SSL_CTX_check_private_key(context) == 1,
                  "服务器证书或其私钥无法使用");
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // Clients keep one connection open for the whole day and never resume a session.
    SSL_CTX_set_num_tickets(context, 0);
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
}

TlsChannel::TlsChannel(int socket, const TlsContext& context, int wake)
    : m_socket(socket), m_wake(wake), m_ssl(SSL_new(context.Get()))
{
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    if (!m_ssl || !m_in || !m_out) {
        // A constructor that throws gets no destructor call, so the socket and the BIOs are
        // released here; BIO_free accepts null.
        BIO_free(m_in);
        BIO_free(m_out);
        ::close(m_socket);
        m_socket = -1;
        throw ChannelError(ChannelError::Kind::Fault, "无法建立加密连接：" + TakeOpenSslErrors());
    }
    // An empty inbox means "wait for more", not the end: the end is told by the socket.
    BIO_set_mem_eof_return(m_in, -1);
    // From here m_ssl owns both BIOs and frees them; m_in and m_out are only borrowed.
    SSL_set_bio(m_ssl.get(), m_in, m_out);
    SSL_set_accept_state(m_ssl.get());
}

TlsChannel::~TlsChannel()
{
    Close();
}

void TlsChannel::Handshake(QDeadlineTimer deadline)
{
    if (Drive([&] { return SSL_do_handshake(m_ssl.get()); }, deadline) == 0)
        throw ChannelError(ChannelError::Kind::Closed, "对方在加密握手时断开了连接");
    m_established = true;
}

QByteArray TlsChannel::Read(QDeadlineTimer deadline)
{
    QByteArray bytes(kBufferSize, Qt::Uninitialized);
    const int got = Drive([&] { return SSL_read(m_ssl.get(), bytes.data(), int(bytes.size())); }, deadline);
    // A closed peer gives 0, which leaves the array empty, the caller's sign of the end.
    bytes.truncate(got);
    return bytes;
}

void TlsChannel::Write(QByteArrayView bytes, QDeadlineTimer deadline)
{
    while (!bytes.isEmpty()) {
        const QByteArrayView piece = bytes.first(std::min(bytes.size(), kWritePiece));
        // OpenSSL wants a repeated SSL_write to get the same bytes again, so `piece` stays fixed
        // while Drive retries. Drive also flushes before it returns: 600 KiB go out as 256, 256
        // and 88, each handed to the socket before the next is encrypted.
        const int written = Drive([&] { return SSL_write(m_ssl.get(), piece.data(), int(piece.size())); }, deadline);
        if (written == 0)
            throw ChannelError(ChannelError::Kind::Closed, "对方断开了连接");
        bytes = bytes.sliced(written);
    }
}

void TlsChannel::Close(std::chrono::milliseconds linger)
{
    // A second call does nothing, so the destructor may follow an explicit Close.
    if (m_socket < 0)
        return;
    try {
        if (m_established) {
            m_established = false;
            ERR_clear_error();
            // This only puts the close alert into m_out; Flush sends it, and the peer's own alert
            // is not awaited.
            SSL_shutdown(m_ssl.get());
            Flush(QDeadlineTimer(kGoodbyeTime));
        }
        ::shutdown(m_socket, SHUT_WR);
        const QDeadlineTimer until(linger);
        char dropped[kBufferSize];
        while (linger.count() > 0) {
            Wait(Direction::In, until);
            const ssize_t got = ::recv(m_socket, dropped, sizeof dropped, 0);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                break;
        }
    } catch (const ChannelError&) {
        // The goodbye is a courtesy: a peer that is gone or stuck does not get it.
    }
    // The error queue belongs to the thread, so leftovers would turn up in its next OpenSSL
    // failure.
    ERR_clear_error();
    ::close(m_socket);
    m_socket = -1;
}

int TlsChannel::Drive(const std::function<int()>& step, QDeadlineTimer deadline)
{
    if (m_socket < 0)
        throw ChannelError(ChannelError::Kind::Closed, "连接已关闭");
    for (;;) {
        // SSL_get_error also looks at the thread's queue, where a stale entry would make a plain
        // "want read" look like a failure.
        ERR_clear_error();
        const int result = step();
        const int error = result > 0 ? SSL_ERROR_NONE : SSL_get_error(m_ssl.get(), result);
        // Whatever the step produced goes out first, an alert before a failure too.
        Flush(deadline);
        switch (error) {
        case SSL_ERROR_NONE:
            return result;
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        // TLS needs more ciphertext. Half a record may arrive first: the step then asks again, and
        // the loop fills once more. In a handshake the flush above matters here, or both sides
        // would wait for each other.
        case SSL_ERROR_WANT_READ:
            // The socket's end without a close alert is reported as 0 too, just like
            // SSL_ERROR_ZERO_RETURN.
            if (!Fill(deadline))
                return 0;
            break;
        default:
            throw ChannelError(ChannelError::Kind::Fault, "加密连接出错：" + TakeOpenSslErrors());
        }
    }
}

void TlsChannel::Flush(QDeadlineTimer deadline)
{
    char buffer[kBufferSize];
    // Empties m_out a buffer at a time: 40 KiB leave as 16, 16 and 8. The socket may take only
    // part of a buffer, so `rest` keeps what is still to go.
    for (int size; (size = BIO_read(m_out, buffer, sizeof buffer)) > 0;) {
        for (QByteArrayView rest(buffer, size); !rest.isEmpty();) {
            // Without MSG_NOSIGNAL, sending to a peer that is gone would raise SIGPIPE, which by
            // default ends the whole process; this way it is an ordinary error.
            const ssize_t sent = ::send(m_socket, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (sent >= 0)
                rest = rest.sliced(sent);
            else if (errno == EAGAIN || errno == EWOULDBLOCK)
                Wait(Direction::Out, deadline);
            else if (errno != EINTR)
                throw SystemFault(ChannelError::Kind::Closed, "无法发送");
        }
    }
}

bool TlsChannel::Fill(QDeadlineTimer deadline)
{
    Wait(Direction::In, deadline);
    char buffer[kBufferSize];
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            BIO_write(m_in, buffer, int(got));
            return true;
        }
        if (got == 0)
            return false;
        // Nothing was there after all. That is not the end, so Drive repeats its step and comes
        // back to wait.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        if (errno != EINTR)
            throw SystemFault(ChannelError::Kind::Closed, "无法接收");
    }
}

void TlsChannel::Wait(Direction direction, QDeadlineTimer deadline)
{
    pollfd watched[] = {{m_socket, short(direction == Direction::In ? POLLIN : POLLOUT), 0}, {m_wake, POLLIN, 0}};
    // Without a wake descriptor only the first entry is polled.
    const nfds_t count = m_wake >= 0 ? 2 : 1;
    for (;;) {
        // Worked out anew each round, so an interrupted poll does not extend the deadline. A time
        // beyond poll's int is capped, and the loop then waits for the remainder. An expired
        // deadline gives 0, which still picks up a socket that is ready now.
        const int timeout = deadline.isForever() ? -1 : int(std::min<qint64>(deadline.remainingTime(), INT_MAX));
        if (::poll(watched, count, timeout) < 0) {
            if (errno == EINTR)
                continue;
            throw SystemFault(ChannelError::Kind::Fault, "无法等待连接");
        }
        // Errors and hang-ups count as ready too; the recv or send that follows reports them.
        const bool ready = watched[0].revents != 0;
        // A stop ends reading at once, but lets a reply go out to a peer that takes it.
        if (count > 1 && watched[1].revents != 0 && (direction == Direction::In || !ready))
            throw ChannelError(ChannelError::Kind::Stopped, "服务器正在停止");
        if (ready)
            return;
        if (deadline.hasExpired())
            throw ChannelError(ChannelError::Kind::TimedOut, "等待超时");
    }
}

} // namespace pellora::server
