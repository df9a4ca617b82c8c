// The figures that the server keeps, which a client may set only before they follow from the bills.

#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

class ClientRules : public ServedTenants {};

TEST_P(ClientRules, OpeningBalancesAndTheClosedPeriodAreSetOnlyWhileTheyMayBe)
{
    auto acme = Connect(m_a, "Acme");
    const QString customer = "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief,depositSL) "
                             "Values (newid(),'Acme','%1','客户',%2)";
    // While isEnabled is not yet set, an opening balance can be given with the insert and changed
    // afterwards, here from 1000 to 1200.
    Execute(*acme, customer.arg("0001", "1000"));
    Execute(*acme, "Update TslCustomers Set depositSL=1200 Where customerNo='0001'");
    // The closed period is refused even at this stage, unlike the opening balance.
    EXPECT_THROW(Execute(*acme, "Update TssConfiguration Set ClosingYear=1, ClosingMonth=1"), wire::RefusedError);

    // From here on a changed depositSL is refused, as is a new customer with one other than zero;
    // a new customer with 0 still passes.
    Execute(*acme, "Update TssConfiguration Set isEnabled=1");
    EXPECT_THROW(Execute(*acme, "Update TslCustomers Set depositSL=5 Where customerNo='0001'"), wire::RefusedError);
    EXPECT_THROW(Execute(*acme, customer.arg("0002", "100")), wire::RefusedError);
    Execute(*acme, customer.arg("0003", "0"));
    // Naming depositSL does no harm when the value equals the stored 1200, so the new name is
    // taken along with it.
    Execute(*acme, "Update TslCustomers Set customerNameBrief='老客户', depositSL=1200 Where customerNo='0001'");
    EXPECT_EQ(Select(*acme, "select customerNo, customerNameBrief, depositSL from TslCustomers order by customerNo"),
              "0001|老客户|1200; 0003|客户|0");
}

TEST_P(ClientRules, AStockRowTakesItsCostWhenItIsMadeAndNeverFromAClientAgain)
{
    auto acme = Connect(m_a, "Acme");
    // The statement that stores a product's stock limits in a warehouse: it makes the row the first time.
    const QString limits =
        "if exists(select * from TstInventory where warehouseID='{W1}' and ProductID='{P1}') "
        "update TstInventory set minQty=%1,maxQty=%2 where warehouseID='{W1}' and ProductID='{P1}' "
        "else insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice) "
        "values('{I1}','Acme','{W1}','{P1}',%1,%2,'{U1}',%3)";
    Execute(*acme, limits.arg("5", "50", "120.5"));
    // The first call found no row and inserted 120.5; this one takes the update branch, so its 99,
    // which stands only in the insert branch, is not stored.
    Execute(*acme, limits.arg("8", "80", "99"));
    Execute(*acme, "Update TstInventory Set minQty=9, stockPrice=120.5 Where InventoryID='{I1}'");

    EXPECT_THROW(Execute(*acme, "Update TstInventory Set stockPrice=1 Where InventoryID='{I1}'"), wire::RefusedError);
    EXPECT_THROW(Execute(*acme, "Update TstInventory Set maxQty=90, stockPrice=stockPrice*2"), wire::RefusedError);
    // 80 rather than 90 shows that a refused price takes the rest of its statement down with it.
    EXPECT_EQ(Select(*acme, "select minQty, maxQty, stockPrice from TstInventory"), "9|80|120.5");
}

PELLORA_ON_BOTH_DATABASES(ClientRules);

} // namespace
} // namespace pellora::server::testing
