/*
 * Accepts TLS connections and serves each on a thread of its own. The acceptor thread waits on the
 * listening socket and on an event descriptor; for each caller it starts a worker, which performs
 * the handshake and then takes one framed request at a time, hands it to the Service and sends the
 * reply before taking the next. A connection has no session until its Hello is accepted, and until
 * then one deadline covers everything it does. Stop signals the event descriptor, which acceptor
 * and connections watch, and then joins their threads. The Service and the log function are
 * shared, so they must bear calls from several threads.
 */
#include "server/net/listener.h"

#include "platform/wire/frame.h"
#include "server/net/tls_channel.h"

#include <QDebug>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace pellora::server {
namespace {

using namespace std::chrono_literals;
using wire::Operation;

// What the client is told in place of an unexpected exception's text, which goes to the log.
const QString kInternalFault = "服务器内部错误";

// Long enough for a refusal to reach a peer that is still sending, short enough not to hold up a stop.
constexpr std::chrono::milliseconds kLinger = 500ms;

// There is no default case, so that the compiler can warn when an operation is added and not named
// here.
QString OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Hello:
        return "Hello";
    case Operation::UseTenant:
        return "UseTenant";
    case Operation::Query:
        return "Query";
    case Operation::Execute:
        return "Execute";
    case Operation::Batch:
        return "Batch";
    case Operation::Apply:
        return "Apply";
    case Operation::GetVersion:
        return "GetVersion";
    case Operation::GetFileVersions:
        return "GetFileVersions";
    case Operation::DownLoad:
        return "DownLoad";
    }
    return "?";
}

/// A text that came from the peer, made safe for one line of the log.
QString Shown(const QString& text)
{
    // A text of 40 characters is cut to its first 32 and an ellipsis. Line breaks become question
    // marks, and so does each half of a surrogate pair.
    constexpr int kLongest = 32;
    QString shown = text.left(kLongest);
    for (QChar& c : shown) {
        if (!c.isPrint())
            c = u'?';
    }
    return text.size() > kLongest ? shown + "…" : shown;
}

/// One connection's requests and replies, in order, on the connection's own thread.
class Conversation {
public:
    // Keeps references only, so the service, channel, peer and options must outlive the
    // conversation.
    Conversation(Service& service, TlsChannel& channel, const Peer& peer, const ListenerOptions& options)
        : m_service(service), m_channel(channel), m_peer(peer), m_options(options)
    {
    }

    void Run()
    {
        // One deadline for the handshake and all that comes before the session, not one for each
        // read, so a peer that sends a byte now and then gains no time.
        const QDeadlineTimer greeting(m_options.greetingTime);
        try {
            m_channel.Handshake(greeting);
            wire::FrameReader frames(wire::kGreetingLimits);
            for (;;) {
                std::optional<QByteArray> message;
                try {
                    message = NextMessage(frames, m_session ? QDeadlineTimer(QDeadlineTimer::Forever) : greeting);
                } catch (const ChannelError&) {
                    // The channel itself has failed, so this goes to the outer handler instead of
                    // being answered as a bad frame.
                    throw;
                } catch (const Error& error) {
                    // No request could be read from the frame, so the refusal carries the id 0.
                    // The conversation ends, because it is no longer known where the next frame
                    // would begin.
                    return Abandon(0, error.Message(), "数据帧无效：" + error.Message());
                }
                if (!message || !Answer(*message))
                    return;
                // The greeting's limits hold until a session exists; the requests that follow have
                // their own.
                if (m_session)
                    frames.SetLimits(wire::kRequestLimits);
            }
        } catch (const ChannelError& error) {
            // A stop of the server is the one kind that leaves no line in the log.
            if (error.GetKind() == ChannelError::Kind::TimedOut)
                Log("未在时限内完成连接，已断开");
            else if (error.GetKind() != ChannelError::Kind::Stopped)
                Log(error.Message());
        }
    }

private:
    /// None when the peer has closed between two messages.
    std::optional<QByteArray> NextMessage(wire::FrameReader& frames, QDeadlineTimer deadline)
    {
        for (;;) {
            // One read may bring several frames, so those already held are used up before the
            // channel is read again.
            if (auto message = frames.Next())
                return message;
            QByteArray bytes;
            try {
                bytes = m_channel.Read(deadline);
            } catch (const ChannelError& error) {
                // A reset is how some clients say goodbye.
                if (error.GetKind() == ChannelError::Kind::Closed && !frames.InFrame())
                    return std::nullopt;
                throw;
            }
            // An empty read means that the peer has ended its side: a normal goodbye between two
            // frames, an error inside one.
            if (bytes.isEmpty()) {
                if (frames.InFrame())
                    throw ChannelError(ChannelError::Kind::Closed, "数据帧不完整，对方就断开了连接");
                return std::nullopt;
            }
            frames.Append(bytes);
        }
    }

