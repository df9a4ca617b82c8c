/*
 * Shows the tenant's configuration, opens the programs that enter the opening data, and switches
 * the system on. The constructor builds the pages from the tables below, and FormShow loads the
 * cached row into the controls and notes the result as a baseline. Nothing is written while the
 * user works, not even by the start button: closing goes through done and FormClose, which
 * compares the controls with the baseline, asks, and calls Save. A failed save keeps the window
 * open with the user's choices.
 */
#include "modules/system/system_init.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "runtime/cache/cache.h"
#include "shell/main/main_window.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <span>

namespace pellora {
namespace {

// Titles of the pages. The last three also serve as identities: BuildSetUpPage matches programs to
// a page by the address of its title, so it needs these very objects and would build an empty page
// for an equal copy.
const QString kParameters = QStringLiteral("进销存参数");
const QString kBasics = QStringLiteral("基本资料");
const QString kMerchandise = QStringLiteral("货品定义");
const QString kOpening = QStringLiteral("期初帐目");

/// A switch of the configuration and the box that shows it.
struct SwitchSpec {
    // The column of the configuration row, read in FormShow and written in Save.
    const char* field;
    // The object name by which Switch finds the box.
    const char* control;
    const char* caption;
};

/// What bills and closings may do, then what bills show.
constexpr SwitchSpec kControlSwitches[] = {
    {"ExceedCredit", "chkExceedCredit", "超出信用额度不允许开销售单"},
    {"ZeroStock", "chkZeroStock", "库存为零的货品不允许出库"},
    {"NoPrice", "chkNoPrice", "无单价的货品不允许出库"},
    {"OperatorAndChecker", "chkOperatorAndChecker", "单据审核人和开单人不能相同"},
    {"NegativeStock", "chkNegativeStock", "有负库存货品时不允许月结"},
    {"DefaultPrice", "chkDefaultPrice", "使用预先定义的价格"},
    {"StockLimit", "chkStockLimit", "对库存上下限进行管治"},
    {"autoCheck", "chkAutoCheck", "单据保存后自动审核"},
};
constexpr SwitchSpec kDisplaySwitches[] = {
    {"sizeExtended", "chkSizeExtended", "尺码展开"},
    {"displayUnit", "chkUnit", "显示单位"},
    {"displayTaxRate", "chkTaxRate", "显示税率"},
    {"displayIngredient", "chkIngredient", "显示成份"},
};

/// A program that puts the opening data in, on the page of its subject.
struct SetUpProgram {
    // A reference, not a copy, because pages are matched by address.
    const QString& tab;
    const char* caption;
    // The name looked up in the program catalog; it also ends the button's object name, which is
    // how FormShow finds the button again.
    const char* program;
};

// Within a page the buttons follow the order of these rows, four across.
const SetUpProgram kSetUpPrograms[] = {
    {kBasics, "公司机构", "A03"},      {kBasics, "仓库资料", "A01"},        {kBasics, "机构仓库", "A18"},
    {kBasics, "员工资料", "A04"},      {kBasics, "结算方式", "A14"},        {kBasics, "入库类别", "A19"},
    {kBasics, "出库类别", "A20"},      {kMerchandise, "款式资料", "B10"},   {kMerchandise, "颜色资料", "B06"},
    {kMerchandise, "尺码资料", "B08"}, {kMerchandise, "尺码组资料", "B02"}, {kMerchandise, "类别资料", "B01"},
    {kMerchandise, "单位资料", "B03"}, {kMerchandise, "品牌资料", "B04"},   {kMerchandise, "面料资料", "B05"},
    {kOpening, "供应商类别", "A05"},   {kOpening, "供应商资料", "A06"},     {kOpening, "客户类别", "A07"},
    {kOpening, "客户资料", "A08"},     {kOpening, "Vip类别", "A09"},        {kOpening, "Vip资料", "A10"},
    {kOpening, "期初盘点", "E06"},     {kOpening, "银行帐户", "A15"},
};

/// The day of the month that stands for a closing at the month's end when the user has chosen none.
constexpr int kMonthEnd = 31;

} // namespace

TfrmSystemInit::TfrmSystemInit(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("[ 系统初始化 ]");
    BuildWindow();
}

TfrmSystemInit::~TfrmSystemInit() = default;

void TfrmSystemInit::BuildWindow()
{
    auto* layout = new QGridLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    // The parameters must be the first page: ShowEnabled hides every page from index 1 on and
    // leaves this one.
    m_pages->addTab(BuildParameters(), kParameters);
    for (const QString* tab : {&kBasics, &kMerchandise, &kOpening})
        m_pages->addTab(BuildSetUpPage(*tab), *tab);
    layout->addWidget(m_pages, 0, 0, 1, 2);

    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");
    layout->addWidget(m_status, 1, 0);
    m_start = new QPushButton("启用系统", this);
    m_start->setObjectName("spbStart");
    m_start->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, [this] { Guarded([&] { spbStartClick(); }); });
    layout->addWidget(m_start, 1, 1, Qt::AlignRight);
    resize(600, 420);
}

