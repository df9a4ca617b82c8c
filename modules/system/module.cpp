// The system administration package: the tenant's set-up and its switching on, the message board, the operator's
// register of tenants, the monthly closing and the about box. Each window is registered under its class name for as
// long as the package is loaded.

#include "modules/system/about.h"
#include "modules/system/closing.h"
#include "modules/system/messages.h"
#include "modules/system/system_init.h"
#include "modules/system/tenants.h"

#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmSystemInit> systemInit{"TfrmSystemInit"};
const FormRegistration<TfrmTmlMessages> messages{"TfrmTmlMessages"};
const FormRegistration<TfrmTsrASPCustomers> tenants{"TfrmTsrASPCustomers"};
const FormRegistration<TfrmAbout> about{"TfrmAbout"};
const FormRegistration<TfrmSPacClosingCheckMonthly> closing{"TfrmSPacClosingCheckMonthly"};

} // namespace
} // namespace pellora
