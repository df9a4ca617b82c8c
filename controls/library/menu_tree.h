#pragma once

#include "controls/library/tree_nodes.h"

namespace pellora {

class DataSet;

/// Adds the modules below `parent` (at the top when it is null) with, from depth 2 on, their programs below each, and
/// at depth 3 the functions of each program below it. Each node carries a TNodeType of its kind.
///
/// The rows: modules (moduleName, moduleDsc), programs (moduleName, programName, programDsc, programType), program
/// functions (programName, functionName) and functions (functionName, functionDsc), matched by name without regard
/// to case; a function that the functions do not describe is left out. The tables that a depth does not need may be
/// null. Their cursors and filters are left as they were.
void AddTreeMenu(QTreeWidget& tree, QTreeWidgetItem* parent, int depth, const DataSet* functions,
                 const DataSet* programFunctions, const DataSet* programs, const DataSet& modules);

/// The menu tree at depth 3, with the image of each node saying how far it is granted.
void InitPermissionTree(QTreeWidget& tree, QTreeWidgetItem* parent, const DataSet& granted, const DataSet& functions,
                        const DataSet& programFunctions, const DataSet& programs, const DataSet& modules);

/// Gives every program node the image of its function "ALL", and every function node the image of its own.
void SetPermission(QTreeWidget& tree, const DataSet& granted);

/// kGranted when `granted` (programName, functionName) has the program's function, compared without regard to case;
/// else kNotGranted.
int GetPermission(const DataSet& granted, const QString& programName, const QString& functionName);

/// SelectNode() on every program node, and on every top-level node.
void SetProgramPermission(QTreeWidget& tree);
void SetModulePermission(QTreeWidget& tree);

/// A node with children is granted when all of them are, partly granted when some of them are, and else not.
void SelectNode(QTreeWidgetItem& node);

} // namespace pellora
