#pragma once

// A small set of books worked out by hand, which the analyses' tests read through the real server as a client does.
//
// The chain of "Acme", its warehouses, and who may see what:
//
//     总部 H "H" (type TH, warehouse W0 总仓, which holds nothing)
//     ├── 一店 S1 "S1" (type TS, warehouse W1 一店仓)     the clerk "clerk" (employee E1 店员甲) sees S1 alone
//     └── 华南区 R "R" (type TR)
//         └── 二店 S2 "S2" (type TS, warehouse W2 二店仓)  employee E2 店员乙
//
// Two styles in two size groups, each product counted in 件:
//
//     ST1 T100 衬衫  class K1 "01" 上装, size group G1 "01" 服装码, brand B1 "01" 甲牌, ingredient I1 "01" 棉,
//                    2024, gender 男, season SE1 "01" 春夏, cloth code C1, purchase price 50
//         P1 T100-01 衬衫红M (RED "01" 红, M)   P2 T100-02 衬衫红L (红, L)   P3 T100-03 衬衫蓝M (BLU "02" 蓝, M)
//     ST2 X200 跑鞋  class K2 "02" 鞋类, size group G2 "02" 鞋码, brand B2 "02" 乙牌, ingredient I2 "02" 皮,
//                    2025, gender 女, season SE2 "02" 秋冬, cloth code C2, purchase price 120
//         P4 X200-01 跑鞋黑38   P5 X200-02 跑鞋黑39   P6 X200-03 跑鞋黑40   (BLK "03" 黑)
//
// Sizes in their order: M, L, 38, 39, 40. Customers C1 "01" 甲 and C2 "02" 乙; the VIP V1 "V001" 王芳.
//
// The bills of June 2025, all audited unless said otherwise, with what they move at the moving average; the week of
// 2 to 8 June is "25年第23周", that of 9 to 15 June "25年第24周":
//
//     PR-1 06-02 S1 采购收货 W1: P1 10, P2 10, P3 5, each x 40              W1 P1 10, P2 10, P3 5
//     PR-2 06-02 S2 采购收货 W2: P4 6, P5 6, P6 6, each x 100               W2 P4 6, P5 6, P6 6
//     PJ-1 06-03 S1 采购退货 W1, of PR-1: P3 1 x 40                          W1 P3 4
//     ST-1 06-04 S1 调拨 W1 -> W2: P1 2 x 40                                W1 P1 8; W2 P1 2
//     IA-1 06-05 S2 盘点 W2: P4 book 6 counted 5, P5 book 6 counted 7       W2 P4 5, P5 7
//     SD-1 06-05 S1 销售发货 W1 C1, by E1: P1 3 x 80, P2 2 x 80              W1 P1 5, P2 8   amount 400, cost 200
//     TS-1 06-06 S2 零售 W2, seller E2, VIP V1: P4 1 x 200, P6 2 x 200      W2 P4 4, P6 4   amount 600, cost 300
//     SR-1 06-10 S1 销售退货 W1 C1, by E1, of SD-1: P1 1 x 80                W1 P1 6         amount -80, cost -40
//     TS-2 06-11 S1 零售 W1, seller E1, no VIP: P2 1 x 100                   W1 P2 7         amount 100, cost 40
//     SD-2 06-12 S2 销售发货 W2 C2, no operator: P5 2 x 150                  W2 P5 5         amount 300, cost 200
//     SD-3 06-12 S1 销售发货 W1 C2: P3 1 x 80, left open                     (counts nowhere)
//
// so that the stock at the end is W1 P1 6, P2 7, P3 4 and W2 P1 2, P4 4, P5 5, P6 4: 32 pieces; at the end of 4 June
// it was 42, at the end of 5 June 37. What was sold: 10 pieces for 1320, at a cost of 700 (wholesale 6 for 620 at
// 360, the till 4 for 700 at 340).
//
// In the tenant "Other", with the same keys, SI-1 06-03 brings 9 of P1 into W1 and SD-1 06-05 sells them, which no
// report of Acme shows.

#include "tests/server/reports/report_harness.h"

namespace pellora::server::testing {

/// The reports are asked as a window asks them unless a case says otherwise: in Acme, over the first two weeks of
/// June 2025 and every warehouse of the chain.
class AnalysisBooks : public ReportHarness {
protected:
    void SetUp() override;
};

} // namespace pellora::server::testing
