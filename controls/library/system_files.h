#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pellora {

/// This computer's name on the network. Throws Error when the system does not tell it.
QString GetLocalComputerName();

/// The FileVersion that a package carries in its plug-in metadata, read without loading it; empty when the file is
/// missing or carries none.
QString GetFileVersion(const QString& fileName);

/// Reads `count` bytes of a file from `start`, or the whole file for a start of -1; `count` is cut to what the file
/// holds, and comes back as the number of bytes read, with the file's size in `fileSize`. None for a start beyond the
/// end. Throws Error, naming the file, when it cannot be read.
std::optional<QByteArray> FileToVariantEx(const QString& fileName, qint64 start, qint64& count, qint64& fileSize);

/// Writes the bytes to a new file, or at the end of the file as it is when `append` is set; does nothing for none.
/// Throws Error, naming the file, when it cannot be written.
void VariantToFileEx(const QString& fileName, const std::optional<QByteArray>& bytes, bool append);

} // namespace pellora
