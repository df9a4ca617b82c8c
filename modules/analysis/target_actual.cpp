/*
 * Builds a month grid of sales against targets: sales, daily and cumulative achievement for each
 * entity, followed by the same three columns for all together. The chooser calls CreatePlan with a
 * month and an organisation; it has the server refresh the actual amounts, reads the targets into
 * a data set and makes a new grid. The passes over the grid depend on their order: entity columns
 * first, then row totals, week totals and averages, because later passes read the cells that
 * earlier ones wrote. The calendar decides which row stands for which day, and the data set has to
 * stay open until the row totals are done.
 */
#include "modules/analysis/target_actual.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pellora::analysis {
namespace {

// These titles also serve as the mark by which IsPercentColumn tells achievement columns from
// amount columns, so CreatePlan has to title the columns with these same constants.
constexpr char16_t kDayAchieved[] = u"每天达标";
constexpr char16_t kCumulativeAchieved[] = u"累计达标";

/// Sales as a share of the target, in percent.
Money Achieved(Money actual, Money target)
{
    // The factor of 100 makes a percentage and kScale offsets the scale that the target's units
    // carry: sales of 50 against a target of 200 give 25.00. The target is the divisor, so callers
    // check that it is above zero first.
    return actual.Scaled(100 * Money::kScale, target.Units(), 2);
}

} // namespace

TfrmTslOrgSaleTargetAct::TfrmTslOrgSaleTargetAct(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("销售目标达成");
    resize(980, 600);
    m_frames = AddTargetFrames(*this, 18, 41, 62);

    m_programDesc = new QLabel(this);
    m_programDesc->setObjectName("lblProgramDesc");
    QFont bold = m_programDesc->font();
    bold.setBold(true);
    bold.setPixelSize(24);
    m_programDesc->setFont(bold);
    m_programDesc->setGeometry(16, 22, 200, 33);
    m_chooser = new OrgMonthChooser(
        *this, AddMonthSpins(*this, 230, 28),
        [this](const QDate& month, const QString& orgID, bool perOrg) { CreatePlan(month, orgID, perOrg); });
    AddPlaceholder(*this, {.fieldName = "orgID",
                           .tag = kTagLookUp,
                           .hint = "TbsOrganizations:orgID:orgNo:orgName:4",
                           .order = 0,
                           .bounds = QRect(440, 28, 200, 22)});
    m_checkBox1 = new QCheckBox("不显示已撤销的机构或已离职的员工", this);
    m_checkBox1->setObjectName("CheckBox1");
    m_checkBox1->setChecked(true);
    m_checkBox1->setGeometry(660, 28, 290, 22);
}

TfrmTslOrgSaleTargetAct::~TfrmTslOrgSaleTargetAct() = default;

// The organisation editor exists only after CreateEditorByConfig has turned the placeholder into
// controls, so the chooser receives it here and not in the constructor.
void TfrmTslOrgSaleTargetAct::FormCreate()
{
    TfrmBasic::FormCreate();
    CreateEditorByConfig(*this);
    m_chooser->SetOrgEditor(findChild<QLineEdit*>("edtorgID", Qt::FindDirectChildrenOnly));
}

void TfrmTslOrgSaleTargetAct::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so that showing the window again after hiding it does not start
    // the chooser a second time.
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmTslOrgSaleTargetAct::FormShow()
{
    m_programDesc->setText(ProgramDesc());
    RefreshCaption();
    m_chooser->Start();
}

bool TfrmTslOrgSaleTargetAct::IsPercentColumn(int col) const
{
    const QString& title = m_grid->GetColumns(col)->Title();
    return title == kDayAchieved || title == kCumulativeAchieved;
}

