#pragma once

// The lines that reports read, by family of bills: each family is one derived table over the bills' own tables, in
// which every kind of bill stands with the same columns and the signs of the books, so that a report sums a family
// without knowing its kinds.
//
// The journals need no source of their own: `TstStockJournal` (per bill and line, `warehouseID`, `productID`, `qty`
// and `cost`, positive in, negative out), `TacPartnerJournal` (per bill, `customerID`, `supplierID` or `cashierID`,
// with `amountBilled`, `amountSettled`, `amountOffset` and `amountAdvance`) and `TacAccountJournal` (per bill,
// `accountID` and `amount`, positive in) are read as they stand; each entry has the bill's `billTable`, `billID`,
// `billNo`, `billDate` and `orgID`.

#include "platform/data/table.h"

#include <QString>

#include <map>
#include <vector>

namespace pellora::server {
class Database;
}

namespace pellora::server::reports {

/// Which bills a source holds: the audited ones, which every report counts, or the open ones too, which the bill
/// lists show.
enum class Bills { Audited, All };

/// One kind of bill of a family: its header table, whose description in the books gives its key, number, date,
/// organisation and lines; the sign of its quantities and amounts; the bill type's text that reports show and
/// drill-downs map; and, by name, the family's columns that this kind fills in its own way.
struct SourceKind {
    QString header;
    int sign = +1;
    QString billType;
    std::map<QString, QString> columns = {};
};

/// A column of a family: its name, and its expression over the header "h" and the line "d". A signed column is
/// negated for the kinds whose sign is negative.
struct SourceColumn {
    QString name;
    QString sql;
    bool isSigned = false;
};

/// The lines of the kinds as one derived table, to stand after FROM with an alias. Each row has `billTable`, `BillID`,
/// `billType`, `billNo`, `billDate` (the header's date or moment as stored, which Report::Period reads), `status`,
/// `orgID` and `itemNo`, then the family's columns in order.
QString LineSource(const std::vector<SourceKind>& kinds, const std::vector<SourceColumn>& columns,
                   Bills bills = Bills::Audited);
/// The same, one row per bill, for the bill lists: the family's columns are over the header "h" alone, and there is
/// no `itemNo`.
QString BillSource(const std::vector<SourceKind>& kinds, const std::vector<SourceColumn>& columns,
                   Bills bills = Bills::Audited);

/// Fills the `amountBilled` that a bill list left empty for the open bills whose lines the audit has not priced yet:
/// their lines priced as the audit will price them, with the sign of their kind. `headers` gives, by bill type, the
/// header table of such bills and the sign of their totals; rows of other types are left as they are.
void PriceOpenBills(Database& database, Table& bills, const std::map<QString, std::pair<QString, int>>& headers);

/// The lines of sale deliveries ("销售发货单", positive) and sale returns ("销售退货单", negative): `customerID`,
/// `warehouseID`, `productID`, `unitID`, `qty`, `unitPrice`, `discount`, `taxRate`, `Damount`, `Tamount`, `amount`
/// (with tax), `cost`, `sourceID` (the sale order of a delivery line, the delivery of a return line) and `remark`.
/// Signed: `qty`, `Damount`, `Tamount`, `amount` and `cost`.
QString SaleLines(Bills bills = Bills::Audited);

} // namespace pellora::server::reports
