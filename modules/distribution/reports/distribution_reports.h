#pragma once

// The distribution reports: the requests, plans and deliveries between the chain's own organisations, how far the
// plans are delivered, the goods still under way, and the return chain's requests and deliveries, as the server works
// them out from the bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::distribution {

/// The distribution reports, each registered under its class name.
const std::vector<ReportSpec>& DistributionReports();

} // namespace pellora::distribution
