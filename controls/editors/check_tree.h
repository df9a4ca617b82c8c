#pragma once

#include <QHash>
#include <QTreeWidget>

namespace pellora {

/// A tree whose every node can be checked, shown by the images "checked" and "unchecked". A double-click or the space
/// bar toggles a node, and its whole subtree with it; a node that becomes unchecked unchecks its ancestors too, while
/// checking a node never checks them.
///
/// Flags are kept by the node's absolute index: its place when the tree is read from the top, every node before its
/// children.
class TqxCheckTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit TqxCheckTree(QWidget* parent = nullptr);

    /// False for an index never set.
    bool GetChecked(int index) const { return m_checked.value(index, false); }
    void SetChecked(int index, bool checked);
    bool IsChecked(const QTreeWidgetItem& item) const { return GetChecked(AbsoluteIndex(item)); }
    /// Checks or unchecks every node.
    void SetAllChecked(bool checked);
    /// Toggles a node as a double-click does.
    void Toggle(QTreeWidgetItem& item);
    /// Gives every node the image of its flag; for nodes added after the flags were set.
    void ShowChecks();

    int AbsoluteIndex(const QTreeWidgetItem& item) const;
    QTreeWidgetItem* ItemAtIndex(int index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Mark(QTreeWidgetItem& item, int index, bool checked);
    void MarkSubtree(QTreeWidgetItem& item, bool checked);

    QHash<int, bool> m_checked;
};

} // namespace pellora
