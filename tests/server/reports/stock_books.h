#pragma once

// A small set of stock books worked out by hand, which the stock reports' tests read through the real server as a
// client does.
//
// The chain of "Acme", its warehouses, and who may see what:
//
//     总部 H (type TH, warehouse W0 总仓)
//     ├── 一店 S1 (type TS, warehouse W1 一店仓)         the clerk "clerk" (employee E1 店员甲) sees S1 alone
//     └── 华南区 R (type TR)
//         └── 二店 S2 (type TS, warehouse W2 二店仓)
//
// Products, each of a style in a colour and a size, all counted in 件:
//
//     P1 T100-01 衬衫红M   style ST1 T100: class K1 上装, G1, B1, I1, 2023, gender 1, SE1, cost price 40   RED M
//     P2 T100-02 衬衫红L   style ST1                                                                      RED L
//     P3 J200-01 夹克蓝M   style ST2 J200: class K2 外套, G2, B2, I2, 2024, gender 2, SE2, cost price 150  BLU M
//
// The bills, each audited in this order unless said otherwise, with what they move at the moving average
// (quantity / value of the stock row after it):
//
//     SI-1 2024-05-02 S1 其它入库 W1  P1 10 x 40                         W1 P1 +10 / +400    10 / 400
//     PR-1 2024-05-06 S1 采购收货 W1  V1 供应商甲: P1 10 x 50, tax 10%   W1 P1 +10 / +500    20 / 900  (avg 45)
//     SI-2 2024-05-06 H  其它入库 W0  P3 5 x 150                         W0 P3  +5 / +750     5 / 750
//     SO-1 2024-05-07 S1 其它出库 W1  P1 4 x 45, operator 店员甲         W1 P1  -4 / -180    16 / 720
//     ST-1 2024-05-07 H  调拨 W0 -> W2: P3 2 x 150                       W0 P3  -2 / -300     3 / 450
//                                                                        W2 P3  +2 / +300     2 / 300
//     SI-4 2024-05-07 S1 其它入库 W1  P1 100 x 40, left open             (counts nowhere)
//     SD-1 2024-05-08 S1 销售发货 W1  C1 甲: P1 2 x 100                  W1 P1  -2 /  -90    14 / 630
//     IA-1 2024-05-08 S1 盘点 W1: P1 book 14, counted 12                 W1 P1  -2 /  -90    12 / 540
//                                 P2 book 0, counted 3 (no stock yet: at the style's cost price)
//                                                                        W1 P2  +3 / +120     3 / 120
//     ST-2 2024-05-08 S1 调拨 W1 -> W0: P1 1 x 45                        W1 P1  -1 /  -45    11 / 495
//                                                                        W0 P1  +1 /  +45     1 /  45
//     SO-2 2024-05-08 S2 其它出库 W2  P3 1 x 150                         W2 P3  -1 / -150     1 / 150
//     SI-3 2024-05-09 S1 其它入库 W1  P1 1 x 45                          W1 P1  +1 /  +45    12 / 540
//
// so that the stock at the end is W0 P1 1 / 45, W0 P3 3 / 450, W1 P1 12 / 540, W1 P2 3 / 120 and W2 P3 1 / 150.
// In the tenant "Other", with the same keys, SI-1 2024-05-07 brings 9 of P1 into W1, which no report of Acme shows.

#include "tests/server/reports/report_harness.h"

namespace pellora::server::testing {

class StockBooks : public ReportHarness {
protected:
    void SetUp() override;
};

} // namespace pellora::server::testing
