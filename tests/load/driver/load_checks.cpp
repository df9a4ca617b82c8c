/*
 * Reads one tenant's tables into row counts by key, then compares them with what the installations
 * noted while they wrote. CheckAnswered builds one Held, walks the tenant's records, and adds a
 * fault through Mismatch wherever the header, line, stock or partner counts differ from those
 * expected. The keys it meets go into a set, with which the last step finds rows that belong to no
 * record. The counts are taken once at the start, so the load must be over and the database at
 * rest.
 */
#include "tests/load/driver/load_checks.h"

#include <QHash>
#include <QSet>

#include <array>

namespace pellora::load {

namespace {

/// How many rows of a table each key has, of those that meet the condition.
QHash<QString, qint64> CountByKey(server::Database& database, const QString& table, const QString& key,
                                  const QString& condition = "1=1")
{
    // The names and the condition become SQL text as they are, so callers must pass fixed ones,
    // not data.
    const Table rows =
        database.Query(QString("SELECT %2, COUNT(*) FROM %1 WHERE %3 GROUP BY %2").arg(table, key, condition), {},
                       {{"key", FieldType::Text}, {"rows", FieldType::Integer}});
    QHash<QString, qint64> counts;
    // Keys are trimmed and put in upper case here, so every lookup must use the same form; a key
    // in another case would find 0 rows.
    for (int row = 0; row < rows.RowCount(); ++row)
        counts.insert(rows.At(row, 0).Text().trimmed().toUpper(), rows.At(row, 1).Int());
    return counts;
}

/// What one tenant's database holds of the run's sales and receipts, by key.
struct Held {
    explicit Held(server::Database& database)
        : sales(CountByKey(database, "TrtSale", "slID")), saleLines(CountByKey(database, "TrtSaleDetails", "slID")),
          receipts(CountByKey(database, "TprReceival", "receivalID")),
          receiptLines(CountByKey(database, "TprReceivalDetails", "receivalID")),
          // A receipt into stock below zero also corrects the cost of what was issued, in an entry without goods.
          stockEntries(CountByKey(database, "TstStockJournal", "billID", "qty <> 0")),
          partnerEntries(CountByKey(database, "TacPartnerJournal", "billID"))
    {
        // The counts say nothing of the status, so it takes a query of its own. It is trimmed
        // because a padded "C" would fail the plain comparisons in CheckAnswered.
        const Table rows = database.Query("SELECT receivalID, status FROM TprReceival", {},
                                          {{"key", FieldType::Text}, {"status", FieldType::Text}});
        for (int row = 0; row < rows.RowCount(); ++row)
            status.insert(rows.At(row, 0).Text().trimmed().toUpper(), rows.At(row, 1).Text().trimmed());
    }

