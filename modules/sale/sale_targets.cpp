/*
 * Edits a month's sale targets in a grid of days by entities and stores them by replacing the
 * whole month on the server. The chooser calls CreatePlan, which builds the grid from the
 * calendar, the entities and the stored targets. A save writes the grid to a file, and SendWaiting
 * uploads every waiting file as one batch and removes it once it is taken; a file that failed is
 * tried again later. m_grid, m_calendar and m_kept describe the plan built last. The trial grid
 * follows the same rows, splits a planned amount by percentages and can write the result into the
 * plan.
 */
#include "modules/sale/sale_targets.h"

#include "modules/sale/sale_target_file.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/text/code_page.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/editor.h"
#include "runtime/login/splash.h"
#include "shell/bill/waiting_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcSaleTargets, "pellora.sale.targets")

constexpr int kTrialWidth = 387;
// Counts the file's first line too: 80 targets make 81 lines and are the fewest that bring up the
// splash.
constexpr int kSplashLines = 80;
/// The trial grid's columns.
enum TrialCol { tcDay = 0, tcWeekday, tcPercent, tcAmount, tcWeekPercents, tcName, tcShare };
constexpr char16_t kForecastLabel[] = u"预计";
constexpr char kOffline[] = "对不起，无法连接服务器，请检查网络！";

/// An organisation's key names its plan file: it may hold nothing that leads elsewhere on the disk.
bool NamesAFile(const QString& orgID)
{
    // The anchors bind the whole key, and the set holds no dot, slash, backslash or colon.
    // "{0A00-01}" passes, while "../x" and an empty key do not.
    static const QRegularExpression kKey(R"(\A[A-Za-z0-9_{}-]+\z)");
    return kKey.match(orgID).hasMatch();
}

// The constructor places the buttons 58 pixels apart, which leaves 4 pixels between two of the
// least width of 54.
QToolButton* MakeButton(QWidget& parent, const QString& name, const QString& text, const QString& glyph, int left)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 40, std::max(54, button->sizeHint().width()), 44);
    return button;
}

} // namespace

TfrmTslOrgSaleTargets::TfrmTslOrgSaleTargets(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("销售目标");
    resize(980, 620);
    m_frames = AddTargetFrames(*this, 8, 84, 100);

    AddPlaceholder(*this, {.fieldName = "orgID",
                           .tag = kTagLookUp,
                           .hint = "TbsOrganizations:orgID:orgNo:orgName",
                           .order = 0,
                           .bounds = QRect(84, 14, 200, 22)});
    // The chooser decides when a plan is built and hands over its month, organisation and kind
    // through this callback.
    m_chooser = new OrgMonthChooser(
        *this, AddMonthSpins(*this, 300, 14),
        [this](const QDate& month, const QString& orgID, bool perOrg) { CreatePlan(month, orgID, perOrg); });
    AddPlaceholder(*this,
                   {.fieldName = "amountPlanned", .tag = kTagText, .order = 1, .bounds = QRect(540, 14, 120, 22)});
    m_checkBox1 = new QCheckBox("不显示已撤销的机构或已离职的员工", this);
    m_checkBox1->setObjectName("CheckBox1");
    m_checkBox1->setChecked(true);
    m_checkBox1->setGeometry(676, 14, 280, 22);

    m_insert = MakeButton(*this, "spbInsert", "新增F1", ":/window-glyphs/insert", 16);
    m_edit = MakeButton(*this, "spbEdit", "修改F2", ":/window-glyphs/edit", 74);
    m_save = MakeButton(*this, "spbSave", "保存F3", ":/window-glyphs/save", 132);
    m_delete = MakeButton(*this, "spbDelete", "删除F5", ":/window-glyphs/delete", 190);
    m_trial = MakeButton(*this, "SpeedButton1", "试算(&C)", ":/target-glyphs/trial", 248);
    m_panel2 = new QLabel(this);
    m_panel2->setObjectName("Panel2");
    m_panel2->setGeometry(330, 52, 160, 22);
    QPalette blue = m_panel2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_panel2->setPalette(blue);
    m_connect = new QToolButton(this);
    m_connect->setObjectName("spbConnect");
    m_connect->setAutoRaise(true);
    m_connect->setFocusPolicy(Qt::NoFocus);
    m_connect->setIcon(imgList(9));
    m_connect->setIconSize(QSize(20, 20));

    connect(m_insert, &QToolButton::clicked, this, [this] { Guarded([&] { spbInsertClick(); }); });
    connect(m_edit, &QToolButton::clicked, this, [this] { Guarded([&] { spbEditClick(); }); });
    connect(m_save, &QToolButton::clicked, this, [this] { Guarded([&] { spbSaveClick(); }); });
    connect(m_delete, &QToolButton::clicked, this, [this] { Guarded([&] { spbDeleteClick(); }); });
    connect(m_trial, &QToolButton::clicked, this, [this] { Guarded([&] { SpeedButton1Click(); }); });
    connect(m_connect, &QToolButton::clicked, this, [this] { Guarded([&] { spbConnectClick(); }); });
    // Comes after m_panel2 is made, because SetState writes its text there.
    SetState(TqxState::isBrowser);
}

