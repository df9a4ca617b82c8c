// What the server program does for 200 installations of three chains selling and auditing at once on SQLite, for a
// fixed time and without kills: the till sales that it stores each second, and the most memory that it holds.

#include "tests/load/driver/chain_load.h"

#include "platform/error.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace pellora::load {
namespace {

using namespace std::chrono_literals;

void LoadWithoutKills(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        try {
            const LoadReport report =
                RunLoad({.folder = folder.path(), .duration = 30s, .kills = false, .seed = 20240507});
            if (!report.faults.isEmpty()) {
                state.SkipWithError(report.faults.front().toStdString().c_str());
                break;
            }
            state.counters["sales_per_second"] = double(report.salesStored) / report.seconds;
            state.counters["audits_per_second"] = double(report.billsAudited) / report.seconds;
            state.counters["server_MB"] = report.serverPeakMegabytes;
        } catch (const Error& error) {
            state.SkipWithError(error.Message().toStdString().c_str());
            break;
        }
    }
}
// One run of half a minute is the measurement: its figures are counts over the run, not times.
BENCHMARK(LoadWithoutKills)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace pellora::load
