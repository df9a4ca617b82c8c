// The analyses on the sample chain, as its administrator sees it over all its days: each answers with rows whose first
// field is never empty and whose fields the column dictionary titles, and the in/out closing is the stock.

#include "server/store/tables/tables.h"
#include "tests/server/reports/report_harness.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

struct Call {
    const char* procedure;
    const char* arguments;
};

// As the windows call them, with every condition left empty but the scope, the period kind and the grouping.
const Call kCalls[] = {
    {"SPstInOutQuery", "'Acme','2','','','','','','','','','','','','','','warehouseNo,warehouseName','0000'"},
    {"SPanStockAnalysis",
     "'Acme','2','','','','','','','','','','','','styleID,sizeID,colorID,styleNo,styleName,year,seasonName,"
     "clothCode,className,groupName,warehouseName','0000'"},
    {"SPanSaleAnalysis", "'Acme','','','','','','','','','','','','','','','','','2','1','1','0000'"},
    {"SPstInventroyDistribute",
     "'Acme','2','','','','','','','','','','','','','year,seasonName,groupID,styleNo,purchasePrice,productName,"
     "sizeID,ColorName,warehouseName','0000'"},
    {"SPstPrSlQuery", "'Acme','','','0','','','','','','','','','','','styleNo,styleName','0000'"},
};

class AnalysisSampleChain : public SampleChainHarness {
protected:
    void SetUp() override
    {
        SampleChainHarness::SetUp();
        if (HasFatalFailure())
            return;
        LogIn(tables::kAdministrator);
    }

    Table Report(const Call& call)
    {
        return m_connection->Call<wire::Rows>(wire::Query{QString(call.procedure) + " " + call.arguments}, 60s).table;
    }
};

TEST_P(AnalysisSampleChain, EveryAnalysisHasRowsWhoseFirstFieldIsNeverEmptyAndEveryFieldACaption)
{
    const QSet<QString> captioned = Captioned();
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.procedure);
        const Table rows = Report(call);
        EXPECT_GT(rows.RowCount(), 0);
        for (int row = 0; row < rows.RowCount(); ++row)
            ASSERT_FALSE(rows.At(row, 0).Text().isEmpty()) << row;
        const bool sales = QString(call.procedure) == "SPanSaleAnalysis";
        for (int field = 0; field < rows.Fields().size(); ++field) {
            const QString& name = rows.Fields()[field].name;
            // The sale analysis names its periods by their captions, and the purchases against sales their
            // organisations' columns "O" + the number, which the window titles by the organisation.
            const bool period = sales && field >= 2 && field < rows.Fields().size() - 3;
            const bool organisation = QString(call.procedure) == "SPstPrSlQuery" && name.startsWith('O');
            EXPECT_TRUE(period || organisation || captioned.contains(name.toLower())) << name.toStdString();
        }
    }
}

TEST_P(AnalysisSampleChain, TheInOutClosingOfEachWarehouseIsItsStock)
{
    const Table rows = Report(kCalls[0]);
    QStringList closing;
    for (int row = 0; row < rows.RowCount(); ++row) {
        // Every entry of every kind of bill of the chain counts in one column of what came in or went out.
        EXPECT_EQ(rows.At(row, "qtyInTotal").Int() - rows.At(row, "qtyOutTotal").Int(), rows.At(row, "qtyEnd").Int())
            << rows.At(row, "warehouseNo").Text().toStdString();
        if (rows.At(row, "qtyEnd").Int() != 0)
            closing << rows.At(row, "warehouseNo").Text() + "|" + rows.At(row, "qtyEnd").Text();
    }
    const QString stock =
        Select(*m_connection, "select w.warehouseNo, sum(v.qty) from TstInventory v join TstWarehouses w on "
                              "w.warehouseID = v.warehouseID group by w.warehouseNo having sum(v.qty) <> 0 "
                              "order by w.warehouseNo");
    EXPECT_EQ(closing.join("; "), stock);
}

PELLORA_ON_BOTH_DATABASES(AnalysisSampleChain);

} // namespace
} // namespace pellora::server::testing