TfrmTslOrgSaleTargets::~TfrmTslOrgSaleTargets() = default;

void TfrmTslOrgSaleTargets::FormCreate()
{
    TfrmBasic::FormCreate();
    CreateEditorByConfig(*this);
    // The editor exists only after CreateEditorByConfig has turned the placeholders of the
    // constructor into editors.
    m_chooser->SetOrgEditor(findChild<QLineEdit*>("edtorgID", Qt::FindDirectChildrenOnly));
    // Must be done before the window is laid out or a plan is built: LayOutGrids and CreatePlan
    // use m_calcGrid without asking whether it exists.
    MakeCalcGrid();
}

// Records the state and shows it, no more. Whether the plan's grid takes typing is set apart from
// it, by each method that changes the state.
void TfrmTslOrgSaleTargets::SetState(TqxState state)
{
    m_state = state;
    switch (state) {
    case TqxState::isInsert:
        m_panel2->setText("状态[ 新增 ] ");
        break;
    case TqxState::isEdit:
        m_panel2->setText("状态[ 修改 ] ");
        break;
    case TqxState::isBrowser:
        m_panel2->setText("状态[ 浏览 ] ");
        break;
    }
}

void TfrmTslOrgSaleTargets::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so that a further show event arriving during its upload does not
    // start it again.
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmTslOrgSaleTargets::FormShow()
{
    // Waiting plans go up first, so that a plan built afterwards reads them back from the server.
    if (OnLine())
        SendWaiting();
    RefreshCaption();
    m_connect->setIcon(imgList(OnLine() ? 8 : 9));
    m_chooser->Start();
}

