/*
 * Ties a bill to the source bills that its lines draw on. Each line goes through Carry, which
 * loads and checks its source on first use, finds the source line, and tallies in memory what is
 * taken or, with a negative sign, given back. Later lines see the tallies of earlier ones, so a
 * bill cannot take the same goods twice. Nothing is written until Save, which stores the carried
 * quantities and then has RestoreStatus work out each source's status from the stored quantities
 * and money.
 */
#include "server/books/sources.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"

#include <algorithm>

namespace pellora::server::books {
namespace {

bool SameKey(const Value& a, const Value& b)
{
    return SameText(a.Text().trimmed(), b.Text().trimmed());
}

/// Refuses a source that does not pass between the organisations that the bill names.
void CheckOrganisations(Writer& server, const BillHeader& bill, const BillHeader& source)
{
    const TableSpec& table = server.TableNamed(bill.kind->header);
    const TableSpec& sourceTable = server.TableNamed(source.kind->header);
    const std::optional<std::vector<Value>> row = server.Find(table, bill.key);
    // Both rows are read whole, since the columns to compare are named by the bill's kind.
    const std::optional<std::vector<Value>> sourceRow = server.Find(sourceTable, source.key);
    if (!row || !sourceRow)
        return;
    // Each pair names a column of the bill and the column of the source that must hold the same
    // organisation. A column that the table lacks is an error, not a match.
    for (const auto& [column, sourceColumn] : bill.kind->source.agrees) {
        const int index = table.FindColumn(column);
        const int sourceIndex = sourceTable.FindColumn(sourceColumn);
        if (index < 0 || sourceIndex < 0)
            throw Error(QString("单据%1的机构字段 %2 或源单的 %3 不存在").arg(bill.Named(), column, sourceColumn));
        if (!SameKey((*row)[index], (*sourceRow)[sourceIndex]))
            throw Error(QString("源单%1与单据%2不是同样两个机构之间的单据").arg(source.Named(), bill.Named()));
    }
}

/// Whether a later bill has settled or offset the bill's money: the partner journal has an entry of another bill that
/// names it as its source.
bool MoneyTaken(Writer& server, const BillHeader& bill)
{
    // A kind without an outstanding amount has nothing to settle, so the journal is not asked.
    if (bill.kind->outstanding.isEmpty())
        return false;
    // The bill's own entries may name itself as their source, so they are left out. Table and key
    // are compared together, because a bill of another kind could have the same key.
    const Table rows = server.GetDatabase().Query(
        QString("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND NOT (%4 = ? AND %5 = ?) LIMIT 1")
            .arg(QuoteName(u"TacPartnerJournal"), QuoteName(u"sourceTable"), QuoteName(u"sourceID"),
                 QuoteName(u"billTable"), QuoteName(u"billID")),
        {bill.kind->header, bill.key, bill.kind->header, bill.key}, {{.name = "found", .type = FieldType::Integer}});
    return rows.RowCount() > 0;
}

} // namespace

QString ArrivedColumn(const BillKind& kind)
{
    if (!kind.underWay)
        return {};
    // The first kind that draws on this one decides the column; with none, the result is empty as
    // well.
    for (const BillKind& other : BillKinds())
        if (SameText(other.source.header, kind.header))
            return other.source.carried;
    return {};
}

const SourceLine* MatchSource(const std::vector<SourceLine>& source, const QString& itemNo, const Value& product)
{
    const SourceLine* sameProduct = nullptr;
    for (const SourceLine& line : source) {
        if (!SameKey(line.product, product))
            continue;
        if (!itemNo.isEmpty() && SameText(line.itemNo.trimmed(), itemNo))
            return &line;
        if (!sameProduct)
            sameProduct = &line;
    }
    return sameProduct;
}

std::vector<SourceLine> ReadSourceLines(Database& database, const BillKind& source, const QString& carried,
                                        const Value& billKey)
{
    // A kind that moves no stock gets a cost of 0 instead of a read of its cost column.
    const bool costed = source.MovesStock();
    // The order is fixed by item number, then key, because MatchSource falls back to the first
    // line of a product and Carry spreads over the lines in this order.
    const Table rows = database.Query(QString("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? ORDER BY %2, %1")
                                          .arg(QuoteName(source.lineKey), QuoteName(u"itemNo"), QuoteName(u"productID"),
                                               QuoteName(source.quantity), QuoteName(carried),
                                               costed ? QuoteName(u"cost") : QString("0"), QuoteName(source.lines),
                                               QuoteName(source.key)),
                                      {billKey},
                                      {{.name = "key"},
                                       {.name = "itemNo"},
                                       {.name = "productID"},
                                       {.name = "qty", .type = FieldType::Integer},
                                       {.name = "carried", .type = FieldType::Integer},
                                       {.name = "cost", .type = FieldType::Money}});
    std::vector<SourceLine> lines;
    lines.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row)
        lines.push_back({rows.At(row, 0), rows.At(row, 1).Text(), rows.At(row, 2), rows.At(row, 3).Int(),
                         rows.At(row, 4).Int(), rows.At(row, 5).Amount()});
    return lines;
}

