#pragma once

// The sample chain served by the real server on a loopback port, and a client that has enrolled, connected, loaded
// its cache and logged in as the chain's administrator: what the dialogs and the picture editor work against. Also
// the answering of the modal dialogs that a window opens.

#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace pellora::testing {

class SampleChain {
public:
    SampleChain()
    {
        using namespace std::chrono_literals;
        EXPECT_TRUE(m_folder.isValid());
        EXPECT_EQ(m_server.RunOnData({"init"}, {"--sample"}).code, 0);
        m_server.Enrol(m_port, m_client + "Installation.ini");
        m_server.Serve(m_port);
        m_cache.SetAppPath(m_client);
        m_cache.SetTimeLimit(5s);
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        Connect();
        EXPECT_TRUE(m_cache.UpdateCache({}, {}, false)) << m_notices.join('\n').toStdString();
        m_cache.SetUserName("Public");
    }

    TfrmCache& Cache() { return m_cache; }
    ServerProcess& Server() { return m_server; }
    const QStringList& Notices() const { return m_notices; }

    /// Connects, waiting for a server that is still starting; `first` is false to connect again to the same server.
    void Connect(bool first = true)
    {
        for (int attempt = 0; attempt < 100 && !m_cache.Connect(first); ++attempt)
            QThread::msleep(100);
        EXPECT_TRUE(m_cache.IsOnline()) << m_cache.LastError().toStdString();
    }
    /// Serves again after a Kill(), on the same port and data.
    void Serve() { m_server.Serve(m_port); }

    /// The key of a cached row, by its code.
    QString Key(const QString& table, const QString& codeField, const QString& code)
    {
        const DataSet* rows = m_cache.DataSets(table);
        if (rows == nullptr)
            return {};
        const DataSet all = rows->Unfiltered();
        const std::optional<Row> row = all.Find(codeField, code);
        return row ? row->Text(0) : QString();
    }

private:
    QTemporaryDir m_folder;
    QString m_client = m_folder.filePath("client") + '/';
    ServerProcess m_server{m_folder.filePath("data"), "Chain-pass-1"};
    quint16 m_port = ServerProcess::FreePort();
    TfrmCache m_cache;
    QStringList m_notices;
};

/// Answers the next modal dialog of that class once it is open: `answer` fills it in and ends it.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> answer)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(5);
}

/// While it lives, records the class of every modal dialog that opens, and turns it down.
class ModalSpy {
public:
    ModalSpy()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_seen << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_poll.start(5);
    }
    const QStringList& Seen() const { return m_seen; }

private:
    QTimer m_poll;
    QStringList m_seen;
};

/// Where the pictures of windows go, to be looked at: "screens" in the build folder.
inline QString ScreenFile(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/../screens";
    QDir().mkpath(folder);
    return folder + '/' + name + ".png";
}

} // namespace pellora::testing
