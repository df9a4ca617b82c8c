#pragma once

// The money reports: the bank journal, the balances and movements of each bank account, of what each supplier is owed
// and each customer owes, the deliveries with money outstanding, and the customer statement per brand.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::account {

/// The money reports that need nothing but their description, each registered under its class name.
const std::vector<ReportSpec>& AccountReports();

/// The customer statement: one row per customer and brand in the server's order, with each customer's name and
/// opening balance on its first row and its totals on its last, so that the totals row adds each customer once.
class TfrmSPacCustomerAccountDetails : public TfrmReport {
    Q_OBJECT

public:
    explicit TfrmSPacCustomerAccountDetails(QWidget* owner = nullptr);

    /// After the base's binding: the cells that repeat a customer's figures are emptied, and the totals follow.
    void FillGrid() override;
    /// After the base's: the amount returned is titled as the statement calls it, beside the goods received; the
    /// dictionary's caption of the field is another table's.
    void RefreshCaption() override;

    /// The statement's description.
    static const ReportSpec& Description();
};

} // namespace pellora::account