// `sign` is 1 to take from the sources and -1 to give back, and it multiplies quantities. The
// bill's kind must name a source header that KindOfHeader knows, since the result is dereferenced
// unchecked.
Carrier::Carrier(Writer& server, const BillHeader& bill, int sign)
    : m_server(server), m_bill(bill), m_source(*KindOfHeader(bill.kind->source.header)), m_sign(sign)
{
}

Carrier::Source& Carrier::Load(const Value& billKey)
{
    // Differences in case and outer spaces must not give one source two entries, or each would
    // offer the full remaining quantity.
    const QString id = billKey.Text().trimmed().toUpper();
    if (const auto found = m_sources.find(id); found != m_sources.end())
        return *found;

    const std::optional<BillHeader> header = FindHeader(m_server, m_source, billKey);
    if (!header)
        throw Error(QString("单据%1所取的源单“%2”不存在").arg(m_bill.Named(), billKey.Text()));
    // A source in status A is refused too: RestoreStatus sets that once its goods are all taken
    // and no money is outstanding.
    if (m_sign > 0 && header->status != "C" && header->status != "R")
        throw Error(QString("源单%1的状态为“%2”，只能从已审核的单据取数").arg(header->Named(), header->status));
    // Giving back from a source in status A is allowed, and RestoreStatus then reopens it. One in
    // status M would keep its status whatever was given back.
    if (m_sign < 0 && header->status == "M")
        throw Error(QString("源单%1已结案，单据%2不能反审核").arg(header->Named(), m_bill.Named()));
    const SourceBill& drawing = m_bill.kind->source;
    if (drawing.shares == Shares::Partner && !m_bill.kind->partner.isEmpty() &&
        !SameKey(header->partner, m_bill.partner))
        throw Error(QString("源单%1与单据%2不是同一个%3")
                        .arg(header->Named(), m_bill.Named(),
                             m_bill.kind->settlement.partner ? m_bill.kind->settlement.partner->title : "往来单位"));
    if (drawing.shares == Shares::Organisation && !SameKey(header->orgID, m_bill.orgID))
        throw Error(QString("源单%1不是单据%2所在机构的单据").arg(header->Named(), m_bill.Named()));
    if (drawing.shares == Shares::Organisations)
        CheckOrganisations(m_server, m_bill, *header);
    Source source{.header = *header,
                  .lines = ReadSourceLines(m_server.GetDatabase(), m_source, m_bill.kind->source.carried, billKey)};
    // `taken` is this bill's signed change per source line, on top of the stored carried quantity.
    // `drawn` is the cost already used up, by other bills and then by this bill's earlier lines.
    source.taken.assign(source.lines.size(), 0);
    source.drawn.assign(source.lines.size(), Money());
    if (CostsBySource())
        ReadDrawnCosts(source, billKey);
    // Save goes through the sources in the order in which the bill first named them.
    m_order << id;
    return *m_sources.emplace(id, std::move(source));
}

// Null means that the line names no source bill, or that the source has no line of its product.
// Loading the source can throw.
const SourceLine* Carrier::SourceOf(const BillLine& line)
{
    if (line.sourceBill.IsNull())
        return nullptr;
    return MatchSource(Load(line.sourceBill).lines, line.sourceItem, line.product);
}

