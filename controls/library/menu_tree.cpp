/*
 * Builds a menu tree of modules, programs and functions by nested lookups from one set of rows to
 * the next, and shows by images what is granted. The images go from the bottom up: SetPermission()
 * looks up programs and functions in the granted rows, SetProgramPermission() then sums up each
 * program from its functions, and SetModulePermission() does so for the top-level nodes.
 * SelectNode() reads only the images of the direct children, so these calls must keep that order.
 */
#include "controls/library/menu_tree.h"

#include "platform/data/data_set.h"
#include "platform/text/collation.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace pellora {
namespace {

QTreeWidgetItem* AddNode(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& text, const TNodeType& node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, text);
    SetNode(*item, node);
    return item;
}

qint32 ProgramType(const QString& type)
{
    if (SameText(type, u"F"))
        return 1;
    if (SameText(type, u"R"))
        return 2;
    return 0;
}

// Visits a node before its children, so a visitor that sums up children, as in
// SetProgramPermission(), finds there only the images set by an earlier pass.
template <typename Visit>
void ForEachNode(QTreeWidget& tree, Visit visit)
{
    for (QTreeWidgetItemIterator item(&tree); *item; ++item)
        visit(**item);
}

} // namespace

void AddTreeMenu(QTreeWidget& tree, QTreeWidgetItem* parent, int depth, const DataSet* functions,
                 const DataSet* programFunctions, const DataSet* programs, const DataSet& modules)
{
    for (const Row module : modules) {
        const QString moduleName = module.Text("moduleName");
        QTreeWidgetItem* moduleItem =
            AddNode(tree, parent, module.Text("moduleDsc").trimmed(),
                    {.NodeKind = kModuleNode, .Key = moduleName, .Description = module.Text("moduleDsc")});
        // A null table ends the descent as a small depth does: at depth 3 without programs only
        // the modules are added.
        if (depth < 2 || !programs)
            continue;
        for (const Row program : programs->FindAll({{"moduleName", moduleName}}, loCaseInsensitive)) {
            const QString programName = program.Text("programName");
            QTreeWidgetItem* programItem = AddNode(tree, moduleItem, program.Text("programDsc"),
                                                   {.NodeKind = kProgramNode,
                                                    .Key = programName,
                                                    .Description = program.Text("programDsc"),
                                                    .ProgramType = ProgramType(program.Text("programType"))});
            // Both tables are needed: one says which functions a program uses, the other how they
            // are described.
            if (depth < 3 || !programFunctions || !functions)
                continue;
            for (const Row use : programFunctions->FindAll({{"programName", programName}}, loCaseInsensitive)) {
                const std::optional<Row> function =
                    functions->Find("functionName", use.Text("functionName"), loCaseInsensitive);
                if (!function)
                    continue;
                AddNode(tree, programItem, function->Text("functionDsc"),
                        {.NodeKind = kFunctionNode,
                         .Key = function->Text("functionName"),
                         .Description = function->Text("functionDsc")});
            }
        }
    }
}

void InitPermissionTree(QTreeWidget& tree, QTreeWidgetItem* parent, const DataSet& granted, const DataSet& functions,
                        const DataSet& programFunctions, const DataSet& programs, const DataSet& modules)
{
    AddTreeMenu(tree, parent, 3, &functions, &programFunctions, &programs, modules);
    SetPermission(tree, granted);
    SetProgramPermission(tree);
    SetModulePermission(tree);
}

void SetPermission(QTreeWidget& tree, const DataSet& granted)
{
    ForEachNode(tree, [&](QTreeWidgetItem& item) {
        const TNodeType node = NodeOf(item);
        // The image from "ALL" lasts only for a program without functions; SetProgramPermission()
        // replaces it where there are any.
        if (node.NodeKind == kProgramNode)
            SetImageIndex(item, GetPermission(granted, node.Key, "ALL"));
        else if (node.NodeKind == kFunctionNode && item.parent())
            SetImageIndex(item, GetPermission(granted, NodeOf(*item.parent()).Key, node.Key));
    });
}

int GetPermission(const DataSet& granted, const QString& programName, const QString& functionName)
{
    const bool found =
        granted.Find({{"programName", programName}, {"functionName", functionName}}, loCaseInsensitive).has_value();
    return found ? kGranted : kNotGranted;
}

void SetProgramPermission(QTreeWidget& tree)
{
    ForEachNode(tree, [](QTreeWidgetItem& item) {
        if (NodeOf(item).NodeKind == kProgramNode)
            SelectNode(item);
    });
}

void SetModulePermission(QTreeWidget& tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        SelectNode(*tree.topLevelItem(i));
}

void SelectNode(QTreeWidgetItem& node)
{
    const int children = node.childCount();
    // Without children there is nothing to sum up, and the image the node has stays.
    if (children == 0)
        return;
    int granted = 0;
    for (int i = 0; i < children; ++i)
        granted += ImageIndex(*node.child(i)) == kGranted ? 1 : 0;
    // Of three children, three granted give kGranted, one or two kPartlyGranted, and none
    // kNotGranted.
    SetImageIndex(node, granted == children ? kGranted : granted > 0 ? kPartlyGranted : kNotGranted);
}

} // namespace pellora
