/*
 * Sets up a tenant's server data and client folders under one temporary folder, runs host programs
 * there, and reads back what they logged and what the server stored. The test and a running
 * program meet through files: the program gets a script and appends to a shared log, the test
 * polls that log for marks and creates a file to let a paused program go on. Process handles are
 * kept per client folder, so the current folder decides which program a call acts on. SetUp() has
 * to come first, and client folders are made before Serve().
 */
#include "tests/journeys/journey.h"

#include "tests/support/programs/programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace pellora::testing {

// A test that wants a blank tenant sets m_sample in its constructor, since it is read here.
void Journey::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    m_client = m_folder.filePath("client") + '/';
    m_log = m_folder.filePath("driver.log");
    Command({"init"}, m_sample ? QStringList{"--sample"} : QStringList{});
    // The port must be known before MakeClient(), which enrols the folder with it; Serve() later
    // listens on the same one.
    m_port = ServerProcess::FreePort();
    MakeClient(m_client);
}

// The path must end in '/', because names are appended to it directly. The folder must not hold a
// program yet: QFile::copy() does not overwrite, so making the same folder twice fails.
void Journey::MakeClient(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    m_clients << folder;
    m_server.Enrol(m_port, folder + "Installation.ini");

    // The program folder as the build leaves it: the host program and the packages of "Bin/".
    const QFileInfo host(PELLORA_HOST);
    ASSERT_TRUE(QFile::copy(host.filePath(), folder + host.fileName()));
    ASSERT_TRUE(QDir().mkpath(folder + "Bin"));
    const QDir bin(host.dir().filePath("Bin"));
    for (const QString& package : bin.entryList({"*.bpl"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(bin.filePath(package), folder + "Bin/" + package)) << package.toStdString();
}

QString Journey::AddClient(const QString& name)
{
    QString folder = m_folder.filePath(name) + '/';
    MakeClient(folder);
    return folder;
}

void Journey::TearDown()
{
    // The process ids come from the log rather than from m_hosts, so that a program which
    // restarted itself is ended too.
    for (const qint64 pid : Log().Pids())
        End(pid);
    m_server.Stop();
}

void Journey::Command(const QStringList& command, const QStringList& arguments)
{
    const Ran ran = m_server.RunOnData(command, arguments);
    ASSERT_EQ(ran.code, 0) << command.join(' ').toStdString() << ": " << ran.err.toStdString();
}

void Journey::Serve()
{
    m_server.Serve(m_port);
    // The program tries six times without a pause: it must find the server listening.
    ServerProcess::WaitUntilServing(m_port);
}

// The statement goes to the command's standard input as one line. Output that is no JSON object
// yields an empty list, the same as a SELECT without rows.
QList<QJsonObject> Journey::Rows(const QString& statement) const
{
    const Ran ran = m_server.RunOnData({"sql"}, {"--tenant", "Zero"}, statement + '\n');
    const QJsonObject answer = QJsonDocument::fromJson(ran.out.toUtf8()).object();
    EXPECT_FALSE(answer.contains("error")) << statement.toStdString() << ": " << ran.out.toStdString();
    QList<QJsonObject> rows;
    for (const QJsonValue row : answer["rows"].toArray())
        rows << row.toObject();
    return rows;
}

void Journey::Execute(const QStringList& statements) const
{
    const Ran ran = m_server.RunOnData({"sql"}, {"--tenant", "Zero"}, statements.join('\n') + '\n');
    const QStringList answers = ran.out.split('\n', Qt::SkipEmptyParts);
    // Answers are matched to statements by position, so the counts must agree before the loop; a
    // statement with a line break inside would shift them.
    ASSERT_EQ(answers.size(), statements.size()) << ran.out.toStdString() << ran.err.toStdString();
    for (qsizetype i = 0; i < answers.size(); ++i)
        EXPECT_EQ(QJsonDocument::fromJson(answers[i].toUtf8()).object()["ok"].toBool(), true)
            << statements[i].toStdString() << ": " << answers[i].toStdString();
}

void Journey::Install(const QString& package, const QString& name)
{
    // QFile::copy() refuses an existing target, so an earlier package of that name goes first. The
    // result is ignored, as there may be none.
    QFile::remove(m_client + "Bin/" + name);
    ASSERT_TRUE(QFile::copy(package, m_client + "Bin/" + name)) << name.toStdString();
}

DriverLog Journey::RunHost(const DriverScript& script, std::chrono::seconds limit)
{
    StartHost(script);
    return FinishHost(limit);
}

void Journey::StartHost(const DriverScript& script)
{
    // A script of its own for each start: a restart that the program makes itself goes on with the same one.
    const QString scriptFile = m_folder.filePath(QString("driver-%1.script").arg(++m_starts));
    script.Save(scriptFile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", DRIVER_PLUGINS);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "pelloradriver");
    environment.insert("PELLORA_DRIVER_SCRIPT", scriptFile);
    environment.insert("PELLORA_DRIVER_LOG", m_log);
    environment.insert("XDG_RUNTIME_DIR", m_folder.path());

    std::unique_ptr<QProcess>& host = m_hosts[m_client];
    // Replacing the entry destroys the former QProcess, which kills its process if it is still
    // running. Call FinishHost() before starting again in the same folder.
    host = std::make_unique<QProcess>();
    host->setProcessEnvironment(environment);
    host->setWorkingDirectory(m_client);
    host->setProcessChannelMode(QProcess::ForwardedChannels);
    host->start(m_client + QFileInfo(PELLORA_HOST).fileName(), {});
    EXPECT_TRUE(host->waitForStarted()) << host->errorString().toStdString();
}

DriverLog Journey::FinishHost(std::chrono::seconds limit)
{
    const auto found = m_hosts.find(m_client);
    if (found == m_hosts.end())
        return Log();
    QProcess& host = *found->second;
    // A program that has ended already, while the test waited for a pause, is not waited for again.
    if (host.state() != QProcess::NotRunning && !host.waitForFinished(int(std::chrono::milliseconds(limit).count()))) {
        ADD_FAILURE() << "the program did not end within " << limit.count() << " s; its log:\n"
                      << Log().ToString().toStdString();
        host.kill();
        // Waiting after the kill lets the exit status below be that of the ended process, which
        // gives -1.
        host.waitForFinished();
    }
    m_exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    // The reference host points into this entry, so it must not be used from here on.
    m_hosts.erase(found);
    return Log();
}

// The mark becomes part of a file name that stays for the whole test and is shared by the client
// folders. Use each mark once: at a second pause with the same mark the file would already be
// there.
DriverScript& Journey::Pause(DriverScript& script, const QString& mark) const
{
    return script.Mark(mark).AwaitFile(m_folder.filePath("resume-" + mark));
}

bool Journey::AwaitPause(const QString& mark, std::chrono::seconds limit) const
{
    const auto found = m_hosts.find(m_client);
    QProcess* host = found != m_hosts.end() ? found->second.get() : nullptr;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < std::chrono::milliseconds(limit).count()) {
        if (Log().HasMark(mark))
            return true;
        // The wait of 50 ms is both the polling interval and the check for an end. The log is read
        // once more because the program may have written the mark just before it ended.
        if (host == nullptr || host->state() == QProcess::NotRunning || host->waitForFinished(50))
            return Log().HasMark(mark);
    }
    return false;
}

void Journey::Resume(const QString& mark) const
{
    QFile resume(m_folder.filePath("resume-" + mark));
    // Opening for writing creates the file; its existence is the signal, and it stays empty.
    EXPECT_TRUE(resume.open(QIODevice::WriteOnly)) << resume.fileName().toStdString();
}

bool Journey::Alive(qint64 pid)
{
    // A process that has ended but is not yet reaped by its parent is no longer running.
    QFile status(QString("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    // The state letter follows the process name, which stands in parentheses and may itself hold
    // spaces or ')'. Hence the last ')': in "412 (a) b) S 1" it is at 9, and 9 + 2 is the 'S'.
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

void Journey::End(qint64 pid) const
{
    const QString program = QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget();
    // A process id from the log may meanwhile belong to another process, so only one whose
    // executable lies directly in a client folder is killed.
    const bool ours = std::ranges::any_of(m_clients, [&](const QString& folder) {
        return QFileInfo(program).path() + '/' == QFileInfo(folder).absoluteFilePath() + '/';
    });
    if (!Alive(pid) || !ours)
        return;
    ::kill(pid_t(pid), SIGKILL);
    // Waits for at most 100 x 20 ms, two seconds, and does not report a process that outlasts it.
    for (int attempt = 0; attempt < 100 && Alive(pid); ++attempt)
        QThread::msleep(20);
}

QString Journey::StatusLine(const QString& company, const QString& organisation, const QString& user,
                            const QString& period)
{
    // One call with all four values replaces them in a single pass, so a value that itself
    // contains "%2" is left as it is.
    return QString(" 客户编号 [ Zero ] |  公司 [ %1 ]  |  机构 [ %2 ]  |  用户 [ %3 ]  |  会计期间 [ %4 ] ")
        .arg(company, organisation, user, period);
}

QString Journey::Period() const
{
    const QList<QJsonObject> rows = Rows("Select closingYear,closingMonth From TssConfiguration");
    if (rows.isEmpty())
        return {};
    // The year is stored without its century, and toInt() drops leading zeros: "26" and "06"
    // become "2026年6月".
    const int year = 2000 + rows[0]["ClosingYear"].toString().toInt();
    return QString("%1年%2月").arg(year).arg(rows[0]["ClosingMonth"].toString().toInt());
}

QStringList Journey::FullMenu() const
{
    QStringList pairs;
    for (const QJsonObject& row : Rows("Select m.moduleDsc,p.programDsc From TscPrograms p Join TscModules m On "
                                       "m.moduleName=p.moduleName"))
        pairs << row["moduleDsc"].toString().trimmed() + '/' + row["programDsc"].toString().trimmed();
    // Sorted as MenuPairs() sorts, so that the two lists can be compared directly.
    pairs.sort();
    return pairs;
}

QStringList Journey::TestModulePart(const QStringList& pairs)
{
    QStringList part;
    // The anchor and the '/' make the whole module name match, so "A" does not take in "AB/x";
    // escaping keeps special characters in a name literal.
    for (const ModuleRow& module : TestModulePrograms().modules)
        part << pairs.filter(QRegularExpression('^' + QRegularExpression::escape(module.moduleDsc) + '/'));
    part.sort();
    return part;
}

void Journey::AddTestPrograms()
{
    ASSERT_NO_THROW(AddProgramRows(m_data, "Zero", TestModulePrograms()));
}

// A line without a leading space opens a module, an indented one is a program of the module above
// it. So "A", " x", " y", "B" give "A/x", "A/y" and "B/".
QStringList Journey::MenuPairs(const QStringList& tree)
{
    QStringList pairs;
    QString module;
    bool empty = false;
    for (const QString& item : tree) {
        if (!item.startsWith(' ')) {
            if (empty)
                pairs << module + '/';
            module = item.trimmed();
            empty = true;
        } else {
            pairs << module + '/' + item.trimmed();
            empty = false;
        }
    }
    // The loop reports an empty module only when the next one begins, so the last module needs
    // this check of its own.
    if (empty)
        pairs << module + '/';
    pairs.sort();
    return pairs;
}

DriverScript& Journey::Login(DriverScript& script, const QString& user)
{
    return script.Wait("TfrmLogin")
        .Type("edtUserName", user)
        .Type("edtPassWord", kSamplePassword)
        .Click("btbOk")
        .Gone("TfrmLogin");
}

DriverScript& Journey::Leave(DriverScript& script)
{
    return script.Front("TfrmMain").Click("spbClose").Answer("是").Gone("TfrmMain");
}

void Journey::ExpectNoTimeout(const DriverLog& log)
{
    EXPECT_EQ(log.Timeout(), "") << log.ToString().toStdString();
}

} // namespace pellora::testing
