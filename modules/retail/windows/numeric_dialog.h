#pragma once

#include "runtime/forms/basic.h"

class QLabel;
class QLineEdit;

namespace pellora::retail {

/// The till's dialog for one number: a price, a quantity, a discount or the marks to redeem. The caller sets the
/// mode and the start value, shows it modally and reads `Edit1` when Confirmed(). Enter confirms, Escape cancels;
/// keys that cannot belong to a number of the mode are dropped. The box starts selected, so that what the cashier
/// types replaces the start value. A text that is still no number (empty, or a misplaced "-") is the caller's to
/// refuse.
class TfrmNumeric : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmNumeric(QWidget* owner = nullptr);

    void FormCreate() override;

    /// The caption and the large label above the box.
    void SetTitle(const QString& title);
    /// Whole numbers, which may be negative: digits and one "-". With true the text becomes "0".
    void SetIsInteger(bool integer);
    /// Decimals, never negative: digits and one ".". With true the text becomes "0.00".
    void SetIsFloat(bool decimal);

    QLineEdit* Edit1() const { return m_edit; }
    QLabel* Label1() const { return m_label; }
    bool Confirmed() const { return m_confirmed; }

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    bool m_integer = true;
    bool m_confirmed = false;
};

} // namespace pellora::retail
