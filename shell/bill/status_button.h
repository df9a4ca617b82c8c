#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QWidget;

namespace pellora {

class TfrmDocument;

/// The status button of a bill, or of a document without lines that is audited as a bill is, and its two stamps,
/// "已审核" and "已结案", over the window's current row. The status decides what the button offers: an open row
/// ("U") the audit, an audited one ("C") its undo, a closed one ("M", or "A", which the server sets) nothing, and
/// any other, such as "R" for a bill that later bills have drawn on, the close. Each step needs its function of the
/// window's program: "F07" the audit, "F08" the undo, "F12" the close; the audit and its undo are refused for a row
/// dated before the closing date.
///
/// The window shows what the server holds: the new status once the server has taken the step, else the status that
/// it keeps, which another user may have changed meanwhile, with the server's reason.
///
/// The bill base holds one; a document without lines that is audited as a bill is holds one too, shows it from its
/// FillText() and steps it from its button:
///
///     void TfrmAuditedDocument::FillText()
///     {
///         TfrmDocument::FillText();
///         m_status.Show();
///     }
class StatusButton {
public:
    /// Makes the button "spbConfirm" in the window's button bar, and the stamps "imgChecked" and "imgFinished" on the
    /// window, all hidden. The window owns them.
    StatusButton(TfrmDocument& window, QWidget& buttonBar);
    StatusButton(const StatusButton&) = delete;
    StatusButton& operator=(const StatusButton&) = delete;

    QToolButton* Button() const { return m_button; }
    QLabel* Checked() const { return m_checked; }
    QLabel* Finished() const { return m_finished; }

    /// Shows the button, with its caption and glyph, and the stamp of the current row's status; neither without a
    /// row. A new row is open until it is saved.
    void Show();
    /// Takes the step that the current row's status offers, then lets the window fill its editors again
    /// (FillText()). `beforeAudit` runs the window's own checks before an audit, and refuses with SilentAbort. Refused
    /// while the window inserts or edits; does nothing without a row or a server. A step that the server does not
    /// take shows its reason and throws SilentAbort, the window showing the status that the server keeps.
    void Step(const std::function<void()>& beforeAudit = {});

private:
    /// The status that the server holds for the current row, or none when it cannot be read.
    std::optional<QString> StoredStatus() const;

    TfrmDocument& m_window;
    QToolButton* m_button = nullptr;
    QLabel* m_checked = nullptr;
    QLabel* m_finished = nullptr;
};

} // namespace pellora
