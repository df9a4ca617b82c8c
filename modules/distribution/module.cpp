// qxDistribution: the bills that move goods between the chain's own organisations, down the goods chain and back up
// the return chain, and the distribution reports. Each window is registered under its class name for as long as the
// package is loaded.

#include "modules/distribution/distribution_bills.h"
#include "modules/distribution/reports/distribution_reports.h"

namespace pellora::distribution {
namespace {

const DistributionBillRegistrations bills;
const ReportRegistrations reports{DistributionReports()};

} // namespace
} // namespace pellora::distribution
