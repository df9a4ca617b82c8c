#pragma once

#include "server/net/listener.h"
#include "server/service/procedures.h"
#include "server/store/tenant_store.h"

namespace pellora::server {

/// The product's tables as one tenant's statements may name them: the operator's tenant alone sees its register.
struct TenantSchemas {
    /// Every table, as the databases hold them.
    const Schema& full;
    /// The same less the tenant register, for every tenant but the operator's.
    const Schema& others;

    const Schema& For(QStringView tenant) const;
};

/// What each enrolled installation's connection may ask of the server: its tenants' rows, through the client's
/// dialect and the one road of writes, their versions, and the published program files.
class TenantService : public Service {
public:
    TenantService(TenantStore& tenants, TenantSchemas schemas, const Procedures& procedures);

    Admission Authenticate(const wire::Hello& hello, const Peer& peer) override;
    wire::Result Handle(Session& session, const wire::Request& request) override;

private:
    class Connection;

    TenantStore& m_tenants;
    TenantSchemas m_schemas;
    const Procedures& m_procedures;
};

/// The most bytes that one download asks for at a time.
inline constexpr qint32 kMostChunk = 1 << 20;

} // namespace pellora::server
