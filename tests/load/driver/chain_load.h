#pragma once

// Many installations of several tenants writing to the real server program at once, for a bounded time, while the
// server is killed and started again at moments drawn from a seed; then every write that was answered is looked for
// in the tenants' databases, and the books are verified as the operator verifies them.
//
//     LoadOptions options{.folder = dir.path(), .seed = 7};
//     const LoadReport report = RunLoad(options);
//     // report.faults is empty when every check held.

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace pellora::load {

struct LoadOptions {
    /// Where the servers' data folders are made; it should be empty.
    QString folder;
    /// A PostgreSQL URL for the tenants' databases; empty for SQLite files in the data folder.
    QString database;
    /// On PostgreSQL: how many servers, each with its own data folder, serve the same tenants. The installations are
    /// spread over them.
    int servers = 1;
    int installations = 200;
    /// The chains besides the operator's tenant.
    int tenants = 3;
    std::chrono::milliseconds duration{std::chrono::seconds(30)};
    /// Whether servers are killed during the run, each at moments this far apart on average.
    bool kills = true;
    std::chrono::milliseconds killEvery{std::chrono::seconds(6)};
    std::uint32_t seed = 1;
};

/// What a run did, and what of it did not hold.
struct LoadReport {
    std::uint32_t seed = 0;
    int installations = 0;
    int tenants = 0;
    int servers = 0;
    double seconds = 0;
    int kills = 0;
    qint64 salesStored = 0;
    qint64 salesInDoubt = 0;
    qint64 billsWritten = 0;
    qint64 billsAudited = 0;
    /// Writes that were sent and never answered, and were found whole or not at all.
    qint64 inDoubt = 0;
    /// Of those, the ones that the server had stored.
    qint64 inDoubtStored = 0;
    /// Writes whose answer was lost on the way, and those of them that the server was found to hold when asked.
    qint64 answersLost = 0;
    qint64 foundStored = 0;
    qint64 connectionsLost = 0;
    qint64 passingRefusals = 0;
    /// The highest peak of resident memory of any server process of the run, in megabytes.
    double serverPeakMegabytes = 0;
    /// What `pellora-server verify` said.
    QString verified;
    /// Every check that failed, and every write that was refused; empty when all held.
    QStringList faults;

    /// The figures on one line, for the log of a test or a benchmark.
    QString Summary() const;
};

/// Makes the data folders, tenants and installations, runs the load and checks it. Throws Error when the run could
/// not be set up; what the load itself breaks is in the report's faults.
LoadReport RunLoad(const LoadOptions& options);

} // namespace pellora::load
