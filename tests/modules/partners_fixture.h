#pragma once

// The windows of a module against the real server with the sample chain: the module's package is loaded as the
// program loads it, and a program is opened through the factory by its code, for a user of the chain.

#include "controls/grid/event_guard.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/document/document.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLibrary>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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

class PartnersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_folder->isValid());
        s_server = std::make_unique<testing::ServerProcess>(s_folder->filePath("data"), kChainPassword);
        ASSERT_EQ(s_server->RunOnData({"init"}, {"--sample"}).code, 0);
        s_port = testing::ServerProcess::FreePort();
        s_server->Enrol(s_port, s_folder->filePath("Installation.ini"));
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_folder.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString client = m_folder.path() + '/';
        ASSERT_TRUE(QFile::copy(s_folder->filePath("Installation.ini"), client + "Installation.ini"));
        m_cache = std::make_unique<TfrmCache>();
        m_cache->SetAppPath(client);
        m_cache->SetTimeLimit(5s);
        m_cache->SetNotifier([this](const QString& notice) { m_notices << notice; });
        m_cache->SetQuestion([](const QString&) { return false; });
        for (int attempt = 0; attempt < 100 && !m_cache->Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache->IsOnline()) << m_cache->LastError().toStdString();
        ASSERT_TRUE(m_cache->UpdateCache({}, {}, false));
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// The program's window as the factory makes it for the user, shown.
    TfrmDocument& Open(const QString& program, const QString& user = "Public", const QString& key = {})
    {
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor(program, key);
        auto* document = qobject_cast<TfrmDocument*>(m_window.get());
        EXPECT_NE(document, nullptr) << program.toStdString();
        if (document == nullptr)
            throw std::runtime_error("no table window");
        document->show();
        document->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document));
        return *document;
    }

    QLineEdit& Edit(const QString& field) const
    {
        auto* edit = m_window->findChild<QLineEdit*>("edt" + field);
        EXPECT_NE(edit, nullptr) << field.toStdString();
        if (edit == nullptr)
            throw std::runtime_error("no editor");
        return *edit;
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

    QString Value(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return m_cache->GetValue(ComposeSql(pattern, arguments));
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

    inline static std::unique_ptr<QTemporaryDir> s_folder;
    inline static std::unique_ptr<testing::ServerProcess> s_server;
    inline static quint16 s_port = 0;

    QTemporaryDir m_folder;
    std::unique_ptr<TfrmCache> m_cache;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
    QStringList m_notices;
};

} // namespace pellora
