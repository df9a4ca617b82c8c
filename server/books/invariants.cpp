/*
 * Compares the figures stored in the books with the journals and bill lines they should follow
 * from, and words each disagreement as a message. CheckBooks is the way in: it runs the stock
 * check, then for each bill kind the checks that its traits call for, then those for partners,
 * cashiers, VIP marks and accounts. The checks share one string list, to which they only append,
 * so one failure does not stop the rest. SQL mostly sums each side, while C++ compares the sums,
 * matching keys trimmed and upper-cased.
 */
#include "server/books/invariants.h"

#include "server/books/bill_kinds.h"
#include "server/books/sources.h"
#include "server/books/vip_marks.h"
#include "server/store/ddl.h"

#include <QHash>

namespace pellora::server::books {
namespace {

// An SQL list with its parentheses, ready to follow IN. Checks that read the status in C++ instead
// treat everything but U as audited, so a new status has to be considered in both places.
const QString kAudited = "('C', 'R', 'A', 'M')";

// Stock rows fill sq and sv and leave jq and jv at 0, journal entries do the reverse, and the
// grouping by warehouse and product lets HAVING compare the two. A row of 5 pieces against entries
// of 3 and 1 gives 5 and 4 and is reported. It has to be UNION ALL: a plain UNION would merge two
// equal journal entries into one and falsify the sum.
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

// Finds the lines where having journal entries and being due to have them disagree, in either
// direction. The query returns only mismatches, so each row it yields becomes one message.
void CheckEntries(Database& database, const BillKind& kind, QStringList& broken)
{
    // This condition holds one ? for the bill's table and is pasted into the query below three
    // times, which is why kind.header is bound three times there. Using it once more or less means
    // changing that list too.
    const QString entries = QString("EXISTS (SELECT 1 FROM %1 j WHERE j.%2 = ? AND j.%3 = l.%4 AND j.%5 = h.%6)")
                                .arg(QuoteName(u"TstStockJournal"), QuoteName(u"billTable"), QuoteName(u"lineID"),
                                     QuoteName(kind.lineKey), QuoteName(u"billID"), QuoteName(kind.key));
    // A bill that arrived booked moved no goods of a product that was not there, nor in a warehouse that was not.
    QString expected = QString("h.%1 IN %2").arg(QuoteName(u"status"), kAudited);
    // These conditions only narrow what is expected. A line that fails them must have no entries
    // at all, and so is reported if it has some, even on an audited bill.
    if (kind.arrivesBooked)
        expected += QString(" AND h.%1 IS NOT NULL AND EXISTS (SELECT 1 FROM %2 p WHERE p.%3 = l.%3)")
                        .arg(QuoteName(kind.warehouseBooked), QuoteName(u"TbsProducts"), QuoteName(u"productID"));
    // The parentheses in NOT (%8) are needed because the expected condition may be a chain of
    // ANDs. Without them NOT would apply to the status test alone.
    const Table rows = database.Query(
        QString("SELECT h.%1, l.%2, h.%3, CASE WHEN %4 THEN 1 ELSE 0 END FROM %5 h JOIN %6 l ON l.%7 = h.%7 WHERE "
                "(%8 AND NOT %4) OR (NOT (%8) AND %4) ORDER BY 1, 2")
            .arg(QuoteName(kind.number), QuoteName(u"itemNo"), QuoteName(u"status"), entries, QuoteName(kind.header),
                 QuoteName(kind.lines), QuoteName(kind.key), expected),
        {kind.header, kind.header, kind.header},
        {{.name = "number"}, {.name = "itemNo"}, {.name = "status"}, {.name = "entries", .type = FieldType::Integer}});
    // The rows are already known to be mismatches, so the message follows from two facts. No
    // entries means that they were due; entries on status U mean that the bill is still open;
    // entries on an audited bill can only mean that the warehouse or product condition failed.
    for (int row = 0; row < rows.RowCount(); ++row) {
        const bool entered = rows.At(row, 3).Int() != 0;
        const QString status = rows.At(row, 2).Text().trimmed().toUpper();
        broken << QString(!entered         ? "%1 %2 第 %3 行已审核，却没有库存流水"
                          : status == u"U" ? "%1 %2 第 %3 行未审核，却有库存流水"
                                           : "%1 %2 第 %3 行的仓库或货品不存在，却有库存流水")
                      .arg(kind.header, rows.At(row, 0).Text(), rows.At(row, 1).Text());
    }
}

// Compares the running figure that each source line keeps of what was drawn from it with the sum
// of the audited lines that draw on it. The drawing lines are read once for the whole kind and
// then shared out by source bill, while the source lines are read bill by bill.
void CheckCarried(Database& database, const BillKind& kind, QStringList& broken)
{
    // The result is dereferenced at once, so the kind must name a source header that KindOfHeader
    // knows. CheckBooks calls this only for kinds whose DrawsOnSource() holds.
    const BillKind& source = *KindOfHeader(kind.source.header);
    // What the audited lines that draw on each source bill take from it, line by line as the books match them.
    const Table drawing = database.Query(
        QString("SELECT l.%1, l.%2, l.%3, l.%4 FROM %5 l JOIN %6 h ON h.%7 = l.%7 WHERE h.%8 IN %9 AND l.%1 IS NOT "
                "NULL ORDER BY 1")
            .arg(QuoteName(kind.source.billColumn), QuoteName(kind.source.itemColumn), QuoteName(u"productID"),
                 QuoteName(kind.quantity), QuoteName(kind.lines), QuoteName(kind.header), QuoteName(kind.key),
                 QuoteName(u"status"), kAudited),
        {}, {{.name = "source"}, {.name = "item"}, {.name = "productID"}, {.name = "qty", .type = FieldType::Integer}});
    // Row numbers of the drawing lines by normalised source key, so that spellings of one key
    // which differ in case or padding meet in one entry. A line whose key belongs to no bill read
    // below is never looked up.
    QHash<QString, std::vector<int>> bySource;
    for (int row = 0; row < drawing.RowCount(); ++row)
        bySource[drawing.At(row, 0).Text().trimmed().toUpper()].push_back(row);

    // Source bills of every status are read, not just audited ones, so a carried figure left on an
    // open bill is compared as well.
    const Table bills =
        database.Query(QString("SELECT %1, %2 FROM %3 ORDER BY 2, 1")
                           .arg(QuoteName(source.key), QuoteName(source.number), QuoteName(source.header)),
                       {}, {{.name = "key"}, {.name = "number"}});
    for (int bill = 0; bill < bills.RowCount(); ++bill) {
        const Value key = bills.At(bill, 0);
        const std::vector<SourceLine> lines = ReadSourceLines(database, source, kind.source.carried, key);
        // Lines that spread take from all the lines of their product together, which the books keep apart only as
        // far as their order goes: their product's total is what counts.
        const auto pool = [&](size_t line) {
            // The pool is the product where lines spread, and otherwise the line's own index. For
            // lines of products A, A and B that gives the pools A, A and B, or 0, 1 and 2.
            return kind.source.spreads ? lines[line].product.Text().trimmed().toUpper() : QString::number(line);
        };
        // Subtracting lines.data() turns the matched pointer back into an index, which relies on
        // MatchSource returning an element of this very vector. A drawing line without a match
        // adds to no pool, so a carried figure that includes it shows up as a difference.
        QHash<QString, qint64> taken;
        QHash<QString, qint64> carried;
        for (const int row : bySource.value(key.Text().trimmed().toUpper()))
            if (const SourceLine* line = MatchSource(lines, drawing.At(row, 1).Text().trimmed(), drawing.At(row, 2)))
                taken[pool(line - lines.data())] += drawing.At(row, 3).Int();
        // Every line enters its pool, even with 0, so that the contains() test below fails only
        // for a pool that has already been dealt with.
        for (size_t i = 0; i < lines.size(); ++i)
            carried[pool(i)] += lines[i].carried;
        // With spreading, two lines of A that carry 4 and 2 against 7 taken are reported once, as
        // 6 against 7. The pool is then removed, and the second line goes on to the two tests of
        // its own figure.
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString named =
                QString("%1 %2 第 %3 行的 %4")
                    .arg(source.lines, bills.At(bill, 1).Text(), lines[i].itemNo, kind.source.carried);
            const QString id = pool(i);
            // The order of the tests counts, as a line gets one message at most. The last one
            // matters for spread lines: carrying -1 and 3 against 2 taken agrees in total, yet the
            // -1 is still reported. For a line that is its own pool, a negative figure equal to
            // what was taken passes.
            if (carried.contains(id) && carried[id] != taken[id])
                broken << QString(kind.source.spreads ? "%1 与同一货品的其他行共为 %2，而 %3 中已审核的明细共取了 %4"
                                                      : "%1 为 %2，而 %3 中已审核的明细共取了 %4")
                              .arg(named)
                              .arg(carried[id])
                              .arg(kind.lines)
                              .arg(taken[id]);
            else if (lines[i].quantity > 0 && lines[i].carried > lines[i].quantity)
                broken << QString("%1 为 %2，超过了数量 %3").arg(named).arg(lines[i].carried).arg(lines[i].quantity);
            else if (lines[i].carried < 0 && taken[id] >= 0)
                broken << QString("%1 为 %2，是负数").arg(named).arg(lines[i].carried);
            // A product's lines are named once.
            carried.remove(id);
        }
    }
}

/// Goods that a bill sent are under way until the audited lines that draw on it bring them in: they arrive whole,
/// at the value at which they left, and a closed bill has none left under way. `kind` is the bill that brings them
/// in.
void CheckUnderWay(Database& database, const BillKind& kind, QStringList& broken)
{
    // As in CheckCarried, the source header must be known. CheckBooks has already looked it up to
    // read its underWay flag.
    const BillKind& sender = *KindOfHeader(kind.source.header);
    // The first arg() call fills %1 to %9 and the second fills %10, the lowest marker still left.
    // The texts put in first must therefore hold no % markers of their own.
    const Table arriving = database.Query(
        QString("SELECT l.%1, l.%2, l.%3, l.%4, l.%5 FROM %6 l JOIN %7 h ON h.%8 = l.%8 WHERE h.%9 IN %10 AND l.%1 IS "
                "NOT NULL ORDER BY 1")
            .arg(QuoteName(kind.source.billColumn), QuoteName(kind.source.itemColumn), QuoteName(u"productID"),
                 QuoteName(kind.quantity), QuoteName(u"cost"), QuoteName(kind.lines), QuoteName(kind.header),
                 QuoteName(kind.key), QuoteName(u"status"))
            .arg(kAudited),
        {},
        {{.name = "source"},
         {.name = "item"},
         {.name = "productID"},
         {.name = "qty", .type = FieldType::Integer},
         {.name = "cost", .type = FieldType::Money}});
    QHash<QString, std::vector<int>> bySource;
    for (int row = 0; row < arriving.RowCount(); ++row)
        bySource[arriving.At(row, 0).Text().trimmed().toUpper()].push_back(row);

    // Unlike in CheckCarried, only audited senders are read.
    const Table bills = database.Query(QString("SELECT %1, %2, %3 FROM %4 WHERE %3 IN %5 ORDER BY 2, 1")
                                           .arg(QuoteName(sender.key), QuoteName(sender.number), QuoteName(u"status"),
                                                QuoteName(sender.header), kAudited),
                                       {}, {{.name = "key"}, {.name = "number"}, {.name = "status"}});
    for (int bill = 0; bill < bills.RowCount(); ++bill) {
        const Value key = bills.At(bill, 0);
        // M is also one of the audited statuses, so closed bills are among those read here.
        const bool closed = bills.At(bill, 2).Text().trimmed().toUpper() == u"M";
        const std::vector<SourceLine> lines = ReadSourceLines(database, sender, kind.source.carried, key);
        // Both vectors run parallel to lines, one slot to each sent line. Arrivals are counted per
        // line here, with no pooling by product.
        std::vector<qint64> arrived(lines.size(), 0);
        std::vector<Money> value(lines.size());
        for (const int row : bySource.value(key.Text().trimmed().toUpper()))
            if (const SourceLine* line =
                    MatchSource(lines, arriving.At(row, 1).Text().trimmed(), arriving.At(row, 2))) {
                arrived[line - lines.data()] += arriving.At(row, 3).Int();
                value[line - lines.data()] += arriving.At(row, 4).Amount();
            }
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString named =
                QString("%1 %2 第 %3 行").arg(sender.lines, bills.At(bill, 1).Text(), lines[i].itemNo);
            // A closed bill that sent 10 and saw 7 arrive is reported with 3 under way. Cost is
            // compared only when exactly the whole quantity has arrived, since a part delivery
            // brings only part of the value: 10 pieces sent at 50.00 may come as 4 at 20.00 and 6
            // at 30.00, but not as 6 at 29.99.
            if (closed && arrived[i] < lines[i].quantity)
                broken << QString("%1已结案，却还有 %2 件在途").arg(named).arg(lines[i].quantity - arrived[i]);
            else if (lines[i].quantity > 0 && arrived[i] == lines[i].quantity && value[i] != lines[i].cost)
                broken << QString("%1已全部收货，收货成本 %2 与发货成本 %3 不符")
                              .arg(named, value[i].Fixed(4), lines[i].cost.Fixed(4));
        }
    }
}

