// The bill's status: the status button and the stamps over the current bill, and the checks before an audit.
#include "shell/bill/bill.h"
#include "shell/bill/status_button.h"
#include "shell/document/document_parts.h"

#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

namespace pellora {

using namespace document;

namespace {

/// The lines that would take the stock of the bill's warehouse below zero, and those of products that have no stock
/// there at all. Each line is tested by itself.
const QString kZeroStock =
    QStringLiteral("Select D.productNo,D.productName,B.qty From %DTable% A,TstInventory B,%MTable% C,TbsProducts D "
                   "Where A.productID=B.productID And A.productID=D.productID And A.%KeyField%=C.%KeyField% "
                   "And C.%WareHouseID%=B.wareHouseID And B.qty-A.%QtyField%<0 And A.%KeyField%=%KeyValue% "
                   "Union Select D.productNo,D.productName,null as qty From %DTable% A,%MTable% C,TbsProducts D "
                   "Where A.%KeyField%=C.%KeyField% And A.productID=D.productID And A.%KeyField%=%KeyValue% "
                   "And A.productID not in (Select productID From TstInventory Where wareHouseID=C.%WareHouseID%)");
/// The lines that would leave the stock below a positive minimum.
const QString kMinimum =
    QStringLiteral("Select D.productNo,D.productName,B.qty From %DTable% A,TstInventory B,%MTable% C,TbsProducts D "
                   "Where A.productID=B.productID And A.productID=D.productID And A.%KeyField%=C.%KeyField% "
                   "And C.%WareHouseID%=B.wareHouseID And (B.qty-A.%QtyField%<B.minQty) And B.minQty > 0 "
                   "And A.%KeyField%=%KeyValue%");
/// The lines that would lift the stock above a positive maximum.
const QString kMaximum =
    QStringLiteral("Select D.productNo,D.productName,B.qty From %DTable% A,TstInventory B,%MTable% C,TbsProducts D "
                   "Where A.productID=B.productID And A.productID=D.productID And A.%KeyField%=C.%KeyField% "
                   "And C.%WareHouseID%=B.wareHouseID And (B.qty+A.%QtyField%>B.maxQty) And B.maxQty > 0 "
                   "And A.%KeyField%=%KeyValue%");

} // namespace

void TfrmBill::FillText()
{
    TfrmDocument::FillText();
    m_status->Show();
    FormResize();
}

void TfrmBill::Confirm()
{
    m_status->Step([this] { CheckParams(); });
}

void TfrmBill::CheckParams()
{
    const TConfigInfo config = Cache()->GetConfig();
    const DataSet& rows = *GetDataSet();
    if (config.operatorAndChecker && rows.Get("creator").Text().trimmed() == Cache()->UserName())
        Refuse("开单人和审核人不能相同!");
    if (!m_options.Contains(boInventory))
        return;
    if (m_options.Contains(boOut)) {
        if (config.zeroStock && RunStockCheck(kZeroStock, "库存量不足"))
            throw SilentAbort();
        if (config.stockLimit && RunStockCheck(kMinimum, "库存量小于所规定的下限"))
            throw SilentAbort();
    }
    if (m_options.Contains(boIn) && config.stockLimit && RunStockCheck(kMaximum, "库存量大于所规定的上限"))
        throw SilentAbort();
}

bool TfrmBill::RunStockCheck(const QString& pattern, const QString& message)
{
    const QString statement = ComposeSql(pattern, {{"DTable", SqlText::Name(m_detailTableName)},
                                                   {"MTable", SqlText::Name(TableName())},
                                                   {"KeyField", SqlText::Name(KeyField())},
                                                   {"KeyValue", GetDataSet()->Get(KeyField())},
                                                   {"WareHouseID", SqlText::Name(WareHouseField())},
                                                   {"QtyField", SqlText::Name(m_qtyField)}});
    DataSet offending;
    {
        const WaitCursor wait;
        // A check that did not run has found nothing only by appearance: the audit waits until it can run.
        if (!Cache()->GetData(offending, statement))
            Refuse("无法检查库存，不允许审核！\r" + Cache()->LastError());
    }
    if (offending.IsEmpty())
        return false;
    QString text = QStringLiteral("货品\r");
    for (const Row row : offending)
        text += row.Text("productNo").trimmed() + "    " + row.Text("productName").trimmed() + '\r';
    ShowHintMessage(text + message);
    return true;
}

} // namespace pellora
