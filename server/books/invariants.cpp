#include "server/books/invariants.h"

#include "server/books/bill_kinds.h"
#include "server/books/sources.h"
#include "server/store/ddl.h"

#include <QHash>

namespace pellora::server::books {
namespace {

const QString kAudited = "('C', 'R', 'A', 'M')";

void CheckStockRows(Database& database, QStringList& broken)
{
    // Both sides in one list, so that a row without entries and entries without a row are found alike.
    const Table rows = database.Query(QString("SELECT w, p, SUM(sq), SUM(sv), SUM(jq), SUM(jv) FROM ("
                                              "SELECT %1 AS w, %2 AS p, %3 AS sq, %4 AS sv, 0 AS jq, 0 AS jv FROM %5 "
                                              "UNION ALL SELECT %1, %2, 0, 0, %3, %6 FROM %7) t GROUP BY w, p "
                                              "HAVING SUM(sq) <> SUM(jq) OR SUM(sv) <> SUM(jv) ORDER BY w, p")
                                          .arg(QuoteName(u"warehouseID"), QuoteName(u"productID"), QuoteName(u"qty"),
                                               QuoteName(u"amountStocked"), QuoteName(u"TstInventory"),
                                               QuoteName(u"cost"), QuoteName(u"TstStockJournal")),
                                      {},
                                      {{.name = "warehouseID"},
                                       {.name = "productID"},
                                       {.name = "qty", .type = FieldType::Integer},
                                       {.name = "value", .type = FieldType::Money},
                                       {.name = "journalQty", .type = FieldType::Integer},
                                       {.name = "journalValue", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row)
        broken << QString("TstInventory 仓库 %1 货品 %2 的库存 %3 件、金额 %4 与库存流水的 %5 件、%6 不符")
                      .arg(rows.At(row, 0).Text(), rows.At(row, 1).Text(), rows.At(row, 2).Text(),
                           rows.At(row, 3).Amount().Fixed(4), rows.At(row, 4).Text(),
                           rows.At(row, 5).Amount().Fixed(4));
}

void CheckEntries(Database& database, const BillKind& kind, QStringList& broken)
{
    const QString entries = QString("SELECT 1 FROM %1 j WHERE j.%2 = ? AND j.%3 = l.%4 AND j.%5 = h.%6")
                                .arg(QuoteName(u"TstStockJournal"), QuoteName(u"billTable"), QuoteName(u"lineID"),
                                     QuoteName(kind.lineKey), QuoteName(u"billID"), QuoteName(kind.key));
    const Table rows =
        database.Query(QString("SELECT h.%1, l.%2, h.%3 FROM %4 h JOIN %5 l ON l.%6 = h.%6 WHERE "
                               "(h.%3 IN %7 AND NOT EXISTS (%8)) OR (h.%3 NOT IN %7 AND EXISTS (%8)) ORDER BY 1, 2")
                           .arg(QuoteName(kind.number), QuoteName(u"itemNo"), QuoteName(u"status"),
                                QuoteName(kind.header), QuoteName(kind.lines), QuoteName(kind.key), kAudited, entries),
                       {kind.header, kind.header}, {{.name = "number"}, {.name = "itemNo"}, {.name = "status"}});
    for (int row = 0; row < rows.RowCount(); ++row)
        broken << QString(rows.At(row, 2).Text() == "U" ? "%1 %2 第 %3 行未审核，却有库存流水"
                                                        : "%1 %2 第 %3 行已审核，却没有库存流水")
                      .arg(kind.header, rows.At(row, 0).Text(), rows.At(row, 1).Text());
}

void CheckCarried(Database& database, const BillKind& kind, QStringList& broken)
{
    const BillKind& source = *KindOfHeader(kind.source.header);
    // What the audited lines that draw on each source bill take from it, line by line as the books match them.
    const Table drawing = database.Query(
        QString("SELECT l.%1, l.%2, l.%3, l.%4 FROM %5 l JOIN %6 h ON h.%7 = l.%7 WHERE h.%8 IN %9 AND l.%1 IS NOT "
                "NULL ORDER BY 1")
            .arg(QuoteName(kind.source.billColumn), QuoteName(kind.source.itemColumn), QuoteName(u"productID"),
                 QuoteName(kind.quantity), QuoteName(kind.lines), QuoteName(kind.header), QuoteName(kind.key),
                 QuoteName(u"status"), kAudited),
        {}, {{.name = "source"}, {.name = "item"}, {.name = "productID"}, {.name = "qty", .type = FieldType::Integer}});
    QHash<QString, std::vector<int>> bySource;
    for (int row = 0; row < drawing.RowCount(); ++row)
        bySource[drawing.At(row, 0).Text().trimmed().toUpper()].push_back(row);

    const Table bills =
        database.Query(QString("SELECT %1, %2 FROM %3 ORDER BY 2, 1")
                           .arg(QuoteName(source.key), QuoteName(source.number), QuoteName(source.header)),
                       {}, {{.name = "key"}, {.name = "number"}});
    for (int bill = 0; bill < bills.RowCount(); ++bill) {
        const Value key = bills.At(bill, 0);
        const std::vector<SourceLine> lines = ReadSourceLines(database, source, kind.source.carried, key);
        std::vector<qint64> taken(lines.size(), 0);
        for (const int row : bySource.value(key.Text().trimmed().toUpper()))
            if (const SourceLine* line = MatchSource(lines, drawing.At(row, 1).Text().trimmed(), drawing.At(row, 2)))
                taken[line - lines.data()] += drawing.At(row, 3).Int();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString named =
                QString("%1 %2 第 %3 行的 %4")
                    .arg(source.lines, bills.At(bill, 1).Text(), lines[i].itemNo, kind.source.carried);
            if (lines[i].carried != taken[i])
                broken << QString("%1 为 %2，而 %3 中已审核的明细共取了 %4")
                              .arg(named)
                              .arg(lines[i].carried)
                              .arg(kind.lines)
                              .arg(taken[i]);
            else if (lines[i].quantity > 0 && lines[i].carried > lines[i].quantity)
                broken << QString("%1 为 %2，超过了数量 %3").arg(named).arg(lines[i].carried).arg(lines[i].quantity);
        }
    }
}

const QString kPartnerJournal = "TacPartnerJournal";

/// Billed - settled - offset = outstanding on every bill that leaves money outstanding, each figure the sum of the
/// journal entries that name the bill as their source, and never below zero; an audited bill is billed the total of
/// its lines, and an open one nothing.
void CheckOutstanding(Database& database, const BillKind& kind, QStringList& broken)
{
    const Settlement& rules = kind.settlement;
    const Table rows = database.Query(
        QString("SELECT h.%1, h.%2, h.%3, h.%4, h.%5, h.%6, j.b, j.s, j.o, l.t FROM %7 h "
                "LEFT JOIN (SELECT %8 AS id, SUM(%9) AS b, SUM(%10) AS s, SUM(%11) AS o FROM %12 WHERE %13 = ? "
                "GROUP BY %8) j ON j.id = h.%14 "
                "LEFT JOIN (SELECT %14 AS id, SUM(%15) AS t FROM %16 GROUP BY %14) l ON l.id = h.%14 ORDER BY 1")
            .arg(QuoteName(kind.number), QuoteName(u"status"), QuoteName(rules.billed), QuoteName(rules.settled),
                 QuoteName(rules.offset), QuoteName(kind.outstanding), QuoteName(kind.header), QuoteName(u"sourceID"),
                 QuoteName(u"amountBilled"))
            .arg(QuoteName(u"amountSettled"), QuoteName(u"amountOffset"), QuoteName(kPartnerJournal),
                 QuoteName(u"sourceTable"), QuoteName(kind.key), QuoteName(u"amount"), QuoteName(kind.lines)),
        {kind.header},
        {{.name = "number"},
         {.name = "status"},
         {.name = "billed", .type = FieldType::Money},
         {.name = "settled", .type = FieldType::Money},
         {.name = "offset", .type = FieldType::Money},
         {.name = "outstanding", .type = FieldType::Money},
         {.name = "journalBilled", .type = FieldType::Money},
         {.name = "journalSettled", .type = FieldType::Money},
         {.name = "journalOffset", .type = FieldType::Money},
         {.name = "lines", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row) {
        const QString named = kind.header + " " + rows.At(row, 0).Text();
        const bool audited = rows.At(row, 1).Text().trimmed().toUpper() != "U";
        const Money billed = rows.At(row, 2).Amount();
        const Money settled = rows.At(row, 3).Amount();
        const Money offset = rows.At(row, 4).Amount();
        const Money outstanding = rows.At(row, 5).Amount();
        const Money journalBilled = rows.At(row, 6).Amount();
        const Money journalSettled = rows.At(row, 7).Amount();
        const Money journalOffset = rows.At(row, 8).Amount();
        const Money total = audited ? rows.At(row, 9).Amount() : Money();
        if (billed != journalBilled || settled != journalSettled || offset != journalOffset)
            broken << QString("%1 的 %2 %3、%4 %5、%6 %7 与往来流水的 %8、%9、%10 不符")
                          .arg(named, rules.billed, billed.Fixed(2), rules.settled, settled.Fixed(2), rules.offset,
                               offset.Fixed(2), journalBilled.Fixed(2), journalSettled.Fixed(2))
                          .arg(journalOffset.Fixed(2));
        else if (billed - settled - offset != outstanding)
            broken << QString("%1 的 %2 为 %3，而 %4 - %5 - %6 为 %7")
                          .arg(named, kind.outstanding, outstanding.Fixed(2), rules.billed, rules.settled, rules.offset,
                               (billed - settled - offset).Fixed(2));
        else if (outstanding < Money())
            broken << QString("%1 的 %2 为 %3，是负数").arg(named, kind.outstanding, outstanding.Fixed(2));
        else if (billed != total)
            broken << QString(audited ? "%1 已审核，%2 为 %3，而明细的金额合计为 %4" : "%1 未审核，%2 却为 %3，应为 %4")
                          .arg(named, rules.billed, billed.Fixed(2), total.Fixed(2));
    }
}

/// A partner's balance is the running total of its journal entries, and its journal balance is what its bills have
/// outstanding, with what is left of its opening debt, less its advance.
void CheckPartners(Database& database, const PartnerKind& partner, QStringList& broken)
{
    QStringList outstanding;
    for (const BillKind& kind : BillKinds())
        if (kind.settlement.partner == &partner && !kind.outstanding.isEmpty())
            outstanding << QString("SELECT %1 AS id, %2 AS o FROM %3 WHERE %4 IN %5")
                               .arg(QuoteName(kind.partner), QuoteName(kind.outstanding), QuoteName(kind.header),
                                    QuoteName(u"status"), kAudited);
    const QString debt = QString("%1 - %2 - %3")
                             .arg(QuoteName(u"amountBilled"), QuoteName(u"amountSettled"), QuoteName(u"amountOffset"));
    const QString move = partner.balanceIsAdvance ? QuoteName(u"amountAdvance")
                                                  : QString("%1 - %2").arg(debt, QuoteName(u"amountAdvance"));
    const Table rows = database.Query(
        QString("SELECT p.%1, p.%2, j.m, j.d, o.o, b.o FROM %3 p "
                "LEFT JOIN (SELECT %4 AS id, SUM(%5) AS m, SUM(%6) AS d FROM %7 WHERE %4 IS NOT NULL GROUP BY %4) j "
                "ON j.id = p.%4 "
                "LEFT JOIN (SELECT id, SUM(o) AS o FROM (%8) t GROUP BY id) b ON b.id = p.%4 "
                "LEFT JOIN (SELECT %9 AS id, SUM(%6) AS o FROM %7 WHERE %10 = ? GROUP BY %9) o ON o.id = p.%4 "
                "ORDER BY 1")
            .arg(QuoteName(partner.number), QuoteName(partner.balance), QuoteName(partner.table),
                 QuoteName(partner.key), move, debt, QuoteName(kPartnerJournal),
                 outstanding.isEmpty() ? QString("SELECT NULL AS id, 0 AS o") : outstanding.join(" UNION ALL "),
                 QuoteName(u"sourceID"))
            .arg(QuoteName(u"sourceTable")),
        {partner.table},
        {{.name = "number"},
         {.name = "balance", .type = FieldType::Money},
         {.name = "move", .type = FieldType::Money},
         {.name = "debt", .type = FieldType::Money},
         {.name = "opening", .type = FieldType::Money},
         {.name = "outstanding", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row) {
        const QString named = partner.table + " " + rows.At(row, 0).Text();
        const Money balance = rows.At(row, 1).Amount();
        const Money journal = rows.At(row, 2).Amount();
        const Money debt = rows.At(row, 3).Amount();
        const Money opening = rows.At(row, 4).Amount();
        const Money bills = rows.At(row, 5).Amount();
        if (balance != journal)
            broken << QString("%1 的 %2 为 %3，而往来流水合计为 %4")
                          .arg(named, partner.balance, balance.Fixed(2), journal.Fixed(2));
        if (debt != bills + opening)
            broken << QString("%1 的往来流水尚欠 %2，而单据未结 %3、期初余欠 %4")
                          .arg(named, debt.Fixed(2), bills.Fixed(2), opening.Fixed(2));
        if (opening < Money())
            broken << QString("%1 的期初余欠为 %2，是负数").arg(named, opening.Fixed(2));
    }
}

/// An account's balance is the sum of its entries.
void CheckAccounts(Database& database, QStringList& broken)
{
    const Table rows = database.Query(
        QString("SELECT a.%1, a.%2, j.t FROM %3 a LEFT JOIN (SELECT %4 AS id, SUM(%5) AS t FROM %6 GROUP BY %4) j "
                "ON j.id = a.%4 ORDER BY 1")
            .arg(QuoteName(u"accountNo"), QuoteName(u"balance"), QuoteName(u"TbsBankAccounts"), QuoteName(u"accountID"),
                 QuoteName(u"amount"), QuoteName(u"TacAccountJournal")),
        {},
        {{.name = "accountNo"},
         {.name = "balance", .type = FieldType::Money},
         {.name = "journal", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.At(row, 1).Amount() != rows.At(row, 2).Amount())
            broken << QString("TbsBankAccounts %1 的 balance 为 %2，而账户流水合计为 %3")
                          .arg(rows.At(row, 0).Text(), rows.At(row, 1).Amount().Fixed(2),
                               rows.At(row, 2).Amount().Fixed(2));
}

} // namespace

QStringList CheckBooks(Database& database)
{
    QStringList broken;
    CheckStockRows(database, broken);
    for (const BillKind& kind : BillKinds()) {
        if (kind.MovesStock())
            CheckEntries(database, kind, broken);
        if (kind.DrawsOnSource())
            CheckCarried(database, kind, broken);
        if (kind.settlement.effect == PartnerEffect::Billed)
            CheckOutstanding(database, kind, broken);
    }
    for (const PartnerKind* partner : {&Customers(), &Suppliers()})
        CheckPartners(database, *partner, broken);
    CheckAccounts(database, broken);
    return broken;
}

} // namespace pellora::server::books
