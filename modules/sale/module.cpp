// qxSale: the sale side of the chain's partners: customers and their types, the sale prices with their bulk
// adjustment, the wholesale bills: orders, deliveries and returns, and the sale reports.

#include "modules/sale/customers.h"
#include "modules/sale/reports/sale_reports.h"
#include "modules/sale/sale_bills.h"
#include "modules/sale/sale_price.h"
#include "modules/sale/sale_targets.h"
#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmTslCustomerTypes> customerTypes{"TfrmTslCustomerTypes"};
const FormRegistration<TfrmTslCustomers> customers{"TfrmTslCustomers"};
const FormRegistration<TfrmTslSalePrice> salePrice{"TfrmTslSalePrice"};
const FormRegistration<TfrmTslOrders> orders{"TfrmTslOrders"};
const FormRegistration<TfrmTslDelivery> deliveries{"TfrmTslDelivery"};
const FormRegistration<TfrmTslRejects> returns{"TfrmTslRejects"};
const FormRegistration<TfrmTslOrgSaleTargets> saleTargets{"TfrmTslOrgSaleTargets"};
const ReportRegistrations reports{sale::SaleReports()};

} // namespace
} // namespace pellora