    /// Whether the connection goes on.
    bool Answer(const QByteArray& message)
    {
        wire::Envelope envelope;
        try {
            envelope = wire::DecodeRequest(message);
        } catch (const Error& error) {
            // The id is fetched from the damaged message separately, so that the client can match
            // the refusal to its request. The connection closes even if it has a session.
            Abandon(wire::PeekRequestId(message), "请求已损坏", "请求已损坏：" + error.Message());
            return false;
        }
        const Operation operation = wire::OperationOf(envelope.request);
        // Until there is a session, a Hello is the only request that gets as far as the Service.
        if (!m_session) {
            if (const auto* hello = std::get_if<wire::Hello>(&envelope.request))
                return Greet(envelope.id, *hello);
            Abandon(envelope.id, "请先连接服务器", "未连接就发出了 " + OperationName(operation));
            return false;
        }
        if (operation == Operation::Hello) {
            Log("重复的 Hello 被拒绝");
            // A second Hello is refused without closing the connection, and the session stays as
            // it was.
            Send({envelope.id, wire::Refusal{"已经连接了服务器"}});
            return true;
        }

        wire::Reply reply{envelope.id};
        try {
            wire::Result result = m_service.Handle(*m_session, envelope.request);
            // A result of the wrong type for the operation is held back, and the client gets a
            // refusal in its place.
            if (wire::Answers(operation, result)) {
                reply.outcome = std::move(result);
            } else {
                Log(OperationName(operation) + " 的结果类型不对");
                reply.outcome = wire::Refusal{.reason = kInternalFault, .passing = true};
            }
        } catch (const PassingFailure& error) {
            // From here down, each failure becomes a refusal and the connection goes on. `passing`
            // tells the client that the same request may succeed later; a plain Error is sent
            // without it.
            Log(OperationName(operation) + " 这次没有完成：" + error.Message());
            reply.outcome = wire::Refusal{.reason = error.Message(), .passing = true};
        } catch (const Error& error) {
            Log(OperationName(operation) + " 被拒绝：" + error.Message());
            reply.outcome = wire::Refusal{error.Message()};
        } catch (const std::exception& error) {
            // No rule decided it, so the client may try again rather than give up on what it sent.
            Log(OperationName(operation) + " 出错：" + QString::fromLocal8Bit(error.what()));
            reply.outcome = wire::Refusal{.reason = kInternalFault, .passing = true};
        }
        Send(reply);
        return true;
    }

    bool Greet(quint32 id, const wire::Hello& hello)
    {
        const QString caller = "客户端 " + Shown(hello.clientNo);
        // Checked before Authenticate, so a client of another protocol version gets no session.
        if (hello.protocol != wire::kProtocolVersion) {
            Abandon(id, "客户端程序的版本与服务器不符，请先更新",
                    QString("%1 的协议版本 %2 不符").arg(caller).arg(hello.protocol));
            return false;
        }
        try {
            Service::Admission admission = m_service.Authenticate(hello, m_peer);
            // Caught by the last handler below, which logs it and sends the client the internal
            // fault as a passing refusal.
            if (!admission.session)
                throw std::logic_error("no session");
            // Once this is set, Answer accepts other requests, and Run drops the deadline and
            // changes the frame limits.
            m_session = std::move(admission.session);
            Send({id, wire::Result(std::move(admission.welcome))});
            return true;
        } catch (const ChannelError&) {
            throw;
        } catch (const PassingFailure& error) {
            Abandon(id, error.Message(), caller + " 的连接这次没有完成：" + error.Message(), true);
        } catch (const Error& error) {
            Abandon(id, error.Message(), caller + " 的连接被拒绝：" + error.Message());
        } catch (const std::exception& error) {
            Abandon(id, kInternalFault, caller + " 的连接出错：" + QString::fromLocal8Bit(error.what()), true);
        }
        return false;
    }

    void Send(const wire::Reply& reply)
    {
        QByteArray frame;
        try {
            frame = wire::PackFrame(wire::EncodeReply(reply));
        } catch (const Error& error) {
            // A reply that cannot be encoded or framed is replaced by a refusal with the same id,
            // so the client is not left waiting for an answer.
            Log("应答无法发送：" + error.Message());
            frame = wire::PackFrame(wire::EncodeReply({reply.id, wire::Refusal{error.Message()}}));
        }
        m_channel.Write(frame, QDeadlineTimer(QDeadlineTimer::Forever));
    }

