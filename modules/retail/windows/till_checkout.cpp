// The till's sale cycle: a new sale with a number of its own, checkout into the day's file, cancelling, holding a sale
// aside and recalling it, today's stored sales, and what opening and closing the till do.

#include "modules/retail/windows/till.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "modules/retail/sale/till_files.h"
#include "modules/retail/windows/pay_dialog.h"
#include "modules/retail/windows/till_panels.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"
#include "shell/query/sale_details.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace pellora::retail {
namespace {

// Reads the clock at each call, so a till left open past midnight goes on to the new day in its
// titles and queries.
QString Today()
{
    return DateText(QDate::currentDate());
}

/// The trimmed value of a field of a cached row found by its key; none when the row is not there.
std::optional<QString> Name(const DataSet* rows, const char* keyField, const QString& key, const char* nameField)
{
    // A table missing from the cache and an empty ID both end here, so Recall() can pass the
    // result of Cached() unchecked; a held sale without a VIP customer simply leaves that panel
    // empty.
    if (rows == nullptr || key.isEmpty())
        return std::nullopt;
    // IDs that differ only in upper and lower case count as the same key.
    const std::optional<Row> row = rows->Find(keyField, key, loCaseInsensitive);
    if (!row)
        return std::nullopt;
    return row->Text(nameField).trimmed();
}

} // namespace

bool TfrmTrtSale::Ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, "确认", question, QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    // Enter pressed without choosing and Escape both answer no, so no sale is dropped by a stray
    // key. Callers word their questions so that yes is the answer that discards something.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

TillHeader TfrmTrtSale::Header() const
{
    // Number, date and remark are read back from the panels, which are their only store here, so
    // changing a panel's text changes what is recorded. Warehouse, salesperson and VIP customer
    // come from the ID members instead, because their panels hold names. Organisation and operator
    // are those of the cache at the moment of the call, also for a recalled sale.
    return {.slNo = GetPanelText(StatusBar(0), 0),
            .dateSelled = GetPanelText(StatusBar(0), 1),
            .orgID = Cache()->OrgID(),
            .warehouseID = m_wareHouseID,
            .operatorID = Cache()->EmpID(),
            .seller = m_sellerID,
            .vipID = m_vipID,
            .remark = GetPanelText(StatusBar(2), 2)};
}

QString TfrmTrtSale::CreateBillNo()
{
    return NextSaleNumber(*Cache());
}

void TfrmTrtSale::NeedNumber(const QString& action) const
{
    if (!GetPanelText(StatusBar(0), 0).isEmpty())
        return;
    // The message is shown here and the exception then ends the whole handler, so callers need no
    // result to test: whatever follows NeedNumber() runs only with a number.
    ShowHintMessage(QString("本次销售没有销售单号，不能%1：请取消本次销售，重新取号").arg(action));
    throw SilentAbort();
}

void TfrmTrtSale::Clear()
{
    // The number comes first: whatever stops it, the next customer must not go on under the last one's number, time
    // or VIP customer.
    QString number;
    QString failure;
    // A failure is only remembered at this point; the message waits until the whole screen has
    // been reset.
    try {
        number = CreateBillNo();
    } catch (const Error& error) {
        failure = error.Message();
    }
    m_sale.Clear();
    m_saleKey.clear();
    ShowLines(0);
    TfrmCache& cache = *Cache();
    SetPanelText(StatusBar(0), 0, number);
    SetPanelText(StatusBar(0), 1, Timestamp::Now().Text());
    SetPanelText(StatusBar(0), 2, cache.ClientNo());
    SetPanelText(StatusBar(1), 0, cache.OrgName());
    SetPanelText(StatusBar(1), 1, cache.WareHouseName());
    SetPanelText(StatusBar(1), 2, cache.EmpName());
    SetPanelText(StatusBar(2), 0, cache.EmpName());
    // These IDs must change together with the name panels above, since Header() records the IDs
    // while the cashier sees the names.
    m_wareHouseID = cache.WareHouseID();
    m_sellerID = cache.EmpID();
    m_vipID.clear();
    SetPanelText(StatusBar(2), 1, {});
    if (!failure.isEmpty())
        ShowHintMessage(QString("不能取得新的销售单号：%1").arg(failure));
}

