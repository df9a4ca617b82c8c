// The till's screen: the top strip of buttons, the line grid, the bar-code box with the line buttons, and the three
// status bars; how the sale's lines are shown, and where the pop-ups open.

#include "modules/retail/windows/till.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "modules/retail/windows/till_panels.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace pellora::retail {
namespace {

/// The fewest rows of the line grid: the titles, 17 lines, an empty row and the totals.
constexpr int kRows = 20;
/// What the columns before the remark take of the window's width.
constexpr int kFixedWidth = 740;
/// The room that the desktop's task bar keeps below the till.
constexpr int kTaskBar = 28;

/// The rows of the line grid for so many lines: as many as its height holds, so that no blank band is left below
/// them, and always two empty rows before the totals.
int LineRows(const TqxGrid& grid, int lines)
{
    // The rows' area is what the titles and the pinned totals leave of the grid's height.
    const int area = grid.height() - grid.TitleRowHeight() - (grid.DefaultRowHeight() + 1);
    return std::max({kRows, area / grid.DefaultRowHeight() + 3, lines + 4});
}

enum Col {
    kNameCol = 1,
    kBrandCol,
    kDiscountCol,
    kActCol,
    kUnitCol,
    kQtyCol,
    kAmountCol,
    kRemarkCol,
    kProductCol,
};

/// Whether the widget lies in a pop-up that has been ended.
bool ClosedPopup(const QWidget* widget)
{
    for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget())
        if (const auto* popup = qobject_cast<const TqxInplaceEdit*>(widget))
            return popup->Released();
    return false;
}

QString PriceText(const std::optional<Money>& price)
{
    return price ? price->Fixed(2) : QString();
}

} // namespace

TfrmTrtSale::TfrmTrtSale(QWidget* owner) : TfrmBasic(owner)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle("前台收银");
    BuildScreen();
}

TfrmTrtSale::~TfrmTrtSale() = default;

void TfrmTrtSale::FormCreate()
{
    TfrmBasic::FormCreate();
    BuildGrid();
}

