/*
 * Shows the user one kind of alert at a time, out of a fixed table that gives each kind its button
 * caption, server procedure, columns and the program that opens its rows. The current kind is an
 * index into that table. Showing the window or pressing a kind's button fetches that kind's rows
 * into the shared result set, then builds a new grid, defines its columns and binds the rows.
 * Double-click and Enter both take the key in column 1 to the main window, which must have been
 * handed over as the form's data. The cache must also be set before the window is shown.
 */
#include "modules/alert/alert_report.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/main/main_window.h"
#include "shell/query/query.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <vector>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(alerts, "pellora.alerts")

/// How a column of an alert shows its field.
enum class Shown { Text, Whole, Money, Ledger };

struct AlertColumn {
    const char* field;
    /// -1 hides the column; a ledger amount takes its digits' widths.
    int width;
    Shown shown = Shown::Text;
    // Whether the grid totals the column. The day counts below go without a total.
    bool summed = false;
};

/// One kind of alert: its button, its procedure, the program that opens its rows, and its columns from column 1 on,
/// column 1 holding what the row opens.
struct AlertKind {
    // Chinese text held as UTF-8, so it is read with fromUtf8; the procedure, the program and the
    // field names are plain ASCII and read with fromLatin1.
    const char* caption;
    const char* procedure;
    // Empty for the three kinds of stock, whose rows then open nothing and need no hidden key in
    // column 1.
    const char* program;
    std::vector<AlertColumn> columns;
};

/// Amounts of money are this wide.
constexpr int kMoneyWidth = 60;

// Shared by two kinds, the sales into negative stock and the broken size runs.
const std::vector<AlertColumn>& StockColumns()
{
    static const std::vector<AlertColumn> columns = {
        {"warehouseName", 140},
        {"productNo", 140},
        {"productName", 230},
        {"qty", 100, Shown::Whole, true},
        {"minQty", 100, Shown::Whole, true},
    };
    return columns;
}

// The order is a contract: an entry's position plus one is the kind's number, which the button
// names and m_kind use. "SpeedButton4", for instance, shows the entry at index 3, the overdue
// distributions. An entry that moves changes its number, and the tabs of the settings dialog stand
// in the same order.
const std::array<AlertKind, TfrmAlertReport::kKinds>& Kinds()
{
    static const std::array<AlertKind, TfrmAlertReport::kKinds> kinds = {{
        {"采购到货逾期",
         "SPalProcurement",
         "C03",
         {{"prOrderID", -1},
          {"prOrderNo", 125},
          {"supplierNameBrief", 80},
          {"dateOrdered", 105},
          {"requiredDate", 105},
          {"orgName", 80},
          {"total", 0, Shown::Ledger, true},
          {"deposit", kMoneyWidth, Shown::Money, true},
          {"diffDays", 60, Shown::Whole}}},
        {"销售交货逾期",
         "SPalSale",
         "D05",
         {{"slOrderID", -1},
          {"slOrderNo", 125},
          {"customerNameBrief", 80},
          {"dateOrdered", 105},
          {"deliveryDate", 105},
          {"orgName", 80},
          {"total", 0, Shown::Ledger, true},
          {"deposit", kMoneyWidth, Shown::Money, true},
          {"diffDays", 60, Shown::Whole}}},
        {"应收帐款逾期",
         "SPalGathering",
         "D06",
         {{"deliveryID", -1},
          {"deliveryNo", 125},
          {"customerNameBrief", 80},
          {"dateDelivered", 105},
          {"orgName", 80},
          {"amountBilled", 0, Shown::Ledger, true},
          {"amountGathered", kMoneyWidth, Shown::Money, true},
          {"amountReceivable", kMoneyWidth, Shown::Money, true},
          {"amountRejected", kMoneyWidth, Shown::Money, true},
          {"gatheringLimit", 60, Shown::Whole},
          {"diffDays", 60, Shown::Whole}}},
        {"配送收货逾期",
         "SPalDistribution",
         "G04",
         {{"deliveryID", -1},
          {"deliveryNo", 130},
          {"dateDelivered", 120},
          {"orgNameFrom", 100},
          {"orgNameTo", 100},
          {"totalDelivered", 0, Shown::Ledger, true},
          {"underwayDays", 80, Shown::Whole},
          {"diffDays", 80, Shown::Whole}}},
        {"低于安全库存",
         "SPalLowInventory",
         "",
         {{"warehouseName", 140},
          {"productNo", 120},
          {"productName", 180},
          {"qty", 90, Shown::Whole, true},
          {"minQty", 90, Shown::Whole, true},
          {"subQty", 90, Shown::Whole, true}}},
        {"负库存销售", "SPalNegativeInventory", "", StockColumns()},
        {"货品断码", "SPalDiscreteSizes", "", StockColumns()},
        {"生日提醒",
         "SPalBirthdays",
         "A10",
         {{"vipID", -1},
          {"vipNo", 130},
          {"name", 80},
          {"totalConsumed", 80},
          {"sex", 30},
          {"dob", 80},
          {"diffDays", 30, Shown::Whole},
          {"dateLastConsumed", 80},
          {"orgName", 80},
          {"title", 80}}},
    }};
    return kinds;
}

