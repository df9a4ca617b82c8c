// The bill's status: how each status shows on the status button and the stamps, the steps that the button takes on
// the server, and the checks before an audit.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/document/document_parts.h"

#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLabel>
#include <QToolButton>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

enum class Stamp { None, Checked, Finished };

/// What the status button does from a status. A status without a step shows no button.
struct StatusStep {
    QString caption;
    const char* glyph = nullptr;
    /// The function of the program that the step needs.
    QString right;
    QString to;
    /// The refusal of a bill dated before the closing date; empty when the date does not matter.
    QString closedPeriod;
    /// The creator rule and the stock checks run before the step.
    bool checks = false;
};

struct StatusLook {
    std::optional<StatusStep> step;
    Stamp stamp = Stamp::None;
};

/// The statuses and their steps. "R" (taken further by later bills) and "A" come from the server.
StatusLook LookOf(const QString& status)
{
    if (status == u"U")
        return {StatusStep{"审核F12", "audit", "F07", "C", "单据日期不在当前的会计区间内，不允许审核！", true},
                Stamp::None};
    if (status == u"C")
        return {StatusStep{"反审核F12", "undo-audit", "F08", "U", "本单据已结帐，不允许反审核！", false},
                Stamp::Checked};
    if (status == u"M" || status == u"A")
        return {std::nullopt, Stamp::Finished};
    return {StatusStep{"结案F12", "close", "F12", "M", {}, false}, Stamp::Checked};
}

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
    m_confirm->hide();
    m_checked->hide();
    m_finished->hide();
    const DataSet& rows = *GetDataSet();
    // Without a bill there is nothing to audit or close; a new one is open until it is saved.
    if (!rows.IsOpen() || (rows.IsEmpty() && !rows.IsEditing()))
        return;
    const StatusLook look = LookOf(rows.Get("status").Text().trimmed());
    if (look.step) {
        m_confirm->setText(look.step->caption);
        m_confirm->setIcon(QIcon(QStringLiteral(":/bill-glyphs/") + QLatin1StringView(look.step->glyph)));
        m_confirm->resize(std::max(60, m_confirm->sizeHint().width()), m_confirm->height());
        m_confirm->show();
    }
    m_checked->setVisible(look.stamp == Stamp::Checked);
    m_finished->setVisible(look.stamp == Stamp::Finished);
    FormResize();
}

void TfrmBill::Confirm()
{
    if (State() != TqxState::isBrowser)
        Refuse(kPending);
    DataSet& rows = *GetDataSet();
    if (Cache() == nullptr || !rows.IsOpen() || rows.IsEmpty() || !OnLine())
        throw SilentAbort();
    const QString status = rows.Get("status").Text().trimmed();
    const std::optional<StatusStep> step = LookOf(status).step;
    if (!step)
        throw SilentAbort();
    if (!Cache()->FunctionCanUsed(ProgramName(), step->right))
        Refuse(kNoRight);
    if (!step->closedPeriod.isEmpty() && !DateField().isEmpty()) {
        // A bill dated on the closing day still belongs to the open period.
        const QDateTime closing = Cache()->GetConfig().ClosingDate;
        const Value dated = rows.Get(DateField());
        if (closing.isValid() && !dated.IsNull() && closing.date() > dated.Moment().Date())
            Refuse(step->closedPeriod);
    }
    if (step->checks)
        CheckParams();

    const bool audit = step->to == u"C";
    const QString statement =
        audit ? ComposeSql("Update %TableName% Set Status=%Status%,%Checker%=%EmpID% Where %KeyField%=%KeyValue%",
                           {{"TableName", SqlText::Name(TableName())},
                            {"Status", step->to},
                            {"Checker", SqlText::Name("checker")},
                            {"EmpID", Cache()->EmpID()},
                            {"KeyField", SqlText::Name(KeyField())},
                            {"KeyValue", rows.Get(KeyField())}})
              : ComposeSql("Update %TableName% Set Status=%Status% Where %KeyField%=%KeyValue%",
                           {{"TableName", SqlText::Name(TableName())},
                            {"Status", step->to},
                            {"KeyField", SqlText::Name(KeyField())},
                            {"KeyValue", rows.Get(KeyField())}});
    bool taken = false;
    QString reason;
    {
        const WaitCursor wait;
        taken = Cache()->ExeSql(statement);
        reason = Cache()->LastError();
    }
    // The window shows what the server holds: the new status once it is taken, else the one it keeps, which another
    // user may have changed meanwhile.
    const std::optional<QString> stored = taken ? std::optional<QString>(step->to) : StoredStatus();
    if (stored && *stored != status) {
        rows.Edit();
        rows.Set("status", *stored);
        if (taken && audit)
            rows.Set("checker", Cache()->EmpID());
        rows.Post();
        rows.MergeChangeLog();
    }
    FillText();
    if (!taken)
        Refuse(reason.isEmpty() ? QStringLiteral("服务器没有接受本单据状态的修改") : reason);
}

std::optional<QString> TfrmBill::StoredStatus()
{
    DataSet& rows = *GetDataSet();
    if (Cache() == nullptr || !Cache()->IsOnline())
        return std::nullopt;
    DataSet found;
    if (!Cache()->GetData(found, ComposeSql("Select status From %TableName% Where %KeyField%=%KeyValue%",
                                            {{"TableName", SqlText::Name(TableName())},
                                             {"KeyField", SqlText::Name(KeyField())},
                                             {"KeyValue", rows.Get(KeyField())}})) ||
        found.IsEmpty())
        return std::nullopt;
    return found.At(0).Text(0).trimmed();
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