QToolButton* TfrmTrtSale::AddButton(QWidget& strip, const char* name, const QString& text, const char* glyph)
{
    auto* button = new QToolButton(&strip);
    button->setObjectName(name);
    button->setText(text);
    if (glyph != nullptr) {
        button->setIcon(QIcon(QString(":/shell-glyphs/") + glyph));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setAutoRaise(true);
    // Tab reaches every button; a click leaves the focus in the bar-code box, where the scanner types.
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumHeight(32);
    button->setMinimumWidth(std::max(64, button->sizeHint().width()));
    strip.layout()->addWidget(button);
    return button;
}

void TfrmTrtSale::BuildScreen()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topStrip = new QWidget(this);
    m_topStrip->setObjectName("pnlTop");
    auto* top = new QHBoxLayout(m_topStrip);
    // The three small buttons stand at the right edge, "退出" 4 pixels from it and each of the others 2 to the left.
    top->setContentsMargins(2, 2, 4, 2);
    top->setSpacing(2);
    const auto bind = [this](QToolButton* button, void (TfrmTrtSale::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] {
            Guarded([&] { (this->*handler)(); });
            FocusBarCode();
        });
    };
    bind(AddButton(*m_topStrip, "spbCheckOut", "结帐"), &TfrmTrtSale::spbCheckOutClick);
    bind(AddButton(*m_topStrip, "spbCancle", "取消"), &TfrmTrtSale::spbCancleClick);
    bind(AddButton(*m_topStrip, "spbHook", "挂单"), &TfrmTrtSale::spbHookClick);
    bind(AddButton(*m_topStrip, "spbGet", "提单"), &TfrmTrtSale::spbGetClick);
    bind(AddButton(*m_topStrip, "spbFind", "查询"), &TfrmTrtSale::spbFindClick);
    bind(AddButton(*m_topStrip, "spbSubMark", "积分"), &TfrmTrtSale::spbSubMarkClick);
    bind(AddButton(*m_topStrip, "spbCalc", "计算器"), &TfrmTrtSale::spbCalcClick);
    top->addStretch(1);
    bind(AddButton(*m_topStrip, "spbHelp", "快捷键", "help"), &TfrmTrtSale::spbHelpClick);
    bind(AddButton(*m_topStrip, "SpeedButton7", "最小化", "minimise"), &TfrmTrtSale::SpeedButton7Click);
    bind(AddButton(*m_topStrip, "SpeedButton2", "退出", "close"), &TfrmTrtSale::SpeedButton2Click);
    layout->addWidget(m_topStrip);

    m_grid = new TqxGrid(this);
    m_grid->setObjectName("sgdSale");
    layout->addWidget(m_grid, 1);

    m_entry = new QWidget(this);
    m_entry->setObjectName("pnlEntry");
    auto* entry = new QHBoxLayout(m_entry);
    entry->setContentsMargins(4, 4, 4, 4);
    entry->setSpacing(4);
    QFont large = font();
    large.setPointSize(std::max(font().pointSize(), 9) * 2);
    large.setBold(true);
    auto* caption = new QLabel("条码", m_entry);
    caption->setFont(large);
    entry->addWidget(caption);
    m_barCode = new QLineEdit(m_entry);
    m_barCode->setObjectName("edtBarCode");
    m_barCode->setFont(large);
    m_barCode->setMinimumWidth(180);
    caption->setBuddy(m_barCode);
    entry->addWidget(m_barCode, 1);
    m_spbProduct = AddButton(*m_entry, "spbProduct", "添加货品");
    bind(m_spbProduct, &TfrmTrtSale::spbProductClick);
    bind(AddButton(*m_entry, "spbDelete", "删除货品"), &TfrmTrtSale::spbDeleteClick);
    bind(AddButton(*m_entry, "spbZeroPrice", "设为赠品"), &TfrmTrtSale::spbZeroPriceClick);
    bind(AddButton(*m_entry, "spbPrice", "修改单价"), &TfrmTrtSale::spbPriceClick);
    bind(AddButton(*m_entry, "spbQty", "修改数量"), &TfrmTrtSale::spbQtyClick);
    bind(AddButton(*m_entry, "spbDiscount", "当前折扣"), &TfrmTrtSale::N1Click);
    bind(AddButton(*m_entry, "spbDiscountAll", "整单折扣"), &TfrmTrtSale::N2Click);
    layout->addWidget(m_entry);

    m_bars[2] = new TillStatusBar("StatusBar2", {"   营  业  员：", "   VIP  客 户：", "   备    注："}, this);
    m_bars[1] = new TillStatusBar("StatusBar1", {"   机构名称：", "   仓库名称：", "   收银员："}, this);
    m_bars[0] = new TillStatusBar("StatusBar0", {"   销售单号：", "   销售时间：", "   终端号："}, this);
    for (int bar : {2, 1, 0}) {
        layout->addWidget(m_bars[bar]);
        for (int panel = 0; panel < 3; ++panel)
            m_bars[bar]->Panel(panel).setMinimumHeight(24);
    }
    const auto panel = [this](int bar, int index, void (TfrmTrtSale::*handler)(int)) {
        m_bars[bar]->Panel(index).SetOnClick([this, handler, index] { (this->*handler)(index); });
    };
    panel(2, 0, &TfrmTrtSale::StatusBar2MouseDown);
    panel(2, 1, &TfrmTrtSale::StatusBar2MouseDown);
    panel(2, 2, &TfrmTrtSale::StatusBar2MouseDown);
    panel(1, 1, &TfrmTrtSale::StatusBar1MouseDown);
    panel(0, 1, &TfrmTrtSale::StatusBar0MouseDown);

    m_remark = new QLineEdit(this);
    m_remark->setObjectName("Edit1");
    m_remark->hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == m_remark && m_remark->isVisible())
            Guarded([&] { Edit1Exit(); });
        // A pop-up that has just closed hands the focus back to the bar-code box at once, before the next key of the
        // scanner could reach another control.
        if (now != nullptr && now != m_barCode && now->window() == this && ClosedPopup(old))
            m_barCode->setFocus(Qt::OtherFocusReason);
    });

    setTabOrder(m_barCode, m_spbProduct);
}

