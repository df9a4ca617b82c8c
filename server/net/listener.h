#pragma once

#include "platform/error.h"
#include "platform/wire/message.h"
#include "server/net/identity.h"

#include <QHostAddress>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace pellora::server {

/// The other end of a connection.
struct Peer {
    QHostAddress address;
    quint16 port = 0;

    /// "address:port", as it is logged.
    QString Text() const;
};

/// What the service knows of one connection once it has said a good Hello. It belongs to that connection's thread.
class Session {
public:
    virtual ~Session() = default;
};

/// What a service throws when it could not do a request this time, though no rule refuses it: its database was busy
/// or out of reach. The client is told that the same request may be taken when it is sent again later.
class PassingFailure : public Error {
public:
    using Error::Error;
};

/// The requests' handling, which the listener calls from the threads of many connections at once.
class Service {
public:
    virtual ~Service() = default;

    struct Admission {
        std::unique_ptr<Session> session;
        wire::Welcome welcome;
    };

    /// Lets a Hello in, or refuses it by throwing Error with a reason that names no secret (PassingFailure when it
    /// could not tell this time). The connection is closed after a refusal.
    virtual Admission Authenticate(const wire::Hello& hello, const Peer& peer) = 0;

    /// The result of one request other than Hello, of the kind that answers it (see wire::Answers); Error with the
    /// reason to refuse it; or PassingFailure when it could not be done this time. Either leaves the connection open.
    /// Any other exception is the server's own fault, which the client hears of as a passing failure.
    virtual wire::Result Handle(Session& session, const wire::Request& request) = 0;
};

struct ListenerOptions {
    /// Loopback unless told otherwise; any address of the machine with QHostAddress::Any.
    QHostAddress address = QHostAddress::LocalHost;
    /// 0 takes any free port: see Listener::Port().
    quint16 port = wire::kDefaultPort;
    ServerIdentity identity;
    /// How long a new connection has for its TLS handshake and its Hello.
    std::chrono::milliseconds greetingTime{30'000};
    /// Takes one line for each refusal and fault, from any connection's thread. None logs through Qt.
    std::function<void(const QString& line)> log;
};

/// Serves connections over TLS, each on a thread of its own, so that a long request on one never holds up another.
/// A connection that has not said a good Hello can do nothing else. Bad input on a connection ends that connection
/// alone, with a refusal where one can still be sent, and one line in the log that never shows a secret.
class Listener {
public:
    /// Listens at once. Throws Error when the address cannot be had or the identity is damaged.
    Listener(Service& service, ListenerOptions options);
    /// Stops.
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    /// The port listened on, also when any free one was asked for.
    quint16 Port() const;

    /// Takes no more connections and ends the open ones, each after the reply to the request it is serving, and
    /// returns once they have all ended.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace pellora::server
