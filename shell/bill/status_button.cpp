// The status of a bill or of a document audited as one: how each status shows on the status button and the stamps,
// and the steps that the button takes on the server.
#include "shell/bill/status_button.h"
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLabel>
#include <QToolButton>

namespace pellora {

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
    /// The refusal of a row dated before the closing date; empty when the date does not matter.
    QString closedPeriod;
    /// The window's own checks run before the step.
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

/// An audit stamp: a red framed word, as a stamp on paper.
QLabel* MakeStamp(QWidget& parent, const char* name, const QString& text)
{
    auto* stamp = new QLabel(text, &parent);
    stamp->setObjectName(name);
    stamp->setAlignment(Qt::AlignCenter);
    stamp->setStyleSheet("QLabel { color: #c00000; border: 3px double #c00000; border-radius: 6px; "
                         "font-size: 20px; font-weight: bold; background: transparent; }");
    stamp->resize(89, 49);
    stamp->setAttribute(Qt::WA_TransparentForMouseEvents);
    stamp->hide();
    return stamp;
}

} // namespace

StatusButton::StatusButton(TfrmDocument& window, QWidget& buttonBar) : m_window(window)
{
    m_button = new QToolButton(&buttonBar);
    m_button->setObjectName("spbConfirm");
    m_button->setText("审核F12");
    m_button->setIconSize(QSize(20, 20));
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->resize(std::max(60, m_button->sizeHint().width()), 45);
    m_button->hide();
    m_checked = MakeStamp(window, "imgChecked", "已审核");
    m_finished = MakeStamp(window, "imgFinished", "已结案");
}

void StatusButton::Show()
{
    m_button->hide();
    m_checked->hide();
    m_finished->hide();
    const DataSet& rows = *m_window.GetDataSet();
    // Without a row there is nothing to audit or close.
    if (!rows.IsOpen() || (rows.IsEmpty() && !rows.IsEditing()))
        return;
    const StatusLook look = LookOf(rows.Get("status").Text().trimmed());
    if (look.step) {
        m_button->setText(look.step->caption);
        m_button->setIcon(QIcon(QStringLiteral(":/bill-glyphs/") + QLatin1StringView(look.step->glyph)));
        m_button->resize(std::max(60, m_button->sizeHint().width()), m_button->height());
        m_button->show();
    }
    m_checked->setVisible(look.stamp == Stamp::Checked);
    m_finished->setVisible(look.stamp == Stamp::Finished);
}

void StatusButton::Step(const std::function<void()>& beforeAudit)
{
    if (m_window.State() != TqxState::isBrowser)
        Refuse(kPending);
    TfrmCache* cache = m_window.Cache();
    DataSet& rows = *m_window.GetDataSet();
    if (cache == nullptr || !rows.IsOpen() || rows.IsEmpty() || !m_window.OnLine())
        throw SilentAbort();
    const QString status = rows.Get("status").Text().trimmed();
    const std::optional<StatusStep> step = LookOf(status).step;
    if (!step)
        throw SilentAbort();
    if (!cache->FunctionCanUsed(m_window.ProgramName(), step->right))
        Refuse(kNoRight);
    if (!step->closedPeriod.isEmpty() && !m_window.DateField().isEmpty()) {
        // A row dated on the closing day still belongs to the open period.
        const QDateTime closing = cache->GetConfig().ClosingDate;
        const Value dated = rows.Get(m_window.DateField());
        if (closing.isValid() && !dated.IsNull() && closing.date() > dated.Moment().Date())
            Refuse(step->closedPeriod);
    }
    if (step->checks && beforeAudit)
        beforeAudit();

    const bool audit = step->to == u"C";
    const QString statement =
        audit ? ComposeSql("Update %TableName% Set Status=%Status%,%Checker%=%EmpID% Where %KeyField%=%KeyValue%",
                           {{"TableName", SqlText::Name(m_window.TableName())},
                            {"Status", step->to},
                            {"Checker", SqlText::Name("checker")},
                            {"EmpID", cache->EmpID()},
                            {"KeyField", SqlText::Name(m_window.KeyField())},
                            {"KeyValue", rows.Get(m_window.KeyField())}})
              : ComposeSql("Update %TableName% Set Status=%Status% Where %KeyField%=%KeyValue%",
                           {{"TableName", SqlText::Name(m_window.TableName())},
                            {"Status", step->to},
                            {"KeyField", SqlText::Name(m_window.KeyField())},
                            {"KeyValue", rows.Get(m_window.KeyField())}});
    bool taken = false;
    QString reason;
    {
        const WaitCursor wait;
        taken = cache->ExeSql(statement);
        reason = cache->LastError();
    }
    // The new status once it is taken, else the one that the server keeps.
    const std::optional<QString> stored = taken ? std::optional<QString>(step->to) : StoredStatus();
    if (stored && *stored != status) {
        rows.Edit();
        rows.Set("status", *stored);
        if (taken && audit)
            rows.Set("checker", cache->EmpID());
        rows.Post();
        rows.MergeChangeLog();
    }
    m_window.FillText();
    if (!taken)
        Refuse(reason.isEmpty() ? QStringLiteral("服务器没有接受本单据状态的修改") : reason);
}

std::optional<QString> StatusButton::StoredStatus() const
{
    TfrmCache* cache = m_window.Cache();
    if (cache == nullptr || !cache->IsOnline())
        return std::nullopt;
    DataSet& rows = *m_window.GetDataSet();
    DataSet found;
    if (!cache->GetData(found, ComposeSql("Select status From %TableName% Where %KeyField%=%KeyValue%",
                                          {{"TableName", SqlText::Name(m_window.TableName())},
                                           {"KeyField", SqlText::Name(m_window.KeyField())},
                                           {"KeyValue", rows.Get(m_window.KeyField())}})) ||
        found.IsEmpty())
        return std::nullopt;
    return found.At(0).Text(0).trimmed();
}

} // namespace pellora