// Builds the plan anew: grid, calendar, stored targets, entity columns and the trial grid's rows.
// Offline it returns at once and an earlier plan stays on screen. Otherwise edits that were not
// saved go with the old grid, and the new one starts read-only in the browsing state.
void TfrmTslOrgSaleTargets::CreatePlan(const QDate& month, const QString& orgID, bool perOrg)
{
    if (!OnLine())
        return;
    if (m_state != TqxState::isBrowser)
        SetState(TqxState::isBrowser);
    const WaitCursor wait;
    TfrmCache& cache = *Cache();
    m_chooser->Built(orgID);
    // Kept lines belong to one month and organisation. Left over from the previous plan, they
    // would be written into this one's file.
    m_kept.clear();
    m_keptOrg = orgID.trimmed();

    // Deleting takes the old columns and event handlers along; on the first build the pointer is
    // null and delete does nothing.
    delete m_grid;
    m_grid = new TqxGrid(this);
    m_grid->setObjectName("Grid");
    m_grid->hide();
    m_grid->SetGridStyle(TGridStyles::FromBits(16));
    m_grid->SetReadOnly(true);
    m_calendar.emplace(month);
    const MonthCalendar& calendar = *m_calendar;
    m_grid->SetColCount(2);
    calendar.WriteInto(*m_grid);
    for (int col : {0, 1}) {
        m_grid->GetColumns(col)->SetAlignment(Qt::AlignCenter);
        m_grid->GetColumns(col)->SetReadOnly(true);
    }
    m_grid->SetColWidths(0, 30);
    m_grid->SetColWidths(1, 60);
    m_grid->Events().OnDrawCell = [](TqxGrid& grid, int, int row, TCellLook& look) {
        PaintCalendarRow(grid, row, look);
    };
    m_grid->Events().OnSelectCell = [this](TqxGrid&, int col, int row, bool& canSelect) {
        SelectCell(col, row, canSelect);
    };
    m_grid->Events().OnSetEditText = [this](TqxGrid&, int col, int, const QString& value) { SetEditText(col, value); };
    // Targets are whole amounts.
    m_grid->Events().OnCellKeyPress = [](QLineEdit&, QChar& key) {
        // An emptied key is dropped before it reaches the cell. Pasted text does not come this way
        // and is checked in SetEditText.
        if (key == u'.' || key == u'-')
            key = QChar();
    };

    // The trial grid follows the plan's rows down to the last week, every week a forecast.
    TqxGrid& trial = *m_calcGrid;
    trial.Clear();
    trial.SetRowCount(calendar.RowCount() - 2);
    for (int row = 1; row <= calendar.LastWeekRow(); ++row) {
        trial.SetCells(tcDay, row, m_grid->Cells(0, row));
        trial.SetCells(tcWeekday, row,
                       calendar.Kind(row) == CalendarRow::Week ? QString::fromUtf16(kForecastLabel)
                                                               : m_grid->Cells(1, row));
    }
    // The trial grid's last row is its total: no day, and the label in the weekday column.
    trial.SetCells(tcDay, trial.RowCount() - 1, {});
    trial.SetCells(tcWeekday, trial.RowCount() - 1, QString::fromUtf16(kWeekLabel));

    DataSet targets;
    // If the targets cannot be read, the user is told and the grid is still built, with empty day
    // cells.
    const bool read =
        cache.GetData(targets, SaleTargetStatement(TargetStatement::Select, cache.AspID(), month, orgID, perOrg)) &&
        targets.IsOpen();
    if (!read)
        cache.Notify(QString("无法读取销售目标：%1").arg(cache.LastError()));
    // Each stored target by entity and day.
    QHash<QString, QString> stored;
    // The entity's key and the day together form the lookup key, such as "{0e00...07}|2024-05-01".
    // Keys are lowered on both sides, so a difference in case does not lose a target. For two rows
    // of the same entity and day the later one counts.
    const QString keyField = perOrg ? "orgID" : "empID";
    if (read) {
        for (const Row row : targets)
            stored.insert(row.Text(keyField).trimmed().toLower() + u'|' +
                              row.Get("dateFrom").Date().toString("yyyy-MM-dd"),
                          WholeText(row.Get("amountTarget").Amount()));
    }

    const std::vector<TargetEntity> entities =
        TargetEntities(cache, orgID, perOrg, m_checkBox1->isChecked(), StaffView::Login);
    // The targets of the entities without a column go back with every save of the month, as they are stored.
    QSet<QString> shown;
    for (const TargetEntity& entity : entities)
        shown.insert(entity.key.toLower());
    if (read) {
        for (const Row row : targets) {
            const QString key = row.Text(keyField).trimmed();
            const QDate day = row.Get("dateFrom").Date();
            // Written in the form of a plan file's target line, for example
            // "2024-05-1,{0E00...07},1500", so that WritePlanFile can append it unchanged. Rows
            // without a valid date are passed over.
            if (!shown.contains(key.toLower()) && day.isValid())
                m_kept << QString("%1-%2,%3,%4")
                              .arg(day.toString("yyyy-MM"), QString::number(day.day()), key,
                                   WholeText(row.Get("amountTarget").Amount()));
        }
        m_kept.sort();
    }
    QStringList references;
    for (const TargetEntity& entity : entities) {
        TqxColumn& column = *m_grid->AddColumn();
        const int col = column.Col();
        column.SetTitle(entity.name);
        // The hint is where the column keeps its entity's key; WritePlanFile reads it back from
        // there, so it must hold nothing else.
        column.SetHint(entity.key);
        column.SetWidth(120);
        column.SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column.SetIsCurrency(true);
        // Collected for the total column's formula: three entities give "[C2]+[C3]+[C4]".
        references << QString("[C%1]").arg(col);
        // Only rows that stand for a day are filled; DayOf gives nothing for the week rows between
        // them.
        for (int row = 1; read && row < calendar.TotalRow(); ++row) {
            if (const std::optional<QDate> day = calendar.DayOf(row))
                m_grid->SetCells(col, row, stored.value(entity.key.toLower() + u'|' + day->toString("yyyy-MM-dd")));
        }
        m_grid->SetCells(col, calendar.BusinessDaysRow(), QString::number(calendar.Days()));
    }
    // The share list, 100 parted evenly, and its total; as many entities as the trial grid has rows for.
    const int shares = std::min(int(entities.size()), trial.RowCount() - 2);
    // Entity i has its share in row i + 1, below the heading. Whole division drops the remainder,
    // so three entities get 33 each. Without entities the loop does not run, and nothing is
    // divided by zero.
    for (int i = 0; i < shares; ++i) {
        trial.SetCells(tcName, i + 1, entities[i].name);
        trial.SetCells(tcShare, i + 1, QString::number(100 / int(entities.size())));
    }
    trial.SetCells(tcName, shares + 1, {});
    trial.SetCells(tcShare, shares + 1, "100");

    TqxColumn& total = *m_grid->AddColumn();
    total.SetTitle(QString::fromUtf16(kTotalLabel));
    total.SetWidth(100);
    total.SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total.SetIsCurrency(true);
    if (!references.isEmpty())
        total.SetFormula(references.join('+'));

    // From here the total column exists, which EntityColumns counts on, so the columns can be
    // summed. The grid's own sums are refreshed after the week totals have been written.
    LayOutGrids();
    m_grid->show();
    for (int col = 2; col < 2 + EntityColumns(); ++col)
        SumColumn(col);
    m_grid->RefreshSum();
    if (m_grid->ColCount() > 2 && EntityColumns() > 0)
        m_grid->FocusCellEdit(2, 1);
}

