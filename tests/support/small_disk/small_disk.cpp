#include "tests/support/small_disk/small_disk.h"

#include <QDir>
#include <QFile>

#include <sys/statvfs.h>
#include <unistd.h>

namespace pellora::testing {
namespace {

constexpr const char* kFiller = "/filler";

} // namespace

SmallDisk::SmallDisk(qint64 bytes, const QString& owner) : m_mountPoint(m_folder.path())
{
    if (!m_folder.isValid()) {
        m_failure = "no temporary folder for the mount point";
        return;
    }
    QStringList command;
    if (!owner.isEmpty()) {
        // The owner mounts over the folder, so it must be able to reach it.
        QFile::setPermissions(m_mountPoint, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        command << "runuser"
                << "-u" << owner << "--";
    }
    // The holder prints its own process id, the namespace's first: with an owner, QProcess knows only runuser's.
    command << "unshare"
            << "--user"
            << "--map-root-user"
            << "--mount"
            << "--propagation"
            << "private"
            << "sh"
            << "-c"
            << R"(mount -t tmpfs -o "size=$1,mode=0700" tmpfs "$2" && echo $$ && exec cat)"
            << "sh" << QString::number(bytes) << m_mountPoint;
    m_holder = std::make_unique<QProcess>();
    m_holder->start(command.takeFirst(), command);
    if (!m_holder->waitForStarted()) {
        m_failure = "cannot run unshare: " + m_holder->errorString();
        return;
    }
    // The first line is the process id once the file system is mounted; an error ends the holder instead.
    while (!m_holder->canReadLine() && m_holder->state() == QProcess::Running)
        m_holder->waitForReadyRead(10'000);
    bool number = false;
    const qint64 pid = m_holder->readLine().trimmed().toLongLong(&number);
    if (!number) {
        m_holder->waitForFinished(1'000);
        m_failure = "cannot mount a file system in a namespace of its own: " +
                    QString::fromLocal8Bit(m_holder->readAllStandardError()).trimmed();
        return;
    }
    m_holder->setProperty("pid", pid);
    if (Available() <= 0)
        m_failure = "the mounted file system cannot be reached through " + Path();
}

SmallDisk::~SmallDisk()
{
    if (!m_holder)
        return;
    // The holder ends with its standard input; the file system goes with the last process within the namespace.
    m_holder->closeWriteChannel();
    if (!m_holder->waitForFinished(5'000))
        m_holder->kill();
    m_holder->waitForFinished();
}

QString SmallDisk::Path() const
{
    return QString("/proc/%1/root%2").arg(m_holder->property("pid").toLongLong()).arg(m_mountPoint);
}

QStringList SmallDisk::Within() const
{
    QStringList command{"nsenter", "--target", QString::number(m_holder->property("pid").toLongLong()), "--user",
                        "--mount"};
    // Root becomes the namespace's own root, its owner, as files on the file system must be owned by a user that the
    // namespace knows. Anyone else keeps who they are, which the namespace maps to its root already.
    if (::geteuid() != 0)
        command << "--preserve-credentials";
    return command << "--";
}

qint64 SmallDisk::Available() const
{
    struct statvfs figures {};
    if (::statvfs(QFile::encodeName(Path()).constData(), &figures) != 0)
        return -1;
    return static_cast<qint64>(figures.f_bavail) * static_cast<qint64>(figures.f_frsize);
}

void SmallDisk::Fill(qint64 leave)
{
    // Written from within, for the same reason as Within() is used.
    const qint64 size = Available() - leave;
    if (size > 0)
        RunWithin(R"(head -c "$1" /dev/zero >> "$2")", {QString::number(size), m_mountPoint + kFiller});
}

void SmallDisk::Free()
{
    RunWithin(R"(rm -f "$2")", {{}, m_mountPoint + kFiller});
}

void SmallDisk::RunWithin(const QString& script, const QStringList& arguments) const
{
    QStringList command = Within() << "sh"
                                   << "-c" << script << "sh";
    command << arguments;
    QProcess shell;
    shell.start(command.takeFirst(), command);
    shell.waitForFinished(60'000);
}

} // namespace pellora::testing