// Returns the line's cost when it follows from the source, and nothing when the line has no source
// line, is being given back, or is costed another way. It changes the tallies, so it must be
// called once per line.
std::optional<Money> Carrier::Carry(const BillLine& line)
{
    const SourceLine* found = SourceOf(line);
    if (!found)
        return std::nullopt;
    Source& source = Load(line.sourceBill);
    const size_t matched = found - source.lines.data();
    // The parts of the line's quantity, by source line.
    std::vector<std::pair<size_t, qint64>> parts;
    qint64 rest = line.quantity;
    if (m_bill.kind->source.spreads && rest > 0) {
        std::vector<size_t> others;
        for (size_t i = 0; i < source.lines.size(); ++i)
            if (i != matched && SameKey(source.lines[i].product, line.product))
                others.push_back(i);
        // Taking fills the line's own source line first and then the others; giving back goes the
        // other way round. With room for 5 on its own line and 4 on another, 7 are taken as 5 and
        // 2, and given back as 2 from the other and then 5.
        std::vector<size_t> order{matched};
        if (m_sign > 0) {
            order.insert(order.end(), others.begin(), others.end());
        } else {
            order.assign(others.rbegin(), others.rend());
            order.push_back(matched);
        }
        for (const size_t i : order) {
            const SourceLine& at = source.lines[i];
            const qint64 has = at.carried + source.taken[i];
            // With a quantity of 10, 6 carried and 1 taken by this bill, 3 can still be taken.
            // When giving back, the room is what is still carried.
            const qint64 room = m_sign > 0 ? std::max<qint64>(0, at.quantity - has) : std::max<qint64>(0, has);
            if (const qint64 part = std::min(rest, room); part > 0) {
                parts.emplace_back(i, part);
                rest -= part;
            }
        }
    }
    // What nothing has room for stays with the line's own source line, which then refuses it.
    if (rest != 0)
        parts.emplace_back(matched, rest);

    // The goods cost what is left of the cost of the source lines that they come from, by the quantity left on them:
    // the last part takes the remainder, so that the parts of a line add up to its cost whatever order bills take
    // them and give them back in. A line that spreads is costed over its product's lines together.
    std::optional<Money> cost;
    // This has to come before `taken` is raised below, since the quantity left must still include
    // this line. If 2 of 3 pieces costing 10.00 were drawn for 6.67, the last one gets 3.33 × 1 /
    // 1, the exact remainder.
    if (m_sign > 0 && CostsBySource()) {
        std::vector<size_t> pool{matched};
        if (m_bill.kind->source.spreads)
            for (size_t i = 0; i < source.lines.size(); ++i)
                if (i != matched && SameKey(source.lines[i].product, line.product))
                    pool.push_back(i);
        Money left;
        qint64 quantityLeft = 0;
        qint64 quantity = 0;
        Money whole;
        for (const size_t i : pool) {
            const SourceLine& at = source.lines[i];
            left += at.cost - source.drawn[i];
            quantityLeft += at.quantity - at.carried - source.taken[i];
            quantity += at.quantity;
            whole += at.cost;
        }
        // With no quantity left to divide by, the average over the full quantity is used: 50.00
        // for 10 pieces makes a line of -2 cost -10.00. If that quantity is 0 too, there is no
        // cost.
        if (quantityLeft != 0)
            cost = left.Scaled(line.quantity, quantityLeft);
        else if (quantity != 0)
            cost = whole.Scaled(line.quantity, quantity);
        // The whole cost is charged to the matched line even when the quantity was spread. That
        // evens out, because a spreading line is costed over the sum of its product's lines.
        if (cost)
            source.drawn[matched] += *cost;
    }
    for (const auto& [i, part] : parts)
        source.taken[i] += m_sign * part;
    // `taken` includes earlier lines of this bill. With 10 pieces, 8 carried, and lines of 1 and
    // 2, the second brings it to 3 against 2 left and is refused. A source line with a quantity of
    // 0 or less sets no limit.
    if (m_sign > 0 && found->quantity > 0 && source.taken[matched] > found->quantity - found->carried) {
        // A line that spreads is refused what the lines of its product have left together.
        qint64 left = found->quantity - found->carried;
        qint64 taken = source.taken[matched];
        if (m_bill.kind->source.spreads)
            for (size_t i = 0; i < source.lines.size(); ++i)
                if (i != matched && SameKey(source.lines[i].product, line.product) && source.lines[i].quantity > 0) {
                    left += source.lines[i].quantity - source.lines[i].carried;
                    taken += source.taken[i];
                }
        throw Error(QString("源单%1第 %2 行只剩 %3 件，单据%4要取 %5 件")
                        .arg(source.header.Named(), found->itemNo)
                        .arg(left)
                        .arg(m_bill.Named())
                        .arg(taken));
    }
    return cost;
}

// The source has a cost to hand on only if it moves stock itself, and the bill needs it only when
// it brings goods in at the source's cost.
bool Carrier::CostsBySource() const
{
    const BillKind& kind = *m_bill.kind;
    return m_source.MovesStock() && kind.stock == StockEffect::In &&
           (kind.inCost == InCost::SourceCost || kind.inCost == InCost::Sent);
}

