#include "server/service/closing.h"

#include "platform/text/collation.h"
#include "platform/values/guid.h"
#include "server/books/bill_kinds.h"
#include "server/service/status_rights.h"
#include "server/store/ddl.h"
#include "server/store/tables/catalog/catalog.h"

#include <QHash>

#include <algorithm>

namespace pellora::server {
namespace {

/// The closing's own program, under whose audit right a month is closed.
constexpr char kClosingProgram[] = "L04";
constexpr char kClosingFunction[] = "F07";

/// The codes under which the closing window opens a bill, by the program that keeps it. A transfer is "IT" and a
/// stock-take "IC" here, the reverse of their numbers' prefixes, and the two receivals of the distribution are "DB"
/// and "DR"; the cashier's float and hand-in keep codes of their own, which the monthly closing opens nothing for.
const QHash<QString, QString>& BillCodes()
{
    static const QHash<QString, QString> codes{
        {"I01", "AA"}, {"I02", "AP"}, {"I03", "AG"}, {"I04", "AO"}, {"I05", "AI"}, {"I06", "AT"},
        {"E03", "II"}, {"E04", "IO"}, {"E05", "IT"}, {"E06", "IC"}, {"E07", "IP"}, {"C03", "PO"},
        {"C04", "PA"}, {"C05", "PR"}, {"D05", "SO"}, {"D06", "SD"}, {"D07", "SR"}, {"G04", "DD"},
        {"G05", "DB"}, {"G08", "DE"}, {"G09", "DR"}, {"F03", "RR"}, {"F04", "RB"}, {"F05", "RT"},
    };
    return codes;
}

/// What the window shows as a bill's type: its program's caption.
QString TypeName(const QString& program)
{
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> byCode;
        for (const tables::CatalogProgram& each : tables::ProductCatalog().programs)
            byCode.insert(each.code, each.caption);
        return byCode;
    }();
    return captions.value(program, program);
}

/// The user of the connection, who must be allowed to close; returns the user's login name.
QString CheckRight(ProcedureCall& call)
{
    Database& database = call.writer.GetDatabase();
    if (!call.user || !Granted(database, *call.user, kClosingProgram, kClosingFunction))
        throw Error("你没有执行此项操作的权限：不能月结");
    const Table users = database.Query(QString("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QuoteName(u"userName"), QuoteName(u"TscUsers"), QuoteName(u"userID")),
                                       {*call.user}, {{.name = "userName"}});
    return users.RowCount() > 0 ? users.At(0, 0).Text() : QString();
}

/// The last closed month, as the configuration keeps it.
struct Period {
    int year = 0;
    int month = 0;
    int closingDay = 0;
};

Period ReadPeriod(Writer& writer)
{
    const Table rows = writer.GetDatabase().Query(QString("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                                      .arg(QuoteName(u"ClosingYear"), QuoteName(u"ClosingMonth"),
                                                           QuoteName(u"ClosingDay"), QuoteName(u"TssConfiguration"),
                                                           QuoteName(u"aspID")),
                                                  {writer.AspID()},
                                                  {{.name = "year", .type = FieldType::Integer},
                                                   {.name = "month", .type = FieldType::Integer},
                                                   {.name = "day", .type = FieldType::Integer}});
    if (rows.RowCount() == 0 || rows.At(0, 0).IsNull() || rows.At(0, 1).Int() < 1 || rows.At(0, 1).Int() > 12)
        throw Error("系统尚未设定会计期间，不能月结");
    return {.year = 2000 + static_cast<int>(rows.At(0, 0).Int()),
            .month = static_cast<int>(rows.At(0, 1).Int()),
            .closingDay = static_cast<int>(rows.At(0, 2).Int())};
}

} // namespace

void BlockingBills::Add(const books::BillKind& kind, const QString& type, const QString& condition,
                        const std::vector<Value>& values)
{
    // The organisation in whose name the bill moves stock and money, as its kind names it: a distribution bill's own
    // side (the organisation that requests, plans, sends or receives it); none when the header lacks it.
    const TableSpec& header = m_writer.TableNamed(kind.header);
    const bool named = header.FindColumn(kind.organisation) >= 0;
    const QString join =
        named ? QString(" LEFT JOIN %1 o ON o.%2 = h.%3")
                    .arg(QuoteName(u"TbsOrganizations"), QuoteName(u"orgID"), QuoteName(kind.organisation))
              : QString();
    const QString sql = QString("SELECT h.%1, h.%2, SUBSTR(h.%3, 1, 10), %4 FROM %5 h%6 WHERE h.%7 = ? AND (%8)")
                            .arg(QuoteName(kind.key), QuoteName(kind.number), QuoteName(kind.date),
                                 named ? "o." + QuoteName(u"orgName") : QString("NULL"), QuoteName(kind.header), join,
                                 QuoteName(u"status"), condition);
    std::vector<Value> bound{Value(QString("U"))};
    bound.insert(bound.end(), values.begin(), values.end());
    const Table rows = m_writer.GetDatabase().Query(
        sql, bound, {{.name = "key"}, {.name = "number"}, {.name = "date"}, {.name = "org"}});
    const QString code = ClosingBillCode(kind.program);
    for (int row = 0; row < rows.RowCount(); ++row)
        m_bills.push_back({.key = rows.At(row, 0).Text(),
                           .code = code,
                           .type = type,
                           .number = rows.At(row, 1).Text(),
                           .organisation = rows.At(row, 3).Text(),
                           .date = QDate::fromString(rows.At(row, 2).Text(), Qt::ISODate)});
}

Table BlockingBills::Rows() const
{
    std::vector<Bill> bills = m_bills;
    std::ranges::stable_sort(bills, [](const Bill& a, const Bill& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return CompareText(a.number, b.number) < 0;
    });
    Table table({{.name = "billID"},
                 {.name = "billCode"},
                 {.name = "Code"},
                 {.name = "billNo"},
                 {.name = "orgName"},
                 {.name = "dateCreated", .type = FieldType::Date}});
    for (const Bill& bill : bills)
        table.AppendRow({bill.key, bill.code, bill.type, bill.number, bill.organisation,
                         bill.date.isValid() ? Value(bill.date) : Value()});
    return table;
}

QDate ClosingDayOf(int year, int month, int closingDay)
{
    const QDate first(year, month, 1);
    return first.addDays((closingDay <= 0 || closingDay > first.daysInMonth() ? first.daysInMonth() : closingDay) - 1);
}

QString ClosingBillCode(const QString& program)
{
    // The program's own code is no closing code: such a bill is listed, and opens nothing.
    return BillCodes().value(program, program);
}

Table CloseMonth(ProcedureCall& call)
{
    Writer& writer = call.writer;
    const QString tenant = call.Argument(0).Text().trimmed();
    if (!SameText(tenant, writer.AspID()))
        throw Error(QString("不能为公司 %1 月结：当前连接的是公司 %2").arg(tenant, writer.AspID()));
    const QString userName = CheckRight(call);

    const Period closed = ReadPeriod(writer);
    const QDate next = QDate(closed.year, closed.month, 1).addMonths(1);
    const QDate closingDate = ClosingDayOf(next.year(), next.month(), closed.closingDay);
    if (closingDate >= QDate::currentDate())
        throw Error(QString("会计期间 %1年%2月 要到 %3 以后才结束，现在不能月结")
                        .arg(next.year())
                        .arg(next.month())
                        .arg(closingDate.toString(Qt::ISODate)));

    // The closing freezes the bills dated before the closing day, as the books refuse to audit or undo them; one of
    // the closing day itself stays open to both, so it does not block the closing. A "YYYY-MM-DD" compares with dates
    // and moments alike.
    const QString frozenBefore = closingDate.toString(Qt::ISODate);
    BlockingBills open(writer);
    for (const books::BillKind& kind : books::BillKinds())
        if (!kind.arrivesBooked)
            open.Add(kind, TypeName(kind.program), "h." + QuoteName(kind.date) + " < ?", {Value(frozenBefore)});
    Table result = open.Rows();
    if (result.RowCount() > 0)
        return result;

    // The period is the server's to keep, so the server writes it, in the transaction of the call.
    Writer server = writer.ForServer();
    const ColumnValues period{{"ClosingYear", qint64(next.year() - 2000)}, {"ClosingMonth", qint64(next.month())}};
    if (!server.Update(server.TableNamed(u"TssConfiguration"), writer.AspID(), period))
        throw Error("系统尚未设定会计期间，不能月结");
    const QString organisation = call.Argument(1).Text().trimmed();
    server.Insert(server.TableNamed(u"TacClosingMonthly"),
                  {{"closingMonthlyID", NewGuid()},
                   {"aspID", writer.AspID()},
                   {"orgID", organisation.isEmpty() ? Value() : Value(organisation)},
                   period[0],
                   period[1],
                   {"creator", userName}});
    return result;
}

} // namespace pellora::server
