/*
 * Checks the value types and text rules that data passes through: decimal amounts, conversion
 * between field types, case and sort order, and the composing of SQL. The tests are independent
 * and mostly run tables of input and expected result. Refusal takes two forms that callers must
 * tell apart: an empty optional from Money::Parse and Value::As, and a thrown Error elsewhere.
 */
#include "platform/error.h"
#include "platform/text/collation.h"
#include "platform/text/sql_text.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(Money, RoundsTheDecimalValueHalfAwayFromZero)
{
    // A negative amount that rounds to nothing loses its sign: -0.004 gives 0.00.
    const std::pair<const char*, const char*> cases[] = {
        {"1.005", "1.01"}, {"-1.005", "-1.01"}, {"1.0049", "1.00"}, {"-0.004", "0.00"},
        {" 12 ", "12.00"}, {".5", "0.50"},      {"3.", "3.00"},     {"0.99995", "1.00"},
    };
    for (const auto& [text, fixed] : cases)
        EXPECT_EQ(Money::Parse(QString(text))->Fixed(), fixed) << text;

    EXPECT_EQ(Money::FromReal(1.005L, 2), 1.01_money);
    EXPECT_EQ(Money::FromReal(-33.5L * 3 / 100, 2), -1.01_money);
    // Money keeps four decimals. Rounding to those first would give 1.0050 and then 1.01, so the
    // two places asked for must be rounded from the real value directly.
    EXPECT_EQ(Money::FromReal(1.00496L, 2), 1) << "rounded twice";
    EXPECT_EQ(Money(100) / 3, 33.3333_money);
    // 19.99 * 85 / 100 is 16.9915, rounded once to 16.99.
    EXPECT_EQ((19.99_money).Scaled(85, 100, 2), 16.99_money);
    EXPECT_EQ((12.5_money * 3).Text(), "37.5");
}

TEST(Money, RefusesWhatIsNoAmount)
{
    // The last text is just past 922,337,203,685,477.5807, the most that a signed 64-bit count of
    // ten-thousandths can hold.
    for (const char* text : {"", "-", ".", "1,000", "1e3", "1.2.3", "--1", "１２", "922337203685478"})
        EXPECT_FALSE(Money::Parse(QString(text))) << text;
    const Money huge = 900'000'000'000'000;
    EXPECT_THROW(huge + huge, Error);
    EXPECT_THROW(huge * 2, Error);
    EXPECT_THROW(huge / 0, Error);
    EXPECT_THROW(Money::FromReal(1e30L), Error);
}

TEST(Value, ConvertsOnlyWithoutLoss)
{
    using enum FieldType;
    const QDate day(2024, 5, 7);
    // An empty optional means the conversion failed, while Value() is a successful null, as for
    // the blank date. Converting to Date drops the time, and one before 1970 must still stay on
    // its own day.
    const std::tuple<Value, FieldType, std::optional<Value>> cases[] = {
        {"2024-05-07", Date, day},
        {"2024-5-7", Date, day},
        {"20240507", Date, day},
        {"2024-05-07 9:30", DateTime, Timestamp(day, {9, 30})},
        {"1965-01-02 23:59:59", Date, QDate(1965, 1, 2)},
        {"2023-02-29", Date, std::nullopt},
        {"2024-05-07 24:00:00", DateTime, std::nullopt},
        {" ", Date, Value()},
        {"3.00", Integer, 3},
        {"3.5", Integer, std::nullopt},
        {"True", Boolean, true},
        {2, Boolean, std::nullopt},
        {12.50_money, Text, "12.5"},
        {Timestamp(day), Text, "2024-05-07"},
        {day, Integer, std::nullopt},
    };
    for (const auto& [value, type, expected] : cases)
        EXPECT_EQ(value.As(type), expected) << value.Text().toStdString();
    EXPECT_THROW(Value("abc").Amount(), Error);
}

TEST(Collation, CapitalsAndFoldingAgreeWithQtsOwn)
{
    // The four signs are the ASCII neighbours of A to Z and a to z, where a range check off by one
    // would show. The capitals of straße are longer than the text itself.
    for (const QString& text : {QString(), QString("{01a2c815-04ef-75CA}"), QString("RS-001"), QString("@[`{"),
                                QString("straße"), QString("Ǆ ǆ"), QString("ab张Z"), QString("ΣΑΣ")}) {
        EXPECT_EQ(UpperText(text), text.toUpper()) << text.toStdString();
        EXPECT_EQ(FoldedText(text), text.toCaseFolded()) << text.toStdString();
    }
}

TEST(Collation, OrdersChineseByPronunciationAndIgnoresCase)
{
    QStringList names{"张三", "b", "李四", "A", "安娜", "10"};
    std::ranges::sort(names, [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    EXPECT_EQ(names.join(' '), "10 A b 安娜 李四 张三");

    EXPECT_TRUE(MatchesLike(u"男式Polo衫", u"%POLO_"));
    // The first a starts a match that fails at the second, so the search has to try again one
    // character on.
    EXPECT_TRUE(MatchesLike(u"aab", u"%ab%"));
    EXPECT_FALSE(MatchesLike(u"abc", u"%b"));
}

TEST(SqlText, AValueCannotChangeTheStatement)
{
    // Inserted text is not searched again, so the %B% inside A's value stays, as does the quoted
    // %x%. The space before -1.5 matters: without it the two minus signs would start an SQL
    // comment.
    EXPECT_EQ(
        ComposeSql(
            "Update %T% Set a=%A%,b=%b%,c=c-%C% Where d like '%x%' And e=%E%",
            {{"T", SqlText::Name("TbsUnits")}, {"A", "it's %B%"}, {"B", Value()}, {"C", -1.5_money}, {"E", true}}),
        "Update TbsUnits Set a='it''s %B%',b=NULL,c=c- -1.5 Where d like '%x%' And e=1");
    // @orgID is also the beginning of @orgIDout, so names must be matched whole, and a value that
    // looks like a parameter is not replaced in turn.
    EXPECT_EQ(ComposeCall("SPx @orgID,@orgIDout", {{"orgID", "@orgIDout"}, {"orgIDout", QDate(2024, 5, 7)}}),
              "SPx '@orgIDout','2024-05-07'");
    // Placeholders out of their arguments' order or named twice, a lone percent sign, a name left open and an
    // unclosed quote, after which the placeholders are filled all the same.
    const std::vector<SqlArgument> ab{{"A", SqlText::Number("1")}, {"B", SqlText::Number("2")}};
    for (const auto& [pattern, expected] : std::vector<std::pair<QString, QString>>{
             {"%B%+%a%+%B%", "2+1+2"},
             {"100% %%A%", "100% %1"},
             {"x=%A", "x=%A"},
             {"%A%%B%", "12"},
             {"'it%A% ' %B% 'open %A%", "'it%A% ' 2 'open 1"},
         })
        EXPECT_EQ(ComposeSql(pattern, ab), expected) << pattern.toStdString();
    // Parameters are matched by name, ignoring case, and not by position.
    EXPECT_EQ(ComposeCall("SPx @B,@a;", ab), "SPx 2,1;");
    EXPECT_THROW(ComposeSql("%Missing%", {}), Error);
    EXPECT_THROW(SqlText::Number("1 or 1=1"), Error);
    EXPECT_THROW(SqlText::Name("a;b"), Error);
}

} // namespace
} // namespace pellora
