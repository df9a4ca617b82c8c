#include "controls/editors/check_tree.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/painting/glyphs.h"
#include "controls/library/tree_nodes.h"

#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

namespace pellora {
namespace {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;

} // namespace

TqxCheckTree::TqxCheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setExpandsOnDoubleClick(false);
    SetTreeImages(*this, {Glyph("unchecked"), Glyph("checked")});
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Guarded([&] { Toggle(*item); }); });
}

int TqxCheckTree::AbsoluteIndex(const QTreeWidgetItem& item) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(const_cast<TqxCheckTree*>(this)); *it; ++it, ++index) {
        if (*it == &item)
            return index;
    }
    return -1;
}

QTreeWidgetItem* TqxCheckTree::ItemAtIndex(int index) const
{
    if (index < 0)
        return nullptr;
    QTreeWidgetItemIterator it(const_cast<TqxCheckTree*>(this));
    for (int at = 0; *it && at < index; ++it, ++at) {
    }
    return *it;
}

void TqxCheckTree::Mark(QTreeWidgetItem& item, int index, bool checked)
{
    m_checked.insert(index, checked);
    SetImageIndex(item, checked ? kChecked : kUnchecked);
}

void TqxCheckTree::SetChecked(int index, bool checked)
{
    if (QTreeWidgetItem* item = ItemAtIndex(index))
        Mark(*item, index, checked);
    else
        m_checked.insert(index, checked);
}

void TqxCheckTree::SetAllChecked(bool checked)
{
    int index = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it, ++index)
        Mark(**it, index, checked);
}

void TqxCheckTree::MarkSubtree(QTreeWidgetItem& item, bool checked)
{
    // A subtree's nodes follow their root without a gap in the absolute order.
    int index = AbsoluteIndex(item);
    QTreeWidgetItem* stop = nullptr;
    for (QTreeWidgetItem* up = &item; up && !stop; up = up->parent()) {
        QTreeWidgetItem* parent = up->parent();
        const int next = (parent ? parent->indexOfChild(up) : indexOfTopLevelItem(up)) + 1;
        if (parent ? next < parent->childCount() : next < topLevelItemCount())
            stop = parent ? parent->child(next) : topLevelItem(next);
    }
    for (QTreeWidgetItemIterator it(&item); *it && *it != stop; ++it, ++index)
        Mark(**it, index, checked);
}

void TqxCheckTree::Toggle(QTreeWidgetItem& item)
{
    const bool checked = !IsChecked(item);
    MarkSubtree(item, checked);
    if (!checked) {
        for (QTreeWidgetItem* up = item.parent(); up; up = up->parent())
            Mark(*up, AbsoluteIndex(*up), false);
    }
}

void TqxCheckTree::ShowChecks()
{
    int index = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it, ++index)
        SetImageIndex(**it, GetChecked(index) ? kChecked : kUnchecked);
}

void TqxCheckTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentItem()) {
        Guarded([&] { Toggle(*currentItem()); });
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace pellora