    /// Refuses where the peer can still hear it, and closes the connection. `passing` when no rule refused.
    void Abandon(quint32 id, const QString& reason, const QString& logged, bool passing = false)
    {
        Log(logged);
        try {
            Send({id, wire::Refusal{.reason = reason, .passing = passing}});
        } catch (const ChannelError&) {
            // The peer is gone, or the server is stopping: there is no one to tell.
        }
        // Reached whether or not the refusal could be sent. The linger gives the peer time to read
        // it.
        m_channel.Close(kLinger);
    }

    void Log(const QString& what) const { m_options.log(m_peer.Text() + " " + what); }

    Service& m_service;
    TlsChannel& m_channel;
    const Peer& m_peer;
    const ListenerOptions& m_options;
    // Null until Greet has admitted the client. The deadline, the frame limits and the requests
    // accepted all depend on it.
    std::unique_ptr<Session> m_session;
};

Peer PeerOf(const sockaddr_storage& address)
{
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    if (address.ss_family == AF_INET6)
        return {QHostAddress(generic), ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)};
    return {QHostAddress(generic), ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port)};
}

// Reads errno, so it has to be called right after the call that failed, before another one changes
// it.
Error SystemError(const QString& what)
{
    return Error(QString("%1：%2").arg(what, qt_error_string(errno)));
}

} // namespace

QString Peer::Text() const
{
    const QString host =
        address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + address.toString() + ']' : address.toString();
    return host + ':' + QString::number(port);
}

class Listener::Impl {
public:
    Impl(Service& service, ListenerOptions options)
        : m_service(service), m_options(std::move(options)), m_context(m_options.identity)
    {
        // Set before the acceptor thread starts, since that thread and the workers call it without
        // a check.
        if (!m_options.log)
            m_options.log = [](const QString& line) { qInfo().noquote() << line; };
        m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_wake < 0)
            throw SystemError("无法启动监听");
        // The destructor does not run for an object whose constructor throws, so the descriptors
        // are closed here.
        try {
            Listen();
            m_acceptor = std::thread([this] { Accept(); });
        } catch (...) {
            CloseDescriptors();
            throw;
        }
    }

    ~Impl()
    {
        // The threads poll m_wake, so they must have ended before it is closed.
        Stop();
        CloseDescriptors();
    }

    quint16 Port() const { return m_port; }

    void Stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            // The destructor calls Stop again after an explicit one; the second call has nothing
            // left to do.
            if (m_stopping)
                return;
            m_stopping = true;
        }
        // Never read, so it stays readable for every connection that polls it from now on.
        const quint64 one = 1;
        [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
        // The acceptor goes first: it is the only thread that adds or removes workers, so the list
        // below can be walked without the lock. The lock must not be held there, as each worker
        // takes it to mark itself done before it ends.
        if (m_acceptor.joinable())
            m_acceptor.join();
        // Callers that come now are turned away at once, not left waiting in the queue.
        ::close(m_listening);
        m_listening = -1;
        for (Worker& worker : m_workers)
            worker.thread.join();
        m_workers.clear();
    }

