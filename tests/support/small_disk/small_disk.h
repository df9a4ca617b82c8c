#pragma once

// A small file system of its own for a test, to fill up: a memory file system mounted in a mount namespace that only
// the processes started within it see, so that no privilege is needed. The test itself reaches its files through the
// namespace's root under /proc, where plain file calls work; a program that resolves symbolic links by their text,
// as SQLite does with its paths, must run within the namespace instead (`Within()`).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace pellora::testing {

class SmallDisk {
public:
    /// Mounts a file system of `bytes`. `owner`, when given, is the user that owns the namespace and the file
    /// system's root, as a program running as that user needs (the test must be root to give one).
    explicit SmallDisk(qint64 bytes, const QString& owner = {});
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when the file system is mounted; otherwise why it could not be, for the test to skip with.
    const QString& Failure() const { return m_failure; }

    /// The file system's root as this process reaches it, without a trailing separator.
    QString Path() const;
    /// The same root as a program within the namespace reaches it.
    const QString& InsidePath() const { return m_mountPoint; }
    /// The command that runs a program within the namespace, as a user that owns the files it makes there: the program
    /// and its arguments follow.
    QStringList Within() const;

    /// Bytes still free.
    qint64 Available() const;
    /// Takes all the free space but `leave` bytes with a file of its own.
    void Fill(qint64 leave = 0);
    /// Gives back the space that Fill() took.
    void Free();

private:
    /// Runs a shell script within the namespace, with the arguments as $1, $2 and so on.
    void RunWithin(const QString& script, const QStringList& arguments) const;

    QTemporaryDir m_folder;
    QString m_mountPoint;
    std::unique_ptr<QProcess> m_holder;
    QString m_failure;
};

} // namespace pellora::testing
