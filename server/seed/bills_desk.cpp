/*
 * Writes the sample chain's bills through a client's writer that the books observe. Save builds a
 * bill's number and time of entry from counters held in memory, inserts the header before its
 * lines, and returns the key that Audit, Close and Status look the bill up by. Audit and Close
 * both change the stored status through Step. Send takes another way in: it compiles statement
 * texts, inserts their rows, and has the books finish once the whole batch is written.
 */
#include "server/seed/bills_desk.h"

#include "server/books/bill.h"

namespace pellora::server::seed {

QString ItemNo(int position)
{
    // Position counts from 0, so 0 gives "0001" and 11 gives "0012".
    return QString("%1").arg(position + 1, 4, 10, QChar('0'));
}

// m_books is declared before m_client, so it exists before it is registered here and is destroyed
// after the writer that refers to it.
BillDesks::BillDesks(Seeder& seed)
    : m_seed(seed), m_client(seed.GetDatabase(), seed.ServerWriter().GetSchema(), seed.AspID())
{
    m_client.AddObserver(m_books);
}

Timestamp BillDesks::NextMoment(int day)
{
    // The first bill of a day is saved at nine, the next ones six minutes apart.
    const int saved = m_savedOn[day]++;
    // The counter starts at 0 and is raised after reading, so a day's third bill gets 9:12. QTime
    // wraps at midnight, which keeps 150 bills a day in order.
    return m_seed.At(day, QTime(9, 0).addSecs(360 * saved));
}

SavedBill BillDesks::Save(const QString& header, const QString& billCode, const Desk& desk, int day,
                          ColumnValues values, const std::vector<ColumnValues>& lines)
{
    const books::BillKind* kind = books::KindOfHeader(header);
    if (!kind)
        throw Error(QString("表 %1 不是单据").arg(header));
    // As the windows number bills: the code, the installation, the day and a serial that goes on from the last.
    const QString prefix = billCode + '-' + desk.clientNo + '-' + m_seed.Day(day).toString("yyyyMMdd");
    // Raised before use, so each prefix starts at "0001". Desks that share a client number share
    // the run for the same code and day, and their numbers don't collide.
    const QString number = prefix + '-' + QString::number(++m_serials[prefix]).rightJustified(4, u'0');
    const QString employee = m_seed.Key("TbsEmployees", desk.employee);

    const TableSpec& table = m_client.TableNamed(kind->header);
    values.push_back({kind->number, number});
    values.push_back({kind->date, m_seed.Day(day)});
    // A bill between two of the chain's organisations names both in columns of its own, and no organisation of its
    // desk.
    if (table.FindColumn(u"orgID") >= 0)
        values.push_back({"orgID", m_seed.Key("TbsOrganizations", desk.organisation)});
    values.push_back({"operator", employee});
    values.push_back({"creator", desk.login});
    values.push_back({"dateCreated", NextMoment(day)});

    const books::Books::Transaction books(m_books);
    // The header goes first because its new key must be written into each line.
    const QString key = m_client.Insert(table, values).front().Text();
    // A document without lines, such as a cashier's float, has no table of them.
    for (size_t position = 0; position < lines.size(); ++position) {
        ColumnValues line = lines[position];
        line.push_back({kind->key, key});
        line.push_back({"itemNo", ItemNo(static_cast<int>(position))});
        m_client.Insert(m_client.TableNamed(kind->lines), line);
    }
    return {.kind = kind, .key = key, .number = number, .day = day};
}

// Throws when no row has the bill's key. The current status isn't read here, so callers keep the
// order of the steps.
void BillDesks::Step(const SavedBill& bill, const ColumnValues& values)
{
    const books::Books::Transaction books(m_books);
    if (!m_client.Update(m_client.TableNamed(bill.kind->header), bill.key, values))
        throw Error(QString("单据 %1 不存在").arg(bill.number));
}

void BillDesks::Audit(const SavedBill& bill, const Desk& desk)
{
    Step(bill, {{"status", "C"}, {"checker", m_seed.Key("TbsEmployees", desk.employee)}});
}

void BillDesks::Close(const SavedBill& bill)
{
    Step(bill, {{"status", "M"}});
}

void BillDesks::Send(const QStringList& statements, const Timestamp& arrived)
{
    const sql::CompileContext context{m_client.GetSchema(), m_seed.GetDatabase().GetDialect(), arrived};
    const Writer::Transaction writing(m_client);
    books::Books::Transaction books(m_books);
    for (const QString& text : statements) {
        const sql::Statement statement = m_statements.Compile(text, context);
        const auto* insert = std::get_if<sql::Insert>(&statement.form);
        // Refuses other statements and also INSERT ... SELECT, whose rows aren't in the text.
        if (!insert || insert->select)
            throw Error("示例连锁的一批语句只能插入数据：" + text);
        const TableSpec& table = *insert->table;
        for (const std::vector<Value>& row : insert->rows) {
            ColumnValues values;
            values.reserve(insert->columns.size());
            // Columns are held as positions in the table: with columns {4, 1}, row[0] goes to
            // column 4.
            for (size_t i = 0; i < insert->columns.size(); ++i)
                values.push_back({table.columns[insert->columns[i]].name, row[i]});
            m_client.Insert(table, values);
        }
    }
    // Reached only when every statement went through, as an exception leaves before it.
    books.Finish();
}

QString BillDesks::Status(const SavedBill& bill)
{
    const std::optional<std::vector<Value>> row = m_client.Find(m_client.TableNamed(bill.kind->header), bill.key);
    if (!row)
        throw Error(QString("单据 %1 不存在").arg(bill.number));
    const TableSpec& table = m_client.TableNamed(bill.kind->header);
    return books::StatusLetter((*row)[table.FindColumn(u"status")]);
}

} // namespace pellora::server::seed
