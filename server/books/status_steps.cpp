#include "server/books/status_steps.h"

#include "server/books/amounts.h"
#include "server/books/money_books.h"
#include "server/books/partner_ledger.h"
#include "server/books/settings.h"
#include "server/books/sources.h"
#include "server/books/stock_ledger.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"

namespace pellora::server::books {
namespace {

/// What an audit writes into a line beside the stock: its amounts and the cost of the goods it moved.
using LineFigures = std::vector<ColumnValues>;

void CheckPeriod(const BillHeader& bill, const Settings& settings, const QString& refusal)
{
    if (settings.closingDate && bill.date.isValid() && bill.date < *settings.closingDate)
        throw Error(QString("单据%1的日期 %2 在已结账的 %3 之前，%4")
                        .arg(bill.Named(), bill.date.toString(Qt::ISODate), settings.closingDate->toString(Qt::ISODate),
                             refusal));
}

void CheckZeroStock(StockLedger& stock, const BillHeader& bill, const Settings& settings)
{
    if (!settings.zeroStock || bill.kind->stock == StockEffect::Count)
        return;
    const QStringList lacking = stock.BelowZero();
    if (!lacking.isEmpty())
        throw Error(QString("货品\n%1\n库存量不足，单据%2不能%3")
                        .arg(lacking.join(u'\n'), bill.Named(), bill.status == "C" ? "审核" : "反审核"));
}

/// Goods are booked in a warehouse that the bill names, and a transfer moves them between two.
void CheckWarehouses(const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    if (!kind.MovesStock())
        return;
    const auto named = [](const Value& warehouse) { return !warehouse.Text().trimmed().isEmpty(); };
    if (!named(bill.warehouse))
        throw Error(QString("单据%1没有指定仓库，不能审核").arg(bill.Named()));
    if (kind.stock != StockEffect::Transfer)
        return;
    if (!named(bill.warehouseIn))
        throw Error(QString("单据%1没有指定调入仓库，不能审核").arg(bill.Named()));
    if (SameText(bill.warehouse.Text().trimmed(), bill.warehouseIn.Text().trimmed()))
        throw Error(QString("单据%1的调出仓库与调入仓库相同，不能审核").arg(bill.Named()));
}

/// Works out each line's amounts: before tax (what goods come into stock at, quantity x price where there is no tax)
/// and the tax.
std::vector<LineAmounts> PriceBill(const BillKind& kind, const std::vector<BillLine>& lines, LineFigures& figures)
{
    std::vector<LineAmounts> values(lines.size());
    if (kind.pricing == Pricing::None)
        return values;
    if (kind.pricing == Pricing::PriceChange) {
        for (size_t i = 0; i < lines.size(); ++i)
            figures[i].push_back({"difference", lines[i].priceBefore - lines[i].price});
        return values;
    }
    std::vector<PricedLine> priced;
    priced.reserve(lines.size());
    for (const BillLine& line : lines)
        priced.push_back({.row = RowOf(kind, line),
                          .quantity = line.quantity,
                          .price = line.price,
                          .taxRate = kind.pricing == Pricing::Taxed ? line.taxRate : 0,
                          .discount = kind.pricing == Pricing::Taxed ? line.discount : Money(100)});
    const std::vector<LineAmounts> amounts = PriceLines(priced);
    for (size_t i = 0; i < lines.size(); ++i) {
        values[i] = amounts[i];
        if (kind.pricing == Pricing::Taxed) {
            figures[i].push_back({"Damount", amounts[i].net});
            figures[i].push_back({"Tamount", amounts[i].tax});
            figures[i].push_back({"amount", amounts[i].Total()});
        } else {
            figures[i].push_back({kind.pricing == Pricing::Amount ? kind.amount : "amountStocked", amounts[i].net});
        }
    }
    return values;
}

/// Moves the stock of one line, and returns the value of the goods that it moved. `sourceCost` is what the goods cost
/// as the source lines that the line draws on took them out; none without a source.
Money BookLine(StockLedger& stock, const BillHeader& bill, const BillLine& line, Money value,
               const std::optional<Money>& sourceCost, ColumnValues& figures)
{
    const BillKind& kind = *bill.kind;
    const StockState here = stock.Stock(bill.warehouse, line.product, line);
    if (!kind.costPrice.isEmpty())
        figures.push_back({kind.costPrice, here.price});
    switch (kind.stock) {
    case StockEffect::None:
    // Lines of money are booked by BookMoneyBill().
    case StockEffect::Value:
        return {};
    case StockEffect::In: {
        Money cost = value;
        if (kind.inCost == InCost::SourceCost)
            cost = sourceCost ? *sourceCost : here.price.Scaled(line.quantity, 1);
        else if (kind.inCost == InCost::Sent && sourceCost)
            cost = *sourceCost;
        const Movement movement = Move(here, line.quantity, cost);
        stock.Book(bill.warehouse, line.product, line.key, line.quantity, movement);
        return movement.cost;
    }
    case StockEffect::Out: {
        const Movement movement = Move(here, -line.quantity, here.price.Scaled(-line.quantity, 1));
        stock.Book(bill.warehouse, line.product, line.key, -line.quantity, movement);
        return -movement.cost;
    }
    case StockEffect::Transfer: {
        const Movement out = Move(here, -line.quantity, here.price.Scaled(-line.quantity, 1));
        stock.Book(bill.warehouse, line.product, line.key, -line.quantity, out);
        const StockState there = stock.Stock(bill.warehouseIn, line.product, line);
        stock.Book(bill.warehouseIn, line.product, line.key, line.quantity, Move(there, line.quantity, -out.cost));
        return -out.cost;
    }
    case StockEffect::Count: {
        qint64 book = line.bookQuantity.Int();
        if (line.bookQuantity.IsNull()) {
            // A line typed by hand is counted against the stock of this moment.
            book = here.quantity;
            figures.push_back({kind.bookQuantity, book});
            figures.push_back({"qtyAccountBooked", true});
        }
        const qint64 difference = line.quantity - book;
        figures.push_back({"difference", difference});
        const Movement movement = Move(here, difference, here.price.Scaled(difference, 1));
        stock.Book(bill.warehouse, line.product, line.key, difference, movement);
        return movement.cost;
    }
    case StockEffect::Revalue: {
        if (here.quantity <= 0)
            throw Error(QString("单据%1第 %2 行的货品在仓库中没有库存，不能调整成本").arg(bill.Named(), line.itemNo));
        const Movement movement = Revalue(here, line.price);
        stock.Book(bill.warehouse, line.product, line.key, 0, movement);
        return movement.cost;
    }
    }
    return {};
}

/// The columns of a line that an audit may write, which it reads with the line so as not to read them again.
QStringList FigureColumns(const BillKind& kind)
{
    QStringList columns{"difference"};
    if (kind.pricing == Pricing::Taxed)
        columns << "Damount"
                << "Tamount"
                << "amount";
    else
        columns << (kind.pricing == Pricing::Amount ? kind.amount : "amountStocked");
    if (kind.MovesStock())
        columns << "cost";
    if (!kind.costPrice.isEmpty())
        columns << kind.costPrice;
    if (kind.stock == StockEffect::Count)
        columns << kind.bookQuantity << "qtyAccountBooked";
    return columns;
}

void WriteFigures(Writer& server, const BillKind& kind, const std::vector<BillLine>& lines, const LineFigures& figures)
{
    if (lines.empty())
        return;
    const TableSpec& table = server.TableNamed(kind.lines);
    std::vector<Writer::RowUpdate> updates;
    std::vector<std::vector<Value>> stored;
    updates.reserve(lines.size());
    stored.reserve(lines.size());
    // A line read without a figure that it is given is read again.
    const QStringList kept = FigureColumns(kind);
    bool read = true;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!figures[i].empty()) {
            updates.push_back({lines[i].key, figures[i]});
            stored.push_back(lines[i].stored);
            for (const ColumnValue& figure : figures[i])
                read = read && !lines[i].stored.empty() && kept.contains(figure.column);
        }
    if (!(read ? server.UpdateEach(table, updates, stored) : server.UpdateEach(table, updates)))
        throw Error("单据的明细已被删除，请重新打开单据");
}

/// What of the organisation and the warehouse that a bill which arrives booked names is there: the organisation, and
/// the warehouse whose stock it moves, the one that it names or its organisation's when it names none. Null for what
/// is not there.
void FindWhatIsThere(Database& database, BillHeader& bill)
{
    const auto named = [](const Value& key) { return !key.Text().trimmed().isEmpty(); };
    // Every till sale asks.
    static const QString organisationOf =
        QString("SELECT %1, %2 FROM %3 WHERE %1 = ?")
            .arg(QuoteName(u"orgID"), QuoteName(u"warehouseID"), QuoteName(u"TbsOrganizations"));
    static const QString warehouseOf =
        QString("SELECT %1 FROM %2 WHERE %1 = ?").arg(QuoteName(u"warehouseID"), QuoteName(u"TstWarehouses"));
    const Table organisations =
        database.Query(organisationOf, {bill.orgID}, {{.name = "orgID"}, {.name = "warehouseID"}});
    const bool organisation = named(bill.orgID) && organisations.RowCount() > 0;
    bill.orgID = organisation ? organisations.At(0, 0) : Value();
    if (!named(bill.warehouse))
        bill.warehouse = organisation ? organisations.At(0, 1) : Value();
    if (!named(bill.warehouse)) {
        bill.warehouse = Value();
        return;
    }
    const Table warehouses = database.Query(warehouseOf, {bill.warehouse}, {{.name = "warehouseID"}});
    bill.warehouse = warehouses.RowCount() > 0 ? warehouses.At(0, 0) : Value();
}

/// Goods that a bill sent and that have not arrived would vanish with its close.
void CheckNothingUnderWay(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    for (const SourceLine& line : ReadSourceLines(server.GetDatabase(), kind, ArrivedColumn(kind), bill.key))
        if (line.quantity > line.carried)
            throw Error(QString("单据%1第 %2 行还有 %3 件在途，尚未收货，不能结案")
                            .arg(bill.Named(), line.itemNo)
                            .arg(line.quantity - line.carried));
}

} // namespace

