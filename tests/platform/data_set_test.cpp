/*
 * Exercises DataSet and Table on small in-memory rows: filters, searches, cursor moves, the change
 * log and packets. Styles() builds a fresh four-row set at each call, so edits in one test cannot
 * reach another. Numbers() turns the visible rows into one string, which shows both which rows are
 * there and their order.
 */
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <random>

namespace pellora {
namespace {

// The rows cover edge cases: A1 and B3 share a price, b2 is in lower case, and B3 and C4 lack
// values. styleNo holds at most 4 characters.
DataSet Styles()
{
    Table rows({{"styleNo", FieldType::Text, 4},
                {"name"},
                {"price", FieldType::Money},
                {"listed", FieldType::Date},
                {"active", FieldType::Boolean}});
    rows.AppendRow({"A1", "衬衫", 199, "2024-03-01", true});
    rows.AppendRow({"b2", "it's", 59.9_money, "2024-01-15", false});
    rows.AppendRow({"B3", Value(), 199, Value(), true});
    rows.AppendRow({"C4", "Polo衫", Value(), "2023-12-31", true});
    return DataSet(rows);
}

// Asks for STYLENO although the field is declared styleNo, so each call also needs field names to
// ignore case.
QString Numbers(const DataSet& rows)
{
    QStringList numbers;
    for (const Row row : rows)
        numbers << row.Text("STYLENO");
    return numbers.join(' ');
}

TEST(DataSet, Filters)
{
    // Comparing a null price gives neither true nor false: C4 is missing from both price<>199 and
    // not (price>=100). And binds tighter than or: in the case with price=0, b2 passes by
    // active=false, while the other grouping would find nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"styleNo='B2'", "b2"},
        {"name='it''s'", "b2"},
        {"price = 199 And active=1", "A1 B3"},
        {"price<100 or price is Null", "b2 C4"},
        {"price<>199", "b2"},
        {"not (price>=100)", "b2"},
        {"styleNo in ( 'C4','A1','a1')", "A1 C4"},
        {"styleNo not in ('A1')", "b2 B3 C4"},
        {"name like '%衫'", "A1 C4"},
        {"name=''", "B3"},
        {"name is not null and (listed>'2024-1-15' or listed<='20231231')", "A1 C4"},
        {"active=false or styleNo='A1' and price=0", "b2"},
        {"1=2", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(Numbers(Styles().Where(filter)), expected) << filter;
}

TEST(DataSet, AFaultyFilterChangesNothing)
{
    DataSet styles = Styles().Where("price=199");
    // The last filter opens 5,000 parentheses and must end in an Error too, not in an exhausted
    // stack.
    for (const QString& filter : QStringList{"nothing=1", "price='abc'", "name='open", "(price=1", "price=1 name",
                                             "price in ()", "and", QString(5000, '(')}) {
        EXPECT_THROW(styles.SetFilter(filter), Error) << filter.toStdString();
        EXPECT_EQ(Numbers(styles), "A1 B3");
    }
}

TEST(DataSet, LocatesWithinTheViewAndItsOrder)
{
    // Here true means descending. The second key settles the equal 199 of B3 and A1, and C4 comes
    // last because null ranks below the prices.
    DataSet styles = Styles().OrderedBy({{"price", true}, {"styleNo", true}});
    EXPECT_EQ(Numbers(styles), "B3 A1 b2 C4");
    EXPECT_FALSE(styles.Locate("styleNo", "B2"));
    EXPECT_TRUE(styles.Locate("styleNo", "B2", loCaseInsensitive));
    EXPECT_EQ(styles.Position(), 2);
    // Text that is no amount counts as not found, not as an error, and a failed search leaves the
    // cursor where it was.
    EXPECT_FALSE(styles.Locate("price", "no number"));
    EXPECT_EQ(styles.Position(), 2);
    EXPECT_EQ(styles.Find("styleNo", "b", loCaseInsensitive | loPartialKey)->Text(0), "B3");
    EXPECT_EQ(styles.Find({{"price", "199.00"}, {"name", "衬衫"}})->Text(0), "A1");
    EXPECT_FALSE(styles.Find("styleNo", "", loPartialKey)) << "an empty key is not the beginning of every key";
    const DataSet active = styles.Where("active=1");
    EXPECT_FALSE(active.Find("styleNo", "b2"));
}

TEST(DataSet, TheCursorMarksBothEndsAndMissesNoRowThatAnEditMovesUp)
{
    DataSet styles = Styles();
    styles.Prior();
    EXPECT_TRUE(styles.Bof());
    styles.Locate("styleNo", "b2");
    {
        const ScopedFilter active(styles, "active=1");
        // Next() stores the open edit, which drops the row from the filter and moves the following
        // one into its place. If the cursor advanced as well, B3 would be skipped once A1 is gone;
        // the three changes counted below show that none was.
        for (; !styles.Eof(); styles.Next()) {
            styles.Edit();
            styles.Set("active", false);
        }
        EXPECT_TRUE(styles.IsEmpty() && styles.Bof() && styles.IsNull("name"));
    }
    // Leaving the scope lifts the filter and puts the cursor back on b2.
    EXPECT_EQ(styles.Text("styleNo"), "b2");
    EXPECT_EQ(styles.ChangeCount(), 3);
}

TEST(DataSet, LogsOneChangeForEachRowAndCanTakeThemBack)
{
    DataSet styles = Styles();
    const DataSet before = styles;
    styles.AppendRecord({{"styleNo", "D5"}});
    styles.Edit();
    styles.Set("price", "10");
    // Appending first stores the open edit of D5, which joins its insert as one change. The row
    // added here is deleted again, so it leaves no change at all.
    styles.AppendRecord({{"styleNo", "gone"}});
    styles.Delete();
    styles.First();
    styles.Delete();
    styles.Edit();
    // The refused value leaves the edit open, so the next Set still belongs to it.
    EXPECT_THROW(styles.Set("styleNo", "too long"), Error);
    styles.Set("name", "new");
    styles.Next();
    styles.Edit();
    styles.Post();
    EXPECT_EQ(Numbers(styles), "b2 B3 C4 D5");
    EXPECT_EQ(before.Lookup("styleNo", "b2", "name"), "it's") << "a copy is private";

    const std::vector<RowChange> changes = Delta::FromPacket(styles.Changes().ToPacket()).changes;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].kind == RowChange::Kind::Insert && changes[0].after[2] == Money(10));
    EXPECT_TRUE(changes[1].kind == RowChange::Kind::Delete && changes[1].before[0] == "A1");
    EXPECT_TRUE(changes[2].before[1] == "it's" && changes[2].after[1] == "new");

