#pragma once

#include "server/service/procedures.h"

#include <QDate>

namespace pellora::server {

/// The monthly closing: `SPacClosingCheckMonthly` tenant, organisation, message number.
///
/// It lists the tenant's open bills dated up to the new closing date (the closed month + 1, on the configuration's
/// closing day) as rows `billID`, `billCode`, `Code`, `billNo`, `orgName`, `dateCreated`, by date and number. With
/// none it moves the period one month, records the closing in `TacClosingMonthly`, and answers with no rows. It
/// refuses, changing nothing, a period that has not ended, another tenant, and a user who may not audit under the
/// closing's program.
Table CloseMonth(ProcedureCall& call);

/// The day that closes the month: the configuration's closing day, the month's last for a day of 0 or one that the
/// month lacks.
QDate ClosingDayOf(int year, int month, int closingDay);

/// The code under which the closing window opens a bill of the program; a code of no program for a bill that the
/// window cannot open.
QString ClosingBillCode(const QString& program);

} // namespace pellora::server
