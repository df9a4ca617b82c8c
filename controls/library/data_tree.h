#pragma once

#include "controls/library/tree_nodes.h"

#include <QHash>

#include <vector>

namespace pellora {

class DataSet;

/// Builds a tree of records from a description, the form that windows give their trees in:
///
/// - "T,key,code,text,parent,image": records linked to their parent by the parent's key; the roots are the records
///   without a parent, and below each node come the records whose parent it is, depth first in the rows' order.
/// - the same followed by a start key and a mode: the record with that key alone, with its subtree below it in mode
///   "2", or with the chain of its superiors above it in mode "1".
/// - "G,group key,,group text,group image,,,member text,member image": groups of records that follow each other with
///   the same group key, from the current row on, with a node for each record below its group's.
///
/// A "T" node shows the trimmed text and carries a TNodeType of kind kRecordNode with the record's key, code and text.
/// The tree is cleared, made read-only, opens the node that becomes current, and has its first node selected. The
/// rows in view are used, and their cursor and filter stay as they were. Throws Error when the description is none
/// of these or names a field that the rows lack.
void InitDataTree(QTreeWidget& tree, const DataSet& rows, const QString& description);

/// Which fields of parent-linked records make a tree.
struct RecordTreeFields {
    QString key;
    QString code;
    QString text;
    QString parent;
    /// The image index of every node; -1 for none.
    int image = -1;
};

/// Parent-linked records, indexed once by key and by parent, from which trees are built.
///
/// Keys compare without regard to case, and a blank parent is no parent. A record becomes one node at most, so a
/// cycle of parents, or a record that is its own parent, ends a walk instead of running on.
class RecordTree {
public:
    /// Takes the rows in view. Throws Error when a field is not there.
    RecordTree(const DataSet& rows, RecordTreeFields fields);

    /// The node of the record with this key, added below `parent` or at the top; null when there is no such record,
    /// or it has its node already.
    QTreeWidgetItem* AddRecord(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& key);
    /// Adds the records whose parent has this key below `parent` (at the top when null), each with its own below it;
    /// the roots for an empty key.
    void AddChildren(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& parentKey);
    /// Puts the superiors of a top-level node's record above it, one level each: the parent becomes the top-level
    /// node with the node as its first child, and so on up to a record without a parent, or whose parent is missing.
    /// Returns the new top-level node.
    QTreeWidgetItem* AddSuperiors(QTreeWidget& tree, QTreeWidgetItem* top);

private:
    struct Record {
        QString key;
        QString code;
        QString text;
        QString parent;
        bool placed = false;
    };

    QTreeWidgetItem* Place(QTreeWidget& tree, QTreeWidgetItem* parent, int record);
    const std::vector<int>& ChildrenOf(const QString& key) const;

    RecordTreeFields m_fields;
    std::vector<Record> m_records;
    /// The first record of each key, and the records of each parent in order; both by the case-folded key.
    QHash<QString, int> m_byKey;
    QHash<QString, std::vector<int>> m_byParent;
};

} // namespace pellora
