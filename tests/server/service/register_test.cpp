// The operator's register of tenants: what an approval makes, and what clearing a tenant takes away.

#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

class Register : public ServedTenants {};

TEST_P(Register, ATenantIsApprovedOnlyWithAPasswordForItsAdministrator)
{
    auto zero = Connect(m_a, kOperatorTenant);
    // The insert names no password, which is what the approval below trips over.
    Execute(*zero, "Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,customerNameFull,status) Values "
                   "('Neu','新店','李','新店服饰','U')");
    EXPECT_THROW(Execute(*zero, "Update TsrASPCustomers Set status='C' Where aspID='Neu'"), wire::RefusedError);
    // A refused approval leaves nothing half done: the status is still U and the store finds no
    // such tenant.
    EXPECT_EQ(Select(*zero, "select status from TsrASPCustomers where aspID='Neu'"), "U");
    EXPECT_FALSE(m_store->Find(u"Neu"));
}

TEST_P(Register, AClearedTenantsIdReachesNoneOfItsFormerInstallations)
{
    auto zero = Connect(m_a, kOperatorTenant);
    Execute(*zero, "exec SpClearAspData 'Other'");
    // The former installation can still connect as long as it names no tenant.
    EXPECT_TRUE(Connect(m_b, {})->IsOpen());

    // Another company registered under the same id is not the old one's.
    Execute(*zero, "Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,password,customerNameFull,status) "
                   "Values ('other','另一家','周','pw','另一家鞋业','U')");
    Execute(*zero, "Update TsrASPCustomers Set status='C' Where aspID='other'");
    // Found as "Other" though registered as "other", so the lookup ignores case; without this
    // tenant the refusals below would prove nothing.
    ASSERT_TRUE(m_store->Find(u"Other"));

    wire::Connection former;
    // The old number and secret still open a connection, but the welcome offers no tenant, not
    // even the one asked for.
    const wire::Welcome welcome =
        former.Open(Address(), {.clientNo = m_b.clientNo, .secret = m_b.secret, .tenant = "other"}, kAnswerLimit);
    EXPECT_TRUE(welcome.tenants.isEmpty());
    EXPECT_THROW(former.Call(wire::UseTenant{"other"}, kAnswerLimit), wire::RefusedError);
}

PELLORA_ON_BOTH_DATABASES(Register);

} // namespace
} // namespace pellora::server::testing
