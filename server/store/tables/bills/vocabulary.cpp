/*
 * Builds the tables of the bills out of the general column kinds and Tenant(). The column
 * functions settle size, default, target table and who maintains the value; the goods functions
 * string such columns into vectors, which a module hands to Header() or Lines(). A header has to
 * be built before its lines, because Lines() reads the table name and key from the finished header
 * spec.
 */
#include "server/store/tables/bills/vocabulary.h"

namespace pellora::server::tables::bills {

Column Number(const QString& name)
{
    return Text(name, 30);
}

Column Quantity(const QString& name)
{
    return Whole(name);
}

Column Carried(const QString& name)
{
    // Kept() changes nothing but the server's mark, so the running total still starts at the 0
    // that Whole() sets.
    return Whole(name).Kept();
}

Column Booked(const QString& name)
{
    return Amount(name).Kept();
}

Column LineDiscount(const QString& name)
{
    // Replaces the zero default that Amount() sets; a line stored without a discount would
    // otherwise hold 0, not the 100 that means none.
    return Amount(name).Default(Money(100));
}

Column SourceItem(const QString& name)
{
    // The size has to stay that of `itemNo` in Lines(), whose values this column holds.
    return Text(name, 10);
}

Column SourceBill(const QString& name, const QString& table)
{
    return Ref(name).To(table);
}

Column Employee(const QString& name)
{
    // The target is named here because columns such as `operator` and `checker` are called after a
    // role, so FindReferences() could not find the table by its key's name.
    return Ref(name).To("TbsEmployees");
}

Column Organisation(const QString& name)
{
    return Ref(name).To("TbsOrganizations");
}

Column Warehouse(const QString& name)
{
    return Ref(name).To("TstWarehouses");
}

std::vector<Column> PartnerGoods(const QString& partner, std::initializer_list<Column> after)
{
    std::vector<Column> columns{Ref(partner), Ref("orgID"), Ref("warehouseID"), Ref("methodID"), Ref("accountID")};
    columns.insert(columns.end(), after);
    return columns;
}

std::vector<Column> TaxedGoods(std::initializer_list<Column> after)
{
    std::vector<Column> columns{Ref("productID"),    Ref("unitID"),     Quantity("qty"),
                                Amount("unitPrice"), Whole("taxRate"),  LineDiscount("discount"),
                                Booked("amount"),    Booked("Damount"), Booked("Tamount")};
    columns.insert(columns.end(), after);
    return columns;
}

std::vector<Column> PricedGoods(const QString& quantity, const QString& price, const QString& amount,
                                std::initializer_list<Column> after)
{
    std::vector<Column> columns{Ref("productID"), Ref("unitID"), Quantity(quantity), Amount(price), Booked(amount)};
    columns.insert(columns.end(), after);
    return columns;
}

TableSpec Header(const QString& name, const QString& key, const QString& number, const QString& date,
                 const std::vector<Column>& columns)
{
    // Tenant() puts `aspID` second, giving key, `aspID`, number, date. The module's columns come
    // in a vector, which Tenant() does not take, so they are appended to the finished spec.
    TableSpec table = Tenant(name, {Key(key), Number(number), Date(date)});
    for (const Column& column : columns)
        table.columns.append(column.Spec());
    // The client writes the status only by the status steps, which the books follow and check; "R" and "A" are
    // the server's.
    for (const Column& column :
         {Status().Default("U").Kept(), Employee("operator"), Employee("checker"), Creator(), DateCreated()})
        table.columns.append(column.Spec());
    table.clientWritable = {"status"};
    // Reports read a period of bills out of years of them.
    table.indexes.append(QStringList{date});
    return table;
}

TableSpec Lines(const QString& name, const QString& key, const TableSpec& header, const std::vector<Column>& columns)
{
    const QString& headerKey = header.Key().name;
    // The explicit To() ties the lines to this header even if another table's key has the same
    // name, since FindReferences() skips a column that already has its target.
    TableSpec table = Tenant(name, {Key(key), Ref(headerKey).To(header.name), Text("itemNo", 10)},
                             {.master = header.name, .masterKey = headerKey});
    for (const Column& column : columns)
        table.columns.append(column.Spec());
    return table;
}

} // namespace pellora::server::tables::bills
