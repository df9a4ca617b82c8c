/*
 * Talks to the server over TLS, one request and one reply at a time, blocking the caller until a
 * deadline. Open() resolves the host, tries Handshake() on its addresses and sends Hello through
 * Exchange(), which Call() uses for the other requests. Fail() closes the socket before it throws,
 * so a broken stream is not used again; a refusal in Call() leaves the connection open, except
 * under id 0. These methods share the socket, the frame reader and the last id without a lock, so
 * calls must not overlap.
 */
#include "platform/wire/connection.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

#include <condition_variable>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <thread>

namespace pellora::wire {
namespace {

int Remaining(QDeadlineTimer deadline)
{
    // Qt's waits take a negative number as no limit, so a deadline that never ends, whose
    // remaining time is -1, becomes no wait at all.
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

/// The addresses of the host. A name is looked up on a thread of its own, so that a slow name server cannot keep
/// the caller past its deadline: a lookup that is late is left to finish by itself.
QList<QHostAddress> Resolve(const QString& host, QDeadlineTimer deadline)
{
    if (const QHostAddress address(host); !address.isNull())
        return {address};

    struct Lookup {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        QList<QHostAddress> addresses;
    };
    // Shared, because the detached thread may still write its result after the caller has timed
    // out and left.
    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name = host.toUtf8()] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        QList<QHostAddress> addresses;
        // Runs before the mutex is taken: wait_until() needs the mutex to return, so a lookup
        // holding it would keep the caller past its deadline.
        if (::getaddrinfo(name.constData(), nullptr, &hints, &found) == 0) {
            for (const addrinfo* entry = found; entry; entry = entry->ai_next)
                addresses << QHostAddress(entry->ai_addr);
            ::freeaddrinfo(found);
        }
        const std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    if (!lookup->finished.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(),
                                     [&] { return lookup->done; }))
        throw ConnectionError(QString("查找服务器 %1 超时").arg(host));
    if (lookup->addresses.isEmpty())
        throw ConnectionError(QString("找不到服务器 %1").arg(host));
    return lookup->addresses;
}

QString Unreachable(const QString& host, QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QString("服务器 %1 拒绝了连接").arg(host);
    case QAbstractSocket::SslHandshakeFailedError:
        return QString("服务器 %1 的证书与登记的不符").arg(host);
    default:
        return QString("无法连接服务器 %1").arg(host);
    }
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

Welcome Connection::Open(const ServerAddress& server, const Hello& hello, std::chrono::milliseconds limit)
{
    Close();
    // One deadline spans the lookup, the handshakes and the reply to Hello, so a slow address
    // leaves less time for the next.
    const QDeadlineTimer deadline(limit);
    if (server.certificate.isNull())
        throw ConnectionError("没有服务器的证书，本机需要重新登记");
    // A name may stand for several addresses, of which the server listens on some only.
    QString failure;
    for (const QHostAddress& address : Resolve(server.host, deadline)) {
        failure = Handshake(address, server, deadline);
        if (failure.isEmpty() || deadline.hasExpired())
            break;
    }
    // Resolve() throws rather than return an empty list, so no failure here means that a handshake
    // succeeded.
    if (!failure.isEmpty())
        Fail(failure);

    try {
        return std::get<Welcome>(Exchange(hello, deadline, limit));
    } catch (const RefusedError&) {
        // Exchange() leaves the socket open on a refusal; closed here, it cannot pass in IsOpen()
        // for a connection that was welcomed.
        Close();
        throw;
    }
}

QString Connection::Handshake(const QHostAddress& address, const ServerAddress& server, QDeadlineTimer deadline)
{
    m_socket = std::make_unique<QSslSocket>();
    // Half a frame left from an earlier connection would spoil the first reply of this one.
    m_frames = FrameReader();
    QSslConfiguration tls = m_socket->sslConfiguration();
    tls.setCaCertificates({server.certificate});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_socket->setSslConfiguration(tls);
    // The pin is the whole trust: by whatever name the server was reached, it must show this very certificate.
    QSslSocket* const socket = m_socket.get();
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket, pinned = server.certificate] {
        if (socket->peerCertificate() == pinned)
            socket->ignoreSslErrors();
    });
    socket->connectToHostEncrypted(address.toString(), server.port, server.host);

    QString failure;
    // A certificate issued by the pinned one could pass without any sslErrors signal, so the
    // certificate is compared again after the handshake.
    if (!socket->waitForEncrypted(Remaining(deadline)))
        failure = deadline.hasExpired() ? QString("连接服务器 %1 超时").arg(server.host)
                                        : Unreachable(server.host, socket->error());
    else if (socket->peerCertificate() != server.certificate)
        failure = Unreachable(server.host, QAbstractSocket::SslHandshakeFailedError);
    if (!failure.isEmpty())
        Close();
    return failure;
}

bool Connection::IsOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void Connection::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

Result Connection::Call(const Request& request, std::chrono::milliseconds limit)
{
    if (std::holds_alternative<Hello>(request))
        throw Error("Hello 只在连接时发送");
    if (!IsOpen())
        throw ConnectionError("没有连接服务器");
    return Exchange(request, QDeadlineTimer(limit), limit);
}

Result Connection::Exchange(const Request& request, QDeadlineTimer deadline, std::chrono::milliseconds limit)
{
    const auto broken = [&] {
        if (deadline.hasExpired())
            Fail(QString("服务器在 %1 秒内没有应答").arg(double(limit.count()) / 1000));
        Fail("与服务器的连接已断开");
    };

    // Id 0 is kept for refusals of unreadable frames, so after 4294967295 comes 1.
    if (++m_lastId == 0)
        ++m_lastId;
    const quint32 id = m_lastId;
    m_socket->write(PackFrame(EncodeRequest({id, request}), kRequestLimits));
    // Plain bytes not yet encrypted and encrypted bytes not yet sent wait in separate buffers; the
    // request is out once both are empty.
    while (m_socket->bytesToWrite() > 0 || m_socket->encryptedBytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(Remaining(deadline)))
            broken();
    }

    for (;;) {
        std::optional<Reply> reply;
        try {
            // Read before waiting: the reply may have arrived while the request was being written,
            // and waitForReadyRead() waits for new data only.
            m_frames.Append(m_socket->readAll());
            if (const std::optional<QByteArray> message = m_frames.Next())
                reply = DecodeReply(*message);
        } catch (const Error&) {
            Fail("服务器的应答已损坏");
        }
        if (reply) {
            const auto* refusal = std::get_if<Refusal>(&reply->outcome);
            // Id 0 refuses a frame that the server could not read, and the server closes the connection after it.
            if (refusal && reply->id == 0)
                Fail(refusal->reason);
            // A timeout closes the connection, so a late reply cannot reach the next request;
            // another id means that the two sides are out of step.
            if (reply->id != id)
                Fail("服务器的应答与请求不符");
            if (refusal)
                throw RefusedError(refusal->reason, refusal->passing);
            Result& result = std::get<Result>(reply->outcome);
            // Callers take the expected alternative out of the variant, as Open() does with
            // Welcome, so a result that does not answer the request stops here.
            if (!Answers(OperationOf(request), result))
                Fail("服务器的应答与请求不符");
            return std::move(result);
        }
        if (!m_socket->waitForReadyRead(Remaining(deadline)))
            broken();
    }
}

void Connection::Fail(const QString& reason)
{
    // Closed before the throw, so that whoever catches the error already finds IsOpen() false.
    Close();
    throw ConnectionError(reason);
}

} // namespace pellora::wire
