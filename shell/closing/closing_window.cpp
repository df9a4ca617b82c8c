/*
 * Runs a closing from the window's first show to its end. FormShow() goes through connection, own
 * checks, question and server call in that order, and each refusal before the call closes the
 * window. RunClosing() returning false leaves it open, with the bills listed or after a notice of
 * the failure.
 */
#include "shell/closing/closing_window.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"
#include "shell/closing/blocking_bills.h"

#include <QVBoxLayout>

namespace pellora {

TfrmClosing::TfrmClosing(Texts texts, QHash<QString, QString> programs, QWidget* owner)
    : TfrmBasic(owner), m_texts(std::move(texts))
{
    setWindowTitle(m_texts.title);
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    m_bills = new BlockingBills(m_texts.blocked, std::move(programs), this);
    layout->addWidget(m_bills);
    connect(m_bills, &BlockingBills::BillChosen, this, [this](int row) { Guarded([&] { GridDBClick(row); }); });
}

void TfrmClosing::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow(), whose question box runs its own event loop: a further show event must
    // not ask twice.
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmClosing::FormShow()
{
    if (!OnLine()) {
        ShowHintMessage("对不起，无法连接服务器，请检查网络！");
        PostClose();
        return;
    }
    if (!MayClose()) {
        PostClose();
        return;
    }
    QMessageBox ask(m_texts.questionIcon, windowTitle(), Question(), QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) {
        PostClose();
        return;
    }
    if (!RunClosing())
        return;
    ShowHintMessage(m_texts.done);
    Closed();
    PostClose();
}

bool TfrmClosing::RunClosing()
{
    TfrmCache& cache = *Cache();
    const QString call = ClosingCall();
    // Rows of an earlier attempt are dropped first, so that IsOpen() below speaks for this call
    // alone.
    m_blocking.Close();
    // Only an answer, and one without open bills, is a closing: a call that failed has closed nothing.
    if (!cache.GetData(m_blocking, call) || !m_blocking.IsOpen()) {
        const QString reason = cache.LastError().isEmpty() ? QString("服务器没有回应") : cache.LastError();
        ShowHintMessage(m_texts.failed + reason);
        return false;
    }
    if (m_blocking.RecordCount() == 0)
        return true;
    m_bills->Fill(cache, m_blocking);
    m_bills->Grid().setFocus();
    return false;
}

void TfrmClosing::GridDBClick(int row)
{
    m_bills->OpenBill(Data(), row);
}

void TfrmClosing::PostClose()
{
    // Queued, because FormShow() still runs inside the show event; the close comes after that
    // event has returned.
    QMetaObject::invokeMethod(this, &TfrmClosing::WMMYMSG, Qt::QueuedConnection);
}

void TfrmClosing::WMMYMSG()
{
    close();
}

} // namespace pellora
