// What the writer refuses for the references between the product's tables, on both databases.

#include "server/store/migrations.h"
#include "server/store/tables/tables.h"
#include "server/store/versions.h"
#include "server/store/writer.h"

#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"
#include "tests/support/server/refusal.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <functional>

namespace pellora::server::tables {
namespace {

using ::testing::HasSubstr;

const QString kTenant = QStringLiteral("Shop_1");

// Gives each test a migrated tenant database and two writers on the same connection, one with the
// default author and one as the server, so that a rule can be tried for both.
class References : public testing::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Migrate(Db(), m_schema, TenantMigrations(m_schema));
        // The writers can be made only after the migration, which is why they are optionals that
        // SetUp fills.
        m_client.emplace(Db(), m_schema, kTenant);
        m_server.emplace(Db(), m_schema, kTenant, Writer::Author::Server);
    }

    const TableSpec& Spec(const QString& table) const { return *m_schema.Find(table); }
    // Returns the first value of the inserted row, which is its key. The tests pass it on as a
    // reference or to Update and Delete.
    Value Add(const QString& table, const ColumnValues& values)
    {
        return m_client->Insert(Spec(table), values).front();
    }
    qint64 Count(const QString& table)
    {
        return Db()
            .Query("SELECT count(*) FROM " + table, {}, {{.name = "n", .type = FieldType::Integer}})
            .At(0, 0)
            .Int();
    }
    // A missing row gives a text of its own, so that it cannot be mistaken for a row whose column
    // is null.
    Value Get(const QString& table, const Value& key, const QString& column)
    {
        const std::optional<std::vector<Value>> row = m_client->Find(Spec(table), key);
        return row ? (*row)[Spec(table).FindColumn(column)] : Value("(no such row)");
    }

    QString Refusal(const std::function<void()>& write) { return testing::Refusal(Db(), write); }

    // Declared before the writers, so it is destroyed after them. Spec also returns references
    // into it.
    Schema m_schema = TenantSchema();
    std::optional<Writer> m_client;
    std::optional<Writer> m_server;
};

TEST_P(References, ARowThatOthersReferToStaysAndItsDetailsGoWithIt)
{
    const Value red = Add("TbsColors", {{"colorNo", "01"}, {"colorName", "红"}});
    const Value style = Add("TbsStyles", {{"styleNo", "S1"}, {"styleName", "衬衫"}});
    Add("TbsStyleColors", {{"styleID", style}, {"colorID", red}});
    // Taken after the three inserts and before the refused deletions, so any version that those
    // move shows up in the comparison below.
    const QString versions = VersionList(Db(), m_schema);

    // The server's writer gets no exemption: both authors must be refused with the same message,
    // which names the row by its number "01" and not by its key.
    for (Writer* writer : {&*m_client, &*m_server}) {
        const QString reason = Refusal([&] { (void)writer->Delete(Spec("TbsColors"), red); });
        EXPECT_EQ(reason, "表 TbsColors 中“01”仍被表 TbsStyleColors 引用，不能删除");
    }
    EXPECT_EQ(Get("TbsColors", red, "colorName"), Value("红"));
    EXPECT_EQ(VersionList(Db(), m_schema), versions) << "nothing was deleted, so nothing was logged";

    // The style's colours are its own lines, so they go with it; then nothing keeps the colour.
    EXPECT_TRUE(m_client->Delete(Spec("TbsStyles"), style));
    // The style had one colour line, and deleting the style must have removed it. While that line
    // existed, the colour could not be deleted.
    EXPECT_EQ(Count("TbsStyleColors"), 0);
    EXPECT_TRUE(m_client->Delete(Spec("TbsColors"), red));
}

TEST_P(References, AnOrganisationIsNeitherItsOwnAncestorNorItsDescendants)
{
    const TableSpec& organizations = Spec("TbsOrganizations");
    // Builds a chain of three: the shop is under the region, and the region is under the top. The
    // refused writes below try to close it into a loop.
    const Value top = Add("TbsOrganizations", {{"orgNo", "0001"}, {"orgName", "总部"}});
    const Value region = Add("TbsOrganizations", {{"orgNo", "0002"}, {"orgName", "华东区"}, {"parentOrgID", top}});
    const Value shop = Add("TbsOrganizations", {{"orgNo", "0003"}, {"orgName", "一店"}, {"parentOrgID", region}});

    // Each case has a label for failures, the write to try and a part of the expected message.
    // Putting the top under the shop, for instance, would lead from top to shop to region and back
    // to top. The first case writes the key in lower case, so a row must be recognised as its own
    // parent whatever the case.
    const struct {
        const char* what;
        std::function<void()> write;
        const char* reason;
    } cases[] = {
        {"its own parent",
         [&] {
             (void)m_client->Update(organizations, top, {{"parentOrgID", top.Text().toLower()}});
         },
         "表 TbsOrganizations 中“0001”的 parentOrgID 不能是它自己或它的下级"},
        {"the parent of its own parent",
         [&] {
             (void)m_client->Update(organizations, region, {{"parentOrgID", shop}});
         },
         "“0002”的 parentOrgID 不能是它自己或它的下级"},
        {"the child of its grandchild",
         [&] {
             (void)m_server->Update(organizations, top, {{"parentOrgID", shop}});
         },
         "“0001”的 parentOrgID 不能是它自己或它的下级"},
        {"a new row its own parent",
         [&] {
             // The row brings its own key, so that it can name itself as its parent before it
             // exists.
             m_client->Insert(organizations, {{"orgID", "{00000000-0000-0000-0000-000000000009}"},
                                              {"orgNo", "0009"},
                                              {"parentOrgID", "{00000000-0000-0000-0000-000000000009}"}});
         },
         "“0009”的 parentOrgID 不能是它自己或它的下级"},
        {"a parent with children", [&] { (void)m_client->Delete(organizations, region); },
         "仍被表 TbsOrganizations 引用"},
    };
    // The cases run one after another on the same three rows, so each depends on the earlier
    // refusals having changed nothing.
    for (const auto& refused : cases)
        EXPECT_THAT(Refusal(refused.write).toStdString(), HasSubstr(refused.reason)) << refused.what;
    // The top still has no parent, the region is still under it, and the count of 3 shows that the
    // row "0009" was not added.
    EXPECT_TRUE(Get("TbsOrganizations", top, "parentOrgID").IsNull());
    EXPECT_EQ(Get("TbsOrganizations", region, "parentOrgID"), top);
    EXPECT_EQ(Count("TbsOrganizations"), 3);

    // A move within the tree is no loop, and a row without children may go.
    EXPECT_TRUE(m_client->Update(organizations, shop, {{"parentOrgID", top}}));
    // This same deletion was refused above. It succeeds now because the update before it moved the
    // region's only child to the top, so the two steps must keep this order.
    EXPECT_TRUE(m_client->Delete(organizations, region));
}

PELLORA_ON_BOTH_DATABASES(References);

} // namespace
} // namespace pellora::server::tables
