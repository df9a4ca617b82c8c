#include "controls/editors/check_tree.h"
#include "controls/editors/tree_edit.h"
#include "controls/library/tree_nodes.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QTreeWidgetItemIterator>

namespace pellora::testing {
namespace {

/// The tree as text: each node's key, with its children in brackets after it.
QString Shape(const QTreeWidget& tree)
{
    std::function<QString(const QTreeWidgetItem&)> node = [&](const QTreeWidgetItem& item) {
        QString text = NodeOf(item).Key;
        QStringList children;
        for (int child = 0; child < item.childCount(); ++child)
            children << node(*item.child(child));
        return children.isEmpty() ? text : text + "(" + children.join(' ') + ")";
    };
    QStringList tops;
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        tops << node(*tree.topLevelItem(top));
    return tops.join(' ');
}

/// Head office 总部 with regions 华东 (and its shop 上海店) and 华北; a second root 仓库; and two records that name
/// each other as parent.
class TreeEditing : public EditorFixture {
protected:
    TreeEditing()
        : orgs(Rows({"orgID", "orgNo", "orgName", "parentOrgID"}, {{"HQ", "01", "总部", ""},
                                                                   {"EAST", "0101", "华东区 ", "HQ"},
                                                                   {"SH", "010101", "上海店", "EAST"},
                                                                   {"NORTH", "0102", "华北区", "HQ"},
                                                                   {"STORE", "02", "仓库", ""},
                                                                   {"LOOPA", "91", "甲", "LOOPB"},
                                                                   {"LOOPB", "92", "乙", "LOOPA"}}))
    {
        Show();
    }

    TqxTreeEdit* OpenTree(TTreeType type, const QString& current, bool multi = false)
    {
        auto* tree = new TqxTreeEdit(&window);
        tree->SetParentControl(edit);
        tree->SetDataSet(&orgs);
        tree->SetKeyField("orgID");
        tree->SetCodeField("orgNo");
        tree->SetDisplayField("orgName");
        tree->SetParentField("parentOrgID");
        tree->SetTreeType(type);
        tree->SetCurrentID(current);
        tree->SetMultiSelect(multi);
        tree->PopupBelow(window, *edit);
        return tree;
    }

    DataSet orgs;
};

TEST_F(TreeEditing, RangesAroundTheCurrentRecord)
{
    const struct {
        TTreeType type;
        const char* current;
        const char* shape;
    } cases[] = {
        {ttAll, "", "HQ(EAST(SH) NORTH) STORE"},
        {ttSup, "SH", "HQ(EAST)"},
        {ttSup, "sh", "HQ(EAST)"},
        {ttCurrentSup, "SH", "HQ(EAST(SH))"},
        {ttSub, "HQ", "EAST(SH) NORTH"},
        {ttSub, "SH", ""},
        {ttCurrentSub, "EAST", "EAST(SH)"},
        {ttCurrentSub, "SH", "SH"},
        // The leading part of a key finds the record.
        {ttCurrentSup, "NOR", "HQ(NORTH)"},
        {ttSub, "EA", "SH"},
        {ttCurrentSub, "ea", "EAST(SH)"},
        // A cycle of parents ends the walk: each record once, and the current one not among its own superiors.
        {ttSup, "LOOPA", "LOOPB"},
        {ttCurrentSup, "LOOPA", "LOOPB(LOOPA)"},
        {ttSub, "LOOPA", "LOOPB"},
        {ttCurrentSub, "LOOPA", "LOOPA(LOOPB)"},
    };
    for (const auto& c : cases) {
        TqxTreeEdit* tree = OpenTree(c.type, c.current);
        EXPECT_EQ(Shape(*tree->Tree()), c.shape) << int(c.type) << " " << c.current;
        Press(Qt::Key_Escape);
        Settle();
    }

    // Without the record, the table's current one is the root of the subtree.
    orgs.Locate("orgID", "STORE");
    TqxTreeEdit* tree = OpenTree(ttCurrentSub, "MISSING");
    EXPECT_EQ(Shape(*tree->Tree()), "STORE");
    EXPECT_EQ(orgs.Text("orgID"), "STORE") << "the table's cursor stays";
}

TEST_F(TreeEditing, ChosenNodeGivesItsKeyAndText)
{
    orgs.SetFilter("orgNo<>'02'");
    orgs.Locate("orgID", "NORTH");
    TqxTreeEdit* tree = OpenTree(ttAll, "");
    EXPECT_EQ(tree->Tree()->currentItem()->text(0), "总部") << "the first node is selected";
    KeepPicture(window, "popup_tree");

    // Typing with an input method finds the node by its text.
    Compose("hua", "华东");
    EXPECT_EQ(tree->GetCodeValue(), "0101");
    Press(Qt::Key_Return);
    EXPECT_EQ(KeyHint(*edit), "EAST");
    EXPECT_EQ(edit->text(), "华东区");
    EXPECT_EQ(orgs.FilterText(), "orgNo<>'02'");
    EXPECT_EQ(orgs.Text("orgID"), "NORTH");

    // A double-click takes a node as well.
    tree = OpenTree(ttAll, "");
    QTreeWidgetItem* shop = tree->Tree()->findItems("上海店", Qt::MatchRecursive).value(0);
    ASSERT_NE(shop, nullptr);
    DoubleClick(tree->Tree()->viewport(), tree->Tree()->visualItemRect(shop).center());
    EXPECT_EQ(KeyHint(*edit), "SH");
}

TEST_F(TreeEditing, EmptyParentFieldGivesAnEmptyTree)
{
    auto* tree = new TqxTreeEdit(&window);
    tree->SetParentControl(edit);
    tree->SetDataSet(&orgs);
    tree->SetKeyField("orgID");
    tree->SetDisplayField("orgName");
    tree->PopupBelow(window, *edit);
    EXPECT_EQ(tree->Tree()->topLevelItemCount(), 0);
    edit->setText("kept");
    Press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), "kept") << "no node, nothing written";
}

