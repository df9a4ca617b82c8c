// A program update as a shop receives it: the server offers a newer build of a package, the program asks, downloads it
// into "Bin/Update/", restarts itself, and the new process puts the file in place and runs it. A restart that cannot
// be made is left to the user, and a file changed on the server after it was signed is refused while the old one
// stays.

#include "controls/library/system_files.h"
#include "platform/files/file_io.h"
#include "tests/journeys/journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <sys/stat.h>

#include <thread>

namespace pellora::testing {
namespace {

using namespace std::chrono_literals;

const QString kAskUpdate = "发现有最新的程序，是否需要更新？";
/// The package that the update replaces: the test plug-in, under a name that the update compares.
const QString kPackage = "qxSale.bpl";

class UpdateJourney : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        AddTestPrograms();
        Install(TEST_MODULE, kPackage);
        m_old = ReadFile(Client("Bin/" + kPackage));
        // The newer build, published by the operator as the file the installations have.
        ASSERT_TRUE(QDir().mkpath(m_folder.filePath("publish")));
        m_published = m_folder.filePath("publish/" + kPackage);
        ASSERT_TRUE(QFile::copy(NEWER_TEST_MODULE, m_published));
        ASSERT_NE(GetFileVersion(m_published), GetFileVersion(TEST_MODULE));
        Command({"publish"}, {m_published});
    }

    /// As the message box shows it: its lines broken where the product's text has a carriage return.
    static QString RestartQuestion(const QString& files)
    {
        return "已成功更新了以下文件：\n" + files + "\n" + "你需要重新启动本程序才可使用最新的程序";
    }

    /// Waits for a mark of the process, as long as it runs.
    bool AwaitMark(const QString& mark, qint64 pid)
    {
        for (int attempt = 0; attempt < 600; ++attempt) {
            if (Log().HasMark(mark, pid))
                return true;
            if (!Alive(pid))
                return Log().HasMark(mark, pid);
            QThread::msleep(100);
        }
        return false;
    }

    static bool AwaitEnd(qint64 pid)
    {
        for (int attempt = 0; attempt < 600 && Alive(pid); ++attempt)
            QThread::msleep(100);
        return !Alive(pid);
    }

    QStringList Waiting() const { return QDir(Client("Bin/Update")).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    /// Whether the process has the file mapped as it is on disk now: by its path and inode, and not as a file that
    /// has since been replaced ("(deleted)").
    static bool Maps(qint64 pid, const QString& file)
    {
        struct stat onDisk {};
        if (::stat(QFile::encodeName(file).constData(), &onDisk) != 0)
            return false;
        const QString maps = QString::fromUtf8(ReadFile(QString("/proc/%1/maps").arg(pid)));
        for (const QString& line : maps.split('\n', Qt::SkipEmptyParts)) {
            // address, permissions, offset, device, inode, and the path to the end of the line.
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            if (fields.size() < 6)
                continue;
            const QString path = line.mid(line.indexOf('/')).trimmed();
            if (path == file && fields[4].toULongLong() == onDisk.st_ino)
                return true;
        }
        return false;
    }

    QByteArray m_old;
    QString m_published;
};

TEST_F(UpdateJourney, NewerPackageIsDownloadedInstalledAndRunningAfterTheRestart)
{
    Serve();
    const QString go = m_folder.filePath("go");
    DriverScript script;
    script.Run(1).Answer("是").Answer("是");
    // The new build's window says which build it is.
    script.Run(2).Wait("TfrmLogin").Mark("ready").AwaitFile(go);
    Login(script, "Public")
        .Wait("TfrmMain")
        .SelectByTip("tvwMenu", "T01")
        .Key("tvwMenu", "Return")
        .Front("!TfrmMain")
        .DumpText("txtRelease")
        .Close()
        .Front("TfrmMain");
    Leave(script);
    DriverLog log = RunHost(script);
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0) << "the first process ends once it has started the next";
    ASSERT_FALSE(log.Pids().isEmpty());
    const qint64 first = log.Pids()[0];
    EXPECT_EQ(log.Messages(first), QStringList({kAskUpdate, RestartQuestion(kPackage)}));
    EXPECT_FALSE(log.WindowClasses(first).contains("TfrmLogin")) << "no login before the restart";

