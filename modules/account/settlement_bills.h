#pragma once

#include "shell/bill/bill.h"

#include "controls/grid/column.h"
#include "platform/values/money.h"

#include <optional>

namespace pellora::account {

/// What tells the receipt and the payment apart: their tables and fields, the partner and its bills that they
/// settle, and their messages.
struct SettlementSpec {
    QString tableName;
    QString keyField;
    QString detailTableName;
    QString codeField;
    QString dateField;
    QString billCode;
    /// The customer or the supplier, its lookup and the cached table that the audit changes.
    QString partnerField;
    QString partnerLookup;
    QString partnerTable;
    /// The kind, its lookup, and the field of the kind's row that holds its number, "0001".
    QString kindField;
    QString kindLookup;
    QString kindTable;
    QString kindNoField;
    QString accountField;
    /// The money received or paid.
    QString amountField;
    /// The lines: the source bill's key and number, what was settled on it before, what is outstanding, and the
    /// amount settled now.
    QString sourceKey;
    QString sourceNo;
    QString settledField;
    QString outstandingField;
    QString settlingField;
    int settlingWidth = 80;
    /// The source bills that the record picker offers, "%aspID%" the tenant; the fields it copies and where to.
    QString pickerStatement;
    QString pickerSources;
    QString pickerDestinations;
    /// Refused to pick a source bill before a partner is chosen.
    QString noPartner;
    /// Refused to save a kind "0001" bill whose money does not reach its lines.
    QString shortfall;
    /// A locked field is disabled, rather than read-only.
    bool locksByDisabling = false;
    /// Money paid ahead, kind "0004", needs its settle method and account.
    bool advanceNeedsAccount = false;
};

/// What a kind of receipt or payment lets the bill hold. The kinds "0001" to "0004" are fixed: 0001 settles its lines
/// with the money and the discount, 0002 settles them out of the advance, 0003 is an allowance and 0004 money paid
/// ahead, neither with lines.
struct KindRule {
    /// The settle method and the account: open and required, or emptied, locked and optional.
    bool moneyOpen = true;
    bool moneyRequired = false;
    /// The header amount and the discount: open, or "0" and locked.
    bool amountOpen = true;
    bool discountOpen = true;
    /// The lines: open, or locked and the bill stored without them.
    bool linesOpen = true;
};

/// The rule of a kind by its number; none for a kind that the tenant added, which leaves the window as it was made.
std::optional<KindRule> RuleOfKind(const QString& kindNo, bool advanceNeedsAccount);

/// A receipt from a customer or a payment to a supplier, settled line by line against the partner's audited bills
/// that still have money outstanding: a delivery or a receipt of goods per line, picked from a list of them, with
/// the amount settled now. The header's kind decides which fields are open and whether the bill has lines at all, by
/// the bill that is shown: when it is shown, opened for editing, or its kind is changed. After an audit, undo or
/// close, the cached partners are read again whole, since the server has changed their balances.
class TfrmSettlementBill : public TfrmBill {
    Q_OBJECT

public:
    TfrmSettlementBill(SettlementSpec spec, QWidget* owner);

    void Init() override;
    /// After the inherited one: the user's organisation and employee, both amounts 0, and the picker offers every
    /// source bill until a partner is chosen.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// After the inherited one: the kind's rules, the new bill's fields emptied as it asks.
    void Insert() override;
    void Edit() override;
    /// After the inherited one: the kind's rules, as they look on the bill shown.
    void FillText() override;
    /// The kind's rules as the kind is left, before the inherited reaction.
    void EditExist(const TFieldInfo& fieldInfo) override;
    /// After the inherited one: a kind picked from its list applies its rules at once.
    void AfterSetData(QObject& sender) override;
    /// Refuses a header amount or discount that is no number, and a kind "0001" bill whose money and discount do not
    /// reach the amount settled on its lines; then the inherited save. A bill of a kind without lines then shows the
    /// lines stored, none of those left in the grid.
    void Save() override;
    /// The inherited checks; a bill of a kind without lines checks its header alone, since what its locked grid
    /// still shows is not stored.
    void CheckError(QString& message) override;
    /// After the inherited one: the cached partners, whose balances the server has changed.
    void Confirm() override;
    /// The source bill's column is entered only while inserting or editing with a partner chosen, and then offers
    /// only that partner's bills.
    void OnSelectDetailGridCell(TqxGrid& grid, int col, int row, bool& canSelect) override;

    /// A double-click or the space bar on a line: ticking takes the line's outstanding amount in full, unticking
    /// settles nothing; a double-click on another cell leaves the amount typed alone.
    void GridDblClieck();

protected:
    using TfrmBill::Confirm;

    /// The picker's source bills, once per showing; the base's show after it.
    void FormShow() override;
    bool FormClose() override;

private:
    /// The number of the kind chosen in the header, trimmed; empty when none is.
    QString KindNo() const;
    /// Opens, locks and marks the header fields and the lines by the kind chosen. `empty` also empties the fields
    /// that the kind locks, as a bill being typed must hold them.
    void ApplyKindRules(bool empty);
    void Lock(QWidget& editor, bool locked) const;
    /// The partner chosen in the header: the key in the hint of its editor.
    QString PartnerKey() const;
    /// What an amount field of the header holds; refuses one that is no number, or empty when `required`.
    Money HeaderAmount(const QString& field, bool required) const;

    SettlementSpec m_spec;
    /// The source bills that the record picker offers: the window's own, read once per showing.
    DataSet m_picker;
    TGetDataConfig m_pickerConfig;
};

/// The receipt "I03": money from a customer, settled against its audited sale deliveries.
class TfrmTacGathering : public TfrmSettlementBill {
    Q_OBJECT

public:
    explicit TfrmTacGathering(QWidget* owner = nullptr);

protected:
    /// The audit button shows from the start.
    void FormShow() override;
};

/// The payment "I02": money to a supplier, settled against its audited receipts of goods.
class TfrmTacPaying : public TfrmSettlementBill {
    Q_OBJECT

public:
    explicit TfrmTacPaying(QWidget* owner = nullptr);
};

} // namespace pellora::account
