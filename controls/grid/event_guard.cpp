/*
 * Keeps one error reporter for the whole program, made on first use: SetErrorReporter() swaps it
 * and ReportError() calls it. An empty reporter brings back the default, which shows the message
 * as a hint.
 */
#include "controls/grid/event_guard.h"

#include "controls/library/notice.h"
#include "platform/error.h"

#include <QtDebug>

namespace pellora {
namespace {

void ShowError(const std::exception& error)
{
    if (const auto* shown = dynamic_cast<const Error*>(&error))
        ShowHintMessage(shown->Message());
    else
        ShowHintMessage(QString::fromLocal8Bit(error.what()));
}

ErrorReporter& Reporter()
{
    static ErrorReporter reporter = ShowError;
    return reporter;
}

} // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(Reporter(), reporter ? std::move(reporter) : ErrorReporter(ShowError));
}

void ReportError(const std::exception& error) noexcept
{
    // An exception from the reporter itself would end the program at the noexcept boundary, so the
    // original error is logged instead.
    try {
        Reporter()(error);
    } catch (...) {
        qCritical() << "An error could not be shown:" << error.what();
    }
}

} // namespace pellora