QWidget* TfrmSystemInit::BuildParameters()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    const auto addSwitches = [&](const QString& title, std::span<const SwitchSpec> switches, int row, int column) {
        auto* group = new QGroupBox(title, page);
        auto* boxes = new QGridLayout(group);
        for (const SwitchSpec& spec : switches) {
            auto* box = new QCheckBox(spec.caption, group);
            box->setObjectName(spec.control);
            // The index comes from the element's address within the span. The third switch has
            // index 2 and so stands in row 1, column 0.
            const int place = static_cast<int>(&spec - switches.data());
            boxes->addWidget(box, place / 2, place % 2);
            // The order of this list matters: the baseline in m_storedSwitches is matched to it by
            // index.
            m_switches.push_back({spec.field, box});
        }
        layout->addWidget(group, row, column, 1, column == 0 ? 2 : 1);
    };
    addSwitches("控制参数", kControlSwitches, 0, 0);
    addSwitches("显示参数", kDisplaySwitches, 1, 0);

    m_closingDay = new QGroupBox("结帐日", page);
    m_closingDay->setObjectName("grpClosingDay");
    auto* closing = new QGridLayout(m_closingDay);
    m_monthEnd = new QRadioButton("自然月", m_closingDay);
    m_monthEnd->setObjectName("RadioButton1");
    m_ownDay = new QRadioButton("用户自定义", m_closingDay);
    m_ownDay->setObjectName("RadioButton2");
    auto* before = new QLabel("每月的第", m_closingDay);
    m_day = new QSpinBox(m_closingDay);
    m_day->setObjectName("SpinEdit1");
    // Starting at 1 keeps 0 free, which ClosingDay returns for the month's end.
    m_day->setRange(1, kMonthEnd);
    before->setBuddy(m_day);
    auto* after = new QLabel("天", m_closingDay);
    closing->addWidget(m_monthEnd, 0, 0);
    closing->addWidget(m_ownDay, 0, 1);
    closing->addWidget(before, 1, 0, Qt::AlignRight);
    closing->addWidget(m_day, 1, 1);
    closing->addWidget(after, 1, 2);
    layout->addWidget(m_closingDay, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    // A change of choice toggles both buttons, so the handler runs twice; it only copies the
    // current state to the day box, and the repeat changes nothing.
    for (QRadioButton* choice : {m_monthEnd, m_ownDay})
        connect(choice, &QRadioButton::toggled, this, [this] { Guarded([&] { RadioButton1Click(); }); });
    return page;
}

QWidget* TfrmSystemInit::BuildSetUpPage(const QString& tab)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    int place = 0;
    for (const SetUpProgram& program : kSetUpPrograms) {
        if (&program.tab != &tab)
            continue;
        auto* button = new QPushButton(program.caption, page);
        button->setObjectName(QStringLiteral("spb") + program.program);
        button->setProperty("Hint", QString(program.program));
        button->setAutoDefault(false);
        button->setMinimumSize(110, 40);
        const QString code = program.program;
        connect(button, &QPushButton::clicked, this, [this, code] { Guarded([&] { SpeedButton7Click(code); }); });
        layout->addWidget(button, place / 4, place % 4);
        ++place;
    }
    // The spare height goes to a row below the last button, so the buttons stay at the top. Seven
    // buttons fill rows 0 and 1 and row 2 stretches; eight fill the same rows and row 3 stretches.
    layout->setRowStretch(place / 4 + 1, 1);
    return page;
}

void TfrmSystemInit::FormCreate()
{
    TfrmBasic::FormCreate();
}

