#pragma once

#include "shell/document/document.h"

class QFrame;
class QLineEdit;

namespace pellora::basis {

/// The gifts given to VIP customers: opened from a customer, on that customer's gifts.
DocumentSpec VipPresents();

/// The gifts' window, whose list names the customer of each gift by card number and name.
class TfrmTslVIPPresents : public TfrmSpecDocument {
    Q_OBJECT

public:
    explicit TfrmTslVIPPresents(QWidget* owner = nullptr);
    void Init() override;
};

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
    /// The card password's box stays empty: the row holds only the hash of the password.
    void FillText() override;
    /// A password typed goes to the server, which keeps its hash, and the cached row gets that hash in its place; an
    /// empty box keeps the password stored.
    void Save() override;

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
    /// The password shows as stars, and says that an empty box keeps it.
    void FormShow() override;
    void FormResize() override;

private:
    QFrame* AddPanel(const QString& name, const std::vector<FieldSpec>& fields);
    QToolButton* AddPanelButton(const QString& name, const QString& text);
    void ShowPanel(QFrame* panel);
    /// The card password's box.
    QLineEdit* PasswordBox() const;
    /// Puts the hash that the server keeps for the saved customer's password in place of the typed text in the cached
    /// row, so that the password can be checked offline and is nowhere in the clear.
    void KeepOnlyTheHash(const Value& key);

    QFrame* m_basic = nullptr;
    QFrame* m_card = nullptr;
    QFrame* m_history = nullptr;
    std::vector<QToolButton*> m_buttons;
    /// The stored password hash of the row that the fields were filled from.
    QString m_storedPassword;
};

} // namespace pellora::basis