    // The new process, started by the old one: watched by the id it gave.
    for (int attempt = 0; attempt < 100 && Log().Pids().size() < 2; ++attempt)
        QThread::msleep(100);
    ASSERT_EQ(Log().Pids().size(), 2) << Log().ToString().toStdString();
    const qint64 restarted = Log().Pids()[1];
    ASSERT_TRUE(AwaitMark("ready", restarted)) << Log().ToString().toStdString();

    const QString installed = QFileInfo(Client("Bin/" + kPackage)).canonicalFilePath();
    EXPECT_EQ(GetFileVersion(installed), GetFileVersion(m_published));
    EXPECT_EQ(ReadFile(installed), ReadFile(m_published));
    EXPECT_EQ(Waiting(), QStringList()) << "the host took the file and its signature";
    EXPECT_TRUE(Maps(restarted, installed)) << "the new build is loaded, from the file now in Bin/";

    WriteFileDurably(go, "");
    ASSERT_TRUE(AwaitEnd(restarted));
    log = Log();
    ExpectNoTimeout(log);
    EXPECT_EQ(log.Messages(restarted), QStringList({"确定要退出本系统？"}))
        << "the versions are equal now: nothing is asked";
    const QList<QJsonObject> release = log.Of("text", restarted);
    ASSERT_EQ(release.size(), 1);
    EXPECT_EQ(release[0]["text"].toString(), "测试模块 " + GetFileVersion(m_published)) << "the new build runs";
    EXPECT_EQ(log.Pids().size(), 2) << "no second restart";
}

TEST_F(UpdateJourney, RestartThatCannotBeMadeIsLeftToTheUser)
{
    Serve();
    const QString go = m_folder.filePath("go");
    DriverScript script;
    script.Answer("是").Mark("downloaded").AwaitFile(go).Answer("是").Answer("*");
    // The program file goes once the download is done, as a disk that fails or a hand that removes it would take it.
    const QString host = Client(QFileInfo(PELLORA_HOST).fileName());
    std::thread remover([&] {
        for (int attempt = 0; attempt < 600 && !Log().HasMark("downloaded"); ++attempt)
            QThread::msleep(50);
        QFile::remove(host);
        WriteFileDurably(go, "");
    });
    const DriverLog log = RunHost(script);
    remover.join();
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Pids().size(), 1) << "no restart";
    EXPECT_EQ(log.Messages(),
              QStringList({kAskUpdate, RestartQuestion(kPackage), "无法重新启动本程序，请手工重新打开本程序"}));
    EXPECT_FALSE(log.WindowClasses().contains("TfrmLogin")) << "the start ends as it would for a restart";
    EXPECT_EQ(Waiting(), QStringList({kPackage, kPackage + ".sig"})) << "the update waits for the next start";
}

TEST_F(UpdateJourney, FileChangedAfterSigningIsRefusedAndTheOldOneStays)
{
    {
        // As if someone changed the file on the server after the operator had signed it.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "tamper");
        database.setDatabaseName(QDir(Data()).filePath("tenants/Zero.db"));
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        QByteArray content = ReadFile(m_published);
        content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
        ASSERT_TRUE(query.prepare("update server_published set content = ? where name_key = ?"));
        query.addBindValue(content);
        query.addBindValue(kPackage.toLower());
        ASSERT_TRUE(query.exec());
        ASSERT_EQ(query.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase("tamper");

    Serve();
    DriverScript script;
    // The question, then the refusal, whatever start-up does after it.
    script.Answer("是").Answer("*").Limit(20s).Wait("TfrmLogin").Click("btbCancel");
    const DriverLog log = RunHost(script);
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Pids().size(), 1) << "no restart";
    const QStringList messages = log.Messages();
    ASSERT_GE(messages.size(), 2) << log.ToString().toStdString();
    EXPECT_EQ(messages[0], kAskUpdate);
    EXPECT_TRUE(messages[1].contains(kPackage) && messages[1].contains("签名")) << "the refusal names the file";
    EXPECT_FALSE(messages.contains(RestartQuestion(kPackage)));
    EXPECT_EQ(ReadFile(Client("Bin/" + kPackage)), m_old) << "the old file stays in Bin/";
    EXPECT_FALSE(Waiting().contains(kPackage)) << "nothing broken waits to be installed";
}

} // namespace
} // namespace pellora::testing
