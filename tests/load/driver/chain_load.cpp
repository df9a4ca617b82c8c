/*
 * Puts a set of tills to work on one or more server processes and collects what came of it in a
 * LoadReport. RunLoad prepares the server folders, creates the tenants and enrols the
 * installations directly in the store, and only then starts the servers. One thread for each
 * installation works until a shared deadline, while the calling thread may kill and restart
 * servers. Once the threads have joined, the servers are questioned and stopped, and the tills'
 * records are checked against the databases.
 */
#include "tests/load/driver/chain_load.h"

#include "tests/load/driver/load_checks.h"
#include "tests/load/driver/server_program.h"
#include "tests/load/driver/till_load.h"

#include "platform/error.h"
#include "server/service/product.h"
#include "server/service/registry.h"
#include "server/service/server_folder.h"
#include "server/store/tables/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>

namespace pellora::load {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace server;

namespace {

/// The administrators' password of the run's tenants.
const QString kPassword = QStringLiteral("Load-run-1");

/// A prefix of database names that no other run on the same PostgreSQL uses.
QString UniquePrefix(std::uint32_t seed)
{
    // The underscore between the numbers keeps process 12 with seed 3 ("load12_3_") apart from
    // process 1 with seed 23 ("load1_23_").
    return QString("load%1_%2_").arg(QCoreApplication::applicationPid()).arg(seed);
}

/// The tenants of the chains: "Chain1", "Chain2", ...
QStringList Chains(int count)
{
    QStringList tenants;
    for (int chain = 1; chain <= count; ++chain)
        tenants << QString("Chain%1").arg(chain);
    return tenants;
}

// What a till needs to sign on, kept from the enrolment for its thread and for the connections
// that RunLoad makes itself.
struct Enrolment {
    QString clientNo;
    QString secret;
    QString tenant;
    // Index into the vector of servers, from 0; the folder names count from 1, so 0 is "server1".
    int server = 0;
};

/// The rows that every chain's sales and receipts name, sent by one installation of each.
void PutInRows(const std::vector<Enrolment>& enrolled, const std::vector<std::unique_ptr<ServerProgram>>& servers,
               const QStringList& tenants)
{
    for (const QString& tenant : tenants) {
        // Taken without a check for the end, so each tenant needs an enrolment. RunLoad deals
        // tenants out in turn, which gives that when there are at least as many installations as
        // tenants.
        const auto first = std::ranges::find(enrolled, tenant, &Enrolment::tenant);
        wire::Connection connection;
        connection.Open(servers[first->server]->Address(),
                        {.clientNo = first->clientNo, .secret = first->secret, .tenant = tenant}, 60s);
        connection.Call<wire::Done>(wire::Batch{TenantRows::For(tenant).Statements()}, 60s);
    }
}

/// Whether each server, after the load, still answers a question in each tenant: one that hangs would keep every
/// till waiting.
void AskEachServer(const std::vector<Enrolment>& enrolled, const std::vector<std::unique_ptr<ServerProgram>>& servers,
                   const QStringList& tenants, QStringList& faults)
{
    for (const auto& server : servers)
        for (const QString& tenant : tenants) {
            // The enrolment may belong to another server; it is used on each one because the
            // servers share their tenants.
            const auto first = std::ranges::find(enrolled, tenant, &Enrolment::tenant);
            // Caught inside the loops, so that one failure becomes a fault and the remaining pairs
            // of server and tenant are still asked.
            try {
                wire::Connection connection;
                connection.Open(server->Address(),
                                {.clientNo = first->clientNo, .secret = first->secret, .tenant = tenant}, 30s);
                connection.Call<wire::Rows>(wire::Query{"Select count(*) From TrtSale"}, 30s);
            } catch (const Error& error) {
                faults << QString("服务器 %1 在负载之后没有答复 %2 的查询：%3")
                              .arg(server->Folder(), tenant, error.Message());
            }
        }
}

/// Kills one server now and then until the moment has passed, and starts it again a moment later. Returns the
/// number of kills.
int KillNowAndThen(std::vector<std::unique_ptr<ServerProgram>>& servers, const LoadOptions& options,
                   std::mt19937& random, Clock::time_point until, QStringList& faults)
{
    const auto mean = double(options.killEvery.count());
    // The pause varies by half the mean either way: 4000 gives 2000 to 6000, which are taken as
    // milliseconds below.
    std::uniform_real_distribution<double> between(mean / 2, mean * 3 / 2);
    std::uniform_int_distribution<int> down(0, 1000);
    // Both ends of this distribution are included, hence the size less one.
    std::uniform_int_distribution<int> which(0, int(servers.size()) - 1);
    int kills = 0;
    for (;;) {
        const Clock::time_point next = Clock::now() + std::chrono::milliseconds(qint64(between(random)));
        // A kill that would fall on or after the end is not made. The wait still lasts until the
        // end, so the caller gets control back no earlier than that.
        if (next >= until) {
            std::this_thread::sleep_until(until);
            return kills;
        }
        std::this_thread::sleep_until(next);
        ServerProgram& server = *servers[which(random)];
        server.Kill();
        ++kills;
        QThread::msleep(down(random));
        server.Start();
        // Waiting here before the next draw means that one server at most is down through a kill,
        // unless a restart fails. A kill just before the end can make the function return later
        // than the moment given.
        if (!server.WaitUntilServing(30s))
            faults << QString("服务器 %1 被杀掉后没有重新开始服务：%2").arg(server.Folder(), server.LogTail());
    }
}

/// A copy of a stopped server's data folder, as the operator makes one for a second server.
void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        // The folder has to be there before the copy, and QFile::copy refuses to overwrite, so a
        // target that already holds one of the files ends in the error.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target) ||
            !QFile::setPermissions(target, QFile::permissions(file)))
            throw Error("复制数据目录失败：" + file);
    }
    QFile::setPermissions(to, QFile::permissions(from));
}

} // namespace

