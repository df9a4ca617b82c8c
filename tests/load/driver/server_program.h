#pragma once

// The real pellora-server over one data folder, on a loopback port of its own: set up with its commands, started,
// killed as a power cut kills it, and started again on the same port.

#include "platform/wire/installation.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace pellora::load {

class ServerProgram {
public:
    /// `password` is the one that its commands give new administrators.
    ServerProgram(QString folder, QString password);
    ~ServerProgram();
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    const QString& Folder() const { return m_folder; }
    /// Where an installation enrolled with this server connects, pinning its certificate.
    wire::ServerAddress Address() const;

    /// Makes the data folder with `init`, over SQLite files, or over the PostgreSQL of `database` with the prefix.
    /// Throws Error when the command fails.
    void Init(const QString& database, const QString& prefix);
    void Start();
    /// Whether it accepts connections within the limit.
    bool WaitUntilServing(std::chrono::milliseconds limit) const;
    /// Ends it at once, with SIGKILL.
    void Kill();
    /// Stops it as the operator does.
    void Stop();

    /// The highest peak of resident memory of its processes so far, in megabytes.
    double PeakMegabytes();
    /// The last lines that it logged.
    QString LogTail() const;
    /// Runs `verify` on its folder, adding every line that names a broken row to `faults`; returns what it said.
    QString Verify(QStringList& faults) const;

private:
    QString Run(const QStringList& arguments, int* code) const;
    void ReadPeak();

    QString m_folder;
    QString m_password;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
    double m_peakMegabytes = 0;
};

} // namespace pellora::load