// Being offline is checked before anything is touched, so the previous grid stays. After that the
// old grid is deleted and a new one filled while hidden, and it is shown once all cells are
// written.
void TfrmTslOrgSaleTargetAct::CreatePlan(const QDate& month, const QString& orgID, bool perOrg)
{
    if (!OnLine())
        return;
    const WaitCursor wait;
    TfrmCache& cache = *Cache();
    m_chooser->Built(orgID);

    delete m_grid;
    m_grid = new TqxGrid(this);
    m_grid->setObjectName("Grid");
    m_grid->hide();
    m_grid->SetGridStyle(TGridStyles::FromBits(0));
    m_grid->SetReadOnly(true);
    m_grid->SetShowSum(false);
    // The calendar's colours go on first, so the highlight of the current row replaces their
    // background.
    m_grid->Events().OnDrawCell = [](TqxGrid& grid, int, int row, TCellLook& look) {
        PaintCalendarRow(grid, row, look);
        if (row == grid.Row())
            look.background = grid.palette().color(QPalette::ToolTipBase);
    };
    m_grid->setGeometry(m_frames.GridArea());
    m_calendar.emplace(month);
    const MonthCalendar& calendar = *m_calendar;
    m_grid->SetColCount(2);
    calendar.WriteInto(*m_grid);
    for (int col : {0, 1})
        m_grid->GetColumns(col)->SetAlignment(Qt::AlignCenter);
    m_grid->SetColWidths(0, 40);
    m_grid->SetColWidths(1, 60);

    // The sales of every target row of the month, from the till's sales of its day.
    const QString update =
        perOrg
            ? "update TslOrgSaleTargets set TslOrgSaleTargets.amountAct=B.actTotal from TslOrgSaleTargets,     "
              "(select A.aspID,A.orgID,convert(char(8),A.dateSelled,112) as dateSelled,      sum(B.amount) as "
              "actTotal from TrtSale A,TrtSaleDetails B where A.slID=B.slID         and "
              "convert(char(8),A.dateSelled,112)>=%DateFrom%        and convert(char(8),A.dateSelled,112)<=%DateTo% "
              "     group by A.aspID,A.orgID,convert(char(8),A.dateSelled,112)) as B where "
              "TslOrgSaleTargets.orgID=B.orgID       and TslOrgSaleTargets.dateFrom=B.dateSelled       and "
              "TslOrgSaleTargets.aspID=B.aspID       and TslOrgSaleTargets.aspID=%AspID%"
            : "update TslPersonSaleTargets set TslPersonSaleTargets.amountAct=B.actTotal from TslPersonSaleTargets,  "
              "   (select A.aspID,A.seller,convert(char(8),A.dateSelled,112) as dateSelled,      sum(B.amount) as "
              "actTotal from TrtSale A,TrtSaleDetails B where A.slID=B.slID         and "
              "convert(char(8),A.dateSelled,112)>=%DateFrom%        and convert(char(8),A.dateSelled,112)<=%DateTo% "
              "     group by A.aspID,A.seller,convert(char(8),A.dateSelled,112)) as B where "
              "TslPersonSaleTargets.empID=B.seller       and TslPersonSaleTargets.dateFrom=B.dateSelled       and "
              "TslPersonSaleTargets.aspID=B.aspID       and TslPersonSaleTargets.aspID=%AspID%";
    // Both limits use the yyyyMMdd form that the statement converts the sale dates to, where text
    // order is date order: 20240131 sorts before 20240201. A failure is only reported, and the
    // build goes on with the amounts stored earlier.
    if (!cache.ExeSql(ComposeSql(update, {{"DateFrom", calendar.First().toString("yyyyMMdd")},
                                          {"DateTo", calendar.Last().toString("yyyyMMdd")},
                                          {"AspID", cache.AspID()}})))
        cache.Notify(QString("无法重新计算实际销售额，显示的是上次的结果：%1").arg(cache.LastError()));

    m_targets.Close();
    if (!cache.GetData(m_targets, SaleTargetStatement(TargetStatement::Select, cache.AspID(), month, orgID, perOrg)))
        cache.Notify(QString("无法读取销售目标：%1").arg(cache.LastError()));
    // When the targets could not be read, the entity columns are still made but get no sales or
    // achievements.
    const bool read = m_targets.IsOpen();

    QList<int> amountColumns;
    const auto addColumn = [&](const QString& title, int width, bool percent) {
        TqxColumn& column = *m_grid->AddColumn();
        column.SetTitle(title);
        column.SetWidth(width);
        column.SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column.SetIsPercent(percent);
        column.SetIsCurrency(true);
        return column.Col();
    };
    // Each entity takes three columns after the two of the calendar, so amounts stand in columns
    // 2, 5, 8 and so on, with the two achievements to the right of each.
    for (const TargetEntity& entity : TargetEntities(cache, orgID, perOrg, m_checkBox1->isChecked())) {
        const int col = addColumn(entity.name, 120, false);
        m_grid->GetColumns(col)->SetHint(entity.key);
        addColumn(QString::fromUtf16(kDayAchieved), 80, true);
        addColumn(QString::fromUtf16(kCumulativeAchieved), 80, true);
        amountColumns << col;
        if (read)
            FillTargetActual(col, m_targets, perOrg ? "orgID" : "empID", entity.key);
        // ComputeDailyAverages reads this cell back as its divisor.
        m_grid->SetCells(col, calendar.BusinessDaysRow(), QString::number(calendar.Days()));
    }
    m_totalCol = addColumn(QString::fromUtf16(kTotalLabel), 100, false);
    addColumn(QString::fromUtf16(kDayAchieved), 100, true);
    addColumn(QString::fromUtf16(kCumulativeAchieved), 100, true);
    // The total's formula names the amount columns alone, since adding percentages would spoil it:
    // two entities give [C2]+[C5], with the total itself in column 8.
    QStringList references;
    for (int col : amountColumns)
        references << QString("[C%1]").arg(col);
    if (!references.isEmpty())
        m_grid->GetColumns(m_totalCol)->SetFormula(references.join('+'));

    // SumRowTotals adds to these from row to row, so each build starts them at zero and visits the
    // rows from the top down.
    m_cumulativeTarget = Money();
    m_cumulativeActual = Money();
    for (int row = 1; row < calendar.LastWeekRow(); ++row)
        SumRowTotals(row);
    for (int col : amountColumns)
        SumWeekTotals(*m_grid, col, FixedText);
    SumWeekTotals(*m_grid, m_totalCol, FixedText);
    // The averages divide the month's total row, so they come after the week totals.
    ComputeDailyAverages();
    m_targets.Close();

    m_grid->show();
    m_grid->RefreshSum();
}

