#include "server/books/books.h"

#include "server/books/partner_ledger.h"
#include "server/books/status_steps.h"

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
    for (size_t column = 0; column < change.after.size(); ++column)
        if (change.before[column] != change.after[column])
            changed.push_back(static_cast<int>(column));
    return changed;
}

void HeaderWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    const bool byClient = writer.GetAuthor() == Writer::Author::Client;
    if (change.kind == RowChange::Kind::Insert) {
        const BillHeader bill = ReadHeader(kind, table, change.after);
        if (bill.status != "U")
            throw Error(
                QString("新单据%1的状态应为“U”，而不是“%2”：单据只能审核后入账").arg(bill.Named(), bill.status));
        return;
    }
    const BillHeader before = ReadHeader(kind, table, change.before);
    if (change.kind == RowChange::Kind::Delete) {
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

    Writer server(writer.GetDatabase(), writer.GetSchema(), writer.AspID(), Writer::Author::Server);
    const QString step = before.status + after.status;
    if (step == "UC")
        Audit(server, after);
    else if (step == "CU")
        Undo(server, after);
    else if (step == "RM")
        Close(server, after);
    else
        throw Error(QString("单据%1的状态不能从“%2”改为“%3”：只能审核（U→C）、反审核（C→U）或结案（R→M）")
                        .arg(before.Named(), before.status, after.status));
}

} // namespace

void Books::LineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    const int headerKey = table.FindColumn(kind.key);
    Value checked;
    for (const std::vector<Value>* row : {&change.before, &change.after}) {
        if (row->empty() || (*row)[headerKey] == checked)
            continue;
        checked = (*row)[headerKey];
        const QString id = kind.header + u'|' + checked.Text();
        if (m_open && m_open->contains(id))
            continue;
        const std::optional<BillHeader> bill = FindHeader(writer, kind, checked);
        if (bill && bill->status != "U")
            Locked(*bill);
        if (bill && m_open)
            m_open->insert(id);
    }
}

void Books::RowWritten(Writer& writer, const TableSpec& table, const RowChange& change)
{
    if (const BillKind* kind = KindOfHeader(table.name)) {
        // Whatever a header's write does to its status, the bills found open are read again.
        if (m_open)
            m_open->clear();
        HeaderWritten(writer, *kind, table, change);
    } else if (const BillKind* kind = KindOfLines(table.name)) {
        LineWritten(writer, *kind, table, change);
    } else if (const PartnerKind* partner = KindOfPartner(table.name);
               partner && writer.GetAuthor() == Writer::Author::Client) {
        // A balance that a client may type is the partner's opening entry; the server's own writes of it are the
        // books' running totals.
        Writer server(writer.GetDatabase(), writer.GetSchema(), writer.AspID(), Writer::Author::Server);
        BookOpening(server, *partner, table, change);
    }
}

} // namespace pellora::server::books