    QHash<QString, qint64> sales;
    QHash<QString, qint64> saleLines;
    QHash<QString, qint64> receipts;
    QHash<QString, qint64> receiptLines;
    QHash<QString, qint64> stockEntries;
    QHash<QString, qint64> partnerEntries;
    QHash<QString, QString> status;
};

/// Checks one bill against what its tenant holds; `rows` are its header, its lines, its stock entries and its
/// partner entries, as they must be. Empty when they are; else what is wrong, in a few words.
QString Mismatch(const Held& held, const QHash<QString, qint64>& headers, const QHash<QString, qint64>& lines,
                 const QString& key, std::array<qint64, 4> rows)
{
    // A key that a table lacks counts as 0, so a bill that is wholly absent reads {0, 0, 0, 0} and
    // equals an empty expected array. A sale of 3 lines that lost one line and its stock entry
    // reads {1, 2, 2, 1} against {1, 3, 3, 1}.
    const std::array<qint64, 4> found{headers.value(key), lines.value(key), held.stockEntries.value(key),
                                      held.partnerEntries.value(key)};
    if (found == rows)
        return {};
    return QString("单头 %1 行（应为 %2）、明细 %3 行（%4）、有货的库存流水 %5 行（%6）、往来流水 %7 行（%8）")
        .arg(found[0])
        .arg(rows[0])
        .arg(found[1])
        .arg(rows[1])
        .arg(found[2])
        .arg(rows[2])
        .arg(found[3])
        .arg(rows[3]);
}

} // namespace

void CheckAnswered(server::Database& database, const QString& tenant, const std::vector<TillRecord>& records,
                   LoadReport& report)
{
    const Held held(database);
    QSet<QString> sent;
    const auto fault = [&](const QString& what, const QString& key, const QString& mismatch) {
        report.faults << QString("%1：%2 %3：%4").arg(tenant, what, key, mismatch);
    };
    // A till sale arrives audited: each line leaves the stock once, and the cashier owes the sale once.
    const auto whole = [](const SentBill& sale) {
        return std::array<qint64, 4>{1, sale.lines, sale.lines, sale.partnerEntries};
    };
    // A receipt enters the journals only when it is audited: with 2 lines it must read {1, 2, 0,
    // 0} before and {1, 2, 2, 1} after.
    const auto receipt = [](const SentBill& bill, bool audited) {
        return std::array<qint64, 4>{1, bill.lines, audited ? bill.lines : 0, audited ? 1 : 0};
    };
    for (const TillRecord& record : records) {
        if (record.tenant != tenant)
            continue;
        for (const SentBill& sale : record.salesStored) {
            sent.insert(sale.key.toUpper());
            if (const QString wrong = Mismatch(held, held.sales, held.saleLines, sale.key.toUpper(), whole(sale));
                !wrong.isEmpty())
                fault("答复已保存的销售单", sale.key, wrong);
        }
        // Either outcome is right here, so the presence of the header picks the expectation. Lines
        // or entries left without a header still fail, since then all four counts must be 0.
        for (const SentBill& sale : record.salesInDoubt) {
            const QString key = sale.key.toUpper();
            sent.insert(key);
            ++report.inDoubt;
            if (held.sales.contains(key))
                ++report.inDoubtStored;
            const QString wrong = Mismatch(held, held.sales, held.saleLines, key,
                                           held.sales.contains(key) ? whole(sale) : std::array<qint64, 4>{});
            if (!wrong.isEmpty())
                fault("未获答复的销售单", sale.key, wrong);
        }

        const QSet<QString> audited(record.billsAudited.begin(), record.billsAudited.end());
        const QSet<QString> auditInDoubt(record.auditsInDoubt.begin(), record.auditsInDoubt.end());
        for (const SentBill& bill : record.billsWritten) {
            const QString key = bill.key.toUpper();
            sent.insert(key);
            // A missing receipt has an empty status, neither "C" nor "U", so it cannot pass for an
            // audited or an unaudited one.
            const QString status = held.status.value(key);
            QString wrong;
            if (audited.contains(bill.key)) {
                wrong = status == "C" ? Mismatch(held, held.receipts, held.receiptLines, key, receipt(bill, true))
                                      : "状态为 " + status;
            } else if (auditInDoubt.contains(bill.key)) {
                // The receipt was answered and must exist; only its audit is open. Status "C"
                // demands all the journal entries and another status none, so a half-done audit
                // fails either way.
                ++report.inDoubt;
                if (status == "C")
                    ++report.inDoubtStored;
                wrong = Mismatch(held, held.receipts, held.receiptLines, key, receipt(bill, status == "C"));
            } else {
                wrong = status == "U" ? Mismatch(held, held.receipts, held.receiptLines, key, receipt(bill, false))
                                      : "未送审核，状态却为 " + status;
            }
            if (!wrong.isEmpty())
                fault("答复已保存的进货单", bill.key, wrong);
        }
        for (const SentBill& bill : record.billsInDoubt) {
            const QString key = bill.key.toUpper();
            sent.insert(key);
            ++report.inDoubt;
            const bool stored = held.receipts.contains(key);
            if (stored)
                ++report.inDoubtStored;
            // An audit is sent only after its receipt was answered, so a receipt in doubt must
            // still be "U". Mismatch does not look at the status, hence this test before it.
            if (stored && held.status.value(key) != "U")
                fault("未获答复的进货单", bill.key, "未送审核，状态却为 " + held.status.value(key));
            else if (const QString wrong = Mismatch(held, held.receipts, held.receiptLines, key,
                                                    stored ? receipt(bill, false) : std::array<qint64, 4>{});
                     !wrong.isEmpty())
                fault("未获答复的进货单", bill.key, wrong);
        }
    }
    // This has to follow the loop, when the set holds the keys of all the tenant's installations.
    // Lines are searched as well as headers, so that a line without a header shows up. Refused and
    // unsent writes are not in the set, so rows of theirs are faults.
    for (const auto* table : {&held.sales, &held.receipts, &held.saleLines, &held.receiptLines})
        for (auto row = table->begin(); row != table->end(); ++row)
            if (!sent.contains(row.key()))
                fault("没有人送过的单据", row.key(), QString("%1 行").arg(row.value()));
}

} // namespace pellora::load
