#pragma once

#include "platform/error.h"
#include "platform/wire/frame.h"
#include "platform/wire/installation.h"
#include "platform/wire/message.h"

#include <QDeadlineTimer>

#include <chrono>
#include <memory>

class QHostAddress;
class QSslSocket;

namespace pellora::wire {

/// The server did not do a request, for the reason given. The connection stays open, unless it was the Hello.
class RefusedError : public Error {
public:
    explicit RefusedError(const QString& reason, bool passing = false) : Error(reason), m_passing(passing) {}

    /// Whether no rule refused it, but the server could not do it this time (see Refusal::passing): sent again
    /// later, the same request may be taken.
    bool IsPassing() const { return m_passing; }

private:
    bool m_passing;
};

/// The connection could not be made, timed out or was lost. It is closed, and stays closed until opened again.
class ConnectionError : public Error {
public:
    using Error::Error;
};

/// The client's connection to its server: TLS to the one pinned certificate, whatever the system's authorities say,
/// and one request at a time, each with a time limit that holds whatever the server does or fails to do. It blocks,
/// needs no event loop, and belongs to the thread that made it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Connects, closing any connection first, and says Hello. Throws ConnectionError, or RefusedError when the
    /// server refused the Hello; either way the connection is then closed.
    Welcome Open(const ServerAddress& server, const Hello& hello, std::chrono::milliseconds limit);
    /// As far as the last call could tell: a server that has closed an idle connection shows on the next call.
    bool IsOpen() const;
    void Close();

    /// Sends a request other than Hello and returns the result that answers it. Throws RefusedError, and the
    /// connection stays open; ConnectionError, and it is closed; or Error when the request is too large to send.
    Result Call(const Request& request, std::chrono::milliseconds limit);

    /// The same, for callers that know what answers their request.
    template <typename Answer>
    Answer Call(const Request& request, std::chrono::milliseconds limit)
    {
        return std::get<Answer>(Call(request, limit));
    }

private:
    /// Empty when the connection is encrypted, to the pinned certificate; else why not, and it is closed.
    QString Handshake(const QHostAddress& address, const ServerAddress& server, QDeadlineTimer deadline);
    Result Exchange(const Request& request, QDeadlineTimer deadline, std::chrono::milliseconds limit);
    [[noreturn]] void Fail(const QString& reason);

    std::unique_ptr<QSslSocket> m_socket;
    FrameReader m_frames;
    quint32 m_lastId = 0;
};

} // namespace pellora::wire