// Takes off the day, weekday and total columns: 8 columns hold 5 entities, in columns 2 to 6.
// Before CreatePlan has added the total column, the result would be one too small.
int TfrmTslOrgSaleTargets::EntityColumns() const
{
    return m_grid != nullptr ? std::max(0, m_grid->ColCount() - 3) : 0;
}

// Sums the column again after each edit. Text that is no whole number, such as "12a", empties the
// cell first, so it does not stay behind in the plan. While no cell is being edited EditRow is
// negative, and the current row is taken instead.
void TfrmTslOrgSaleTargets::SetEditText(int col, const QString& value)
{
    if (m_grid == nullptr || col < 2 || col >= 2 + EntityColumns())
        return;
    // A target is a whole number: anything else typed or pasted is no target.
    const int row = m_grid->EditRow() >= 0 ? m_grid->EditRow() : m_grid->Row();
    if (!value.trimmed().isEmpty() && !WholeCell(*m_grid, col, row))
        m_grid->SetCells(col, row, {});
    SumColumn(col);
}

// Writes the column's week totals and then its daily average, left blank when there is none. Needs
// m_calendar, which CreatePlan sets before it makes any entity column.
void TfrmTslOrgSaleTargets::SumColumn(int col)
{
    SumWeekTotals(*m_grid, col, WholeText);
    const std::optional<long double> average = DailyAverage(*m_grid, col);
    m_grid->SetCells(col, m_calendar->AverageRow(), average ? GeneralText(*average) : QString());
}

void TfrmTslOrgSaleTargets::SelectCell(int col, int row, bool& canSelect)
{
    const CalendarRow kind = CalendarRowKind(*m_grid, row);
    // Only day rows of entity columns can be chosen; week and summary rows are computed. The
    // heading row is let through by row > 0.
    if (col < 2 || col >= 2 + EntityColumns() || (kind != CalendarRow::Day && row > 0)) {
        canSelect = false;
        return;
    }
    // The trial grid's current row follows, which is no choice of the user's to be checked, and the focus stays.
    TqxGrid& trial = *m_calcGrid;
    if (trial.isVisible() && trial.IsDataRow(row) && row != trial.Row()) {
        // Moving the trial grid's cell editor can take the focus or destroy the widget that has
        // it, which the QPointer would notice.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        // While this is set, CalcSelectCell returns at once, so following the plan does not ask
        // for a planned amount. It is reset on leaving the block, by an exception too.
        const QScopedValueRollback following(m_followingPlan, true);
        // The trial grid keeps its column if that is the percentage or one to its right; otherwise
        // it moves to the percentage.
        trial.FocusCellEdit(trial.Col() >= tcPercent ? trial.Col() : int(tcPercent), row);
        if (focus)
            focus->setFocus();
    }
}

void TfrmTslOrgSaleTargets::MakeCalcGrid()
{
    m_calcGrid = new TqxGrid(this);
    m_calcGrid->setObjectName("CalcGrid");
    m_calcGrid->hide();
    m_calcGrid->SetGridStyle(TGridStyles::FromBits(16));
    m_calcGrid->SetColCount(7);
    m_calcGrid->SetFixedCols(2);
    struct Layout {
        const char* title;
        int width;
        Qt::Alignment alignment;
        bool percent;
        bool money;
    };
    // In the order of TrialCol, since the loop below uses the index as the column number.
    const Layout columns[] = {
        {"日期", 30, Qt::AlignCenter, false, false},
        {"星期", 30, Qt::AlignCenter, false, false},
        {"预计%", 40, Qt::AlignRight | Qt::AlignVCenter, true, false},
        {"预计金额", 80, Qt::AlignRight | Qt::AlignVCenter, false, true},
        {"合计", 40, Qt::AlignRight | Qt::AlignVCenter, true, false},
        {"名称", 100, Qt::AlignRight | Qt::AlignVCenter, false, false},
        {"分摊%", 40, Qt::AlignRight | Qt::AlignVCenter, true, false},
    };
    for (int col = 0; col < 7; ++col) {
        TqxColumn& column = *m_calcGrid->GetColumns(col);
        column.SetTitle(columns[col].title);
        column.SetWidth(columns[col].width);
        column.SetAlignment(columns[col].alignment);
        column.SetIsPercent(columns[col].percent);
        column.SetIsCurrency(columns[col].money);
        // Only the percentages and the shares are typed; everything else is derived or filled in
        // by CreatePlan.
        column.SetReadOnly(col != tcPercent && col != tcShare);
    }
    m_calcGrid->Events().OnDrawCell = [](TqxGrid& grid, int, int row, TCellLook& look) {
        PaintCalendarRow(grid, row, look);
    };
    m_calcGrid->Events().OnSelectCell = [this](TqxGrid&, int col, int row, bool& canSelect) {
        CalcSelectCell(col, row, canSelect);
    };
    m_calcGrid->Events().OnSetEditText = [this](TqxGrid&, int col, int row, const QString& value) {
        CalcSetEditText(col, row, value);
    };
}

