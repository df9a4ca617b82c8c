#pragma once

#include "server/service/procedures.h"

namespace pellora::server {

/// A shop's daily closing: `SPrtChainsDaily` user, tenant, organisation, message number.
///
/// It lists the organisation's open retail returns, cashier's floats and hand-ins as rows `billID`, `billCode` (the
/// code under which the closing window opens the bill), `Code` (the bill's kind), `billNo`, `orgName`, `dateCreated`,
/// by date and number; with none it answers with no rows. The day is closed at the shop: the server records nothing.
/// It refuses another tenant, a user who is not the one whose login the connection recorded, and an organisation
/// that is not there or, for a user who is no administrator, lies outside the user's own organisation and its
/// subtree.
Table CloseDay(ProcedureCall& call);

} // namespace pellora::server
