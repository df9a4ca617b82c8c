#pragma once

#include "tests/support/driver/script.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QAbstractButton;
class QAbstractItemView;

namespace pellora::testing {

/// Drives the program it is loaded into as a user would, from the script that PELLORA_DRIVER_SCRIPT names, and logs
/// what the program shows to the file that PELLORA_DRIVER_LOG names: every window and message box, the splash
/// window's messages, and what the script asks to see. It acts only through the program's own widgets, with real key
/// and mouse events, from a timer that runs in whatever event loop the program is in, modal loops included.
///
/// A step that cannot be taken within its time limit is logged with a picture of the window in front, and ends the
/// program, so that a test never waits on a dialog nobody answers.
class Driver : public QObject {
    Q_OBJECT

public:
    Driver(const QString& scriptPath, const QString& logPath);
    ~Driver() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Poll();
    /// Whether the step can be taken now.
    bool Ready(const DriverStep& step);
    void Act(const DriverStep& step);
    [[noreturn]] void GiveUp(const QString& why);

    void Log(const QString& event, QJsonObject entry = {});
    void WindowShown(QWidget* window);
    /// Logs the splash window's message line when it holds a new text.
    void SplashChanged(QWidget* splash);

    /// The newest visible window: the one a user would be looking at.
    QWidget* Front() const;
    /// A visible widget of this name, in the window in front first.
    QWidget* Find(const QString& objectName) const;
    QWidget* FindWindow(const QString& classOrTitle) const;
    QAbstractItemView* FindView(const QString& objectName) const;
    /// The enabled button of the text inside the widget of this name, or null.
    QAbstractButton* FindButton(const QString& objectName, const QString& buttonText) const;

    /// Whether the window is active; when it is not, asks for it to be activated, which takes effect a moment later.
    bool Activated(QWidget* window) const;
    void Focus(QWidget* widget);
    void Type(QWidget* widget, const QString& text);
    /// Walks to the item whose data in the role is the text.
    void SelectInTree(QAbstractItemView* view, const QString& text, int role);
    void AnswerMessage(const QString& buttonText);
    void DumpTree(const QString& objectName);
    void DumpText(const QString& objectName);
    void DumpCells(const QString& gridName);
    void DumpCaptions();
    void Shot(const QString& path, const QString& objectName);

    QList<DriverStep> m_steps;
    qsizetype m_next = 0;
    bool m_done = false;
    /// A step is about to act.
    bool m_acting = false;
    QFile m_log;
    QTimer m_timer;
    QElapsedTimer m_stepClock;
    std::chrono::milliseconds m_limit{30'000};
    /// Every window shown, in order; those that went are null.
    QList<QPointer<QWidget>> m_windows;
    QHash<QWidget*, QString> m_splashTexts;
};

} // namespace pellora::testing
