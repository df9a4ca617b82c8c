/*
 * Turns a test's steps into lines of tab-separated words, reads such lines back as steps, and
 * answers questions about the JSON log. The DriverScript methods each append one line through
 * Add() and return the script, so calls chain in the order the steps are to run, and Save() writes
 * them out. ParseDriverScript() takes that text and keeps the steps of one run. On the log side,
 * Read() fills m_events once, and the queries filter that list, mostly through Of(), without going
 * back to the file.
 */
#include "tests/support/driver/script.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace pellora::testing {

// The section starts at 1, so steps ahead of any "run" line belong to the first run. A "run" line
// only switches the section and is not returned as a step: of "click⇥ok", "run⇥2", "close", run 1
// gets the click and run 2 the close. A number that does not parse gives section 0.
QList<DriverStep> ParseDriverScript(const QString& text, int run)
{
    QList<DriverStep> steps;
    int section = 1;
    for (const QString& line : text.split('\n')) {
        // Only a "#" in the very first column makes a comment; after a blank it would be read as a
        // verb.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        QStringList words = line.split('\t');
        // Braces evaluate their parts from left to right, so the verb is gone from the list before
        // the rest is copied as the step's words. Only the verb is trimmed: blanks in the words
        // may be part of a text to type or match. Empty words are kept too, so "type⇥name⇥" types
        // an empty text.
        DriverStep step{words.takeFirst().trimmed(), words};
        if (step.verb == "run") {
            section = step.Word(0).toInt();
            continue;
        }
        if (section == run)
            steps << step;
    }
    return steps;
}

DriverScript& DriverScript::Add(const QString& verb, const QStringList& words)
{
    // Nothing is escaped, so a word must hold no tab and no line break: "a⇥b" would come back as
    // two words.
    m_lines << (QStringList{verb} + words).join('\t');
    return *this;
}

DriverScript& DriverScript::Run(int n)
{
    return Add("run", {QString::number(n)});
}

DriverScript& DriverScript::Wait(const QString& classOrTitle)
{
    return Add("wait", {classOrTitle});
}

DriverScript& DriverScript::Gone(const QString& classOrTitle)
{
    return Add("gone", {classOrTitle});
}

DriverScript& DriverScript::Front(const QString& windowClass)
{
    return Add("front", {windowClass});
}

DriverScript& DriverScript::Type(const QString& objectName, const QString& text)
{
    return Add("type", {objectName, text});
}

DriverScript& DriverScript::Key(const QString& objectName, const QString& key)
{
    return Add("key", {objectName, key});
}

DriverScript& DriverScript::Click(const QString& objectName)
{
    return Add("click", {objectName});
}

DriverScript& DriverScript::Cell(const QString& gridName, int col, const QString& row)
{
    // The row travels as text, so the number 5 and the text "5" give the same line.
    return Add("cell", {gridName, QString::number(col), row});
}

DriverScript& DriverScript::DoubleCell(const QString& gridName, int col, const QString& row)
{
    return Add("double-cell", {gridName, QString::number(col), row});
}

DriverScript& DriverScript::Select(const QString& treeName, const QString& itemText)
{
    return Add("select", {treeName, itemText});
}

DriverScript& DriverScript::SelectByTip(const QString& treeName, const QString& toolTip)
{
    return Add("select-tip", {treeName, toolTip});
}

DriverScript& DriverScript::ClickText(const QString& objectName, const QString& buttonText)
{
    return Add("click-text", {objectName, buttonText});
}

DriverScript& DriverScript::ClickIfKindOf(const QString& windowClass, const QString& objectName)
{
    return Add("click-if", {windowClass, objectName});
}

DriverScript& DriverScript::Answer(const QString& buttonText)
{
    return Add("answer", {buttonText});
}

DriverScript& DriverScript::Close()
{
    return Add("close");
}

DriverScript& DriverScript::DumpTree(const QString& treeName)
{
    return Add("tree", {treeName});
}

DriverScript& DriverScript::DumpText(const QString& objectName)
{
    return Add("text", {objectName});
}

DriverScript& DriverScript::DumpCells(const QString& gridName)
{
    return Add("cells", {gridName});
}

DriverScript& DriverScript::DumpTitle()
{
    return Add("title");
}

DriverScript& DriverScript::DumpCaptions()
{
    return Add("captions");
}

