#pragma once

#include "runtime/forms/basic.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace pellora {

/// The user's own settings of the eight kinds of alert, one tab each: whether the kind runs, whether it watches the
/// user's organisation alone or its whole subtree, and its thresholds: how many days before or after its date an
/// alert starts, and the amount above which an order or receivable counts. Each kind is one row of its own table,
/// keyed by the user; the alert list's procedures read them.
///
/// The controls are named by what they are and the kind's suffix: PR, SL, G, DS, IA, NA, Z and BD, in the order of
/// the tabs ("radStartPR", "edtBeforeSL", "radOrgAllBD").
class TfrmAlert : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmAlert(QWidget* owner = nullptr);

    /// Loads the user's rows; a kind without one shows stopped, for the own organisation, on the day. The kinds whose
    /// row could not be read are kept, and one notice names them all.
    void FormShow();
    /// Saves every kind at once and closes the dialog. While a kind could not be read it refuses, naming its tab:
    /// saving would put the initial settings over the stored ones. A days or amount text that is no number refuses,
    /// naming its tab, before anything is sent; a refusal of the server leaves every stored setting as it was and
    /// says why.
    void btbOkClick();
    void btbCancelClick();
    /// The alert list, over this dialog, opening its rows through the dialog's own opener.
    void spbViewReportClick();

    /// The statements that store the settings as the dialog shows them: for each kind the removal of the user's row
    /// and the new row. Refuses with a notice, and shows the tab, where a text is no number.
    QStringList SaveStatements();

    QTabWidget& Pages() const { return *m_pages; }

protected:
    void showEvent(QShowEvent* event) override;
    /// After the base's: Enter moves on from a radio button too, and Escape closes the dialog.
    void FormKeyDown(QKeyEvent& key) override;

private:
    QWidget* MakePage(int kind);
    QRadioButton* Radio(const QString& name) const;
    QLineEdit* Edit(const QString& name) const;
    /// Puts every tab back to stopped, own organisation, on the day, with empty boxes.
    void ClearPages();
    /// The captions of the tabs that could not be read, in the order of the tabs.
    QString UnreadTabs() const;
    /// Refuses with the kind's tab named and shown, and the box to put right focused.
    [[noreturn]] void Refuse(int kind, QLineEdit* box, const QString& message);
    /// The days of a kind as the dialog stores them; refuses a text that is no whole number.
    QString Days(int kind);
    /// The amount of a kind as the dialog stores it, 0 for an empty box; refuses a text that is no amount.
    QString Amount(int kind);

    /// The kinds, by their tabs, whose stored row the dialog does not know.
    QList<int> m_unread;
    QToolButton* m_viewReport = nullptr;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace pellora
