// How products, commands and choices reach the till: the bar-code box and its keys, the command codes, the line
// commands with the number dialog, the style matrix, the pop-ups of the status panels, the VIP customer's discount
// and marks, the calculator and the shortcut dialog.

#include "modules/retail/windows/till.h"

#include "controls/editors/date_time_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/quantities/qty_edit.h"
#include "modules/retail/windows/numeric_dialog.h"
#include "modules/retail/windows/shortcut_dialog.h"
#include "modules/retail/windows/till_panels.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace pellora::retail {
namespace {

/// The desktop calculators that the till looks for, in this order.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc", "qalculate-gtk"};

// The values are positions in the command list, counted from 1, and RunCommand() switches on them.
// Entries without a number follow the one before, so kCancel is 2 and kSaleDiscount is 14; a new
// entry in the middle would shift the later ones away from their codes. Positions 15 to 17 have no
// entry, which is why kClose states its 18.
enum Command {
    kCheckOut = 1,
    kCancel,
    kVipCustomer,
    kWarehouse,
    kSeller,
    kCalculator,
    kShortCut,
    kAddProduct,
    kDeleteProduct,
    kGift,
    kPrice,
    kQty,
    kLineDiscount,
    kSaleDiscount,
    kClose = 18,
};

// Shows the message itself and then throws SilentAbort to end the handler. As it never returns,
// the checks that call it need no return of their own.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

// Throws instead of falling back to 0, so a mistyped number never becomes a quantity or discount.
// " 12 " gives 12 and "-2" gives -2, while an empty text, "1.5" and a number too large for an int
// are errors. The message quotes at most 40 characters, as a scanner can deliver long text.
int WholeNumber(const QString& typed)
{
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QString("“%1”不是有效的整数").arg(typed.left(40)));
    return number;
}

// Throws when the text is no amount. Since the caller evaluates it before SetUnitPrice() is
// entered, a mistyped price leaves the line unchanged.
Money Price(const QString& typed)
{
    const std::optional<Money> price = Money::Parse(typed);
    if (!price)
        throw Error(QString("“%1”不是有效的数值").arg(typed.left(40)));
    return *price;
}

/// A discount in percent; one below 0 would turn the price into money paid out.
Money Discount(const QString& typed)
{
    const int percent = WholeNumber(typed);
    // Only the lower end is checked: 0 and percentages above 100 pass.
    if (percent < 0)
        Refuse("折扣不能小于零");
    return Money(percent);
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter; the till
// treats them alike.
bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

// Null when there is no cache or it does not hold the table. Callers take null as nothing to offer
// and do nothing, so a missing table disables one function and not the till.
DataSet* TfrmTrtSale::Cached(const char* table) const
{
    return Cache() != nullptr && Cache()->IsCache(table) ? Cache()->DataSets(table) : nullptr;
}

bool TfrmTrtSale::DefaultPrice() const
{
    return Cache()->GetConfig().defaultPrice;
}

void TfrmTrtSale::FormKeyDown(QKeyEvent& key)
{
    QWidget* focused = QApplication::focusWidget();
    // Keys are left alone when the focus is in another window or nowhere.
    if (focused == nullptr || focused->window() != this)
        return;
    if (focused == m_barCode) {
        TqxGrid& grid = *m_grid;
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key.accept();
            edtBarCodeKeyPress();
            break;
        case Qt::Key_Down:
            key.accept();
            // The current row stops at the last data row, so Down cannot run on into the rows
            // below the lines.
            if (grid.Row() + 1 <= grid.LastDataRow())
                grid.SetRow(grid.Row() + 1);
            break;
        case Qt::Key_Up:
            key.accept();
            // Row 1 is the topmost that Up reaches: from row 2 it moves to 1, and on row 1 it does
            // nothing.
            if (grid.Row() >= 2)
                grid.SetRow(grid.Row() - 1);
            break;
        case Qt::Key_Escape:
            key.accept();
            close();
            break;
        default:
            break;
        }
    } else if (focused == m_remark && (IsEnter(key) || key.key() == Qt::Key_Escape)) {
        // Escape leaves the remark as it was; Enter takes what was typed.
        key.accept();
        // Edit1Exit() stores whatever text the box holds, without knowing which key ended the
        // editing, so Escape has to put the panel's text back before the focus leaves.
        if (key.key() == Qt::Key_Escape)
            m_remark->setText(GetPanelText(StatusBar(2), 2));
        m_barCode->setFocus(Qt::OtherFocusReason);
    } else if (auto* button = qobject_cast<QAbstractButton*>(focused); button != nullptr && IsEnter(key)) {
        key.accept();
        button->click();
    }
}

