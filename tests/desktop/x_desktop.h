#pragma once

// A desktop of its own for a test: an X server in memory with a window manager, the real key and mouse events that a
// user's keyboard and mouse give, and pictures of the screen as the windows drew it.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace pellora::testing {

/// A window of the desktop, by its X id; 0 for none.
using XWindow = quint64;

class XDesktop {
public:
    /// The programs that the desktop needs and the machine lacks.
    static QStringList Missing();

    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    /// Starts the X server with one screen of the size at the dots per inch given, and the window manager on it.
    /// Returns what went wrong, or an empty text.
    QString Start(QSize screen, int dpi);
    /// Ends the window manager and the X server.
    void Stop();

    /// The environment for a program of this desktop: its display and the key to it.
    QProcessEnvironment Environment(QProcessEnvironment base) const;

    /// Waits for a shown window whose title matches the pattern; 0 when none came within the limit.
    XWindow AwaitWindow(const QString& titlePattern, std::chrono::milliseconds limit) const;
    /// Waits until no shown window's title matches the pattern.
    bool AwaitGone(const QString& titlePattern, std::chrono::milliseconds limit) const;
    /// Waits until the window has the keyboard: the one the window manager made active.
    bool AwaitActive(XWindow window, std::chrono::milliseconds limit) const;
    XWindow ActiveWindow() const;
    QString Title(XWindow window) const;
    /// Where the window's inside is on the screen.
    QRect Geometry(XWindow window) const;

    /// Types the text as the keyboard types it, into whatever has the keyboard. A letter that the keyboard's map
    /// lacks, such as a Chinese one, is given a key of its own first, for the rest of the run.
    void Type(const QString& text);
    /// Presses keys by their X names, one after the other: "Return", "ctrl+a", "F12".
    void Key(const QStringList& keys) const;
    /// Clicks the left button at a point of the window's inside, in the screen's pixels.
    void Click(XWindow window, QPoint at) const;

    /// The screen as the windows drew it, each window over those below it.
    QImage Picture() const;
    /// Saves the picture as a PNG file; false when it could not be taken or written.
    bool Shot(const QString& path) const;

private:
    /// Runs a program of the desktop and returns what it printed; empty when it failed or ran out of time.
    QByteArray Run(const QString& program, const QStringList& arguments,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    /// Gives each letter of the text that the keyboard's map lacks a key that nothing else uses.
    void MapLetters(const QString& text);

    QTemporaryDir m_folder;
    /// The keys that the keyboard's map leaves free, and the letters put on them, the oldest first.
    QList<int> m_freeKeys;
    QList<std::pair<QChar, int>> m_mappedLetters;
    QString m_display;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
};

/// An image from the X window dump format that xwd writes, of 24 or 32 bits a pixel; null when it is none.
QImage ReadWindowDump(const QByteArray& dump);

} // namespace pellora::testing
