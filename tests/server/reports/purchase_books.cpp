/*
 * Fills the tenant "Acme" with a small set of purchase orders, receipts, a return and a payment
 * whose figures the purchase report tests expect literally, so changing a quantity, price or date
 * here changes those expectations. SetUp builds on the books of its base, adds suppliers, classes
 * and a buyer, and then saves each bill through Bill, which hands the columns common to purchase
 * bills to Statements. Orders come first, then the receipts that name their lines, then the return
 * that names a receipt. Finally a second tenant gets a receipt under the same keys, so that a
 * report mixing tenants would show wrong sums.
 */
#include "tests/server/reports/purchase_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

const PricedKind kOrder{"TprOrders", "TprOrderDetails", "prOrderID", "prOrderNo", "dateOrdered"};
// Beyond the five names an order has, a receipt names the columns that point to its source line.
// The last two values of a priced line fill them, as in "{PO1}", "0001".
const PricedKind kReceipt{"TprReceival",  "TprReceivalDetails", "receivalID", "receivalNo",
                          "receivalDate", "prOrderID",          "prOrderNo",  "poItemNo"};
// A return points to a receipt, not to an order, so what goes back does not reopen the order line.
const PricedKind kReturn{"TprRejects",   "TprRejectDetails", "rejectID",   "rejectNo",
                         "dateRejected", "receivalID",       "receivalNo", "paItemNo"};

/// A header's further columns, each name and value led by a comma: {",warehouseID", ",'{W0}'"}.
struct More {
    // Names and values must match in number and order, because Bill appends each text to its own
    // half of the header. An empty pair adds nothing.
    QString columns;
    QString values;
};

/// The statements that save a purchase bill of the organisation from the supplier.
QStringList Bill(const QString& tenant, const PricedKind& kind, const QString& key, const QString& date,
                 const QString& organisation, const QString& supplier, const More& more,
                 const std::vector<PricedLine>& lines, bool audited = true)
{
    // With w0 the header's columns become orgID,supplierID,warehouseID and its values
    // '{H}','{V1}','{W0}'. The further values are appended after arg has run, so a percent sign in
    // them is not taken for a placeholder.
    return Statements(tenant, kind, key, date, "orgID,supplierID" + more.columns,
                      QString("'%1','%2'").arg(organisation, supplier) + more.values, lines, audited);
}

} // namespace

void PurchaseBooks::SetUp()
{
    ReportBooks::SetUp();
    // A failed ASSERT in the base's SetUp leaves only that function. Without this check the
    // statements below would run on a connection that may not be there.
    if (HasFatalFailure())
        return;
    Run(*m_admin,
        {
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values ('{V1}','Acme','01','甲厂')",
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values ('{V2}','Acme','02','乙厂')",
            "Insert Into TbsClasses (classID,aspID,classNo,className) Values ('{K1}','Acme','K1','上衣')",
            "Insert Into TbsClasses (classID,aspID,classNo,className) Values ('{K2}','Acme','K2','外套')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E2}','Acme','E2','采购乙','{H}')",
        });

    const auto bill = [&](const PricedKind& kind, const QString& key, const QString& date, const QString& organisation,
                          const QString& supplier, const More& more, const std::vector<PricedLine>& lines,
                          bool audited = true) {
        Run(*m_admin, Bill("Acme", kind, key, date, organisation, supplier, more, lines, audited));
    };
    const auto order = [&](const QString& key, const QString& date, const QString& organisation,
                           const QString& supplier, const QString& buyer, const QString& due,
                           const std::vector<PricedLine>& lines, bool audited = true) {
        // The buyer goes into operator and the due day into requiredDate, the two columns an order
        // has beyond the other bills.
        bill(kOrder, key, date, organisation, supplier,
             {",operator,requiredDate", QString(",'%1','%2'").arg(buyer, due)}, lines, audited);
    };
    // A line gives product, quantity, price and then tax in percent: 10 x 40 = 400 and 5 x 150 =
    // 750 plus 10% = 825, together 1225.
    order("{PO1}", "2024-05-01", "{H}", "{V1}", "{E2}", "2024-05-10", {{"{P1}", 10, 40}, {"{P3}", 5, 150, 10}});
    order("{PO2}", "2024-05-02", "{S1}", "{V2}", "{E1}", "2024-05-20", {{"{P2}", 4, 45}});
    // Left open by the final false: the browse report still lists it with 40, while the execution
    // report leaves it out.
    order("{PO3}", "2024-05-03", "{H}", "{V2}", "{E2}", "2024-05-20", {{"{P1}", 1, 40}}, false);
    order("{PO4}", "2024-05-04", "{S1}", "{V2}", "{E1}", "2024-05-08", {{"{P3}", 2, 150}});
    order("{PO5}", "2024-05-05", "{H}", "{V1}", "{E2}", "2024-05-06", {{"{P2}", 2, 45}});

    const More w0{",warehouseID", ",'{W0}'"};
    const More w1{",warehouseID", ",'{W1}'"};
    // The item numbers count the order's lines from "0001" in the order they were saved, so P3,
    // the second line of PO-1, is "0002".
    bill(kReceipt, "{PA1}", "2024-05-06", "{H}", "{V1}", w0,
         {{"{P1}", 10, 40, 0, 100, "{PO1}", "0001"}, {"{P3}", 2, 150, 10, 100, "{PO1}", "0002"}});
    // The fifth value is the discount as the percentage still paid: 4 x 45 at 90 gives 162. The
    // second line names no order, so it adds to what was bought without fulfilling any order line.
    bill(kReceipt, "{PA2}", "2024-05-07", "{S1}", "{V2}", w1,
         {{"{P2}", 4, 45, 0, 90, "{PO2}", "0001"}, {"{P1}", 3, 42}});
    bill(kReceipt, "{PA3}", "2024-05-08", "{H}", "{V1}", w0,
         {{"{P1}", 5, 44}, {"{P2}", 1, 45, 0, 100, "{PO5}", "0001"}});
    bill(kReturn, "{PR1}", "2024-05-08", "{H}", "{V1}", w0, {{"{P1}", 2, 40, 0, 100, "{PA1}", "0001"}});
    bill(kReceipt, "{PA4}", "2024-05-08", "{S1}", "{V1}", w1, {{"{P2}", 2, 50}}, false);
    // The rest of PO-5 is not wanted any more.
    Run(*m_admin, {"Update TprOrders Set status='M' Where prOrderID='{PO5}'"});
    Run(*m_admin, {"Insert Into TacPaying (payingID,aspID,payingNo,datePaid,orgID,supplierID,amountPaying,remark) "
                   "Values ('{AP1}','Acme','AP-1','2024-05-07','{H}','{V1}',100,'预付货款')"});

    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values "
                 "('{V1}','Other','01','甲厂')"});
    // Same keys as in Acme: counted by mistake, its 9 x 40 = 360 would raise V1 from 885 to 1245
    // before tax.
    Run(*other, Bill("Other", kReceipt, "{PA1}", "2024-05-06", "{S1}", "{V1}", w1, {{"{P1}", 9, 40}}));
}

} // namespace pellora::server::testing
