/*
 * Lets the user switch each kind of alert on or off and set its scope, days and amount, each kind
 * having its own tab and its own server table with a row per user and tenant. The controls are
 * found by name, a prefix plus the kind's suffix, so the names given when the pages are built must
 * match those used to load and save. Each showing resets the pages, loads the stored rows and
 * notes the kinds that could not be read. OK refuses while any are noted; otherwise it checks the
 * input and sends all statements as one batch. A button opens the alert list from here.
 */
#include "modules/alert/alert_settings.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "modules/alert/alert_report.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "platform/values/money.h"
#include "platform/wire/message.h"
#include "runtime/cache/cache.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace pellora {
namespace {

/// The page buttons stand in two rows of four.
constexpr int kTabsPerRow = 4;

/// The thresholds that a kind's row holds besides its switch and scope.
enum class Thresholds { None, Days, DaysAndAmount, Birthday };

/// One kind's tab and table. The kinds stand in the order of the tabs, which is the alert list's.
struct SettingKind {
    // Ends the names of the kind's controls: "PR" makes "radStartPR" and "edtBeforePR". It must
    // stay unique, since the lookups search the whole dialog and not one page.
    const char* suffix;
    const char* table;
    const char* caption;
    // Decides together which controls the page gets, which fields FormShow reads and which columns
    // SaveStatements writes. A new value has to be handled in all three.
    Thresholds thresholds;
    /// The caption before the amount box.
    const char* over = "";
};

// Positions here run from 0 to 7, while the alert list numbers the same kinds from 1 to 8.
constexpr int kKinds = 8;

// An entry's position is also its page index, the id of its tab button and the number that
// kTableOrder uses, so moving an entry means adjusting kTableOrder too.
const std::array<SettingKind, kKinds> kSettingKinds = {{
    {"PR", "TalProcurement", "采购到货逾期", Thresholds::DaysAndAmount, "    采购金额超过"},
    {"SL", "TalSale", "销售交货逾期", Thresholds::DaysAndAmount, "    销售金额超过"},
    {"G", "TalGathering", "应收帐款逾期", Thresholds::DaysAndAmount, "应收帐款金额超过"},
    {"DS", "TalDistribution", "配送收货逾期", Thresholds::Days},
    {"IA", "TalLowInventory", "低于安全库存", Thresholds::None},
    {"NA", "TalNegativeInventory", "负库存销售", Thresholds::None},
    {"Z", "TalDiscreteSizes", "货品断码", Thresholds::None},
    {"BD", "TalBirthdays", "生日提醒", Thresholds::Birthday},
}};

/// The tables are read and written in this order, by the kinds' positions in the tabs.
constexpr std::array<int, kKinds> kTableOrder = {0, 1, 4, 5, 6, 3, 2, 7};

// Does not clamp, unlike the alert list's lookup: the position must lie from 0 to 7.
const SettingKind& KindAt(int kind)
{
    return kSettingKinds[static_cast<size_t>(kind)];
}

// Named("radStart", 1) gives "radStartSL".
QString Named(const char* prefix, int kind)
{
    return QLatin1StringView(prefix) + QLatin1StringView(KindAt(kind).suffix);
}

// True for birthdays as well, although they store their days with another sign and have no choice
// for afterwards. Where it is false the page has no "radBefore" or "radCurrent", so code that uses
// those unchecked must ask here first.
bool HasDays(Thresholds thresholds)
{
    return thresholds != Thresholds::None;
}

// The parent matters: radio buttons of one parent exclude each other, so each group box given here
// holds one independent choice.
QRadioButton* AddRadio(QWidget& parent, const QString& name, const QString& text, bool checked = false)
{
    auto* radio = new QRadioButton(text, &parent);
    radio->setObjectName(name);
    radio->setChecked(checked);
    return radio;
}

// Takes any text; Days and Amount check it when the settings are saved.
QLineEdit* AddBox(QWidget& parent, const QString& name)
{
    auto* box = new QLineEdit(&parent);
    box->setObjectName(name);
    box->setMaximumWidth(70);
    box->setAlignment(Qt::AlignRight);
    // Days and amounts are numbers: what is typed goes past no input method.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

} // namespace

TfrmAlert::TfrmAlert(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("报警设置");
    resize(449, 383);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* title = new QWidget(this);
    title->setObjectName("Panel1");
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("[ 报警设置 ]", title);
    caption->setObjectName("lblCaption");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_viewReport = new QToolButton(title);
    m_viewReport->setObjectName("spbViewReport");
    m_viewReport->setText("查看报警报表(&F)");
    m_viewReport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    titleRow->addWidget(caption);
    titleRow->addStretch();
    titleRow->addWidget(m_viewReport);
    layout->addWidget(title);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    for (int kind = 0; kind < kKinds; ++kind)
        m_pages->addTab(MakePage(kind), QString::fromUtf8(KindAt(kind).caption));
    // Eight captions do not fit one strip of tabs as wide as the dialog: they stand whole in two rows above the pages,
    // and the page control's own strip is out of sight. Ctrl+Tab still turns the pages.
    m_pages->tabBar()->hide();
    auto* tabRows = new QWidget(this);
    tabRows->setObjectName("TabRows");
    auto* tabGrid = new QGridLayout(tabRows);
    tabGrid->setContentsMargins(0, 0, 0, 0);
    tabGrid->setSpacing(2);
    auto* tabs = new QButtonGroup(tabRows);
    for (int kind = 0; kind < kKinds; ++kind) {
        auto* tab = new QPushButton(m_pages->tabText(kind), tabRows);
        tab->setObjectName(Named("btnPage", kind));
        tab->setCheckable(true);
        tab->setChecked(kind == 0);
        // Enter in the dialog moves on; only the OK button is the default.
        tab->setAutoDefault(false);
        // The id is the page index, which lets the click signal below go straight to
        // setCurrentIndex.
        tabs->addButton(tab, kind);
        // Position 5, for example, lands in row 1, column 1, both counted from 0.
        tabGrid->addWidget(tab, kind / kTabsPerRow, kind % kTabsPerRow);
    }
    // The two connections keep buttons and pages in step both ways. The second one follows page
    // turns that no button caused, such as Ctrl+Tab or a refused input. They do not chase each
    // other, because setChecked does not emit idClicked.
    connect(tabs, &QButtonGroup::idClicked, m_pages, &QTabWidget::setCurrentIndex);
    connect(m_pages, &QTabWidget::currentChanged, tabs, [tabs](int index) {
        if (QAbstractButton* tab = tabs->button(index))
            tab->setChecked(true);
    });
    layout->addWidget(tabRows);
    layout->addWidget(m_pages, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("Panel2");
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_ok = new QPushButton("确定(&Y)", bottom);
    m_ok->setObjectName("btbOk");
    m_ok->setDefault(true);
    m_cancel = new QPushButton("取消(&N)", bottom);
    m_cancel->setObjectName("btbCancel");
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addWidget(bottom);

    connect(m_viewReport, &QToolButton::clicked, this, [this] { Guarded([&] { spbViewReportClick(); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] { Guarded([&] { btbOkClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([&] { btbCancelClick(); }); });
}

// Pages differ in what they hold: birthdays have no choice or box for afterwards, and kinds
// without thresholds have no settings group at all. Code that looks up such a control by name must
// expect null.
QWidget* TfrmAlert::MakePage(int kind)
{
    const SettingKind& setting = KindAt(kind);
    const QString kindCaption = QString::fromUtf8(setting.caption);
    const bool birthdays = setting.thresholds == Thresholds::Birthday;
    auto* page = new QWidget(m_pages);
    page->setObjectName(Named("tab", kind));
    auto* layout = new QVBoxLayout(page);

    auto* status = new QGroupBox("状态", page);
    status->setObjectName(Named("grpStatus", kind));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->addWidget(AddRadio(*status, Named("radStart", kind), birthdays ? "启动提醒" : "启动报警"));
    statusRow->addWidget(AddRadio(*status, Named("radStop", kind), birthdays ? "暂停提醒" : "暂停报警", true));
    statusRow->addStretch();
    layout->addWidget(status);

    auto* scope = new QGroupBox("范围", page);
    scope->setObjectName(Named("grpOrg", kind));
    auto* scopeRows = new QVBoxLayout(scope);
    scopeRows->addWidget(AddRadio(*scope, Named("radOrg", kind), "只监视本级机构", true));
    scopeRows->addWidget(AddRadio(*scope, Named("radOrgAll", kind), "监视本级机构以及下属所有机构"));
    layout->addWidget(scope);

    if (HasDays(setting.thresholds)) {
        auto* settings = new QGroupBox("设置", page);
        settings->setObjectName(Named("grpSet", kind));
        auto* grid = new QGridLayout(settings);
        if (birthdays) {
            grid->addWidget(AddRadio(*settings, Named("radBefore", kind), "生日提前"), 0, 0);
            grid->addWidget(AddBox(*settings, Named("edtBefore", kind)), 0, 1);
            grid->addWidget(new QLabel("天    提醒", settings), 0, 2);
            grid->addWidget(AddRadio(*settings, Named("radCurrent", kind), "生日当天", true), 1, 0);
            grid->addWidget(new QLabel("提醒", settings), 1, 1, 1, 2);
        } else {
            grid->addWidget(AddRadio(*settings, Named("radBefore", kind), kindCaption + "前"), 0, 0);
            grid->addWidget(AddBox(*settings, Named("edtBefore", kind)), 0, 1);
            grid->addWidget(new QLabel("天    报警", settings), 0, 2);
            grid->addWidget(AddRadio(*settings, Named("radCurrent", kind), kindCaption + "当天", true), 1, 0);
            grid->addWidget(AddRadio(*settings, Named("radAfter", kind), kindCaption + "后"), 2, 0);
            grid->addWidget(AddBox(*settings, Named("edtAfter", kind)), 2, 1);
            grid->addWidget(new QLabel("    天 ", settings), 2, 2);
        }
        // The empty fourth column takes the spare width, so captions, boxes and units stay close
        // together on the left.
        grid->setColumnStretch(3, 1);
        if (setting.thresholds == Thresholds::DaysAndAmount) {
            // The amount is no choice among the days: it stands apart from their radio buttons.
            auto* over = new QWidget(settings);
            auto* overRow = new QHBoxLayout(over);
            overRow->setContentsMargins(0, 0, 0, 0);
            overRow->addWidget(new QLabel(QString::fromUtf8(setting.over), over));
            overRow->addWidget(AddBox(*over, Named("edtOver", kind)));
            overRow->addWidget(new QLabel("     元    报警", over));
            overRow->addStretch();
            grid->addWidget(over, 3, 0, 1, 4);
        }
        layout->addWidget(settings);
    }
    layout->addStretch();
    return page;
}

// Searches the dialog at any depth and gives null when the kind's page has no such control, as for
// "radAfterBD".
QRadioButton* TfrmAlert::Radio(const QString& name) const
{
    return findChild<QRadioButton*>(name);
}

QLineEdit* TfrmAlert::Edit(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

// Sets what a kind without a stored row shows: stopped, the user's own organisation only, on the
// day itself, boxes empty. Checking one radio button releases the others of its group, so none
// needs to be unchecked.
void TfrmAlert::ClearPages()
{
    for (int kind = 0; kind < kKinds; ++kind) {
        Radio(Named("radStop", kind))->setChecked(true);
        Radio(Named("radOrg", kind))->setChecked(true);
        if (QRadioButton* current = Radio(Named("radCurrent", kind)))
            current->setChecked(true);
        for (const char* box : {"edtBefore", "edtAfter", "edtOver"})
            if (QLineEdit* edit = Edit(Named(box, kind)))
                edit->clear();
    }
}

void TfrmAlert::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // Restoring a minimised dialog must not load the settings again, as that would overwrite what
    // the user has typed.
    if (!event->spontaneous())
        Guarded([&] { FormShow(); });
}

// Starts from cleared pages, so nothing is left from an earlier showing, then overlays each stored
// row. A kind that fails to load goes into m_unread, and one such kind is enough for btbOkClick to
// refuse the save.
void TfrmAlert::FormShow()
{
    ClearPages();
    m_pages->setCurrentIndex(0);
    m_unread.clear();
    if (!OnLine()) {
        // Offline nothing was read, so every kind counts as unread and the initial settings on the
        // pages cannot be saved over the stored ones.
        for (int kind = 0; kind < kKinds; ++kind)
            m_unread << kind;
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        return;
    }
    const WaitCursor wait;
    QString reason;
    // The numbers are tab positions: after TalProcurement and TalSale comes position 4,
    // TalLowInventory. Each kind occurs exactly once.
    for (const int kind : kTableOrder) {
        const SettingKind& setting = KindAt(kind);
        // Once the connection is lost, the kinds left are not asked for: each would only fail the same way.
        if (!OnLine()) {
            m_unread << kind;
            continue;
        }
        DataSet cdsTemp;
        const QString statement = ComposeSql("Select * From %Table% where UserID=%UserID% And AspID=%AspID%",
                                             {{"Table", SqlText::Name(QString::fromLatin1(setting.table))},
                                              {"UserID", Cache()->UserID()},
                                              {"AspID", Cache()->AspID()}});
        if (!Cache()->GetData(cdsTemp, statement)) {
            // Shown as stored, a kind that could not be read would be saved over with the initial settings.
            m_unread << kind;
            // Only the first failure's reason is kept, since one message after the loop reports
            // all the kinds together.
            if (reason.isEmpty())
                reason = Cache()->LastError();
            continue;
        }
        // No row means that nothing is stored for this user yet; the kind is not unread, and its
        // page keeps the initial settings.
        if (cdsTemp.IsEmpty())
            continue;
        const Row row = cdsTemp.At(0);
        Radio(Named(row.Bool("isEnabled") ? "radStart" : "radStop", kind))->setChecked(true);
        Radio(Named(row.Bool("isOnlyThisOrg") ? "radOrg" : "radOrgAll", kind))->setChecked(true);
        if (!HasDays(setting.thresholds))
            continue;
        // The sign tells the side of the date: -5 is five days before, 3 is three days after and 0
        // the day itself. A birthday's positive number means days before. Days makes the same
        // conversion the other way round, so the two must change together.
        const qint64 days = row.Int("days");
        if (setting.thresholds == Thresholds::Birthday) {
            Radio(Named(days > 0 ? "radBefore" : "radCurrent", kind))->setChecked(true);
            if (days > 0)
                Edit(Named("edtBefore", kind))->setText(QString::number(days));
            continue;
        }
        if (days < 0) {
            Radio(Named("radBefore", kind))->setChecked(true);
            // The box shows the number without its sign, as the radio button already tells the
            // side: -5 appears as "5".
            Edit(Named("edtBefore", kind))->setText(QString::number(-days));
        } else if (days > 0) {
            Radio(Named("radAfter", kind))->setChecked(true);
            Edit(Named("edtAfter", kind))->setText(QString::number(days));
        } else {
            Radio(Named("radCurrent", kind))->setChecked(true);
        }
        if (setting.thresholds == Thresholds::DaysAndAmount)
            Edit(Named("edtOver", kind))->setText(row.Amount("amount").Text());
    }
    if (!m_unread.isEmpty()) {
        // The kinds were noted in table order. Sorting puts the message in tab order and makes the
        // first entry the leftmost unread tab, to which btbOkClick turns.
        std::sort(m_unread.begin(), m_unread.end());
        ShowHintMessage(QString("[ %1 ] 报警设置读取失败：%2").arg(UnreadTabs(), reason));
    }
}

QString TfrmAlert::UnreadTabs() const
{
    QStringList tabs;
    for (const int kind : m_unread)
        tabs << QString::fromUtf8(KindAt(kind).caption);
    return tabs.join(u'、');
}

// Does not return: it ends by throwing, so the callers carry on below it as if the input were
// valid. The message is already shown by then, which is why the abort is a silent one.
void TfrmAlert::Refuse(int kind, QLineEdit* box, const QString& message)
{
    // The page is turned first, since a box on a hidden page could not take the focus visibly.
    m_pages->setCurrentIndex(kind);
    ShowHintMessage(QString("[ %1 ] %2").arg(QString::fromUtf8(KindAt(kind).caption), message));
    if (box != nullptr)
        box->setFocus(Qt::OtherFocusReason);
    throw SilentAbort();
}

// Gives the days as the statement stores them. With "5" typed for before, an order gives "-5" and
// a birthday "5"; "3" typed for after gives "3". With the day itself chosen the result is "0",
// whatever the boxes still hold. Call it only for kinds with days, since "radBefore" is used
// without a check.
QString TfrmAlert::Days(int kind)
{
    const Thresholds thresholds = KindAt(kind).thresholds;
    const bool before = Radio(Named("radBefore", kind))->isChecked();
    // Null on the birthday page, which then counts as not chosen.
    QRadioButton* afterRadio = Radio(Named("radAfter", kind));
    const bool after = afterRadio != nullptr && afterRadio->isChecked();
    if (!before && !after)
        return QStringLiteral("0");
    QLineEdit* box = Edit(Named(before ? "edtBefore" : "edtAfter", kind));
    const QString text = box->text().trimmed();
    // The radio button's caption, so that the message names the choice whose box is wrong.
    const QString which = before ? Radio(Named("radBefore", kind))->text() : afterRadio->text();
    if (text.isEmpty())
        Refuse(kind, box, QString("请输入“%1”的天数").arg(which));
    bool isNumber = false;
    const int days = text.toInt(&isNumber);
    // A whole number of days, typed without its sign: which side of the date it lies is the radio button's.
    static const QRegularExpression kDigits("^[0-9]+$");
    // Both tests are needed: toInt alone would accept "+5", and the pattern alone would let
    // through a number too large for an int, such as 3000000000. What passes lies from 0 to the
    // largest int, so negating it below cannot overflow.
    if (!isNumber || !kDigits.match(text).hasMatch() || days < 0)
        Refuse(kind, box, QString("“%1”的天数“%2”不是有效的整数").arg(which, text));
    // Days before a date are stored negative, before a birthday positive.
    if (before && thresholds != Thresholds::Birthday)
        return QString::number(-days);
    // A 0 typed for before or after is stored as 0, and therefore shows as the day itself when it
    // is next read.
    return QString::number(days);
}

// An empty box counts as 0 and is no error, unlike an empty box of days. A negative amount is
// refused, and what is stored is the parsed amount written out again, not the text as typed.
QString TfrmAlert::Amount(int kind)
{
    QLineEdit* box = Edit(Named("edtOver", kind));
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return QStringLiteral("0");
    const std::optional<Money> amount = Money::Parse(text);
    if (!amount || *amount < Money())
        Refuse(kind, box, QString("金额“%1”不是有效的金额").arg(text));
    return amount->Text();
}

// Works in two passes: the first collects days and amounts and may throw out of Refuse, the second
// composes the statements. The result holds a delete and an insert for each of the eight kinds, 16
// statements, which have to be sent together and in this order.
QStringList TfrmAlert::SaveStatements()
{
    // Every text is checked before the first statement is made: nothing is sent while one of them is wrong.
    std::array<QString, kKinds> days;
    std::array<QString, kKinds> amounts;
    for (int kind = 0; kind < kKinds; ++kind) {
        const Thresholds thresholds = KindAt(kind).thresholds;
        if (HasDays(thresholds))
            days[static_cast<size_t>(kind)] = Days(kind);
        if (thresholds == Thresholds::DaysAndAmount)
            amounts[static_cast<size_t>(kind)] = Amount(kind);
    }
    QStringList statements;
    for (const int kind : kTableOrder) {
        const SettingKind& setting = KindAt(kind);
        // One list serves both statements of the kind and holds more than either may name. For
        // kinds without thresholds the days and the amount are empty strings, and their insert
        // leaves those columns out.
        const std::vector<SqlArgument> values = {
            {"Table", SqlText::Name(QString::fromLatin1(setting.table))},
            {"UserID", Cache()->UserID()},
            {"AspID", Cache()->AspID()},
            {"isEnabled", QString(Radio(Named("radStart", kind))->isChecked() ? "1" : "0")},
            {"isOnlyThisOrg", QString(Radio(Named("radOrg", kind))->isChecked() ? "1" : "0")},
            {"days", days[static_cast<size_t>(kind)]},
            {"amount", amounts[static_cast<size_t>(kind)]},
        };
        // Deleting first lets the same insert serve a first save and a later one. If the insert
        // then failed on its own the setting would be lost, hence the single batch in btbOkClick.
        statements << ComposeSql("Delete From %Table% where UserID=%UserID% And AspID=%AspID%", values);
        switch (setting.thresholds) {
        case Thresholds::None:
            statements << ComposeSql("Insert Into %Table% (UserID,AspID,isEnabled,isOnlyThisOrg) Values "
                                     "(%UserID%,%AspID%,%isEnabled%,%isOnlyThisOrg%)",
                                     values);
            break;
        case Thresholds::Days:
        case Thresholds::Birthday:
            statements << ComposeSql("Insert Into %Table% (UserID,AspID,isEnabled,isOnlyThisOrg,days) Values "
                                     "(%UserID%,%AspID%,%isEnabled%,%isOnlyThisOrg%,%days%)",
                                     values);
            break;
        case Thresholds::DaysAndAmount:
            statements << ComposeSql("Insert Into %Table% (UserID,AspID,isEnabled,isOnlyThisOrg,days,amount) Values "
                                     "(%UserID%,%AspID%,%isEnabled%,%isOnlyThisOrg%,%days%,%amount%)",
                                     values);
            break;
        }
    }
    return statements;
}

// The dialog closes only at the end, after the batch has succeeded. Each earlier exit throws past
// accept, so the dialog stays open with what the user typed.
void TfrmAlert::btbOkClick()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        throw SilentAbort();
    }
    if (!m_unread.isEmpty()) {
        // The list is in tab order, so this turns to the first page that could not be loaded.
        m_pages->setCurrentIndex(m_unread.first());
        ShowHintMessage(QString("[ %1 ] 报警设置没有读出，不能保存，请关闭后重新打开").arg(UnreadTabs()));
        throw SilentAbort();
    }
    // Composed before the wait cursor appears, since a wrong input shows its message from in here.
    const QStringList statements = SaveStatements();
    bool stored = false;
    {
        const WaitCursor wait;
        // All kinds or none: a refused statement leaves every stored setting as it was.
        stored = Cache()->Call(wire::Batch{statements}).has_value();
    }
    if (!stored) {
        // Asked again after the failure, because the connection may have been lost during the
        // call; otherwise the server's own reason is shown.
        if (!Cache()->IsOnline())
            ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        else
            ShowHintMessage("报警设置没有保存：" + Cache()->LastError());
        throw SilentAbort();
    }
    accept();
}

void TfrmAlert::btbCancelClick()
{
    reject();
}

// The list is modal and goes when this method ends. Its procedures run on the server and are
// passed only the user and a message number, so changes typed here but not yet saved have no
// effect on it.
void TfrmAlert::spbViewReportClick()
{
    auto frmAlertReport = std::make_unique<TfrmAlertReport>(this);
    frmAlertReport->FormCreate();
    // Set before exec, because showing the list at once asks the server through this cache.
    frmAlertReport->SetCache(Cache());
    // Its rows open through the factory of whoever opened this dialog.
    frmAlertReport->SetData(Data());
    frmAlertReport->SetImeName(ImeName());
    frmAlertReport->SetProgramName("H02");
    // The program's row only supplies a description: without the table or the row the list still
    // opens, just without one.
    if (const DataSet* programs = Cache()->DataSets("TscPrograms")) {
        // Searches the rows without the filter that may be set on the cached table, which could
        // hide "H02".
        const DataSet all = programs->Unfiltered();
        if (const std::optional<Row> program = all.Find("programName", "H02"))
            frmAlertReport->SetProgramDesc(program->Text("programDsc").trimmed());
    }
    frmAlertReport->exec();
}

void TfrmAlert::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    QWidget* focused = QApplication::focusWidget();
    // Keys count only while the focus is in this dialog, not in another window standing in front
    // of it.
    if (key.isAccepted() || focused == nullptr || focused->window() != this)
        return;
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        reject();
    } else if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
               qobject_cast<QRadioButton*>(focused) != nullptr) {
        // Accepting the key keeps Enter on a radio button from pressing the default button, which
        // would save and close; the focus moves to the next control instead.
        key.accept();
        focusNextChild();
    }
}

} // namespace pellora