void TfrmTrtSale::edtBarCodeKeyPress()
{
    const QString typed = m_barCode->text();
    // A slash anywhere makes the text a command, so it is never looked up as a product or style.
    if (typed.contains(u'/')) {
        m_barCode->clear();
        // The box is already empty at this point, because the command may open a dialog, close the
        // till or end in an exception. The list is read again for each command, so codes saved by
        // the shortcut dialog count at once.
        RunCommand(CommandPosition(ReadCommandList(Cache()->GetAppPath()), typed));
        return;
    }
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return;
    if (const DataSet* products = Cached("TbsProducts")) {
        // The bar code is tried before the product number, so a text that matches one product's
        // bar code and another's number sells the first. Each entry adds a quantity of 1.
        std::optional<Row> product = products->Find("barCode", code);
        if (!product)
            product = products->Find("productNo", code);
        if (product) {
            // The row found is priced as it is: a large range is not searched twice for one scan.
            ShowLines(m_sale.Add(ProductLine(*Cache(), *product, 1, Cache()->OrgID(), DefaultPrice())));
            m_barCode->clear();
            FocusBarCode();
            return;
        }
    }
    // A style's number opens its matrix; the number stays in the box until the matrix is confirmed.
    if (const DataSet* styles = Cached("TbsStyles"))
        if (const std::optional<Row> style = styles->Find("styleNo", code))
            ShowQtyEdit(style->Text("styleID").trimmed());
}

// Runs the same handlers as the buttons and panels, so a typed command passes the same checks,
// such as an empty sale or a missing number.
void TfrmTrtSale::RunCommand(int position)
{
    switch (position) {
    case kCheckOut:
        return spbCheckOutClick();
    case kCancel:
        return spbCancleClick();
    case kVipCustomer:
        return ShowVipCustomer();
    case kWarehouse:
        return ShowWareHouse();
    case kSeller:
        return ShowSeller();
    case kCalculator:
        return spbCalcClick();
    case kShortCut:
        return spbHelpClick();
    case kAddProduct:
        return spbProductClick();
    case kDeleteProduct:
        return spbDeleteClick();
    case kGift:
        return spbZeroPriceClick();
    case kPrice:
        return spbPriceClick();
    case kQty:
        return spbQtyClick();
    case kLineDiscount:
        return N1Click();
    case kSaleDiscount:
        return N2Click();
    case kClose:
        close();
        return;
    default:
        // The sale's overview, the picture and the lock have names in the list and no action; nor has an unknown code.
        return;
    }
}

void TfrmTrtSale::InsertItem(const QString& productID, const QString& qty)
{
    // Read before the product is looked up, so a bad quantity throws and the sale stays unchanged.
    const int quantity = WholeNumber(qty);
    const std::optional<TillLine> line = ProductLine(*Cache(), productID, quantity, Cache()->OrgID(), DefaultPrice());
    if (!line)
        return;
    // Add() returns the index of the line, which ShowLines() makes the current one, so a price or
    // quantity command that follows applies to the product just entered.
    ShowLines(m_sale.Add(*line));
}

// Gives the matrix its tables first and the style last, then opens it over the product button.
// Nothing is returned here: the quantities arrive later through AfterSetData(), which hands them
// to InsertQuantities(). The window is the matrix's parent and so deletes it at the latest when it
// is destroyed itself.
void TfrmTrtSale::ShowQtyEdit(const QString& styleID)
{
    auto* matrix = new TqxQtyEdit(this);
    matrix->setObjectName("qtyStyle");
    matrix->SetStyles(Cached("TbsStyles"));
    matrix->SetProducts(Cached("TbsProducts"));
    matrix->SetStyleColors(Cached("TbsStyleColors"));
    matrix->SetGroupSizes(Cached("TbsGroupSizes"));
    matrix->SetColors(Cached("TbsColors"));
    matrix->SetSizes(Cached("TbsSizes"));
    matrix->SetStyleID(styleID);
    Open(*matrix, InWindow(*m_spbProduct));
}

void TfrmTrtSale::InsertQuantities(const TqxQtyEdit& matrix)
{
    QHash<QString, TQtyCell> cells;
    for (const TQtyCell& cell : matrix.Quantities()) {
        // Every quantity is read before a line is added, so that a bad one adds none.
        WholeNumber(cell.qty);
        // The line break keeps the two IDs apart: without it colour "1" with size "12" and colour
        // "11" with size "2" would both give "112", and one cell would replace the other.
        cells.insert(cell.colorID + u'\n' + cell.sizeID, cell);
    }
    // The hash has no order, so the matrix's own sizes and colours set the order of the lines.
    // With sizes S and M and colours red and blue the lines come as S red, S blue, M red, M blue;
    // combinations without a quantity are passed over.
    for (const QtyMatrix::Member& size : matrix.Matrix().Sizes())
        for (const QtyMatrix::Member& color : matrix.Matrix().Colors())
            if (const auto cell = cells.constFind(color.key + u'\n' + size.key); cell != cells.cend())
                InsertItem(cell->productID, cell->qty);
}

