/*
 * Lays a month out as grid rows and provides the sums, colours, lookups and SQL that go with sale
 * targets. The MonthCalendar constructor fixes the rows: a title, the days with a week row after
 * each Sunday and after the last day, then total, average and business days. WriteInto() puts that
 * layout into columns 0 and 1 and must run first, because the free functions tell rows apart by
 * the label in column 1, not by a MonthCalendar. SumWeekTotals() then fills the week and month
 * totals, and DailyAverage() reads the total back from its cell.
 */
#include "shell/targets/month_calendar.h"

#include "controls/grid/grid.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLabel>
#include <QPalette>
#include <QSpinBox>

namespace pellora {
namespace {

constexpr char16_t kWeekdays[] = u"一二三四五六日";

QString Label(CalendarRow kind)
{
    switch (kind) {
    case CalendarRow::Week:
        return QString::fromUtf16(kWeekLabel);
    case CalendarRow::Total:
        return QString::fromUtf16(kTotalLabel);
    case CalendarRow::Average:
        return QString::fromUtf16(kAverageLabel);
    case CalendarRow::BusinessDays:
        return QString::fromUtf16(kBusinessDaysLabel);
    default:
        return {};
    }
}

} // namespace

QString WeekdayText(const QDate& day)
{
    // The day must be valid: dayOfWeek() then runs from 1 to 7, so Monday takes index 0 and Sunday
    // index 6.
    return QString(QChar(kWeekdays[day.dayOfWeek() - 1]));
}

MonthCalendar::MonthCalendar(const QDate& dayOfMonth) : m_first(dayOfMonth.year(), dayOfMonth.month(), 1)
{
    // m_days and m_kinds grow together, one entry a row, with an invalid date wherever the row is
    // no day. A 30-day month that starts on a Monday gets 39 rows: title 0, days and five week
    // rows in 1 to 35, then 36 to 38 for the summary.
    m_days.emplace_back();
    m_kinds.push_back(CalendarRow::Title);
    for (QDate day = m_first; day.month() == m_first.month(); day = day.addDays(1)) {
        m_days.push_back(day);
        m_kinds.push_back(CalendarRow::Day);
        // A week closes on its Sunday, and the month's last week on its last day.
        if (day.dayOfWeek() == Qt::Sunday || day == Last()) {
            m_days.emplace_back();
            m_kinds.push_back(CalendarRow::Week);
        }
    }
    for (CalendarRow kind : {CalendarRow::Total, CalendarRow::Average, CalendarRow::BusinessDays}) {
        m_days.emplace_back();
        m_kinds.push_back(kind);
    }
}

std::optional<QDate> MonthCalendar::DayOf(int row) const
{
    if (row < 0 || row >= int(m_days.size()) || !m_days[row].isValid())
        return std::nullopt;
    return m_days[row];
}

CalendarRow MonthCalendar::Kind(int row) const
{
    return row >= 0 && row < int(m_kinds.size()) ? m_kinds[row] : CalendarRow::Title;
}

int MonthCalendar::WeekRowOf(int row) const
{
    if (Kind(row) != CalendarRow::Day && Kind(row) != CalendarRow::Week)
        return -1;
    // The constructor puts a week row after the month's last day, so the walk down ends on one. In
    // a 30-day month that starts on a Monday, row 10 gives 16.
    while (Kind(row) == CalendarRow::Day)
        ++row;
    return row;
}

std::vector<int> MonthCalendar::WeekOf(int row) const
{
    std::vector<int> days;
    const int end = WeekRowOf(row);
    if (end < 0)
        return days;
    int start = end - 1;
    // The walk up stops at the previous week row or, in the first week, at title row 0. In that
    // same month week row 16 gives rows 9 to 15.
    while (Kind(start) == CalendarRow::Day)
        --start;
    for (int day = start + 1; day < end; ++day)
        days.push_back(day);
    return days;
}

void MonthCalendar::WriteInto(TqxGrid& grid) const
{
    grid.SetRowCount(RowCount());
    if (grid.ColCount() < 2)
        grid.SetColCount(2);
    grid.GetColumns(0)->SetTitle("日期");
    grid.GetColumns(1)->SetTitle("星期");
    // The day and its weekday stay in view beside whichever entities the grid is scrolled to.
    grid.SetFixedCols(2);
    for (int row = 1; row < RowCount(); ++row) {
        if (const std::optional<QDate> day = DayOf(row)) {
            grid.SetCells(0, row, QString::number(day->day()));
            grid.SetCells(1, row, WeekdayText(*day));
        } else {
            // Emptied because a month written before, with its week rows elsewhere, may have left
            // a day number in this row.
            grid.SetCells(0, row, {});
            grid.SetCells(1, row, Label(Kind(row)));
        }
    }
}

CalendarRow CalendarRowKind(const TqxGrid& grid, int row)
{
    if (row <= 0 || row >= grid.RowCount())
        return CalendarRow::Title;
    const QString& label = grid.Cells(1, row);
    if (label == kWeekLabel)
        return CalendarRow::Week;
    if (label == kTotalLabel)
        return CalendarRow::Total;
    if (label == kAverageLabel)
        return CalendarRow::Average;
    if (label == kBusinessDaysLabel)
        return CalendarRow::BusinessDays;
    // Testing the size first keeps label[0] off an empty label; a label that matches nothing
    // counts as Title, which the sums skip.
    return label.size() == 1 && QStringView(kWeekdays).contains(label[0]) ? CalendarRow::Day : CalendarRow::Title;
}

std::optional<qint64> WholeCell(const TqxGrid& grid, int col, int row)
{
    bool whole = false;
    // Blank text, a fraction such as 12.5 or a number beyond 64 bits gives no value, which stays
    // distinct from a 0.
    const qint64 value = grid.Cells(col, row).trimmed().toLongLong(&whole);
    return whole ? std::optional(value) : std::nullopt;
}

std::optional<Money> AmountCell(const TqxGrid& grid, int col, int row)
{
    const QString text = grid.Cells(col, row).trimmed();
    return text.isEmpty() ? std::nullopt : Money::Parse(text);
}

QString WholeText(Money amount)
{
    return QString::number(amount.Whole());
}

QString FixedText(Money amount)
{
    return QString("%1").arg(amount.Fixed(2), 14);
}

QString GeneralText(long double value)
{
    // Fifteen significant digits hide binary residue: 0.1 + 0.2 shows as 0.3. From 1e15 on the
    // text turns to exponent form.
    return QString::number(double(value), 'g', 15);
}

Money SumWeekTotals(TqxGrid& grid, int col, const CellFormat& format)
{
    Money week;
    Money month;
    for (int row = 1; row < grid.RowCount(); ++row) {
        switch (CalendarRowKind(grid, row)) {
        case CalendarRow::Day:
            if (const std::optional<Money> amount = AmountCell(grid, col, row))
                week += *amount;
            break;
        case CalendarRow::Week:
            // Days of 10 and 20, a week row, then a day of 5 and its week row give weeks of 30 and
            // 5 and a month of 35. The month adds the sums themselves, not the formatted text, so
            // rounding in format does not build up.
            grid.SetCells(col, row, format(week));
            month += week;
            week = Money();
            break;
        case CalendarRow::Total:
            grid.SetCells(col, row, format(month));
            return month;
        default:
            break;
        }
    }
    return month;
}

std::optional<long double> DailyAverage(const TqxGrid& grid, int col)
{
    int total = -1;
    int days = -1;
    for (int row = grid.RowCount() - 1; row > 0 && (total < 0 || days < 0); --row) {
        const CalendarRow kind = CalendarRowKind(grid, row);
        if (kind == CalendarRow::Total)
            total = row;
        else if (kind == CalendarRow::BusinessDays)
            days = row;
    }
    if (total < 0 || days < 0)
        return std::nullopt;
    const std::optional<Money> businessDays = AmountCell(grid, col, days);
    // Blank or zero business days give no average instead of a division by zero. A blank total
    // counts as 0; a total of 3000 over 25 days gives 120.
    if (!businessDays || businessDays->IsZero())
        return std::nullopt;
    return AmountCell(grid, col, total).value_or(Money()).Real() / businessDays->Real();
}

QColor CalendarHighlight()
{
    // Blue F0, green CA, red A6.
    return QColor(0xA6, 0xCA, 0xF0);
}

void PaintCalendarRow(const TqxGrid& grid, int row, TCellLook& look)
{
    if (row <= 0)
        return;
    const QString& label = grid.Cells(1, row);
    if (label == kWeekLabel)
        look.background = grid.palette().color(QPalette::Button);
    else if (label == u"六" || label == u"日" || label == kTotalLabel || label == kAverageLabel ||
             label == kBusinessDaysLabel)
        look.background = CalendarHighlight();
}

QDate MonthSpins::Month() const
{
    return QDate(year->value(), month->value(), 1);
}

MonthSpins AddMonthSpins(QWidget& parent, int left, int top)
{
    const auto add = [&](const QString& name, int from, int to, int value, const QString& caption, int width) {
        auto* spin = new QSpinBox(&parent);
        spin->setObjectName(name);
        // The range comes first: a new spin box holds only 0 to 99 by default and would cut a year
        // down to 99.
        spin->setRange(from, to);
        spin->setValue(value);
        // A typed year is taken once it is whole, not at each of its digits.
        spin->setKeyboardTracking(false);
        spin->setGeometry(left, top, width, 22);
        auto* label = new QLabel(caption, &parent);
        label->setGeometry(left + width + 4, top, 16, 22);
        // Moves the next pair past this one: with left at 10 the year box is 64 wide, its caption
        // starts at 78 and the month box at 98.
        left += width + 24;
        return spin;
    };
    const QDate today = QDate::currentDate();
    MonthSpins spins;
    spins.year = add("speYear", kFirstYear, kLastYear, std::clamp(today.year(), kFirstYear, kLastYear), "年", 64);
    spins.month = add("speMonth", 1, 12, today.month(), "月", 48);
    return spins;
}

bool HasChildOrganisations(TfrmCache& cache, const QString& orgID)
{
    const DataSet* organisations = cache.DataSets("TbsOrganizations");
    if (organisations == nullptr || orgID.isEmpty())
        return false;
    // Every row counts, whatever filter another window has left on the shared table.
    const DataSet all = organisations->Unfiltered();
    return all.Find("parentOrgID", orgID.trimmed()).has_value();
}

std::vector<TargetEntity> TargetEntities(TfrmCache& cache, const QString& orgID, bool perOrg, bool hideRevoked,
                                         StaffView staff)
{
    std::vector<TargetEntity> entities;
    const DataSet* rows = cache.DataSets(perOrg ? "TbsOrganizations" : "TbsEmployees");
    if (rows == nullptr || orgID.isEmpty())
        return entities;
    const QString parentField = perOrg ? "parentOrgID" : "OrgID";
    const QString keyField = perOrg ? "orgID" : "empID";
    const QString nameField = perOrg ? "orgName" : "empName";
    const QString key = orgID.trimmed();
    // The chosen organisation's own rows, whatever filter another window has left on the shared table; the login's
    // filter of the employees stays where the window asks for it.
    const DataSet all = perOrg || staff == StaffView::All ? rows->Unfiltered() : rows->Where(rows->FilterText());
    for (const Row row : all) {
        // Keys are compared trimmed on both sides, so padding in the table does not hide a row.
        if (row.Text(parentField).trimmed() != key)
            continue;
        if (hideRevoked && row.Text("status").trimmed() == u"D")
            continue;
        entities.push_back({row.Text(keyField).trimmed(), row.Text(nameField).trimmed()});
    }
    return entities;
}

QString SaleTargetStatement(TargetStatement kind, const QString& aspID, const QDate& month, const QString& orgID,
                            bool perOrg)
{
    // Any day of the month will do: the calendar turns it into the first and last day, both
    // included in the range.
    const MonthCalendar calendar(month);
    QString verb;
    switch (kind) {
    case TargetStatement::Select:
        verb = " Select * From";
        break;
    case TargetStatement::Count:
        verb = " Select Count(*) From";
        break;
    case TargetStatement::Delete:
        verb = " Delete From";
        break;
    }
    // One scope serves all three verbs, so a count, a read and a delete with the same arguments
    // cover the same rows. It does not look at status, by which TargetEntities() can leave
    // entities out.
    const QString scope =
        perOrg ? " TslOrgSaleTargets Where DateFrom>=%DateFrom% And DateFrom<=%DateTo% And OrgID in (Select OrgID "
                 "From TbsOrganizations Where parentOrgID=%ParentOrgID%) And AspID=%AspID%"
               : " TslPersonSaleTargets Where DateFrom>=%DateFrom% And DateFrom<=%DateTo% And empID in (Select empID "
                 "From TbsEmployees Where OrgID=%OrgID%) And AspID=%AspID%";
    return ComposeSql(verb + scope, {{"DateFrom", calendar.First().toString("yyyy-MM-dd")},
                                     {"DateTo", calendar.Last().toString("yyyy-MM-dd")},
                                     {"ParentOrgID", orgID},
                                     {"OrgID", orgID},
                                     {"AspID", aspID}});
}

} // namespace pellora
