// qxSale: the sale side of the chain's partners: customers and their types, and the sale prices with their bulk
// adjustment.

#include "modules/sale/customers.h"
#include "modules/sale/sale_price.h"
#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmTslCustomerTypes> customerTypes{"TfrmTslCustomerTypes"};
const FormRegistration<TfrmTslCustomers> customers{"TfrmTslCustomers"};
const FormRegistration<TfrmTslSalePrice> salePrice{"TfrmTslSalePrice"};

} // namespace
} // namespace pellora
