#pragma once

#include "server/service/procedures.h"

#include <QDate>

namespace pellora::server {

namespace books {
struct BillKind;
}

/// The bills that keep a period from being closed because they are not audited yet, gathered over their kinds and
/// listed as the closing windows show them.
class BlockingBills {
public:
    explicit BlockingBills(Writer& writer) : m_writer(writer) {}

    /// Adds the kind's open bills that `condition`, over its header "h", keeps with its "?" values, each shown as
    /// `type`.
    void Add(const books::BillKind& kind, const QString& type, const QString& condition,
             const std::vector<Value>& values);

    /// The bills as rows `billID`, `billCode` (the code under which the closing window opens it), `Code` (its type),
    /// `billNo`, `orgName`, `dateCreated`, by date and number.
    Table Rows() const;

private:
    struct Bill {
        QString key;
        QString code;
        QString type;
        QString number;
        QString organisation;
        QDate date;
    };

    Writer& m_writer;
    std::vector<Bill> m_bills;
};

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
