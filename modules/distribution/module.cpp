// qxDistribution: the bills that move goods between the chain's own organisations, down the goods chain and back up
// the return chain. Each window is registered under its class name for as long as the package is loaded.

#include "modules/distribution/distribution_bills.h"

namespace pellora::distribution {
namespace {

const DistributionBillRegistrations bills;

} // namespace
} // namespace pellora::distribution
