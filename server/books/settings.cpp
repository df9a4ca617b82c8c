/*
 * Reads one tenant's closing period and stock rule from its configuration row in a single query,
 * and turns the stored year, month and day into a calendar date.
 */
#include "server/books/settings.h"

#include "server/store/ddl.h"

namespace pellora::server::books {

Settings ReadSettings(Database& database, const QString& aspID)
{
    const Table rows =
        database.Query(QString("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
                           .arg(QuoteName(u"ClosingYear"), QuoteName(u"ClosingMonth"), QuoteName(u"ClosingDay"),
                                QuoteName(u"ZeroStock"), QuoteName(u"TssConfiguration"), QuoteName(u"aspID")),
                       {aspID},
                       {{.name = "year", .type = FieldType::Integer},
                        {.name = "month", .type = FieldType::Integer},
                        {.name = "day", .type = FieldType::Integer},
                        {.name = "zeroStock", .type = FieldType::Boolean}});
    Settings settings;
    // A tenant without a row gets the defaults: no closing date, and stock may go below zero.
    if (rows.RowCount() == 0)
        return settings;
    settings.zeroStock = rows.At(0, 3).Bool();
    const Value year = rows.At(0, 0);
    const qint64 month = rows.At(0, 1).Int();
    // The stock rule is already set by now, so a tenant that never closed a period still keeps it.
    if (year.IsNull() || month < 1 || month > 12)
        return settings;
    // The year is stored as an offset from 2000: 24, 2 and 0 give 2024-02-01 here, and 28 days
    // more make it 2024-02-29.
    const QDate first(2000 + static_cast<int>(year.Int()), static_cast<int>(month), 1);
    // The month's last day stands in for a closing day of 0, or one that the month lacks.
    const qint64 day = rows.At(0, 2).Int();
    settings.closingDate =
        first.addDays((day <= 0 || day > first.daysInMonth() ? first.daysInMonth() : static_cast<int>(day)) - 1);
    return settings;
}

} // namespace pellora::server::books
