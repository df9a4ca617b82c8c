/*
 * Checks the text helpers, mostly with tables of input and expected output: splitting and joining
 * lists, counting removals, grouping thousands, and building a filter from a column's values. The
 * last works on a DataSet and must leave the caller's filter and position as they were.
 */
#include "controls/library/texts.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "tests/support/printers.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace pellora {
namespace {

using ::testing::ElementsAre;

TEST(Texts, SplitsAndJoinsLists)
{
    // Pieces are trimmed and empty ones are kept, so an empty text still gives one empty piece and
    // not an empty list.
    EXPECT_THAT(StrToList(u',', " a, b ,,c"), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(StrToList(u',', ""), ElementsAre(""));
    EXPECT_THAT(StrToList(u',', "a,"), ElementsAre("a", ""));
    EXPECT_THAT(StrToList(u':', "TbsStyles:styleID:styleNo:styleName"),
                ElementsAre("TbsStyles", "styleID", "styleNo", "styleName"));

    EXPECT_EQ(ListToStr(u",", {"", "a", "b"}), "a,b");
    // Empty items at the front add no separator because nothing has been collected yet; a later
    // one does, which gives "a,,b".
    EXPECT_EQ(ListToStr(u",", {"", "", "a", "", "b"}), "a,,b");
    EXPECT_EQ(ListToStr(u", ", {"a", "b"}), "a, b");
    EXPECT_EQ(ListToStr(u",", {}), "");

    EXPECT_EQ(StrAdd("a", "", ","), "a");
    EXPECT_EQ(StrAdd("", "b", ","), "b");
    EXPECT_EQ(StrAdd("a", "b", " and "), "a and b");

    EXPECT_EQ(StrMutiple("ab", 3), "ababab");
    EXPECT_EQ(StrMutiple("ab", 0), "");
    EXPECT_EQ(StrMutiple("ab", -2), "");
}

TEST(Texts, CountsRemovals)
{
    // A match is removed and the rest closes up, which can form a new match. "aabb" loses its
    // inner "ab", becomes "ab" and counts 2; "xaxbx" never brings the two letters together and
    // counts 0. An empty pattern counts 0.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"ab", "aabb", 2}, {"ab", "xaxbx", 0}, {"aa", "aaaaa", 2}, {"aba", "ababa", 1},   {"abc", "aabcbc", 2},
        {"ab", "abab", 2}, {"", "abc", 0},     {"a", "", 0},       {"ab", "aaabbbab", 4}, {"Ab", "ab", 0},
    };
    for (const auto& [pattern, text, count] : cases)
        EXPECT_EQ(StrCount(pattern, text), count) << pattern << " in " << text;
}

TEST(Texts, SeparatesThousands)
{
    // Only digits before the first point are grouped, so "5678.9" stays as it is in
    // "1,234.5678.9". A minus inside the number moves to the front.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.89", "1,234,567.89"},
        {"-1234", "-1,234"},
        {"1-234", "-1,234"},
        {"123.5", "123.5"},
        {"12", "12"},
        {"123", "123"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {" 12345.5 ", "12,345.5"},
        {"-0.5", "-0.5"},
        {"12345678901234.00", "12,345,678,901,234.00"},
        {"1234.5678.9", "1,234.5678.9"},
        {"", ""},
    };
    // A German process would write 1.234,5 if the locale had its say.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(AddThousandSeperator(number), shown) << number;
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one.
    QLocale::setDefault(QLocale::c());
}

TEST(Texts, BuildsAFilterOfTheValuesInView)
{
    Table table({{"orgID"}, {"kind"}});
    table.AppendRow({"{a}", "shop"});
    table.AppendRow({"it's", "shop"});
    table.AppendRow({"{c}", "region"});
    table.AppendRow({Value(), "shop"});
    DataSet rows(table);
    rows.SetFilter("kind='shop'");
    // Moves off the first row, so the position check below can tell a restored position from a
    // reset one.
    rows.Next();

    // The region row is out of view and so is its {c}. The quote in it's is doubled to stay inside
    // the literal, and the null becomes an empty literal.
    EXPECT_EQ(GetFilterStr(rows, "orgID"), "orgID in ( '{a}','it''s','')");
    EXPECT_EQ(rows.FilterText(), "kind='shop'");
    EXPECT_EQ(rows.Position(), 1);

    EXPECT_EQ(GetFilterStr(rows.Where("kind='none'"), "orgID"), "");
    EXPECT_EQ(GetFilterStr(DataSet(), "orgID"), "");
    EXPECT_THROW(GetFilterStr(rows, "missing"), Error);
    // Text that is not the name of a field throws, just as a missing field does.
    EXPECT_THROW(GetFilterStr(rows, "orgID) or (1=1"), Error);
}

} // namespace
} // namespace pellora
