#include "server/service/client_rules.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/store/ddl.h"

namespace pellora::server {
namespace {

/// The columns that a client may write only while a condition holds.
struct Conditional {
    const char16_t* table;
    const char16_t* column;
    enum class While { Empty, NotEnabled, Inserting } condition;
};

const Conditional kConditional[] = {
    {u"TssConfiguration", u"ClosingYear", Conditional::While::Empty},
    {u"TssConfiguration", u"ClosingMonth", Conditional::While::Empty},
    {u"TslCustomers", u"depositSL", Conditional::While::NotEnabled},
    {u"TprSuppliers", u"amountPayable", Conditional::While::NotEnabled},
    // A stock row starts from the cost that its first limits bring; from then on the audited bills move it.
    {u"TstInventory", u"stockPrice", Conditional::While::Inserting},
};

bool Enabled(Writer& writer)
{
    const TableSpec& configuration = writer.TableNamed(u"TssConfiguration");
    const Table rows =
        writer.GetDatabase().Query("SELECT " + QuoteName(u"isEnabled") + " FROM " + QuoteName(configuration.name), {},
                                   {{"isEnabled", FieldType::Boolean}});
    return rows.RowCount() > 0 && rows.At(0, 0).Bool();
}

qint64 Count(Writer& writer, const QString& table, const Value& warehouse, const Value& product)
{
    return writer.GetDatabase()
        .Query(QString("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                   .arg(QuoteName(table), QuoteName(u"warehouseID"), QuoteName(u"productID")),
               {warehouse, product}, {{.name = "n", .type = FieldType::Integer}})
        .At(0, 0)
        .Int();
}

/// A stock row is the running total of the stock journal for its warehouse and product, and the only one: the books
/// post onto it, so a client may not take it away while it holds anything, nor set a second beside it.
void CheckStockRow(Writer& writer, const TableSpec& table, const RowChange& change)
{
    const int warehouse = table.FindColumn(u"warehouseID");
    const int product = table.FindColumn(u"productID");
    if (change.after.empty()) {
        const std::vector<Value>& row = change.before;
        const qint64 quantity = row[table.FindColumn(u"qty")].Int();
        const Money value = row[table.FindColumn(u"amountStocked")].Amount();
        if (quantity != 0 || !value.IsZero())
            throw Error(QString("库存记录还有库存 %1 件、金额 %2，不能删除").arg(quantity).arg(value.Fixed(2)));
        if (Count(writer, "TstStockJournal", row[warehouse], row[product]) > 0)
            throw Error("该货品在此仓库已有库存流水，库存记录不能删除");
        return;
    }
    const bool samePair = !change.before.empty() && change.before[warehouse] == change.after[warehouse] &&
                          change.before[product] == change.after[product];
    if (!samePair && Count(writer, table.name, change.after[warehouse], change.after[product]) > 1)
        throw Error("该货品在此仓库已有库存记录，不能再建一条");
}

} // namespace

void ClientRules::RowWritten(Writer& writer, const TableSpec& table, const RowChange& change)
{
    if (writer.GetAuthor() != Writer::Author::Client)
        return;
    if (SameText(table.name, u"TstInventory"))
        CheckStockRow(writer, table, change);
    if (change.after.empty())
        return;
    for (const Conditional& rule : kConditional) {
        if (!SameText(table.name, rule.table))
            continue;
        const int column = table.FindColumn(rule.column);
        const Value before = change.before.empty() ? Value() : change.before[column];
        const Value& after = change.after[column];
        // An insert that gives nothing, or an update that leaves the column as it was, asks for nothing.
        if (change.before.empty() ? after.IsNull() || after == table.columns[column].defaultValue : after == before)
            continue;
        if (rule.condition == Conditional::While::Empty && !before.IsNull() && before.Int() != 0)
            throw Error(QString("%1 已经有值，只能由月结改变").arg(table.columns[column].name));
        if (rule.condition == Conditional::While::Inserting && !change.before.empty())
            throw Error(QString("列 %1 由服务器维护，不能修改").arg(table.columns[column].name));
        if (rule.condition == Conditional::While::NotEnabled && Enabled(writer))
            throw Error(QString("系统已经启用，%1 只能由单据改变").arg(table.columns[column].name));
    }
}

} // namespace pellora::server
