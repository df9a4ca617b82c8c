#include "tests/server/reports/purchase_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

/// A line of a purchase bill: its product, quantity, price, tax rate and discount, and the line of the bill it draws
/// on ("{PO1}", "0001").
struct Line {
    QString product;
    int qty;
    int price;
    int taxRate = 0;
    int discount = 100;
    QString source = {};
    QString sourceItem = {};
};

/// How each purchase bill is stored: its tables and columns, and the columns that name a line's source.
struct Kind {
    QString header;
    QString lines;
    QString key;
    QString number;
    QString date;
    QString sourceKey = {};
    QString sourceNumber = {};
    QString sourceItem = {};
};

const Kind kOrder{"TprOrders", "TprOrderDetails", "prOrderID", "prOrderNo", "dateOrdered"};
const Kind kReceipt{"TprReceival",  "TprReceivalDetails", "receivalID", "receivalNo",
                    "receivalDate", "prOrderID",          "prOrderNo",  "poItemNo"};
const Kind kReturn{"TprRejects",   "TprRejectDetails", "rejectID",   "rejectNo",
                   "dateRejected", "receivalID",       "receivalNo", "paItemNo"};

/// The bill's number, as the key without its braces, with a dash: "{PO1}" is "PO-1".
QString NumberOf(const QString& key)
{
    return QString(key).remove('{').remove('}').insert(2, '-');
}

/// A header's further columns, each name and value led by a comma: {",warehouseID", ",'{W0}'"}.
struct More {
    QString columns;
    QString values;
};

/// The statements that save a bill as a bill file replays them; an audited one is then stored "C".
QStringList Bill(const QString& tenant, const Kind& kind, const QString& key, const QString& date,
                 const QString& organisation, const QString& supplier, const More& more, const std::vector<Line>& lines,
                 bool audited = true)
{
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3,%4,orgID,supplierID%5) Values "
                              "('%6','%7','%8','%9','%10','%11'%12)")
                          .arg(kind.header, kind.key, kind.number, kind.date, more.columns)
                          .arg(key, tenant, NumberOf(key), date, organisation, supplier, more.values)};
    int item = 0;
    for (const Line& line : lines) {
        QString columns = kind.key + ",itemNo,productID,unitID,qty,unitPrice,taxRate,discount";
        QString values = QString("'%1','%2','%3','{UJ}',%4,%5,%6,%7")
                             .arg(key)
                             .arg(++item, 4, 10, QChar('0'))
                             .arg(line.product)
                             .arg(line.qty)
                             .arg(line.price)
                             .arg(line.taxRate)
                             .arg(line.discount);
        if (!line.source.isEmpty()) {
            columns += "," + kind.sourceKey + "," + kind.sourceNumber + "," + kind.sourceItem;
            values += QString(",'%1','%2','%3'").arg(line.source, NumberOf(line.source), line.sourceItem);
        }
        batch << QString("Insert Into %1 (%2) Values (%3)").arg(kind.lines, columns, values);
    }
    if (audited)
        batch << QString("Update %1 Set status='C' Where %2='%3'").arg(kind.header, kind.key, key);
    return batch;
}

} // namespace

void PurchaseBooks::SetUp()
{
    ReportBooks::SetUp();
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

    const auto bill = [&](const Kind& kind, const QString& key, const QString& date, const QString& organisation,
                          const QString& supplier, const More& more, const std::vector<Line>& lines,
                          bool audited = true) {
        Run(*m_admin, Bill("Acme", kind, key, date, organisation, supplier, more, lines, audited));
    };
    const auto order = [&](const QString& key, const QString& date, const QString& organisation,
                           const QString& supplier, const QString& buyer, const QString& due,
                           const std::vector<Line>& lines, bool audited = true) {
        bill(kOrder, key, date, organisation, supplier,
             {",operator,requiredDate", QString(",'%1','%2'").arg(buyer, due)}, lines, audited);
    };
    order("{PO1}", "2024-05-01", "{H}", "{V1}", "{E2}", "2024-05-10", {{"{P1}", 10, 40}, {"{P3}", 5, 150, 10}});
    order("{PO2}", "2024-05-02", "{S1}", "{V2}", "{E1}", "2024-05-20", {{"{P2}", 4, 45}});
    order("{PO3}", "2024-05-03", "{H}", "{V2}", "{E2}", "2024-05-20", {{"{P1}", 1, 40}}, false);
    order("{PO4}", "2024-05-04", "{S1}", "{V2}", "{E1}", "2024-05-08", {{"{P3}", 2, 150}});
    order("{PO5}", "2024-05-05", "{H}", "{V1}", "{E2}", "2024-05-06", {{"{P2}", 2, 45}});

    const More w0{",warehouseID", ",'{W0}'"};
    const More w1{",warehouseID", ",'{W1}'"};
    bill(kReceipt, "{PA1}", "2024-05-06", "{H}", "{V1}", w0,
         {{"{P1}", 10, 40, 0, 100, "{PO1}", "0001"}, {"{P3}", 2, 150, 10, 100, "{PO1}", "0002"}});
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
    Run(*other, Bill("Other", kReceipt, "{PA1}", "2024-05-06", "{S1}", "{V1}", w1, {{"{P1}", 9, 40}}));
}

} // namespace pellora::server::testing
