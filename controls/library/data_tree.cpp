/*
 * Fills a tree widget from rows, following a comma-separated description whose first item picks
 * one of two ways. Groups are made in a single pass over the rows. Linked records are first copied
 * into a RecordTree and indexed by key and by parent, and its walks down or up then make the
 * nodes. Those walks share the placed marks of the records, so one RecordTree serves for one tree
 * only. InitDataTree() connects the expanding of nodes before it makes the first node current, so
 * that this node opens as well.
 */
#include "controls/library/data_tree.h"

#include "controls/library/texts.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/text/collation.h"

#include <QTreeWidget>

namespace pellora {
namespace {

// Indexing and lookups both go through here, so "a1" and "A1 " are one key, and a blank parent
// becomes the empty key under which the roots are filed.
QString Folded(const QString& key)
{
    return key.trimmed().toCaseFolded();
}

[[noreturn]] void BadDescription(const QString& description)
{
    throw Error(QString("树的说明“%1”不正确").arg(description));
}

int ImageNumber(const QString& text, const QString& description)
{
    bool ok = false;
    const int image = text.toInt(&ok);
    if (!ok)
        BadDescription(description);
    return image;
}

QTreeWidgetItem* NewItem(QTreeWidget& tree, QTreeWidgetItem* parent)
{
    return parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
}

/// Opens the node that becomes current, and closes the one before unless it leads to the new one.
void ExpandCurrent(QTreeWidget& tree)
{
    const QString marker = "autoExpand";
    // Filling the same tree again finds the marker left by the first time and makes no second
    // connection; the marker is the tree's child, so it goes when the tree does.
    if (tree.findChild<QObject*>(marker, Qt::FindDirectChildrenOnly))
        return;
    auto* expander = new QObject(&tree);
    expander->setObjectName(marker);
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, expander,
                     [](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         bool leadsToCurrent = false;
                         // Climbs from the new node to its root. Going from a parent to its child
                         // meets the parent and leaves it open; going from the child to a sibling
                         // does not meet the child, which is closed.
                         for (QTreeWidgetItem* item = current; item && previous; item = item->parent())
                             leadsToCurrent = leadsToCurrent || item == previous;
                         if (previous && !leadsToCurrent)
                             previous->setExpanded(false);
                         if (current)
                             current->setExpanded(true);
                     });
}

void AddGroups(QTreeWidget& tree, const DataSet& rows, const QStringList& items, const QString& description)
{
    // Items 2, 5 and 6, counted from 0, are not read, but they must be there to keep the later
    // ones in place; items beyond the ninth are ignored.
    if (items.size() < 9)
        BadDescription(description);
    const int groupKey = rows.FieldIndex(items[1]);
    const int groupText = rows.FieldIndex(items[3]);
    const int groupImage = ImageNumber(items[4], description);
    const int memberText = rows.FieldIndex(items[7]);
    const int memberImage = ImageNumber(items[8], description);

    QTreeWidgetItem* group = nullptr;
    QString lastKey;
    for (int position = std::max(rows.Position(), 0); position < rows.RecordCount(); ++position) {
        const Row row = rows.At(position);
        const QString key = row.Text(groupKey);
        // Only neighbouring rows are compared: the keys A, A, B, A make three groups. The test for
        // no group yet makes one even when the first key is empty and so equals the initial
        // lastKey.
        if (!group || !SameText(key, lastKey)) {
            group = new QTreeWidgetItem(&tree);
            group->setText(0, row.Text(groupText).trimmed());
            SetImageIndex(*group, groupImage);
            lastKey = key;
        }
        auto* member = new QTreeWidgetItem(group);
        member->setText(0, row.Text(memberText).trimmed());
        SetImageIndex(*member, memberImage);
    }
}

} // namespace

RecordTree::RecordTree(const DataSet& rows, RecordTreeFields fields) : m_fields(std::move(fields))
{
    const int key = rows.FieldIndex(m_fields.key);
    const int code = rows.FieldIndex(m_fields.code);
    const int text = rows.FieldIndex(m_fields.text);
    const int parent = rows.FieldIndex(m_fields.parent);
    m_records.reserve(rows.RecordCount());
    for (const Row row : rows) {
        const int index = static_cast<int>(m_records.size());
        m_records.push_back({row.Text(key), row.Text(code), row.Text(text), row.Text(parent)});
        const QString folded = Folded(m_records.back().key);
        // Of records that share a key the first is the one found by key, yet each is still filed
        // under its parent and can get a node there.
        if (!m_byKey.contains(folded))
            m_byKey.insert(folded, index);
        m_byParent[Folded(m_records.back().parent)].push_back(index);
    }
}

