// The product's own rows as a newer or older server brings them into the tenants' databases, seen through the
// clients' refresh by versions.

#include "tests/server/service/served_tenants.h"

#include "server/store/tables/catalog/catalog.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

/// A program code that the product's catalog does not have.
QString NewProgram()
{
    const tables::Catalog catalog = tables::ProductCatalog();
    for (int number = 99; number > 0; --number) {
        QString code = "J" + QString::number(number).rightJustified(2, u'0');
        if (std::ranges::none_of(catalog.programs, [&](const tables::CatalogProgram& p) { return p.code == code; }))
            return code;
    }
    return {};
}

/// A client's copy of a cached global table, as its refresh keeps it: the rows between the versions it holds and the
/// server's, then the deletions.
class CachedCopy {
public:
    CachedCopy(QString table, QString key, QString column)
        : m_table(std::move(table)), m_key(std::move(key)), m_column(std::move(column))
    {
    }

    /// Refreshes the copy, and returns how many rows and deletions it took.
    std::pair<int, int> Refresh(wire::Connection& connection, const QString& tenant)
    {
        const QString list = connection.Call<wire::Versions>(wire::GetVersion{}, kAnswerLimit).list;
        const QString entry = list.section(m_table + "=", 1).section(u';', 0, 0);
        const qint64 rows = entry.section(u',', 0, 0).toLongLong();
        const qint64 deletes = entry.section(u',', 1, 1).toLongLong();
        // The global tables are read without a tenant; their deletions are logged under the tenant's id.
        const Table changed = Query(connection, QString("Select %1, %2 From %3 Where Version>'%4' And Version<='%5'")
                                                    .arg(m_key, m_column, m_table)
                                                    .arg(m_rows)
                                                    .arg(rows));
        for (int row = 0; row < changed.RowCount(); ++row)
            m_copy[changed.At(row, 0).Text()] = changed.At(row, 1).Text();
        const Table deleted = Query(connection, QString("Select KeyValue From TscDeleted Where Version>'%1' And "
                                                        "Version<='%2' And AspID='%3' And TableName='%4'")
                                                    .arg(m_deletes)
                                                    .arg(deletes)
                                                    .arg(tenant, m_table));
        for (int row = 0; row < deleted.RowCount(); ++row)
            m_copy.erase(deleted.At(row, 0).Text());
        m_rows = rows;
        m_deletes = deletes;
        return {changed.RowCount(), deleted.RowCount()};
    }

    /// Whether the copy holds what the server's table holds.
    bool Matches(wire::Connection& connection) const
    {
        const Table all = Query(connection, QString("Select %1, %2 From %3").arg(m_key, m_column, m_table));
        std::map<QString, QString> rows;
        for (int row = 0; row < all.RowCount(); ++row)
            rows[all.At(row, 0).Text()] = all.At(row, 1).Text();
        return rows == m_copy;
    }

    const std::map<QString, QString>& Rows() const { return m_copy; }

private:
    static Table Query(wire::Connection& connection, const QString& statement)
    {
        return connection.Call<wire::Rows>(wire::Query{statement}, kAnswerLimit).table;
    }

    QString m_table;
    QString m_key;
    QString m_column;
    qint64 m_rows = 0;
    qint64 m_deletes = 0;
    std::map<QString, QString> m_copy;
};

class ProductRowsServed : public ServedTenants {
protected:
    /// A store of the server's data folder that keeps `rows` as the product's own: a server of another release.
    std::unique_ptr<TenantStore> StoreKeeping(tables::ProductRows rows) const
    {
        const Product& product = Product::Get();
        return std::make_unique<TenantStore>(m_folder->DatabaseLocation(), product.FullSchema(), product.Migrations(),
                                             m_folder->DatabasePrefix(),
                                             KeepProductRows(product.FullSchema(), std::move(rows)));
    }

    /// This release's rows, with a program that a later release adds and the caption of "remark" that it words anew.
    static tables::ProductRows Later()
    {
        tables::ProductRows later = Product::Get().OwnRows();
        tables::Catalog catalog = tables::ProductCatalog();
        catalog.programs.push_back(
            tables::Form(NewProgram(), "库存分布", "SPanStockDistribution", tables::kTableFunctions));
        std::erase_if(later.rows,
                      [](const tables::TableRow& row) { return tables::CatalogTables().contains(row.table); });
        std::ranges::move(tables::CatalogRows(catalog), std::back_inserter(later.rows));
        for (tables::TableRow& row : later.rows)
            if (row.Get(u"columnName") == Value("remark"))
                row.values[1].value = "说明";
        return later;
    }
};

TEST_P(ProductRowsServed, EveryTenantOfAServerStartedWithAnotherReleaseTakesItsRowsAndTheClientsRefreshFindsThem)
{
    const QStringList tenants = {kOperatorTenant, "Acme"};
    std::map<QString, std::vector<CachedCopy>> copies;
    for (const QString& tenant : tenants) {
        copies[tenant] = {{"TscPrograms", "programName", "programDsc"},
                          {"TscProgramFunctions", "programFunctionID", "functionName"},
                          {"TddColumns", "columnName", "dscCn"}};
        auto client = Connect(m_a, tenant);
        for (CachedCopy& copy : copies[tenant])
            copy.Refresh(*client, tenant);
        EXPECT_EQ(copies[tenant][2].Rows().at("remark"), "备注");
    }

    Restart(StoreKeeping(Later()));
    for (const QString& tenant : tenants) {
        auto client = Connect(m_a, tenant);
        std::vector<CachedCopy>& held = copies[tenant];
        EXPECT_EQ(held[0].Refresh(*client, tenant), std::pair(1, 0)) << tenant.toStdString();
        EXPECT_EQ(held[1].Refresh(*client, tenant), std::pair(7, 0)) << tenant.toStdString();
        EXPECT_EQ(held[2].Refresh(*client, tenant), std::pair(1, 0)) << tenant.toStdString();
        EXPECT_EQ(held[0].Rows().at(NewProgram()), "库存分布");
        EXPECT_EQ(held[2].Rows().at("remark"), "说明");
        for (const CachedCopy& copy : held)
            EXPECT_TRUE(copy.Matches(*client)) << tenant.toStdString();
    }

    // Started again with the same release: nothing is written, and a refresh takes nothing.
    Restart(StoreKeeping(Later()));
    for (const QString& tenant : tenants) {
        auto client = Connect(m_a, tenant);
        for (CachedCopy& copy : copies[tenant])
            EXPECT_EQ(copy.Refresh(*client, tenant), std::pair(0, 0)) << tenant.toStdString();
    }

    // An older release again: the program goes, as the deletions tell.
    Restart(StoreKeeping(Product::Get().OwnRows()));
    for (const QString& tenant : tenants) {
        auto client = Connect(m_a, tenant);
        std::vector<CachedCopy>& held = copies[tenant];
        EXPECT_EQ(held[0].Refresh(*client, tenant), std::pair(0, 1)) << tenant.toStdString();
        EXPECT_EQ(held[1].Refresh(*client, tenant), std::pair(0, 7)) << tenant.toStdString();
        EXPECT_EQ(held[2].Refresh(*client, tenant), std::pair(1, 0)) << tenant.toStdString();
        for (const CachedCopy& copy : held)
            EXPECT_TRUE(copy.Matches(*client)) << tenant.toStdString();
    }
}

PELLORA_ON_BOTH_DATABASES(ProductRowsServed);

} // namespace
} // namespace pellora::server::testing