    DataSet merged = styles;
    // Merging makes the current rows the new base, so the cancel that follows has nothing to undo.
    merged.MergeChangeLog();
    merged.CancelUpdates();
    EXPECT_EQ(Numbers(DataSet(Table::FromPacket(merged.ToPacket()))), "b2 B3 C4 D5");
    styles.CancelUpdates();
    EXPECT_EQ(styles.ToPacket(), before.ToPacket());
}

TEST(DataSet, ReloadingKeepsFilterOrderAndLabels)
{
    DataSet styles = Styles().Where("active=1").OrderedBy({{"listed"}});
    styles.SetLabel("name", "款式名称");
    styles.Open(Table::FromPacket(styles.ToPacket()));
    // B3 leads because its null date sorts before the others.
    EXPECT_EQ(Numbers(styles), "B3 C4 A1");
    EXPECT_EQ(styles.FieldByName("name").DisplayLabel(), "款式名称");
}

TEST(DataSet, IndexedLookUpsAgreeWithAScanWhileRowsChange)
{
    std::mt19937 random(1);
    const auto someKey = [&] { return QString(random() % 2 ? "é键%1" : "k%1").arg(random() % 40); };
    DataSet rows(Table({{"key"}, {"n", FieldType::Integer}}));
    rows.SetOrder({{"n", true}});
    for (int step = 0; step < 1500; ++step) {
        rows.MoveTo(random() % (rows.RecordCount() + 1));
        // Of every five steps three append, one edits and one deletes, so the table keeps growing
        // while rows change and move in the order by n.
        if (step % 5 == 4) {
            rows.Delete();
        } else {
            step % 5 == 3 ? rows.Edit() : rows.Append();
            rows.Set("key", someKey());
            rows.Set("n", random() % 10);
            rows.Post();
        }
        const QString key = someKey().toUpper();
        // The scan is the reference. Ids are gathered in view order, so the comparisons check the
        // order as well as the matches.
        QList<int> scanned, found, filtered;
        for (const Row row : rows) {
            if (row.Text("key").toUpper() == key)
                scanned << row.Id();
        }
        for (const Row& row : rows.FindAll({{"key", key}}, loCaseInsensitive))
            found << row.Id();
        for (const Row row : rows.Where("key='" + key + "'"))
            filtered << row.Id();
        ASSERT_EQ(found, scanned);
        ASSERT_EQ(filtered, scanned);
    }
}

TEST(DataPacket, ADamagedOneIsRefused)
{
    const QByteArray packet = Styles().ToPacket();
    for (int size = 0; size < packet.size(); ++size) {
        EXPECT_THROW(Table::FromPacket(packet.left(size)), Error);
        QByteArray flipped = packet;
        flipped[size] = char(0xFF);
        try {
            const Table rows = Table::FromPacket(flipped);
            for (int row = 0; row < rows.RowCount(); ++row)
                rows.RowValues(row);
        } catch (const Error&) {
            // Either it is refused, or all of it can be read.
        }
    }
}

} // namespace
} // namespace pellora
