#pragma once

// The shop's reports: its bills, the cashiers' cash, the profit on what the tills sold, the salespersons, the VIP
// customers and the best sellers, as the server works them out from the till's sales and the shop's bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora::retail {

/// The shop's reports as data.
const std::vector<ReportSpec>& RetailReports();

/// A report whose rows are the shop's bills. A till sale ("零售单") has no window of its own to open it on, since the
/// till only makes new ones: a double-click shows the sale and its lines in the sale viewer. Any other bill opens in
/// its own program, as the description maps its type.
class TfrmShopBills : public TfrmReport {
    Q_OBJECT

public:
    explicit TfrmShopBills(const ReportSpec& spec, QWidget* owner = nullptr);

    void spbGoClick() override;

private:
    void ShowSale(const QString& sale);
};

/// Registers the shop's reports under their class names for as long as it lives: those whose rows are bills as a
/// TfrmShopBills, the others as a TfrmReport. The package holds one as a static object of its entry file.
class RetailReportRegistrations {
public:
    RetailReportRegistrations();
    ~RetailReportRegistrations();
    RetailReportRegistrations(const RetailReportRegistrations&) = delete;
    RetailReportRegistrations& operator=(const RetailReportRegistrations&) = delete;
};

} // namespace pellora::retail