// A number out of range is pulled to the nearest kind, so the index stays inside the array: 0
// gives the first kind and 9 the eighth.
const AlertKind& KindOf(int kind)
{
    return Kinds()[std::clamp(kind, 1, TfrmAlertReport::kKinds) - 1];
}

} // namespace

TfrmAlertReport::TfrmAlertReport(QWidget* owner) : TfrmBasic(owner)
{
    // Wide enough for the widest kind, the receivables, in the product's font.
    resize(920, 573);
    // The resize above sends no event yet: Qt holds it back for a hidden window until it is shown.
    // FormResize, which uses these panels without checking them, therefore finds them made.
    m_buttons = new QWidget(this);
    m_buttons->setObjectName("Panel1");
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(2);
    for (int kind = 1; kind <= kKinds; ++kind) {
        auto* button = new QToolButton(m_buttons);
        // The number in the name is the only link from button to kind: SpeedButton1Click parses it
        // and ReportChange finds the button by it.
        button->setObjectName(QString("SpeedButton%1").arg(kind));
        button->setText(KindCaption(kind));
        button->setCheckable(true);
        // Buttons of one parent release each other, so checking one is enough to move the mark.
        button->setAutoExclusive(true);
        button->setAutoRaise(true);
        row->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, button] { Guarded([&] { SpeedButton1Click(*button); }); });
    }
    row->addStretch();

    m_bevel = new QFrame(this);
    m_bevel->setObjectName("Bevel2");
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);

    // An auto-filled frame paints its background in the palette's Window colour, so that role is
    // the one to change.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    m_shapeBK = new QFrame(this);
    m_shapeBK->setObjectName("ShapeBK");
    m_shapeBK->setFrameShape(QFrame::Box);
    m_shapeBK->setAutoFillBackground(true);
    m_shapeBK->setPalette(white);
    m_programDesc = new QLabel("程序名称", m_shapeBK);
    m_programDesc->setObjectName("lblProgramDesc");
    QFont title = m_programDesc->font();
    title.setBold(true);
    title.setPixelSize(24);
    m_programDesc->setFont(title);
    m_programDesc->move(10, 3);

    m_shapeGrid = new QFrame(this);
    m_shapeGrid->setObjectName("ShapeGrid");
    m_shapeGrid->setFrameShape(QFrame::Box);
    m_shapeGrid->setAutoFillBackground(true);
    m_shapeGrid->setPalette(white);
}

TfrmAlertReport::~TfrmAlertReport() = default;

QString TfrmAlertReport::KindCaption(int kind)
{
    return QString::fromUtf8(KindOf(kind).caption);
}

QString TfrmAlertReport::TargetProgram(int kind)
{
    return QString::fromLatin1(KindOf(kind).program);
}

