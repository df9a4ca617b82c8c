#pragma once

#include <QString>
#include <QStringList>

namespace pellora {

/// The program's package files that the update compares with those the server offers, in the order in which it asks.
inline constexpr char kPackageList[] =
    "qxAccount.bpl,qxAlert30.bpl,qxAnalysis.bpl,qxBasis.bpl,qxDistribution.bpl,qxProcurement.bpl,qxRetail.bpl,"
    "qxRTL30.bpl,qxETL30.bpl,qxCTL30.bpl,qxSale.bpl,qxSecurity.bpl,qxStock.bpl,qxSystem30.bpl";

/// What a download shows once `position` bytes of `total` have been asked for: "OK。" for a file below 1 K, else how
/// many K of how many.
QString DownLoadProgress(qint64 position, qint64 total);

/// Puts the program files that wait in the folder "Bin/Update/" of the program folder in place, before the host
/// program loads the shell. Each file is checked again against its signature and the update key of the installation's
/// "Installation.ini"; a good one replaces its namesake in "Bin/" and leaves "Bin/Update/" with its signature, and
/// any other stays where it is, named in the log. Returns the names of the files put in place.
QStringList InstallUpdates(const QString& appPath);

} // namespace pellora