// Gives nothing when the editor is missing, blank or holds no whole number: "10000" counts,
// "100.5" does not.
std::optional<qint64> TfrmTslOrgSaleTargets::PlannedAmount() const
{
    auto* planned = findChild<QLineEdit*>("edtamountPlanned");
    bool whole = false;
    const qint64 amount = planned != nullptr ? planned->text().trimmed().toLongLong(&whole) : 0;
    return whole ? std::optional(amount) : std::nullopt;
}

void TfrmTslOrgSaleTargets::CalcSelectCell(int col, int row, bool& canSelect)
{
    if (m_followingPlan)
        return;
    const TqxGrid& trial = *m_calcGrid;
    // Refuses the computed columns, the heading and the total row.
    if ((col != tcPercent && col != tcShare) || row <= 0 || row >= trial.RowCount() - 1) {
        canSelect = false;
        return;
    }
    // The amounts are worked out from the planned amount, so typing is refused until there is one.
    if (!PlannedAmount()) {
        canSelect = false;
        ShowHintMessage("请先输入计划金额");
    }
}

// Works out what follows from a typed percentage or share. With 100000 planned, 25 in a week's row
// gives that week 25000, and 20 in one of its days then gives the day 5000. A day takes the week's
// amount as it stands at that moment, so the week is entered before its days.
void TfrmTslOrgSaleTargets::CalcSetEditText(int col, int row, const QString& value)
{
    if (!m_calendar)
        return;
    TqxGrid& trial = *m_calcGrid;
    const MonthCalendar& calendar = *m_calendar;
    const auto whole = [&](int c, int r) { return WholeCell(trial, c, r); };
    if (col == tcShare) {
        qint64 sum = 0;
        // The names end at the first blank one, which CreatePlan puts in the row after the last
        // entity; that row takes the sum. Shares that are blank or no number count as 0.
        int r = 1;
        for (; r < trial.RowCount() && !trial.Cells(tcName, r).isEmpty(); ++r)
            sum += whole(tcShare, r).value_or(0);
        if (r < trial.RowCount())
            trial.SetCells(tcShare, r, QString::number(sum));
        return;
    }
    if (col != tcPercent)
        return;
    const qint64 planned = PlannedAmount().value_or(0);
    // A cleared cell yields no percentage, and the amount beside it is then cleared as well.
    const std::optional<qint64> percent = value.trimmed().isEmpty() ? std::nullopt : whole(tcPercent, row);
    if (calendar.Kind(row) == CalendarRow::Week) {
        // Multiplied before it is divided, so that whole numbers lose less: 5 percent of 1999 is
        // 9995 / 100 = 99, whereas 1999 / 100 * 5 would give 95.
        trial.SetCells(tcAmount, row, percent ? QString::number(planned * *percent / 100) : QString());
    } else if (calendar.Kind(row) == CalendarRow::Day) {
        const std::vector<int> week = calendar.WeekOf(row);
        const std::optional<qint64> weekAmount = whole(tcAmount, calendar.WeekRowOf(row));
        // Without an amount for its week, the day's amount is left as it is.
        if (weekAmount)
            trial.SetCells(tcAmount, row, percent ? QString::number(*weekAmount * *percent / 100) : QString());
        // The sum of the week's daily percentages stands beside its first day. A week of one day
        // gets none.
        if (week.size() > 1) {
            qint64 sum = 0;
            for (int day : week)
                sum += whole(tcPercent, day).value_or(0);
            trial.SetCells(tcWeekPercents, week.front(), QString::number(sum));
        }
    }
    // The totals are built from the week rows alone. The days only part their week's amount, so
    // adding them would count it twice.
    qint64 percents = 0;
    qint64 amounts = 0;
    for (int r = 1; r <= calendar.LastWeekRow(); ++r) {
        if (calendar.Kind(r) != CalendarRow::Week || !whole(tcPercent, r))
            continue;
        percents += *whole(tcPercent, r);
        amounts += whole(tcAmount, r).value_or(0);
    }
    trial.SetCells(tcPercent, trial.RowCount() - 1, QString::number(percents));
    trial.SetCells(tcAmount, trial.RowCount() - 1, QString::number(amounts));
}

// Switches the trial grid on and off. On hiding it, the plan gets its full width back before the
// question is asked, and the figures are written only after a yes.
void TfrmTslOrgSaleTargets::SpeedButton1Click()
{
    if (!m_calcGrid->isVisible()) {
        m_calcGrid->show();
        LayOutGrids();
        return;
    }
    m_calcGrid->hide();
    LayOutGrids();
    QMessageBox ask(QMessageBox::Question, windowTitle(), "是否需要把试算数据写入到计划表中?",
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ask.exec() == QMessageBox::Yes)
        WriteTrialIntoPlan();
}