// The pop-ups report here when something was picked. The sender's class tells a matrix, a list and
// a calendar apart, and among the lists the key field does, so a new lookup list needs both its
// own key field and a branch here.
void TfrmTrtSale::AfterSetData(QObject& sender)
{
    if (auto* matrix = qobject_cast<TqxQtyEdit*>(&sender)) {
        // The box is cleared only after the lines were added: when a quantity is refused, the
        // exception leaves the style number standing.
        InsertQuantities(*matrix);
        m_barCode->clear();
        return;
    }
    if (auto* list = qobject_cast<TqxLookUpList*>(&sender)) {
        m_barCode->clear();
        const QString field = list->KeyField();
        const QString key = list->KeyValue().trimmed();
        const QString name = list->DisplayValue().trimmed();
        // An empty key means that no row was chosen, and the current choice stays.
        if (key.isEmpty())
            return;
        // Case is ignored because the lists spell their key fields differently: ShowVipCustomer()
        // sets "VipID", which is compared with "vipID" below.
        const auto is = [&](const char* name) {
            return field.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
        };
        // The key is copied into the timer's function, since the list may be gone when it runs.
        // Guarded() is needed there because the event loop makes the call, and no exception may
        // pass through Qt's event loop.
        if (is("styleID")) {
            // The matrix opens once the list has gone, so that the one does not take the focus from the other.
            QTimer::singleShot(0, this, [this, key] { Guarded([&] { ShowQtyEdit(key); }); });
        } else if (is("vipID")) {
            SetVip(key, name);
        } else if (is("empID")) {
            m_sellerID = key;
            SetPanelText(StatusBar(2), 0, name);
        } else if (is("warehouseID")) {
            m_wareHouseID = key;
            SetPanelText(StatusBar(1), 1, name);
        }
        return;
    }
    // The chosen day replaces the date and time that Clear() put into the panel, and Header()
    // reads it from there.
    if (auto* date = qobject_cast<TqxDateTimeEdit*>(&sender))
        SetPanelText(StatusBar(0), 1, DateText(date->GetDateTime()));
}

void TfrmTrtSale::SetVip(const QString& vipID, const QString& name)
{
    // The customer is recorded even when the cached row is missing or the sale has no lines yet;
    // in those cases just the discount is left out.
    m_vipID = vipID;
    SetPanelText(StatusBar(2), 1, name);
    const DataSet* vips = Cached("TbsVipCustomers");
    const std::optional<Row> vip = vips != nullptr ? vips->Find("vipID", vipID) : std::nullopt;
    // Only the lines present are discounted; a customer picked again discounts them again.
    if (!vip || m_sale.IsEmpty())
        return;
    m_sale.VipDiscount(vip->Get("discount"));
    // The lines are shown again with their new amounts, and the cashier stays on the same one.
    ShowLines(CurrentLine());
}

std::optional<QString> TfrmTrtSale::AskNumber(const QString& title, bool integer, const QString& start)
{
    TfrmNumeric dialog(this);
    dialog.FormCreate();
    dialog.SetCache(Cache());
    dialog.SetTitle(title);
    if (integer)
        dialog.SetIsInteger(true);
    else
        dialog.SetIsFloat(true);
    dialog.Edit1()->setText(start);
    dialog.exec();
    if (!dialog.Confirmed())
        return std::nullopt;
    // The text is returned as typed. Callers turn it into a number with WholeNumber() or Price(),
    // which report what is not valid.
    return dialog.Edit1()->text();
}

// Picking a style here only starts the entry: AfterSetData() recognises the "styleID" key field
// and opens the matrix, from which the lines come.
void TfrmTrtSale::spbProductClick()
{
    DataSet* styles = Cached("TbsStyles");
    if (styles == nullptr)
        return;
    auto* list = new TqxLookUpList(this);
    list->setObjectName("lstStyles");
    list->SetLookUpDataSet(styles);
    list->SetKeyField("styleID");
    list->SetCodeField("styleNo");
    list->SetDisplayField("styleName");
    Open(*list, InWindow(*m_spbProduct));
}

