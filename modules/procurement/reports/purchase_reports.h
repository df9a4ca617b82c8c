#pragma once

// The purchase reports: the purchase bills and the orders' fulfilment, what is overdue, and what was bought per class,
// supplier and product, with their lines, and the prices that each supplier charged, as the server works them out from
// the audited bills.

#include "shell/query/report_spec.h"

#include <vector>

namespace pellora {

namespace procurement {

/// The purchase reports that need nothing but their description, each registered under its class name.
const std::vector<ReportSpec>& PurchaseReports();

} // namespace procurement

/// The bill list, whose empty grid totals the bills' amounts before the first query; once the bills are there, their
/// amounts of several kinds are not added up.
class TfrmSPprFormBrowse : public TfrmReport {
    Q_OBJECT

public:
    explicit TfrmSPprFormBrowse(QWidget* owner = nullptr);

protected:
    void DefineColumns(TqxGrid& grid) override;
};

/// The purchase prices of each style, colour and size, side by side for the suppliers in the result: three columns per
/// supplier, titled with its short name over the kind of price, and each style and colour shown on its first row only.
class TfrmSPprPriceContrast : public TfrmReport {
    Q_OBJECT

public:
    explicit TfrmSPprPriceContrast(QWidget* owner = nullptr);

    /// After the base's binding: the suppliers' titles, and the repeated styles and colours blanked.
    void FillGrid() override;
    /// After the base's: the titles of the price columns of the empty grid.
    void FormShow() override;

protected:
    /// The fixed columns, then a price column for each price field of the result; before the first query one column
    /// for each kind of price.
    void DefineColumns(TqxGrid& grid) override;
};

} // namespace pellora