void Audit(Writer& server, const BillHeader& header)
{
    const BillKind& kind = *header.kind;
    BillHeader bill = header;
    // A bill that has already happened is booked as it came; only what is not there is left out.
    const bool arrived = kind.arrivesBooked;
    Settings settings;
    ColumnValues headerFigures;
    if (arrived) {
        FindWhatIsThere(server.GetDatabase(), bill);
        headerFigures.push_back({kind.warehouseBooked, bill.warehouse});
    } else {
        settings = ReadSettings(server.GetDatabase(), server.AspID());
        CheckPeriod(bill, settings, "不允许审核");
        if (LinesAreMoney(kind)) {
            BookMoneyBill(server, bill);
            return;
        }
        CheckWarehouses(bill);
    }
    std::vector<BillLine> lines = kind.HasLines() ? ReadLines(server.GetDatabase(), kind, bill.key,
                                                              &server.TableNamed(kind.lines), FigureColumns(kind))
                                                  : std::vector<BillLine>();
    // A till names no unit: its goods are stocked in the product's.
    if (arrived)
        for (BillLine& line : lines)
            line.unit = line.productUnit;
    if (lines.empty() && kind.HasLines() && !arrived)
        throw Error(QString("单据%1没有明细，不能审核").arg(bill.Named()));

    LineFigures figures(lines.size());
    const std::vector<LineAmounts> values = PriceBill(kind, lines, figures);
    std::vector<BilledLine> billed;
    billed.reserve(lines.size());

    std::optional<Carrier> carrier;
    if (kind.DrawsOnSource())
        carrier.emplace(server, bill, +1);
    StockLedger stock(server, bill);
    // A till sale moves goods in a warehouse that is there, and only goods that are.
    const bool movesStock = kind.MovesStock() && !bill.warehouse.IsNull();
    if (movesStock)
        stock.Read(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SourceLine* source = carrier ? carrier->SourceOf(lines[i]) : nullptr;
        std::optional<Money> sourceCost;
        if (carrier)
            sourceCost = carrier->Carry(lines[i]);
        if (movesStock && (lines[i].productKnown || !arrived))
            figures[i].push_back({"cost", BookLine(stock, bill, lines[i], values[i].net, sourceCost, figures[i])});
        billed.push_back({.amount = values[i].Total(), .source = source ? lines[i].sourceBill : Value()});
    }
    if (!arrived)
        CheckZeroStock(stock, bill, settings);
    stock.Save();
    BookMoney(server, bill, billed, headerFigures);
    if (carrier)
        carrier->Save();
    WriteFigures(server, kind, lines, figures);
}

