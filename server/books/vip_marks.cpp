/*
 * Keeps what a VIP customer has earned, spent and redeemed in step with the bills, and checks what
 * a client may change of it. MoveMarks reads the customer's row, locks it on PostgreSQL, derives
 * the new figures and writes them back with one update. CheckRedemption touches no database: it
 * compares the row before and after a client's write and throws when the change to the marks is
 * not a redemption. Both keep actMark equal to totalMark less totalSubMark, the one by computing
 * it, the other by demanding equal and opposite changes.
 */
#include "server/books/vip_marks.h"

#include "server/store/ddl.h"

namespace pellora::server::books {
namespace {

const QString kVipCustomers = "TbsVipCustomers";

} // namespace

qint64 MarksOf(Money money)
{
    return money.Whole();
}

bool MoveMarks(Writer& server, const BillKind& kind, const Value& vip, qint64 marks, Money spent, const Value& booking)
{
    // A number of nothing but spaces counts as no customer.
    if (vip.IsNull() || vip.Text().trimmed().isEmpty())
        return false;
    Database& database = server.GetDatabase();
    // Every writer of a tenant waits for the others; the row lock says so where it matters, should that change.
    const QString lock = database.GetDialect() == Dialect::Postgres ? " FOR UPDATE" : "";
    const Table rows =
        database.Query(QString("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?%6")
                           .arg(QuoteName(u"totalMark"), QuoteName(u"totalSubMark"), QuoteName(u"totalConsumed"),
                                QuoteName(kVipCustomers), QuoteName(u"vipID"), lock),
                       {vip},
                       {{.name = "totalMark", .type = FieldType::Integer},
                        {.name = "totalSubMark", .type = FieldType::Integer},
                        {.name = "totalConsumed", .type = FieldType::Money}});
    if (rows.RowCount() == 0)
        return false;
    // With totalMark 100, totalSubMark 30 and 20 marks to add, totalMark becomes 120 and actMark
    // 120 - 30 = 90. actMark is computed afresh, not moved. It can fall below zero when marks are
    // taken back that were already redeemed.
    const qint64 earned = rows.At(0, 0).Int() + marks;
    ColumnValues values{{"totalMark", earned}, {"actMark", earned - rows.At(0, 1).Int()}};
    // Bills of other kinds move the marks alone and leave the customer's spending as it is.
    if (kind.settlement.oweSign > 0) {
        values.push_back({"totalConsumed", rows.At(0, 2).Amount() + spent});
        // The last purchase is the latest sale, which a sale that a till sends late does not displace.
        const Table last =
            database.Query(QString("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %2 DESC, %6 DESC, %3 DESC LIMIT 1")
                               .arg(QuoteName(kind.settlement.billed), QuoteName(kind.date), QuoteName(kind.key),
                                    QuoteName(kind.header), QuoteName(kind.settlement.vip), QuoteName(u"dateCreated")),
                           {vip},
                           {{.name = "total", .type = FieldType::Money},
                            {.name = "date", .type = FieldType::DateTime},
                            {.name = "key"}});
        const bool found = last.RowCount() > 0;
        // The bill being booked is already among the stored ones, but its total is not, so `spent`
        // stands in for it. If a later bill comes first, that bill's stored total is used.
        const bool isBooking = found && !booking.IsNull() && last.At(0, 2).Text() == booking.Text();
        values.push_back({"lastConsumed", isBooking ? spent : found ? last.At(0, 0).Amount() : Money()});
        values.push_back({"dateLastConsumed", found ? last.At(0, 1) : Value()});
    }
    // The row was there a moment ago, so this is an error and not the false that means there is no
    // customer to move.
    if (!server.Update(server.TableNamed(kVipCustomers), vip, values))
        throw Error(QString("VIP“%1”已被删除").arg(vip.Text()));
    return true;
}

void CheckRedemption(const TableSpec& table, const RowChange& change)
{
    // The row is being deleted, so there are no new marks to check.
    if (change.after.empty())
        return;
    const int redeemedColumn = table.FindColumn(u"totalSubMark");
    const int leftColumn = table.FindColumn(u"actMark");
    const int dateColumn = table.FindColumn(u"lastSubMark");
    const Value& number = change.after[table.FindColumn(u"vipNo")];
    const QString named = "“" + (number.IsNull() ? change.after[0].Text() : number.Text()) + "”";
    if (change.before.empty()) {
        for (const int column : {redeemedColumn, leftColumn, dateColumn})
            if (const Value& value = change.after[column]; !value.IsNull() && value.Text() != u"0")
                throw Error(QString("新VIP%1不能带有 %2：积分由零售单获得，只能在收银台兑换")
                                .arg(named, table.columns[column].name));
        return;
    }
    const std::vector<Value>& before = change.before;
    const std::vector<Value>& after = change.after;
    // An edit that leaves the three columns alone passes here; without this, changing any other
    // column would demand today's date.
    if (before[redeemedColumn] == after[redeemedColumn] && before[leftColumn] == after[leftColumn] &&
        before[dateColumn] == after[dateColumn])
        return;
    // A redemption of 20 takes totalSubMark from 30 to 50 and actMark from 90 to 70, so both
    // differences are 20.
    const qint64 redeemed = after[redeemedColumn].Int() - before[redeemedColumn].Int();
    const qint64 spent = before[leftColumn].Int() - after[leftColumn].Int();
    if (redeemed != spent || after[dateColumn].Date() != QDate::currentDate())
        throw Error(QString("VIP%1的积分只能兑换：totalSubMark 加上兑换的积分，actMark 减去同样的积分，lastSubMark "
                            "为今天")
                        .arg(named));
    // Zero comes here when only lastSubMark was changed to today; a negative number, when marks
    // were handed back.
    if (redeemed < 1)
        throw Error(QString("VIP%1兑换的积分为 %2，应为大于 0 的整数").arg(named).arg(redeemed));
    // With 15 marks left, redeeming 20 would leave -5; the message names the 15.
    if (after[leftColumn].Int() < 0)
        throw Error(
            QString("VIP%1可兑换积分只有 %2，不能兑换 %3").arg(named).arg(before[leftColumn].Int()).arg(redeemed));
}

} // namespace pellora::server::books
