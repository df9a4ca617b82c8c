#pragma once

// One real server with the sample chain and the test module's programs for a suite, and a client folder of its own
// for each test, with the test module in its "Bin".

#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "runtime/cache/cache.h"
#include "runtime/login/splash.h"
#include "tests/support/chain_fixture.h"
#include "tests/support/printers.h"
#include "tests/support/programs/programs.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

namespace pellora {

using namespace std::chrono_literals;

/// The password of the sample chain's users.
inline const QString kPassword = "Chain-pass-1";

/// The rows of the programs that the factory's cases need beside the test module's and the catalog's: one program
/// with two window rows, one without any, and one whose class is no window.
inline testing::ProgramRows ShellPrograms()
{
    testing::ProgramRows rows = testing::TestModulePrograms();
    rows.programs.push_back({"T08", "没有窗口", "", "F", 9});
    rows.programs.push_back({"T07", "不是窗口", "", "F", 9});
    rows.objects.push_back({"T09", "M", "TestSizes"});
    rows.objects.push_back({"T09", "X", "TestUnits"});
    rows.objects.push_back({"T09", "R", "TestColors"});
    rows.objects.push_back({"T07", "M", "NotAWindow"});
    return rows;
}

/// The class name of the window that opens one of the programs that the shell itself opens ("L01", "L02", "H02"):
/// the one that the server's catalog names, when it has the program; while it does not, `rows` gets the rows that
/// give the program the stand-in's window. A test registers its own window under the name returned.
inline QString WindowOfProgram(const testing::ServerProcess& server, testing::ProgramRows& rows,
                               const testing::ProgramRow& program, const QString& objectType, const QString& standIn)
{
    const testing::Ran ran = server.RunOnData(
        {"sql"}, {"--tenant", "Zero"},
        QString("Select objectName From TscProgramObjects Where programName='%1' And (ObjectType='M' Or "
                "ObjectType='R')\n")
            .arg(program.programName));
    const QJsonArray found = QJsonDocument::fromJson(ran.out.toUtf8()).object()["rows"].toArray();
    if (!found.isEmpty())
        return "Tfrm" + found.last().toObject().begin().value().toString().trimmed();
    rows.programs.push_back(program);
    rows.objects.push_back({program.programName, objectType, standIn});
    return "Tfrm" + standIn;
}

class ShellTest : public testing::ChainTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(CreateChain(kPassword));
        ASSERT_NO_THROW(testing::AddProgramRows(s_server->Data(), "Zero", ShellPrograms()));
        // A newer package on offer, for the update of a start.
        const QString published = s_folder->filePath("publish/qxSale.bpl");
        ASSERT_TRUE(QDir().mkpath(s_folder->filePath("publish")));
        ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, published));
        s_server->Publish(published);
        // A start tries only six times, without pause: the tests of a start begin once the server answers.
        ServeChain();
    }

    /// The client folder, with the test module in its "Bin".
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ChainTest::SetUp());
        ASSERT_TRUE(QDir().mkpath(m_client + "Bin"));
        ASSERT_TRUE(QFile::copy(TEST_MODULE, m_client + "Bin/" + testing::kTestModuleFile));
    }

    /// A cache object for the test's client folder, its notices kept.
    std::unique_ptr<TfrmCache> NewCache()
    {
        auto cache = std::make_unique<TfrmCache>();
        Prepare(*cache);
        return cache;
    }

    /// Points the client at a port where nobody answers.
    void ServerGone()
    {
        std::optional<wire::Installation> installation = wire::Installation::Read(m_client + "Installation.ini");
        ASSERT_TRUE(installation);
        installation->port = testing::ServerProcess::FreePort();
        installation->Write(m_client + "Installation.ini");
    }

    static QString Screens() { return QStringLiteral(SHELL_SCREENS); }
};

/// Keeps every message that a splash window shows, in order, as it is drawn.
class SplashMessages : public QObject {
public:
    SplashMessages() { qApp->installEventFilter(this); }
    ~SplashMessages() override { qApp->removeEventFilter(this); }
    const QStringList& Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == "lblMsg")
            if (auto* splash = qobject_cast<TfrmSplash*>(static_cast<QWidget*>(watched)->window()))
                if (m_shown.isEmpty() || m_shown.last() != splash->Msg())
                    m_shown << splash->Msg();
        return false;
    }

private:
    QStringList m_shown;
};

} // namespace pellora
