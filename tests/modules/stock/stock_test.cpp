// Warehouses, the types of stock-in and stock-out, and the warehouses of each organisation, through their real
// windows against the real server with the sample chain.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "controls/library/tree_nodes.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace pellora {
namespace {

// Drives the windows A01, A19, A20 and A18 with keys and clicks, and compares what they show with
// the client's cache and with rows read by SQL. Each test opens a window through the fixture,
// works in it and then checks up to three places: the widgets, the data sets of m_cache, and the
// tables through Value, Count and Assigned. That separates a change merely shown from one that was
// stored. The steps within a test build on each other, so a later expectation holds only after the
// earlier steps have run in their order.
class StockTest : public PartnersTest {
protected:
    QListWidget& List(const QString& name) const { return Child<QListWidget>(name); }
    static QStringList Captions(const QListWidget& list)
    {
        QStringList captions;
        for (int i = 0; i < list.count(); ++i)
            captions << list.item(i)->text();
        return captions;
    }
    // The caption must match exactly one item, so a missing or doubled name fails here instead of
    // moving the wrong warehouse. The function returns void because ASSERT_EQ can only leave a
    // void function, and it leaves this helper, not the calling test.
    static void DoubleClick(QListWidget& list, const QString& caption)
    {
        const QList<QListWidgetItem*> found = list.findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        // The item's rectangle is in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the list itself.
        const QPoint at = list.visualItemRect(found[0]).center();
        // The single click comes first, as from a real mouse, so that the item is selected when
        // the double-click arrives.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    /// The warehouses that the server assigns to the organisation, by name.
    QStringList Assigned(const QString& orgID)
    {
        DataSet rows;
        // EXPECT_TRUE rather than ASSERT_TRUE, which would not compile in a function that returns
        // a value.
        EXPECT_TRUE(
            m_cache->GetData(rows, ComposeSql("Select w.warehouseName From TstWarehouseOrgs o, TstWarehouses w Where "
                                              "o.WareHouseID=w.warehouseID And o.OrgID=%O% And o.aspID=%A%",
                                              {{"O", orgID}, {"A", m_cache->AspID()}})));
        QStringList names;
        for (const Row row : rows)
            names << row.Text("warehouseName").trimmed();
        // The query asks for no order, so the names are sorted here, and callers sort their
        // captions before they compare.
        names.sort();
        return names;
    }
    // Counts the rows of the current tenant only. The result is text, so it is compared with text.
    // The table name is joined into the statement, as a %A% argument stands for a value and not
    // for a name.
    QString Count(const QString& table)
    {
        return Value("Select count(*) From " + table + " Where aspID=%A%", {{"A", m_cache->AspID()}});
    }
};

TEST_F(StockTest, ANewWarehouseIsStoredAsTypedAndOneInUseIsNotDeleted)
{
    TfrmDocument& window = Open("A01");
    Grab("warehouses");
    // Answers message boxes for as long as it lives, here to the end of the test, and keeps their
    // texts. It must exist before the first key that may raise a box, because a modal box would
    // hold the test up.
    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    // The window proposes the code itself. It is read before saving because it is the only handle
    // by which the stored row is found afterwards.
    const QString code = Edit("warehouseNo").text();
    EXPECT_FALSE(code.isEmpty());
    // An apostrophe ends an SQL string unless it is escaped, and % marks the arguments of
    // ComposeSql, so the name comes back unchanged only if both are handled on the way to the
    // server.
    const QString name = "宁波'北仑%,仓";
    Type("warehouseName", name);
    Type("head", "周'强");
    Type("tel", "0574-86880000");
    Type("address", "北仑区,新碶街道 8% 号");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = Value("Select warehouseID From TstWarehouses Where warehouseNo=%C% And aspID=%A%",
                              {{"C", code}, {"A", m_cache->AspID()}});
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(Value("Select warehouseName From TstWarehouses Where warehouseID=%K%", {{"K", key}}), name);
    EXPECT_EQ(Value("Select head From TstWarehouses Where warehouseID=%K%", {{"K", key}}), "周'强");
    EXPECT_EQ(Value("Select tel From TstWarehouses Where warehouseID=%K%", {{"K", key}}), "0574-86880000");
    EXPECT_EQ(Value("Select address From TstWarehouses Where warehouseID=%K%", {{"K", key}}), "北仑区,新碶街道 8% 号");

    // The list shows code, name, head, telephone and address.
    window.spbShowHide()->click();
    TqxGrid& list = *window.MasterGrid();
    // Five fields make six columns because they start at column 1; column 0 is none of them.
    ASSERT_EQ(list.ColCount(), 6);
    EXPECT_EQ(list.Columns(1)->Width(), 80);
    Grab("warehouses-list");
    window.spbShowHide()->click();

    // A warehouse that an organisation keeps as its own is referred to, and stays.
    DataSet& warehouses = *m_cache->DataSets("TstWarehouses");
    QString used;
    for (const Row organisation : m_cache->DataSets("TbsOrganizations")->Unfiltered())
        if (used.isEmpty())
            used = organisation.Text("wareHouseID");
    ASSERT_FALSE(used.isEmpty());
    ASSERT_TRUE(warehouses.Locate("warehouseID", used));
    // Locate moves the data set's cursor; FillText then brings the fields of the window to that
    // row before F5 acts on it.
    window.FillText();
    const QString before = Count("TstWarehouses");
    Key(Qt::Key_F5);
    // The answerer would have agreed to a deletion, so it is the refusal that keeps the row, as
    // the unchanged count shows.
    EXPECT_EQ(answerer.Texts().last(), "本资料已被后续资料引用，不允许删除！");
    EXPECT_EQ(Count("TstWarehouses"), before);

    // The new one is referred to by nobody, and goes.
    ASSERT_TRUE(warehouses.Locate("warehouseID", key));
    window.FillText();
    Key(Qt::Key_F5);
    EXPECT_EQ(answerer.Texts().last(), "确定要删除当前资料？");
    EXPECT_EQ(Value("Select count(*) From TstWarehouses Where warehouseID=%K%", {{"K", key}}), "0");
    // No change may be left pending in the cache once the row is gone from the server.
    EXPECT_EQ(warehouses.ChangeCount(), 0);
}

// Runs the same steps for both kinds of stock type. The largest number is read before the window
// opens, so the expected one does not depend on what the sample holds.
TEST_F(StockTest, AStockTypeIsNumberedAfterTheLargestAndItsNumberIsNotTyped)
{
    const struct {
        const char* program;
        const char* table;
        // Field names are built from the prefix: "si" gives siTypeNo and siTypeName, "so" gives
        // soTypeNo and soTypeName.
        const char* prefix;
    } kinds[] = {{"A19", "TstStockInTypes", "si"}, {"A20", "TstStockOutTypes", "so"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.program);
        const QString prefix = kind.prefix;
        const QString largest = Value(QString("Select Max(%1TypeNo) From %2 Where aspID=%A%").arg(prefix, kind.table),
                                      {{"A", m_cache->AspID()}});
        TfrmDocument& window = Open(kind.program);
        Grab(QString(kind.table).toLower());
        MessageBoxAnswerer answerer(AnswerYes);
        Key(Qt::Key_F1);
        QLineEdit& number = Edit(prefix + "TypeNo");
        // A largest number of "0007" becomes 7, then 8, and is shown as "0008". For an empty table
        // the text converts to 0 and the first number is "0001".
        EXPECT_EQ(number.text(), QString::asprintf("%.4d", largest.toInt() + 1));
        EXPECT_TRUE(number.isReadOnly());
        Type(prefix + "TypeName", "展会\"样品\"");
        Key(Qt::Key_F3);
        ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
        // Two kinds of placeholder meet here: arg() replaces %1, in both places, and %2, and
        // leaves %N% and %A% for Value to fill.
        EXPECT_EQ(Value(QString("Select %1TypeName From %2 Where %1TypeNo=%N% And aspID=%A%").arg(prefix, kind.table),
                        {{"N", number.text()}, {"A", m_cache->AspID()}}),
                  "展会\"样品\"");
        EXPECT_EQ(window.MasterGrid()->Columns(1)->Width(), 120);
        // Closed before the next round opens the other program's window.
        m_window->close();
    }
}

// Opens the window three times: to cancel, to add one warehouse and to take all away. Each opening
// starts from what the one before left on the server, so the parts can't be reordered.
TEST_F(StockTest, TheWarehousesOfAnOrganisationAreAssignedAndTakenBackAndSentOnlyWithOK)
{
    TfrmBasic& window = OpenWindow("A18");
    auto& tree = *window.findChild<QTreeWidget*>("tvwOrgs");
    ASSERT_GT(tree.topLevelItemCount(), 0);
    Grab("warehouse-orgs");
    QListWidget& assigned = List("lvwWareHouseOrg");
    QListWidget& others = List("lvwWareHouse");

    // The first organisation, the head office, is current: its warehouses on the left, the rest on the right.
    const QString top = NodeOf(*tree.topLevelItem(0)).Key;
    QStringList shown = Captions(assigned);
    shown.sort();
    EXPECT_EQ(shown, Assigned(top));
    // The two lists divide the warehouses: one that is assigned is missing on the right, so the
    // counts add up to the whole table.
    EXPECT_EQ(assigned.count() + others.count(), m_cache->DataSets("TstWarehouses")->RecordCount());
    ASSERT_GT(others.count(), 0);

    // A shop of the chain, chosen in the tree.
    QTreeWidgetItem* shop = tree.findItems("苏州观前店", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    // value(0) gives null when the tree has no such shop, which must stop the test before the item
    // is used.
    ASSERT_NE(shop, nullptr);
    tree.setCurrentItem(shop);
    const QString shopID = NodeOf(*shop).Key;
    const QStringList before = Assigned(shopID);
    EXPECT_EQ(assigned.count(), before.size());
    const QString rows = Count("TstWarehouseOrgs");

    // Nothing chosen, nothing moves.
    others.clearSelection();
    // The point lies 3 pixels above the lower edge, below the last item as long as the list does
    // not fill its viewport, so the double-click meets no item.
    QTest::mouseDClick(others.viewport(), Qt::LeftButton, {}, QPoint(5, others.viewport()->height() - 3));
    EXPECT_EQ(assigned.count(), before.size());

    // Assigned and taken back, then cancelled: nothing reaches the server, nothing stays in the cache.
    const QString warehouse = others.item(0)->text();
    DoubleClick(others, warehouse);
    EXPECT_TRUE(Captions(assigned).contains(warehouse));
    EXPECT_FALSE(Captions(others).contains(warehouse));
    DoubleClick(assigned, warehouse);
    EXPECT_FALSE(Captions(assigned).contains(warehouse));
    // Assigned once more, so that the cancelling has a pending assignment to throw away.
    DoubleClick(others, warehouse);
    window.findChild<QPushButton*>("spbCancle")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Count("TstWarehouseOrgs"), rows);
    EXPECT_EQ(m_cache->DataSets("TstWarehouseOrgs")->ChangeCount(), 0);
    EXPECT_EQ(Assigned(shopID), before);

    // Assigned with Enter and sent with OK; every one of the shop's own taken back and sent.
    TfrmBasic& again = OpenWindow("A18");
    auto& tree2 = *again.findChild<QTreeWidget*>("tvwOrgs");
    // The shop is looked up again because the earlier item belongs to the tree of the first
    // window.
    tree2.setCurrentItem(tree2.findItems("苏州观前店", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    QListWidget& others2 = List("lvwWareHouse");
    const QString chosen = others2.item(0)->text();
    // Return acts on the current item of the focused list, so both focus and row are set before
    // the key is sent.
    others2.setFocus();
    others2.setCurrentRow(0);
    QTest::keyClick(&others2, Qt::Key_Return);
    QStringList expected = before;
    expected << chosen;
    expected.sort();
    again.findChild<QPushButton*>("spbOK")->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(Assigned(shopID), expected);
    EXPECT_EQ(m_notices, QStringList());

    TfrmBasic& third = OpenWindow("A18");
    auto& tree3 = *third.findChild<QTreeWidget*>("tvwOrgs");
    tree3.setCurrentItem(tree3.findItems("苏州观前店", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    QListWidget& assigned3 = List("lvwWareHouseOrg");
    // The loop below walks this copy of the captions, since every double-click takes an item out
    // of the list itself.
    QStringList now = Captions(assigned3);
    now.sort();
    EXPECT_EQ(now, expected);
    for (const QString& name : now)
        DoubleClick(assigned3, name);
    EXPECT_EQ(assigned3.count(), 0);
    // With nothing assigned, the right-hand list must hold every warehouse.
    EXPECT_EQ(List("lvwWareHouse").count(), m_cache->DataSets("TstWarehouses")->RecordCount());
    third.findChild<QPushButton*>("spbOK")->click();
    EXPECT_EQ(Assigned(shopID), QStringList());
}

// Goes through four endings, each with and without a filter on the organisations, so eight
// openings. The data set belongs to the shared cache, and a filter left behind by the window would
// be seen by its other users.
TEST_F(StockTest, TheOrganisationsAreLeftAsTheyWereFoundHoweverTheAssignmentEnds)
{
    DataSet& organisations = *m_cache->DataSets("TbsOrganizations");
    const struct {
        const char* how;
        std::function<void(TfrmBasic&)> end;
    } endings[] = {
        {"确定", [](TfrmBasic& window) { window.findChild<QPushButton*>("spbOK")->click(); }},
        {"取消", [](TfrmBasic& window) { window.findChild<QPushButton*>("spbCancle")->click(); }},
        {"Alt+N", [](TfrmBasic& window) { QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier); }},
        {"the window closed", [](TfrmBasic& window) { window.close(); }},
    };
    // Hides one shop, so that a window which clears the filter, or sets its own and doesn't
    // restore it, changes the row count.
    const QString narrowed = ComposeSql("orgName<>%N%", {{"N", "苏州观前店"}});
    for (const auto& ending : endings) {
        for (const QString& found : {QString(), narrowed}) {
            SCOPED_TRACE(ending.how + (" on " + found).toStdString());
            organisations.SetFilter(found);
            const int inView = organisations.RecordCount();
            TfrmBasic& window = OpenWindow("A18");
            auto& tree = *window.findChild<QTreeWidget*>("tvwOrgs");
            ASSERT_GT(tree.topLevelItemCount(), 0);
            QTreeWidgetItem* last = tree.topLevelItem(0);
            // Goes down by the last child at each level until a leaf is reached, so that the
            // window is left on another organisation than the first whenever the tree has more
            // than one.
            while (last->childCount() > 0)
                last = last->child(last->childCount() - 1);
            tree.setCurrentItem(last);
            ending.end(window);
            // A mnemonic presses its button a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
            EXPECT_EQ(organisations.FilterText(), found);
            EXPECT_EQ(organisations.RecordCount(), inView);
        }
    }
    organisations.SetFilter({});
    // Proves that the narrowing filter really hides a row; otherwise both rounds of each ending
    // would test the same view.
    EXPECT_GT(organisations.RecordCount(), organisations.Where(narrowed).RecordCount());
}

} // namespace
} // namespace pellora
