#pragma once

// The bills that move goods between the chain's own organisations: down the goods chain from a shop's request through
// the approval, the plan and the delivery to the receival, and back up the return chain from the return request
// through its approval and delivery to its receival. Each stage picks its lines from the audited bills of the stage
// before, and the server keeps on every source line what the next stage has taken, so a pick offers the remainder.

#include "shell/bill/bill.h"

#include <optional>
#include <vector>

namespace pellora::distribution {

/// A warehouse field of the header whose pop-up offers the warehouses assigned to the organisation of another field.
struct WarehouseByOrganisation {
    QString warehouseField;
    QString orgField;
    /// Shown when the organisation is not chosen yet; empty for the bill's own side, which is always filled.
    QString unchosen;
};

/// An organisation that must be chosen before a source bill can be picked, and what the user is told when it is not.
struct RequiredOrganisation {
    QString orgField;
    QString message;
};

/// What one of the nine bills is: everything in which the windows differ.
struct DistributionBillSpec {
    /// The class name under which the window is registered, "Tfrm" + the table.
    const char* className;
    QString tableName;
    QString detailTableName;
    QString keyField;
    QString codeField;
    QString dateField;
    QString billCode;
    QString qtyField;
    /// The bill's own organisation, which a new bill takes from the user.
    QString orgField;
    /// The warehouse whose stock the audit checks; empty for the bills that move no goods.
    QString wareHouseField;
    /// The direction of the stock, boOut or boIn, for the deliveries and receivals.
    std::optional<TBillOption> direction;
    /// The header's fields before the common tail, in tab order.
    std::vector<FieldSpec> header;
    /// The fields that a new bill fills with the user's organisation, besides `orgField`.
    QStringList userOrganisationFields;
    /// The list's columns after the number and the date.
    std::vector<ListColumn> list;

    // The lines, after the style, the unit, the quantity and the price
    QString amountField;
    /// The unit is an identifier column of the lines.
    bool unitIsKey = false;
    /// The source bill's key, hidden, and its number; empty for the bills that start a chain.
    QString sourceKeyField;
    QString sourceNumberField;
    /// What the next stage has taken of each line; empty for the receivals, which end a chain.
    QString carriedField;
    QString remarkField;

    // The source bill
    QString pickCaption;
    QString selectBillClassName;
    QString masterCommand;
    QString detailCommand;
    QString sourceFieldList;
    QString destFieldList;
    std::vector<RequiredOrganisation> requiredForPick;
    /// `spbGo` shows.
    bool related = false;

    /// The counterpart's warehouse first, then the bill's own; none for the bills that move no goods.
    std::vector<WarehouseByOrganisation> warehouses;
};

/// The nine bills, in the order of their chains.
const std::vector<DistributionBillSpec>& DistributionBills();

/// A distribution bill, as its description makes it. The default price of a typed style is the sale price rule's for
/// the user's organisation; the deliveries and receivals offer, for each warehouse of the header, only those that the
/// organisation beside it is assigned, and lead on from the grid's settings to the stock distribution.
class TfrmDistributionBill : public TfrmBill {
    Q_OBJECT

public:
    explicit TfrmDistributionBill(const DistributionBillSpec& spec, QWidget* owner = nullptr);

    /// Shows the pick button with its caption, and the related topics.
    void FormCreate() override;
    void Init() override;
    /// After the inherited fields, which name the user as the operator: the user's organisation in the fields that the
    /// bill gives it.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The sale price rule's wholesale price, or the style's own, for a style that a line has not entered while the
    /// configuration asks for default prices; then the inherited reaction, always.
    void OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value) override;
    /// Refuses, in order, while an organisation that the source bills are chosen by is empty; then the inherited pick.
    void spbSelectBillClick() override;
    /// After the inherited one: a warehouse field of the header offers exactly the warehouses that the organisation
    /// beside it is assigned, none when it is assigned none. The counterpart's is refused until its organisation is
    /// chosen.
    void BeforeGetData(const TFieldInfo& fieldInfo) override;
    /// After the inherited one: a warehouse field that the user steps into offers the same warehouses to a typed code
    /// as its pop-up does, none while the organisation beside it is not chosen.
    void EditEnter(const TFieldInfo& fieldInfo) override;
    /// The grid's properties, then the stock distribution beside the bill, for the bills that move goods.
    void ShowSetting() override;

    const DistributionBillSpec& Spec() const { return m_spec; }

protected:
    using TfrmBill::Confirm;

    /// After the inherited one: keeps the filter that the shared warehouses have, which the lookups narrow.
    void FormShow() override;
    /// After the inherited one: gives the warehouses the filter they had.
    bool FormClose() override;

private:
    /// The key of the organisation chosen in a header field; empty when none is.
    QString ChosenKey(const QString& field) const;
    /// Narrows the warehouses to those of the organisation beside a warehouse field of the header; with `refuse`, an
    /// organisation not yet chosen is refused rather than offered none. Any other field leaves them as they are.
    void OfferWarehouses(const TFieldInfo& fieldInfo, bool refuse);
    void RestoreWarehouses();

    const DistributionBillSpec& m_spec;
    DataSet* m_warehouses = nullptr;
    /// The warehouses' filter as the window found it; none while it has not been kept.
    std::optional<QString> m_foundFilter;
};

/// Registers the window of every bill under its class name, for as long as it lives.
class DistributionBillRegistrations {
public:
    DistributionBillRegistrations();
    ~DistributionBillRegistrations();
    DistributionBillRegistrations(const DistributionBillRegistrations&) = delete;
    DistributionBillRegistrations& operator=(const DistributionBillRegistrations&) = delete;
};

} // namespace pellora::distribution
