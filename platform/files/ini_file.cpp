/*
 * Holds a settings file as a list of trimmed lines, searches them anew for each look-up, and
 * writes them back whole. Write() changes only the lines in memory and marks them as changed;
 * Save() puts them on disk. Headings, comments and unknown lines stay in their places because
 * edits touch single lines.
 */
#include "platform/files/ini_file.h"

#include "platform/text/code_page.h"
#include "platform/text/collation.h"

#include <QFile>

#include <algorithm>

namespace pellora {

IniFile::IniFile(QString path, FileAccess access) : m_path(std::move(path)), m_access(access)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Splitting at the line feed leaves a carriage return at the end, which trimmed() removes.
    for (const QString& line : FromCodePage(file.readAll()).split(u'\n'))
        m_lines << line.trimmed();
    // Save() ends the text with a line break, which reads back as an empty last line; kept, it
    // would add a blank line with each save.
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

QString IniFile::Read(const QString& section, const QString& key, const QString& fallback) const
{
    const auto line = FindKey(section, key);
    // Only the first "=" separates, so "k=a=b" reads as "a=b".
    return line ? m_lines[*line].section(u'=', 1).trimmed() : fallback;
}

int IniFile::ReadInt(const QString& section, const QString& key, int fallback) const
{
    bool valid = false;
    const int number = Read(section, key).toInt(&valid);
    return valid ? number : fallback;
}

void IniFile::Write(const QString& section, const QString& key, const QString& value)
{
    const QString entry = QString(key + u'=' + value).replace(u'\r', u' ').replace(u'\n', u' ');
    if (const auto line = FindKey(section, key)) {
        if (m_lines[*line] == entry)
            return;
        m_lines[*line] = entry;
    } else if (auto lines = FindSection(section)) {
        // Steps back over the blank lines before the next heading. With [A], x=1, a blank and [B],
        // end goes from 3 to 2, and the entry lands right after x=1.
        while (lines->end > lines->begin && m_lines[lines->end - 1].isEmpty())
            --lines->end;
        m_lines.insert(lines->end, entry);
    } else {
        m_lines << u'[' + section + u']' << entry;
    }
    m_changed = true;
}

void IniFile::Save()
{
    if (!m_changed)
        return;
    WriteFileDurably(m_path, ToCodePage(m_lines.join("\r\n") + "\r\n"), m_access);
    // Cleared only after the write, so that a Save() that threw can be repeated.
    m_changed = false;
}

std::optional<IniFile::Lines> IniFile::FindSection(const QString& section) const
{
    const QString wanted = u'[' + section + u']';
    const auto heading = std::ranges::find_if(m_lines, [&](const QString& line) { return SameText(line, wanted); });
    if (heading == m_lines.end())
        return std::nullopt;
    const qsizetype first = heading - m_lines.begin() + 1;
    Lines lines{first, first};
    while (lines.end < m_lines.size() && !m_lines[lines.end].startsWith(u'['))
        ++lines.end;
    return lines;
}

std::optional<qsizetype> IniFile::FindKey(const QString& section, const QString& key) const
{
    // A missing section becomes the empty range 0 to 0, and the loop does not run.
    const Lines lines = FindSection(section).value_or(Lines{});
    for (qsizetype line = lines.begin; line < lines.end; ++line) {
        const qsizetype equals = m_lines[line].indexOf(u'=');
        if (equals > 0 && SameText(QStringView(m_lines[line]).first(equals).trimmed(), key))
            return line;
    }
    return std::nullopt;
}

} // namespace pellora
