// The report window: its frames and buttons, the conditions and their keys, the result grid that every query
// replaces, the periods, and the layout.
#include "shell/query/query.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/radio_group.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/export/grid_export.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "runtime/cache/cache.h"
#include "shell/print/print_preview.h"

#include <QAbstractSeries>
#include <QChartView>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace pellora {
namespace {

/// The height of the condition frame that shows the program's caption alone.
constexpr int kHiddenConditions = 38;
// The buttons stand side by side without a gap: the first at 11, the second at 101, the fifth,
// "spbHide", at 371, the sixth at 461.
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 22;
constexpr int kFirstButton = 11;

} // namespace

// Works out every span from two anchors, the Monday of the current week and the first of the
// current month. The week, the year and "All" end on `today`, while the current month runs to its
// last day.
std::pair<QDate, QDate> PeriodDates(TReportPeriod period, QDate today)
{
    // dayOfWeek() counts from 1 for Monday to 7 for Sunday: a Wednesday goes back 1 - 3 = -2 days,
    // a Sunday 6, and a Monday stays where it is.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (period) {
    case TReportPeriod::Today:
        return {today, today.addDays(1)};
    case TReportPeriod::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case TReportPeriod::ThisWeek:
        return {monday, today};
    case TReportPeriod::LastWeek:
        return {monday.addDays(-7), monday.addDays(-1)};
    case TReportPeriod::ThisMonth:
        // Stepping to the next first and one day back finds the last day whatever the month's
        // length, leap years included.
        return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    case TReportPeriod::LastMonth:
        // addMonths() also crosses the year: in January this yields the whole of December of the
        // year before.
        return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case TReportPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), today};
    case TReportPeriod::LastYear:
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    case TReportPeriod::All:
        // 3650 days are ten times 365, so the span falls short of ten calendar years by the leap
        // days in it.
        return {today.addDays(-3650), today};
    }
    // Reached only by a value outside the enumeration, as every enumerator returns above.
    return {today, today};
}

TfrmQuery::TfrmQuery(QWidget* owner) : TfrmBasic(owner)
{
    // Modeless above the other windows, and gone once closed.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    // Closing deletes the object, so a report has to be created with new, and no pointer to it may
    // be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt holds back the resize event of a window that is not visible yet, so FormResize(), which
    // uses the bar and the frames unchecked, does not run before BuildWindow() has made them.
    resize(792, 573);
    BuildWindow();
}

TfrmQuery::~TfrmQuery() = default;