void TfrmTrtSale::FormShow()
{
    FormResize();
    // Without a cache there is no number, name or terminal to show, so the window is only laid
    // out.
    if (Cache() == nullptr)
        return;
    // Sales kept while the server did not answer are offered to it before the next one begins.
    if (OnLine())
        SendWaitingSales(*Cache(), this);
    m_barCode->setFocus(Qt::OtherFocusReason);
    m_barCode->selectAll();
    Clear();
}

void TfrmTrtSale::spbCheckOutClick()
{
    if (m_sale.IsEmpty())
        return;
    NeedNumber("结帐");
    TfrmPay pay(this);
    pay.FormCreate();
    pay.SetCache(Cache());
    pay.SetNeed(m_sale.AmountTotal());
    pay.exec();
    // Cancelling the payment leaves the sale as it was, with its number, and no key has been made
    // yet.
    if (!pay.Confirmed())
        return;
    const Payment paid = pay.GetPayment();
    RetailSale sale = m_sale.Record(Header(), {.received = paid.received,
                                               .cash = paid.cash,
                                               .bankCard = paid.bankCard,
                                               .shopCard = paid.shopCard,
                                               .shopBill = paid.shopBill});
    // A save reported failed may yet have reached the disk: checked out again, the sale keeps its key, under which the
    // day's file and the server keep it once.
    if (m_saleKey.isEmpty())
        m_saleKey = NewGuid();
    sale.slID = m_saleKey;
    try {
        // The date passed is today's, while the date inside the record comes from the panel and
        // may be another day that the cashier picked.
        SaveSale(*Cache(), sale, QDate::currentDate(), this);
    } catch (const Error& error) {
        // The sale stays on screen, to be checked out again under the same key.
        ShowHintMessage(QString("本次销售没有保存，请重新结帐：%1").arg(error.Message()));
        return;
    }
    // Reached only after SaveSale() returned without an error; clearing earlier would lose the
    // lines and the key needed for another try.
    Clear();
}

void TfrmTrtSale::spbCancleClick()
{
    if (m_sale.IsEmpty())
        return;
    // Yes also takes a fresh number, so the cancelled sale's number is left unused.
    if (Ask("确定要取消本次销售？"))
        Clear();
}

void TfrmTrtSale::spbHookClick()
{
    if (m_sale.IsEmpty())
        return;
    NeedNumber("挂单");
    // The key goes along with the held sale: if a checkout was reported unsaved before the hold,
    // Recall() brings the same key back and the sale is still kept once.
    m_held.Hold(m_sale, Header(), Cached("TbsProducts"), m_saleKey);
    Clear();
}

void TfrmTrtSale::spbGetClick()
{
    Recall(true);
}