// Reads the user from the cache without checking it, so the cache must be set. Kind 2, for
// example, calls SPalSale with the user and the fixed message number.
QString TfrmAlertReport::CallText(int kind) const
{
    return ComposeCall("@Sp  @userID,@messageNo", {{"Sp", SqlText::Name(QString::fromLatin1(KindOf(kind).procedure))},
                                                   {"userID", Cache()->UserID()},
                                                   {"messageNo", QStringLiteral("0000")}});
}

// Leaves a grid in place even if the window is then shown offline, when ReportChange returns
// before making one.
void TfrmAlertReport::FormCreate()
{
    TfrmBasic::FormCreate();
    m_result.Close();
    m_kind = 1;
    SetGrid(NewGrid());
    FormResize();
}

// The caller hands the grid to SetGrid, which retires the one before it. FormKeyDown runs the
// double-click handler set here for Enter as well.
TqxGrid* TfrmAlertReport::NewGrid()
{
    TqxGrid* grid = NewResultGrid(m_shapeGrid);
    // A window made narrower than its kind still reaches every column.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // What a row opens is the row's own: a grid without rows opens nothing.
    grid->Events().OnDBlClick = [this](TqxGrid&) { Guarded([&] { TqxGridDblClick(); }); };
    return grid;
}

void TfrmAlertReport::SetGrid(TqxGrid* grid)
{
    // Without this test, setting the current grid again would retire the grid still in use.
    if (grid == m_grid)
        return;
    if (m_grid != nullptr)
        RetireResultGrid(*m_grid);
    m_grid = grid;
}

void TfrmAlertReport::RefreshCaption()
{
    if (m_grid == nullptr)
        return;
    // Cuts the grid back to the row number column, so a second call does not add the columns
    // twice. The first column added is then column 1, where TqxGridDblClick reads the key.
    m_grid->SetColCount(1);
    for (const AlertColumn& each : KindOf(m_kind).columns) {
        TqxColumn& column = *m_grid->AddColumn();
        column.SetFieldName(QString::fromLatin1(each.field));
        // A field that the dictionary does not describe, or a form without a cache, shows the
        // field's own name as its title.
        const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc(column.FieldName()) : QString();
        column.SetTitle(caption.isEmpty() ? column.FieldName() : caption);
        switch (each.shown) {
        case Shown::Text:
            break;
        case Shown::Whole:
            column.SetIsInteger(true);
            break;
        case Shown::Money:
            column.SetIsCurrency(true);
            break;
        case Shown::Ledger:
            column.SetIsMutiCurrency(true);
            break;
        }
        if (each.shown != Shown::Ledger)
            column.SetWidth(each.width);
        // On a ledger amount this reaches the first digit column alone. The loop below marks the
        // rest, which run to the end of the grid because the kind's next column is not added yet.
        column.SetSumOn(each.summed);
        // A ledger amount spreads over digit columns, each a copy of the first.
        if (each.shown == Shown::Ledger)
            for (int digit = column.Col() + 1; digit < m_grid->ColCount(); ++digit)
                m_grid->Columns(digit)->SetSumOn(each.summed);
    }
}

void TfrmAlertReport::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the server is not asked again for that.
    if (!event->spontaneous())
        Guarded([&] { FormShow(); });
}

void TfrmAlertReport::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    FormResize();
}

void TfrmAlertReport::FormShow()
{
    ReportChange();
}

// One handler serves all the buttons: "SpeedButton3" leaves 3 once the prefix is removed. A name
// without a number from 1 to 8 changes nothing.
void TfrmAlertReport::SpeedButton1Click(QAbstractButton& button)
{
    bool isNumber = false;
    const int kind = button.objectName().remove("SpeedButton").trimmed().toInt(&isNumber);
    if (!isNumber || kind < 1 || kind > kKinds)
        return;
    m_kind = kind;
    ReportChange();
}

void TfrmAlertReport::ReportChange()
{
    if (!OnLine())
        return;
    const WaitCursor wait;
    const QString call = CallText(m_kind);
    m_programDesc->setText(KindCaption(m_kind));
    m_programDesc->adjustSize();
    // On the first showing no button has been pressed, so the mark is set here. setChecked does
    // not emit clicked, so this does not start another request.
    if (auto* button = m_buttons->findChild<QToolButton*>(QString("SpeedButton%1").arg(m_kind)))
        button->setChecked(true);
    if (!Cache()->GetData(m_result, call)) {
        // The kind then shows its columns alone; why is kept for whoever looks into it.
        qCWarning(alerts) << KindOf(m_kind).procedure << Cache()->LastError();
    }
    Query();
}