void TfrmTrtSale::spbDeleteClick()
{
    const int line = CurrentLine();
    if (line < 0)
        return;
    m_sale.Remove(line);
    // The old index no longer stands for the removed line, so none is passed as current.
    ShowLines(-1);
}

void TfrmTrtSale::spbZeroPriceClick()
{
    const int line = CurrentLine();
    if (line < 0)
        return;
    // Takes effect at once, without a question or a dialog.
    m_sale.MakeGift(line);
    ShowLines(line);
}

void TfrmTrtSale::spbPriceClick()
{
    const int line = CurrentLine();
    if (line < 0)
        return;
    // A line may have no price; the dialog then starts empty, otherwise with two decimals.
    const std::optional<Money> now = m_sale.Line(line).unitPrice;
    if (const std::optional<QString> typed = AskNumber("单价", false, now ? now->Fixed(2) : QString())) {
        m_sale.SetUnitPrice(line, Price(*typed));
        ShowLines(line);
    }
}

void TfrmTrtSale::spbQtyClick()
{
    const int line = CurrentLine();
    if (line < 0)
        return;
    if (const std::optional<QString> typed = AskNumber("数量", true, QString::number(m_sale.Line(line).qty))) {
        // The text is converted before SetQty() is entered, so an invalid number leaves the old
        // quantity in place.
        m_sale.SetQty(line, WholeNumber(*typed));
        ShowLines(line);
    }
}

void TfrmTrtSale::N1Click()
{
    const int line = CurrentLine();
    if (line < 0)
        return;
    // The dialog takes a whole percent: a list's discount of 75.5 starts at the nearest, 76, and none at 100.
    const std::optional<Money> now = m_sale.Line(line).discount;
    if (const std::optional<QString> typed = AskNumber("折扣", true, now ? now->Rounded(0).Text() : QString("100"))) {
        m_sale.SetDiscount(line, Discount(*typed));
        ShowLines(line);
    }
}

void TfrmTrtSale::N2Click()
{
    if (m_sale.IsEmpty())
        return;
    if (const std::optional<QString> typed = AskNumber("折扣", true, "0")) {
        // Discount() runs first, so a refused entry changes none of the lines. The discount goes
        // to the lines now in the sale; later ones are added without it.
        m_sale.DiscountAll(Discount(*typed));
        ShowLines(CurrentLine());
    }
}

// The salesperson chosen here is recorded as the sale's seller only; the operator in Header()
// remains the employee of the cache.
void TfrmTrtSale::ShowSeller()
{
    DataSet* employees = Cached("TbsEmployees");
    if (employees == nullptr)
        return;
    auto* list = new TqxLookUpList(this);
    list->setObjectName("lstSellers");
    list->SetLookUpDataSet(employees);
    list->SetKeyField("empID");
    list->SetCodeField("empNo");
    list->SetDisplayField("empName");
    Open(*list, InWindow(StatusBar(2).Panel(0)));
}

void TfrmTrtSale::ShowVipCustomer()
{
    DataSet* vips = Cached("TbsVipCustomers");
    if (vips == nullptr)
        return;
    auto* list = new TqxLookUpList(this);
    list->setObjectName("lstVipCustomers");
    list->SetLookUpDataSet(vips);
    list->SetKeyField("VipID");
    list->SetCodeField("VipNo");
    list->SetDisplayField("name");
    Open(*list, InWindow(StatusBar(2).Panel(1)));
}

// Another warehouse changes the ID in the sale's header and its panel. Lines already entered are
// not priced again, and new ones are priced by organisation, not by warehouse.
void TfrmTrtSale::ShowWareHouse()
{
    DataSet* warehouses = Cached("TstWarehouses");
    if (warehouses == nullptr)
        return;
    auto* list = new TqxLookUpList(this);
    list->setObjectName("lstWarehouses");
    list->SetLookUpDataSet(warehouses);
    list->SetKeyField("warehouseID");
    list->SetCodeField("warehouseNo");
    list->SetDisplayField("warehouseName");
    Open(*list, InWindow(StatusBar(1).Panel(1)));
}

void TfrmTrtSale::ShowDateSelled()
{
    auto* calendar = new TqxDateTimeEdit(this);
    calendar->setObjectName("dtpDateSelled");
    Open(*calendar, InWindow(StatusBar(0).Panel(1)));
    // The calendar opens on the sale's day.
    if (const std::optional<Timestamp> shown = Timestamp::Parse(GetPanelText(StatusBar(0), 1)))
        calendar->SetDateTime(shown->Date());
}

void TfrmTrtSale::StatusBar0MouseDown(int panel)
{
    // Only the date can be changed by a click; the sale number and the terminal are not open to
    // the cashier.
    if (panel == 1)
        ShowDateSelled();
}