// Makes the parts that stay for the window's whole life. The result grid is not among them:
// FormCreate() makes the first one and Query() replaces it, which is why FormResize() checks the
// grid and the chart for null but not these parts.
void TfrmQuery::BuildWindow()
{
    m_top = new QWidget(this);
    m_top->setObjectName("Panel2");
    QFont bold = m_top->font();
    bold.setBold(true);
    // The buttons made below inherit the bold font from the bar.
    m_top->setFont(bold);
    // The order is the order on the bar. FormResize() counts on "spbGo", "spbGrphic" and "spbTime"
    // coming after "spbHide", and Button() finds each one by the name given here.
    const struct {
        const char* name;
        const char* text;
        const char* glyph;
        void (TfrmQuery::*handler)();
    } buttons[] = {
        {"spbQuery", "开始查询&Q", "query", &TfrmQuery::spbQueryClick},
        {"spbClear", "清除条件&C", "clear", &TfrmQuery::spbClearClick},
        {"spbPrint", "打印报表&P", "print", &TfrmQuery::spbPrintClick},
        {"spbExcel", "导出Excel&E", "excel", &TfrmQuery::spbExcelClick},
        {"spbHide", "隐藏条件&H", "hide", &TfrmQuery::spbHideClick},
        {"spbGo", "相关主题&U", "go", &TfrmQuery::spbGoClick},
        {"spbGrphic", "显示图表&G", "chart", &TfrmQuery::spbGrphicClick},
        {"spbTime", "选择时段&T", "time", &TfrmQuery::spbTimeClick},
    };
    int left = kFirstButton;
    // The table lives only as long as this function, so each connection captures its own copy of
    // the handler.
    for (const auto& each : buttons) {
        auto* button = new QToolButton(m_top);
        button->setObjectName(each.name);
        button->setText(each.text);
        button->setIcon(QIcon(QStringLiteral(":/query-glyphs/") + QLatin1StringView(each.glyph)));
        button->setIconSize(QSize(14, 14));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, for instance in the condition being
        // edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(left, 1, kButtonWidth, kButtonHeight);
        left += kButtonWidth;
        // The buttons through which a virtual operation is reached call it on whatever the window is.
        connect(button, &QToolButton::clicked, this,
                [this, handler = each.handler] { Guarded([&] { (this->*handler)(); }); });
    }

    m_shapeBK = new QFrame(this);
    m_shapeBK->setObjectName("ShapeBK");
    m_shapeBK->setFrameShape(QFrame::Box);
    m_shapeBK->setAutoFillBackground(true);
    QPalette white = m_shapeBK->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_shapeBK->setPalette(white);
    m_shapeBK->setGeometry(10, 32, 773, kHiddenConditions);
    // The frame is a sibling of the conditions, not their parent, so it has to lie at the bottom
    // of the stack for them to show over it.
    m_shapeBK->lower();

    m_programDescLabel = new QLabel(this);
    m_programDescLabel->setObjectName("lblProgramDesc");
    QFont title = m_programDescLabel->font();
    title.setBold(true);
    title.setPixelSize(24);
    m_programDescLabel->setFont(title);
    m_programDescLabel->move(20, 35);

    m_shapeGrid = new QFrame(this);
    m_shapeGrid->setObjectName("ShapeGrid");
    m_shapeGrid->setFrameShape(QFrame::Box);
    m_shapeGrid->setAutoFillBackground(true);
    m_shapeGrid->setPalette(white);
    m_bevel = new QFrame(this);
    m_bevel->setObjectName("Bevel2");
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);

    m_popTime = new QMenu(this);
    m_popTime->setObjectName("popTime");
    const struct {
        const char* name;
        const char* text;
        TReportPeriod period;
    } periods[] = {
        {"A1", "今天(&A)", TReportPeriod::Today},     {"A2", "昨天(&B)", TReportPeriod::Yesterday},
        {"A3", "本周(&C)", TReportPeriod::ThisWeek},  {"A4", "上周(&D)", TReportPeriod::LastWeek},
        {"A5", "本月(&E)", TReportPeriod::ThisMonth}, {"A6", "上月(&F)", TReportPeriod::LastMonth},
        {"A7", "今年(&G)", TReportPeriod::ThisYear},  {"A8", "去年(&H)", TReportPeriod::LastYear},
        {"I1", "所有(&K)", TReportPeriod::All},
    };
    // SetPeriod() takes its default day when the item is chosen, not when the menu is built, so a
    // report left open past midnight counts from the new day.
    for (const auto& each : periods) {
        QAction* item = m_popTime->addAction(each.text);
        item->setObjectName(each.name);
        connect(item, &QAction::triggered, this, [this, period = each.period] { Guarded([&] { SetPeriod(period); }); });
    }
    m_popChart = new QMenu(this);
    m_popChart->setObjectName("popChart");
    QAction* pie = m_popChart->addAction("饼状图(&P)");
    pie->setObjectName("N2");
    QAction* bar = m_popChart->addAction("柱状图(&B)");
    bar->setObjectName("N3");
    connect(pie, &QAction::triggered, this, [this] { Guarded([&] { N2Click(); }); });
    connect(bar, &QAction::triggered, this, [this] { Guarded([&] { N3Click(); }); });
}

// The name must be one that BuildWindow() gave a button: the result of the search is dereferenced
// unchecked.
QToolButton& TfrmQuery::Button(const char* name) const
{
    return *m_top->findChild<QToolButton*>(QLatin1StringView(name));
}

