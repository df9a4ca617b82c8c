#pragma once

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace pellora {

/// What a node of a menu, permission or record tree stands for. The node carries it, and it goes with the node.
struct TNodeType {
    /// One of the kinds below; 0 for a node that carries none.
    qint32 NodeKind = 0;
    /// The module's, program's or function's name, or the record's key.
    QString Key;
    /// The record's code.
    QString Code;
    /// The module's, program's or function's description, or the record's text.
    QString Description;
    /// For a program: 1 for a program of type "F", 2 for "R", else 0.
    qint32 ProgramType = 0;

    friend bool operator==(const TNodeType&, const TNodeType&) = default;
};

enum NodeKind : qint32 { kModuleNode = 1, kProgramNode = 2, kFunctionNode = 3, kRecordNode = 8 };

/// What a node of a permission tree shows: its image index.
enum PermissionImage : int { kNotGranted = 12, kPartlyGranted = 13, kGranted = 14 };

/// The record that a node carries; an empty one when it carries none.
TNodeType NodeOf(const QTreeWidgetItem& item);
void SetNode(QTreeWidgetItem& item, const TNodeType& node);

/// The node's image index, which stands for its image whether selected or not and for its state; -1 for none.
int ImageIndex(const QTreeWidgetItem& item);
/// Shows the image of that index from the tree's images, when it has one.
void SetImageIndex(QTreeWidgetItem& item, int index);

/// The pictures that the image indexes of the tree's nodes stand for, which every node shows at once.
void SetTreeImages(QTreeWidget& tree, const QList<QIcon>& images);

} // namespace pellora

Q_DECLARE_METATYPE(pellora::TNodeType)
