/*
 * Stores a record and an image index in data roles on column 0 of a tree item, and keeps the
 * tree's icons in a child object of the tree. Setting an index or replacing the icons both end in
 * ShowImage(), which turns the stored index into the item's icon.
 */
#include "controls/library/tree_nodes.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace pellora {
namespace {

constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kImageIndexRole = Qt::UserRole + 2;

/// The pictures of a tree's image indexes, kept by the tree.
class TreeImageList : public QObject {
    Q_OBJECT

public:
    explicit TreeImageList(QTreeWidget* tree) : QObject(tree) {}

    QList<QIcon> images;
};

const TreeImageList* ImagesOf(const QTreeWidget* tree)
{
    // An item that is in no tree yet has no list; findChild() tells the list from the tree's other
    // children by its meta-object, so the class needs Q_OBJECT.
    return tree ? tree->findChild<TreeImageList*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ShowImage(QTreeWidgetItem& item, const TreeImageList* images)
{
    const int index = ImageIndex(item);
    // Without a list the icon is left alone; with one, an index outside it clears the icon.
    if (images)
        item.setIcon(0, index >= 0 && index < images->images.size() ? images->images[index] : QIcon());
}

} // namespace

TNodeType NodeOf(const QTreeWidgetItem& item)
{
    return item.data(0, kNodeRole).value<TNodeType>();
}

void SetNode(QTreeWidgetItem& item, const TNodeType& node)
{
    item.setData(0, kNodeRole, QVariant::fromValue(node));
}

int ImageIndex(const QTreeWidgetItem& item)
{
    const QVariant index = item.data(0, kImageIndexRole);
    // An unset role must be told from index 0, because toInt() gives 0 for both.
    return index.isValid() ? index.toInt() : -1;
}

void SetImageIndex(QTreeWidgetItem& item, int index)
{
    // The index is stored even when there are no pictures yet, so that SetTreeImages() can show it
    // later.
    item.setData(0, kImageIndexRole, index);
    ShowImage(item, ImagesOf(item.treeWidget()));
}

void SetTreeImages(QTreeWidget& tree, const QList<QIcon>& images)
{
    auto* list = const_cast<TreeImageList*>(ImagesOf(&tree));
    if (!list)
        list = new TreeImageList(&tree);
    list->images = images;
    for (QTreeWidgetItemIterator item(&tree); *item; ++item)
        ShowImage(**item, list);
}

} // namespace pellora

#include "tree_nodes.moc"