void TfrmTslOrgSaleTargets::WriteTrialIntoPlan()
{
    if (m_grid == nullptr || !m_calendar)
        return;
    const TqxGrid& trial = *m_calcGrid;
    // Each entity takes its share of every forecast, and the total column the share total.
    for (int col = 2; col < m_grid->ColCount(); ++col) {
        // Column 2 takes the share in row 1, column 3 that in row 2, and so on. With three
        // entities the total column is 5 and meets row 4, where the total of the shares stands.
        const std::optional<qint64> share =
            col - 1 < trial.RowCount() ? WholeCell(trial, tcShare, col - 1) : std::nullopt;
        if (!share)
            continue;
        // A forecast of 25000 with a share of 40 gives 10000. Rows without a forecast keep what
        // the plan has. The week rows and the total are written from the trial too, not summed
        // from the days.
        for (int row = 1; row <= m_calendar->TotalRow() && row < trial.RowCount(); ++row) {
            if (const std::optional<qint64> amount = WholeCell(trial, tcAmount, row))
                m_grid->SetCells(col, row, QString::number(*amount * *share / 100));
        }
    }
    m_grid->viewport()->update();
}

void TfrmTslOrgSaleTargets::LayOutGrids()
{
    const QRect area = m_frames.GridArea();
    QRect plan = area;
    if (m_calcGrid->isVisible()) {
        plan.setWidth(std::max(0, area.width() - kTrialWidth));
        // QRect::right() is the last pixel inside, so the 1 makes the trial grid end flush with
        // the area. An area 950 wide leaves the plan 563.
        m_calcGrid->setGeometry(area.right() + 1 - kTrialWidth, area.top(), kTrialWidth, area.height());
        m_calcGrid->raise();
    }
    if (m_grid != nullptr)
        m_grid->setGeometry(plan);
}

void TfrmTslOrgSaleTargets::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    // 90 pixels from the right edge, in the row of the buttons, clear of the conditions' frame line above it.
    m_connect->setGeometry(width() - 90, m_insert->y() + (m_insert->height() - 26) / 2, 26, 26);
    m_frames.Resize(*this);
    LayOutGrids();
}

void TfrmTslOrgSaleTargets::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    // The editing keys of the editor base; a plan has nothing to cancel.
    PressEditingButton(key, {m_insert, m_edit, m_save, nullptr, m_delete});
}

// Starts from an emptied grid, with the right checked before anything changes. m_kept is not
// emptied, so the targets of entities without a column still go back with the save.
void TfrmTslOrgSaleTargets::spbInsertClick()
{
    CheckFunctionRight(*this, "F03");
    SetState(TqxState::isInsert);
    if (m_grid == nullptr)
        return;
    m_grid->SetReadOnly(false);
    ClearGrid(*m_grid);
    for (int col = 2; col < 2 + EntityColumns(); ++col)
        SumColumn(col);
    m_grid->RefreshSum();
    m_grid->setFocus();
}

void TfrmTslOrgSaleTargets::spbEditClick()
{
    CheckFunctionRight(*this, "F04");
    SetState(TqxState::isEdit);
    if (m_grid == nullptr)
        return;
    m_grid->SetReadOnly(false);
    m_grid->setFocus();
}

void TfrmTslOrgSaleTargets::spbSaveClick()
{
    if (m_grid == nullptr)
        return;
    // A save replaces the month on the server: a new plan needs the right to add, any other the right to change,
    // since a plan shown in browsing can still have taken the trial's figures.
    CheckFunctionRight(*this, m_state == TqxState::isInsert ? "F03" : "F04");
    // The typed amount waits in the edit box until the cell is left.
    m_grid->ApplyEditText();
    // A plan reaches the server only through its file, which is written while the server answers.
    if (!OnLine()) {
        ShowHintMessage(kOffline);
        throw SilentAbort();
    }
    // A plan that could not be written stays as typed, to be saved again.
    const QString path = WritePlanFile(m_chooser->Month(), m_chooser->ChosenOrg(), m_chooser->PerOrg());
    // Reached only once the file is written. If WritePlanFile throws, the state and the open grid
    // remain for another try.
    SetState(TqxState::isBrowser);
    m_grid->SetReadOnly(true);
    // The result is not needed here, because a failed upload is reported on the way. The plan is
    // then in its file and can go up later.
    SendPlan(path);
}

void TfrmTslOrgSaleTargets::spbDeleteClick()
{
    if (m_grid == nullptr)
        return;
    // The whole month goes on the server at once: only with the right, and once the user has said so.
    CheckFunctionRight(*this, "F05");
    if (!ConfirmQuestion(*this, DeleteQuestion()))
        throw SilentAbort();
    SetState(TqxState::isBrowser);
    m_grid->SetReadOnly(true);
    if (DeletePlan(m_chooser->Month(), m_chooser->ChosenOrg(), m_chooser->PerOrg())) {
        // The hidden entities' targets are gone from the server as well. Keeping their lines would
        // bring them back with the next save.
        m_kept.clear();
        ClearGrid(*m_grid);
        for (int col = 2; col < 2 + EntityColumns(); ++col)
            SumColumn(col);
        m_grid->RefreshSum();
    }
}

