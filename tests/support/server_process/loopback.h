#pragma once

// What a test or a load run needs around the server program on this machine, without the assertions of a test: a
// free loopback port, whether the server accepts connections on it, and the environment that the program runs in.

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace pellora::testing {

/// A loopback port that nothing listens on; 0 when the machine has none to give.
inline quint16 FreeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

/// Whether a connection to the loopback port is accepted within the wait.
inline bool AcceptsConnections(quint16 port, int waitMilliseconds)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(waitMilliseconds);
}

/// The environment of the server program: this process's own, with the password that its commands give new
/// administrators and the sample's users.
inline QProcessEnvironment ServerEnvironment(const QString& password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PELLORA_PASSWORD", password);
    return environment;
}

} // namespace pellora::testing
