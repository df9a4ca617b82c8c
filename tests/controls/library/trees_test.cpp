/*
 * Builds trees from small tables and compares them as text: records linked to parents or grouped
 * by key, and the menu of modules, programs and functions with its permission images. Shape and
 * Images flatten a tree into one string with children in brackets, so one comparison covers order
 * and nesting. Organisations and SampleMenu supply the rows, with awkward keys, links and
 * spellings put in on purpose. Node details are then checked through NodeOf and ImageIndex.
 */
#include "controls/library/data_tree.h"
#include "controls/library/menu_tree.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "tests/support/printers.h"

#include <QTreeWidget>

#include <gmock/gmock.h>

namespace pellora {
namespace {

/// The tree as text: each node's text, with its children in brackets.
QString Shape(const QTreeWidgetItem& item)
{
    // A leaf gives its text alone and a parent adds its children in order. The recursion goes as
    // deep as the tree, so the deep chain test counts levels in a loop instead.
    QStringList children;
    for (int i = 0; i < item.childCount(); ++i)
        children << Shape(*item.child(i));
    return item.text(0) + (children.isEmpty() ? "" : "(" + children.join(',') + ")");
}

QString Shape(const QTreeWidget& tree)
{
    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots << Shape(*tree.topLevelItem(i));
    return roots.join(' ');
}

/// The image of every node, in the same form.
QString Images(const QTreeWidgetItem& item)
{
    QStringList children;
    for (int i = 0; i < item.childCount(); ++i)
        children << Images(*item.child(i));
    return QString::number(ImageIndex(item)) + (children.isEmpty() ? "" : "(" + children.join(',') + ")");
}

// Searches below the top level too and returns the first exact match, or null when there is none;
// the tree keeps ownership of the node.
QTreeWidgetItem* Find(const QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found[0];
}

/// Organisations linked to their parents, with a blank parent, a missing one, a cycle and one that is its own parent.
DataSet Organisations()
{
    // Keys and parent links differ in case, such as {b} under {a} and {D} under {B}, so links must
    // be matched without regard to case. A null parent and one of a single space both make a root.
    Table table({{"orgID"}, {"orgNo"}, {"orgName"}, {"parentOrgID"}, {"orgKind"}});
    table.AppendRow({"{A}", "01", "总部 ", Value(), "top"});
    table.AppendRow({"{b}", "0101", "华东区", "{a}", "region"});
    table.AppendRow({"{C}", "0102", "华南区", "{A}", "region"});
    table.AppendRow({"{D}", "010101", "上海店", "{B}", "shop"});
    table.AppendRow({"{E}", "02", "仓库", " ", "store"});
    table.AppendRow({"{F}", "03", "孤店", "{X}", "shop"});
    table.AppendRow({"{G}", "04", "甲", "{H}", "shop"});
    table.AppendRow({"{H}", "05", "乙", "{G}", "shop"});
    table.AppendRow({"{I}", "06", "自身", "{I}", "shop"});
    return DataSet(table);
}

TEST(DataTree, LinksRecordsToTheirParents)
{
    // The description names the kind, then the fields for key, code, name and parent, then the
    // image. A record's key and a mode may follow: 2 shows that record with its descendants, and 1
    // shows the chain of parents down to it without siblings.
    const QString tree = "T,orgID,orgNo,orgName,parentOrgID,12";
    // Without a start key only records with a blank parent become roots, so the orphan, the cycle
    // and the self-parent are left out. They appear when named as the start: {G} with mode 2 takes
    // {H} as child and stops there, because the next child would be {G} again.
    const std::pair<QString, const char*> cases[] = {
        {tree, "总部(华东区(上海店),华南区) 仓库"},
        {tree + ",{B},2", "华东区(上海店)"},
        {tree + ",{a},2", "总部(华东区(上海店),华南区)"},
        {tree + ",{D},2", "上海店"},
        {tree + ",{D},1", "总部(华东区(上海店))"},
        {tree + ",{D},3", "上海店"},
        {tree + ",{F},1", "孤店"},
        {tree + ",{Z},2", ""},
        // A cycle of parents ends the walk, upwards and downwards.
        {tree + ",{G},2", "甲(乙)"},
        {tree + ",{G},1", "乙(甲)"},
        {tree + ",{I},2", "自身"},
        {tree + ",{I},1", "自身"},
    };
    for (const auto& [description, shape] : cases) {
        QTreeWidget widget;
        InitDataTree(widget, Organisations(), description);
        EXPECT_EQ(Shape(widget), shape) << description.toStdString();
    }
}

TEST(DataTree, GivesEveryNodeItsRecord)
{
    DataSet organisations = Organisations();
    // Hides only 华南区, the region with number 0102; the shop below 华东区 keeps its parent in view.
    organisations.SetFilter("orgKind<>'region' or orgNo='0101'");
    organisations.Next();
    QTreeWidget tree;
    // A leftover node, which must be gone once the tree is filled.
    tree.addTopLevelItem(new QTreeWidgetItem({"旧的"}));
    // The blanks around the parts must be ignored, or the field names would not be found.
    InitDataTree(tree, organisations, " T, orgID, orgNo, orgName, parentOrgID, 12 ");

    EXPECT_EQ(Shape(tree), "总部(华东区(上海店)) 仓库");
    const QTreeWidgetItem* shop = Find(tree, "上海店");
    ASSERT_TRUE(shop);
    EXPECT_EQ(NodeOf(*shop),
              (TNodeType{.NodeKind = kRecordNode, .Key = "{D}", .Code = "010101", .Description = "上海店"}));
    // The node's record keeps the trailing blank of the name, although the text shown is trimmed.
    EXPECT_EQ(NodeOf(*tree.topLevelItem(0)).Description, "总部 ");
    EXPECT_EQ(Images(*tree.topLevelItem(0)), "12(12(12))");

    EXPECT_EQ(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    // Nothing here expands the node, so making it current must do that.
    tree.setCurrentItem(Find(tree, "华东区"));
    EXPECT_TRUE(Find(tree, "华东区")->isExpanded());

    // The caller's rows are as they were.
    EXPECT_EQ(organisations.FilterText(), "orgKind<>'region' or orgNo='0101'");
    EXPECT_EQ(organisations.Position(), 1);
}

TEST(DataTree, SurvivesADeepChain)
{
    // Each record is the child of the one before, so the tree is one branch of 5000 levels. A
    // build that used much stack per level could fail here.
    const int depth = 5000;
    Table table({{"id"}, {"no"}, {"name"}, {"parent"}});
    for (int i = 0; i < depth; ++i)
        table.AppendRow({QString::number(i), QString::number(i), "n" + QString::number(i),
                         i == 0 ? Value() : Value(QString::number(i - 1))});
    QTreeWidget tree;
    InitDataTree(tree, DataSet(table), "T,id,no,name,parent,1");
    const QTreeWidgetItem* item = tree.topLevelItem(0);
    int levels = 0;
    for (; item; item = item->childCount() ? item->child(0) : nullptr)
        ++levels;
    EXPECT_EQ(levels, depth);
    // Mode 1 from the last record has to climb 4999 links to reach n0.
    InitDataTree(tree, DataSet(table), "T,id,no,name,parent,1,4999,1");
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "n0");
}

TEST(DataTree, GroupsRecordsThatFollowEachOther)
{
    // A new group starts where the key differs from that of the record before. G1 continues g1
    // because case is ignored, while the last g1 opens a second group because g2 stands between.
    Table table({{"groupID"}, {"groupName"}, {"sizeName"}});
    table.AppendRow({"g1", "上衣", "S"});
    table.AppendRow({"g1", "上衣", "M"});
    table.AppendRow({"G1", "上衣", "L"});
    table.AppendRow({"g2", "裤子", "28"});
    table.AppendRow({"g1", "上衣", "XL"});
    DataSet sizes(table);
    QTreeWidget tree;
    // The first four parts after the kind describe the group and the next four the record, each
    // being key, code, name and image; parts may be left empty.
    InitDataTree(tree, sizes, "G,groupID,,groupName,3,,,sizeName,4");
    EXPECT_EQ(Shape(tree), "上衣(S,M,L) 裤子(28) 上衣(XL)");
    EXPECT_EQ(Images(*tree.topLevelItem(0)), "3(4,4,4)");

    // Grouping starts at the current record, so S is missing after one step. The parent links
    // above differ: they took in the first row although the position was 1.
    sizes.Next();
    InitDataTree(tree, sizes, "G,groupID,,groupName,3,,,sizeName,4");
    EXPECT_EQ(Shape(tree), "上衣(M,L) 裤子(28) 上衣(XL)");
}

TEST(DataTree, RefusesADescriptionItCannotRead)
{
    QTreeWidget tree;
    // In order: nothing at all, an unknown kind, no image, an image that is no number, a start key
    // without a mode, an unknown field, and a group without its record part.
    for (const char* description :
         {"", "X,orgID", "T,orgID,orgNo,orgName,parentOrgID", "T,orgID,orgNo,orgName,parentOrgID,twelve",
          "T,orgID,orgNo,orgName,parentOrgID,12,{A}", "T,orgID,orgNo,orgName,missing,12", "G,orgID,,orgName,1"})
        EXPECT_THROW(InitDataTree(tree, Organisations(), description), Error) << description;
}

/// The programs and functions of two modules, spelt in several cases as the cached tables spell them.
struct Menu {
    DataSet modules;
    DataSet programs;
    DataSet programFunctions;
    DataSet functions;
};

// The module is "sale" in one program row and "Sale" in another, and D05 also occurs as d05, so a
// join that minded case would lose rows.
Menu SampleMenu()
{
    Table modules({{"moduleName"}, {"moduleDsc"}});
    modules.AppendRow({"Sale", " 销售管理 "});
    modules.AppendRow({"Stock", "库存管理"});
    Table programs({{"moduleName"}, {"programName"}, {"programDsc"}, {"programType"}});
    programs.AppendRow({"sale", "D05", "销售订单", "F"});
    programs.AppendRow({"Stock", "E01", "库存查询", "R"});
    programs.AppendRow({"Sale", "D22", "客户销售", "X"});
    Table programFunctions({{"programName"}, {"functionName"}});
    programFunctions.AppendRow({"D05", "F03"});
    programFunctions.AppendRow({"d05", "f07"});
    // F99 and F0 have no row among the functions, so they give no node. F0 is also the start of
    // F03, which would show up a match on part of a name.
    programFunctions.AppendRow({"D05", "F99"});
    programFunctions.AppendRow({"D05", "F0"});
    programFunctions.AppendRow({"E01", "F06"});
    Table functions({{"functionName"}, {"functionDsc"}});
    functions.AppendRow({"F03", "新增"});
    functions.AppendRow({"F06", "打印"});
    functions.AppendRow({"F07", "审核"});
    return {DataSet(modules), DataSet(programs), DataSet(programFunctions), DataSet(functions)};
}

TEST(MenuTree, AddsModulesProgramsAndFunctions)
{
    Menu menu = SampleMenu();
    menu.programs.SetFilter("programType='F'");
    {
        QTreeWidget tree;
        // The number is the depth: 1 adds modules, 2 programs as well, and 3 functions too. Tables
        // for deeper levels may be null, and a null parent puts the modules at the top of the
        // tree.
        AddTreeMenu(tree, nullptr, 1, nullptr, nullptr, nullptr, menu.modules);
        EXPECT_EQ(Shape(tree), "销售管理 库存管理");
        EXPECT_EQ(NodeOf(*tree.topLevelItem(0)),
                  (TNodeType{.NodeKind = kModuleNode, .Key = "Sale", .Description = " 销售管理 "}));
    }
    {
        // Only the rows in view count, and the filter stays.
        QTreeWidget tree;
        AddTreeMenu(tree, nullptr, 2, nullptr, nullptr, &menu.programs, menu.modules);
        EXPECT_EQ(Shape(tree), "销售管理(销售订单) 库存管理");
        EXPECT_EQ(menu.programs.FilterText(), "programType='F'");
    }
    const DataSet programs = menu.programs.Unfiltered();
    {
        QTreeWidget tree;
        AddTreeMenu(tree, nullptr, 2, nullptr, nullptr, &programs, menu.modules);
        EXPECT_EQ(Shape(tree), "销售管理(销售订单,客户销售) 库存管理(库存查询)");
        // The type letter becomes a number: F gives 1, R gives 2, and the X of D22 gives 0.
        EXPECT_EQ(NodeOf(*Find(tree, "销售订单")),
                  (TNodeType{.NodeKind = kProgramNode, .Key = "D05", .Description = "销售订单", .ProgramType = 1}));
        EXPECT_EQ(NodeOf(*Find(tree, "库存查询")).ProgramType, 2);
        EXPECT_EQ(NodeOf(*Find(tree, "客户销售")).ProgramType, 0);
    }
    {
        QTreeWidget tree;
        auto* root = new QTreeWidgetItem(&tree, {"全部"});
        AddTreeMenu(tree, root, 3, &menu.functions, &menu.programFunctions, &programs, menu.modules);
        EXPECT_EQ(Shape(tree), "全部(销售管理(销售订单(新增,审核),客户销售),库存管理(库存查询(打印)))");
        EXPECT_EQ(NodeOf(*Find(tree, "审核")),
                  (TNodeType{.NodeKind = kFunctionNode, .Key = "F07", .Description = "审核"}));
    }
}

TEST(MenuTree, ShowsHowFarEachNodeIsGranted)
{
    const Menu menu = SampleMenu();
    Table granted({{"programName"}, {"functionName"}});
    granted.AppendRow({"d05", "f03"});
    granted.AppendRow({"D05", "F07"});
    granted.AppendRow({"E01", "ALL"});
    // E0 is no program of the menu but the start of E01, so this row must not grant F06 of E01.
    granted.AppendRow({"E0", "F06"});
    QTreeWidget tree;
    InitPermissionTree(tree, nullptr, DataSet(granted), menu.functions, menu.programFunctions, menu.programs,
                       menu.modules);
    // Sale: D05 has both functions but not ALL, D22 nothing; Stock: E01 has ALL but not its one function.
    EXPECT_EQ(Images(*tree.topLevelItem(0)), "13(14(14,14),12)");
    EXPECT_EQ(Images(*tree.topLevelItem(1)), "12(12(12))");

    // ALL is matched in any case but as a whole: "AL" is not granted, and neither is E0 with F0,
    // although both are the beginnings of names in a granted row.
    EXPECT_EQ(GetPermission(DataSet(granted), "E01", "all"), kGranted);
    EXPECT_EQ(GetPermission(DataSet(granted), "E01", "AL"), kNotGranted);
    EXPECT_EQ(GetPermission(DataSet(granted), "E0", "F0"), kNotGranted);
}

TEST(MenuTree, SelectNodeSumsUpTheChildren)
{
    // A node is granted when its children are all granted, and partly granted when only some are.
    // Children that are at most partly granted, 13 here, leave it not granted, and a node without
    // children keeps its image, here 5.
    const std::pair<std::vector<int>, int> cases[] = {
        {{14, 14}, kGranted}, {{14, 12}, kPartlyGranted}, {{13, 12}, kNotGranted}, {{13, 13}, kNotGranted}, {{}, 5},
    };
    for (const auto& [children, image] : cases) {
        QTreeWidget tree;
        auto* node = new QTreeWidgetItem(&tree);
        SetImageIndex(*node, 5);
        for (const int child : children)
            SetImageIndex(*new QTreeWidgetItem(node), child);
        SelectNode(*node);
        EXPECT_EQ(ImageIndex(*node), image);
    }
}

TEST(MenuTree, ShowsTheImagesOfTheTree)
{
    QTreeWidget tree;
    auto* node = new QTreeWidgetItem(&tree, {"a"});
    // The index is set before the tree has images, so the icon stays empty until SetTreeImages
    // goes over the existing nodes. Nodes added later get their icon as soon as their index is
    // set.
    SetImageIndex(*node, 1);
    EXPECT_TRUE(node->icon(0).isNull());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    SetTreeImages(tree, {QIcon(), QIcon(red)});
    EXPECT_FALSE(node->icon(0).isNull());
    auto* other = new QTreeWidgetItem(node, {"b"});
    // Index 0 holds an empty icon in the list, so the icon stays null although the images are
    // there.
    SetImageIndex(*other, 0);
    EXPECT_TRUE(other->icon(0).isNull());
    SetImageIndex(*other, 1);
    EXPECT_FALSE(other->icon(0).isNull());
}

} // namespace
} // namespace pellora
