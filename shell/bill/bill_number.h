#pragma once

#include <QDate>
#include <QString>

namespace pellora {

class TfrmCache;

/// What a bill's number begins with: the bill code, the installation's client number and the day,
/// "SO-001-20240507". The serial follows after another "-".
QString BillNumberPrefix(const QString& billCode, const QString& clientNo, QDate day);

/// The number of a new bill of the code in the table, in which `codeField` holds the numbers: the prefix of the
/// installation and the day, and a serial of at least four digits that comes after the largest stored under that
/// prefix for the tenant and after the last that this installation saved, "SO-001-20240507-0013". A serial past 9999
/// grows a digit and still counts: 10000 comes after 9999.
///
/// When the server does not answer, the serial goes on from the last one that this installation saved. Nothing
/// reserves the number before the bill is stored: two windows that insert at once may be given the same one.
QString NextBillNumber(TfrmCache& cache, const QString& tableName, const QString& codeField, const QString& billCode,
                       QDate day = QDate::currentDate());

/// Tells the installation that a bill of the code was saved under the number, so that NextBillNumber() goes on after
/// it even while the server does not answer. A number that is not one of this installation's for the code, such as
/// another installation's or one typed by hand, is left out. Throws Error when the installation's file cannot be
/// written.
void BillNumberSaved(TfrmCache& cache, const QString& billCode, const QString& number);

} // namespace pellora