void TfrmAlertReport::Query()
{
    SetGrid(NewGrid());
    // The grid's columns exist before it shows: it is laid out, defined and only then put in front.
    m_grid->hide();
    FormResize();
    FillGrid();
    m_grid->show();
}

void TfrmAlertReport::FillGrid()
{
    RefreshCaption();
    if (m_result.IsOpen() && m_result.RecordCount() > 0) {
        m_grid->SetDataSet(&m_result);
        m_grid->RefreshData();
        m_grid->RefreshSum();
    }
    FormResize();
}

// Returns silently where there is nothing to open: no data row, a kind without a program, an empty
// key or no main window. Only a missing right is reported. A row of kind 1 passes its prOrderID,
// from the hidden column 1, to the editor of "C03".
void TfrmAlertReport::TqxGridDblClick()
{
    const int row = m_grid->Row();
    const QString program = TargetProgram(m_kind);
    if (!m_grid->IsDataRow(row) || program.isEmpty())
        return;
    const QString key = m_grid->Cells(1, row).trimmed();
    auto* main = qobject_cast<TfrmMain*>(Data());
    if (key.isEmpty() || main == nullptr)
        return;
    // Anyone may switch on any kind of alert: like the menu, a row leads only where the user holds a right.
    if (Cache() == nullptr || !Cache()->ProgramCanUsed(program)) {
        ShowHintMessage("你没有执行此项操作的权限");
        throw SilentAbort();
    }
    // Declared outside the block so that the form outlives the wait cursor, which must be gone
    // before the form runs modally.
    std::unique_ptr<TfrmBasic> opened;
    {
        const WaitCursor wait;
        opened = main->CreateEditor(program, key);
    }
    if (!opened)
        return;
    // It stands in front of the list until it is closed.
    opened->setParent(this, opened->windowFlags());
    // The flags passed with the new parent keep the form a window of its own; Qt's setParent
    // without them would make it a child widget inside this one.
    opened->exec();
    // Ownership goes back to the main window that made the form, and only after exec has returned.
    main->FreeEditor(std::move(opened));
}

void TfrmAlertReport::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    QWidget* focused = QApplication::focusWidget();
    // The inherited handler goes first, and a key that it accepted is not handled a second time.
    if (key.isAccepted() || focused == nullptr)
        return;
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        close();
        return;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // The focus may lie on a child widget of the grid rather than on the grid itself, so both
    // count.
    if (enter && m_grid != nullptr && (focused == m_grid || m_grid->isAncestorOf(focused))) {
        key.accept();
        if (m_grid->Events().OnDBlClick)
            m_grid->Events().OnDBlClick(*m_grid);
    }
}

// Stacks the parts by hand. With a title of the least height, 38, the white box spans 33 to 70;
// QRect's bottom is the last pixel inside, hence the + 1, and two pixels of gap put the grid's
// frame at 73. A window 573 high leaves it 573 - 73 - 35 = 465. The 6 added to the label's height
// keeps 3 pixels above and below it, and the grid sits one pixel inside its frame.
void TfrmAlertReport::FormResize()
{
    m_buttons->setGeometry(0, 0, width(), 29);
    m_bevel->setGeometry(0, 29, width(), 2);
    m_shapeBK->setGeometry(10, 33, width() - 25, std::max(38, m_programDesc->height() + 6));
    m_shapeGrid->setGeometry(10, m_shapeBK->geometry().bottom() + 1 + 2, width() - 25,
                             std::max(0, height() - (m_shapeBK->geometry().bottom() + 1 + 2) - 35));
    if (m_grid != nullptr)
        m_grid->setGeometry(1, 1, std::max(0, m_shapeGrid->width() - 2), std::max(0, m_shapeGrid->height() - 2));
}

} // namespace pellora
