/*
 * Reads and writes files in blocks, and looks up the computer's name and a package's version. A
 * block from FileToVariantEx() can go straight to VariantToFileEx(), where an absent one writes
 * nothing.
 */
#include "controls/library/system_files.h"

#include "platform/error.h"
#include "platform/files/file_io.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSysInfo>

#include <algorithm>

namespace pellora {
namespace {

[[noreturn]] void CannotRead(const QString& fileName, const QString& reason)
{
    throw Error(QString("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

QString GetLocalComputerName()
{
    QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        throw Error("无法取得本机的计算机名");
    return name;
}

QString GetFileVersion(const QString& fileName)
{
    // A missing file gives the same empty text as one without a version in its metadata.
    if (!QFile::exists(fileName))
        return {};
    // Only the metadata is read: nothing of the package runs.
    const QPluginLoader package(fileName);
    return package.metaData().value("MetaData").toObject().value("FileVersion").toString();
}

std::optional<QByteArray> FileToVariantEx(const QString& fileName, qint64 start, qint64& count, qint64& fileSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        CannotRead(fileName, file.errorString());
    fileSize = file.size();
    if (start == -1) {
        start = 0;
        count = fileSize;
    }
    // Starting exactly at the end is allowed and gives an empty block; fileSize is set even when
    // no block is returned.
    if (start < 0 || start > fileSize)
        return std::nullopt;
    // In a file of 10 bytes, start 8 and count 5 give count 2; a negative count becomes 0.
    count = std::clamp<qint64>(count, 0, fileSize - start);
    if (!file.seek(start))
        CannotRead(fileName, file.errorString());
    QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        CannotRead(fileName, file.errorString());
    return bytes;
}

void VariantToFileEx(const QString& fileName, const std::optional<QByteArray>& bytes, bool append)
{
    if (!bytes)
        return;
    if (!append) {
        WriteFileDurably(fileName, *bytes);
        return;
    }
    QFile file(fileName);
    // A write may only fill the buffer, so it takes the flush to bring out an error such as a full
    // disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(*bytes) != bytes->size() || !file.flush())
        throw Error(QString("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

} // namespace pellora
