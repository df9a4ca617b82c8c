#pragma once

#include <QByteArray>
#include <QString>

namespace pellora {

enum class FileAccess { Usual, OwnerOnly };

/// The whole file. Throws Error, naming the file and the reason.
QByteArray ReadFile(const QString& path);

/// Replaces a file whole or not at all, and returns once it is on disk. Missing folders are created.
/// Throws Error, naming the file and the reason.
void WriteFileDurably(const QString& path, QByteArrayView content, FileAccess access = FileAccess::Usual);

/// Writes a new file whole or not at all, as WriteFileDurably() does, but never in the place of one: returns false,
/// writing nothing, when a file of that name is there already, even one that another process made a moment ago.
bool WriteNewFileDurably(const QString& path, QByteArrayView content);

/// The path of the folder's file with that name in any case, or of a new file with that name.
QString FindFile(const QString& folder, const QString& name);

} // namespace pellora
