#pragma once

// One small set of books worked out by hand, which the reports' tests read through the real server as a client does.
//
// The chain of "Acme":
//
//     总部 H (type TH, warehouse W0 总仓)
//     ├── 一店 S1 (type TS, warehouse W1 一店仓)
//     └── 华南区 R (type TR)
//         └── 二店 S2 (type TS)
//
// Customers C1 "01" 甲 and C2 "02" 乙. Products, each of a style (class, group, brand, ingredient, year, gender,
// season) in a colour and a size:
//
//     P1 T100-01 衬衫红M   style ST1 T100: K1, G1, B1, I1, 2023, gender 1, SE1   RED M
//     P2 T100-02 衬衫红L   style ST1                                             RED L
//     P3 J200-01 夹克蓝M   style ST2 J200: K2, G2, B2, I2, 2024, gender 2, SE2   BLU M
//
// Sale bills, all audited unless said otherwise (amount before tax / tax / with tax):
//
//     SD-0 2024-05-05 S2 C2: P3 1 x 300, tax 10%                       300 /  30 / 330
//     SD-1 2024-05-06 S1 C1: P1 2 x 100                                200 /   0 / 200
//                            P3 1 x 300, tax 10%                       300 /  30 / 330
//     SD-2 2024-05-07 S2 C2: P2 3 x 50, discount 80%                   120 /   0 / 120
//     SD-3 2024-05-08 H  C1: P3 2 x 300, tax 10%                       600 /  60 / 660
//     SR-1 2024-05-08 S1 C1: return of P1 1 x 100 from SD-1           -100 /   0 / -100
//     SD-4 2024-05-08 S1 C2: P1 5 x 100, left open                     (counts nowhere)
//     SD-5 2024-05-09 S1 C1: P2 1 x 50                                  50 /   0 / 50
//
// and in the tenant "Other", with the same keys, SD-1 2024-05-07 S1 C1: P1 9 x 100, which no report of Acme shows.
//
// The administrator "admin" sees every organisation; the clerk "clerk" is an employee of S1, and sees S1 alone.

#include "tests/server/reports/report_harness.h"

namespace pellora::server::testing {

class ReportBooks : public ReportHarness {
protected:
    void SetUp() override;

    /// What the books hold, to show that a call changed none of it.
    QString Books();

    /// Connected to Acme without a login.
    std::unique_ptr<wire::Connection> m_nobody;
};

} // namespace pellora::server::testing
