// What the sale reports do not use, read straight from a report of the books of report_books.h: the warehouses of a
// scope, a column's own values, and the tenant that an analysis names.

#include "server/reports/report.h"
#include "server/service/product.h"
#include "tests/server/reports/report_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

class ReportFilters : public ReportBooks {
protected:
    /// The warehouses that a scope chooses, by number, as the administrator of Acme sees them.
    QString Warehouses(const QString& type, const QString& chosen, const QString& tenant = "Acme",
                       const std::vector<reports::Column>& columns = {reports::Text("warehouseNo", "w.warehouseNo")})
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        Writer writer(*database, Product::Get().Schemas().others, "Acme");
        ProcedureCall call{writer, *m_store, {tenant, type, chosen, "0000"}, Value("{U-ADMIN}")};
        reports::Report report(call, "SPanWarehouses", "@aspID,@warehouseType,@orgWarehouseID,@messageNo");
        report.WarehouseScope("w.warehouseID");
        return Rows(report.Select(columns, "FROM TstWarehouses w", "", "w.warehouseNo"));
    }
};

TEST_P(ReportFilters, AWarehouseScopeIsOneWarehouseAnOrganisationsOwnOrItsSubtrees)
{
    // Beside its own W1, S1 may use W2; the region's shop S2 may use W3. The head office owns W0.
    m_admin->Call<wire::Done>(
        wire::Batch{{"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                     "('{W2}','Acme','W2','借用仓')",
                     "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                     "('{W3}','Acme','W3','二店仓')",
                     "Insert Into TstWarehouseOrgs (warehouseOrgID,aspID,WareHouseID,OrgID) Values "
                     "('{WO1}','Acme','{W2}','{S1}')",
                     "Insert Into TstWarehouseOrgs (warehouseOrgID,aspID,WareHouseID,OrgID) Values "
                     "('{WO2}','Acme','{W3}','{S2}')"}},
        10s);
    struct Case {
        QString type, chosen, warehouses;
    };
    for (const Case& c : {
             Case{"0", "{W1}", "W1"},
             Case{"0", "{W1},{W3}", "W1; W3"},
             Case{"当前仓库", "{W0}", "W0"},
             Case{"1", "{S1}", "W1; W2"},
             Case{"1", "{H}", "W0"},
             Case{"1", "{R}", ""},
             Case{"2", "{R}", "W3"},
             Case{"下属仓库", "{H}", "W0; W1; W2; W3"},
             Case{"2", "", "W0; W1; W2; W3"},
         })
        EXPECT_EQ(Warehouses(c.type, c.chosen), c.warehouses) << c.type.toStdString() << " " << c.chosen.toStdString();

    // A column's own values are bound ahead of the conditions'.
    EXPECT_EQ(Warehouses("0", "{W1},{W3}", "Acme",
                         {reports::Text("warehouseNo", "w.warehouseNo"),
                          reports::Whole("isW1", "CASE WHEN w.warehouseNo = ? THEN 1 ELSE 0 END", {"W1"})}),
              "W1|1; W3|0");
    EXPECT_THROW(Warehouses("3", "{H}"), Error);
    try {
        Warehouses("0", "{W1}", "Other");
        ADD_FAILURE() << "another tenant was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "报表 SPanWarehouses 只能查询当前连接的公司");
    }
}

PELLORA_ON_BOTH_DATABASES(ReportFilters);

} // namespace
} // namespace pellora::server::testing
