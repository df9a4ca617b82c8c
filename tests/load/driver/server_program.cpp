/*
 * Drives the server executable as a child process: short commands run to their end through Run,
 * while the long-lived serve process sits in m_process. Init comes first, then Start, then
 * WaitUntilServing, since a started process is not yet a listening one. Kill and Stop both read
 * the memory peak, end the process and clear m_process, so calling either again does nothing.
 */
#include "tests/load/driver/server_program.h"

#include "platform/error.h"
#include "server/service/server_folder.h"
#include "tests/support/server_process/loopback.h"

#include <QFile>
#include <QThread>

#include <chrono>

namespace pellora::load {

namespace {

quint16 FreePort()
{
    const quint16 port = testing::FreeLoopbackPort();
    if (port == 0)
        throw Error("没有空闲的端口");
    return port;
}

} // namespace

// The port is chosen once, here, and each Start reuses it, so an address handed out earlier still
// holds after a restart.
ServerProgram::ServerProgram(QString folder, QString password)
    : m_folder(std::move(folder)), m_password(std::move(password)), m_port(FreePort())
{
}

ServerProgram::~ServerProgram()
{
    Stop();
}

wire::ServerAddress ServerProgram::Address() const
{
    return {"127.0.0.1", m_port, QSslCertificate(server::ServerFolder(m_folder).Identity().certificate)};
}

// A command that overruns five minutes is killed. One that ends other than by a normal exit gives
// the code -1, so callers need only test for nonzero.
QString ServerProgram::Run(const QStringList& arguments, int* code) const
{
    QProcess process;
    process.setProcessEnvironment(testing::ServerEnvironment(m_password));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(PELLORA_SERVER, arguments);
    if (!process.waitForFinished(300'000)) {
        process.kill();
        process.waitForFinished();
    }
    *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll()).trimmed();
}

void ServerProgram::Init(const QString& database, const QString& prefix)
{
    QStringList arguments{"init", "--data", m_folder};
    if (!database.isEmpty())
        arguments << "--database" << database << "--prefix" << prefix;
    int code = 0;
    const QString said = Run(arguments, &code);
    if (code != 0)
        throw Error("init：" + said);
}

void ServerProgram::Start()
{
    // A process still running would hold the port that the new one needs.
    Stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(testing::ServerEnvironment(m_password));
    // Both streams append to one file beside the data folder, so what was logged before a kill
    // survives the restart.
    m_process->setStandardOutputFile(m_folder + ".log", QIODevice::Append);
    m_process->setStandardErrorFile(m_folder + ".log", QIODevice::Append);
    m_process->start(PELLORA_SERVER, {"serve", "--data", m_folder, "--port", QString::number(m_port)});
    if (!m_process->waitForStarted())
        throw Error("服务器没有启动：" + m_process->errorString());
}

bool ServerProgram::WaitUntilServing(std::chrono::milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return false;
        if (testing::AcceptsConnections(m_port, 200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// The kernel's figure goes with the process, so this must run before the process ends. The maximum
// is kept over all starts: 123456 kB is about 120.6 megabytes and counts only if it is higher than
// before. Where /proc cannot be read, the old figure stays.
void ServerProgram::ReadPeak()
{
    if (!m_process || m_process->processId() <= 0)
        return;
    QFile status(QString("/proc/%1/status").arg(m_process->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return;
    // "VmHWM:     123456 kB": the most that the process has held resident at once.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            m_peakMegabytes = std::max(m_peakMegabytes, line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0);
}

void ServerProgram::Kill()
{
    if (!m_process)
        return;
    ReadPeak();
    m_process->kill();
    // Once the wait has seen the process end, it no longer holds the port for the next Start.
    m_process->waitForFinished();
    m_process.reset();
}

void ServerProgram::Stop()
{
    if (!m_process)
        return;
    ReadPeak();
    m_process->terminate();
    if (!m_process->waitForFinished(30'000))
        m_process->kill();
    m_process->waitForFinished();
    m_process.reset();
}

double ServerProgram::PeakMegabytes()
{
    ReadPeak();
    return m_peakMegabytes;
}

QString ServerProgram::LogTail() const
{
    QFile log(m_folder + ".log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    // With 3 lines, 3 - 5 falls below 0 and is held at 0, so a short log comes back whole.
    return QString::fromUtf8(lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join(" / "));
}

QString ServerProgram::Verify(QStringList& faults) const
{
    int code = 0;
    QString said = Run({"verify", "--data", m_folder}, &code);
    if (code != 0) {
        // The caller's list may already hold faults, so its growth is measured. A failure that
        // names no row still leaves one fault, with the whole output.
        const qsizetype before = faults.size();
        for (const QString& line : said.split('\n'))
            if (!line.endsWith("账目无误"))
                faults << "verify：" + line;
        if (faults.size() == before)
            faults << "verify 没有通过：" + said;
    }
    return said;
}

} // namespace pellora::load
