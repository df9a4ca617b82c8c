#include "modules/retail/windows/daily_closing.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/closing/blocking_bills.h"

#include <QMessageBox>
#include <QVBoxLayout>

namespace pellora::retail {
namespace {

/// The programs that open the bills that hold a day up: the cashier's float and hand-in, and the retail return.
const QHash<QString, QString> kPrograms{{"RB", "F04"}, {"RT", "F05"}, {"RR", "F03"}};

} // namespace

TfrmSPrtChainsDaily::TfrmSPrtChainsDaily(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("门店日结");
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    m_bills = new BlockingBills("以下单据未审核，请先审核，然后再进行日结操作！", kPrograms, this);
    layout->addWidget(m_bills);
    connect(m_bills, &BlockingBills::BillChosen, this, [this](int row) { Guarded([&] { GridDBClick(row); }); });
}

void TfrmSPrtChainsDaily::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmSPrtChainsDaily::FormShow()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        PostClose();
        return;
    }
    QMessageBox ask(QMessageBox::Question, windowTitle(), "是否日结?", QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        PostClose();
        return;
    }
    if (!CloseDay())
        return;
    ShowHintMessage("日结成功!");
    PostClose();
}

bool TfrmSPrtChainsDaily::CloseDay()
{
    TfrmCache& cache = *Cache();
    const QString call = ComposeSql(
        "SPrtChainsDaily %userName%,%aspID%,%orgID%,%messageNo%",
        {{"userName", cache.UserID()}, {"aspID", cache.AspID()}, {"orgID", cache.OrgID()}, {"messageNo", "0000"}});
    m_blocking.Close();
    // Only an answer, and one without open bills, closes the day: a call that failed has closed nothing.
    if (!cache.GetData(m_blocking, call) || !m_blocking.IsOpen()) {
        const QString reason = cache.LastError().isEmpty() ? QString("服务器没有回应") : cache.LastError();
        ShowHintMessage("日结没有完成：" + reason);
        return false;
    }
    if (m_blocking.RecordCount() == 0)
        return true;
    m_bills->Fill(cache, m_blocking);
    m_bills->Grid().setFocus();
    return false;
}

void TfrmSPrtChainsDaily::GridDBClick(int row)
{
    m_bills->OpenBill(Data(), row);
}

void TfrmSPrtChainsDaily::PostClose()
{
    QMetaObject::invokeMethod(this, &TfrmSPrtChainsDaily::WMMYMSG, Qt::QueuedConnection);
}

void TfrmSPrtChainsDaily::WMMYMSG()
{
    close();
}

} // namespace pellora::retail
