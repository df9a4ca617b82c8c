// A row filter as windows set one on their data sets: parsed against a table whose fields are of every type, then
// applied. It is refused with Error or accepts the same rows whether asked row by row or all at once.

#include "platform/data/filter.h"
#include "fuzz/fuzz_input.h"
#include "platform/data/data_set.h"
#include "platform/error.h"

namespace pellora::fuzz {
namespace {

Table Rows()
{
    Table table({{.name = "styleCode", .type = FieldType::Text, .size = 20},
                 {.name = "qty", .type = FieldType::Integer},
                 {.name = "unitPrice", .type = FieldType::Money},
                 {.name = "isStop", .type = FieldType::Boolean},
                 {.name = "dateIn", .type = FieldType::Date},
                 {.name = "dateCreated", .type = FieldType::DateTime},
                 {.name = "picture", .type = FieldType::Blob}});
    const QDate day(2024, 5, 7);
    table.AppendRow({"A01", 12, Money::FromUnits(125'000), true, day, Timestamp(day, QTime(14, 30, 5)),
                     Value::FromBytes("\x89PNG")});
    table.AppendRow({"a01", -3, Money(0), false, day.addDays(1), Timestamp(day, QTime(0, 0))});
    table.AppendRow({"羊毛衫%_", 0, Money(-1), Value(), Value(), Value()});
    table.AppendRow({"", Value(), Value(), false, day.addYears(-30), Value()});
    table.AppendRow({});
    return table;
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    static const Table table = Rows();
    const QString text = QString::fromUtf8(Bytes(data, size));
    std::vector<int> accepted;
    try {
        const Filter filter(text, table);
        for (int row = 0; row < table.RowCount(); ++row)
            if (filter.Accepts(table, row))
                accepted.push_back(row);
        Require(filter.Rows(table) == accepted, "a filter's rows are those it accepts one by one");
    } catch (const Error&) {
        return 0;
    }
    DataSet rows(table);
    rows.SetFilter(text);
    Require(rows.RecordCount() == int(accepted.size()), "a data set shows the rows that its filter accepts");
    return 0;
}
