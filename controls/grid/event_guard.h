#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

namespace pellora {

/// Ends an action whose refusal the user has already been told of: it shows nothing more.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

/// What tells the user of an exception that ended an action. By default its message is shown with
/// ShowHintMessage(); the application puts its own handler here.
using ErrorReporter = std::function<void(const std::exception& error)>;
/// Returns the reporter it replaces.
ErrorReporter SetErrorReporter(ErrorReporter reporter);
void ReportError(const std::exception& error) noexcept;

/// Runs the work of a Qt event so that no exception leaves it: a silent abort ends it quietly, anything else ends it
/// and is reported.
template <typename Work>
void Guarded(Work&& work) noexcept
{
    try {
        work();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("unknown exception"));
    }
}

} // namespace pellora
