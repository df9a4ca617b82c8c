#pragma once

#include "shell/bill/bill.h"

namespace pellora::retail {

/// The retail return (program F03): goods sold at the till that a customer brings back into the shop's warehouse.
/// Its lines are picked from the sales of its warehouse, as much of each line as has not come back yet, each line
/// with the sale's key and number; the unit is the product's. A new return belongs to the user's organisation and
/// warehouse, and its audit takes the goods in.
class TfrmTrtRejects : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    void Init() override;
    /// Refuses before a warehouse is chosen, whose sales alone are offered; then the inherited pick.
    void spbSelectBillClick() override;
};

} // namespace pellora::retail
