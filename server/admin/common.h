#pragma once

#include "server/service/product.h"
#include "server/service/server_folder.h"

#include <functional>

namespace pellora::server::admin {

/// Runs a command's body: its exit code, or 1 with the reason on one line of the standard error.
int RunCommand(const std::function<void()>& body);

/// One line on the standard output, at once.
void Say(const QString& line);

/// The tenants' store of a data folder that `init` has made.
std::unique_ptr<TenantStore> OpenStore(const ServerFolder& folder);

/// The tenant's id as it was created. Throws Error when there is no such tenant.
QString ExistingTenant(TenantStore& store, const QString& tenant);

/// The password that a command sets: PELLORA_PASSWORD when it is set, or else a new one, which is printed once.
QString NewPassword(const QString& whose);

} // namespace pellora::server::admin
