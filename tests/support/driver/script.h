#pragma once

// What a test tells the driver to do inside the real program, and what the driver saw. The script is a text file of
// steps, one a line, its words separated by tabs; the log is a file of JSON objects, one a line, written by every
// process of the program that the driver rides in.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace pellora::testing {

/// The object name that stands for the widget with the keyboard focus.
inline const QString kFocused = QStringLiteral("*");

/// One step of a script: a verb and its words.
struct DriverStep {
    QString verb;
    QStringList words;

    QString Word(qsizetype i) const { return words.value(i); }
};

/// The steps of one run of the program: the first process started with a script takes the steps before any "run"
/// line and those of "run 1", a process started after it with the same script (a restart) those of "run 2", and so on.
QList<DriverStep> ParseDriverScript(const QString& text, int run);

/// Writes a script, step by step, as a test states it.
class DriverScript {
public:
    /// The steps that follow are for the n-th process of the program.
    DriverScript& Run(int n);

    /// Waits for a visible window whose class (without its namespace) or title is this.
    DriverScript& Wait(const QString& classOrTitle);
    /// Waits until no visible window has this class or title.
    DriverScript& Gone(const QString& classOrTitle);
    /// Waits until the window in front has this class, or with "!" before it any other class.
    DriverScript& Front(const QString& windowClass);
    /// Types into an edit, a combo box's edit or any widget with the focus, found by name in the window in front; the
    /// text it held is selected and replaced, all through key events. The name kFocused stands for the widget that has
    /// the keyboard focus, such as the edit box that a click put on a grid's cell. Keys wait until the widget's window
    /// is active: one that a closed dialog left inactive is activated first, as the desktop would activate it.
    DriverScript& Type(const QString& objectName, const QString& text);
    /// Presses a key ("Return", "Down", "Ctrl+A") on the widget of this name, or on the one with the focus; the same
    /// wait as Type().
    DriverScript& Key(const QString& objectName, const QString& key);
    /// Clicks the widget of this name with the left button.
    DriverScript& Click(const QString& objectName);
    /// Clicks a cell of a grid, as the grid numbers its cells (titles in row 0, the row numbers in column 0), once the
    /// cell is shown: the grid is scrolled to it first, as a user scrolls. `row` is a number, or a text that the cell
    /// shows in this column: the first row that shows it.
    DriverScript& Cell(const QString& gridName, int col, const QString& row);
    DriverScript& Cell(const QString& gridName, int col, int row) { return Cell(gridName, col, QString::number(row)); }
    /// Double-clicks a cell of a grid as Cell() finds it: a click that makes it current, then the double-click.
    DriverScript& DoubleCell(const QString& gridName, int col, const QString& row);
    /// Clicks the button of this text ("&" and a shortcut in brackets do not count) inside the widget of this name: an
    /// item of a radio group, whose buttons have no names of their own.
    DriverScript& ClickText(const QString& objectName, const QString& buttonText);
    /// Clicks the widget of this name when the window in front is of the class or derives from it (without its
    /// namespace); does nothing in any other window.
    DriverScript& ClickIfKindOf(const QString& windowClass, const QString& objectName);
    /// Walks the tree of this name with the arrow keys, expanding as it goes, until the item of this text is current.
    DriverScript& Select(const QString& treeName, const QString& itemText);
    /// The same, until the item whose tool tip is this is current: for items that share a text.
    DriverScript& SelectByTip(const QString& treeName, const QString& toolTip);
    /// Waits for a message box and presses its button of this text ("是", "否", "确定"...; "&" and a shortcut in
    /// brackets do not count; "*" for its default button).
    DriverScript& Answer(const QString& buttonText);
    /// Closes the window in front as its title bar's close button would.
    DriverScript& Close();
    /// Logs the texts of a tree's items, indented two blanks a level.
    DriverScript& DumpTree(const QString& treeName);
    /// Logs the text of a label, button, edit or panel.
    DriverScript& DumpText(const QString& objectName);
    /// Logs the cells of a grid of the window in front as it shows them, row by row, each row led by its title in
    /// column 0 (the row number of a list, a colour of a matrix).
    DriverScript& DumpCells(const QString& gridName);
    /// Logs the class and title of the window in front.
    DriverScript& DumpTitle();
    /// Logs the class, the classes it derives from and the title of the window in front, and its captions: every
    /// "dsc" label, every "pnl" caption panel, and every grid column's title.
    DriverScript& DumpCaptions();
    /// Saves a picture of the window in front, or of its widget of this name.
    DriverScript& Shot(const QString& path, const QString& objectName = {});
    /// Logs a mark, for the test to wait for.
    DriverScript& Mark(const QString& text);
    /// Waits until the file exists: the test's word to go on.
    DriverScript& AwaitFile(const QString& path);
    /// The time any later step may take before the driver gives up, logs that and ends the program.
    DriverScript& Limit(std::chrono::milliseconds limit);

    QString Text() const { return m_lines.join('\n') + '\n'; }
    /// Writes the script to the file.
    void Save(const QString& path) const;

private:
    DriverScript& Add(const QString& verb, const QStringList& words = {});

    QStringList m_lines;
};

/// What the driver logged, read back: every event of every process, in order.
class DriverLog {
public:
    /// Reads the log as it stands; a missing file is an empty log.
    static DriverLog Read(const QString& path);

    const QList<QJsonObject>& Events() const { return m_events; }
    /// The events of one kind ("window", "message", "splash", "tree", "text", "cells", "title", "captions", "shot",
    /// "mark", "start", "step", "timeout", "done"), in order; with a pid, of that process only. A "start" names the
    /// input method that the process was given ("imModule").
    QList<QJsonObject> Of(const QString& event, qint64 pid = 0) const;
    /// The pids of the processes that started, in order.
    QList<qint64> Pids() const;
    /// The message boxes' texts.
    QStringList Messages(qint64 pid = 0) const;
    /// The splash window's message line, each text once as it changed.
    QStringList SplashMessages(qint64 pid = 0) const;
    /// The classes of the windows shown.
    QStringList WindowClasses(qint64 pid = 0) const;
    /// The items of the last dump of the tree of this name.
    QStringList LastTree(const QString& treeName) const;
    /// The last dumped text of the widget of this name.
    QString LastText(const QString& objectName) const;
    /// The rows of the last dump of the grid of this name, each its row title and then its cells as shown.
    QList<QStringList> LastCells(const QString& gridName) const;
    bool HasMark(const QString& text, qint64 pid = 0) const;
    /// Whether a step ran out of time, and which.
    QString Timeout() const;
    /// Whole, for a failure message.
    QString ToString() const;

private:
    QList<QJsonObject> m_events;
};

} // namespace pellora::testing
