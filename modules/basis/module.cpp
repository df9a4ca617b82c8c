// The master-data package: styles and their products, size groups, organisations, staff, VIP customers and the code
// tables. Each window is registered under its class name for as long as the package is loaded.

#include "modules/basis/bank_accounts.h"
#include "modules/basis/code_tables.h"
#include "modules/basis/employees.h"
#include "modules/basis/organisations.h"
#include "modules/basis/packages.h"
#include "modules/basis/products.h"
#include "modules/basis/size_groups.h"
#include "modules/basis/styles.h"
#include "modules/basis/vip_customers.h"

#include "runtime/forms/class_registry.h"

namespace pellora::basis {
namespace {

const CodeTableRegistrations codeTables;
const FormRegistration<TfrmTbsGroups> groups{"TfrmTbsGroups"};
const FormRegistration<TfrmTbsStyles> styles{"TfrmTbsStyles"};
const FormRegistration<TfrmTbsProducts> products{"TfrmTbsProducts"};
const FormRegistration<TfrmTbsOrganizations> organisations{"TfrmTbsOrganizations"};
const FormRegistration<TfrmTbsEmployees> employees{"TfrmTbsEmployees"};
const FormRegistration<TfrmTbsVIPCustomers> vipCustomers{"TfrmTbsVIPCustomers"};
const FormRegistration<TfrmTslVIPPresents> vipPresents{"TfrmTslVIPPresents"};
const FormRegistration<TfrmTbsBankAccounts> bankAccounts{"TfrmTbsBankAccounts"};
const FormRegistration<TfrmTbsPackages> packages{"TfrmTbsPackages"};

} // namespace
} // namespace pellora::basis
