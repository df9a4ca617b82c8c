#include "server/books/money_books.h"

#include "server/books/partner_ledger.h"
#include "server/books/stock_ledger.h"
#include "server/store/ddl.h"

namespace pellora::server::books {
namespace {

/// One line of money, and what it names.
struct MoneyLine {
    Value key;
    QString itemNo;
    Money amount;
    /// The bill whose money the line settles; null where the kind settles none.
    Value source;
    /// The goods whose value a money adjustment's line changes, where they are; null for other kinds.
    Value product;
    Value unit;
    Value warehouse;
};

bool Blank(const Value& key)
{
    return key.IsNull() || key.Text().trimmed().isEmpty();
}

std::vector<MoneyLine> ReadMoneyLines(Database& database, const BillKind& kind, const Value& billKey)
{
    const bool goods = kind.stock == StockEffect::Value;
    const auto column = [](const QString& name) { return name.isEmpty() ? QString("NULL") : QuoteName(name); };
    const Table rows = database.Query(QString("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = ? ORDER BY %2, %1")
                                          .arg(QuoteName(kind.lineKey), QuoteName(u"itemNo"),
                                               QuoteName(kind.lineAmount), column(kind.settlement.settles.billColumn),
                                               goods ? QuoteName(u"productID") : QString("NULL"),
                                               goods ? QuoteName(u"unitID") : QString("NULL"),
                                               column(kind.lineWarehouse), QuoteName(kind.lines), QuoteName(kind.key)),
                                      {billKey},
                                      {{.name = "key"},
                                       {.name = "itemNo"},
                                       {.name = "amount", .type = FieldType::Money},
                                       {.name = "source"},
                                       {.name = "productID"},
                                       {.name = "unitID"},
                                       {.name = "warehouseID"}});
    std::vector<MoneyLine> lines;
    lines.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row)
        lines.push_back({rows.At(row, 0), rows.At(row, 1).Text().trimmed(), rows.At(row, 2).Amount(), rows.At(row, 3),
                         rows.At(row, 4), rows.At(row, 5), rows.At(row, 6)});
    return lines;
}

/// Writes into each line what its audit changed the value of stock by, or clears it as the audit is undone.
void WriteCosts(Writer& server, const BillHeader& bill, const std::vector<MoneyLine>& lines, bool audited)
{
    const TableSpec& table = server.TableNamed(bill.kind->lines);
    std::vector<Writer::RowUpdate> updates;
    updates.reserve(lines.size());
    for (const MoneyLine& line : lines)
        updates.push_back({line.key, {{"cost", audited ? line.amount : Money()}}});
    if (!server.UpdateEach(table, updates))
        throw Error(QString("单据%1的明细已被删除，请重新打开单据").arg(bill.Named()));
}

/// Changes the value of the goods that each line names in its warehouse by the line's money. Goods must be there: a
/// row without them has no value to change, and none may be left with a value below zero.
void AdjustValues(Writer& server, const BillHeader& bill, const std::vector<MoneyLine>& lines)
{
    if (lines.empty())
        throw Error(QString("单据%1没有明细，不能审核").arg(bill.Named()));
    StockLedger stock(server, bill);
    for (const MoneyLine& line : lines) {
        if (Blank(line.warehouse) || Blank(line.product))
            throw Error(QString("单据%1第 %2 行没有指定%3，不能审核")
                            .arg(bill.Named(), line.itemNo, Blank(line.warehouse) ? "仓库" : "货品"));
        const BillLine goods{.key = line.key, .itemNo = line.itemNo, .product = line.product, .unit = line.unit};
        const StockState& here = stock.Stock(line.warehouse, line.product, goods);
        if (here.quantity <= 0)
            throw Error(QString("单据%1第 %2 行的货品在仓库中没有库存，不能调整金额").arg(bill.Named(), line.itemNo));
        const Movement movement = Adjust(here, line.amount);
        if (movement.after.value < Money())
            throw Error(QString("单据%1第 %2 行调整后的库存金额为 %3，不能为负数")
                            .arg(bill.Named(), line.itemNo, movement.after.value.Fixed(2)));
        stock.Book(line.warehouse, line.product, line.key, 0, movement);
    }
    stock.Save();
    WriteCosts(server, bill, lines, true);
}

} // namespace

void BookMoneyBill(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    const std::vector<MoneyLine> lines = ReadMoneyLines(server.GetDatabase(), kind, bill.key);
    if (kind.stock == StockEffect::Value) {
        AdjustValues(server, bill, lines);
        return;
    }
    std::vector<BilledLine> billed;
    billed.reserve(lines.size());
    for (const MoneyLine& line : lines)
        billed.push_back({.amount = line.amount, .source = line.source, .itemNo = line.itemNo});
    BookMoney(server, bill, billed);
}

void TakeOutMoneyBill(Writer& server, const BillHeader& bill)
{
    if (bill.kind->stock != StockEffect::Value) {
        TakeOutMoney(server, bill);
        return;
    }
    StockLedger stock(server, bill);
    stock.TakeOut(stock.Entries());
    stock.Save();
    WriteCosts(server, bill, ReadMoneyLines(server.GetDatabase(), *bill.kind, bill.key), false);
}

} // namespace pellora::server::books