// A day without a target row for the entity is passed over, leaving its cells empty and the
// running sums unchanged. With targets of 100 and 300 and sales of 50 and 250, the daily figures
// are 50.00 and 83.33, the cumulative ones 50.00 and 75.00.
void TfrmTslOrgSaleTargetAct::FillTargetActual(int col, const DataSet& targets, const QString& keyField,
                                               const QString& key)
{
    Money cumulativeTarget;
    Money cumulativeActual;
    const MonthCalendar& calendar = *m_calendar;
    for (int row = 1; row < calendar.TotalRow(); ++row) {
        // Rows that stand for no day have nothing to look up.
        const std::optional<QDate> day = calendar.DayOf(row);
        if (!day)
            continue;
        const std::optional<Row> target = targets.Find({{keyField, key}, {"dateFrom", *day}}, loCaseInsensitive);
        if (!target)
            continue;
        const Money t = target->Get("amountTarget").Amount();
        const Money a = target->Get("amountAct").Amount();
        cumulativeTarget += t;
        cumulativeActual += a;
        m_grid->SetCells(col, row, FixedText(a));
        // A zero target would be a zero divisor, so the day's percentage stays empty; the
        // cumulative one can still appear if earlier days had targets.
        if (t > Money())
            m_grid->SetCells(col + 1, row, FixedText(Achieved(a, t)));
        if (cumulativeTarget > Money())
            m_grid->SetCells(col + 2, row, FixedText(Achieved(cumulativeActual, cumulativeTarget)));
    }
}

// Adds up the amount cells already in the grid, so the entity columns must be filled first. Rows
// without a day get a total too, but leave the cumulative sums alone.
void TfrmTslOrgSaleTargetAct::SumRowTotals(int row)
{
    Money total;
    for (int col = 2; col < m_totalCol; ++col) {
        if (IsPercentColumn(col))
            continue;
        if (const std::optional<Money> amount = AmountCell(*m_grid, col, row))
            total += *amount;
    }
    if (const std::optional<QDate> day = m_calendar->DayOf(row)) {
        // The day's target is every entity's, those left out of the grid too.
        Money target;
        for (const Row found : m_targets.FindAll({{"dateFrom", *day}}))
            target += found.Get("amountTarget").Amount();
        m_cumulativeTarget += target;
        m_cumulativeActual += total;
        if (target > Money())
            m_grid->SetCells(m_totalCol + 1, row, FixedText(Achieved(total, target)));
        if (m_cumulativeTarget > Money())
            m_grid->SetCells(m_totalCol + 2, row, FixedText(Achieved(m_cumulativeActual, m_cumulativeTarget)));
    }
    m_grid->SetCells(m_totalCol, row, FixedText(total));
}

// Divides each amount column's month total by its business days: 3000 over 30 days gives 100.00. A
// column whose day count is missing or zero gets no average, and a missing total counts as zero.
void TfrmTslOrgSaleTargetAct::ComputeDailyAverages()
{
    for (int col = 2; col < m_grid->ColCount(); ++col) {
        if (IsPercentColumn(col))
            continue;
        const std::optional<Money> days = AmountCell(*m_grid, col, m_calendar->BusinessDaysRow());
        if (!days || days->IsZero())
            continue;
        const Money total = AmountCell(*m_grid, col, m_calendar->TotalRow()).value_or(Money());
        m_grid->SetCells(col, m_calendar->AverageRow(), FixedText(total.Scaled(Money::kScale, days->Units(), 2)));
    }
}

void TfrmTslOrgSaleTargetAct::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    // The frames move first because the grid takes its area from them; before the first build
    // there is no grid to place.
    m_frames.Resize(*this);
    if (m_grid != nullptr)
        m_grid->setGeometry(m_frames.GridArea());
}

} // namespace pellora::analysis
