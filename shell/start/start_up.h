#pragma once

#include <functional>

namespace pellora {

class TfrmCache;

/// The steps of a start that wait for the user, and the preparation of the cache object before its first connection.
/// Each may be replaced, so that a start can be run with nobody at the screen; an empty one is the product's own.
struct StartUpSteps {
    /// Gives the cache object what it needs before it connects: the product gives it nothing.
    std::function<void(TfrmCache& cache)> prepare;
    /// Shows the login window modally; true once someone has logged in.
    std::function<bool(TfrmCache& cache)> login;
    /// Shows the main window modally: the program's main loop, until the user leaves.
    std::function<void(TfrmCache& cache)> runMain;
};

/// Brings the client from nothing to the main window, runs it, and tears everything down once it closes. It owns the
/// one cache object for the whole run. Returns when the user has left the program, when the login was cancelled, or
/// when a program update has started the program again.
void RunStartUp(const StartUpSteps& steps = {});

} // namespace pellora

namespace qxSystem {
/// The shell's one entry, which the host program calls once: RunStartUp() with the product's own steps. Nothing that
/// goes wrong leaves it; what a start could not deal with is shown, and the start ends.
void ApplicationStart();
} // namespace qxSystem

/// The same routine, as the host program finds it by its plain name.
extern "C" void ApplicationStart();