QString LoadReport::Summary() const
{
    // Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %16.
    // Chaining them works because the values are numbers and bring in no markers of their own.
    return QString("种子 %1：%2 台安装，%3 家公司，%4 台服务器，%5 秒；杀掉服务器 %6 次；答复已保存的销售单 %7 笔，"
                   "进货单 %8 张，其中审核 %9 张；答复丢失 %10 次，其中再问时服务器已保存 %11 次；到时仍未获答复 %12 笔"
                   "（服务器已保存 %13 笔）；断线 %14 次，暂时未办 %15 次；服务器内存峰值 %16 MB")
        .arg(seed)
        .arg(installations)
        .arg(tenants)
        .arg(servers)
        .arg(seconds, 0, 'f', 1)
        .arg(kills)
        .arg(salesStored)
        .arg(billsWritten)
        .arg(billsAudited)
        .arg(answersLost)
        .arg(foundStored)
        .arg(inDoubt)
        .arg(inDoubtStored)
        .arg(connectionsLost)
        .arg(passingRefusals)
        .arg(serverPeakMegabytes, 0, 'f', 1);
}

LoadReport RunLoad(const LoadOptions& options)
{
    // The results are checked through the store of the first server's folder, so all the servers
    // must write to the same database.
    if (options.servers > 1 && options.database.isEmpty())
        throw Error("几台服务器只能共用一个 PostgreSQL 数据库");
    LoadReport report{.seed = options.seed,
                      .installations = options.installations,
                      .tenants = options.tenants,
                      .servers = options.servers};
    std::mt19937 random(options.seed);
    const QStringList tenants = Chains(options.tenants);
    const QString prefix = options.database.isEmpty() ? QString() : UniquePrefix(options.seed);

    // Each server is set up as the operator sets one up: the first makes the operator's tenant, and the others, on
    // the same database, serve the same tenants from copies of its folder.
    std::vector<std::unique_ptr<ServerProgram>> servers;
    // The copies are made before any server is started, so the first folder is not in use while it
    // is read.
    for (int number = 1; number <= options.servers; ++number) {
        servers.push_back(
            std::make_unique<ServerProgram>(QDir(options.folder).filePath(QString("server%1").arg(number)), kPassword));
        if (number == 1)
            servers.back()->Init(options.database, prefix);
        else
            CopyFolder(servers.front()->Folder(), servers.back()->Folder());
    }
    const ServerFolder folder(servers.front()->Folder());
    std::unique_ptr<TenantStore> store = Product::Get().OpenStore(folder);
    // Called only when the servers are done with the databases, since PostgreSQL by default
    // refuses to drop one that has open connections.
    const auto dropDatabases = [&] {
        if (options.database.isEmpty())
            return;
        for (const QString& tenant : store->List())
            store->Drop(tenant);
    };

    std::vector<Enrolment> enrolled;
    // Declared outside the try block so that the handler can reach the threads: destroying a
    // std::thread that is still joinable ends the program.
    std::vector<std::thread> threads;
    try {
        for (const QString& tenant : tenants)
            CreateTenant(*store, tenant, tenant + " 服饰", kPassword);
        {
            // The block closes the operator's database before the servers start.
            std::unique_ptr<Database> operatorDatabase = store->Open(kOperatorTenant);
            Installations installations(*operatorDatabase);
            for (int number = 0; number < options.installations; ++number) {
                const QString& tenant = tenants[number % tenants.size()];
                const auto [installation, secret] = installations.Enrol({tenant});
                // Tenants and servers are dealt out by the same number: with 2 tenants and 3
                // servers, number 3 gets Chain2 and server 0. With 2 of each, all tills of Chain1
                // use server 0.
                enrolled.push_back({installation.clientNo, secret, tenant, number % options.servers});
            }
        }
        for (auto& server : servers) {
            server->Start();
            if (!server->WaitUntilServing(60s))
                throw Error("服务器没有开始服务：" + server->LogTail());
        }
        PutInRows(enrolled, servers, tenants);

        const Clock::time_point began = Clock::now();
        const Clock::time_point until = began + options.duration;
        // Sized before the threads start and not changed after, so each thread writes to its own
        // element without a lock. They are read after the join.
        std::vector<TillRecord> records(enrolled.size());
        for (size_t number = 0; number < enrolled.size(); ++number) {
            const Enrolment& enrolment = enrolled[number];
            // Drawn before the kills use the same generator, so a till's seed depends only on the
            // run's seed and the till's number.
            const std::uint32_t seed = random();
            // A connection belongs to the thread that made it.
            threads.emplace_back([&, number, seed, enrolment, address = servers[enrolment.server]->Address()] {
                TillLoad till(address, enrolment.clientNo, enrolment.secret, TenantRows::For(enrolment.tenant),
                              tables::kAdministrator, seed);
                till.Run(until);
                records[number] = till.Record();
            });
        }
        // Runs on this thread beside the tills, which hold only the address read at the start; a
        // restarted server must therefore serve at the same one.
        if (options.kills)
            report.kills = KillNowAndThen(servers, options, random, until, report.faults);
        for (std::thread& thread : threads)
            thread.join();
        // The handler below joins whatever is in this vector, and joining a thread twice throws; a
        // later error must find it empty.
        threads.clear();
        // Includes the time the tills and a last restart took beyond the deadline, so it can
        // exceed the duration asked for.
        report.seconds = std::chrono::duration<double>(Clock::now() - began).count();
        AskEachServer(enrolled, servers, tenants, report.faults);
        for (auto& server : servers) {
            // The highest of any one server, not the sum: 80 and 120 give 120.
            report.serverPeakMegabytes = std::max(report.serverPeakMegabytes, server->PeakMegabytes());
            server->Stop();
        }

        for (const TillRecord& record : records) {
            report.salesStored += qint64(record.salesStored.size());
            report.billsWritten += qint64(record.billsWritten.size());
            report.billsAudited += record.billsAudited.size();
            report.answersLost += record.answersLost;
            report.foundStored += record.foundStored;
            report.connectionsLost += record.connectionsLost;
            report.passingRefusals += record.passingRefusals;
            report.faults += record.faults;
        }
        for (const QString& tenant : tenants) {
            std::unique_ptr<Database> database = store->Open(tenant);
            // Gets the records of all tills, whatever their tenant, together with the tenant whose
            // database is open.
            CheckAnswered(*database, tenant, records, report);
        }
        report.verified = servers.front()->Verify(report.faults);
    } catch (...) {
        for (std::thread& thread : threads)
            thread.join();
        servers.clear();
        dropDatabases();
        throw;
    }
    dropDatabases();
    return report;
}

} // namespace pellora::load
