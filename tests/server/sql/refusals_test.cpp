// What the compiler refuses, and the start of the reason that the client is given.

#include "platform/error.h"
#include "tests/server/sql/test_schema.h"

#include <gmock/gmock.h>

namespace pellora::server::sql {
namespace {

using testing::CompileFor;
using ::testing::StartsWith;

struct Refusal {
    const char* statement;
    const char* reason;
};

std::string ReasonFor(const QString& statement)
{
    try {
        CompileFor(statement);
    } catch (const Error& error) {
        return error.what();
    }
    return "accepted";
}

TEST(SqlRefusals, SayWhatIsWrong)
{
    const Refusal refusals[] = {
        // Syntax, and where.
        {"selec * from TbsStyles", "第 1 行第 7 个字：“*”附近有语法错误"},
        {"select styleNo\nfrom TbsStyles where", "第 2 行第 21 个字：语句不完整"},
        {"select * from TbsStyles where styleNo = 'A01", "第 1 行第 41 个字：字符串缺少结尾的单引号"},
        {"select [styleNo] from TbsStyles", "第 1 行第 8 个字：不能识别的字符“[”"},
        {"select \"styleNo\" from TbsStyles", "第 1 行第 8 个字：不能识别的字符“\"”"},
        {"select * from TbsStyles where 1=1 -- and aspID='Zero'", "第 1 行第 35 个字：语句中不能有注释"},
        {"select * from TbsStyles /* x */", "第 1 行第 25 个字：语句中不能有注释"},
        {"select * from TbsStyles where costPrice > 1e5", "第 1 行第 43 个字：数字的写法不正确"},
        {"select top 1.5 * from TbsStyles", "第 1 行第 12 个字：TOP 后面应是一个整数"},
        {"select * into TbsCopy from TbsStyles", "第 1 行第 10 个字：“into”附近有语法错误"},
        {"select * from TbsStyles A join TbsProducts B", "第 1 行第 45 个字：语句不完整"},
        {"select * from (select styleNo from TbsStyles)", "第 1 行第 46 个字：FROM 中的子查询需要别名"},
        {"if exists (select * from TbsStyles) select 1 else", "第 1 行第 50 个字：语句不完整"},
        {"exec SpCheckFK @table='TbsStyles'", "第 1 行第 16 个字：不能识别的字符“@”"},
        // One statement at a time.
        {"select * from TbsStyles; select * from TbsProducts", "第 1 行第 26 个字：一次只能执行一条语句"},
        {"select * from TbsStyles;;", "第 1 行第 25 个字：一次只能执行一条语句"},
        {"select * from TbsStyles where styleNo = '' or 1=1; delete from TbsStyles",
         "第 1 行第 52 个字：一次只能执行一条语句"},
        {"update TbsStyles set year = '2008' delete from TbsStyles", "第 1 行第 36 个字：一次只能执行一条语句"},
        // Names.
        {"select * from TbsNothing", "表 TbsNothing 不存在"},
        {"select nothing from TbsStyles", "列 nothing 不存在"},
        {"select styleID from TbsStyles A, TbsProducts B", "列 styleID 不明确"},
        {"select A.styleNo from TbsStyles B", "表或别名 A 不存在"},
        {"select B.nothing from TbsStyles B", "列 B.nothing 不存在"},
        {"select TbsStyles.styleNo from TbsStyles S", "表或别名 TbsStyles 不存在"},
        {"select * from TbsStyles A, TbsProducts a", "FROM 中的表名或别名 a 重复"},
        {"select * from TbsStyles A join TbsProducts B on B.styleID = C.styleID, TbsStyles C", "表或别名 C 不存在"},
        {"select * from (select count(*) from TbsStyles) as A", "FROM 中的子查询的第 1 列没有名称"},
        {"select * from (select styleID, styleID from TbsStyles) as A", "FROM 中的子查询有两列都叫 styleID"},
        // Literals that do not fit what they meet.
        {"select * from TbsStyles where costPrice = 'abc'", "[ costPrice ]的内容“abc”不是有效的数字"},
        {"select * from TbsStyles where gender = '1.5'", "[ gender ]的内容“1.5”不是有效的整数"},
        {"select * from TbsStyles where styleNo = '123456789012345678901'", "[ styleNo ]最多只能输入20个字"},
        {"select * from TbsStyles where styleNo in ('A01', '123456789012345678901')", "[ styleNo ]最多只能输入20个字"},
        {"select * from TslDelivery where dateDelivered = '2024-13-01'",
         "[ dateDelivered ]的内容“2024-13-01”不是有效的日期"},
        {"select * from TscUsers where isAdmin = 2", "[ isAdmin ]的内容“2”不是有效的是否值"},
        {"select * from TslDelivery where dateDelivered = 20240507", "20240507 是整数，这里应是日期"},
        {"select * from TbsStyles where costPrice > styleNo", "costPrice（数字）和 styleNo（文字）的类型不一致"},
        {"select * from TbsStyles where styleNo like 5", "5 是整数，这里应是文字"},
        // Beside a number, text is read as one.
        {"select 'a' + 1", "'a' 不是有效的整数，不能与 1 相加"},
        {"select gender - '1.5' from TbsStyles", "'1.5' 不是有效的整数，不能与 gender 相减"},
        {"select costPrice * '1.2.3' from TbsStyles", "'1.2.3' 不是有效的数字，不能与 costPrice 相乘"},
        {"select * from TbsStyles where styleNo", "WHERE 后面应是条件，而 styleNo 是文字"},
        {"select * from TbsStyles where styleNo = 'A01' and styleName", "styleName 是文字，这里应是条件"},
        {"select styleNo = 'A01' from TbsStyles", "styleNo = 'A01' 是条件，不能作为选择的列"},
        // Functions and aggregates.
        {"select upper(styleNo) from TbsStyles", "第 1 行第 8 个字：不支持函数 upper"},
        {"select Left(styleNo, -1) from TbsStyles", "第 1 行第 8 个字：Left 的写法应是 Left(文字, 长度)"},
        {"select Right(styleNo, gender) from TbsStyles", "第 1 行第 8 个字：Right 的写法应是 Right(文字, 长度)"},
        {"select Left(costPrice, 2) from TbsStyles", "costPrice 是数字，这里应是文字"},
        {"select convert(varchar(10), dateDelivered, 120) from TslDelivery", "第 1 行第 8 个字：convert 只支持"},
        {"select convert(char(8), styleNo, 112) from TbsStyles", "styleNo 是文字，这里应是日期"},
        {"select getDate(1)", "第 1 行第 8 个字：getDate 的写法应是 getDate()"},
        {"select sum(styleName) from TbsStyles", "sum 不能求和：styleName 是文字"},
        {"select styleNo, count(*) from TbsStyles", "列 styleNo 既不在 GROUP BY 中，也不在聚合函数中"},
        {"select styleNo from TbsStyles group by year", "列 styleNo 既不在 GROUP BY 中"},
        {"select * from TbsStyles group by year", "列 styleID 既不在 GROUP BY 中"},
        {"select year from TbsStyles group by year order by styleNo", "列 styleNo 既不在 GROUP BY 中"},
        {"select * from TbsStyles where count(*) > 1", "WHERE 中不能使用聚合函数 count"},
        {"select year from TbsStyles group by count(*)", "GROUP BY 中不能使用聚合函数 count"},
        {"select max(count(*)) from TbsStyles", "聚合函数不能嵌套"},
        {"select styleNo from TbsStyles order by count(*)", "ORDER BY 中不能使用聚合函数 count"},
        {"select newid() + 'x' from TbsStyles", "newid() 只能单独作为选择的列或要写入的值"},
        {"select * from TbsStyles where styleID = newid()", "newid() 只能单独作为选择的列或要写入的值"},
        {"select * from (select newid() as k from TbsStyles) as A", "newid() 只能单独作为选择的列或要写入的值"},
        {"select newid() union select newid()", "newid() 只能单独作为选择的列或要写入的值"},
        // Queries.
        {"select 1 where 1 = 1 union select 1, 2", "UNION 的各个 SELECT 的列数不一致"},
        {"select styleNo from TbsStyles union select costPrice from TbsStyles",
         "styleNo（文字）和 costPrice（数字）的类型不一致"},
        {"select styleNo from TbsStyles union select styleName from TbsStyles order by year",
         "UNION 的 ORDER BY 只能用选择列表中的列名或位置，year 不是"},
        {"select * from TbsStyles order by 8", "ORDER BY 的 8 不是选择列表中的列的位置"},
        {"select * from TbsStyles order by 'x'", "ORDER BY 中不能用常量 'x'"},
        {"select distinct styleNo from TbsStyles order by year", "有 DISTINCT 时，ORDER BY 的 year 必须在选择列表中"},
        {"select * from TbsStyles where styleID in (select styleID, styleNo from TbsStyles)",
         "styleID in (select styleID, styleNo from… 中的子查询只能返回一列"},
        {"select (select styleID, styleNo from TbsStyles)", "(select styleID, styleNo from TbsStyles) 只能返回一列"},
        {"select *", "没有 FROM 时不能选择 *"},
        // Writes.
        {"insert into TbsNothing values (1)", "表 TbsNothing 不存在"},
        {"insert into TbsStyles (styleID, nothing) values ('{X}', 1)", "表 TbsStyles 没有列 nothing"},
        {"insert into TbsStyles (styleID, styleNo) values ('{X}')", "要插入 2 列，而给了 1 个值"},
        {"insert into TbsStyles (styleID, STYLEID) values ('{X}', '{Y}')", "列 STYLEID 写了两次"},
        {"insert into TbsStyles (styleID, costPrice) values ('{X}', 'abc')", "[ costPrice ]的内容“abc”不是有效的数字"},
        {"insert into TbsStyles (styleID, gender) values ('{X}', 1.5)", "[ gender ]的内容“1.5”不是有效的整数"},
        {"insert into TbsStyles (styleID, year) values ('{X}', '20061')", "[ year ]最多只能输入4个字"},
        {"insert into TbsStyles values ('{X}')", "表 TbsStyles 有 7 列，而只给了 1 个值"},
        {"insert into TbsStyles values ('{X}', 'Zero', 'A09', 'x', 1, 0, '2006', 'more')",
         "表 TbsStyles 只有 7 列，而要插入 8 个值"},
        {"insert into TbsStyles (styleID, styleNo) values ('{X}', styleName)",
         "第 1 行第 57 个字：VALUES 中只能写常量、getDate() 或 newid()"},
        {"insert into TbsStyles (styleID, costPrice) values ('{X}', 1 + 1)", "第 1 行第 59 个字：VALUES 中只能写常量"},
        {"insert into TbsStyles (styleID, styleNo) select styleID from TbsStyles", "要写入 2 列，而 SELECT 给出 1 列"},
        {"insert into TbsStyles (styleID, costPrice) select styleID, styleNo from TbsStyles",
         "styleNo 是文字，这里应是数字"},
        {"update TbsStyles set costPrice = 1, COSTPRICE = 2", "列 COSTPRICE 赋值了两次"},
        {"update TbsStyles set nothing = 1", "表 TbsStyles 没有列 nothing"},
        {"update TbsStyles set costPrice = 'x'", "[ costPrice ]的内容“x”不是有效的数字"},
        {"update TbsStyles set costPrice = styleNo", "styleNo 是文字，这里应是数字"},
        {"update TbsStyles set costPrice = sum(costPrice)", "SET 中不能使用聚合函数 sum"},
        {"update TbsStyles set P.productNo = 'x' from TbsStyles, TbsProducts P",
         "SET 只能修改 TbsStyles 的列，不能修改 P 的"},
        {"update TbsStyles set costPrice = 1 from TbsStyles S", "表 TbsStyles 在 FROM 中有别名"},
        {"update B set qty = 1 from (select qty from TstInventory) as B", "B 是子查询，不能修改"},
        {"delete from TbsStyles where nothing = 1", "列 nothing 不存在"},
        {"exec SpCheckFK styleNo", "第 1 行第 16 个字：过程的参数只能是常量"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.statement);
        EXPECT_THAT(ReasonFor(QString::fromUtf8(refusal.statement)), StartsWith(refusal.reason));
    }
}

TEST(SqlRefusals, KeepStatementsWithinTheLimits)
{
    const QString select = "select styleNo from TbsStyles where ";
    EXPECT_THAT(ReasonFor(select + QString(kMaxStatementLength, u' ') + "1 = 1"),
                StartsWith("语句太长（最多1000000个字）"));

    // Brackets in their thousands, nested sub-queries and long chains end in a refusal, not in a crash.
    EXPECT_THAT(ReasonFor(select + QString(5000, u'(') + "1 = 1" + QString(5000, u')')),
                ::testing::HasSubstr("语句嵌套太深"));
    EXPECT_EQ(ReasonFor(select + QString(100, u'(') + "1 = 1" + QString(100, u')')), "accepted");
    QString subqueries = "select styleNo from TbsStyles";
    for (int i = 0; i < 200; ++i) {
        subqueries = "select styleNo from TbsStyles where styleNo in (" + subqueries + ")";
        if (i == 50) {
            EXPECT_EQ(ReasonFor(subqueries), "accepted");
        }
    }
    EXPECT_THAT(ReasonFor(subqueries), ::testing::HasSubstr("语句嵌套太深"));
    // A chain of one AND or OR is one level however long; each change between them, in brackets, is another.
    EXPECT_EQ(ReasonFor(select + QStringList(5000, "styleNo = 'x'").join(" or ")), "accepted");
    EXPECT_EQ(ReasonFor(select + QStringList(5000, "styleNo = 'x' and year = '2006'").join(" or ")), "accepted");
    const auto alternating = [&](int levels) {
        QString condition = "styleNo = 'x'";
        for (int level = 0; level < levels; ++level)
            condition = QString("year = '%1' %2 (%3)").arg(level % 10).arg(level % 2 ? "or" : "and", condition);
        return select + condition;
    };
    EXPECT_EQ(ReasonFor(alternating(100)), "accepted");
    EXPECT_THAT(ReasonFor(alternating(150)), ::testing::HasSubstr("语句嵌套太深"));
    EXPECT_THAT(ReasonFor(alternating(5000)), ::testing::HasSubstr("语句嵌套太深"));
    QStringList sum(3000, "gender");
    EXPECT_THAT(ReasonFor("select " + sum.join(" + ") + " from TbsStyles"), ::testing::HasSubstr("语句嵌套太深"));
    EXPECT_THAT(ReasonFor(select + QString("- ").repeated(3000) + "1 = 1"), ::testing::HasSubstr("语句嵌套太深"));
    EXPECT_THAT(ReasonFor(select + QString("not ").repeated(3000) + "1 = 1"), ::testing::HasSubstr("语句嵌套太深"));

    // Money times money writes its operands twice on SQLite, so a long product would grow without end.
    QStringList product(30, "costPrice");
    EXPECT_EQ(ReasonFor("select " + product.join(" * ") + " from TbsStyles"), "语句太复杂");

    // A list of keys as long as a day's sales is fine; one beyond what a database binds is not.
    QStringList keys;
    for (int i = 0; i < kMaxParameters + 1; ++i)
        keys.append(QString("'{K%1}'").arg(i));
    EXPECT_EQ(ReasonFor("select count(*) from TrtSale where slID in (" + keys.mid(0, 2000).join(',') + ")"),
              "accepted");
    EXPECT_EQ(ReasonFor("select count(*) from TrtSale where slID in (" + keys.join(',') + ")"),
              "语句中的值太多（最多30000个）");
}

} // namespace
} // namespace pellora::server::sql
