#pragma once

// A small set of distribution books worked out by hand, which the distribution reports' tests read through the real
// server as a client does.
//
// The chain of "Acme", its warehouses, and who may see what:
//
//     总部 H (type TH, warehouses W0 总仓 and W3 备货仓; employee E0 调度员)
//     ├── 一店 S1 (type TS, warehouse W1 一店仓)         the clerk "clerk" (E1 店员甲) sees the bills from or to S1
//     └── 华南区 R (type TR)
//         └── 二店 S2 (type TS, warehouse W2 二店仓)
//
// Products, all counted in 件: P1 T100-01 衬衫红M, P2 T100-02 衬衫红L, P3 J200-01 夹克蓝M. Stock-ins of 1 June
// bring P1 20 and P2 10 into W0, P3 10 into W3, and P3 5 into W2.
//
// The goods chain, each bill audited in this order unless said otherwise (amounts are quantity x price):
//
//     CP-1 2024-06-03 request S1 -> H, operator 店员甲: P1 10 x 50, P2 5 x 50              15 / 750
//     CR-1 2024-06-04 approval of CP-1, operator 调度员: P1 8, P2 5                        CP-1 approved 13
//     CP-2 2024-06-05 request S2 -> H, no operator: P3 2 x 200, never approved            2 / 400
//     CP-3 2024-06-05 request S1 -> H: P1 1 x 50, left open                                (counts nowhere)
//     DP-1 2024-06-06 plan H -> S1 for 2024-06-10, from CR-1, remark 首批, operator 调度员:
//                     P1 8 x 50, P2 5 x 50                                                 650
//     DP-2 2024-06-06 plan H -> S2 for 2024-06-12, no source, no operator: P3 2 x 200      400
//     DD-1 2024-06-07 delivery H (W0) -> S1 (W1), 2 days on the road, from DP-1, operator 调度员:
//                     P1 8, P2 3                                                           11 / 550, arrives 06-09
//     DD-2 2024-06-08 delivery H (W3) -> S2 (W2), 5 days on the road, from DP-2, operator 调度员:
//                     P3 2                                                                 2 / 400, arrives 06-13
//     RC-1 2024-06-09 receival S1 (W1) of DD-1: P1 8, P2 1
//
// so that DP-1 has P1 8 of 8 and P2 3 of 5 delivered, DP-2 P3 2 of 2; and under way are DD-1's P2 2 and DD-2's P3 2.
//
// The return chain:
//
//     RJ-1 2024-06-11 return request S1 -> H, operator 店员甲: P1 3 x 50                 3 / 150
//     RR-1 2024-06-12 approval of RJ-1, operator 调度员: P1 3
//     RJ-2 2024-06-12 return request S2 -> R, no operator: P3 1 x 200, never approved    1 / 200
//     RD-1 2024-06-13 return delivery S1 (W1) -> H (W0), from RR-1: P1 3 x 50
//     RD-2 2024-06-14 return delivery S2 (W2) -> H (W0), no source: P3 1 x 200
//     RV-1 2024-06-14 return receival H (W0) of RD-1: P1 3
//
// so that RD-1 has come in whole and RD-2 not at all. In the tenant "Other", with the same keys, a request CP-1 of
// 2024-06-03 asks for 9 of P1, which no report of Acme shows.

#include "tests/server/reports/report_harness.h"

namespace pellora::server::testing {

class DistributionBooks : public ReportHarness {
protected:
    void SetUp() override;
};

} // namespace pellora::server::testing