// The bare table name. The queries put it through QuoteName themselves, so it must not be quoted
// here.
const QString kPartnerJournal = "TacPartnerJournal";

/// Billed - settled - offset = outstanding on every bill that leaves money outstanding, each figure the sum of the
/// journal entries that name the bill as their source, and never below zero; an audited bill is billed the total of
/// its lines, and an open one nothing.
void CheckOutstanding(Database& database, const BillKind& kind, QStringList& broken)
{
    // The settlement rules name the header's own money columns, which differ from kind to kind,
    // while the journal's columns are fixed.
    const Settlement& rules = kind.settlement;
    // Journal entries and lines are each summed in a subquery before the join. Joined directly, a
    // bill with 3 lines and 2 entries would count each line twice and each entry three times. The
    // entries are found by sourceTable and sourceID, the bill that they bear on, and not by the
    // bill that made them. LEFT JOIN keeps bills that have neither.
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
        // An open bill is held to zero whatever its lines add up to, so a figure billed too early
        // is reported.
        const Money total = audited ? rows.At(row, 9).Amount() : Money();
        // Each bill gets only the first message that applies, and each later test builds on the
        // earlier ones: once the subtraction is tried, the three header figures are known to match
        // the journal. Billed 100, settled 30 and offset 20 call for 50 outstanding, so a stored
        // 60 is reported there.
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
    // One SELECT for each bill kind that leaves money outstanding with this partner, joined by
    // UNION ALL below. A plain UNION would drop one of two bills of the same partner with equal
    // amounts. If no kind fits, a single dummy row keeps the subquery valid SQL.
    QStringList outstanding;
    // Kinds are matched by the partner object's address, so the caller must pass the very object
    // that the kinds point to. A copy would match none of them.
    for (const BillKind& kind : BillKinds())
        if (kind.settlement.partner == &partner && !kind.outstanding.isEmpty())
            outstanding << QString("SELECT %1 AS id, %2 AS o FROM %3 WHERE %4 IN %5")
                               .arg(QuoteName(kind.partner), QuoteName(kind.outstanding), QuoteName(kind.header),
                                    QuoteName(u"status"), kAudited);
    const QString debt = QString("%1 - %2 - %3")
                             .arg(QuoteName(u"amountBilled"), QuoteName(u"amountSettled"), QuoteName(u"amountOffset"));
    // With 100 billed, 30 settled, 10 offset and 15 advanced, the debt is 60 and the balance moves
    // by 45. For a partner whose balance is the advance itself, it moves by 15 alone.
    const QString move = partner.balanceIsAdvance ? QuoteName(u"amountAdvance")
                                                  : QString("%1 - %2").arg(debt, QuoteName(u"amountAdvance"));
    // The query joins three sums to each partner: j over all of its entries, b over its bills'
    // outstanding amounts, and o over the entries whose source is the partner's own row rather
    // than a bill, which is its opening debt. The key column must have the same name in the
    // partner table and in the journal.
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
        // The three tests are independent, so one partner can get up to three messages, unlike a
        // bill in CheckOutstanding.
        if (balance != journal)
            broken << QString("%1 的 %2 为 %3，而往来流水合计为 %4")
                          .arg(named, partner.balance, balance.Fixed(2), journal.Fixed(2));
        // A journal debt of 60 has to split into, say, 45 still open on bills and 15 left of the
        // opening debt.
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
    // LEFT JOIN keeps an account that has no entries, so its balance is tested too instead of
    // dropping out of the result.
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

/// The audited bills that move what a cashier owes or a VIP customer's marks, with the amount that they move it by:
/// their money, or their lines' total where they have none or it is 0.
struct OwedBill {
    // The number as stored, used only to name the bill in messages.
    QString number;
    // The partner's key, trimmed and upper-cased, as CheckCashiers builds its own lookup keys.
    QString partner;
    // Normalised in the same way. CheckMarks passes over bills where it is empty.
    QString vip;
    // Carries no sign for the direction of the bill; CheckCashiers multiplies it by the kind's
    // oweSign.
    Money amount;
    // The marks stored on the bill with their sign already in them, as CheckMarks compares them
    // with a signed figure. It is 0 for kinds without a VIP column.
    qint64 marks;
};

// Serves both CheckCashiers and CheckMarks, and reads audited bills only, so that open ones count
// towards neither debts nor marks.
std::vector<OwedBill> OwedBills(Database& database, const BillKind& kind)
{
    const Settlement& rules = kind.settlement;
    // Puts an SQL literal where a kind lacks the column. The query thus has the same six columns
    // for every kind, and the positions read below stay right.
    const auto column = [](const QString& name, const QString& otherwise) {
        return name.isEmpty() ? otherwise : QuoteName(name);
    };
    const Table rows = database.Query(
        QString("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 IN %9 ORDER BY 1")
            .arg(QuoteName(kind.number), QuoteName(kind.partner), column(rules.vip, "NULL"), column(rules.money, "0"),
                 column(rules.billed, "0"), column(rules.vip.isEmpty() ? "" : "marks", "0"), QuoteName(kind.header),
                 QuoteName(u"status"), kAudited),
        {},
        {{.name = "number"},
         {.name = "partner"},
         {.name = "vip"},
         {.name = "money", .type = FieldType::Money},
         {.name = "billed", .type = FieldType::Money},
         {.name = "marks", .type = FieldType::Integer}});
    std::vector<OwedBill> bills;
    bills.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row) {
        // The fallback is chosen bill by bill: money of 0.00 with 80.00 billed gives an amount of
        // 80.00.
        const Money money = rows.At(row, 3).Amount();
        bills.push_back({rows.At(row, 0).Text(), rows.At(row, 1).Text().trimmed().toUpper(),
                         rows.At(row, 2).Text().trimmed().toUpper(), money.IsZero() ? rows.At(row, 4).Amount() : money,
                         rows.At(row, 5).Int()});
    }
    return bills;
}

