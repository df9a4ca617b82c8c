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
void WriteFileDurably(const QString& path, QByteArrayView content, FileAccess access)
{
    const auto check = [&](bool succeeded) {
        if (!succeeded)
            throw Error(QString("无法写入文件 %1：%2").arg(path, qt_error_string(errno)));
    };
    const QString folder = QFileInfo(path).absolutePath();
    check(CreateFolder(folder));

    const QByteArray draft = QFile::encodeName(folder + "/." + QUuid::createUuid().toString(QUuid::Id128) + ".tmp");
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    const int file = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    check(file >= 0);
    const auto close = qScopeGuard([&] { ::close(file); });
    auto discard = qScopeGuard([&] { ::unlink(draft.constData()); });

    check(WriteAll(file, content) && ::fsync(file) == 0);
    check(std::rename(draft.constData(), QFile::encodeName(path).constData()) == 0);
    discard.dismiss();
    check(FlushFolder(folder));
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
