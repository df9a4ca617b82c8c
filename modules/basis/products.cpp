/*
 * Shows the products of one style as a matrix, colours down and sizes across, where a cell holds
 * "1" if the product exists. SetStyleID has to come before the first show, because FormShow builds
 * the axes and reads the stock from the style stored there. Colours and products are changed
 * directly in the shared cached tables, while stock limits are kept in a local stock table and
 * queued as SQL statements. Saving sends style colours, then products, then the queue; declining
 * to save at close drops all three.
 */
#include "modules/basis/products.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "platform/values/timestamp.h"
#include "runtime/cache/cache.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

namespace pellora::basis {
namespace {

const QString kOffline = QStringLiteral("对不起，无法连接服务器，请检查网络！");
const QString kHasStock = QStringLiteral("已有库存，不能删除！");
const QString kWarehouse = QStringLiteral("warehouseID");
const QString kMin = QStringLiteral("minQty");
const QString kMax = QStringLiteral("maxQty");
// These are editor names. The table's column is spelled "barcode", which EditExist translates when
// it writes.
const QStringList kProductFields = {"productNo", "productName", "barCode"};

// Shows the message itself and then throws, so nothing after a call to it runs. The handlers run
// inside Guarded, which ends the throw there: only the current action is given up, not the window.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

/// Deletes a row found in an unfiltered copy of the shared rows. Another window's filter may hide it: the shared
/// rows are seen whole for the change, and get their filter and current row back afterwards.
void DeleteShared(DataSet& shared, const Row& found)
{
    // An empty filter shows all rows for the length of this scope. If the row is no longer in the
    // shared table, nothing is deleted.
    const ScopedFilter everything(shared, {});
    if (shared.MoveTo(found))
        shared.Delete();
}

/// The limits' statement for one product in one warehouse: the row's limits change, or the row is made with them.
const char* const kLimits =
    "if exists(select * from TstInventory where warehouseID=%warehouseID% and ProductID=%ProductID%)   update "
    "TstInventory set minQty=%minQty%,maxQty=%maxQty% where warehouseID=%warehouseID% and ProductID=%ProductID% else  "
    "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice)   "
    "values(%InventoryID%,%aspID%,%warehouseID%,%ProductID%,%minQty%,%maxQty%,%unitID%,%stockPrice%)";

} // namespace

// Joins year, the letter R, gender letter, style number, colour name and size name without
// separators. Year "2008", "F", style "A12", colour "红" and size "M" give "2008RFA12红M". The
// colour and size go in by name, not by code.
QString ProductNumber(const StyleFacts& style, const QString& colorName, const QString& sizeName)
{
    return style.year.trimmed() + "R" + style.genderLetter + style.styleNo.trimmed() + colorName.trimmed() +
           sizeName.trimmed();
}

TfrmTbsProducts::TfrmTbsProducts(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmTbsProducts");
    resize(660, 500);
}

TfrmTbsProducts::~TfrmTbsProducts() = default;

// Lays out the window in code: the buttons, then placeholders for the fields, then the grid.
// CreateEditorByConfig comes last because it works from the placeholders; Field later finds the
// editors by their "edt" names.
void TfrmTbsProducts::FormCreate()
{
    TfrmBasic::FormCreate();
    const auto button = [this](const char* name, const QString& text, int left, int width,
                               void (TfrmTbsProducts::*handler)()) {
        auto* made = new QToolButton(this);
        made->setObjectName(name);
        made->setText(text);
        made->setToolButtonStyle(Qt::ToolButtonTextOnly);
        made->setGeometry(left, 8, width, 26);
        // Each button's handler is wrapped here, so a handler may call Refuse freely.
        connect(made, &QToolButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
        return made;
    };
    m_addColor = button("spbAddColor", "添加颜色(&I)", 10, 100, &TfrmTbsProducts::spbAddColorClick);
    m_deleteColor = button("spbDeleteColor", "删除颜色(&D)", 114, 100, &TfrmTbsProducts::spbDeleteColorClick);
    m_all = button("spbAll", "全部定义(&A)", 218, 100, &TfrmTbsProducts::spbAllClick);
    m_clear = button("spbClear", "全部删除(&C)", 322, 100, &TfrmTbsProducts::spbClearClick);
    m_save = button("spbSave", "保存(&S)", 426, 100, &TfrmTbsProducts::spbSaveClick);

    const auto field = [this](const QString& name, int tag, const QString& hint, int order, int left, int top) {
        AddPlaceholder(*this,
                       {.fieldName = name, .tag = tag, .hint = hint, .order = order, .bounds = {left, top, 190, 16}});
    };
    field("productNo", kTagText, {}, 0, 110, 55);
    field("productName", kTagText, {}, 1, 110, 85);
    field("barCode", kTagText, {}, 2, 110, 115);
    field(kWarehouse, kTagLookUp, "TstWarehouses:warehouseID:warehouseNo:warehouseName", 3, 420, 55);
    field(kMin, kTagInteger, {}, 4, 420, 85);
    field(kMax, kTagInteger, {}, 5, 420, 115);
    m_useLimits = button("SpeedButton4", "全部使用当前上下限", 420, 190, &TfrmTbsProducts::SpeedButton4Click);
    // The helper puts every button in the top row, so this one is moved down under the limits it
    // applies.
    m_useLimits->move(420, 140);

    m_grid = new TqxGrid(this);
    m_grid->setObjectName("Grid");
    m_grid->SetGridStyle({gsColorRow});
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->Events().OnSelectCell = [this](TqxGrid&, int col, int row, bool&) {
        Guarded([&] { GridClick(col, row); });
    };
    m_grid->Events().OnDBlClick = [this](TqxGrid&) { Guarded([&] { GridDblClick(); }); };
    CreateEditorByConfig(*this);
}

void TfrmTbsProducts::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    // The grid does not exist until FormCreate, and a resize may come earlier. A window of 660 by
    // 500 gives a grid of 640 by 315.
    if (m_grid != nullptr)
        m_grid->setGeometry(10, 175, width() - 20, height() - 185);
}

// Null when there is no such editor.
QLineEdit* TfrmTbsProducts::Field(const QString& name) const
{
    return findChild<QLineEdit*>("edt" + name);
}

// Gives the shared table itself, so a change made through it is seen by the other windows. Without
// a cache or the table it throws, so callers need no null check.
DataSet& TfrmTbsProducts::Cached(const QString& table) const
{
    DataSet* rows = Cache() != nullptr ? Cache()->DataSets(table) : nullptr;
    if (rows == nullptr)
        throw SilentAbort();
    return *rows;
}

void TfrmTbsProducts::SetStyleID(const QString& styleID)
{
    // All facts are reset first: if the style is not found, only its ID is set and nothing of an
    // earlier style remains.
    m_style = {.styleID = styleID};
    // Copies of their own: a style or unit outside a filter that another window set is still this style's.
    const DataSet styles = Cached("TbsStyles").Unfiltered();
    const std::optional<Row> style = styles.Find("styleID", styleID);
    if (!style)
        return;
    m_style.styleNo = style->Text("styleNo").trimmed();
    m_style.styleName = style->Text("styleName").trimmed();
    m_style.unitID = style->Text("unitID").trimmed();
    m_style.groupID = style->Text("groupID").trimmed();
    m_style.costPrice = style->Amount("costPrice");
    m_style.year = style->Text("year").trimmed();
    // Only "0" gives M; every other value, an empty one included, gives F.
    m_style.genderLetter = style->Text("gender").trimmed() == u"0" ? QStringLiteral("M") : QStringLiteral("F");
    const DataSet units = Cached("TbsUnits").Unfiltered();
    // A unit that is not found leaves the unit name empty, and new products are then made with
    // that empty name.
    if (const std::optional<Row> unit = units.Find("UnitID", m_style.unitID))
        m_style.unitName = unit->Text("UnitName").trimmed();
}

void TfrmTbsProducts::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    // Set before the work starts, so a first show that fails is not tried again, and a later show
    // keeps the matrix as it is.
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmTbsProducts::FormShow()
{
    RefreshCaption();
    // The sizes of the style's group, in the order of all sizes rather than the group's own.
    m_sizes.clear();
    // Walking the ordered sizes and keeping those the group contains gives the columns their
    // order; walking the group's rows would give the group's order.
    const DataSet sizes = Cached("TbsSizes").Unfiltered().OrderedBy({{"orderBy"}});
    const DataSet groupSizes = Cached("TbsGroupSizes").Unfiltered();
    for (const Row size : sizes) {
        const QString sizeID = size.Text("SizeID").trimmed();
        if (groupSizes.Find({{"groupID", m_style.groupID}, {"sizeID", sizeID}}))
            m_sizes.push_back({sizeID, size.Text("SizeNo").trimmed(), size.Text("SizeName").trimmed()});
    }
    // Column 0 carries the colour names, so a size's column is its index plus one: three sizes
    // make four columns, and column 3 is m_sizes[2].
    m_grid->SetColCount(int(m_sizes.size()) + 1);
    TqxColumn& title = *m_grid->Columns(0);
    title.SetTitle("颜色\\尺码");
    title.SetWidth(60);
    title.SetAlignment(Qt::AlignCenter);
    title.SetTitleAlignment(Qt::AlignCenter);
    title.SetReadOnly(true);
    for (int col = 1; col <= int(m_sizes.size()); ++col) {
        TqxColumn& column = *m_grid->Columns(col);
        column.SetTitle(m_sizes[col - 1].name);
        column.SetColumnType(ctBoolean);
        // The title's width plus 10, but at least 25: a title 40 wide gives 50, one 8 wide gives
        // 25.
        column.SetWidth(std::max(25, m_grid->fontMetrics().horizontalAdvance(m_sizes[col - 1].name) + 10));
    }
    FillGrid();

    // Assumes the stock is unread, with being offline as the reason, until the query succeeds.
    // RequireStockRead shows this reason when it refuses a deletion.
    m_stockRead = false;
    m_stockFailure = QStringLiteral("系统在离线状态");
    if (OnLine()) {
        const WaitCursor wait;
        // Reads the stock of the style's products in every warehouse, so that HasStock can look
        // across all of them while GridClick picks out the chosen one.
        const QString statement = ComposeSql(
            "select * from TstInventory where productID in (select productID from TbsProducts where styleID=%StyleID%)",
            {{"StyleID", m_style.styleID}});
        m_stockRead = Cache()->GetData(m_stock, statement);
        if (!m_stockRead) {
            m_stockFailure = Cache()->LastError();
            ShowHintMessage("无法读取本款的库存资料：" + m_stockFailure);
        }
    }
    // Starts with the cache's own warehouse. The text is only what the user sees; the key hint is
    // what GetwarehouseID reads, so both have to be set together.
    if (QLineEdit* warehouse = Field(kWarehouse)) {
        warehouse->setText(Cache()->WareHouseName());
        SetKeyHint(*warehouse, Cache()->WareHouseID());
    }
    // Cell (1, 1) stands for a product only if there is at least one colour and one size.
    if (!m_colors.empty() && !m_sizes.empty()) {
        m_grid->FocusCellEdit(1, 1);
        ShowCurrentCell();
    }
}

// Rebuilds the colour rows and every mark from the cached tables, so it has to run again whenever
// a colour comes or goes. Row 0 holds the titles: three colours make four rows, and no colours
// still make two.
void TfrmTbsProducts::FillGrid()
{
    m_colors.clear();
    const DataSet colors = Cached("TbsColors").Unfiltered();
    const DataSet styleColors = Cached("TbsStyleColors").Where(ComposeSql("styleID=%S%", {{"S", m_style.styleID}}));
    for (const Row styleColor : styleColors) {
        const QString colorID = styleColor.Text("colorID").trimmed();
        // A style colour whose colour record is missing gets no row, so m_colors and the grid rows
        // stay in step.
        if (const std::optional<Row> color = colors.Find("colorID", colorID))
            m_colors.push_back({colorID, color->Text("colorNo").trimmed(), color->Text("colorName").trimmed()});
    }
    // One empty row stands for a style without colours, so that the titles keep their place.
    m_grid->SetRowCount(int(std::max<std::size_t>(m_colors.size(), 1)) + 1);
    m_grid->Clear();
    // One copy serves the whole matrix instead of a new one for each cell.
    const DataSet products = AllProducts();
    for (int row = 1; row <= int(m_colors.size()); ++row) {
        m_grid->SetCells(0, row, m_colors[row - 1].name);
        for (int col = 1; col <= int(m_sizes.size()); ++col)
            m_grid->SetCells(col, row, ProductAt(products, col, row) ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// A copy that does not follow later changes: after adding or deleting a product, take a new one to
// see the result.
DataSet TfrmTbsProducts::AllProducts() const
{
    return Cached("TbsProducts").Unfiltered();
}

// Turns a grid cell into a product by style, colour and size. Cell (2, 3) means m_sizes[1] and
// m_colors[2]. Titles, colour names and the empty row of a style without colours give nothing, so
// callers may pass any cell.
std::optional<Row> TfrmTbsProducts::ProductAt(const DataSet& products, int col, int row) const
{
    if (col < 1 || col > int(m_sizes.size()) || row < 1 || row > int(m_colors.size()))
        return std::nullopt;
    return products.Find(
        {{"styleID", m_style.styleID}, {"colorID", m_colors[row - 1].id}, {"sizeID", m_sizes[col - 1].id}});
}

// Any stock row counts, whatever its quantity or warehouse, and so do the rows QueueLimits adds
// here. It also answers false when no stock table is open, which is why RequireStockRead has to be
// called before relying on it for a deletion.
bool TfrmTbsProducts::HasStock(const QString& productID) const
{
    return m_stock.IsOpen() && m_stock.Find("productID", productID).has_value();
}

// Without the stock rows a product would merely look as if it had no stock, so deletion is refused
// with the reason the read failed.
void TfrmTbsProducts::RequireStockRead() const
{
    if (!m_stockRead)
        Refuse("无法读取本款的库存资料，不能确定货品没有库存，不允许删除！\r" + m_stockFailure);
}

// The warehouse's ID comes from the key hint, not from the visible name. It is empty if no
// warehouse is chosen.
QString TfrmTbsProducts::GetwarehouseID() const
{
    const QLineEdit* warehouse = Field(kWarehouse);
    return warehouse != nullptr ? KeyHint(*warehouse).trimmed() : QString();
}

// The warehouse is left out, so the choice survives a move to an empty cell.
void TfrmTbsProducts::ClearFields()
{
    for (const QString& name : {kProductFields[0], kProductFields[1], kProductFields[2], kMin, kMax})
        if (QLineEdit* edit = Field(name))
            edit->clear();
}

void TfrmTbsProducts::ShowCurrentCell()
{
    GridClick(m_grid->Col(), m_grid->Row());
}

// Fills the fields from the product in the cell, or empties them if there is none. The limits
// depend on the chosen warehouse too, so the same cell can show other limits after the warehouse
// changes.
void TfrmTbsProducts::GridClick(int col, int row)
{
    const DataSet products = AllProducts();
    const std::optional<Row> product = ProductAt(products, col, row);
    if (!product) {
        ClearFields();
        return;
    }
    Field("productNo")->setText(product->Text("productNo").trimmed());
    Field("productName")->setText(product->Text("productName").trimmed());
    Field("barCode")->setText(product->Text("barcode").trimmed());
    std::optional<Row> stock;
    // Without an open stock table, or a row for this warehouse, both limits show empty rather than
    // zero.
    if (m_stock.IsOpen())
        stock = m_stock.Find({{"productID", product->Text("productID")}, {kWarehouse, GetwarehouseID()}});
    Field(kMin)->setText(stock ? stock->Text(kMin) : QString());
    Field(kMax)->setText(stock ? stock->Text(kMax) : QString());
}

// Adds a product to the shared table, to be sent with the next save. The caller must pass a cell
// inside the matrix that has no product yet; neither is checked here. For style "衬衫", colour "红"
// and size "M", separator "-" gives the name "衬衫-红-M" and an empty one "衬衫红M". The composed number
// serves as product number and barcode alike.
void TfrmTbsProducts::AppendProduct(int col, int row, const QString& separator)
{
    const Axis& color = m_colors[row - 1];
    const Axis& size = m_sizes[col - 1];
    const QString number = ProductNumber(m_style, color.name, size.name);
    Cached("TbsProducts")
        .AppendRecord({{"productID", NewGuid()},
                       {"aspID", Cache()->AspID()},
                       {"productNo", number},
                       {"productName", m_style.styleName + separator + color.name + separator + size.name},
                       {"barcode", number},
                       {"styleID", m_style.styleID},
                       {"colorID", color.id},
                       {"sizeID", size.id},
                       {"unitID", m_style.unitID},
                       {"unitName", m_style.unitName},
                       {"status", QStringLiteral("N")},
                       {"creator", Cache()->UserName()},
                       {"dateCreated", Timestamp::Now()}});
}

// Switches one product on or off: an existing one is deleted if it has no stock, a missing one is
// made.
void TfrmTbsProducts::GridDblClick()
{
    const int col = m_grid->Col();
    const int row = m_grid->Row();
    // Cells without a product have to leave before the guard below exists, since its destructor
    // would write a mark into a title or colour name.
    if (col < 1 || col > int(m_sizes.size()) || row < 1 || row > int(m_colors.size()))
        return;
    // Whatever happens, the cell shows afterwards whether the product is there.
    struct ShowTruth {
        TfrmTbsProducts& window;
        int col;
        int row;
        // A destructor that runs while a refusal is on its way must not throw again: a product that cannot be looked
        // up shows as none.
        ~ShowTruth()
        {
            // Looks the product up in a new copy, because the one taken before the change no
            // longer tells the truth.
            bool there = false;
            try {
                there = window.ProductAt(window.AllProducts(), col, row).has_value();
            } catch (...) {
            }
            window.m_grid->SetCells(col, row, there ? QStringLiteral("1") : QStringLiteral("0"));
        }
    } truth{*this, col, row};
    if (!OnLine())
        Refuse(kOffline);
    const DataSet products = AllProducts();
    if (const std::optional<Row> product = ProductAt(products, col, row)) {
        // Only a deletion needs the stock; a product can be added even when the stock could not be
        // read.
        RequireStockRead();
        if (HasStock(product->Text("productID").trimmed()))
            Refuse(kHasStock);
        DeleteShared(Cached("TbsProducts"), *product);
        for (const QString& name : kProductFields)
            Field(name)->clear();
        return;
    }
    AppendProduct(col, row, "-");
    ShowCurrentCell();
}

void TfrmTbsProducts::spbAllClick()
{
    // The products made here are looked up in the copy taken before: none of them was there then.
    const DataSet products = AllProducts();
    // Existing products stay as they are. With three colours, four sizes and five products
    // defined, seven are added.
    for (int row = 1; row <= int(m_colors.size()); ++row)
        for (int col = 1; col <= int(m_sizes.size()); ++col)
            if (!ProductAt(products, col, row)) {
                AppendProduct(col, row, {});
                m_grid->SetCells(col, row, "1");
            }
    ShowCurrentCell();
}

void TfrmTbsProducts::spbClearClick()
{
    // Nothing goes while any product of the matrix has stock.
    const DataSet products = AllProducts();
    // The first pass only checks and the second deletes. Checking and deleting in one pass could
    // refuse halfway, with some products already gone.
    bool any = false;
    for (int row = 1; row <= int(m_colors.size()); ++row)
        for (int col = 1; col <= int(m_sizes.size()); ++col)
            if (const std::optional<Row> product = ProductAt(products, col, row)) {
                any = true;
                RequireStockRead();
                if (HasStock(product->Text("productID").trimmed()))
                    Refuse(kHasStock);
            }
    if (!any)
        return;
    // The copy taken above still lists every product while the shared rows disappear, so the
    // second pass finds the same ones as the first.
    DataSet& shared = Cached("TbsProducts");
    for (int row = 1; row <= int(m_colors.size()); ++row)
        for (int col = 1; col <= int(m_sizes.size()); ++col)
            if (const std::optional<Row> product = ProductAt(products, col, row)) {
                DeleteShared(shared, *product);
                m_grid->SetCells(col, row, "0");
            }
    ShowCurrentCell();
}

void TfrmTbsProducts::spbAddColorClick()
{
    auto* list = new TqxLookUpList(this);
    list->SetLookUpDataSet(&Cached("TbsColors"));
    // AfterSetData tells this list from the warehouse's by its key field, so the name has to match
    // the one tested there.
    list->SetKeyField("colorID");
    list->SetCodeField("colorNo");
    list->SetDisplayField("colorName");
    list->SetOnSetData([this](QObject& editor) { AfterSetData(editor); });
    list->PopupBelow(*this, *m_addColor);
}

// Receives the choice from both the colour list and the warehouse field, and tells them apart by
// key field, ignoring case.
void TfrmTbsProducts::AfterSetData(QObject& sender)
{
    TfrmBasic::AfterSetData(sender);
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list == nullptr)
        return;
    if (list->KeyField().compare("colorID", Qt::CaseInsensitive) == 0) {
        const QString colorID = list->KeyValue().trimmed();
        DataSet& styleColors = Cached("TbsStyleColors");
        const DataSet all = styleColors.Unfiltered();
        // An empty choice adds nothing, and neither does a colour the style already has, which
        // would otherwise get a second row. The unfiltered copy also finds one that a filter
        // hides.
        if (colorID.isEmpty() || all.Find({{"styleID", m_style.styleID}, {"colorID", colorID}}))
            return;
        styleColors.AppendRecord({{"styleColorID", NewGuid()},
                                  {"aspID", Cache()->AspID()},
                                  {"styleID", m_style.styleID},
                                  {"colorID", colorID},
                                  {"status", QStringLiteral("N")},
                                  {"creator", Cache()->UserName()},
                                  {"dateCreated", Timestamp::Now()}});
        // The new colour changes the number of rows, so the whole matrix is rebuilt, not just one
        // cell.
        FillGrid();
        ShowCurrentCell();
    } else if (list->KeyField().compare(kWarehouse, Qt::CaseInsensitive) == 0) {
        // The limits shown are those of the warehouse now chosen.
        ShowCurrentCell();
    }
}

void TfrmTbsProducts::spbDeleteColorClick()
{
    const int row = m_grid->Row();
    if (row < 1 || row > int(m_colors.size()))
        return;
    // A colour can go only when no size of it has a product; otherwise those products would remain
    // with no row in the matrix to show them.
    const DataSet products = AllProducts();
    for (int col = 1; col <= int(m_sizes.size()); ++col)
        if (ProductAt(products, col, row))
            Refuse("已经定义了该颜色\\尺寸的货品,请先取消才能删除！");
    DataSet& styleColors = Cached("TbsStyleColors");
    const DataSet all = styleColors.Unfiltered();
    if (const std::optional<Row> styleColor =
            all.Find({{"styleID", m_style.styleID}, {"colorID", m_colors[row - 1].id}}))
        DeleteShared(styleColors, *styleColor);
    // The rows below move up, so the current cell may now stand for another colour and its fields
    // are read again.
    FillGrid();
    ShowCurrentCell();
}

void TfrmTbsProducts::EditEnter(const TFieldInfo& fieldInfo)
{
    TfrmBasic::EditEnter(fieldInfo);
    if (fieldInfo.FieldName.compare(kMin, Qt::CaseInsensitive) != 0 &&
        fieldInfo.FieldName.compare(kMax, Qt::CaseInsensitive) != 0)
        return;
    // Entering either limit remembers both, since they are checked and queued as a pair when the
    // field is left.
    m_enteredMin = Field(kMin)->text();
    m_enteredMax = Field(kMax)->text();
    // Limits belong to a warehouse, so the user is sent to choose one first.
    if (GetwarehouseID().isEmpty())
        Field(kWarehouse)->setFocus();
}

// Leaving a field stores what was typed: product number, name and barcode go into the shared
// product row, the limits into the queue. A cell without a product stores nothing.
void TfrmTbsProducts::EditExist(const TFieldInfo& fieldInfo)
{
    TfrmBasic::EditExist(fieldInfo);
    const DataSet products = AllProducts();
    const std::optional<Row> product = ProductAt(products, m_grid->Col(), m_grid->Row());
    if (!product)
        return;
    for (const QString& name : kProductFields) {
        if (fieldInfo.FieldName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString typed = Field(name)->text().trimmed();
        const QString column = name == u"barCode" ? QStringLiteral("barcode") : name;
        // An emptied field does not overwrite the stored value, and an unchanged one does not
        // count as a change to save.
        if (typed.isEmpty() || typed == product->Text(column).trimmed())
            break;
        DataSet& shared = Cached("TbsProducts");
        // Another window's filter may hide the row, so it is lifted while the row is found and
        // changed.
        const ScopedFilter everything(shared, {});
        if (!shared.MoveTo(*product))
            return;
        shared.Edit();
        try {
            shared.Set(column, typed);
            shared.Post();
        } catch (const Error& error) {
            // Too long for the column, say: the text stays for the user to correct.
            shared.Cancel();
            Refuse(QString::fromUtf8(error.what()));
        }
        return;
    }
    QueueLimits(product->Text("productID").trimmed(), true);
}

// Checks the two limits and records them twice: in the local stock rows, so the window shows them
// at once, and as a statement for the next save. With onlyChanged, limits equal to those
// remembered on entry are passed over. It does nothing until the warehouse and both limits are
// filled in.
void TfrmTbsProducts::QueueLimits(const QString& productID, bool onlyChanged)
{
    const QString warehouseID = GetwarehouseID();
    const QString minText = Field(kMin)->text().trimmed();
    const QString maxText = Field(kMax)->text().trimmed();
    if (warehouseID.isEmpty() || minText.isEmpty() || maxText.isEmpty())
        return;
    if (onlyChanged && minText == m_enteredMin.trimmed() && maxText == m_enteredMax.trimmed())
        return;
    bool wholeMin = false;
    bool wholeMax = false;
    const qint64 minQty = minText.toLongLong(&wholeMin);
    const qint64 maxQty = maxText.toLongLong(&wholeMax);
    // Both texts have to be whole numbers and the maximum strictly greater: 5 and 20 pass, 5 and 5
    // are refused, and so is "1.5".
    if (!wholeMin || !wholeMax)
        Refuse("库存上下限应为整数！");
    if (minQty >= maxQty)
        Refuse("最大库存量要大于最小库存量！");
    // What was entered is now what the fields were left with: leaving them again queues nothing more.
    m_enteredMin = minText;
    m_enteredMax = maxText;

    // When the stock could not be read there is no table yet, so an empty one with the needed
    // columns is opened for the new limits.
    if (!m_stock.IsOpen())
        m_stock.Open(Table({{"InventoryID"},
                            {"AspID"},
                            {kWarehouse},
                            {"ProductID"},
                            {kMin, FieldType::Integer},
                            {kMax, FieldType::Integer},
                            {"unitID"},
                            {"stockPrice", FieldType::Money}}));
    QString inventoryID;
    if (const std::optional<Row> stock = m_stock.Find({{"productID", productID}, {kWarehouse, warehouseID}})) {
        // A known row keeps its InventoryID. A new one gets an ID that goes into both the local
        // row and the statement, so the two agree if the server has to insert it.
        inventoryID = stock->Text("InventoryID").trimmed();
        m_stock.MoveTo(*stock);
        m_stock.Edit();
        m_stock.Set(kMin, minQty);
        m_stock.Set(kMax, maxQty);
        m_stock.Post();
    } else {
        inventoryID = NewGuid();
        m_stock.AppendRecord({{"InventoryID", inventoryID},
                              {"AspID", Cache()->AspID()},
                              {kWarehouse, warehouseID},
                              {"ProductID", productID},
                              {kMin, minQty},
                              {kMax, maxQty},
                              {"unitID", m_style.unitID},
                              {"stockPrice", m_style.costPrice}});
    }
    // Statements are added, not replaced: limits changed twice for one product run in that order,
    // and the last one stands.
    m_queue << ComposeSql(kLimits, {{"warehouseID", warehouseID},
                                    {"ProductID", productID},
                                    {"minQty", minQty},
                                    {"maxQty", maxQty},
                                    {"InventoryID", inventoryID},
                                    {"aspID", Cache()->AspID()},
                                    {"unitID", m_style.unitID},
                                    {"stockPrice", m_style.costPrice}});
}

void TfrmTbsProducts::SpeedButton4Click()
{
    // The texts are taken before the loop because focusing a cell can load that product's own
    // limits into the fields. They are put back for each product, since QueueLimits reads the
    // fields.
    const QString minText = Field(kMin)->text();
    const QString maxText = Field(kMax)->text();
    if (GetwarehouseID().isEmpty() || minText.trimmed().isEmpty() || maxText.trimmed().isEmpty())
        return;
    const DataSet products = AllProducts();
    for (int row = 1; row <= int(m_colors.size()); ++row)
        for (int col = 1; col <= int(m_sizes.size()); ++col) {
            const std::optional<Row> product = ProductAt(products, col, row);
            if (!product)
                continue;
            m_grid->FocusCellEdit(col, row);
            Field(kMin)->setText(minText);
            Field(kMax)->setText(maxText);
            // False, because these limits are to be queued for every product even if the fields
            // have not changed since they were entered.
            QueueLimits(product->Text("productID").trimmed(), false);
        }
}

bool TfrmTbsProducts::HasPendingChanges() const
{
    return Cached("TbsStyleColors").ChangeCount() > 0 || Cached("TbsProducts").ChangeCount() > 0 || !m_queue.isEmpty();
}

void TfrmTbsProducts::spbSaveClick()
{
    if (!OnLine())
        Refuse("系统在离线状态，不能使用此程序");
    const WaitCursor wait;
    // The cache shows the server's reason for a refusal; what it refused stays to be saved again or given up.
    DataSet& styleColors = Cached("TbsStyleColors");
    // A refusal stops the save here, so the products and the queue stay pending until the colours
    // have gone through.
    if (styleColors.ChangeCount() > 0 && !Cache()->ApplyUpdates(styleColors))
        throw SilentAbort();
    DataSet& products = Cached("TbsProducts");
    if (products.ChangeCount() > 0 && !Cache()->ApplyUpdates(products))
        throw SilentAbort();
    QStringList refused;
    QString reason;
    // One refused statement does not hold up the others. Of five with two refused, three are done,
    // two stay queued, and the message gives the count 2 with the last reason.
    for (const QString& statement : m_queue)
        if (!Cache()->ExeSql(statement)) {
            refused << statement;
            reason = Cache()->LastError();
        }
    m_queue = refused;
    if (m_grid->RowCount() > 1 && m_grid->ColCount() > 1)
        m_grid->FocusCellEdit(1, 1);
    ShowCurrentCell();
    // Refuses only after the queue and the display are up to date. The throw also tells FormClose
    // that not everything was saved.
    if (!refused.isEmpty())
        Refuse(QString("有 %1 项库存上下限没有保存：%2").arg(refused.size()).arg(reason));
}

void TfrmTbsProducts::CancelChanges()
{
    Cached("TbsStyleColors").CancelUpdates();
    Cached("TbsProducts").CancelUpdates();
    m_queue.clear();
}

bool TfrmTbsProducts::FormClose()
{
    // The cache is tested first, because HasPendingChanges throws without one and the window could
    // then not close.
    if (Cache() == nullptr || !HasPendingChanges())
        return true;
    if (QMessageBox::question(this, windowTitle(), "是否保存修改", QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes) {
        // Stays false if the save throws, which keeps the window open with its unsaved changes.
        bool saved = false;
        Guarded([&] {
            spbSaveClick();
            saved = true;
        });
        return saved;
    }
    // What the user declined does not wait in the shared tables for another window's save.
    CancelChanges();
    return true;
}

void TfrmTbsProducts::done(int result)
{
    // A FormClose that throws counts as a refusal, so the window stays open.
    bool mayClose = false;
    Guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        TfrmBasic::done(result);
}

void TfrmTbsProducts::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    // An Escape that the base has already used does not close the window as well.
    if (key.key() != Qt::Key_Escape || key.isAccepted())
        return;
    // A pop-up list takes its own Escape.
    for (const TqxInplaceEdit* popup : findChildren<TqxInplaceEdit*>())
        if (popup->isVisible())
            return;
    key.accept();
    close();
}

} // namespace pellora::basis
