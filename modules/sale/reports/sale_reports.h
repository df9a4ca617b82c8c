#pragma once

// The sale reports: the sale-side bills, what the chain sold, to whom and which goods, at what profit, what customers
// still owe and how far the orders are delivered, as the server works it out from the bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::sale {

/// The sale reports that need nothing but their description, each registered under its class name.
const std::vector<ReportSpec>& SaleReports();

} // namespace pellora::sale
