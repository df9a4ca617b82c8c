#pragma once

// The purchase bills of one small set of books, worked out by hand, beside the sale bills of report_books.h: the
// chain, its products and users are those, and the purchase reports read these through the real server.
//
// Suppliers V1 "01" 甲厂 and V2 "02" 乙厂; classes K1 "K1" 上衣 (style T100) and K2 "K2" 外套 (style J200); the
// buyer E2 采购乙 of the head office, beside the clerk's E1 of S1.
//
// Orders ("采购订单"), audited unless said otherwise, with what receipts took of each line (received / ordered):
//
//     PO-1 2024-05-01 H  V1 by E2, due 05-10: P1 10 x 40                10 / 10     400
//                                             P3  5 x 150, tax 10%       2 / 5      825     total 1225, "R"
//     PO-2 2024-05-02 S1 V2 by E1, due 05-20: P2  4 x 45                 4 / 4      180     "A"
//     PO-3 2024-05-03 H  V2, left open                                                      (counts nowhere)
//     PO-4 2024-05-04 S1 V2 by E1, due 05-08: P3  2 x 150                0 / 2      300     "C"
//     PO-5 2024-05-05 H  V1 by E2, due 05-06: P2  2 x 45                 1 / 2       90     closed, "M"
//
// Receipts ("采购收货单") and the return ("采购退货单") (amount before tax / tax / with tax):
//
//     PA-1 2024-05-06 H  V1: P1 10 x 40 of PO-1                            400 /  0 /  400
//                            P3  2 x 150, tax 10%, of PO-1                 300 / 30 /  330
//     PA-2 2024-05-07 S1 V2: P2  4 x 45, discount 90%, of PO-2             162 /  0 /  162
//                            P1  3 x 42                                    126 /  0 /  126
//     PA-3 2024-05-08 H  V1: P1  5 x 44                                    220 /  0 /  220
//                            P2  1 x 45 of PO-5                             45 /  0 /   45
//     PR-1 2024-05-08 H  V1: P1  2 x 40 back from PA-1                     -80 /  0 /  -80
//     PA-4 2024-05-08 S1 V1: P2  2 x 50, left open                         (counts nowhere)
//
// and the payment ("付款单") AP-1 2024-05-07 H V1 of 100 "预付货款", left open. In the tenant "Other", with the same
// keys, PA-1 2024-05-06 S1 V1: P1 9 x 40, which no report of Acme shows.

#include "tests/server/reports/report_books.h"

namespace pellora::server::testing {

class PurchaseBooks : public ReportBooks {
protected:
    void SetUp() override;
};

} // namespace pellora::server::testing
