/*
 * Builds a small, fixed set of books through client connections and condenses their state into one
 * text. SetUp() needs the harness's logged-in administrator first, then stores Acme's master data
 * as one batch and its sale bills as separate batches, each bill made by SaleBill(). The same keys
 * are then stored in a second tenant, so that a report which mixes tenants shows wrong figures.
 * Books() reads journals and deliveries back, for comparing the text taken before a call with the
 * text taken after it.
 */
#include "tests/server/reports/report_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// Has no source columns, so a delivery line must leave its source empty: Statements() would
// otherwise add an empty column name to the insert.
const PricedKind kDelivery{"TslDelivery", "TslDeliveryDetails", "deliveryID", "deliveryNo", "dateDelivered"};
// The empty entry is the source's number column. A returned line therefore names its delivery by
// deliveryID and sdItemNo alone.
const PricedKind kReturn{"TslRejects",   "TslRejectDetails", "rejectID", "rejectNo",
                         "dateRejected", "deliveryID",       {},         "sdItemNo"};

/// The statements that save a delivery or a return of the organisation's warehouse to the customer.
QStringList SaleBill(const QString& tenant, const PricedKind& kind, const QString& key, const QString& date,
                     const QString& organisation, const QString& warehouse, const QString& customer,
                     const std::vector<PricedLine>& lines, bool audited = true)
{
    // The three values are quoted here because Statements() inserts them as they stand, and their
    // order must follow the column list.
    return Statements(tenant, kind, key, date, "orgID,warehouseID,customerID",
                      QString("'%1','%2','%3'").arg(organisation, warehouse, customer), lines, audited);
}

} // namespace

void ReportBooks::SetUp()
{
    ReportHarness::SetUp();
    // A fatal assertion in the base leaves only the function it stands in, so without this check
    // the lines below could use an m_admin that was never connected.
    if (HasFatalFailure())
        return;
    // No LogIn() follows for this connection, unlike the two that the harness makes.
    m_nobody = Connect(m_a, "Acme");

    // Rows come before those that refer to them: types and warehouses before organisations, H
    // before S1 and R, R before S2, styles before products. E1 gives the clerk a shop, since the
    // harness has already stored that user with the employee key {E1}. S2 gets no warehouse of its
    // own, which is why its deliveries below leave from W0.
    Run(*m_admin,
        {
            "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TH}','Acme','H','总部级')",
            "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TR}','Acme','R','区域级')",
            "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TS}','Acme','S','门店级')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W0}','Acme','W0','总仓')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','W1','一店仓')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,orgTypeID,warehouseID) Values "
            "('{H}','Acme','H','总部','{TH}','{W0}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
            "('{S1}','Acme','S1','一店','{H}','{TS}','{W1}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID) Values "
            "('{R}','Acme','R','华南区','{H}','{TR}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID) Values "
            "('{S2}','Acme','S2','二店','{R}','{TS}')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','E1','店员甲','{S1}')",
            "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
            "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C2}','Acme','02','乙')",
            "Insert Into TbsUnits (UnitID,aspID,UnitNo,UnitName) Values ('{UJ}','Acme','01','件')",
            "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values ('{RED}','Acme','01','红')",
            "Insert Into TbsColors (colorID,aspID,colorNo,colorName) Values ('{BLU}','Acme','02','蓝')",
            "Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName) Values ('{M}','Acme','M','M')",
            "Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName) Values ('{L}','Acme','L','L')",
            "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
            "seasonID,costPrice) Values ('{ST1}','Acme','T100','衬衫','{K1}','{G1}','{B1}','{I1}','2023',1,'{SE1}',40)",
            "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
            "seasonID,costPrice) Values ('{ST2}','Acme','J200','夹克','{K2}','{G2}','{B2}','{I2}','2024',2,'{SE2}',150)",
            "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID) Values "
            "('{P1}','Acme','T100-01','衬衫红M','{ST1}','{RED}','{M}')",
            "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID) Values "
            "('{P2}','Acme','T100-02','衬衫红L','{ST1}','{RED}','{L}')",
            "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID) Values "
            "('{P3}','Acme','J200-01','夹克蓝M','{ST2}','{BLU}','{M}')",
        });

    // Sends one batch per bill, so a bill's header, lines and audit travel together but apart from
    // the other bills.
    const auto sale = [&](const PricedKind& kind, const QString& key, const QString& date, const QString& organisation,
                          const QString& warehouse, const QString& customer, const std::vector<PricedLine>& lines,
                          bool audited = true) {
        Run(*m_admin, SaleBill("Acme", kind, key, date, organisation, warehouse, customer, lines, audited));
    };
    // The line's values are product, quantity, price and tax rate; the discount left out stays at
    // 100.
    sale(kDelivery, "{SD0}", "2024-05-05", "{S2}", "{W0}", "{C2}", {{"{P3}", 1, 300, 10}});
    sale(kDelivery, "{SD1}", "2024-05-06", "{S1}", "{W1}", "{C1}", {{"{P1}", 2, 100}, {"{P3}", 1, 300, 10}});
    // The tax rate of 0 is written out only to reach the discount behind it: 3 x 50 at 80% makes
    // 120.
    sale(kDelivery, "{SD2}", "2024-05-07", "{S2}", "{W0}", "{C2}", {{"{P2}", 3, 50, 0, 80}});
    sale(kDelivery, "{SD3}", "2024-05-08", "{H}", "{W0}", "{C1}", {{"{P3}", 2, 300, 10}});
    // Must follow SD1, whose first line it draws on: "0001" is the line of 2 P1, of which 1 comes
    // back. The quantity is given as a positive number; the table of returns is what tells it from
    // a sale.
    sale(kReturn, "{SR1}", "2024-05-08", "{S1}", "{W1}", "{C1}", {{"{P1}", 1, 100, 0, 100, "{SD1}", "0001"}});
    sale(kDelivery, "{SD5}", "2024-05-09", "{S1}", "{W1}", "{C1}", {{"{P2}", 1, 50}});
    // Without the audit no statement sets the status to 'C'. Its day and shop match those of SR1,
    // so a report that fails to leave out open bills would show 500 too much there.
    sale(kDelivery, "{SD4}", "2024-05-08", "{S1}", "{W1}", "{C2}", {{"{P1}", 5, 100}}, false);

    // Goes through m_b, not the m_a of Acme's connections, and closes when SetUp() ends, as no
    // test needs it later.
    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{S1}','Other','S1','一店')",
                 "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                 "('{C1}','Other','01','甲')",
                 "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                 "('{W1}','Other','W1','一店仓')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    // 9 x 100 on a day amid Acme's own bills: filtering by date or by key cannot hide these 900,
    // only filtering by tenant can.
    Run(*other, SaleBill("Other", kDelivery, "{SD1}", "2024-05-07", "{S1}", "{W1}", "{C1}", {{"{P1}", 9, 100}}));
}

QString ReportBooks::Books()
{
    // Counts reveal added or removed rows, and the sums reveal changed amounts. The deliveries are
    // listed one by one in key order, so that equal books give equal text.
    return Select(*m_admin, "select count(*), sum(qty), sum(cost) from TstStockJournal") + " / " +
           Select(*m_admin, "select count(*), sum(amountBilled) from TacPartnerJournal") + " / " +
           Select(*m_admin, "select deliveryID, status, amountBilled from TslDelivery order by deliveryID") + " / " +
           Select(*m_admin, "select count(*) from TslDeliveryDetails");
}

} // namespace pellora::server::testing
