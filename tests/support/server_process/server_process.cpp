#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace pellora::testing {

ServerProcess::ServerProcess(QString data, QString password) : m_data(std::move(data)), m_password(std::move(password))
{
}

ServerProcess::~ServerProcess()
{
    Stop();
}

QProcessEnvironment ServerProcess::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PELLORA_PASSWORD", m_password);
    return environment;
}

Ran ServerProcess::Run(const QStringList& arguments, const QString& input) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(PELLORA_SERVER, arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input.toUtf8());
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60'000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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
    for (int attempt = 0; attempt < 200; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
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
    m_server->start(PELLORA_SERVER, {"serve", "--data", m_data, "--port", QString::number(port)});
    EXPECT_TRUE(m_server->waitForStarted());
}

void ServerProcess::Stop()
{
    if (!m_server)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(10'000))
        m_server->kill();
    m_server->waitForFinished();
    m_server.reset();
}

void ServerProcess::Kill()
{
    if (!m_server)
        return;
    m_server->kill();
    m_server->waitForFinished();
    m_server.reset();
}

quint16 ServerProcess::FreePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    return probe.serverPort();
}

} // namespace pellora::testing
