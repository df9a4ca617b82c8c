#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

namespace {

/// The table of journal entries: each names the bill that wrote it, by its header table and key, so that undoing
/// the audit takes out exactly what the audit wrote. Only the server writes them.
TableSpec Journal(const QString& name, const QString& key, std::initializer_list<Column> columns)
{
    TableSpec table =
        Tenant(name, {Key(key), Text("billTable", 50), Ref("billID"), Number("billNo"), Date("billDate"), Ref("orgID")},
               {.readOnly = true});
    for (const Column& column : columns)
        table.columns.append(column.Spec());
    table.columns.append(Moment("dateBooked").Stamped().Spec());
    // Reports read a period of entries out of years of them.
    table.indexes.append(QStringList{"billDate"});
    return table;
}

} // namespace

// Stock, balances, carried quantities and settled amounts are running totals of these journals, and reports read
// them: the signs are those of the stock, the partner's debt and the account.
std::vector<TableSpec> JournalTables()
{
    // What a customer, supplier or cashier was billed and what was settled, offset or paid ahead. An entry that
    // settles or offsets a source bill names it, and the books sum what was taken from a source whenever they restore
    // its status.
    TableSpec partners =
        Journal("TacPartnerJournal", "partnerJournalID",
                {Ref("customerID"), Ref("supplierID"), Employee("cashierID"), Text("sourceTable", 50), Ref("sourceID"),
                 Amount("amountBilled"), Amount("amountSettled"), Amount("amountOffset"), Amount("amountAdvance")});
    partners.indexes.append(QStringList{"sourceTable", "sourceID"});
    return {
        // Goods in (positive) and out (negative) of a warehouse, at their cost.
        Journal("TstStockJournal", "stockJournalID",
                {Ref("lineID"), Ref("warehouseID"), Ref("productID"), Whole("qty"), Amount("cost")}),
        std::move(partners),
        // Money into (positive) and out of a bank account.
        Journal("TacAccountJournal", "accountJournalID", {Ref("accountID"), Amount("amount")}),
    };
}

} // namespace pellora::server::tables
