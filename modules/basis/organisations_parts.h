#pragma once

// What the windows of the chain's organisations and people share: the button that revokes a row instead of deleting
// it, and the list columns that show a looked-up record.

#include "shell/document/document.h"

namespace pellora::basis {

/// A table window whose rows leave by their status rather than by a delete: an organisation is revoked, an employee
/// departs, and the documents that name them keep their names. Its button (F12), while browsing, edits the current
/// row through the window's own editing, with its rights, marks it "D", says so in the remark and saves it.
class TfrmStatusDocument : public TfrmDocument {
    Q_OBJECT

public:
    /// `caption` is the button's, `remark` what the remark then says.
    TfrmStatusDocument(const QString& caption, const QString& remark, QWidget* owner);

    /// Does nothing unless browsing; a refused edit or save ends it.
    void spbHideClick();
    QToolButton* spbHide() const { return m_hide; }

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void FormResize() override;

private:
    QString m_remark;
    QToolButton* m_hide = nullptr;
};

} // namespace pellora::basis