TEST_F(TreeEditing, MultiSelectChecksNodesAndListsTheirKeys)
{
    TqxTreeEdit* tree = OpenTree(ttAll, "", true);
    auto* checks = qobject_cast<TqxCheckTree*>(tree->Tree());
    ASSERT_NE(checks, nullptr);
    Press(Qt::Key_A, Qt::ControlModifier);
    for (QTreeWidgetItemIterator it(checks); *it; ++it)
        EXPECT_TRUE(checks->IsChecked(**it)) << (*it)->text(0).toStdString();
    EXPECT_EQ(ImageIndex(*checks->topLevelItem(0)), 1) << "the first root too, shown checked";
    KeepPicture(window, "popup_tree_checks");

    // Unchecking the shop unchecks its region and the head office; checking it again leaves them unchecked.
    QTreeWidgetItem* shop = checks->findItems("上海店", Qt::MatchRecursive).value(0);
    ASSERT_NE(shop, nullptr);
    checks->setCurrentItem(shop);
    Press(Qt::Key_Space);
    EXPECT_FALSE(checks->IsChecked(*shop));
    EXPECT_FALSE(checks->IsChecked(*shop->parent()));
    EXPECT_FALSE(checks->IsChecked(*shop->parent()->parent()));
    EXPECT_TRUE(checks->IsChecked(*checks->findItems("华北区", Qt::MatchRecursive).value(0)));
    DoubleClick(checks->viewport(), checks->visualItemRect(shop).center());
    EXPECT_TRUE(checks->IsChecked(*shop));
    EXPECT_FALSE(checks->IsChecked(*shop->parent()));
    EXPECT_FALSE(tree->Released()) << "a double-click toggles instead of taking the node";

    // Checking the region takes its subtree with it.
    checks->Toggle(*shop->parent());
    EXPECT_TRUE(checks->IsChecked(*shop->parent()));
    checks->Toggle(*shop->parent());
    EXPECT_FALSE(checks->IsChecked(*shop));

    Press(Qt::Key_Return);
    EXPECT_EQ(tree->SelectList(), "NORTH,STORE");

    tree = OpenTree(ttAll, "", true);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_D, Qt::ControlModifier);
    Press(Qt::Key_Return);
    EXPECT_EQ(tree->SelectList(), "");
}

} // namespace
} // namespace pellora::testing