DriverScript& DriverScript::Shot(const QString& path, const QString& objectName)
{
    return objectName.isEmpty() ? Add("shot", {path}) : Add("shot", {path, objectName});
}

DriverScript& DriverScript::Mark(const QString& text)
{
    return Add("mark", {text});
}

DriverScript& DriverScript::AwaitFile(const QString& path)
{
    return Add("await-file", {path});
}

DriverScript& DriverScript::Limit(std::chrono::milliseconds limit)
{
    return Add("limit", {QString::number(limit.count())});
}

void DriverScript::Save(const QString& path) const
{
    QSaveFile file(path);
    // QSaveFile puts the file in place only at commit(), so a reader finds the whole script or
    // none of the new one. A failure ends the test process here, before a program could start
    // without its steps.
    if (!file.open(QIODevice::WriteOnly) || file.write(Text().toUtf8()) < 0 || !file.commit())
        qFatal("cannot write the driver's script %s", qPrintable(path));
}

// The result is a snapshot: a test that waits for an event has to call this again to see later
// lines.
DriverLog DriverLog::Read(const QString& path)
{
    DriverLog log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return log;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A process that is writing its last line as the log is read leaves it half written.
        const QJsonDocument document = QJsonDocument::fromJson(line);
        // This also drops the empty piece after the last line break.
        if (document.isObject())
            log.m_events << document.object();
    }
    return log;
}

QList<QJsonObject> DriverLog::Of(const QString& event, qint64 pid) const
{
    QList<QJsonObject> found;
    // An entry without a pid reads as 0, so it is found only when no pid is asked for.
    for (const QJsonObject& entry : m_events)
        if (entry["event"].toString() == event && (pid == 0 || entry["pid"].toInteger() == pid))
            found << entry;
    return found;
}

QList<qint64> DriverLog::Pids() const
{
    QList<qint64> pids;
    for (const QJsonObject& entry : Of("start"))
        pids << entry["pid"].toInteger();
    return pids;
}

QStringList DriverLog::Messages(qint64 pid) const
{
    QStringList texts;
    for (const QJsonObject& entry : Of("message", pid))
        texts << entry["text"].toString();
    return texts;
}

QStringList DriverLog::SplashMessages(qint64 pid) const
{
    QStringList texts;
    for (const QJsonObject& entry : Of("splash", pid))
        texts << entry["text"].toString();
    return texts;
}

QStringList DriverLog::WindowClasses(qint64 pid) const
{
    QStringList classes;
    for (const QJsonObject& entry : Of("window", pid))
        classes << entry["class"].toString();
    return classes;
}

// Looks at the dumps of all processes together. An empty list means either that the tree was not
// dumped or that its last dump had no items.
QStringList DriverLog::LastTree(const QString& treeName) const
{
    QStringList items;
    for (const QJsonObject& entry : Of("tree"))
        if (entry["name"].toString() == treeName) {
            // Each later dump replaces the earlier one: [a, b] and then [c] leaves [c].
            items.clear();
            for (const QJsonValue item : entry["items"].toArray())
                items << item.toString();
        }
    return items;
}

QString DriverLog::LastText(const QString& objectName) const
{
    QString text;
    for (const QJsonObject& entry : Of("text"))
        if (entry["name"].toString() == objectName)
            text = entry["text"].toString();
    return text;
}

QList<QStringList> DriverLog::LastCells(const QString& gridName) const
{
    QList<QStringList> rows;
    for (const QJsonObject& entry : Of("cells"))
        if (entry["name"].toString() == gridName) {
            rows.clear();
            for (const QJsonValue row : entry["rows"].toArray())
                rows << row.toVariant().toStringList();
        }
    return rows;
}

bool DriverLog::HasMark(const QString& text, qint64 pid) const
{
    for (const QJsonObject& entry : Of("mark", pid))
        if (entry["text"].toString() == text)
            return true;
    return false;
}

QString DriverLog::Timeout() const
{
    const QList<QJsonObject> timeouts = Of("timeout");
    // Empty when no step timed out; with several processes, the earliest entry in the log counts.
    return timeouts.isEmpty() ? QString() : timeouts.first()["step"].toString();
}

QString DriverLog::ToString() const
{
    QStringList lines;
    // Compact form keeps each event on one line. The text is rebuilt from the parsed events, so
    // lines that Read() dropped do not appear.
    for (const QJsonObject& entry : m_events)
        lines << QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    return lines.join('\n');
}

} // namespace pellora::testing