void TfrmTrtSale::Recall(bool ask)
{
    // No means that the sale on screen is to be finished, so checkout opens and no held sale is
    // shown. Yes does not clear the screen yet: the sale stays if the viewer is then cancelled.
    if (ask && !m_sale.IsEmpty() && !Ask("是否取消本次销售？")) {
        spbCheckOutClick();
        return;
    }
    if (m_held.IsEmpty()) {
        ShowHintMessage("没有任何挂单记录");
        return;
    }
    QString chosen;
    {
        // The viewer works on pointers into m_held, so this block destroys it before
        // m_held.Recall() runs; only the chosen key is carried out.
        TfrmRetailDetails viewer(this);
        viewer.FormCreate();
        viewer.SetCache(Cache());
        viewer.setWindowTitle(QString("[ %1 ] - 挂单明细").arg(Today()));
        viewer.SetMDataSet(&m_held.Sales());
        viewer.SetDDataSet(&m_held.Lines());
        viewer.exec();
        if (!viewer.ResultOK())
            return;
        chosen = viewer.SelectedSale();
    }
    std::optional<HeldSales::Recalled> recalled = m_held.Recall(chosen);
    if (!recalled)
        return;

    TfrmCache& cache = *Cache();
    const TillHeader& header = recalled->header;
    SetPanelText(StatusBar(0), 0, header.slNo);
    SetPanelText(StatusBar(0), 1, header.dateSelled);
    SetPanelText(StatusBar(0), 2, cache.ClientNo());
    SetPanelText(StatusBar(1), 0, cache.OrgName());
    SetPanelText(StatusBar(1), 2, cache.EmpName());
    m_wareHouseID = header.warehouseID;
    SetPanelText(StatusBar(1), 1,
                 Name(Cached("TstWarehouses"), "wareHouseID", m_wareHouseID, "wareHouseName").value_or(QString()));
    // The IDs are set directly and not through SetVip(), which would discount the recalled lines a
    // second time.
    m_sellerID = header.seller;
    SetPanelText(StatusBar(2), 0, Name(Cached("TbsEmployees"), "empID", m_sellerID, "empName").value_or(QString()));
    m_vipID = header.vipID;
    SetPanelText(StatusBar(2), 1, Name(Cached("TbsVipCustomers"), "vipID", m_vipID, "name").value_or(QString()));
    SetPanelText(StatusBar(2), 2, header.remark);
    m_sale = std::move(recalled->sale);
    m_saleKey = recalled->slID;
    ShowLines(0);
}

void TfrmTrtSale::spbFindClick()
{
    if (!OnLine()) {
        ShowHintMessage("系统在离线状态，不能查询销售记录");
        return;
    }
    // The range ends at tomorrow's date because dateSelled can carry a time of day: ending at
    // today's date, which stands for midnight, would miss a sale made at 14:30.
    const std::vector<SqlArgument> today = {
        {"DateBegin", Today()}, {"DateEnd", DateText(QDate::currentDate().addDays(1))}, {"OrgID", Cache()->OrgID()}};
    DataSet sales;
    Cache()->GetData(sales, ComposeSql("Select * From TrtSale Where dateSelled between %DateBegin% and %DateEnd% and "
                                       "OrgID=%OrgID%",
                                       today));
    // A query that returned no data set and one without rows get the same message.
    if (!sales.IsOpen() || sales.IsEmpty()) {
        ShowHintMessage("没有任何销售记录");
        return;
    }
    // The same conditions as above, nested as a subquery, so the lines belong to the sales just
    // read. It is passed as composed SQL, since as a plain value it would be quoted as text. The
    // join leaves out lines whose product is not in TbsProducts.
    const QString keys = ComposeSql(
        "Select slID From TrtSale Where dateSelled between %DateBegin% and %DateEnd% and OrgID=%OrgID%", today);
    DataSet lines;
    Cache()->GetData(lines, ComposeSql("Select A.*,B.productNo,B.productName From TrtSaleDetails A,TbsProducts B Where "
                                       "A.slID in (%slID%) and A.productID=B.productID",
                                       {{"slID", SqlText::Composed(keys)}}));
    TfrmRetailDetails viewer(this);
    viewer.FormCreate();
    viewer.SetCache(Cache());
    viewer.setWindowTitle(QString("[ %1 ] - 销售单明细").arg(Today()));
    viewer.SetMDataSet(&sales);
    viewer.SetDDataSet(&lines);
    viewer.exec();
}

bool TfrmTrtSale::FormClose()
{
    // No leads to checkout, and the till stays open even when that checkout succeeds; the cashier
    // has to close it again.
    if (!m_sale.IsEmpty() && !Ask("是否取消本次销售？")) {
        spbCheckOutClick();
        return false;
    }
    if (!m_held.IsEmpty() && !Ask("是否要取消所有的挂单记录？")) {
        // The sale on screen, if any, was given up a moment ago.
        Recall(false);
        return false;
    }
    m_held.Clear();
    return true;
}

} // namespace pellora::retail