// The grid has to exist before Init(), so that a report can already reach it there.
void TfrmQuery::FormCreate()
{
    TfrmBasic::FormCreate();
    m_keyList.clear();
    SetGrid(NewGrid());
    // The placeholders of the conditions stand on the window itself; those inside a panel are not conditions.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // A label without the property reads as 0, which keeps the program's title, also a direct
        // child, from being turned into an editor.
        if (label->property("Tag").toInt() > 0)
            TfrmBasic::CreateEditor(*label);
    }
    Init();
    // Taken after Init(), so that a height which the report gives the frame there is the one
    // ShowHide() restores.
    m_conditionHeight = m_shapeBK->height();
    FormResize();
}

// Column 0 is the row number; a report adds its own columns from 1 on, and RefreshCaption() titles
// only those.
TqxGrid* NewResultGrid(QWidget* parent)
{
    auto* grid = new TqxGrid(parent);
    grid->setObjectName("Grid");
    grid->SetShowSum(true);
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetReadOnly(true);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetGridStyle({gsColorRow});
    grid->SetColCount(1);
    TqxColumn& number = *grid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetTitleAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    return grid;
}

void RetireResultGrid(TqxGrid& grid)
{
    grid.hide();
    // From here on no parent frees the grid; the deferred deletion below does.
    grid.setParent(nullptr);
    grid.deleteLater();
}

TqxGrid* TfrmQuery::NewGrid()
{
    TqxGrid* grid = NewResultGrid(this);
    grid->Events().OnDBlClick = [this](TqxGrid& clicked) { Guarded([&] { OnDBClick(clicked); }); };
    return grid;
}

// Only swaps the pointer and retires the old grid. Placing and showing the new one is left to the
// caller, as in Query().
void TfrmQuery::SetGrid(TqxGrid* grid)
{
    // Without this check, setting the current grid again would retire the very grid that m_grid
    // goes on pointing to.
    if (grid == m_grid)
        return;
    if (m_grid != nullptr)
        RetireResultGrid(*m_grid);
    m_grid = grid;
}

void TfrmQuery::SetChart(QChartView* chart)
{
    if (chart == m_chart)
        return;
    // The old chart goes the same way as a retired grid, deleted only once control is back in the
    // event loop.
    if (m_chart != nullptr) {
        m_chart->hide();
        m_chart->setParent(nullptr);
        m_chart->deleteLater();
    }
    m_chart = chart;
}

// The operations

void TfrmQuery::Query()
{
    SetGrid(NewGrid());
    // The grid's columns exist before it shows: it is laid out, defined and only then put in front.
    m_grid->hide();
    FormResize();
    FillGrid();
    // A chart from an earlier result is hidden by this but not discarded.
    BringToFront(*m_grid);
}

void TfrmQuery::Clear()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        edit->clear();
        SetKeyHint(*edit, {});
    }
    for (TqxRadioGroup* radio : findChildren<TqxRadioGroup*>(Qt::FindDirectChildrenOnly))
        radio->SetItemIndex(-1);
    // Otherwise spbQueryClick() would put the pending keys back into the boxes just emptied.
    m_keyList.clear();
}

void TfrmQuery::Print()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        return;
    }
    const WaitCursor wait;
    // The button's caption without its key and its accelerator: "打印报表&P" titles the preview "… - 打印报表".
    static const QRegularExpression accelerator("&.");
    PreviewPrint(*this, ProgramDesc() + " - " + Button("spbPrint").text().remove("F11").remove(accelerator));
}

void TfrmQuery::ToExcel()
{
    // Exports the grid even while the chart is in front.
    GridToExcel(*m_grid);
}

QList<QWidget*> TfrmQuery::ConditionControls() const
{
    QList<QWidget*> controls;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The title stays in sight when the conditions are hidden. Placeholder labels, which carry
        // a Tag, and children without field information are left as they are too.
        if (child == m_programDescLabel || child->property("Tag").toInt() != 0 || GetFieldInfo(*child).IsNone)
            continue;
        controls << child;
    }
    return controls;
}

