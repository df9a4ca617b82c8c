#pragma once

#include "platform/values/money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QColor;
class QSpinBox;
class QWidget;

namespace pellora {

class TfrmCache;
class TqxGrid;
struct TCellLook;

/// What a row of a month's calendar grid stands for, told by the text in its column 1.
enum class CalendarRow { Title, Day, Week, Total, Average, BusinessDays };

/// The labels of the calendar's rows below the days.
inline constexpr char16_t kWeekLabel[] = u"合计";
inline constexpr char16_t kTotalLabel[] = u"总计";
inline constexpr char16_t kAverageLabel[] = u"平均每天";
inline constexpr char16_t kBusinessDaysLabel[] = u"营业天数";

/// The weekday of a day as the calendar writes it: "一" for Monday to "日" for Sunday.
QString WeekdayText(const QDate& day);

/// One month laid out as the sale targets and their comparison with the till's sales show it, from row 1 of a grid:
/// a row for each day with its number and weekday, a "合计" row after every Sunday and after the last day when the
/// month does not end on a Sunday, then "总计", "平均每天" and "营业天数". Row 0 holds the titles.
class MonthCalendar {
public:
    /// The month of the day given.
    explicit MonthCalendar(const QDate& dayOfMonth);

    const QDate& First() const { return m_first; }
    QDate Last() const { return m_first.addDays(Days() - 1); }
    int Days() const { return m_first.daysInMonth(); }

    /// The rows with the titles and the three summary rows.
    int RowCount() const { return int(m_days.size()); }
    /// The last week's "合计", the month's "总计", "平均每天" and "营业天数".
    int LastWeekRow() const { return RowCount() - 4; }
    int TotalRow() const { return RowCount() - 3; }
    int AverageRow() const { return RowCount() - 2; }
    int BusinessDaysRow() const { return RowCount() - 1; }

    /// The day that a row shows; none for the title, week and summary rows.
    std::optional<QDate> DayOf(int row) const;
    CalendarRow Kind(int row) const;
    /// The rows of the days of the week that ends in the "合计" row given, or that holds the day row given.
    std::vector<int> WeekOf(int row) const;
    /// The "合计" row of the week of a day row, or the row itself for a "合计" row; -1 for any other row.
    int WeekRowOf(int row) const;

    /// Writes the day numbers and labels into columns 0 and 1, sets the grid's row count to RowCount(), and titles the
    /// two columns "日期" and "星期", which stay in place while the others scroll.
    void WriteInto(TqxGrid& grid) const;

private:
    QDate m_first;
    /// By row, from row 0: the day of a day row, invalid for every other row.
    std::vector<QDate> m_days;
    std::vector<CalendarRow> m_kinds;
};

/// What a row of a calendar grid is, by the label in its column 1.
CalendarRow CalendarRowKind(const TqxGrid& grid, int row);

/// A cell's amount as a whole number, or none when the cell is empty or holds no whole number.
std::optional<qint64> WholeCell(const TqxGrid& grid, int col, int row);
/// A cell's amount, or none when the cell is empty or holds no number.
std::optional<Money> AmountCell(const TqxGrid& grid, int col, int row);

/// How a sum or an average is written into a cell.
using CellFormat = std::function<QString(Money amount)>;
/// A whole number, as typed targets are summed.
QString WholeText(Money amount);
/// "%14.2f", as the comparison with sales writes its amounts and percentages.
QString FixedText(Money amount);
/// The shortest form of up to 15 significant digits, as the targets write their daily average.
QString GeneralText(long double value);

/// Adds up the day cells of a column from row 1, writes each week's sum into its "合计" row and the month's into the
/// "总计" row, and returns the month's. A cell that holds no number counts as empty.
Money SumWeekTotals(TqxGrid& grid, int col, const CellFormat& format);
/// The column's "总计" divided by its "营业天数", or none when the column has no business days.
std::optional<long double> DailyAverage(const TqxGrid& grid, int col);

/// The backgrounds of the calendar: the week rows in the colour of buttons, the weekend and the summary rows in
/// light blue. Other rows keep what the grid gave them.
void PaintCalendarRow(const TqxGrid& grid, int row, TCellLook& look);
/// The light blue of the weekend and the summary rows.
QColor CalendarHighlight();

/// The year editor, 2000 to 2099, named "speYear", and the month editor, 1 to 12, named "speMonth", each followed by
/// its caption "年" or "月"; placed from the point given, left to right. The year starts at the current year.
struct MonthSpins {
    QSpinBox* year = nullptr;
    QSpinBox* month = nullptr;
    /// The first day of the month shown.
    QDate Month() const;
};
MonthSpins AddMonthSpins(QWidget& parent, int left, int top);
inline constexpr int kFirstYear = 2000;
inline constexpr int kLastYear = 2099;

/// The entity of a sale target: a child organisation, or an employee of an organisation without children.
struct TargetEntity {
    QString key;
    QString name;
};

/// Whether the cached organisations hold a child of the organisation: its targets are then planned per child.
bool HasChildOrganisations(TfrmCache& cache, const QString& orgID);
/// Which of the cached employees a window offers: every one, or those that the user's login leaves in view.
enum class StaffView { All, Login };
/// The children of the organisation or, when not `perOrg`, its employees, in the order of the cached table, trimmed;
/// with `hideRevoked` without the revoked organisations and the departed employees (status "D"). Every child counts,
/// whatever filter is left on the cached organisations; the employees are all of them, or with StaffView::Login those
/// of the cached table's view, which the login narrows for a user who is no administrator.
std::vector<TargetEntity> TargetEntities(TfrmCache& cache, const QString& orgID, bool perOrg, bool hideRevoked,
                                         StaffView staff = StaffView::All);

/// What a statement does with a month's targets of an organisation's children or employees.
enum class TargetStatement { Select, Count, Delete };
/// The statement over the tenant's targets of the month of `month`, for the children of `orgID` when `perOrg`, else
/// for its employees, with every value quoted.
QString SaleTargetStatement(TargetStatement kind, const QString& aspID, const QDate& month, const QString& orgID,
                            bool perOrg);

} // namespace pellora