/// What a cashier owes by the journal is what his till sales and floats came to, less his retail returns and
/// hand-ins.
void CheckCashiers(Database& database, QStringList& broken)
{
    // Kept as a reference, because the kinds are matched by this object's address.
    const PartnerKind& cashiers = Cashiers();
    QHash<QString, Money> owed;
    for (const BillKind& kind : BillKinds())
        if (kind.settlement.partner == &cashiers)
            for (const OwedBill& bill : OwedBills(database, kind))
                owed[bill.partner] += kind.settlement.oweSign * bill.amount;
    // The journal is grouped by JournalColumn() and matched to the employee table's own key. The
    // inner join yields only employees who have entries; the rest are left to the second pass
    // below.
    const Table rows = database.Query(
        QString("SELECT e.%1, e.%2, j.b FROM %3 e JOIN (SELECT %4 AS id, SUM(%5 - %6 - %7 - %8) AS b FROM %9 "
                "WHERE %4 IS NOT NULL GROUP BY %4) j ON j.id = e.%2 ORDER BY 1")
            .arg(QuoteName(cashiers.number), QuoteName(cashiers.key), QuoteName(cashiers.table),
                 QuoteName(cashiers.JournalColumn()), QuoteName(u"amountBilled"), QuoteName(u"amountSettled"),
                 QuoteName(u"amountOffset"), QuoteName(u"amountAdvance"), QuoteName(kPartnerJournal)),
        {}, {{.name = "number"}, {.name = "key"}, {.name = "journal", .type = FieldType::Money}});
    // Remembers whom the first pass has covered, so that the second reports only employees without
    // entries and names no one twice.
    QHash<QString, QString> numbers;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const QString key = rows.At(row, 1).Text().trimmed().toUpper();
        numbers.insert(key, rows.At(row, 0).Text());
        // value() gives zero for a cashier with no bills without adding him to the hash, so
        // entries that no bill explains are reported as well.
        if (const Money journal = rows.At(row, 2).Amount(); journal != owed.value(key))
            broken << QString("%1 %2 作为收银员的往来流水合计为 %3，而零售单据应为 %4")
                          .arg(cashiers.table, rows.At(row, 0).Text(), journal.Fixed(2), owed.value(key).Fixed(2));
    }
    // A cashier whom the bills make owe something has entries for it, unless he had gone when a till sale came.
    const Table employees =
        database.Query(QString("SELECT %1, %2 FROM %3 ORDER BY 1")
                           .arg(QuoteName(cashiers.number), QuoteName(cashiers.key), QuoteName(cashiers.table)),
                       {}, {{.name = "number"}, {.name = "key"}});
    // Sales of 120 with no entries are reported. Sales of 120 offset by returns of 120 come to
    // zero and pass in silence, since there is nothing to owe.
    for (int row = 0; row < employees.RowCount(); ++row) {
        const QString key = employees.At(row, 1).Text().trimmed().toUpper();
        if (!numbers.contains(key) && !owed.value(key).IsZero())
            broken << QString("%1 %2 作为收银员没有往来流水，而零售单据应为 %3")
                          .arg(cashiers.table, employees.At(row, 0).Text(), owed.value(key).Fixed(2));
    }
}

