#pragma once

// The shop's reports: its bills, the cashiers' cash, the profit on what the tills sold, the salespersons, the VIP
// customers and the best sellers, as the server works them out from the till's sales and the shop's bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::retail {

/// The shop's reports as data, each registered under its class name. A report whose rows are the shop's bills shows a
/// till sale ("零售单") in the sale viewer and opens any other bill in its own program, as its description maps the
/// type.
const std::vector<ReportSpec>& RetailReports();

} // namespace pellora::retail