void TfrmQuery::ShowHide()
{
    QToolButton& hide = Button("spbHide");
    // The frame's height is the only record of the state: at exactly 38 the conditions count as
    // hidden, so a report that has conditions needs a taller frame.
    if (m_shapeBK->height() == kHiddenConditions) {
        for (QWidget* control : ConditionControls())
            control->show();
        m_shapeBK->resize(m_shapeBK->width(), m_conditionHeight);
        hide.setText("隐藏条件&H");
        hide.setIcon(QIcon(":/query-glyphs/hide"));
    } else {
        for (QWidget* control : ConditionControls())
            control->hide();
        m_shapeBK->resize(m_shapeBK->width(), kHiddenConditions);
        hide.setText("显示条件&S");
        hide.setIcon(QIcon(":/query-glyphs/show"));
    }
    // The result frame hangs below the condition frame, so it moves up or down with the new
    // height.
    FormResize();
}

void TfrmQuery::TopicGroup() {}

void TfrmQuery::Init() {}

void TfrmQuery::FillGrid()
{
    // Comes before the check, so that the columns have their titles even when there is no result
    // to show.
    RefreshCaption();
    if (!m_dataSet.IsOpen())
        return;
    // The data set must be bound before the rows and then the totals are refreshed from it.
    m_grid->SetDataSet(&m_dataSet);
    m_grid->RefreshData();
    m_grid->RefreshSum();
    FormResize();
}

// The sender is the pop-up, and its parent control is the edit box that the keys belong to. A
// sender of another kind, an empty selection or a parent that is no line edit records nothing.
void TfrmQuery::AfterSetData(QObject& sender)
{
    TfrmBasic::AfterSetData(sender);
    QString keys;
    QWidget* edit = nullptr;
    if (auto* list = qobject_cast<TqxLookUpList*>(&sender)) {
        keys = list->SelectList();
        edit = list->ParentControl();
    } else if (auto* tree = qobject_cast<TqxTreeEdit*>(&sender)) {
        keys = tree->SelectList();
        edit = tree->ParentControl();
    }
    auto* box = qobject_cast<QLineEdit*>(edit);
    if (keys.isEmpty() || box == nullptr)
        return;
    // Drops the box's earlier entry, so that a second choice replaces the first, and on the way
    // the entries whose box has been destroyed.
    std::erase_if(m_keyList, [box](const auto& entry) { return entry.first == box || entry.first.isNull(); });
    m_keyList.emplace_back(box, keys);
}

void TfrmQuery::RefreshCaption()
{
    TfrmBasic::RefreshCaption();
    // There is no grid until FormCreate() has made one.
    if (m_grid == nullptr || Cache() == nullptr)
        return;
    // Starts at 1 to leave the row number's title alone.
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        TqxColumn& column = *m_grid->Columns(col);
        const QString caption = Cache()->GetFieldDesc(column.FieldName());
        // A field that the dictionary does not describe shows its own name.
        column.SetTitle(caption.isEmpty() ? column.FieldName() : caption);
    }
}

// The handlers

void TfrmQuery::FormShow()
{
    m_programDescLabel->setText(ProgramDesc());
    m_programDescLabel->adjustSize();
    RefreshCaption();
    // The same span as PeriodDates() gives for "Today".
    if (auto* from = FindNamed<QLineEdit>(*this, "edtdateStarted")) {
        from->setText(DateText(QDate::currentDate()));
        if (auto* to = FindNamed<QLineEdit>(*this, "edtdateTo"))
            to->setText(DateText(QDate::currentDate().addDays(1)));
    }
}

// Places everything from the window's size and the condition frame's current height. It must run
// again after a change of that height, a new grid or chart, or a button being hidden.
void TfrmQuery::FormResize()
{
    m_top->setGeometry(0, 0, width(), 24);
    m_shapeBK->setGeometry(10, 32, width() - 27, m_shapeBK->height());
    // With the condition frame at 38 the result starts at 32 + 38 + 5 = 75; in a window 573 high
    // it is then 573 - 75 - 40 = 458 high and ends 10 pixels above the line at 543.
    const int gridTop = m_shapeBK->geometry().bottom() + 1 + 5;
    m_shapeGrid->setGeometry(10, gridTop, width() - 27, std::max(0, height() - gridTop - 40));
    m_bevel->setGeometry(10, height() - 30, width() - 27, 2);
    // One pixel in on each side keeps the frame's border visible. Grid and chart share this
    // rectangle, and BringToFront() decides which of them shows.
    const QRect inside = m_shapeGrid->geometry().adjusted(1, 1, -1, -1);
    if (m_grid != nullptr)
        m_grid->setGeometry(inside);
    if (m_chart != nullptr)
        m_chart->setGeometry(inside);
    // The buttons after "隐藏条件" close up over those that a report hides.
    int left = Button("spbHide").geometry().right() + 1;
    for (const char* name : {"spbGo", "spbGrphic", "spbTime"}) {
        QToolButton& button = Button(name);
        // isHidden() tells what was hidden on purpose, while isVisible() would be false for every
        // button before the window shows. With "spbGo" hidden, "spbGrphic" moves from 551 to 461
        // and "spbTime" from 641 to 551.
        if (button.isHidden())
            continue;
        button.move(left, button.y());
        left += button.width();
    }
}