private:
    struct Worker {
        std::thread thread;
        // Guarded by m_mutex. It is set as the thread's last act, so joining a worker that is done
        // hardly waits.
        bool done = false;
    };

    void Listen()
    {
        const QHostAddress& address = m_options.address;
        sockaddr_storage storage{};
        socklen_t size = 0;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto& in = reinterpret_cast<sockaddr_in&>(storage);
            in.sin_family = AF_INET;
            in.sin_port = htons(m_options.port);
            // toIPv4Address gives the number in the host's byte order, so it is turned round here;
            // the bytes of an IPv6 address below are already in network order.
            in.sin_addr.s_addr = htonl(address.toIPv4Address());
            size = sizeof in;
        } else if (address.protocol() == QAbstractSocket::IPv6Protocol ||
                   address.protocol() == QAbstractSocket::AnyIPProtocol) {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
            in6.sin6_family = AF_INET6;
            in6.sin6_port = htons(m_options.port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&in6.sin6_addr, bytes.c, sizeof bytes.c);
            size = sizeof in6;
        } else {
            throw Error("监听地址无效");
        }

        const QString where = Peer{address, m_options.port}.Text();
        m_listening = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_listening < 0)
            throw SystemError("无法在 " + where + " 监听");
        const int yes = 1;
        const int no = 0;
        ::setsockopt(m_listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // "Any address" takes IPv4 callers too.
        if (address.protocol() == QAbstractSocket::AnyIPProtocol)
            ::setsockopt(m_listening, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
        if (::bind(m_listening, reinterpret_cast<const sockaddr*>(&storage), size) < 0 ||
            ::listen(m_listening, SOMAXCONN) < 0)
            throw SystemError("无法在 " + where + " 监听");
        // `size` held the length of the bound address and now tells getsockname how much room
        // there is. Reading the address back yields the real port when port 0 left the choice to
        // the system.
        size = sizeof storage;
        ::getsockname(m_listening, reinterpret_cast<sockaddr*>(&storage), &size);
        m_port = PeerOf(storage).port;
    }

    void Accept()
    {
        for (;;) {
            pollfd watched[] = {{m_listening, POLLIN, 0}, {m_wake, POLLIN, 0}};
            // An interrupted poll goes on below: no event is marked, accept4 finds no caller, and
            // the loop starts again. Any other failure ends the accepting, while open connections
            // continue.
            if (::poll(watched, 2, -1) < 0 && errno != EINTR) {
                m_options.log(SystemError("监听出错").Message());
                return;
            }
            // Looked at before the caller is accepted, so a stop takes precedence over those still
            // waiting.
            if (watched[1].revents != 0)
                return;
            sockaddr_storage from{};
            socklen_t size = sizeof from;
            const int socket =
                ::accept4(m_listening, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // The listening socket does not block, so a caller who has gone since the poll brings
            // an error here and does not hold up a stop.
            if (socket < 0) {
                // The caller stays in the queue in these cases, and poll would report it again at
                // once. Without the wait the loop would spin and flood the log. The wait is at
                // most 100 ms and watches m_wake, so a stop cuts it short.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    m_options.log(SystemError("无法接受连接").Message());
                    // Out of descriptors or memory: give the open connections a moment to end.
                    pollfd wake{m_wake, POLLIN, 0};
                    ::poll(&wake, 1, 100);
                }
                continue;
            }
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &yes, sizeof yes);
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            Start(socket, PeerOf(from));
        }
    }

    void Start(int socket, const Peer& peer)
    {
        std::list<Worker> ended;
        {
            const std::lock_guard lock(m_mutex);
            // Ended workers are collected when a new caller arrives, so some may remain in the
            // list until the next one or until Stop. Moving a node between lists keeps iterators
            // valid, but its successor must be fetched first.
            for (auto worker = m_workers.begin(); worker != m_workers.end();) {
                const auto next = std::next(worker);
                if (worker->done)
                    ended.splice(ended.end(), m_workers, worker);
                worker = next;
            }
            const auto worker = m_workers.emplace(m_workers.end());
            try {
                // The lock is held while the thread starts, so the worker cannot mark itself done
                // before its handle is stored. Socket and peer are captured by value, because the
                // acceptor goes on to the next caller.
                worker->thread = std::thread([this, worker, socket, peer] {
                    Serve(socket, peer);
                    const std::lock_guard lock(m_mutex);
                    worker->done = true;
                });
            } catch (const std::system_error& error) {
                // Serve will not run for this caller, so its entry and its socket are cleared away
                // here. The listener itself carries on.
                m_workers.erase(worker);
                ::close(socket);
                m_options.log(peer.Text() + " 无法为连接启动线程：" + QString::fromLocal8Bit(error.what()));
            }
        }
        // Threads that have ended are joined here, and without holding the lock.
        for (Worker& done : ended)
            done.thread.join();
    }

    void Serve(int socket, const Peer& peer)
    {
        // An exception that left the thread's function would end the whole process, so it is
        // logged here and costs only this connection.
        try {
            TlsChannel channel(socket, m_context, m_wake);
            Conversation(m_service, channel, peer, m_options).Run();
        } catch (const std::exception& error) {
            m_options.log(peer.Text() + " " + QString::fromLocal8Bit(error.what()));
        }
    }

    void CloseDescriptors()
    {
        // After a stop the listening socket is already -1 and is skipped, so its number, which may
        // be in use again, is not closed twice.
        for (int* descriptor : {&m_listening, &m_wake}) {
            if (*descriptor >= 0)
                ::close(*descriptor);
            *descriptor = -1;
        }
    }

    Service& m_service;
    ListenerOptions m_options;
    // Built from the identity in m_options, so it must stay declared after it: members are
    // initialised in the order of their declaration.
    TlsContext m_context;
    int m_listening = -1;
    int m_wake = -1;
    quint16 m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    // A list, because each thread keeps an iterator to its own entry while others are added and
    // removed.
    std::list<Worker> m_workers;
    bool m_stopping = false;
};

Listener::Listener(Service& service, ListenerOptions options)
    : m_impl(std::make_unique<Impl>(service, std::move(options)))
{
}

// Defined here, where Impl is a complete type and can be destroyed. Destroying the listener stops
// it and waits for its connections.
Listener::~Listener() = default;

quint16 Listener::Port() const
{
    return m_impl->Port();
}

void Listener::Stop()
{
    m_impl->Stop();
}

} // namespace pellora::server
