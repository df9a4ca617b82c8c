#pragma once

#include "platform/values/money.h"
#include "runtime/forms/basic.h"

#include <optional>

class QLineEdit;
class QToolButton;

namespace pellora::retail {

/// What the customer handed over, as the checkout dialog took it.
struct Payment {
    /// The sum of the four ways of paying, change included.
    Money received;
    Money cash;
    Money bankCard;
    /// "购物卡"
    Money shopCard;
    /// "购物券"
    Money shopBill;
};

/// The checkout dialog: the amount due, four ways of paying, the total received and the change. The caller writes
/// the amount due with SetNeed(), shows it modally and, when Confirmed(), reads GetPayment(). Enter goes from field
/// to field, and leaving a field shows the total received and the change. It confirms by itself on leaving a field
/// only on what the cashier has seen: an exact payment at once, and an overpayment with change under 100 once that
/// very change has been shown, the amounts unchanged since; otherwise "确定(&Y)" (Alt+Y) does. "取消(&N)" (Alt+N) and
/// Escape cancel. A field that holds no number when it is left says so and keeps the focus.
class TfrmPay : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmPay(QWidget* owner = nullptr);
    ~TfrmPay() override;

    void FormCreate() override;

    void SetNeed(Money need);
    bool Confirmed() const { return m_confirmed; }
    /// The amounts as the fields hold them now; a field that holds no number counts 0. Once Confirmed(), `edtAct`
    /// shows the same `received`.
    Payment GetPayment() const;

    QLineEdit* edtNeed() const { return m_need; }
    QLineEdit* edtCash() const { return m_cash; }
    QLineEdit* edtBankCard() const { return m_bankCard; }
    QLineEdit* edtShopCard() const { return m_shopCard; }
    QLineEdit* edtShopBill() const { return m_shopBill; }
    QLineEdit* edtAct() const { return m_act; }
    QLineEdit* edtReturn() const { return m_return; }
    QToolButton* spbOK() const { return m_ok; }
    QToolButton* spbCancle() const { return m_cancel; }

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;

private:
    /// What was due and what was handed over, as typed.
    struct Amounts {
        Money need;
        Payment payment;
    };

    void FormShow();
    /// Leaving any of the seven fields.
    void edtNeedExit();
    void spbOKClick();
    void spbCancleClick();

    /// The amounts of the fields; none when one holds no number, after the cashier has been told which and the
    /// focus has gone back to it.
    std::optional<Amounts> TypedAmounts();
    /// Writes the total received and the change.
    void ShowChange(const Amounts& amounts);
    bool IsAmountField(const QWidget* widget) const;

    QLineEdit* m_need = nullptr;
    QLineEdit* m_cash = nullptr;
    QLineEdit* m_bankCard = nullptr;
    QLineEdit* m_shopCard = nullptr;
    QLineEdit* m_shopBill = nullptr;
    QLineEdit* m_act = nullptr;
    QLineEdit* m_return = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
    bool m_confirmed = false;
    /// Watches the focus leave the fields, for as long as the fields are there.
    QMetaObject::Connection m_focusWatch;
    /// While a refused field takes the focus back, the field it leaves is not left in the cashier's sense.
    bool m_settling = false;
};

} // namespace pellora::retail
