#pragma once

// How long tests wait for what they wait on. A sanitized build runs several times slower, and its presets give the
// factor in PELLORA_TEST_PATIENCE; a limit that a test asserts as behaviour never scales with it.

#include <QtGlobal>

#include <algorithm>

#include <chrono>

namespace pellora::testing {

/// The factor on waiting limits, at least 1.
inline int Patience()
{
    static const int factor = std::max(1, qEnvironmentVariableIntValue("PELLORA_TEST_PATIENCE"));
    return factor;
}

/// A waiting limit in milliseconds, lengthened by the patience.
inline int Patient(int milliseconds)
{
    return milliseconds * Patience();
}

inline std::chrono::milliseconds Patient(std::chrono::milliseconds limit)
{
    return limit * Patience();
}

} // namespace pellora::testing
