#pragma once

// The real pellora-server, run as the operator runs it: its commands, and a server serving on a loopback port.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace pellora::testing {

/// What a command printed, and how it ended.
struct Ran {
    int code = -1;
    QString out;
    QString err;
};

/// One data folder of the server, with the commands run on it and the server that serves it. The server is stopped
/// when the object goes.
class ServerProcess {
public:
    /// `password` is the administrators' and the sample's users', given as PELLORA_PASSWORD.
    ServerProcess(QString data, QString password);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const QString& Data() const { return m_data; }
    /// Runs the program, its commands and its serving, under a command that the program and its arguments follow,
    /// such as one that enters namespaces of its own.
    void SetLauncher(QStringList launcher) { m_launcher = std::move(launcher); }

    /// A command of the program, with `input` on its standard input.
    Ran Run(const QStringList& arguments, const QString& input = {}) const;
    /// The same with "--data" and the folder after the command's words.
    Ran RunOnData(const QStringList& command, const QStringList& arguments = {}, const QString& input = {}) const;

    /// Enrols an installation of the tenants for a server on the loopback port, into an "Installation.ini" file.
    /// Fails the test when the command fails.
    void Enrol(quint16 port, const QString& out, const QString& tenants = "Zero") const;
    /// Offers a program file to the clients under its own name, signed.
    void Publish(const QString& file) const;

    /// Starts serving on the port, in the background.
    void Serve(quint16 port);
    /// Waits until the server accepts connections on the port, for tests that must not spend their tries on a start.
    static void WaitUntilServing(quint16 port);
    /// Stops the server as an operator would.
    void Stop();
    /// Ends it at once, as a power cut would.
    void Kill();

    /// A loopback port that nothing listens on.
    static quint16 FreePort();

private:
    QProcessEnvironment Environment() const;
    /// The arguments of the program to start, under the launcher if there is one.
    QStringList Launched(const QStringList& arguments) const;

    QString m_data;
    QString m_password;
    QStringList m_launcher;
    std::unique_ptr<QProcess> m_server;
};

} // namespace pellora::testing
