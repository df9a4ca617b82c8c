#pragma once

// What the bills' tests do as the user does in a bill window: keys where the focus is, a header field or a cell of
// the detail grid typed and left with Tab, a record picked from a pop-up list, a picker answered, and what the
// server or the cache then holds.

#include "controls/editors/lookup_list.h"
#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QWindow>

#include <functional>

namespace pellora::testing {

/// A new key for a bill or a line, in the form the windows give them.
inline QString NewKey()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

/// Makes the window active, as the user finds it after a message or after working in another window; false when it
/// did not become active.
[[nodiscard]] inline bool ActivateWindow(QWidget& window)
{
    // Qt counts a dialog as active as soon as the window it belongs to is; its keys reach it only once its own
    // window has the focus.
    const auto focused = [&] {
        const QWindow* handle = window.window()->windowHandle();
        return QApplication::activeWindow() == &window &&
               (handle == nullptr || QGuiApplication::focusWindow() == handle);
    };
    if (focused())
        return true;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window) && QTest::qWaitFor(focused);
}

/// A key pressed in the window where its focus is. The window sees the keys that go to its focused control, and one
/// always has the focus, as on the desktop: while none has it, `unfocused` takes it.
inline void PressKey(QWidget& window, QWidget& unfocused, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    EXPECT_TRUE(ActivateWindow(window));
    if (QApplication::focusWidget() == nullptr)
        unfocused.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

/// Types text key by key. QTest types ASCII only; any other character comes as a key event that carries it, as an
/// input method's committed text would.
inline void TypeKeys(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(&widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

/// Types into a header field of the window as the user does, replacing its text, and leaves it with Tab.
inline void TypeField(QWidget& window, const QString& field, const QString& text)
{
    EXPECT_TRUE(ActivateWindow(window));
    auto* edit = window.findChild<QLineEdit*>("edt" + field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeKeys(*edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

/// Types into a cell of the window's grid as the user does, the keys going to the cell's editor, replacing its text,
/// and leaves it with Tab.
inline void TypeCell(QWidget& window, TqxGrid& grid, int col, int row, const QString& text)
{
    EXPECT_TRUE(ActivateWindow(window));
    grid.setFocus(Qt::MouseFocusReason);
    grid.FocusCellEdit(col, row);
    ASSERT_EQ(QApplication::focusWidget(), grid.EditBox());
    QWidget& box = *grid.EditBox();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Backspace);
    TypeKeys(box, text);
    QTest::keyClick(&box, Qt::Key_Tab);
}

/// The window's pop-up list open now, or null; the lists picked from before wait to be freed.
inline TqxLookUpList* OpenLookUpList(const QWidget& window)
{
    TqxLookUpList* open = nullptr;
    for (TqxLookUpList* each : window.findChildren<TqxLookUpList*>())
        if (!each->Released() && each->isVisible())
            open = each;
    return open;
}

/// Picks a record by its code or name from the pop-up that a header field's Down key opens.
inline void PickField(QWidget& window, const QString& field, const QString& text)
{
    EXPECT_TRUE(ActivateWindow(window));
    auto* edit = window.findChild<QLineEdit*>("edt" + field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Down);
    TqxLookUpList* list = OpenLookUpList(window);
    ASSERT_NE(list, nullptr) << field.toStdString();
    ASSERT_TRUE(list->FindText(text)) << text.toStdString();
    list->Ok();
    QApplication::processEvents();
}

/// While it lives, the first picker that opens modally is handed to `act`, which ends it with OK or cancel.
class PickerHandler {
public:
    explicit PickerHandler(std::function<void(TfrmBill&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* picker = qobject_cast<TfrmBill*>(QApplication::activeModalWidget());
            if (picker == nullptr || !picker->AsBillSelected() || m_shown)
                return;
            m_shown = true;
            m_act(*picker);
            // A picker that the test left open is cancelled, so that the window under test goes on.
            if (picker->isVisible())
                picker->findChild<QToolButton*>("SpeedButton3")->click();
        });
        m_timer.start();
    }
    bool Shown() const { return m_shown; }

private:
    std::function<void(TfrmBill&)> m_act;
    QTimer m_timer;
    bool m_shown = false;
};

/// Sets a switch of the client's cached configuration, where the windows read it, as a refresh would bring it.
inline void SetConfigurationSwitch(TfrmCache& cache, const QString& field, bool on)
{
    DataSet& configuration = *cache.DataSets("TssConfiguration");
    configuration.First();
    configuration.Edit();
    configuration.Set(field, on);
    configuration.Post();
    configuration.MergeChangeLog();
}

/// The first value that the server answers to the query, "" when none.
inline QString StoredValue(TfrmCache& cache, const QString& pattern, const std::vector<SqlArgument>& arguments = {})
{
    return cache.GetValue(ComposeSql(pattern, arguments));
}

} // namespace pellora::testing