QTreeWidgetItem* RecordTree::Place(QTreeWidget& tree, QTreeWidgetItem* parent, int record)
{
    Record& placed = m_records[record];
    placed.placed = true;
    QTreeWidgetItem* item = NewItem(tree, parent);
    item->setText(0, placed.text.trimmed());
    SetNode(*item, {.NodeKind = kRecordNode, .Key = placed.key, .Code = placed.code, .Description = placed.text});
    if (m_fields.image >= 0)
        SetImageIndex(*item, m_fields.image);
    return item;
}

const std::vector<int>& RecordTree::ChildrenOf(const QString& key) const
{
    static const std::vector<int> kNone;
    const auto found = m_byParent.constFind(Folded(key));
    return found == m_byParent.cend() ? kNone : *found;
}

QTreeWidgetItem* RecordTree::AddRecord(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& key)
{
    const auto found = m_byKey.constFind(Folded(key));
    if (Folded(key).isEmpty() || found == m_byKey.cend() || m_records[*found].placed)
        return nullptr;
    return Place(tree, parent, *found);
}

void RecordTree::AddChildren(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& parentKey)
{
    // Depth first without recursion, so that a deep chain of records cannot exhaust the stack: each entry is a record
    // still to be placed below a node, and children go on in reverse so that they come off in the rows' order.
    std::vector<std::pair<QTreeWidgetItem*, int>> pending;
    const auto push = [&](QTreeWidgetItem* item, const QString& key) {
        const std::vector<int>& children = ChildrenOf(key);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(item, *child);
    };
    push(parent, parentKey);
    while (!pending.empty()) {
        const auto [below, record] = pending.back();
        pending.pop_back();
        // A record can be waiting twice. When A and B are each other's parent and A is placed, A
        // pushes B and B pushes A, which is dropped here.
        if (m_records[record].placed)
            continue;
        QTreeWidgetItem* item = Place(tree, below, record);
        // A record without a key is nobody's parent, least of all the roots'.
        if (!Folded(m_records[record].key).isEmpty())
            push(item, m_records[record].key);
    }
}

QTreeWidgetItem* RecordTree::AddSuperiors(QTreeWidget& tree, QTreeWidgetItem* top)
{
    const auto recordOf = [&](const QString& key) {
        const auto found = Folded(key).isEmpty() ? m_byKey.cend() : m_byKey.constFind(Folded(key));
        return found == m_byKey.cend() ? -1 : *found;
    };
    const int position = tree.indexOfTopLevelItem(top);
    if (position < 0)
        return top;
    // The chain upwards first, then its nodes from the top down, so that no subtree is moved more than once.
    std::vector<int> chain;
    for (int record = recordOf(NodeOf(*top).Key); record >= 0;) {
        const int parent = recordOf(m_records[record].parent);
        if (parent < 0 || m_records[parent].placed)
            break;
        // Marked during the climb and not only later by Place(), so that a cycle of parents stops
        // at the test above.
        m_records[parent].placed = true;
        chain.push_back(parent);
        record = parent;
    }
    if (chain.empty())
        return top;

    // Qt ignores insertChild() for an item that still belongs to a tree, so the node is taken out
    // first.
    tree.takeTopLevelItem(position);
    QTreeWidgetItem* superior = Place(tree, nullptr, chain.back());
    // A new top-level node is appended; with three roots and position 0 it lands at index 2 and is
    // moved back to 0.
    tree.insertTopLevelItem(position, tree.takeTopLevelItem(tree.indexOfTopLevelItem(superior)));
    QTreeWidgetItem* lowest = superior;
    for (auto record = chain.rbegin() + 1; record != chain.rend(); ++record)
        lowest = Place(tree, lowest, *record);
    lowest->insertChild(0, top);
    return superior;
}

void InitDataTree(QTreeWidget& tree, const DataSet& rows, const QString& description)
{
    tree.clear();
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);

    const QStringList items = StrToList(u',', description);
    if (SameText(items[0], u"G")) {
        AddGroups(tree, rows, items, description);
    } else if (SameText(items[0], u"T") && (items.size() == 6 || items.size() == 8)) {
        RecordTree records(rows, {.key = items[1],
                                  .code = items[2],
                                  .text = items[3],
                                  .parent = items[4],
                                  .image = ImageNumber(items[5], description)});
        if (items.size() == 6) {
            // Starts from the blank parent, so records in a cycle that no root leads to get no
            // node.
            records.AddChildren(tree, nullptr, QString());
        } else if (QTreeWidgetItem* root = records.AddRecord(tree, nullptr, items[6])) {
            // Another mode leaves the start record on its own; when that record is not found, the
            // tree stays empty.
            if (items[7] == u"2")
                records.AddChildren(tree, root, NodeOf(*root).Key);
            else if (items[7] == u"1")
                records.AddSuperiors(tree, root);
        }
    } else {
        BadDescription(description);
    }

    ExpandCurrent(tree);
    if (tree.topLevelItemCount() > 0)
        tree.setCurrentItem(tree.topLevelItem(0));
}

} // namespace pellora
