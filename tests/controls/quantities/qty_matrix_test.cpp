/*
 * Checks how a style's quantities are laid out as a table of colours by sizes, and how an edited
 * table is written back to the detail records. Each case builds its own in-memory tables, makes a
 * matrix from them for one style, and reads cells or writes texts through it. Results are compared
 * through the fixture's lines, which ignore the filter on the details, so records hidden by a
 * filter still count.
 */
#include "controls/quantities/qty_matrix.h"
#include "platform/error.h"
#include "tests/controls/quantities/quantities_fixture.h"

#include <gmock/gmock.h>

namespace pellora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

QStringList Names(const std::vector<QtyMatrix::Member>& members)
{
    QStringList names;
    for (const auto& member : members)
        names << member.name;
    return names;
}

/// Cells as a table: one text per colour, its sizes separated by "|".
std::function<QString(int, int)> Cells(const QStringList& colors)
{
    // A colour or size past the end gives an empty text, as does an empty piece: "|0|5" is an
    // empty S, 0 in M and 5 in L.
    return [colors](int color, int size) { return colors.value(color).split('|').value(size); };
}

TEST(QtyMatrix, StyleGivesItsColoursAndTheSizesOfItsGroupInOrder)
{
    QuantityTables tables;
    // Whatever other windows have narrowed the shared tables to, the matrix sees them whole and leaves them so.
    tables.sizes.SetFilter("sizeID<>'M'");
    tables.colors.Locate("colorID", "BLK");
    // The table holds "ST1", so finding the style here depends on ignoring case.
    const QtyMatrix matrix(tables.Data(), "st1");
    ASSERT_TRUE(matrix.HasStyle());
    EXPECT_EQ(matrix.GroupID(), "G1");
    // The size rows are stored as L, S, XL, M; OrderBy sorts them, and XL drops out because it
    // belongs to G2.
    EXPECT_EQ(Names(matrix.Sizes()), QStringList({"S", "M", "L"}));
    EXPECT_EQ(Names(matrix.Colors()), QStringList({"红", "黑"}));
    EXPECT_EQ(matrix.Product(1, 1), "P1BM");
    EXPECT_EQ(matrix.Product(1, 2), "") << "no product of BLK in L";
    EXPECT_EQ(matrix.Quantities(tables.details, "qty"),
              (std::vector<std::vector<QString>>{{"2", "", ""}, {"", "4", ""}}));
    EXPECT_EQ(tables.sizes.FilterText(), "sizeID<>'M'");
    EXPECT_EQ(tables.colors.Text("colorID"), "BLK");
    EXPECT_TRUE(tables.sizes.Order().isEmpty());

    EXPECT_FALSE(QtyMatrix(tables.Data(), "NONE").HasStyle());
    EXPECT_TRUE(QtyMatrix(tables.Data(), "NONE").Colors().empty());
}

TEST(QtyMatrix, WritingBackChangesAddsAndDeletesRecords)
{
    QuantityTables tables;
    // This hides the record of RED in S, whose quantity is 2, yet clearing that cell must still
    // delete it.
    tables.details.SetFilter("qty>3");
    tables.details.Locate("productID", "P2RX");
    const QtyMatrix matrix(tables.Data(), "ST1");
    // RED: S cleared, M 0 without a record, L 5; BLK: S 1, M 0 on its record.
    matrix.WriteBack(tables.details, "qty", Cells({"|0|5", "1|0|"}));
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST2 RED XL 7", "ST1 RED M 0", "ST1 RED L 5", "ST1 BLK S 1"));
    EXPECT_EQ(tables.details.FilterText(), "qty>3") << "the details keep their filter";
    EXPECT_EQ(tables.details.Text("productID"), "P2RX") << "and their current row";

    const DataSet details = tables.details.Unfiltered();
    const auto added = details.Find("productID", "P1RL");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Text("groupID"), "G1");
    EXPECT_EQ(added->Int("qty"), 5);

    // Changing a quantity changes its record; the zero now has a record, which it takes away.
    matrix.WriteBack(tables.details, "qty", Cells({"|0|6", "1||"}));
    // RED in M goes because its 0 now meets a record; L changes from 5 to 6.
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST2 RED XL 7", "ST1 RED L 6", "ST1 BLK S 1"));
}

TEST(QtyMatrix, OneColourTouchesOnlyItsRecords)
{
    QuantityTables tables;
    const QtyMatrix matrix(tables.Data(), "ST1", "BLK");
    EXPECT_EQ(Names(matrix.Colors()), QStringList{"黑"});
    // With one colour chosen, row 0 of the cells is BLK: S gains a record and the emptied M loses
    // its own.
    matrix.WriteBack(tables.details, "qty", Cells({"3||"}));
    EXPECT_THAT(tables.Lines(), UnorderedElementsAre("ST1 RED S 2", "ST2 RED XL 7", "ST1 BLK S 3"));
}

TEST(QtyMatrix, ColoursWithOneNameKeepTheirOwnQuantities)
{
    QuantityTables tables;
    const QtyMatrix matrix(tables.Data(), "ST2");
    EXPECT_EQ(Names(matrix.Colors()), QStringList({"红", "红"}));
    EXPECT_EQ(matrix.Quantities(tables.details, "qty"), (std::vector<std::vector<QString>>{{"7"}, {""}}));
    matrix.WriteBack(tables.details, "qty", Cells({"7", "3"}));
    // The order counts here: the unchanged 7 stays in place and the new record comes last.
    EXPECT_THAT(tables.Lines(), ElementsAre("ST1 RED S 2", "ST1 BLK M 4", "ST2 RED XL 7", "ST2 RED2 XL 3"));
}

TEST(QtyMatrix, BadCellsChangeNothing)
{
    // Each case also holds valid edits, such as RED in S from 2 to 1, so a write made before all
    // cells were checked would show.
    const struct {
        QStringList cells;
        const char* message;
    } cases[] = {
        {{"1|x|", "|1|"}, "[ 红 / M ]的数量“x”不是整数"},
        {{"1|-|", "|1|"}, "[ 红 / M ]的数量“-”不是整数"},
        {{"1||", "||2"}, "货品未定义"},
    };
    for (const auto& c : cases) {
        QuantityTables tables;
        const QStringList before = tables.Lines();
        const QtyMatrix matrix(tables.Data(), "ST1");
        try {
            matrix.WriteBack(tables.details, "qty", Cells(c.cells));
            ADD_FAILURE() << c.message;
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(tables.Lines(), before) << c.message;
    }
}

} // namespace
} // namespace pellora::testing
