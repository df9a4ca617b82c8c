/*
 * Extends the inherited window operations with a bill's numbering and audit step, running the
 * inherited part first each time. A new row gets its number and operator through the cache, and a
 * later save hands the same number back to be remembered. One StatusButton supplies the button and
 * both stamps; a click and F12 both end in spbConfirmClick().
 */
#include "shell/bill/audited_document.h"

#include "controls/grid/event_guard.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill_number.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace pellora {

TfrmAuditedDocument::TfrmAuditedDocument(QString codeField, QString billCode, QWidget* owner)
    : TfrmDocument(owner), m_codeField(std::move(codeField)), m_billCode(std::move(billCode)),
      m_status(*this, *findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly))
{
    // Room for the status button after the table window's buttons.
    resize(720, height());
    connect(m_status.Button(), &QToolButton::clicked, this, [this] { Guarded([&] { spbConfirmClick(); }); });
}

TfrmAuditedDocument::~TfrmAuditedDocument() = default;

void TfrmAuditedDocument::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmDocument::InsertSystemField(dataSet, keyField);
    // Without a cache the row gets neither number nor operator, yet still its status.
    if (Cache() != nullptr) {
        const WaitCursor wait;
        dataSet.Set(m_codeField, NextBillNumber(*Cache(), TableName(), m_codeField, m_billCode));
        dataSet.Set("operator", Cache()->EmpID());
    }
    dataSet.Set("status", QStringLiteral("U"));
}

void TfrmAuditedDocument::Save()
{
    TfrmDocument::Save();
    if (Cache() == nullptr)
        return;
    // Reached only once the inherited save has returned without throwing, so a refused document's
    // number is not remembered.
    try {
        BillNumberSaved(*Cache(), m_billCode, GetDataSet()->Get(m_codeField).Text());
    } catch (const Error& error) {
        // The document is stored; only the memory of its number for a silent server is not.
        Cache()->Notify(error.Message());
    }
}

void TfrmAuditedDocument::FillText()
{
    TfrmDocument::FillText();
    m_status.Show();
    FormResize();
}

void TfrmAuditedDocument::spbConfirmClick()
{
    m_status.Step();
}

void TfrmAuditedDocument::FormResize()
{
    TfrmDocument::FormResize();
    QToolButton* button = m_status.Button();
    // QRect::right() is the last pixel inside: a print button at x 300, 50 wide, gives 349, so
    // this one starts at 351, leaving one pixel free.
    button->move(spbPrint()->geometry().right() + 2, 2);
    const auto* frame = findChild<QFrame*>("ShapeBK", Qt::FindDirectChildrenOnly);
    for (QLabel* stamp : {m_status.Checked(), m_status.Finished()}) {
        stamp->move(frame->geometry().right() - stamp->width() - 40, frame->geometry().bottom() - stamp->height() - 40);
        stamp->raise();
    }
}

void TfrmAuditedDocument::FormKeyDown(QKeyEvent& key)
{
    TfrmDocument::FormKeyDown(key);
    if (key.isAccepted() || key.key() != Qt::Key_F12 || key.modifiers() != Qt::NoModifier)
        return;
    // Accepted even while the button is hidden, so a plain F12 goes no further.
    key.accept();
    if (!m_status.Button()->isHidden())
        m_status.Button()->click();
}

} // namespace pellora
