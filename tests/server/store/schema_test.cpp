/*
 * Checks that looking up a column by name ignores case and answers with a position, or -1 for a
 * name the table lacks. The same expectations run against a schema, a copy of it, and a table spec
 * taken out of it and then edited, so a lookup that kept positions from before the edit would be
 * caught.
 */
#include "server/store/schema.h"

#include <gmock/gmock.h>

namespace pellora::server {
namespace {

TableSpec Sale()
{
    // "aspID" at 1 and "ASPID" at 5 differ in case alone; either spelling must find the first of
    // them, position 1.
    return {.name = "TrtSale",
            .columns = {{.name = "slID"},
                        {.name = "aspID"},
                        {.name = "kind"},
                        {.name = "Straße"},
                        {.name = "金额"},
                        {.name = "ASPID"},
                        {.name = "amountCash"},
                        {.name = "amountBank"}}};
}

TEST(ColumnsByName, FindsAColumnWithoutRegardToCaseInTheSchemaAndInAChangedCopy)
{
    const Schema schema({Sale()});
    const Schema copied = schema;
    TableSpec renamed = *schema.Find(u"TrtSale");
    renamed.columns[2].name = "sort";
    // Later columns move down by one: "kind", now "sort", goes from 2 to 1 and "amountBank" from 7
    // to 6.
    renamed.columns.removeAt(0);

    const std::vector<std::tuple<const char16_t*, int, int>> cases{
        // name, its position in the schema's table, in the copy whose first column went and whose "kind" is "sort"
        {u"slID", 0, -1},      {u"SLID", 0, -1},      {u"aspid", 1, 0},        {u"ASPID", 1, 0},    {u"KIND", 2, -1},
        {u"\u212Aind", 2, -1}, {u"Sort", -1, 1},      {u"STRASSE", -1, -1},    {u"straße", 3, 2},   {u"金额", 4, 3},
        {u"amountcash", 6, 5}, {u"AMOUNTBANK", 7, 6}, {u"amountCard", -1, -1}, {u"amount", -1, -1}, {u"", -1, -1},
    };
    for (const auto& [name, inSchema, inCopy] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        EXPECT_EQ(schema.Find(u"TrtSale")->FindColumn(name), inSchema);
        EXPECT_EQ(copied.Find(u"trtsale")->FindColumn(name), inSchema);
        EXPECT_EQ(renamed.FindColumn(name), inCopy);
    }
}

} // namespace
} // namespace pellora::server
