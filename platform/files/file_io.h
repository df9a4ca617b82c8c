#pragma once

#include <QByteArray>
#include <QString>

#include <future>
#include <optional>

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

/// Writes a file that is not there yet under its own name, and puts it and its folder on disk on a thread of its
/// own while the caller goes on: the returned flush ends, at get(), once both are there, and throws Error when they
/// could not be put there. Until then a crash may leave the file short or empty, so it suits content that is safe
/// elsewhere by then or else waits for the flush. Returns none, writing nothing, when a file of that name is there
/// already; throws Error, leaving no file behind, when it cannot be written. Missing folders are created.
std::optional<std::future<void>> WriteNewFileFlushingAside(const QString& path, QByteArrayView content);

/// The path of the folder's file with that name in any case, or of a new file with that name.
QString FindFile(const QString& folder, const QString& name);

} // namespace pellora
