#pragma once

#include "server/store/tenant_store.h"

#include <QDate>

namespace pellora::server::seed {

/// Gives a tenant a small garment and shoe chain to try the client with: a head office with its distribution
/// centres, two regions, shops, staff, styles in colours and sizes with their products, suppliers, customers and
/// prices, all in Chinese and dated relative to `today`. Every row goes down the same road as a client's writes. The
/// chain's users log in with `password`, as its administrator does.
///
/// The tenant must be as it was made. One that has data of its own, as after a first call, is refused with Error and
/// nothing changes; so is an empty password.
void AddSampleChain(TenantStore& store, const QString& tenant, const QString& password,
                    QDate today = QDate::currentDate());

} // namespace pellora::server::seed