void TfrmTslOrgSaleTargets::spbConnectClick()
{
    const WaitCursor wait;
    Cache()->Connect(false);
    m_connect->setIcon(imgList(OnLine() ? 8 : 9));
}

void TfrmTslOrgSaleTargets::ClearGrid(TqxGrid& grid)
{
    for (int col = 2; col < grid.ColCount(); ++col)
        for (int row = 1; row < grid.RowCount() - 1; ++row)
            grid.SetCells(col, row, {});
    grid.viewport()->update();
}

// Ends with a separator, because callers append a name directly.
QString TfrmTslOrgSaleTargets::UpdateFolder()
{
    return FindFile(FindFile(Cache()->GetAppPath(), "Cache"), "Update") + QDir::separator();
}

QString TfrmTslOrgSaleTargets::RefusedFolder()
{
    return UpdateFolder() + "Refused" + QDir::separator();
}

// One file for each organisation and month, so a later save replaces one still waiting. May 2024
// gives "OT2405" followed by the key; SendWaiting finds the files by that "OT" and the ending.
// Throws before any path is formed when the key cannot name a file.
QString TfrmTslOrgSaleTargets::PlanFile(const QDate& month, const QString& orgID)
{
    if (!NamesAFile(orgID))
        throw Error(QString("机构编码“%1”不能用作文件名").arg(orgID));
    return FindFile(UpdateFolder(), "OT" + month.toString("yyMM") + orgID + ".txt");
}

bool TfrmTslOrgSaleTargets::DeletePlan(const QDate& month, const QString& orgID, bool perOrg)
{
    TfrmCache& cache = *Cache();
    // A waiting file of the month would bring its targets back at its upload.
    const QString waiting = PlanFile(month, orgID);
    // The file goes first. If it cannot be removed, the server is not touched and the plan stays
    // whole.
    if (QFile::exists(waiting) && !QFile::remove(waiting)) {
        ShowHintMessage(QString("无法删除等待上传的销售目标文件 %1").arg(waiting));
        return false;
    }
    if (!cache.ExeSql(SaleTargetStatement(TargetStatement::Delete, cache.AspID(), month, orgID, perOrg))) {
        ShowHintMessage(QString("删除销售目标失败：%1").arg(cache.LastError()));
        return false;
    }
    return true;
}

// Both steps in one call; spbSaveClick takes them apart to lock the grid between them.
bool TfrmTslOrgSaleTargets::SavePlan(const QDate& month, const QString& orgID, bool perOrg)
{
    return SendPlan(WritePlanFile(month, orgID, perOrg));
}

// Writes the first line, the cells shown and the kept lines to the month's file, and returns its
// path. Kept lines are added only if they were read for this same month and organisation.
QString TfrmTslOrgSaleTargets::WritePlanFile(const QDate& month, const QString& orgID, bool perOrg)
{
    const MonthCalendar calendar(month);
    QString text = QString("%1,%2,%3\r\n").arg(calendar.First().toString("yyyy-MM-dd"), orgID, perOrg ? "1" : "0");
    for (int col = 2; col < 2 + EntityColumns(); ++col) {
        const QString key = m_grid->GetColumns(col)->Hint();
        for (int row = 1; row < m_grid->RowCount(); ++row) {
            const QString amount = m_grid->Cells(col, row).trimmed();
            // Rows without a day number are computed ones, and the file has no place for them. A
            // blank amount is left out too, so after the upload that day has no target at all.
            if (m_grid->Cells(0, row).isEmpty() || amount.isEmpty())
                continue;
            text += QString("%1-%2,%3,%4\r\n").arg(month.toString("yyyy-MM"), m_grid->Cells(0, row), key, amount);
        }
    }
    // The month is replaced as a whole: what the plan does not show goes back as it is stored.
    if (m_calendar && m_calendar->First() == calendar.First() && m_keptOrg == orgID.trimmed())
        for (const QString& line : m_kept)
            text += line + "\r\n";
    QString path = PlanFile(month, orgID);
    // The same code page that ReadSaleTargetFile decodes.
    WriteFileDurably(path, ToCodePage(text));
    return path;
}