void TfrmTrtSale::StatusBar1MouseDown(int panel)
{
    // Organisation and cashier come from the cache and do not react to a click.
    if (panel == 1)
        ShowWareHouse();
}

void TfrmTrtSale::StatusBar2MouseDown(int panel)
{
    switch (panel) {
    case 0:
        return ShowSeller();
    case 1:
        return ShowVipCustomer();
    case 2:
        // The remark has no pop-up: one line edit is laid over the panel, in the window's
        // coordinates, and filled with the present text. It is shown and raised before it takes
        // the focus, since a hidden control cannot hold it. Edit1Exit() hides it again and stores
        // the text.
        m_remark->setGeometry(InWindow(StatusBar(2).Panel(2)));
        m_remark->setText(GetPanelText(StatusBar(2), 2));
        m_remark->show();
        m_remark->raise();
        m_remark->setFocus(Qt::OtherFocusReason);
        m_remark->selectAll();
        return;
    default:
        return;
    }
}

void TfrmTrtSale::Edit1Exit()
{
    m_remark->hide();
    // The panel is where the remark is kept: Header() reads it from there at checkout and on hold.
    SetPanelText(StatusBar(2), 2, m_remark->text().trimmed());
}

void TfrmTrtSale::spbSubMarkClick()
{
    if (m_vipID.isEmpty())
        return;
    const DataSet* vips = Cached("TbsVipCustomers");
    const std::optional<Row> vip = vips != nullptr ? vips->Find("vipID", m_vipID) : std::nullopt;
    if (!vip)
        return;
    // The cached balance is the upper limit for the entry and also what the dialog starts with.
    // With 120 marks, 1 to 120 are accepted, while 0 and 121 are refused below.
    const qint64 marks = vip->Int("actMark");
    if (marks <= 0)
        Refuse("该用户可兑换积分为零");
    // Marks are the server's: offline nothing could be redeemed, and the cashier must not think otherwise.
    if (!OnLine())
        Refuse("系统在离线状态，不能兑换积分");
    const std::optional<QString> typed = AskNumber("兑换", true, QString::number(marks));
    if (!typed)
        return;
    const int redeemed = WholeNumber(*typed);
    if (redeemed > marks)
        Refuse("不能超过该用户可兑换积分");
    if (redeemed < 1)
        Refuse("兑换积分至少为1");
    // Both totals change in one statement, relative to what the server holds and not to the cached
    // balance: redeeming 30 of 100 marks leaves actMark at 70 and raises totalSubMark by 30. The
    // date is the server's, not the till's clock.
    const bool taken = Cache()->ExeSql(
        ComposeSql("Update TbsVipCustomers Set totalSubMark=totalSubMark+%Marks%,actMark=actMark-%Marks%,"
                   "lastSubMark=getDate() Where vipID=%VipID%",
                   {{"Marks", SqlText::Number(QString::number(redeemed))}, {"VipID", m_vipID}}));
    // Kept before the refresh below, which turns to the server again and could replace the
    // message.
    const QString reason = Cache()->LastError();
    // Another till may have spent the marks meanwhile: the cached customer shows what is left either way.
    if (OnLine())
        Cache()->UpdateCache({}, "TbsVipCustomers", false);
    // The refusal comes after the refresh because it throws; placed earlier, it would leave the
    // old balance in the cache.
    if (!taken)
        Refuse(reason.isEmpty() ? QString("积分兑换失败") : QString("积分兑换失败：%1").arg(reason));
}

void TfrmTrtSale::spbCalcClick()
{
    for (const char* name : kCalculators) {
        // The name is looked up on the system's search path. When a program is found but does not
        // start, the next one is tried, and the message below appears only after the last. The
        // calculator runs detached, so it stays open when the till closes.
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    ShowHintMessage("没有找到计算器");
}

void TfrmTrtSale::spbHelpClick()
{
    const QString appPath = Cache()->GetAppPath();
    QStringList codes = ReadCommandList(appPath);
    {
        TfrmShortCut dialog(this);
        dialog.FormCreate();
        dialog.SetCache(Cache());
        dialog.SetCommandList(codes);
        dialog.exec();
    }
    // Written back however the dialog ended, as its result is not asked for.
    WriteCommandList(appPath, codes);
}

void TfrmTrtSale::SpeedButton7Click()
{
    showMinimized();
}

void TfrmTrtSale::SpeedButton2Click()
{
    // Takes the same way out as Escape in the bar-code box and the close command.
    close();
}

} // namespace pellora::retail