void Undo(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    const Settings settings = ReadSettings(server.GetDatabase(), server.AspID());
    CheckPeriod(bill, settings, "不允许反审核");
    if (LinesAreMoney(kind)) {
        TakeOutMoneyBill(server, bill);
        return;
    }
    const std::vector<BillLine> lines =
        kind.HasLines() ? ReadLines(server.GetDatabase(), kind, bill.key) : std::vector<BillLine>();

    TakeOutMoney(server, bill);
    if (kind.DrawsOnSource()) {
        Carrier carrier(server, bill, -1);
        for (const BillLine& line : lines)
            carrier.Carry(line);
        carrier.Save();
    }
    if (kind.MovesStock()) {
        StockLedger stock(server, bill);
        stock.TakeOut(stock.Entries());
        CheckZeroStock(stock, bill, settings);
        stock.Save();
    }

    // An open bill holds none of the server's figures: they are worked out again at its next audit.
    if (!kind.HasLines())
        return;
    const TableSpec& table = server.TableNamed(kind.lines);
    QStringList booked;
    for (const ColumnSpec& column : table.columns)
        if (column.serverKept && column.type == FieldType::Money)
            booked << column.name;
    for (const BillLine& line : lines) {
        ColumnValues cleared;
        for (const QString& column : booked)
            cleared.push_back({column, Money()});
        if (kind.stock == StockEffect::Count) {
            cleared.push_back({"difference", 0});
            if (const std::optional<std::vector<Value>> stored = server.Find(table, line.key);
                stored && (*stored)[table.FindColumn(u"qtyAccountBooked")].Bool())
                cleared.insert(cleared.end(), {{kind.bookQuantity, Value()}, {"qtyAccountBooked", false}});
        }
        if (!cleared.empty() && !server.Update(table, line.key, cleared))
            throw Error(QString("单据明细%1已被删除").arg(line.key.Text()));
    }
}

void Withdraw(Writer& server, const BillHeader& bill, const std::vector<Value>& row)
{
    TakeOutMoney(server, bill, &row);
    if (bill.kind->MovesStock()) {
        StockLedger stock(server, bill);
        stock.TakeOut(stock.Entries());
        stock.Save();
    }
}

void Close(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    if (kind.underWay)
        CheckNothingUnderWay(server, bill);
    if (kind.outstanding.isEmpty())
        return;
    const TableSpec& table = server.TableNamed(kind.header);
    const std::optional<std::vector<Value>> row = server.Find(table, bill.key);
    const Money outstanding = row ? (*row)[table.FindColumn(kind.outstanding)].Amount() : Money();
    if (!outstanding.IsZero())
        throw Error(QString("单据%1尚有 %2 未结清，不能结案").arg(bill.Named(), outstanding.Fixed(2)));
}

} // namespace pellora::server::books