void TfrmTrtSale::BuildGrid()
{
    TqxGrid& grid = *m_grid;
    grid.SetShowSum(true);
    grid.SetGridStyle({gsColorRow});
    grid.SetReadOnly(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFrameShape(QFrame::NoFrame);
    // The cashier picks a line with the mouse or with Up and Down in the bar-code box, which keeps the focus.
    grid.setFocusPolicy(Qt::NoFocus);
    grid.SetColCount(kProductCol + 1);
    grid.SetRowCount(kRows);

    TqxColumn& number = *grid.Columns(0);
    number.SetTitle("序号");
    number.SetRowNo(true);
    number.SetAlignment(Qt::AlignHCenter);
    struct Shape {
        int col;
        const char* title;
        int width;
        bool money = false;
    };
    for (const Shape& shape :
         {Shape{kNameCol, "品名规格", 250}, Shape{kBrandCol, "品牌价", 60, true}, Shape{kDiscountCol, "折扣", 60},
          Shape{kActCol, "应收价", 60, true}, Shape{kUnitCol, "实收价", 60, true}, Shape{kQtyCol, "数量", 60},
          Shape{kAmountCol, "金额", 120, true}, Shape{kRemarkCol, "备注", 60}}) {
        TqxColumn& column = *grid.Columns(shape.col);
        column.SetTitle(shape.title);
        column.SetWidth(shape.width);
        column.SetIsCurrency(shape.money);
        if (shape.money)
            column.SetAlignment(Qt::AlignRight);
    }
    // The formulas stop at the first line without a product.
    grid.Columns(kNameCol)->SetFieldName("productID");
    grid.Columns(kDiscountCol)->SetIsPercent(true);
    grid.Columns(kDiscountCol)->SetAlignment(Qt::AlignRight);
    grid.Columns(kActCol)->SetFormula("[C2]*[C3]/100");
    grid.Columns(kQtyCol)->SetIsInteger(true);
    grid.Columns(kQtyCol)->SetSumOn(true);
    grid.Columns(kAmountCol)->SetFormula("[C5]*[C6]");
    grid.Columns(kAmountCol)->SetSumOn(true);
    grid.Columns(kProductCol)->SetFieldName("productID");
    grid.SetColWidths(kProductCol, -1);
    FormResize();
}

TillStatusBar& TfrmTrtSale::StatusBar(int index) const
{
    return *m_bars[std::clamp(index, 0, 2)];
}

void TfrmTrtSale::SetPanelText(TillStatusBar& bar, int panel, const QString& value)
{
    bar.Panel(panel).SetValue(value);
}

QString TfrmTrtSale::GetPanelText(const TillStatusBar& bar, int panel)
{
    return bar.Panel(panel).Value();
}

void TfrmTrtSale::ShowLines(int current)
{
    TqxGrid& grid = *m_grid;
    const int lines = m_sale.LineCount();
    const int rows = LineRows(grid, lines);
    if (grid.RowCount() != rows)
        grid.SetRowCount(rows);
    for (int row = 1; row <= grid.LastDataRow(); ++row) {
        if (row > lines) {
            for (int col = kNameCol; col <= kProductCol; ++col)
                grid.SetCells(col, row, {});
            continue;
        }
        const TillLine& line = m_sale.Line(row - 1);
        grid.SetCells(kNameCol, row, line.productName);
        grid.SetCells(kBrandCol, row, PriceText(line.brandPrice));
        grid.SetCells(kDiscountCol, row, line.discount ? line.discount->Text() : QString());
        grid.SetCells(kActCol, row, line.ActPrice().Fixed(2));
        grid.SetCells(kUnitCol, row, PriceText(line.unitPrice));
        grid.SetCells(kQtyCol, row, QString::number(line.qty));
        grid.SetCells(kAmountCol, row, line.Amount().Fixed(2));
        grid.SetCells(kRemarkCol, row, line.remark);
        grid.SetCells(kProductCol, row, line.productID);
    }
    const int row = current >= 0 ? current + 1 : std::clamp(grid.Row(), 1, grid.LastDataRow());
    grid.SetRow(row);
    grid.RefreshSum();
}

int TfrmTrtSale::CurrentLine() const
{
    const int line = m_grid->Row() - 1;
    return line >= 0 && line < m_sale.LineCount() ? line : -1;
}

void TfrmTrtSale::FocusBarCode()
{
    if (m_barCode->isVisible() && !PopupOpen() && QApplication::activeModalWidget() == nullptr)
        m_barCode->setFocus(Qt::OtherFocusReason);
}

QRect TfrmTrtSale::InWindow(const QWidget& control) const
{
    return {control.mapTo(this, QPoint(0, 0)), control.size()};
}

bool TfrmTrtSale::PopupOpen() const
{
    for (const TqxInplaceEdit* popup : findChildren<TqxInplaceEdit*>())
        if (!popup->Released() && popup->isVisible())
            return true;
    return false;
}

void TfrmTrtSale::Open(TqxInplaceEdit& popup, const QRect& anchor)
{
    popup.SetOnSetData([this](QObject& editor) { AfterSetData(editor); });
    // Once it has gone, picked or not, the scanner types into the bar-code box again.
    connect(&popup, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { FocusBarCode(); }); });
    popup.PopupAt(*this, anchor, rect());
}

void TfrmTrtSale::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] {
        FormShow();
        // The grid has its height only once the window is shown.
        FitRows();
    });
}

void TfrmTrtSale::FitRows()
{
    if (m_grid->RowCount() != LineRows(*m_grid, m_sale.LineCount()))
        ShowLines(CurrentLine());
}

void TfrmTrtSale::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    Guarded([&] { FormResize(); });
}

void TfrmTrtSale::FormResize()
{
    if (m_placing)
        return;
    // The till covers the screen but for the task bar.
    if (const QScreen* shown = screen(); shown != nullptr && isVisible() && !isMinimized()) {
        const QRect screenArea = shown->geometry();
        const QRect wanted(screenArea.topLeft(), QSize(screenArea.width(), screenArea.height() - kTaskBar));
        if (geometry() != wanted) {
            m_placing = true;
            setGeometry(wanted);
            m_placing = false;
        }
    }
    if (m_grid->ColCount() > kRemarkCol)
        m_grid->SetColWidths(kRemarkCol, std::max(60, width() - kFixedWidth));
    if (m_shown)
        FitRows();
}

void TfrmTrtSale::done(int result)
{
    bool closing = false;
    Guarded([&] { closing = FormClose(); });
    if (closing)
        TfrmBasic::done(result);
    else
        FocusBarCode();
}

} // namespace pellora::retail
