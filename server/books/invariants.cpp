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
    }
    return broken;
}

} // namespace pellora::server::books
