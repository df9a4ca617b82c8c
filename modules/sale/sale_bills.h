#pragma once

#include "shell/bill/bill.h"

#include "platform/values/money.h"

namespace pellora {

/// What the three wholesale bills share: a customer in the header, the lines of a style with unit, quantity, price,
/// tax rate, discount and amount, the customer's discount on new lines, and default prices from the sale price rule
/// as a style is typed. A new bill belongs to the user's organisation.
class TfrmSaleBill : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    /// The detail columns up to the amount; the window adds its own after it.
    void Init() override;
    /// After the inherited one: the user's organisation. New lines start again at no discount until a customer is
    /// chosen.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// Lines added while the bill is edited carry its customer's discount.
    void Edit() override;
    /// The price list's wholesale price and discount, or the style's own price, for a style typed into a line while
    /// the configuration asks for default prices; then the inherited reaction. A line whose style has not changed
    /// (StyleChanged()) keeps the price it has.
    void OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value) override;

    /// The amount of the lines in the totals row, as the grid shows it.
    Money BillTotal() const;

protected:
    using TfrmBill::Confirm;

    /// The customer chosen in the header: the key in the hint of its editor.
    QString CustomerKey() const;
    /// The discount of the customer that new lines carry: its own, or none (100) when it has none or is not cached.
    void UseCustomerDiscount(const QString& customerKey);
    /// A customer chosen from its list brings its discount to the lines added from now on.
    void TakeCustomerDiscount(QObject& sender);
    /// Refuses to pick a source bill before a customer is chosen, as only its bills are offered.
    void CheckCustomerChosen() const;
    /// Brings the cached customers up to date, their file deleted first when `whole`; online only.
    void RefreshCustomers(bool whole);
    /// The grid properties, then the program "J03" beside the bill when the user may use it and it exists.
    void ShowSettingAndJ03();
    /// The header's editor of a field; null when the window has none.
    QLineEdit* FieldEdit(const QString& field) const;
    /// Marks a header field required (red) or ordinary, as the base's check of required fields reads it.
    void MarkRequired(const QString& field, bool required);
};

/// The sale order "D05": goods ordered by a customer, with a deposit; deliveries take their lines from it.
class TfrmTslOrders : public TfrmSaleBill {
    Q_OBJECT

public:
    using TfrmSaleBill::TfrmSaleBill;
    void Init() override;
    /// After the inherited one: the customer's discount.
    void AfterSetData(QObject& sender) override;
};

/// The sale delivery "D06": goods that leave the warehouse for a customer, taken from its open orders. Its save
/// holds the customer's credit limit and, paid from the prepayment, its balance.
class TfrmTslDelivery : public TfrmSaleBill {
    Q_OBJECT

public:
    using TfrmSaleBill::TfrmSaleBill;
    /// Shows the pick button.
    void FormCreate() override;
    void Init() override;
    /// After the inherited one: the customer's discount.
    void AfterSetData(QObject& sender) override;
    /// The credit and prepayment rules, then the inherited save.
    void Save() override;
    /// After the inherited one: the cached customers, whose balances the server changes with the audit.
    void Confirm() override;
    void ShowSetting() override;

    /// Refuses before a customer is chosen, whose bills alone are offered; then the inherited pick.
    void spbSelectBillClick() override;

protected:
    using TfrmSaleBill::Confirm;

private:
    /// What "edtamountThisTime" holds; 0 when it is empty. Throws Error when it holds no number.
    Money AmountThisTime() const;
};

/// The sale return "D07": goods that a customer brings back into the warehouse, taken from its deliveries. The
/// return type settles it: money paid back or kept as prepayment, or the receivable offset.
class TfrmTslRejects : public TfrmSaleBill {
    Q_OBJECT

public:
    using TfrmSaleBill::TfrmSaleBill;
    void Init() override;
    /// The return type's list offers only the three types the rules know.
    void BeforeGetData(const TFieldInfo& fieldInfo) override;
    /// After the inherited one: the return types' list is whole again.
    void AfterSetData(QObject& sender) override;
    /// The return type decides the money fields, before the inherited reaction.
    void EditExist(const TFieldInfo& fieldInfo) override;
    /// Money paid back or kept ahead is the bill's total; then the inherited save.
    void Save() override;
    /// After the inherited one: the cached customers.
    void Confirm() override;
    void ShowSetting() override;

    /// Refuses before a customer is chosen, whose bills alone are offered; then the inherited pick.
    void spbSelectBillClick() override;

protected:
    using TfrmSaleBill::Confirm;

    /// Shows the pick button and keeps the cached return types.
    void FormShow() override;
    /// Puts back the return types' filter that the window found.
    bool FormClose() override;

private:
    void RestoreRejectTypes();

    DataSet* m_rejectTypes = nullptr;
    /// The filter that the return types had before the window narrowed it; none while it is not narrowed.
    std::optional<QString> m_foundFilter;
};

} // namespace pellora