void Carrier::ReadDrawnCosts(Source& source, const Value& billKey)
{
    // Every audited line of another bill that adds to the same carried quantity of this source took its part of the
    // cost, whichever kind of bill it is.
    for (const BillKind& kind : BillKinds()) {
        // Kinds that add up in another column draw on a separate count, and those that move no
        // stock take no cost.
        if (!SameText(kind.source.header, m_source.header) ||
            !SameText(kind.source.carried, m_bill.kind->source.carried) || !kind.MovesStock())
            continue;
        // This bill's own lines are left out, since Carry works out their cost afresh and would
        // otherwise count it twice.
        const Table rows = m_server.GetDatabase().Query(
            QString("SELECT l.%1, l.%2, l.%3 FROM %4 l JOIN %5 h ON h.%6 = l.%6 WHERE l.%7 = ? AND h.%6 <> ? AND "
                    "h.%8 IN ('C', 'R', 'A', 'M')")
                .arg(QuoteName(kind.source.itemColumn), QuoteName(u"productID"), QuoteName(u"cost"),
                     QuoteName(kind.lines), QuoteName(kind.header), QuoteName(kind.key),
                     QuoteName(kind.source.billColumn), QuoteName(u"status")),
            {billKey, m_bill.key},
            {{.name = "item"}, {.name = "productID"}, {.name = "cost", .type = FieldType::Money}});
        // Rows are matched by the same rule as in Carry, so a cost lands on the source line that
        // it was charged to. A row that matches no line is passed over.
        for (int row = 0; row < rows.RowCount(); ++row)
            if (const SourceLine* line = MatchSource(source.lines, rows.At(row, 0).Text().trimmed(), rows.At(row, 1)))
                source.drawn[line - source.lines.data()] += rows.At(row, 2).Amount();
    }
}

void Carrier::Save()
{
    const TableSpec& lines = m_server.TableNamed(m_source.lines);
    const QString& carried = m_bill.kind->source.carried;
    for (const QString& id : m_order) {
        Source& source = m_sources[id];
        for (size_t i = 0; i < source.lines.size(); ++i) {
            if (source.taken[i] == 0)
                continue;
            // The new value is the quantity read by Load plus the change, not an increment in the
            // database, so nothing else may change that column between Load and Save.
            if (!m_server.Update(lines, source.lines[i].key, {{carried, source.lines[i].carried + source.taken[i]}}))
                throw Error(QString("源单%1的明细已被删除").arg(source.header.Named()));
        }
        // This follows the updates because it reads the carried quantities back from the database.
        RestoreStatus(m_server, source.header);
    }
}

void RestoreStatus(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    // These statuses do not follow from what was drawn, nor does that of a kind that arrives
    // booked, so they stay as they are.
    if (bill.status == "M" || bill.status == "U" || kind.arrivesBooked)
        return;
    // What the bills that draw on this one carry, by the column that each kind of them adds up in.
    QStringList carriedColumns;
    // Several kinds may add up in one column, which is read only once.
    for (const BillKind& other : BillKinds())
        if (SameText(other.source.header, kind.header) && !carriedColumns.contains(other.source.carried))
            carriedColumns << other.source.carried;
    bool anyTaken = false;
    bool allTaken = true;
    for (const QString& carried : carriedColumns) {
        const std::vector<SourceLine> lines = ReadSourceLines(server.GetDatabase(), kind, carried, bill.key);
        for (const SourceLine& line : lines) {
            anyTaken = anyTaken || line.carried != 0;
            // A line with a quantity of 0 or less counts as taken, so it cannot keep the bill
            // open.
            allTaken = allTaken && (line.quantity <= 0 || line.carried >= line.quantity);
        }
    }
    // Without this, a bill that no kind draws on would pass as fully taken, as there were no lines
    // to say otherwise.
    allTaken = allTaken && !carriedColumns.isEmpty();
    // The amount is read from the database, as booking the money may have changed it since the
    // header was loaded. A negative amount counts as outstanding too.
    bool outstanding = false;
    if (!kind.outstanding.isEmpty()) {
        const Table rows = server.GetDatabase().Query(
            QString("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QuoteName(kind.outstanding), QuoteName(kind.header), QuoteName(kind.key)),
            {bill.key}, {{.name = "outstanding", .type = FieldType::Money}});
        outstanding = rows.RowCount() > 0 && !rows.At(0, 0).Amount().IsZero();
    }
    // A needs all goods taken and no money open; R means that some goods or money were taken; C
    // means neither. Lines at 10 of 10 and 3 of 5 give R, and giving everything back returns the
    // bill to C unless its money was taken. The journal is asked only when no goods were taken.
    const QString status = allTaken && !outstanding ? "A" : anyTaken || MoneyTaken(server, bill) ? "R" : "C";
    if (status != bill.status && !server.Update(server.TableNamed(kind.header), bill.key, {{"status", status}}))
        throw Error(QString("单据%1已被删除").arg(bill.Named()));
}

} // namespace pellora::server::books
