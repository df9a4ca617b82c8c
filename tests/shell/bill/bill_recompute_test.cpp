// What a line's empty cells are written as: a discount left empty is none, whatever default the window offers its new
// lines, such as a sale customer's own discount.
#include "shell/bill/bill_file.h"

#include "controls/grid/column.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(BillLineCells, AnEmptyDiscountIsNoneWhateverTheColumnOffersNewLines)
{
    struct Case {
        const char* field;
        const char* defaultValue;
        const char* whenEmpty;
    };
    const Case cases[] = {
        {"discount", "85", "100"},
        {"Discount", "", "100"},
        {"discount", "100", "100"},
        // Other numbers keep the column's default, or 0.
        {"taxRate", "17", "17"},
        {"unitPrice", "", "0"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.field) + "=" + each.defaultValue);
        TqxColumn column(nullptr, 5);
        column.SetFieldName(each.field);
        column.SetIsPercent(true);
        column.SetDefaultValue(each.defaultValue);
        const BillFileColumn written = BillFileColumnOf(column);
        EXPECT_EQ(written.form, BillCell::Number);
        EXPECT_EQ(written.whenEmpty, each.whenEmpty);
    }
}

} // namespace
} // namespace pellora
