#pragma once

#include <QString>

namespace pellora {

/// The program's package files that the update compares with those the server offers, in the order in which it asks.
inline constexpr char kPackageList[] =
    "qxAccount.bpl,qxAlert30.bpl,qxAnalysis.bpl,qxBasis.bpl,qxDistribution.bpl,qxProcurement.bpl,qxRetail.bpl,"
    "qxRTL30.bpl,qxETL30.bpl,qxCTL30.bpl,qxSale.bpl,qxSecurity.bpl,qxStock.bpl,qxSystem30.bpl";

/// What a download shows once `position` bytes of `total` have been asked for: "OK。" for a file below 1 K, else how
/// many K of how many.
QString DownLoadProgress(qint64 position, qint64 total);

} // namespace pellora