/// A VIP customer's marks are what the till sales gave and the retail returns took, each a mark per whole unit of
/// its money; what is left to redeem is that less what was redeemed; and what the customer spent is what the sales
/// came to.
void CheckMarks(Database& database, QStringList& broken)
{
    // Both sums are built from the bills first, by normalised VIP key, and compared with the
    // customers' rows only after all kinds have been read.
    QHash<QString, qint64> marks;
    QHash<QString, Money> spent;
    for (const BillKind& kind : BillKinds()) {
        if (kind.settlement.vip.isEmpty())
            continue;
        for (const OwedBill& bill : OwedBills(database, kind)) {
            if (bill.vip.isEmpty())
                continue;
            // The sum takes the marks as the bill stores them, not as they should be. A wrong bill
            // is therefore reported by itself and does not also put its customer's total in doubt.
            marks[bill.vip] += bill.marks;
            // Only kinds that raise the debt add to what was spent. At one mark per whole unit, a
            // sale of 25.80 and a return of 10.50 leave 25 - 10 = 15 marks, but 25.80 spent.
            if (kind.settlement.oweSign > 0)
                spent[bill.vip] += bill.amount;
            // A bill that stores 0 marks is accepted whatever its amount. Any other figure must
            // equal the signed one due, so a return needs a negative number.
            if (const qint64 due = kind.settlement.oweSign * MarksOf(bill.amount); bill.marks != due && bill.marks != 0)
                broken
                    << QString("%1 %2 的 marks 为 %3，应为 %4").arg(kind.header, bill.number).arg(bill.marks).arg(due);
        }
    }
    const Table rows = database.Query(QString("SELECT %1, %2, %3, %4, %5, %6 FROM %7 ORDER BY 1")
                                          .arg(QuoteName(u"vipNo"), QuoteName(u"vipID"), QuoteName(u"totalMark"),
                                               QuoteName(u"totalSubMark"), QuoteName(u"actMark"),
                                               QuoteName(u"totalConsumed"), QuoteName(u"TbsVipCustomers")),
                                      {},
                                      {{.name = "vipNo"},
                                       {.name = "vipID"},
                                       {.name = "totalMark", .type = FieldType::Integer},
                                       {.name = "totalSubMark", .type = FieldType::Integer},
                                       {.name = "actMark", .type = FieldType::Integer},
                                       {.name = "totalConsumed", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row) {
        const QString named = "TbsVipCustomers " + rows.At(row, 0).Text();
        const QString key = rows.At(row, 1).Text().trimmed().toUpper();
        const qint64 total = rows.At(row, 2).Int();
        // A customer whom no bill names is expected to have 0, as value() falls back to it.
        if (total != marks.value(key))
            broken << QString("%1 的 totalMark 为 %2，而零售单据共给了 %3").arg(named).arg(total).arg(marks.value(key));
        // With a totalMark of 15 and a totalSubMark of 5, actMark has to be 10. The subtraction
        // uses the stored total, so this test does not depend on the one before.
        if (const qint64 left = rows.At(row, 4).Int(); left != total - rows.At(row, 3).Int())
            broken << QString("%1 的 actMark 为 %2，而 totalMark - totalSubMark 为 %3")
                          .arg(named)
                          .arg(left)
                          .arg(total - rows.At(row, 3).Int());
        if (const Money consumed = rows.At(row, 5).Amount(); consumed != spent.value(key))
            broken << QString("%1 的 totalConsumed 为 %2，而零售单共为 %3")
                          .arg(named, consumed.Fixed(2), spent.value(key).Fixed(2));
    }
}

/// A bill that moves what a cashier owes by its lines holds their total once it is audited, and nothing while open.
void CheckBilled(Database& database, const BillKind& kind, QStringList& broken)
{
    // The lines are summed per bill before the join, and LEFT JOIN keeps bills without lines in
    // the comparison.
    const Table rows = database.Query(
        QString(
            "SELECT h.%1, h.%2, h.%3, l.t FROM %4 h LEFT JOIN (SELECT %5 AS id, SUM(%6) AS t FROM %7 GROUP BY %5) l "
            "ON l.id = h.%5 ORDER BY 1")
            .arg(QuoteName(kind.number), QuoteName(u"status"), QuoteName(kind.settlement.billed),
                 QuoteName(kind.header), QuoteName(kind.key), QuoteName(u"amount"), QuoteName(kind.lines)),
        {},
        {{.name = "number"},
         {.name = "status"},
         {.name = "billed", .type = FieldType::Money},
         {.name = "lines", .type = FieldType::Money}});
    for (int row = 0; row < rows.RowCount(); ++row) {
        const bool audited = rows.At(row, 1).Text().trimmed().toUpper() != u"U";
        const Money billed = rows.At(row, 2).Amount();
        // The same rule as the last test in CheckOutstanding, here for kinds that do not go
        // through that check.
        const Money total = audited ? rows.At(row, 3).Amount() : Money();
        if (billed != total)
            broken << QString(audited ? "%1 %2 已审核，%3 为 %4，而明细的金额合计为 %5"
                                      : "%1 %2 未审核，%3 却为 %4，应为 %5")
                          .arg(kind.header, rows.At(row, 0).Text(), kind.settlement.billed, billed.Fixed(2),
                               total.Fixed(2));
    }
}

/// Money by account, as a message names it.
QString AccountMoves(const QHash<QString, Money>& moves)
{
    // Gives both sides of a mismatch the same form, such as A -50.00、B 50.00.
    QStringList each;
    for (auto move = moves.cbegin(); move != moves.cend(); ++move)
        each << move.key() + " " + move.value().Fixed(2);
    // QHash iterates in no fixed order; sorting makes the same moves read the same on each run and
    // on both sides of a message.
    each.sort();
    return each.isEmpty() ? QString("无") : each.join("、");
}

/// What a bill of money left in the journals is what it says, as its kind and type have it: an audited receipt or
/// payment moved its account by its money and settled on other bills what its lines settle, an income or expense
/// moved its account by its lines' total, and a transfer took its money out of one account and into the other; an
/// open one left nothing.
void CheckMoneyBills(Database& database, const BillKind& kind, QStringList& broken)
{
    // Works in two halves: it first collects line totals, account entries and settlements for the
    // whole kind, then works out bill by bill what they should be and compares.
    const Settlement& rules = kind.settlement;
    const auto id = [](const Value& key) { return key.Text().trimmed().toUpper(); };
    // A column that the kind lacks is read as NULL, which keeps the seven result positions the
    // same for all kinds.
    const auto column = [](const QString& name) { return name.isEmpty() ? QString("NULL") : "h." + QuoteName(name); };
    // Without a type table there is no join and the type is NULL. With one, the key column must
    // bear the same name in the header and in the type table, and LEFT JOIN keeps bills whose type
    // is not found.
    const bool typed = !rules.type.table.isEmpty();
    const Table bills =
        database.Query(QString("SELECT h.%1, h.%2, h.%3, %4, %5, %6, %7 FROM %8 h %9 ORDER BY 2, 1")
                           .arg(QuoteName(kind.key), QuoteName(kind.number), QuoteName(u"status"), column(rules.money),
                                column(rules.account), column(rules.accountIn),
                                typed ? "t." + QuoteName(rules.type.number) : "NULL", QuoteName(kind.header),
                                typed ? QString("LEFT JOIN %1 t ON t.%2 = h.%2")
                                            .arg(QuoteName(rules.type.table), QuoteName(rules.type.key))
                                      : QString()),
                       {},
                       {{.name = "key"},
                        {.name = "number"},
                        {.name = "status"},
                        {.name = "money", .type = FieldType::Money},
                        {.name = "account"},
                        {.name = "accountIn"},
                        {.name = "type"}});
    // Stays empty for a kind without lines, so that its line totals are looked up as zero.
    QHash<QString, Money> lines;
    if (kind.HasLines()) {
        const Table totals =
            database.Query(QString("SELECT %1, SUM(%2) FROM %3 GROUP BY %1")
                               .arg(QuoteName(kind.key), QuoteName(kind.lineAmount), QuoteName(kind.lines)),
                           {}, {{.name = "key"}, {.name = "total", .type = FieldType::Money}});
        for (int row = 0; row < totals.RowCount(); ++row)
            lines.insert(id(totals.At(row, 0)), totals.At(row, 1).Amount());
    }
    // The journals' entries of these bills: money by bill and account, and what they settled on other bills.
    QHash<QString, QHash<QString, Money>> accounts;
    const Table entries = database.Query(
        QString("SELECT %1, %2, SUM(%3) FROM %4 WHERE %5 = ? GROUP BY %1, %2")
            .arg(QuoteName(u"billID"), QuoteName(u"accountID"), QuoteName(u"amount"), QuoteName(u"TacAccountJournal"),
                 QuoteName(u"billTable")),
        {kind.header}, {{.name = "billID"}, {.name = "accountID"}, {.name = "amount", .type = FieldType::Money}});
    // A sum of zero is left out, as move below leaves out a zero amount. The two hashes are
    // compared whole, and one holding an account at 0.00 would not equal an empty one.
    for (int row = 0; row < entries.RowCount(); ++row)
        if (const Money amount = entries.At(row, 2).Amount(); !amount.IsZero())
            accounts[id(entries.At(row, 0))][id(entries.At(row, 1))] += amount;
    QHash<QString, Money> settled;
    // These entries are picked by both ends: billTable is the bill that made the entry, and
    // sourceTable the kind of bill that it settles. Entries that bear on anything else, such as a
    // partner's opening debt, are not counted.
    if (!rules.settles.header.isEmpty()) {
        const Table rows = database.Query(
            QString("SELECT %1, SUM(%2) FROM %3 WHERE %4 = ? AND %5 = ? GROUP BY %1")
                .arg(QuoteName(u"billID"), QuoteName(u"amountSettled"), QuoteName(kPartnerJournal),
                     QuoteName(u"billTable"), QuoteName(u"sourceTable")),
            {kind.header, rules.settles.header}, {{.name = "billID"}, {.name = "settled", .type = FieldType::Money}});
        for (int row = 0; row < rows.RowCount(); ++row)
            settled.insert(id(rows.At(row, 0)), rows.At(row, 1).Amount());
    }

    for (int row = 0; row < bills.RowCount(); ++row) {
        const QString bill = id(bills.At(row, 0));
        const QString named = kind.header + " " + bills.At(row, 1).Text();
        const bool audited = bills.At(row, 2).Text().trimmed().toUpper() != u"U";
        const Money money = bills.At(row, 3).Amount();
        const QString type = bills.At(row, 6).Text().trimmed();
        // Both expectations start empty and stay so for an open bill, so whatever such a bill left
        // in the journals is a mismatch.
        QHash<QString, Money> moves;
        Money settles;
        // Adds up by account and passes over a missing account or a zero amount, so neither
        // creates an entry.
        const auto move = [&](const Value& account, Money amount) {
            if (!id(account).isEmpty() && !amount.IsZero())
                moves[id(account)] += amount;
        };
        if (audited) {
            switch (rules.effect) {
            case PartnerEffect::Settles:
                // The lines of an advance type settle nothing, so settles stays zero for it.
                if (!rules.advanceTypes.contains(type))
                    settles = lines.value(bill);
                // The account stays untouched when the money comes from an advance or the type
                // uses no account, though the lines may still settle bills. Otherwise, with an
                // accountSign of -1, a bill of 200 moves its account by -200.
                if (!rules.settleFromAdvance.contains(type) && !rules.withoutAccount.contains(type))
                    move(bills.At(row, 4), rules.accountSign * money);
                break;
            case PartnerEffect::Account:
                // Here the lines' total counts, not the header's money.
                move(bills.At(row, 4), rules.accountSign * lines.value(bill));
                break;
            default:
                // Only transfers get here, as CheckBooks passes no other effects. Moving 500 from
                // A to B expects -500 on A and 500 on B.
                move(bills.At(row, 4), -money);
                move(bills.At(row, 5), money);
                break;
            }
        }
        // The whole hashes are compared, so a right amount on a wrong account is found as well as
        // a wrong amount.
        if (accounts.value(bill) != moves)
            broken << QString("%1 的账户流水为 %2，而单据应为 %3")
                          .arg(named, AccountMoves(accounts.value(bill)), AccountMoves(moves));
        if (settled.value(bill) != settles)
            broken << QString("%1 在往来流水中结算了 %2，而应结算 %3")
                          .arg(named, settled.value(bill).Fixed(2), settles.Fixed(2));
    }
}

} // namespace

// Returns the messages in the order of the checks below; an empty list means that none of them
// found a difference.
QStringList CheckBooks(Database& database)
{
    QStringList broken;
    CheckStockRows(database, broken);
    // The conditions guard the checks as well as select them: several checks use source headers,
    // line tables or money columns that only the fitting kinds have.
    for (const BillKind& kind : BillKinds()) {
        if (kind.MovesStock())
            CheckEntries(database, kind, broken);
        if (kind.DrawsOnSource())
            CheckCarried(database, kind, broken);
        // The flag belongs to the source kind, the sender, while the check runs for the kind that
        // receives. DrawsOnSource() must be tested first, as the lookup is dereferenced straight
        // away.
        if (kind.DrawsOnSource() && KindOfHeader(kind.source.header)->underWay)
            CheckUnderWay(database, kind, broken);
        if (kind.settlement.effect == PartnerEffect::Billed)
            CheckOutstanding(database, kind, broken);
        if (kind.settlement.effect == PartnerEffect::Settles || kind.settlement.effect == PartnerEffect::Account ||
            kind.settlement.effect == PartnerEffect::Transfer)
            CheckMoneyBills(database, kind, broken);
        // HasLines() is needed because CheckBilled reads the kind's line table.
        if (kind.settlement.effect == PartnerEffect::Owed && kind.HasLines())
            CheckBilled(database, kind, broken);
    }
    // Passes on the shared partner objects themselves, whose addresses CheckPartners compares with
    // those in the bill kinds.
    for (const PartnerKind* partner : {&Customers(), &Suppliers()})
        CheckPartners(database, *partner, broken);
    // These run once, outside the loop: cashiers and marks add up several bill kinds and go
    // through BillKinds() themselves, and accounts need no bill kind at all.
    CheckCashiers(database, broken);
    CheckMarks(database, broken);
    CheckAccounts(database, broken);
    return broken;
}

} // namespace pellora::server::books
