#pragma once

// The windows of a module against the real server with the sample chain: the module's package is loaded as the
// program loads it, and a program is opened through the factory by its code, for a user of the chain.

#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/document/document.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/support/chain_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLibrary>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace pellora {

using namespace std::chrono_literals;

inline const QString kChainPassword = "Chain-pass-1";

/// Answers Yes to a question, and any notice with its one button.
inline void AnswerYes(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::YesRole || box.standardButton(button) == QMessageBox::Yes) {
            button->click();
            return;
        }
    box.defaultButton()->click();
}

/// Shows a document as if its status were the one given, without asking the server.
inline void ShowStatus(TfrmDocument& window, const QString& status)
{
    DataSet& rows = *window.GetDataSet();
    rows.Edit();
    rows.Set("status", status);
    rows.Post();
    rows.MergeChangeLog();
    window.FillText();
}

/// While it lives, each modal window that opens over `owner` is described by `describe` and closed again.
class ModalWindows {
public:
    ModalWindows(const QWidget* owner, std::function<QString(TfrmBasic&)> describe)
    {
        m_watch.setInterval(10);
        QObject::connect(&m_watch, &QTimer::timeout, [this, owner, describe = std::move(describe)] {
            auto* shown = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget());
            if (shown == nullptr || shown == owner || !shown->isVisible())
                return;
            m_opened << describe(*shown);
            shown->reject();
        });
        m_watch.start();
    }
    const QStringList& Opened() const { return m_opened; }

private:
    QTimer m_watch;
    QStringList m_opened;
};

/// Clicks a cell of a grid, then double-clicks it, as a user opens what its row names.
inline void DoubleClickCell(TqxGrid& grid, int row, int col)
{
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, col)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(50);
}

/// Answers a question with `yes` or No, and any notice with its one button.
inline MessageBoxAnswerer::Answer Answering(bool yes)
{
    return [yes](QMessageBox& box) {
        if (box.button(QMessageBox::No) != nullptr && !yes)
            box.button(QMessageBox::No)->click();
        else
            AnswerYes(box);
    };
}

class PartnersTest : public testing::ChainTest, protected testing::ProgramWindows {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
        ASSERT_NO_FATAL_FAILURE(CreateChain(kChainPassword));
        ServeChain();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ChainTest::SetUp());
        m_cache = std::make_unique<TfrmCache>();
        Prepare(*m_cache);
        LoadOnline(*m_cache);
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// Records the user's login on the server, as the login window does: the server reads reports and closes books
    /// only for a login.
    void LogIn(const QString& user)
    {
        m_cache->SetUserName(user);
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            " Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),%AspID%,%UserName%,'pc')",
            {{"AspID", m_cache->AspID()}, {"UserName", user}})))
            << m_cache->LastError().toStdString();
    }

    /// Enrols the installations after the chain's own up to the `last`, each into "Installation<n>.ini" of the
    /// suite's folder: the server numbers them 002 onwards.
    static void EnrolInstallations(int last)
    {
        for (int n = 2; n <= last; ++n)
            s_server->Enrol(s_port, s_folder->filePath(QString("Installation%1.ini").arg(n)));
    }
    /// The test's client folder as the `n`th installation, whose cache is loaded online with that client number.
    void SetUpAsInstallation(int n)
    {
        ASSERT_NO_FATAL_FAILURE(ChainTest::SetUp());
        const QString installation = m_client + "Installation.ini";
        ASSERT_TRUE(QFile::remove(installation));
        ASSERT_TRUE(QFile::copy(s_folder->filePath(QString("Installation%1.ini").arg(n)), installation));
        m_cache = std::make_unique<TfrmCache>();
        Prepare(*m_cache);
        LoadOnline(*m_cache);
        ASSERT_EQ(m_cache->ClientNo(), QString::number(n).rightJustified(3, '0'));
    }

    /// Types into a field as the user does: clicks it, replaces its text, the Chinese through the input method.
    void Type(const QString& field, const QString& text)
    {
        QLineEdit& edit = Edit(field);
        edit.setFocus(Qt::MouseFocusReason);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        TypeInto(edit, text);
    }
    static void TypeInto(QWidget& widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(&widget, c.toLatin1());
            } else {
                QInputMethodEvent composed;
                composed.setCommitString(QString(c));
                QApplication::sendEvent(&widget, &composed);
            }
        }
    }
    /// A key as the user presses it in the window, which takes the keyboard back once a message has closed.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QApplication::activeWindow() == nullptr && m_window) {
            m_window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        }
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : m_window.get(), key, modifiers);
    }
    /// A key to the window once it is active again: a message box that was answered leaves no window active.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        Key(key, modifiers);
    }
    /// Picks a record by its code or name in the list that the button pops up in the window.
    static void Pick(QWidget& window, const QString& button, const QString& text)
    {
        window.findChild<QToolButton*>(button)->click();
        // The lists picked from before wait to be freed.
        TqxLookUpList* list = nullptr;
        for (TqxLookUpList* each : window.findChildren<TqxLookUpList*>())
            if (!each->Released())
                list = each;
        ASSERT_NE(list, nullptr) << button.toStdString();
        ASSERT_TRUE(list->FindText(text)) << text.toStdString();
        list->Ok();
        QApplication::processEvents();
    }

    /// Sets the tenant's switch "启用系统" in this client's copy of the configuration, as a refresh would bring it.
    void SetEnabled(bool enabled)
    {
        DataSet& configuration = *m_cache->DataSets("TssConfiguration");
        configuration.First();
        configuration.Edit();
        configuration.Set("isEnabled", enabled);
        configuration.Post();
        configuration.MergeChangeLog();
    }
    void Grab(const QString& name) const { m_window->grab().save(QString(MODULE_SCREENS) + '/' + name + ".png"); }
};

} // namespace pellora