void TfrmQuery::spbQueryClick()
{
    // The keys go back into the boxes before Query(), where a report composes its call from the
    // conditions. A box destroyed in the meantime reads as null and is passed over.
    for (const auto& [edit, keys] : m_keyList) {
        if (edit)
            SetKeyHint(*edit, keys);
    }
    Query();
    // Not reached when Query() throws, so the chosen keys are still there for the next attempt.
    m_keyList.clear();
}

void TfrmQuery::spbGoClick()
{
    TopicGroup();
}

void TfrmQuery::spbTimeClick()
{
    QToolButton& button = Button("spbTime");
    m_popTime->exec(button.mapToGlobal(QPoint(0, button.height())));
}

void TfrmQuery::spbGrphicClick()
{
    QToolButton& button = Button("spbGrphic");
    m_popChart->exec(button.mapToGlobal(QPoint(0, button.height())));
}

void TfrmQuery::SetPeriod(TReportPeriod period, QDate today)
{
    auto* from = FindNamed<QLineEdit>(*this, "edtdateStarted");
    auto* to = FindNamed<QLineEdit>(*this, "edtdateTo");
    // Both dates or neither: a window with only one of the boxes keeps what it holds.
    if (from == nullptr || to == nullptr)
        return;
    const auto [first, last] = PeriodDates(period, today);
    from->setText(DateText(first));
    to->setText(DateText(last));
}

void TfrmQuery::N2Click()
{
    // A report that overrides this must leave a chart set through SetChart(), since the next line
    // dereferences it.
    CreatePieChart();
    BringToFront(*m_chart);
}

void TfrmQuery::N3Click()
{
    CreateBarChart();
    BringToFront(*m_chart);
}

void TfrmQuery::OnDBClick(QObject& sender)
{
    if (m_chart != nullptr && &sender == m_chart) {
        BringToFront(*m_grid);
        return;
    }
    // Going through the button's click, not the handler, runs the guarded connection and does
    // nothing while the button is disabled.
    if (!Button("spbGo").isHidden())
        Button("spbGo").click();
    else if (m_chart != nullptr)
        BringToFront(*m_chart);
}

bool TfrmQuery::ChartInFront() const
{
    return m_chart != nullptr && !m_chart->isHidden();
}

// Takes the grid or the chart only: any other widget would be treated as the chart and hide the
// grid.
void TfrmQuery::BringToFront(QWidget& widget)
{
    // The other one steps back out of sight, so that the keyboard stays with what is shown.
    QWidget* other = &widget == m_grid ? static_cast<QWidget*>(m_chart) : m_grid;
    widget.show();
    widget.raise();
    if (other != nullptr)
        other->hide();
    // Before the window shows, as when a report queries while it is being set up, the focus is
    // left alone.
    if (isVisible())
        widget.setFocus();
}

void TfrmQuery::FormClose()
{
    m_keyList.clear();
}

void TfrmQuery::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // FormShow() runs on the first showing only, so hiding and showing the window again does not
    // reset the dates the user entered.
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] { FormShow(); });
    // FormShow() may have hidden buttons or changed the condition frame, so the layout is done
    // once more.
    FormResize();
}

void TfrmQuery::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    FormResize();
}

void TfrmQuery::closeEvent(QCloseEvent* event)
{
    Guarded([&] { FormClose(); });
    TfrmBasic::closeEvent(event);
}

} // namespace pellora
