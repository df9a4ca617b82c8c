#include "tests/server/reports/report_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

/// A bill's line: its product, quantity and price, tax rate and discount, and the delivery line it returns.
struct Line {
    QString product;
    int qty;
    int price;
    int taxRate = 0;
    int discount = 100;
    QString delivery = {};
    QString deliveryItem = {};
};

/// The statements that save a delivery ("TslDelivery") or a return ("TslRejects"), as a bill file replays them.
QStringList SaleBill(const QString& tenant, bool delivery, const QString& key, const QString& number,
                     const QString& date, const QString& organisation, const QString& warehouse,
                     const QString& customer, const std::vector<Line>& lines)
{
    const QString header = delivery ? "TslDelivery" : "TslRejects";
    const QString keyColumn = delivery ? "deliveryID" : "rejectID";
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3,%4,orgID,warehouseID,customerID) Values "
                              "('%5','%6','%7','%8','%9','%10','%11')")
                          .arg(header, keyColumn, delivery ? "deliveryNo" : "rejectNo",
                               delivery ? "dateDelivered" : "dateRejected", key, tenant, number, date, organisation)
                          .arg(warehouse, customer)};
    int item = 0;
    for (const Line& line : lines) {
        QString columns = keyColumn + ",itemNo,productID,unitID,qty,unitPrice,taxRate,discount";
        QString values = QString("'%1','%2','%3','{UJ}',%4,%5,%6,%7")
                             .arg(key)
                             .arg(++item, 4, 10, QChar('0'))
                             .arg(line.product)
                             .arg(line.qty)
                             .arg(line.price)
                             .arg(line.taxRate)
                             .arg(line.discount);
        if (!line.delivery.isEmpty()) {
            columns += ",deliveryID,sdItemNo";
            values += QString(",'%1','%2'").arg(line.delivery, line.deliveryItem);
        }
        batch << QString("Insert Into %1 (%2) Values (%3)")
                     .arg(delivery ? "TslDeliveryDetails" : "TslRejectDetails", columns, values);
    }
    batch << QString("Update %1 Set status='C' Where %2='%3'").arg(header, keyColumn, key);
    return batch;
}

} // namespace

void ReportBooks::SetUp()
{
    ReportHarness::SetUp();
    if (HasFatalFailure())
        return;
    m_nobody = Connect(m_a, "Acme");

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

    const auto sale = [&](bool delivery, const QString& key, const QString& date, const QString& organisation,
                          const QString& warehouse, const QString& customer, const std::vector<Line>& lines) {
        const QString number = QString(key).remove('{').remove('}').insert(2, '-');
        Run(*m_admin, SaleBill("Acme", delivery, key, number, date, organisation, warehouse, customer, lines));
    };
    sale(true, "{SD0}", "2024-05-05", "{S2}", "{W0}", "{C2}", {{"{P3}", 1, 300, 10}});
    sale(true, "{SD1}", "2024-05-06", "{S1}", "{W1}", "{C1}", {{"{P1}", 2, 100}, {"{P3}", 1, 300, 10}});
    sale(true, "{SD2}", "2024-05-07", "{S2}", "{W0}", "{C2}", {{"{P2}", 3, 50, 0, 80}});
    sale(true, "{SD3}", "2024-05-08", "{H}", "{W0}", "{C1}", {{"{P3}", 2, 300, 10}});
    sale(false, "{SR1}", "2024-05-08", "{S1}", "{W1}", "{C1}", {{"{P1}", 1, 100, 0, 100, "{SD1}", "0001"}});
    sale(true, "{SD5}", "2024-05-09", "{S1}", "{W1}", "{C1}", {{"{P2}", 1, 50}});
    QStringList open =
        SaleBill("Acme", true, "{SD4}", "SD-4", "2024-05-08", "{S1}", "{W1}", "{C2}", {{"{P1}", 5, 100}});
    open.removeLast();
    Run(*m_admin, open);

    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{S1}','Other','S1','一店')",
                 "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                 "('{C1}','Other','01','甲')",
                 "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                 "('{W1}','Other','W1','一店仓')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    Run(*other, SaleBill("Other", true, "{SD1}", "SD-1", "2024-05-07", "{S1}", "{W1}", "{C1}", {{"{P1}", 9, 100}}));
}

QString ReportBooks::Books()
{
    return Select(*m_admin, "select count(*), sum(qty), sum(cost) from TstStockJournal") + " / " +
           Select(*m_admin, "select count(*), sum(amountBilled) from TacPartnerJournal") + " / " +
           Select(*m_admin, "select deliveryID, status, amountBilled from TslDelivery order by deliveryID") + " / " +
           Select(*m_admin, "select count(*) from TslDeliveryDetails");
}

} // namespace pellora::server::testing