// Null when no box has that name.
QCheckBox* TfrmSystemInit::Switch(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

void TfrmSystemInit::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // Loading again on a later show would overwrite choices that the user has not saved yet.
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] { FormShow(); });
}

// Returns the cache's shared data set placed on the tenant's row, or null without a cache, an open
// table or such a row. Callers read and write the current row, so nothing may move the data set
// while they use it.
DataSet* TfrmSystemInit::ConfigurationRow()
{
    DataSet* rows = Cache() != nullptr ? Cache()->DataSets("TssConfiguration") : nullptr;
    if (rows == nullptr || !rows->IsOpen())
        return nullptr;
    if (!rows->Locate("aspID", Cache()->AspID(), loCaseInsensitive))
        return nullptr;
    return rows;
}

void TfrmSystemInit::FormShow()
{
    // The set-up programs that the catalog lacks, or that the user may not use, are not offered.
    const DataSet* catalog = Cache() != nullptr ? Cache()->DataSets("TscPrograms") : nullptr;
    const DataSet programs = catalog != nullptr ? catalog->Unfiltered() : DataSet();
    for (const SetUpProgram& program : kSetUpPrograms) {
        auto* button = findChild<QPushButton*>(QStringLiteral("spb") + program.program);
        const bool known = programs.IsOpen() && programs.Find("programName", program.program).has_value();
        // The order of the test matters: known can be true only with a catalog, which comes from a
        // cache, so Cache() is not null when it is asked about the user's rights.
        button->setEnabled(known && Cache()->ProgramCanUsed(program.program));
    }
    DataSet* row = ConfigurationRow();
    if (row != nullptr) {
        for (SwitchBox& item : m_switches)
            item.box->setChecked(row->Get(item.field).Bool());
        // A stored 0 means the month's end: the first choice is set and the day box, then
        // disabled, shows 31. A stored 25 sets the second choice and shows 25.
        const int day = static_cast<int>(row->Get("ClosingDay").Int());
        (day != 0 ? m_ownDay : m_monthEnd)->setChecked(true);
        m_day->setValue(day != 0 ? day : kMonthEnd);
        const Value enabledAt = row->Get("DateEnabled");
        m_dateEnabled = enabledAt.IsNull() ? std::nullopt : std::optional(enabledAt.Moment());
        m_enabled = row->Get("IsEnabled").Bool();
        m_loaded = true;
    } else {
        m_monthEnd->setChecked(true);
        m_day->setValue(kMonthEnd);
    }
    RadioButton1Click();
    // The baseline is taken from the controls, not from the row. A day that the box had to fit
    // into its range, or a missing row, therefore does not make an untouched window count as
    // changed.
    m_storedEnabled = m_enabled;
    m_storedClosingDay = ClosingDay();
    m_storedSwitches.clear();
    for (const SwitchBox& item : m_switches)
        m_storedSwitches.push_back(item.box->isChecked());
    SetDateStart(m_dateEnabled);
    ShowEnabled(m_enabled);
    m_pages->setCurrentIndex(0);
}

// Once the system is on, the set-up pages, the closing day and the start button are out of reach,
// while the switches can still be changed.
void TfrmSystemInit::ShowEnabled(bool enabled)
{
    for (int page = 1; page < m_pages->count(); ++page)
        m_pages->setTabVisible(page, !enabled);
    m_closingDay->setEnabled(!enabled);
    m_start->setVisible(!enabled);
    SetStarted(enabled);
}

void TfrmSystemInit::SetStarted(bool started)
{
    if (started)
        m_status->setText(QString("系统 [ 已启用 ]     启用时间 [ %dateStarted% ]")
                              .replace("%dateStarted%", m_dateEnabled ? m_dateEnabled->Text() : QString()));
    else
        m_status->setText("系统 [ 未启用 ] ");
}

// Writes the status from m_enabled, so a caller that changes the flag does so first.
void TfrmSystemInit::SetDateStart(const std::optional<Timestamp>& moment)
{
    m_dateEnabled = moment;
    SetStarted(m_enabled);
}

void TfrmSystemInit::RadioButton1Click()
{
    m_day->setEnabled(m_ownDay->isChecked());
}

// The value to store: 0 for the month's end whatever the disabled day box shows, otherwise the
// chosen day.
int TfrmSystemInit::ClosingDay() const
{
    return m_ownDay->isChecked() ? m_day->value() : 0;
}

