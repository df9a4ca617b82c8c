#pragma once

#include "shell/document/document.h"

class QFrame;

namespace pellora::basis {

/// The gifts given to VIP customers: opened from a customer, on that customer's gifts.
DocumentSpec VipPresents();

/// The chain's VIP customers: who they are, their card, and what they have bought and earned, each on a panel of its
/// own. The history is the server's, kept from the till's sales.
class TfrmTbsVIPCustomers : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTbsVIPCustomers(QWidget* owner = nullptr);

    void Init() override;
    /// A VIP type chosen from its list brings its discount.
    void AfterSetData(QObject& sender) override;
    /// Also the required fields of the panels, which the base does not look into.
    void CheckError(QString& message) override;

    /// Each shows its panel alone, in place of the others and the list.
    void spbBasicClick();
    void spbCardClick();
    void spbHistoryClick();
    /// The current customer's gifts, in a window of their own.
    void spbGiftClick();

    QFrame* pnlBasic() const { return m_basic; }
    QFrame* pnlCard() const { return m_card; }
    QFrame* pnlHistory() const { return m_history; }

protected:
    /// The password shows as stars.
    void FormShow() override;
    void FormResize() override;

private:
    QFrame* AddPanel(const QString& name, const std::vector<FieldSpec>& fields);
    QToolButton* AddPanelButton(const QString& name, const QString& text);
    void ShowPanel(QFrame* panel);

    QFrame* m_basic = nullptr;
    QFrame* m_card = nullptr;
    QFrame* m_history = nullptr;
    std::vector<QToolButton*> m_buttons;
};

} // namespace pellora::basis
