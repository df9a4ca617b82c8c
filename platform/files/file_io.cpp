#include "platform/files/file_io.h"

#include "platform/error.h"
#include "platform/text/collation.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pellora {
namespace {

bool WriteAll(int file, QByteArrayView content)
{
    while (!content.isEmpty()) {
        const ssize_t written = ::write(file, content.data(), content.size());
        if (written < 0 && errno != EINTR)
            return false;
        content = content.sliced(std::max<ssize_t>(written, 0));
    }
    return true;
}

/// Why a write failed, as the user reads it: a full disk in Chinese, since the user can mend it; the rest as the system
/// words it.
QString WriteFailure(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("磁盘空间不足");
    return qt_error_string(error);
}

/// A new name is on disk only once its folder is.
bool FlushFolder(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const auto close = qScopeGuard([&] { ::close(handle); });
    // Some file systems cannot flush a folder, and do not need to.
    return ::fsync(handle) == 0 || errno == EINVAL;
}

bool CreateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    return parent != folder && CreateFolder(parent) && QDir().mkpath(folder) && FlushFolder(parent);
}

} // namespace

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    if (file.error() != QFile::NoError)
        throw Error(QString("无法读取文件 %1：%2").arg(path, file.errorString()));
    return content;
}

// QSaveFile would do most of this, but it ignores a failed flush, which is how a full disk often shows.
namespace {

/// Writes the content to a hidden draft in the file's folder and puts it in place with `place`, which returns false
/// with errno set when it could not; the draft is gone either way.
template <typename Place>
bool WriteThroughDraft(const QString& path, QByteArrayView content, mode_t mode, Place place)
{
    const auto check = [&](bool succeeded) {
        if (!succeeded)
            throw Error(QString("无法写入文件 %1：%2").arg(path, WriteFailure(errno)));
    };
    const QString folder = QFileInfo(path).absolutePath();
    check(CreateFolder(folder));

    const QByteArray draft = QFile::encodeName(folder + "/." + QUuid::createUuid().toString(QUuid::Id128) + ".tmp");
    const int file = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    check(file >= 0);
    const auto close = qScopeGuard([&] { ::close(file); });
    const auto discard = qScopeGuard([&] { ::unlink(draft.constData()); });

    check(WriteAll(file, content) && ::fsync(file) == 0);
    const QByteArray target = QFile::encodeName(path);
    if (!place(draft, target)) {
        if (errno == EEXIST)
            return false;
        check(false);
    }
    check(FlushFolder(folder));
    return true;
}

} // namespace

void WriteFileDurably(const QString& path, QByteArrayView content, FileAccess access)
{
    WriteThroughDraft(path, content, access == FileAccess::OwnerOnly ? 0600 : 0666,
                      [](const QByteArray& draft, const QByteArray& target) {
                          // The draft's name goes with the rename; unlinking it afterwards finds nothing.
                          return std::rename(draft.constData(), target.constData()) == 0;
                      });
}

bool WriteNewFileDurably(const QString& path, QByteArrayView content)
{
    // A hard link fails with EEXIST where a rename would replace; the draft's own name is unlinked afterwards.
    return WriteThroughDraft(path, content, 0666, [](const QByteArray& draft, const QByteArray& target) {
        return ::link(draft.constData(), target.constData()) == 0;
    });
}

std::optional<std::future<void>> WriteNewFileFlushingAside(const QString& path, QByteArrayView content)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!CreateFolder(folder))
        throw Error(QString("无法写入文件 %1：%2").arg(path, WriteFailure(errno)));
    const QByteArray name = QFile::encodeName(path);
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        throw Error(QString("无法写入文件 %1：%2").arg(path, WriteFailure(errno)));
    }
    if (!WriteAll(file, content)) {
        const int error = errno;
        ::close(file);
        ::unlink(name.constData());
        throw Error(QString("无法写入文件 %1：%2").arg(path, WriteFailure(error)));
    }
    return std::async(std::launch::async, [file, path, folder] {
        const bool flushed = ::fsync(file) == 0;
        const int error = errno;
        ::close(file);
        if (!flushed || !FlushFolder(folder))
            throw Error(QString("无法写入文件 %1：%2").arg(path, WriteFailure(flushed ? errno : error)));
    });
}

QString FindFile(const QString& folder, const QString& name)
{
    const QDir directory(folder);
    if (!directory.exists(name)) {
        for (const QString& entry : directory.entryList(QDir::Files | QDir::Hidden)) {
            if (SameText(entry, name))
                return directory.filePath(entry);
        }
    }
    return directory.filePath(name);
}

} // namespace pellora
