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

} // namespace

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
    const bool costed = source.MovesStock();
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

Carrier::Carrier(Writer& server, const BillHeader& bill, int sign)
    : m_server(server), m_bill(bill), m_source(*KindOfHeader(bill.kind->source.header)), m_sign(sign)
{
}

Carrier::Source& Carrier::Load(const Value& billKey)
{
    const QString id = billKey.Text().trimmed().toUpper();
    if (const auto found = m_sources.find(id); found != m_sources.end())
        return *found;

    const std::optional<BillHeader> header = FindHeader(m_server, m_source, billKey);
    if (!header)
        throw Error(QString("单据%1所取的源单“%2”不存在").arg(m_bill.Named(), billKey.Text()));
    if (m_sign > 0 && header->status != "C" && header->status != "R")
        throw Error(QString("源单%1的状态为“%2”，只能从已审核的单据取数").arg(header->Named(), header->status));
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
    Source source{.header = *header,
                  .lines = ReadSourceLines(m_server.GetDatabase(), m_source, m_bill.kind->source.carried, billKey)};
    source.taken.assign(source.lines.size(), 0);
    m_order << id;
    return *m_sources.insert(id, std::move(source));
}

const SourceLine* Carrier::SourceOf(const BillLine& line)
{
    if (line.sourceBill.IsNull())
        return nullptr;
    return MatchSource(Load(line.sourceBill).lines, line.sourceItem, line.product);
}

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

    std::optional<Money> cost = Money();
    for (const auto& [i, part] : parts) {
        source.taken[i] += m_sign * part;
        const SourceLine& at = source.lines[i];
        if (cost && at.quantity != 0)
            *cost += at.cost.Scaled(part, at.quantity);
        else
            cost.reset();
    }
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

void Carrier::Save()
{
    const TableSpec& lines = m_server.TableNamed(m_source.lines);
    const QString& carried = m_bill.kind->source.carried;
    for (const QString& id : m_order) {
        Source& source = m_sources[id];
        for (size_t i = 0; i < source.lines.size(); ++i) {
            if (source.taken[i] == 0)
                continue;
            if (!m_server.Update(lines, source.lines[i].key, {{carried, source.lines[i].carried + source.taken[i]}}))
                throw Error(QString("源单%1的明细已被删除").arg(source.header.Named()));
        }
        RestoreStatus(m_server, source.header);
    }
}

void RestoreStatus(Writer& server, const BillHeader& bill)
{
    const BillKind& kind = *bill.kind;
    if (bill.status == "M" || bill.status == "U" || kind.arrivesBooked)
        return;
    // What the bills that draw on this one carry, by the column that each kind of them adds up in.
    QStringList carriedColumns;
    for (const BillKind& other : BillKinds())
        if (SameText(other.source.header, kind.header) && !carriedColumns.contains(other.source.carried))
            carriedColumns << other.source.carried;
    bool anyTaken = false;
    bool allTaken = true;
    for (const QString& carried : carriedColumns) {
        const std::vector<SourceLine> lines = ReadSourceLines(server.GetDatabase(), kind, carried, bill.key);
        for (const SourceLine& line : lines) {
            anyTaken = anyTaken || line.carried != 0;
            allTaken = allTaken && (line.quantity <= 0 || line.carried >= line.quantity);
        }
    }
    allTaken = allTaken && !carriedColumns.isEmpty();
    bool outstanding = false;
    if (!kind.outstanding.isEmpty()) {
        const Table rows = server.GetDatabase().Query(
            QString("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QuoteName(kind.outstanding), QuoteName(kind.header), QuoteName(kind.key)),
            {bill.key}, {{.name = "outstanding", .type = FieldType::Money}});
        outstanding = rows.RowCount() > 0 && !rows.At(0, 0).Amount().IsZero();
    }
    const QString status = allTaken && !outstanding ? "A" : anyTaken ? "R" : "C";
    if (status != bill.status && !server.Update(server.TableNamed(kind.header), bill.key, {{"status", status}}))
        throw Error(QString("单据%1已被删除").arg(bill.Named()));
}

} // namespace pellora::server::books
