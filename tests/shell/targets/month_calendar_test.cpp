// The month calendar that the sale targets and their comparison with the till's sales share: its rows for months that
// begin and end on different weekdays, the weeks' and the month's sums, the average, the colours, and the year and
// month editors.
#include "shell/targets/month_calendar.h"

#include "controls/grid/grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

namespace pellora {
namespace {

/// Columns 0 and 1 of every row from row 1, joined: "1一" for a day, "|合计" for a week.
QStringList Rows(const TqxGrid& grid)
{
    QStringList rows;
    for (int row = 1; row < grid.RowCount(); ++row)
        rows << grid.Cells(0, row) + u'|' + grid.Cells(1, row);
    return rows;
}

struct MonthCase {
    const char* name;
    QDate month;
    /// The day numbers after which a "合计" row follows.
    QList<int> weekEnds;
    int days;
};

TEST(MonthCalendar, LaysOutDaysWeeksAndSummaryRows)
{
    const MonthCase cases[] = {
        // 31 March 2024 is a Sunday: its week closes once, with no second "合计".
        {"ends on a Sunday", QDate(2024, 3, 15), {3, 10, 17, 24, 31}, 31},
        // 31 July 2024 is a Wednesday: its last three days close their own week.
        {"ends on a Wednesday", QDate(2024, 7, 1), {7, 14, 21, 28, 31}, 31},
        // February 2021 starts on a Monday and has four whole weeks.
        {"28 days from a Monday", QDate(2021, 2, 28), {7, 14, 21, 28}, 28},
        // 1 December 2024 is a Sunday: a week of one day.
        {"31 days from a Sunday", QDate(2024, 12, 9), {1, 8, 15, 22, 29, 31}, 31},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthCalendar calendar(c.month);
        TqxGrid grid;
        calendar.WriteInto(grid);

        QStringList expected;
        for (QDate day = calendar.First(); day <= calendar.Last(); day = day.addDays(1)) {
            expected << QString::number(day.day()) + u'|' + WeekdayText(day);
            if (c.weekEnds.contains(day.day()))
                expected << "|合计";
        }
        expected << "|总计"
                 << "|平均每天"
                 << "|营业天数";
        EXPECT_EQ(Rows(grid), expected);
        EXPECT_EQ(grid.RowCount(), calendar.RowCount());
        EXPECT_EQ(calendar.Days(), c.days);
        EXPECT_EQ(grid.Cells(1, calendar.LastWeekRow()), "合计");
        EXPECT_EQ(grid.Cells(1, calendar.TotalRow()), "总计");
        EXPECT_EQ(grid.GetColumns(0)->Title(), "日期");
        EXPECT_EQ(grid.GetColumns(1)->Title(), "星期");

        // Every day row knows its day and its week; the other rows have none.
        for (int row = 1; row < calendar.RowCount(); ++row) {
            EXPECT_EQ(CalendarRowKind(grid, row), calendar.Kind(row)) << row;
            if (const std::optional<QDate> day = calendar.DayOf(row)) {
                EXPECT_EQ(grid.Cells(0, row), QString::number(day->day()));
                const int weekRow = calendar.WeekRowOf(row);
                EXPECT_EQ(calendar.Kind(weekRow), CalendarRow::Week);
                const std::vector<int> week = calendar.WeekOf(row);
                EXPECT_NE(std::ranges::find(week, row), week.end());
                EXPECT_EQ(week.back() + 1, weekRow);
            }
        }
    }
}

TEST(MonthCalendar, WeekdaysRunFromMondayToSunday)
{
    const QDate monday(2024, 5, 6);
    QString week;
    for (int i = 0; i < 7; ++i)
        week += WeekdayText(monday.addDays(i));
    EXPECT_EQ(week, "一二三四五六日");
}

TEST(MonthCalendar, SumsWeeksIntoTheirRowsAndTheMonthIntoTheTotal)
{
    // May 2024: Wednesday the 1st to Friday the 31st; the first week ends on Sunday the 5th.
    const MonthCalendar calendar(QDate(2024, 5, 1));
    TqxGrid grid;
    calendar.WriteInto(grid);
    grid.SetColCount(3);
    const auto rowOf = [&](int day) { return grid.FindRow(0, QString::number(day)); };
    grid.SetCells(2, rowOf(1), "100");
    grid.SetCells(2, rowOf(5), "250.5");
    grid.SetCells(2, rowOf(6), "40");
    grid.SetCells(2, rowOf(31), "  9.50");
    // Text that is no amount counts as nothing.
    grid.SetCells(2, rowOf(7), "abc");
    grid.SetCells(2, calendar.BusinessDaysRow(), "31");

    EXPECT_EQ(SumWeekTotals(grid, 2, FixedText), Money(400));
    EXPECT_EQ(grid.Cells(2, rowOf(5) + 1), "        350.50");
    EXPECT_EQ(grid.Cells(2, rowOf(12) + 1), "         40.00");
    EXPECT_EQ(grid.Cells(2, calendar.LastWeekRow()), "          9.50");
    EXPECT_EQ(grid.Cells(2, calendar.TotalRow()), "        400.00");
    ASSERT_TRUE(DailyAverage(grid, 2).has_value());
    EXPECT_NEAR(double(*DailyAverage(grid, 2)), 400.0 / 31, 1e-12);
    EXPECT_EQ(GeneralText(400.0L / 31), "12.9032258064516");

    // A column without business days has no average.
    grid.SetCells(2, calendar.BusinessDaysRow(), {});
    EXPECT_FALSE(DailyAverage(grid, 2).has_value());
}

TEST(MonthCalendar, ColoursWeeksWeekendsAndSummaries)
{
    const MonthCalendar calendar(QDate(2024, 5, 1));
    TqxGrid grid;
    calendar.WriteInto(grid);
    const QColor plain(Qt::white);
    const auto look = [&](int row) {
        TCellLook cell{plain, Qt::black, Qt::AlignLeft};
        PaintCalendarRow(grid, row, cell);
        return cell.background;
    };
    const int wednesday = grid.FindRow(0, "1");
    const int saturday = grid.FindRow(0, "4");
    const int sunday = grid.FindRow(0, "5");
    EXPECT_EQ(look(wednesday), plain);
    EXPECT_EQ(look(saturday), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(look(sunday), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(look(sunday + 1), grid.palette().color(QPalette::Button));
    for (int row : {calendar.TotalRow(), calendar.AverageRow(), calendar.BusinessDaysRow()})
        EXPECT_EQ(look(row), QColor(0xA6, 0xCA, 0xF0)) << row;
}

TEST(MonthCalendar, YearsRunFrom2000To2099)
{
    QWidget window;
    const MonthSpins spins = AddMonthSpins(window, 0, 0);
    EXPECT_EQ(spins.year->objectName(), "speYear");
    EXPECT_EQ(spins.month->objectName(), "speMonth");
    EXPECT_EQ(spins.year->value(), QDate::currentDate().year());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Typed as the user types them: a year past the range is not taken.
    spins.year->setFocus();
    spins.year->selectAll();
    QTest::keyClicks(spins.year, "2099");
    QTest::keyClick(spins.year, Qt::Key_Enter);
    EXPECT_EQ(spins.year->value(), 2099);
    QTest::keyClick(spins.year, Qt::Key_Up);
    EXPECT_EQ(spins.year->value(), 2099);
    spins.year->selectAll();
    QTest::keyClicks(spins.year, "2100");
    QTest::keyClick(spins.year, Qt::Key_Enter);
    EXPECT_LE(spins.year->value(), 2099);
    spins.year->setValue(2000);
    QTest::keyClick(spins.year, Qt::Key_Down);
    EXPECT_EQ(spins.year->value(), 2000);

    spins.month->setValue(2);
    EXPECT_EQ(spins.Month(), QDate(2000, 2, 1));
}

TEST(MonthCalendar, TargetStatementsQuoteTheirValues)
{
    const QString select =
        SaleTargetStatement(TargetStatement::Select, "A1", QDate(2024, 2, 10), "O'1", /*perOrg=*/true);
    EXPECT_EQ(select, " Select * From TslOrgSaleTargets Where DateFrom>='2024-02-01' And DateFrom<='2024-02-29' And "
                      "OrgID in (Select OrgID From TbsOrganizations Where parentOrgID='O''1') And AspID='A1'");
    const QString count = SaleTargetStatement(TargetStatement::Count, "A1", QDate(2024, 2, 10), "S1", false);
    EXPECT_EQ(count, " Select Count(*) From TslPersonSaleTargets Where DateFrom>='2024-02-01' And "
                     "DateFrom<='2024-02-29' And empID in (Select empID From TbsEmployees Where OrgID='S1') And "
                     "AspID='A1'");
    EXPECT_TRUE(SaleTargetStatement(TargetStatement::Delete, "A1", QDate(2024, 2, 1), "S1", false)
                    .startsWith(" Delete From TslPersonSaleTargets Where"));
}

} // namespace
} // namespace pellora