// The starting time is not compared, because it changes only together with m_enabled. FormShow
// notes one state for each switch, in the same order, which makes the shared index valid.
bool TfrmSystemInit::Modified() const
{
    if (m_enabled != m_storedEnabled || ClosingDay() != m_storedClosingDay)
        return true;
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        if (m_switches[i].box->isChecked() != m_storedSwitches[i])
            return true;
    return false;
}

// Switches the system on in the window only; Save stores it if the user agrees on closing. The
// flag and the time are set before ShowEnabled, which writes the time into the status line.
void TfrmSystemInit::spbStartClick()
{
    m_enabled = true;
    SetDateStart(Timestamp::Now());
    ShowEnabled(true);
    m_pages->setCurrentIndex(0);
}

// Does nothing unless the main window is at hand and supplies an editor. The editor runs modally
// and is then handed back to the main window, which made it, rather than destroyed here.
void TfrmSystemInit::SpeedButton7Click(const QString& programName)
{
    auto* main = qobject_cast<TfrmMain*>(Data());
    if (main == nullptr)
        return;
    std::unique_ptr<TfrmBasic> window = main->CreateEditor(programName);
    if (!window)
        return;
    window->exec();
    main->FreeEditor(std::move(window));
}

void TfrmSystemInit::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    if (!key.isAccepted() && key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        key.accept();
        // Leads to done, so Escape asks about unsaved changes too.
        reject();
    }
}

// The base class closes the window only when FormClose allows it. The flag starts as false, so an
// exception in FormClose also keeps the window open.
void TfrmSystemInit::done(int result)
{
    bool mayClose = false;
    Guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        TfrmBasic::done(result);
}

// Returns whether the window may close: nothing was changed, the user declined to save, or the
// save succeeded.
bool TfrmSystemInit::FormClose()
{
    if (!Modified())
        return true;
    QMessageBox box(QMessageBox::Question, "确认", "是否保存当前所作的修改?", QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Declined, nothing is kept: the switching on neither.
    if (box.exec() != QMessageBox::Yes)
        return true;
    // Set only after Save has returned; when Save throws, it stays false and the window stays
    // open.
    bool saved = false;
    Guarded([&] {
        Save();
        saved = true;
    });
    return saved;
}

// Checks the connection and the row before editing, so a refusal leaves the cached row untouched.
// SilentAbort follows a message already shown and tells FormClose that nothing was saved.
void TfrmSystemInit::Save()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        throw SilentAbort();
    }
    DataSet* row = ConfigurationRow();
    if (row == nullptr) {
        ShowHintMessage("没有找到本公司的系统参数，无法保存");
        throw SilentAbort();
    }
    // Writes a field only when its value differs, so unchanged fields are left alone.
    const auto set = [&](const QString& field, const Value& value) {
        if (row->Get(field) != value)
            row->Set(field, value);
    };
    row->Edit();
    try {
        for (const SwitchBox& item : m_switches)
            set(item.field, item.box->isChecked());
        // The first save opens the accounting period; from then on the monthly closing moves it.
        const QDate today = QDate::currentDate();
        // The year is stored as its distance from 2000: 2031 becomes 31.
        if (row->Get("ClosingYear").IsNull())
            row->Set("ClosingYear", today.year() - 2000);
        if (row->Get("ClosingMonth").IsNull())
            row->Set("ClosingMonth", today.month());
        set("ClosingDay", ClosingDay());
        set("IsEnabled", m_enabled);
        // Saving a changed switch later must not touch the time at which the system was started.
        if (m_enabled != m_storedEnabled)
            set("DateEnabled", m_dateEnabled ? Value(*m_dateEnabled) : Value());
        row->Post();
    } catch (...) {
        // Leaves no half-made edit on the shared row when a field or the posting fails.
        row->Cancel();
        throw;
    }
    const WaitCursor wait;
    // The cache shows the server's reason; the window keeps what the user chose, to be saved again or dropped.
    if (!Cache()->ApplyUpdates(*row)) {
        // Takes the refused changes out of the shared cache, so they do not wait there. The
        // controls and the baseline are unchanged, so the next closing asks again and writes them
        // anew.
        row->CancelUpdates();
        throw SilentAbort();
    }
}

} // namespace pellora
