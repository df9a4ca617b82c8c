#pragma once

// A client of the sample chain against the real server: one server for a suite, a client folder of each test's own,
// and the windows that the factory opens for a user.

#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/document/document.h"
#include "shell/main/main_window.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

namespace pellora::testing {

/// The suite's server over a sample chain of its own, and each test's client folder, enrolled for it.
class ChainTest : public ::testing::Test {
protected:
    /// A new data folder with the sample chain, whose users have the password. It is not served yet.
    static void CreateChain(const QString& password)
    {
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_folder->isValid());
        s_server = std::make_unique<ServerProcess>(s_folder->filePath("data"), password);
        ASSERT_EQ(s_server->RunOnData({"init"}, {"--sample"}).code, 0);
    }
    /// Enrols the clients for a free loopback port and serves the chain there, returning once the server answers.
    static void ServeChain()
    {
        s_port = ServerProcess::FreePort();
        s_server->Enrol(s_port, s_folder->filePath("Installation.ini"));
        s_server->Serve(s_port);
        ServerProcess::WaitUntilServing(s_port);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_folder.reset();
    }

    /// The test's client folder, with the chain's "Installation.ini".
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_client = m_folder.path() + '/';
        ASSERT_TRUE(QFile::copy(s_folder->filePath("Installation.ini"), m_client + "Installation.ini"));
    }

    /// Points a cache object at the test's client folder, its notices kept and its questions declined.
    void Prepare(TfrmCache& cache)
    {
        cache.SetAppPath(m_client);
        cache.SetTimeLimit(std::chrono::seconds(5));
        cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        cache.SetQuestion([](const QString&) { return false; });
    }
    /// Connects, waiting for a server that is still starting, and loads the cache.
    static void LoadOnline(TfrmCache& cache)
    {
        for (int attempt = 0; attempt < 100 && !cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(cache.IsOnline()) << cache.LastError().toStdString();
        ASSERT_TRUE(cache.UpdateCache({}, {}, false));
    }

    inline static std::unique_ptr<QTemporaryDir> s_folder;
    inline static std::unique_ptr<ServerProcess> s_server;
    inline static quint16 s_port = 0;

    QTemporaryDir m_folder;
    QString m_client;
    QStringList m_notices;
};

/// A client's cache, the main window that the program makes over it for a user, and the program's window that the
/// main window's factory opens.
class ProgramWindows {
protected:
    /// The program's table window as the factory makes it for the user, shown.
    TfrmDocument& Open(const QString& program, const QString& user = "Public", const QString& key = {})
    {
        Create(program, user, key);
        auto* document = qobject_cast<TfrmDocument*>(m_window.get());
        EXPECT_NE(document, nullptr) << program.toStdString();
        if (document == nullptr)
            throw std::runtime_error("no table window");
        document->show();
        document->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document));
        return *document;
    }
    /// The program's window, of any kind, as the factory makes it for the user, shown and active.
    TfrmBasic& OpenWindow(const QString& program, const QString& user = "Public")
    {
        Create(program, user, {});
        if (!m_window)
            throw std::runtime_error("no window");
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    QLineEdit& Edit(const QString& field) const
    {
        auto* edit = m_window->findChild<QLineEdit*>("edt" + field);
        EXPECT_NE(edit, nullptr) << field.toStdString();
        if (edit == nullptr)
            throw std::runtime_error("no editor");
        return *edit;
    }
    template <typename Widget>
    Widget& Child(const QString& name) const
    {
        auto* child = m_window->findChild<Widget*>(name);
        if (child == nullptr)
            throw std::runtime_error(("no " + name).toStdString());
        return *child;
    }

    /// The field boxes of the window that stand below an empty row of their column of fields, as a field hidden in
    /// the middle of a column leaves one.
    QStringList FieldsBelowAGap() const
    {
        constexpr int kRowPitch = 30;
        std::map<int, std::map<int, QString>> columns;
        for (const QLineEdit* edit : m_window->findChildren<QLineEdit*>()) {
            if (edit->objectName().startsWith("edt") && edit->isVisible()) {
                const QPoint at = edit->mapTo(m_window.get(), QPoint());
                columns[at.x()][at.y()] = edit->objectName();
            }
        }
        QStringList below;
        for (const auto& [left, column] : columns) {
            for (auto above = column.begin(), next = std::next(above); next != column.end(); above = next++) {
                if (next->first - above->first > kRowPitch + kRowPitch / 2)
                    below << next->second;
            }
        }
        return below;
    }

    QString Value(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return m_cache->GetValue(ComposeSql(pattern, arguments));
    }

    std::unique_ptr<TfrmCache> m_cache;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;

private:
    void Create(const QString& program, const QString& user, const QString& key)
    {
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor(program, key);
    }
};

} // namespace pellora::testing
