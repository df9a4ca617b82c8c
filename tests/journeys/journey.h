#pragma once

// A shop's installation of the real program, started as a user starts it, against a real server with the sample chain:
// the host program and the packages of the program folder, the test plug-in, an enrolled client folder, and the
// driver riding in the program from a script.

#include "tests/support/driver/script.h"
#include "tests/support/printers.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>

namespace pellora::testing {

/// The sample chain's password, of its administrator "Public" and of its staff.
inline const QString kSamplePassword = QStringLiteral("Chain-pass-1");

class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Enrols the folder and copies the host program and the packages of "Bin/" into it.
    void MakeClient(const QString& folder);

    // The server

    /// Serves the sample chain, and waits until the port takes connections.
    void Serve();
    void StopServer() { m_server.Stop(); }
    /// The rows of a SELECT on the tenant "Zero", read by the server's own command.
    QList<QJsonObject> Rows(const QString& statement) const;
    /// Runs statements on the tenant "Zero" by the server's own command, which writes along the road of a client's
    /// writes; each statement stands on one line, and each must be taken.
    void Execute(const QStringList& statements) const;
    /// Runs a command of the server on its data folder; it must succeed.
    void Command(const QStringList& command, const QStringList& arguments);
    const QString& Data() const { return m_data; }

    /// The test plug-in's programs, as the menu and the factory find them: its modules, programs, windows and the
    /// rights of the sample's roles, in the tenant's database.
    void AddTestPrograms();

    // The client

    /// A path in the client folder.
    QString Client(const QString& name = {}) const { return m_client + name; }
    /// Puts a package file into the client's "Bin/", under the given name.
    void Install(const QString& package, const QString& name);
    /// Makes another client folder beside the first, enrolled and with the program folder as the build leaves it: an
    /// installation that has seen nothing of the tenant yet. Returns its path, which RunHost() starts from once it is
    /// put into `m_client`. Made before Serve(), as an operator enrols an installation.
    QString AddClient(const QString& name);
    /// The installation that the calls on the program below act on: one of the client folders. The programs of two
    /// installations run side by side, each started, paused, resumed and finished while its folder is the current one.
    void UseClient(const QString& folder) { m_client = folder; }

    /// Starts the host program with the driver reading the script, and waits for the process to end; one that has not
    /// ended within the limit is killed. Returns the log of every process of the program so far.
    DriverLog RunHost(const DriverScript& script, std::chrono::seconds limit = std::chrono::seconds(90));
    /// The same in two halves, for a test that looks at the server while the program runs: StartHost() returns once
    /// the program has started, and FinishHost() waits for it to end.
    void StartHost(const DriverScript& script);
    DriverLog FinishHost(std::chrono::seconds limit = std::chrono::seconds(90));
    /// The script's steps for a pause: the program logs the mark and waits until the test resumes it.
    DriverScript& Pause(DriverScript& script, const QString& mark) const;
    /// Waits until the program that StartHost() started in this client folder has paused at the mark; false when it
    /// has ended, or has not come so far within the limit.
    bool AwaitPause(const QString& mark, std::chrono::seconds limit = std::chrono::seconds(60)) const;
    /// Lets a program that paused at the mark go on.
    void Resume(const QString& mark) const;
    /// How the last process started by RunHost() ended: its exit code, or -1 when it crashed or was killed.
    int ExitCode() const { return m_exitCode; }
    DriverLog Log() const { return DriverLog::Read(m_log); }
    /// Whether a process that the log names is still running.
    static bool Alive(qint64 pid);
    /// Ends a process that the log names, when it is still the program of one of the test's client folders.
    void End(qint64 pid) const;

    // What the sample chain shows

    /// The status line of the main window, filled as the product fills it.
    static QString StatusLine(const QString& company, const QString& organisation, const QString& user,
                              const QString& period);
    /// The accounting period from the tenant's configuration: "2026年6月".
    QString Period() const;
    /// An administrator's menu as MenuPairs() gives it: every program of the tenant's catalog and of the test
    /// plug-in under its module.
    QStringList FullMenu() const;
    /// The pairs of the test plug-in's modules: what the rights of the sample's roles to the test plug-in give.
    static QStringList TestModulePart(const QStringList& pairs);

    /// A dumped menu tree as "module/program" pairs, sorted; a module without programs stands as "module/".
    static QStringList MenuPairs(const QStringList& tree);

    /// The script's steps for a login: the user, the sample's password, OK.
    static DriverScript& Login(DriverScript& script, const QString& user);
    /// The script's steps for leaving the main window: the exit button, and Yes to the question.
    static DriverScript& Leave(DriverScript& script);

    /// Fails with the log when a step ran out of time.
    static void ExpectNoTimeout(const DriverLog& log);

    QTemporaryDir m_folder;
    QString m_data = m_folder.filePath("data");
    ServerProcess m_server{m_data, kSamplePassword};
    quint16 m_port = 0;
    QString m_client;
    /// Every client folder that the test made, the first one first.
    QStringList m_clients;
    QString m_log;
    int m_starts = 0;
    int m_exitCode = -1;
    /// The program that StartHost() started in each client folder, until FinishHost() has seen it end.
    std::map<QString, std::unique_ptr<QProcess>> m_hosts;
    /// Whether SetUp() makes the tenant with the sample chain; a blank tenant without it.
    bool m_sample = true;
};

} // namespace pellora::testing
