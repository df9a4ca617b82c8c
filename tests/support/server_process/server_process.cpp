#include "tests/support/server_process/server_process.h"

#include "tests/support/patience.h"
#include "tests/support/server_process/loopback.h"

#include <gtest/gtest.h>

#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace pellora::testing {
namespace {

/// Whether a sanitized program reported a fault on its standard error. It then exits with an error as well, but a
/// test that expects a command to fail would not tell the two apart.
bool HasSanitizerReport(const QString& err)
{
    return err.contains("ERROR: AddressSanitizer") || err.contains("ERROR: LeakSanitizer") ||
           err.contains("WARNING: ThreadSanitizer") || err.contains(": runtime error: ");
}

/// Fails the test when the server ended by itself with an error, such as a sanitizer's report, which it wrote on the
/// test's standard error. A server that a signal ended, the test's own stop or kill, is not one.
void ExpectNoFault(const QProcess& server)
{
    if (server.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(server.exitCode(), 0) << "the server ended with an error, see its standard error above";
    }
}

} // namespace

ServerProcess::ServerProcess(QString data, QString password) : m_data(std::move(data)), m_password(std::move(password))
{
}

ServerProcess::~ServerProcess()
{
    Stop();
}

QStringList ServerProcess::Launched(const QStringList& arguments) const
{
    return m_launcher.isEmpty() ? arguments : m_launcher.mid(1) + QStringList{PELLORA_SERVER} + arguments;
}

QProcessEnvironment ServerProcess::Environment() const
{
    return ServerEnvironment(m_password);
}

Ran ServerProcess::Run(const QStringList& arguments, const QString& input) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(m_launcher.value(0, PELLORA_SERVER), Launched(arguments));
    EXPECT_TRUE(process.waitForStarted());
    process.write(input.toUtf8());
    process.closeWriteChannel();
    // Making the sample chain on PostgreSQL takes a minute where the disk flushes slowly.
    EXPECT_TRUE(process.waitForFinished(Patient(180'000))) << arguments.join(' ').toStdString();
    Ran ran{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    EXPECT_FALSE(HasSanitizerReport(ran.err)) << arguments.join(' ').toStdString() << "\n" << ran.err.toStdString();
    return ran;
}

Ran ServerProcess::RunOnData(const QStringList& command, const QStringList& arguments, const QString& input) const
{
    return Run(command + QStringList{"--data", m_data} + arguments, input);
}

void ServerProcess::Enrol(quint16 port, const QString& out, const QString& tenants) const
{
    const Ran enrolled = RunOnData(
        {"enrol"}, {"--tenant", tenants, "--host", "127.0.0.1", "--port", QString::number(port), "--out", out});
    EXPECT_EQ(enrolled.code, 0) << enrolled.err.toStdString();
}

void ServerProcess::Publish(const QString& file) const
{
    const Ran published = RunOnData({"publish"}, {file});
    EXPECT_EQ(published.code, 0) << published.err.toStdString();
}

void ServerProcess::WaitUntilServing(quint16 port)
{
    for (int attempt = 0; attempt < 200 * Patience(); ++attempt) {
        if (AcceptsConnections(port, 100))
            return;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "the server did not start serving";
}

void ServerProcess::Serve(quint16 port)
{
    Stop();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(Environment());
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies, say on a sanitizer's report, takes its server with it, rather than leave it serving on the
    // port and holding the test's output open until the run's time limit.
    m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server->start(m_launcher.value(0, PELLORA_SERVER),
                    Launched({"serve", "--data", m_data, "--port", QString::number(port)}));
    EXPECT_TRUE(m_server->waitForStarted());
}

void ServerProcess::Stop()
{
    if (!m_server)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(Patient(10'000)))
        m_server->kill();
    m_server->waitForFinished();
    // An orderly stop is also where a sanitized server reports what it leaked.
    ExpectNoFault(*m_server);
    m_server.reset();
}

void ServerProcess::Kill()
{
    if (!m_server)
        return;
    m_server->kill();
    m_server->waitForFinished();
    ExpectNoFault(*m_server);
    m_server.reset();
}

quint16 ServerProcess::FreePort()
{
    const quint16 port = FreeLoopbackPort();
    EXPECT_NE(port, 0) << "no free loopback port";
    return port;
}

} // namespace pellora::testing
