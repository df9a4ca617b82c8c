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

/// The password that a command sets: PELLORA_PASSWORD when it is set, or else a new one, which the command prints
/// once, by Announce(), when it has stored it: a password of a write that failed would mislead.
class NewPassword {
public:
    /// `whose` names the user in the announcement.
    explicit NewPassword(QString whose);

    const QString& Text() const { return m_text; }
    /// Prints a generated password; one given in PELLORA_PASSWORD is the operator's own and is not shown.
    void Announce() const;

private:
    QString m_whose;
    QString m_text;
    bool m_generated = false;
};

} // namespace pellora::server::admin
