/*
 * Builds a modal window with two read-only grids, sales above and the lines of the selected sale
 * below. Column tables describe both grids: MakeGrid() sets the columns up once, and Fill() binds
 * fields, rows and totals whenever a grid gets new data. Showing the window runs FormShow(), which
 * opens the first sale; later row selections reach ShowSale(), which filters the lines into a set
 * the window owns. The caller's data sets are held as pointers, so they must be set before the
 * show and outlive the window.
 */
#include "shell/query/sale_details.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/glyphs.h"
#include "controls/library/notice.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>
#include <vector>

namespace pellora {
namespace {

enum class Shows { Text, Key, Moment, Amount, Percent, Whole };

/// One column of either grid.
struct ColumnSpec {
    const char* field;
    const char* title;
    /// In logical pixels, widened where the title or the widest text would be cut; -1 hides the column.
    int width;
    Shows shows = Shows::Text;
    bool summed = false;
    /// The totals row shows the current row against the number of rows.
    bool counted = false;
    // Refers to other columns as [Cn] by grid position, where column 0 is the row number; empty
    // for a column that is read from its field.
    const char* formula = "";
    /// The longest text that the column is to show whole.
    const char* widest = "";
};

// Entry i becomes grid column i + 1, since column 0 holds the row number. Moving slID or slNo
// means changing kSaleKeyCol or kSaleNoCol with it.
const ColumnSpec kSaleColumns[] = {
    {"slID", "", -1, Shows::Key},
    {"slNo", "销售单号", 140, Shows::Text, false, true, "", "RS-000-00000000-0000"},
    {"dateSelled", "销售时间", 100, Shows::Moment, false, false, "", "0000-00-00 00:00:00"},
    {"actTotal", "应收金额", 80, Shows::Amount, true},
    {"amountCash", "实收现金", 80, Shows::Amount, true},
    {"amountBank", "银行卡", 80, Shows::Amount, true},
    {"amountCard", "购物卡", 80, Shows::Amount, true},
    {"amountBill", "购物券", 80, Shows::Amount, true},
    {"remark", "备注", 60},
};
/// Where the sale's key stands in the upper grid.
constexpr int kSaleKeyCol = 1;
constexpr int kSaleNoCol = 2;

// The formula of amount counts grid columns, so C6 is unitPrice and C7 is qty: a price of 80 and a
// quantity of 2 give 160. Inserting or moving a column before them changes what the formula
// multiplies.
const ColumnSpec kLineColumns[] = {
    {"productNo", "货号", 100, Shows::Text, false, true},
    {"productName", "品名", 140},
    {"brandPrice", "品牌价", 80, Shows::Amount},
    {"disCount", "折扣", 40, Shows::Percent},
    {"actPrice", "应收价", 80, Shows::Amount},
    {"unitPrice", "实收价", 80, Shows::Amount},
    {"qty", "数量", 40, Shows::Whole, true},
    {"amount", "金额", 80, Shows::Amount, true, false, "[C6]*[C7]"},
    {"remark", "备注", 60},
    {"productID", "", -1, Shows::Key},
};

constexpr int kNumberWidth = 40;
constexpr int kSalesHeight = 160;
constexpr int kGridGap = 10;
constexpr QSize kWindowSize(830, 600);

TqxGrid* MakeGrid(QFrame& frame, const char* name, std::span<const ColumnSpec> columns)
{
    auto* grid = new TqxGrid(&frame);
    grid->setObjectName(name);
    grid->SetShowSum(true);
    grid->SetGridStyle({gsColorRow});
    grid->SetReadOnly(true);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetColCount(static_cast<int>(columns.size()) + 1);
    TqxColumn& number = *grid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetTitleAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    grid->SetColWidths(0, kNumberWidth);
    const QFontMetrics metrics(grid->font());
    int col = 1;
    for (const ColumnSpec& spec : columns) {
        TqxColumn& column = *grid->Columns(col++);
        column.SetTitle(spec.title);
        column.SetIsCurrency(spec.shows == Shows::Amount);
        column.SetIsPercent(spec.shows == Shows::Percent);
        column.SetIsInteger(spec.shows == Shows::Whole);
        if (spec.shows == Shows::Moment)
            column.SetColumnType(ctDateTime);
        column.SetSumOn(spec.summed);
        column.SetCountOn(spec.counted);
        column.SetFormula(spec.formula);
        // The 12 pixels are added to the wider of the two texts: where that measures 150, a column
        // given 140 becomes 162 wide, while one given 170 stays at 170.
        const int fits = std::max(metrics.horizontalAdvance(spec.title), metrics.horizontalAdvance(spec.widest)) + 12;
        column.SetWidth(spec.width < 0 ? -1 : std::max(spec.width, fits));
    }
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(grid);
    return grid;
}

/// Names the fields of the rows to the grid's columns: a computed column shows its field only where the rows have it.
void BindFields(TqxGrid& grid, std::span<const ColumnSpec> columns, const DataSet* rows)
{
    int col = 1;
    for (const ColumnSpec& spec : columns) {
        const bool computed = *spec.formula != '\0';
        grid.Columns(col++)->SetFieldName(!computed || (rows != nullptr && rows->HasField(spec.field)) ? spec.field
                                                                                                       : "");
    }
}

/// The totals row's count of a grid that has a row for each record.
void ShowCount(TqxGrid& grid)
{
    for (int col = 1; col < grid.ColCount(); ++col) {
        if (!grid.Columns(col)->CountOn())
            continue;
        const int rows = grid.LastDataRow();
        // With five rows and the second current the text is "2/5" after two spaces; without data
        // rows the current row is given as 0.
        grid.SetCells(col, grid.SumRow(), QStringLiteral("  %1/%2").arg(rows > 0 ? grid.Row() : 0).arg(rows));
        return;
    }
}

/// Fills a grid with a row for each record, computes its formulas and totals.
void Fill(TqxGrid& grid, std::span<const ColumnSpec> columns, DataSet* rows)
{
    BindFields(grid, columns, rows);
    grid.SetDataSet(rows);
    grid.RefreshData();
    // The three extra rows are title row 0 and two below the records: 5 records give 8 rows, with
    // data in rows 1 to 5. A missing or closed set leaves just those three.
    grid.SetRowCount((rows != nullptr && rows->IsOpen() ? rows->RecordCount() : 0) + 3);
    grid.RefreshSum();
    ShowCount(grid);
}

QPushButton* MakeButton(QWidget& parent, const char* name, const QString& text, const char* glyph)
{
    auto* button = new QPushButton(Glyph(glyph), text, &parent);
    button->setObjectName(name);
    // In a dialog push buttons are auto-default, so Enter pressed in a grid could otherwise click
    // one of them.
    button->setAutoDefault(false);
    button->setMinimumWidth(100);
    return button;
}

} // namespace

TfrmRetailDetails::TfrmRetailDetails(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmRetailDetails");
    auto* salesFrame = new QFrame(this);
    salesFrame->setObjectName("Panel1");
    salesFrame->setFrameShape(QFrame::StyledPanel);
    salesFrame->setFixedHeight(kSalesHeight);
    auto* linesFrame = new QFrame(this);
    linesFrame->setObjectName("Panel2");
    linesFrame->setFrameShape(QFrame::StyledPanel);
    m_upper = MakeGrid(*salesFrame, "UpperGrid", kSaleColumns);
    m_lower = MakeGrid(*linesFrame, "LowerGrid", kLineColumns);
    m_upper->Events().OnSelectCell = [this](TqxGrid&, int, int row, bool& canSelect) {
        Guarded([&] { OnSelectGridCell(row, canSelect); });
    };

    m_ok = MakeButton(*this, "spbOK", "确定(&Y)", "Yes");
    m_cancel = MakeButton(*this, "spbCancle", "关闭(&N)", "No");
    connect(m_ok, &QPushButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([&] { spbCancleClick(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(10);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(kGridGap);
    layout->addWidget(salesFrame);
    layout->addWidget(linesFrame, 1);
    layout->addLayout(buttons);
    resize(kWindowSize);

    setTabOrder(m_upper, m_lower);
    setTabOrder(m_lower, m_ok);
    setTabOrder(m_ok, m_cancel);
}

// The members are destroyed before the base class deletes the child widgets, so m_saleLines goes
// while the lower grid still exists.
TfrmRetailDetails::~TfrmRetailDetails()
{
    // The lower grid must not outlive the lines it shows.
    m_lower->SetDataSet(nullptr);
}

void TfrmRetailDetails::FormCreate()
{
    TfrmBasic::FormCreate();
}

void TfrmRetailDetails::SetMDataSet(DataSet* sales)
{
    m_sales = sales;
}

void TfrmRetailDetails::SetDDataSet(DataSet* lines)
{
    m_lines = lines;
}

void TfrmRetailDetails::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    Guarded([&] { FormShow(); });
}

void TfrmRetailDetails::FormShow()
{
    // Each show starts over. With m_saleLines gone, ShowSale(1) cannot return early and fills the
    // lower grid even when there is no sale or the first sale is the one shown before.
    m_resultOK = false;
    m_selected.clear();
    m_saleLines.reset();
    Fill(*m_upper, kSaleColumns, m_sales);
    ShowSale(1);
    m_upper->setFocus();
    m_upper->FocusCellEdit(kSaleNoCol, 1);
}

void TfrmRetailDetails::OnSelectGridCell(int row, bool& canSelect)
{
    // The rows below the sales hold none.
    if (m_upper->Cells(kSaleKeyCol, row).isEmpty()) {
        canSelect = false;
        return;
    }
    ShowSale(row);
}

void TfrmRetailDetails::ShowSale(int row)
{
    const QString sale = m_upper->IsDataRow(row) ? m_upper->Cells(kSaleKeyCol, row) : QString();
    // Moving between cells of one row keeps the lines as they are. Testing m_saleLines too lets
    // the first call through when there is no sale, where the empty key equals the empty
    // m_selected.
    if (m_saleLines && sale == m_selected)
        return;
    m_selected = sale;
    if (m_sales != nullptr && m_sales->IsOpen() && !sale.isEmpty())
        m_sales->Locate("slID", sale);
    auto lines = std::make_unique<DataSet>();
    if (m_lines != nullptr && m_lines->IsOpen() && !sale.isEmpty())
        *lines = m_lines->Where("slID=" + QuotedStr(sale));
    // The new set goes into the grid before it replaces m_saleLines, because that assignment frees
    // the old set, which the grid refers to until Fill() has run.
    Fill(*m_lower, kLineColumns, lines.get());
    m_saleLines = std::move(lines);
}

void TfrmRetailDetails::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    // Escape goes the way of the close button, so m_resultOK is cleared; accepting the key marks
    // it as handled.
    if (key.key() == Qt::Key_Escape) {
        key.accept();
        spbCancleClick();
    }
}

void TfrmRetailDetails::spbOKClick()
{
    // Set before accept() ends the modal loop, since a caller reads ResultOK() once exec() has
    // returned.
    m_resultOK = true;
    accept();
}

void TfrmRetailDetails::spbCancleClick()
{
    m_resultOK = false;
    reject();
}

void ShowTillSale(TfrmBasic& owner, const QString& sale)
{
    // Declared before the viewer, so they are destroyed after it; its grids refer to them.
    DataSet sales;
    DataSet lines;
    const std::vector<SqlArgument> key = {{"slID", sale}};
    // A failed query and an empty result end alike, with the hint; past this point a first record
    // exists and gives the caption its sale number.
    if (!owner.Cache()->GetData(sales, ComposeSql("Select * From TrtSale Where slID=%slID%", key)) || sales.IsEmpty()) {
        ShowHintMessage("没有找到这张零售单");
        return;
    }
    // The join drops a line whose product is missing from TbsProducts, so such a line is not
    // shown.
    owner.Cache()->GetData(lines, ComposeSql("Select A.*,B.productNo,B.productName From TrtSaleDetails A,TbsProducts B "
                                             "Where A.slID=%slID% and A.productID=B.productID",
                                             key));
    TfrmRetailDetails viewer(&owner);
    viewer.FormCreate();
    viewer.SetCache(owner.Cache());
    viewer.setWindowTitle(QString("[ %1 ] - 销售单明细").arg((*sales.begin()).Text("slNo")));
    viewer.SetMDataSet(&sales);
    viewer.SetDDataSet(&lines);
    viewer.exec();
}

} // namespace pellora
