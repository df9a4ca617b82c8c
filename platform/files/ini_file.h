#pragma once

#include "platform/files/file_io.h"

#include <QStringList>

#include <optional>

namespace pellora {

/// A settings file of [sections] and key=value lines, in the code page. Names ignore case. A missing or garbled file
/// reads as empty, and lines that are not understood are kept as they are.
class IniFile {
public:
    explicit IniFile(QString path, FileAccess access = FileAccess::Usual);

    bool Has(const QString& section, const QString& key) const { return FindKey(section, key).has_value(); }
    QString Read(const QString& section, const QString& key, const QString& fallback = {}) const;
    /// The fallback also stands in for a value that is no whole number.
    int ReadInt(const QString& section, const QString& key, int fallback) const;

    /// Takes effect in the file with Save(). A line break in the value becomes a blank.
    void Write(const QString& section, const QString& key, const QString& value);
    /// Replaces the file when something has changed. Throws Error.
    void Save();

private:
    struct Lines {
        qsizetype begin;
        qsizetype end;
    };
    std::optional<Lines> FindSection(const QString& section) const;
    std::optional<qsizetype> FindKey(const QString& section, const QString& key) const;

    QString m_path;
    FileAccess m_access;
    QStringList m_lines;
    bool m_changed = false;
};

} // namespace pellora
