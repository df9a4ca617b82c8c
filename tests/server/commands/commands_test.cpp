// The operator's commands, run as the real program: init, enrol, users, the console, serve, verify, and a server
// killed without warning that still has every write it answered.

#include "platform/wire/connection.h"
#include "platform/wire/signature.h"
#include "tests/support/server/test_databases.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

using pellora::testing::Ran;
using pellora::testing::ServerProcess;

// Runs the server program as a separate process and checks its exit codes, its output and the
// files it writes, then talks to it as an enrolled client. A test first initialises a data folder,
// then enrols a client, which yields the installation file with the address and keys that a
// connection needs. The port is chosen before enrolment, because that file carries it and the
// server must later listen on the same one. The commands and the served process share one data
// folder, so what a command stores is what the server offers.
class Commands : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_data = QDir(Folder()).filePath("data");
        m_program = std::make_unique<ServerProcess>(m_data, "Chain-pass-1");
    }
    void TearDown() override
    {
        // Drops the program wrapper while the base fixture is still set up, since it works inside
        // the folder that the base provides.
        m_program.reset();
        DatabaseTest::TearDown();
    }

    Ran Run(const QStringList& arguments, const QString& input = {}) { return m_program->Run(arguments, input); }

    // Postgres needs a database address and a prefix of its own for each run; the other database
    // is set up from the data folder alone.
    Ran Init()
    {
        QStringList arguments{"init", "--data", m_data};
        if (GetDialect() == Dialect::Postgres)
            arguments << "--database" << TestPostgresUrl() << "--prefix" << UniquePrefix();
        return Run(arguments);
    }

    static quint16 FreePort() { return ServerProcess::FreePort(); }
    void StartServer(quint16 port) { m_program->Serve(port); }
    void StopServer() { m_program->Stop(); }

    /// Connects as the installation, waiting for a server that is still starting.
    std::unique_ptr<wire::Connection> Connect(const wire::Installation& installation)
    {
        auto connection = std::make_unique<wire::Connection>();
        // Tries up to 100 times with pauses of 100 ms, so a server that refuses at once is given
        // about 10 seconds to start. An attempt that hangs can add up to its own limit of 5
        // seconds.
        for (int attempt = 0; attempt < 100; ++attempt) {
            try {
                connection->Open(installation.Address(), installation.Greeting("Zero"), 5s);
                return connection;
            } catch (const wire::ConnectionError&) {
                // Only ConnectionError leads to another attempt; an exception of another type ends
                // the test at once.
                QThread::msleep(100);
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the caller gets a connection that is not open.
        ADD_FAILURE() << "the server did not answer";
        return connection;
    }

    QString m_data;
    std::unique_ptr<ServerProcess> m_program;
};

TEST_P(Commands, SetUpAServerAndLookAfterIt)
{
    const Ran init = Init();
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    EXPECT_FALSE(init.out.contains("Chain-pass-1"));

    const Ran again = Init();
    EXPECT_NE(again.code, 0);
    // A second init must fail with a message of a single line: no line break is left once the ends
    // are trimmed.
    EXPECT_EQ(again.err.trimmed().count(u'\n'), 0) << again.err.toStdString();

    // The test does not create the folder "client"; the command has to do so.
    const QString file = QDir(Folder()).filePath("client/Installation.ini");
    // The tenant is given in lower case on purpose. The installation must carry the name as it is
    // stored, Zero.
    const Ran enrol = Run({"enrol", "--data", m_data, "--tenant", "zero", "--port", "1880", "--out", file});
    ASSERT_EQ(enrol.code, 0) << enrol.err.toStdString();
    // Neither the group nor others may read the file.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    const std::optional<wire::Installation> installation = wire::Installation::Read(file);
    ASSERT_TRUE(installation);
    EXPECT_EQ(installation->clientNo, "001");
    EXPECT_EQ(installation->tenants, QStringList{"Zero"});
    EXPECT_NE(Run({"enrol", "--data", m_data, "--tenant", "Nobody", "--out", file + "2"}).code, 0);

    EXPECT_EQ(Run({"role", "add", "--data", m_data, "--tenant", "Zero", "店员"}).code, 0);
    // Grants two functions of F02, then F02 without a function, then the first pair again. The
    // repeated grant succeeds but adds nothing, so the list further down has three lines, not
    // four.
    for (const QStringList& right : {QStringList{"F02", "F03"}, {"F02", "F04"}, {"F02"}, {"F02", "F03"}})
        EXPECT_EQ(Run(QStringList{"role", "grant", "--data", m_data, "--tenant", "Zero", "店员"} + right).code, 0);
    // Unlike a repeated grant, adding a role that exists is an error.
    EXPECT_NE(Run({"role", "add", "--data", m_data, "--tenant", "Zero", "店员"}).code, 0);
    EXPECT_EQ(Run({"user", "add", "--data", m_data, "--tenant", "Zero", "--role", "店员", "clerk"}).code, 0);
    // A password that the program makes up is shown once it is stored, and not for a user that was not made.
    const ServerProcess unset(m_data, {});
    // The role does not exist, so the user must not be made and no password may appear in the
    // output.
    const Ran noRole = unset.Run({"user", "add", "--data", m_data, "--tenant", "Zero", "--role", "没有", "guest"});
    EXPECT_NE(noRole.code, 0);
    EXPECT_FALSE(noRole.out.contains("密码")) << noRole.out.toStdString();
    const Ran guest = unset.Run({"user", "add", "--data", m_data, "--tenant", "Zero", "guest"});
    EXPECT_EQ(guest.code, 0) << guest.err.toStdString();
    EXPECT_TRUE(guest.out.contains("用户 guest 的密码是 ")) << guest.out.toStdString();
    const Ran users = Run({"user", "list", "--data", m_data, "--tenant", "Zero"});
    EXPECT_TRUE(users.out.contains("clerk  店员")) << users.out.toStdString();
    // The test never adds this user; init created it as an administrator.
    EXPECT_TRUE(users.out.contains("Public  管理员")) << users.out.toStdString();
    EXPECT_EQ(Run({"role", "list", "--data", m_data, "--tenant", "Zero"}).out,
              "店员  F02\n店员  F02 F03\n店员  F02 F04\n");

    const Ran console =
        Run({"sql", "--data", m_data, "--tenant", "Zero"},
            "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Zero','01','红')\n"
            "\n"
            "select colorNo, colorName, remark from TbsColors\n"
            "select password from TscUsers where userName='clerk'\n"
            "Update TscUsers Set isAdmin=1\n");
    const QStringList lines = console.out.trimmed().split(u'\n');
    // Five lines go in and four answers come out, because the blank line gets none.
    ASSERT_EQ(lines.size(), 4) << console.out.toStdString();
    EXPECT_EQ(lines[0], R"({"ok":true})");
    // A column that the insert left out comes back as a JSON null, not as an empty string.
    EXPECT_EQ(lines[1], R"({"rows":[{"colorNo":"01","colorName":"红","remark":null}]})");
    // The column holds an encoded Argon2id hash, not the password itself.
    EXPECT_TRUE(lines[2].contains("$argon2id$")) << lines[2].toStdString();
    // A refused statement is answered in its place as a JSON object with the reason, just as the
    // results are.
    EXPECT_TRUE(lines[3].startsWith(R"({"error":")")) << lines[3].toStdString();

    const Ran verify = Run({"verify", "--data", m_data});
    EXPECT_EQ(verify.code, 0) << verify.out.toStdString();
}

TEST_P(Commands, AWriteThatWasAnsweredOutlivesAKilledServer)
{
    ASSERT_EQ(Init().code, 0);
    const quint16 port = FreePort();
    const QString file = QDir(Folder()).filePath("Installation.ini");
    ASSERT_EQ(Run({"enrol", "--data", m_data, "--tenant", "Zero", "--port", QString::number(port), "--out", file}).code,
              0);
    const wire::Installation installation = *wire::Installation::Read(file);

    StartServer(port);
    auto connection = Connect(installation);
    const QString insert = "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values (newid(),'Zero','%1','色')";
    // Call waits for the answer before the next insert is sent, so all 20 writes have been
    // confirmed when the process is killed.
    for (int color = 0; color < 20; ++color)
        connection->Call<wire::Done>(wire::Execute{insert.arg(color)}, 10s);
    m_program->Kill();

    // The port must be the same as before, because the installation file holds the address.
    StartServer(port);
    connection = Connect(installation);
    const Table rows = connection->Call<wire::Rows>(wire::Query{"select count(*) from TbsColors"}, 10s).table;
    // Fewer than 20 would mean that a confirmed write was lost, more that one was applied twice.
    EXPECT_EQ(rows.At(0, 0).Int(), 20);
    // The server is stopped first, so that verify reads data that nobody is writing.
    StopServer();
    EXPECT_EQ(Run({"verify", "--data", m_data, "--tenant", "Zero"}).code, 0);
}

TEST_P(Commands, PublishedPackagesAreOfferedWithTheirVersions)
{
    ASSERT_EQ(Init().code, 0);
    const QString notAPackage = QDir(Folder()).filePath("readme.txt");
    QFile file(notAPackage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no package");
    file.close();
    // A text file has no version to read, so it is refused with a message that says so.
    const Ran refused = Run({"publish", "--data", m_data, notAPackage});
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains("版本")) << refused.err.toStdString();
    ASSERT_EQ(Run({"publish", "--data", m_data, VERSIONED_PACKAGE}).code, 0);

    const quint16 port = FreePort();
    const QString installationFile = QDir(Folder()).filePath("Installation.ini");
    ASSERT_EQ(
        Run({"enrol", "--data", m_data, "--tenant", "Zero", "--port", QString::number(port), "--out", installationFile})
            .code,
        0);
    const wire::Installation installation = *wire::Installation::Read(installationFile);
    StartServer(port);
    auto connection = Connect(installation);
    // The answer has one entry for each name asked for, in the same order and parted by commas.
    // The first file was never published, so its entry is empty and the list begins with a comma.
    EXPECT_EQ(connection->Call<wire::FileVersions>(wire::GetFileVersions{"qxSale.bpl,versioned_package.bpl"}, 10s).list,
              ",3.0.1.7");
    const auto signature = connection->Call<wire::Chunk>(wire::DownLoad{"versioned_package.bpl.sig", 0, 1000}, 10s);
    QFile package(VERSIONED_PACKAGE);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    // Checks the local package against the signature from the server, with the key that enrolment
    // wrote to the installation file. This shows that publishing signs with the key that clients
    // hold, even for a package published before the client was enrolled.
    EXPECT_TRUE(wire::Verify(package.readAll(), QString::fromLatin1(signature.bytes), installation.updateKey));
}

// A plain test without the fixture: help must work with no data folder, no password and no
// database.
TEST(CommandLine, EveryCommandExplainsItself)
{
    for (const QStringList& arguments : {QStringList{"init", "--help"},
                                         {"serve", "--help"},
                                         {"enrol", "--help"},
                                         {"publish", "--help"},
                                         {"user", "add", "--help"},
                                         {"role", "grant", "--help"},
                                         {"verify", "--help"},
                                         {"sql", "--help"}}) {
        const Ran help = ServerProcess({}, {}).Run(arguments);
        EXPECT_EQ(help.code, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(help.out.contains("--data")) << arguments.join(' ').toStdString();
    }
}

PELLORA_ON_BOTH_DATABASES(Commands);

} // namespace
} // namespace pellora::server::testing
