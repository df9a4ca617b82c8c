#include "modules/system/closing.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/closing/blocking_bills.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace pellora {
namespace {

/// The programs that open the bills of each code of the closing's list. The cashier's float and hand-in, and every
/// other code, open nothing here.
const QHash<QString, QString> kPrograms{
    {"AA", "I01"}, {"AP", "I02"}, {"AG", "I03"}, {"AO", "I04"}, {"AI", "I05"}, {"AT", "I06"},
    {"IP", "E07"}, {"II", "E03"}, {"IO", "E04"}, {"IT", "E05"}, {"IC", "E06"}, {"PO", "C03"},
    {"PA", "C04"}, {"PR", "C05"}, {"SO", "D05"}, {"SD", "D06"}, {"SR", "D07"}, {"DD", "G04"},
    {"DB", "G05"}, {"DR", "G09"}, {"DE", "G08"}, {"RR", "F03"},
};

} // namespace

QDate TfrmSPacClosingCheckMonthly::FreezeDate(int closedYear, int closedMonth, int closingDay)
{
    const QDate next = QDate(closedYear, closedMonth, 1).addMonths(1);
    const int last = next.daysInMonth();
    return next.addDays((closingDay <= 0 || closingDay > last ? last : closingDay) - 1);
}

TfrmSPacClosingCheckMonthly::TfrmSPacClosingCheckMonthly(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("期末结帐");
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    m_bills = new BlockingBills("以下单据未审核，请先审核，然后再进行月结操作！", kPrograms, this);
    layout->addWidget(m_bills);
    connect(m_bills, &BlockingBills::BillChosen, this, [this](int row) { Guarded([&] { GridDBClick(row); }); });
}

void TfrmSPacClosingCheckMonthly::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmSPacClosingCheckMonthly::FormShow()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        PostClose();
        return;
    }
    if (!StockAllowsClosing()) {
        PostClose();
        return;
    }
    const TConfigInfo config = Cache()->GetConfig();
    // The configuration's closing day as stored: the cached closing date has it fitted to the closed month already.
    const DataSet& configuration = *Cache()->DataSets("TssConfiguration");
    const int closingDay = static_cast<int>(
        (configuration.Position() >= 0 ? configuration.Get("ClosingDay") : configuration.At(0).Get("ClosingDay"))
            .Int());
    const QDate frozenBefore = FreezeDate(2000 + config.ClosingYear, config.ClosingMonth, closingDay);
    const QString question = QString("确定要冻结[ %BeginDate% ]以前的所有单据？")
                                 .replace("%BeginDate%", frozenBefore.toString("yyyy-MM-dd"));
    QMessageBox ask(QMessageBox::Information, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        PostClose();
        return;
    }
    if (!CloseMonth())
        return;
    ShowHintMessage("月结成功！");
    ShowNewPeriod();
    PostClose();
}

bool TfrmSPacClosingCheckMonthly::StockAllowsClosing()
{
    TfrmCache& cache = *Cache();
    if (!cache.GetConfig().negativeStock || cache.WareHouseID().isEmpty())
        return true;
    // A count that cannot be read refuses the closing as well.
    const QString below = cache.GetValue(
        ComposeSql(" Select count(*) From TstInventory Where aspID=%aspID% And wareHouseID=%wareHouseID% And Qty < 0",
                   {{"aspID", cache.AspID()}, {"wareHouseID", cache.WareHouseID()}}));
    if (below == "0")
        return true;
    ShowHintMessage("有负库存的货品，系统不允许月结");
    return false;
}

bool TfrmSPacClosingCheckMonthly::CloseMonth()
{
    TfrmCache& cache = *Cache();
    const QString call = ComposeSql("SPacClosingCheckMonthly %aspID%,%orgID%,%messageNo%",
                                    {{"aspID", cache.AspID()}, {"orgID", cache.OrgID()}, {"messageNo", "0000"}});
    m_blocking.Close();
    // Only an answer, and one without open bills, is a closing: a call that failed has closed nothing.
    if (!cache.GetData(m_blocking, call) || !m_blocking.IsOpen()) {
        const QString reason = cache.LastError().isEmpty() ? QString("服务器没有回应") : cache.LastError();
        ShowHintMessage("月结没有完成：" + reason);
        return false;
    }
    if (m_blocking.RecordCount() == 0)
        return true;
    m_bills->Fill(cache, m_blocking);
    m_bills->Grid().setFocus();
    return false;
}

void TfrmSPacClosingCheckMonthly::ShowNewPeriod()
{
    TfrmCache& cache = *Cache();
    // The period is read from the cached configuration, so it must be the server's before anything shows it.
    cache.UpdateCache({}, "TssConfiguration", false);
    cache.UpdateCache({}, "TacClosingMonthly", false);
    const TConfigInfo config = cache.GetConfig();
    auto* status = Data() != nullptr ? Data()->findChild<QLabel*>("pnlStatus") : nullptr;
    if (status == nullptr)
        return;
    const QString text = status->text();
    const int at = text.indexOf("会计期间");
    const QString kept = at >= 0 ? text.left(std::max(0, at - 2)) : text;
    status->setText(
        QString("%1  会计期间[ %2年%3月 ]").arg(kept).arg(2000 + config.ClosingYear).arg(config.ClosingMonth));
}

void TfrmSPacClosingCheckMonthly::GridDBClick(int row)
{
    m_bills->OpenBill(Data(), row);
}

void TfrmSPacClosingCheckMonthly::PostClose()
{
    QMetaObject::invokeMethod(this, &TfrmSPacClosingCheckMonthly::WMMYMSG, Qt::QueuedConnection);
}

void TfrmSPacClosingCheckMonthly::WMMYMSG()
{
    close();
}

} // namespace pellora
