#pragma once

// The stock reports: what each product and class had, took in and gave out, the movements behind it bill by bill,
// the other stock-ins and stock-outs, the transfers and the stock-takes, as the server works them out from the
// audited bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::stock {

/// The stock reports, each registered under its class name.
const std::vector<ReportSpec>& StockReports();

} // namespace pellora::stock
