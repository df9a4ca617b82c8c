/*
 * Turns writes of a bill's header or lines into bookings, or refuses them by throwing.
 * RowWritten() sorts rows by table: an ordinary bill is booked when its header's status steps,
 * while a bill that arrives booked queues in m_transaction until Finish() audits it with its lines
 * in place. The same state remembers which bills were found open and which lost lines, so a
 * transaction must begin before a till sale is written, and Finish() must follow the last write.
 * Bookings go through a server writer, which passes the checks meant for clients.
 */
#include "server/books/books.h"

#include "platform/text/collation.h"
#include "server/books/partner_ledger.h"
#include "server/books/status_steps.h"
#include "server/books/vip_marks.h"

namespace pellora::server::books {
namespace {

[[noreturn]] void Locked(const BillHeader& bill)
{
    throw Error(QString("单据%1的状态为“%2”，它和它的明细都不能再修改或删除").arg(bill.Named(), bill.status));
}

/// The columns of the header that the update changed, by position.
std::vector<int> Changed(const RowChange& change)
{
    std::vector<int> changed;
    // Compares by position, so `before` must be as long as `after`. That holds for updates, and
    // HeaderWritten() has returned for inserts and deletes before it calls this.
    for (size_t column = 0; column < change.after.size(); ++column)
        if (change.before[column] != change.after[column])
            changed.push_back(static_cast<int>(column));
    return changed;
}

// Trimmed and upper-cased, so " ab1 " on a line and "AB1" on its header both give an id ending in
// "|AB1". Otherwise a new sale's line could miss its entry in `arrivedIds` and be refused as a
// late addition.
QString BillId(const BillKind& kind, const Value& key)
{
    return kind.header + u'|' + UpperText(key.Text().trimmed());
}

/// How a message names the bill with this key, which is stored.
QString Named(Writer& writer, const BillKind& kind, const Value& key)
{
    const std::optional<BillHeader> bill = FindHeader(writer, kind, key);
    return bill ? bill->Named() : "“" + key.Text() + "”";
}

Writer ServerOf(const Writer& writer)
{
    return writer.ForServer();
}

[[noreturn]] void OutsideTransaction(const QString& named)
{
    throw Error(QString("单据%1只能连同它的明细在一批中保存").arg(named));
}

} // namespace

void Books::HeaderWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    const bool byClient = writer.GetAuthor() == Writer::Author::Client;
    if (change.kind == RowChange::Kind::Insert) {
        const BillHeader bill = ReadHeader(kind, table, change.after);
        // Binds the server's writes too: a bill inserted as "C" would pass for audited although
        // Audit() never ran for it.
        if (bill.status != "U")
            throw Error(
                QString("新单据%1的状态应为“U”，而不是“%2”：单据只能审核后入账").arg(bill.Named(), bill.status));
        return;
    }
    const BillHeader before = ReadHeader(kind, table, change.before);
    if (change.kind == RowChange::Kind::Delete) {
        // An audited bill has to be undone to "U" first, or its bookings would outlive it.
        if (byClient && before.status != "U")
            Locked(before);
        return;
    }

    const BillHeader after = ReadHeader(kind, table, change.after);
    if (before.status == after.status) {
        if (byClient && before.status != "U")
            Locked(before);
        return;
    }
    // A step from a status other than open changes the status alone, and who audited.
    if (byClient && before.status != "U")
        for (const int column : Changed(change))
            if (table.columns[column].name.compare(u"status", Qt::CaseInsensitive) != 0 &&
                table.columns[column].name.compare(u"checker", Qt::CaseInsensitive) != 0)
                Locked(before);

    Writer server = ServerOf(writer);
    // Old and new status joined, so "U" to "C" reads "UC". The steps get the header as changed:
    // whatever a client edits in the same write as the audit is what gets booked.
    const QString step = before.status + after.status;
    if (step == "UC")
        Audit(server, after);
    else if (step == "CU")
        Undo(server, after);
    else if (step == "RM" || (step == "CM" && kind.closesAudited))
        Close(server, after);
    else if (kind.closesAudited)
        throw Error(QString("单据%1的状态不能从“%2”改为“%3”：只能审核（U→C）、反审核（C→U）或结案（C→M）")
                        .arg(before.Named(), before.status, after.status));
    else
        throw Error(QString("单据%1的状态不能从“%2”改为“%3”：只能审核（U→C）、反审核（C→U）或结案（R→M）")
                        .arg(before.Named(), before.status, after.status));
}

void Books::ArrivedWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    switch (change.kind) {
    case RowChange::Kind::Insert: {
        const BillHeader bill = ReadHeader(kind, table, change.after);
        if (!m_transaction)
            OutsideTransaction(bill.Named());
        // Holds the writer's address, not a copy, so the writer must live until Finish(). The key
        // is enough for the bill, since its header is read again there.
        m_transaction->arrived.push_back({&writer, &kind, bill.key});
        m_transaction->arrivedIds.insert(BillId(kind, bill.key));
        return;
    }
    case RowChange::Kind::Update:
        throw Error(QString("单据%1已经入账，不能修改").arg(ReadHeader(kind, table, change.before).Named()));
    case RowChange::Kind::Delete: {
        const BillHeader bill = ReadHeader(kind, table, change.before);
        const QString id = BillId(kind, bill.key);
        if (m_transaction) {
            // The sale goes with its lines, so their mark is lifted. This relies on lines being
            // deleted before their header: one deleted afterwards would set the mark again, and
            // Finish() would throw.
            m_transaction->linesDeleted.remove(id);
            // Stored in this transaction, it has not been booked yet.
            if (m_transaction->arrivedIds.remove(id)) {
                std::erase_if(m_transaction->arrived,
                              [&](const Arrived& arrived) { return BillId(*arrived.kind, arrived.key) == id; });
                return;
            }
        }
        Writer server = ServerOf(writer);
        Withdraw(server, bill, change.before);
        return;
    }
    }
}