// Sends everything that waits, not just this file, and answers for this one alone. A file still in
// its place was not taken, and the user is told so.
bool TfrmTslOrgSaleTargets::SendPlan(const QString& path)
{
    const QStringList taken = SendWaiting();
    if (taken.contains(path))
        return true;
    // A file set aside has been told of already.
    if (QFile::exists(path))
        Cache()->Notify(QString("销售目标没有保存到服务器：%1\n已保存在本机，下次打开时会再次上传")
                            .arg(Cache()->LastError().isEmpty() ? QString("服务器没有回应") : Cache()->LastError()));
    return false;
}

// Tries the files in order of name, so for one organisation an earlier month goes before a later
// one. A file that fails is passed over and the rest still go. Returns the paths the server has
// taken.
QStringList TfrmTslOrgSaleTargets::SendWaiting()
{
    QStringList taken;
    const QDir folder(UpdateFolder());
    const QStringList files = folder.entryList({"OT*.txt"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        // Asked before each file, since the connection can be lost during an upload; the remaining
        // files then wait.
        if (!OnLine())
            break;
        const QString path = folder.filePath(name);
        if (!SaveToServer(path))
            continue;
        // Counted as taken even if the file cannot be removed afterwards. It would then be sent
        // again, which replaces the month with the same plan.
        taken << path;
        if (!QFile::remove(path))
            qCWarning(lcSaleTargets).noquote() << "无法删除已上传的销售目标文件" << path;
    }
    return taken;
}

// Moves a file that cannot be uploaded out of the waiting folder, so that it is not tried each
// time. SendWaiting does not look into subfolders, so it stays out of the way there.
void TfrmTslOrgSaleTargets::SetAside(const QString& path, const QString& reason)
{
    const QFileInfo file(path);
    const QString folder = RefusedFolder();
    QString target = folder + file.fileName();
    // QFile::rename does not replace an existing file, so a free name is looked for: after
    // "OT2405x.txt" comes "OT2405x-1.txt".
    for (int copy = 1; QFileInfo::exists(target); ++copy)
        target = folder + file.completeBaseName() + QString("-%1.").arg(copy) + file.suffix();
    if (QDir().mkpath(folder) && QFile::rename(path, target))
        Cache()->Notify(QString("销售目标文件 %1 不能上传：%2\n文件已移至 %3").arg(file.fileName(), reason, target));
    else
        Cache()->Notify(QString("销售目标文件 %1 不能上传：%2\n文件无法移出等待目录，仍留在 %3")
                            .arg(file.fileName(), reason, path));
}

// Uploads one file and returns true only when the server then counts as many targets as the file
// holds. On false the file is still waiting, unless it was set aside. Repeating an upload does not
// double the targets, because each batch begins by deleting the month.
bool TfrmTslOrgSaleTargets::SaveToServer(const QString& fileName)
{
    TfrmCache& cache = *Cache();
    try {
        const SaleTargetFile file = ReadSaleTargetFile(ReadFile(fileName), fileName);
        std::unique_ptr<TfrmSplash> splash;
        if (qsizetype(file.targets.size()) + 1 > kSplashLines)
            splash = ShowUploadSplash(this, "正在向服务器提交数据，请稍候...");

        // The month's Delete reaches only the organisation's children or staff: rows of anyone else would stay and
        // come again with every retry.
        QSet<QString> reachable;
        // The false asks for withdrawn organisations and departed staff as well: their targets may
        // be in the file as kept lines and must not count as out of reach.
        for (const TargetEntity& entity : TargetEntities(cache, file.orgID, file.perOrg, false))
            reachable.insert(entity.key.toLower());
        const QDate today = QDate::currentDate();
        // The month's old targets go in the same batch as the new ones come: a failure keeps the stored plan.
        QStringList statements{
            SaleTargetStatement(TargetStatement::Delete, cache.AspID(), file.month, file.orgID, file.perOrg)};
        for (const SaleTargetFile::Target& target : file.targets) {
            // A single key out of reach refuses the whole file, before anything has been sent.
            if (!reachable.contains(target.key.toLower())) {
                SetAside(fileName, QString("“%1”不是机构“%2”的下级机构或员工").arg(target.key, file.orgID));
                return false;
            }
            statements << SaleTargetInsert(file, target, cache.AspID(), cache.UserName(), today);
        }
        if (!cache.Call(wire::Batch{statements}))
            return false;
        if (splash)
            splash->SetMsg(UploadProgressText(1, 1));
        // Counted after the batch as a check on what was stored. An empty answer counts as 0,
        // which is right only for a plan without targets.
        const QString count = cache.GetValue(
            SaleTargetStatement(TargetStatement::Count, cache.AspID(), file.month, file.orgID, file.perOrg));
        return (count.isEmpty() ? 0 : count.toLongLong()) == qsizetype(file.targets.size());
    } catch (const Error& error) {
        // Errors in reading the file and in composing an amount both end here. The user is told,
        // and SendWaiting goes on with the next file.
        qCWarning(lcSaleTargets).noquote() << error.Message();
        cache.Notify(error.Message());
        return false;
    }
}

} // namespace pellora
