#pragma once

// What every fuzz target shares: its entry point, the input as bytes, and the checks that stop the run.

#include <QByteArrayView>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/// Called by libFuzzer, or by the replay of kept inputs, with one input at a time. Returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace pellora::fuzz {

inline QByteArrayView Bytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), qsizetype(size)};
}

/// An application object, for a target whose code needs one, with the arguments that it keeps.
struct Application {
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

/// Stops the run with the rule broken, so that the input is kept as a finding.
inline void Require(bool condition, const char* rule)
{
    if (!condition) {
        std::fprintf(stderr, "Broken: %s\n", rule);
        std::abort();
    }
}

} // namespace pellora::fuzz