void Books::LineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    const int headerKey = table.FindColumn(kind.key);
    Value checked;
    // An update can move a line from one bill to another, and then both must be open. When both
    // rows name the same bill, `checked` saves the second lookup.
    for (const std::vector<Value>* row : {&change.before, &change.after}) {
        if (row->empty() || (*row)[headerKey] == checked)
            continue;
        checked = (*row)[headerKey];
        const QString id = kind.header + u'|' + checked.Text();
        if (m_transaction && m_transaction->open.contains(id))
            continue;
        const std::optional<BillHeader> bill = FindHeader(writer, kind, checked);
        if (bill && bill->status != "U")
            Locked(*bill);
        // Remembers open bills alone, so a bill with 200 new lines has its header read once,
        // unless a header written in between clears the set.
        if (bill && m_transaction)
            m_transaction->open.insert(id);
    }
}

void Books::ArrivedLineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    const int headerKey = table.FindColumn(kind.key);
    const std::vector<Value>& row = change.after.empty() ? change.before : change.after;
    const QString id = BillId(kind, row[headerKey]);
    const bool storedNow = m_transaction && m_transaction->arrivedIds.contains(id);
    switch (change.kind) {
    case RowChange::Kind::Insert:
        if (!m_transaction)
            OutsideTransaction(Named(writer, kind, row[headerKey]));
        if (!storedNow)
            throw Error(QString("单据%1已在之前入账，不能再增加明细").arg(Named(writer, kind, row[headerKey])));
        return;
    case RowChange::Kind::Update:
        throw Error(QString("单据%1已经入账，它的明细不能修改").arg(Named(writer, kind, row[headerKey])));
    case RowChange::Kind::Delete:
        // Nothing is booked for this sale yet; Finish() will book the lines that remain.
        if (storedNow)
            return;
        // What returns took from the line holds the bill.
        for (const BillKind& other : BillKinds())
            if (SameText(other.source.header, kind.header))
                if (const int carried = table.FindColumn(other.source.carried); carried >= 0 && row[carried].Int() != 0)
                    throw Error(QString("单据%1已有退货，不能删除").arg(Named(writer, kind, row[headerKey])));
        if (!m_transaction)
            throw Error(QString("单据%1的明细不能单独删除").arg(Named(writer, kind, row[headerKey])));
        // Only provisional, since ArrivedWritten() lifts the mark if the sale is deleted too. The
        // name is looked up at the first deleted line, while the header can still be found.
        if (!m_transaction->linesDeleted.contains(id))
            m_transaction->linesDeleted.insert(id, Named(writer, kind, row[headerKey]));
        return;
    }
}

void Books::Finish()
{
    if (!m_transaction)
        return;
    Known& known = *m_transaction;
    if (!known.linesDeleted.isEmpty())
        throw Error(QString("单据%1已经入账，它的明细不能单独删除，只能随单据一起删除")
                        .arg(known.linesDeleted.begin().value()));
    // The queue is emptied before anything is booked, so a second call would find no bill to book
    // twice.
    const std::vector<Arrived> arrived = std::move(known.arrived);
    known.arrived.clear();
    known.arrivedIds.clear();
    // Books in the order of storing, from the header as it now stands; a bill whose header is no
    // longer found is skipped.
    for (const Arrived& bill : arrived)
        if (const std::optional<BillHeader> header = FindHeader(*bill.writer, *bill.kind, bill.key)) {
            Writer server = ServerOf(*bill.writer);
            Audit(server, *header);
        }
}

void Books::RowWritten(Writer& writer, const TableSpec& table, const RowChange& change)
{
    // Bill tables come before the test of the author, because HeaderWritten() also checks and
    // books status steps that the server writes; the other three handlers return at once for such
    // writes.
    if (const BillKind* kind = KindOfHeader(table.name)) {
        // Whatever a header's write does to its status, the bills found open are read again.
        if (m_transaction)
            m_transaction->open.clear();
        if (kind->arrivesBooked)
            ArrivedWritten(writer, *kind, table, change);
        else
            HeaderWritten(writer, *kind, table, change);
    } else if (const BillKind* kind = KindOfLines(table.name)) {
        if (kind->arrivesBooked)
            ArrivedLineWritten(writer, *kind, table, change);
        else
            LineWritten(writer, *kind, table, change);
    } else if (writer.GetAuthor() != Writer::Author::Client) {
        return;
    } else if (const PartnerKind* partner = KindOfPartner(table.name)) {
        // A balance that a client may type is the partner's opening entry; the server's own writes of it are the
        // books' running totals.
        Writer server = ServerOf(writer);
        BookOpening(server, *partner, table, change);
    } else if (SameText(table.name, u"TbsVipCustomers")) {
        CheckRedemption(table, change);
    }
}

} // namespace pellora::server::books
