// The alert package: the list of what needs the user's attention now, in eight kinds, and each user's settings of
// them. Each window is registered under its class name for as long as the package is loaded.

#include "modules/alert/alert_report.h"
#include "modules/alert/alert_settings.h"
#include "runtime/forms/class_registry.h"

namespace pellora::alert {
namespace {

const FormRegistration<TfrmAlertReport> alertReport{"TfrmAlertReport"};
const FormRegistration<TfrmAlert> alertSettings{"TfrmAlert"};

} // namespace
} // namespace pellora::alert
