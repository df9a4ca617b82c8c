/*
 * Builds a pop-up tree from parent-linked records and hands the chosen node, or the checked ones,
 * back to the caller. Popup() creates a plain or a checkable tree, Build() fills it with the range
 * that m_treeType names around m_currentID, and DoEvent() passes the result on. m_tree points to
 * the tree in either mode, while m_checkTree is set only for multiple selection and so tells the
 * other methods which mode is in force.
 */
#include "controls/editors/tree_edit.h"

#include "controls/editors/check_tree.h"
#include "controls/library/data_tree.h"
#include "controls/library/tree_nodes.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace pellora {
namespace {

constexpr QSize kSize(200, 200);
/// A tree this small opens wholly; a larger one shows its top level.
constexpr int kOpenAll = 200;

} // namespace

TqxTreeEdit::TqxTreeEdit(QWidget* owner) : TqxInplaceEdit(owner)
{
    m_edit = AddBarButton("修改(&E)", "Popup", true);
    m_edit->hide();
    resize(kSize);
}

// Like the two getters below, this gives an empty string before the first Popup(), when there is
// no tree yet.
QString TqxTreeEdit::GetKeyValue() const
{
    const QTreeWidgetItem* item = m_tree ? m_tree->currentItem() : nullptr;
    return item ? NodeOf(*item).Key : QString();
}

QString TqxTreeEdit::GetCodeValue() const
{
    const QTreeWidgetItem* item = m_tree ? m_tree->currentItem() : nullptr;
    return item ? NodeOf(*item).Code : QString();
}

QString TqxTreeEdit::GetDisplayValue() const
{
    const QTreeWidgetItem* item = m_tree ? m_tree->currentItem() : nullptr;
    return item ? NodeOf(*item).Description.trimmed() : QString();
}

void TqxTreeEdit::Popup()
{
    WaitCursor wait;
    if (MultiSelect()) {
        m_checkTree = new TqxCheckTree;
        m_tree = m_checkTree;
    } else {
        // Cleared so that CheckAll() and DoEvent() do not reach for the check tree of an earlier
        // opening.
        m_checkTree = nullptr;
        m_tree = new QTreeWidget;
        m_tree->setHeaderHidden(true);
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TqxTreeEdit::Ok);
    }
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetContent(m_tree);

    Build();
    if (m_checkTree)
        m_checkTree->ShowChecks();

    int nodes = 0;
    // Counting stops at 201 nodes, which is enough to know that the tree is large without walking
    // through it.
    for (QTreeWidgetItemIterator it(m_tree); *it && nodes <= kOpenAll; ++it)
        ++nodes;
    if (nodes <= kOpenAll)
        m_tree->expandAll();
    else
        m_tree->expandToDepth(0);
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    TqxInplaceEdit::Popup();
}

void TqxTreeEdit::Build()
{
    if (!m_rows || !m_rows->IsOpen() || m_parentField.isEmpty())
        return;
    RecordTree records(*m_rows,
                       {.key = m_keyField, .code = m_codeField, .text = m_displayField, .parent = m_parentField});
    QTreeWidget& tree = *m_tree;
    if (m_treeType == ttAll) {
        // An empty parent key starts the walk at the records that have no parent.
        records.AddChildren(tree, nullptr, QString());
        return;
    }

    // An ID of "a1" can find the record "A102"; the ranges then work with the key "A102".
    const std::optional<Row> current =
        m_rows->Find(m_keyField, m_currentID, LocateOptions(loCaseInsensitive) | loPartialKey);
    // The record may have been found by the leading part of its key: its children name its whole key.
    const QString below = current ? current->Text(m_keyField) : m_currentID;
    // Shown only where the range includes it; placed and taken away otherwise, so that a cycle of parents cannot
    // bring it back among its own superiors or subordinates.
    const auto leaveOut = [&](const QString& key) { delete records.AddRecord(tree, nullptr, key); };

    switch (m_treeType) {
    case ttSup:
        if (current) {
            leaveOut(current->Text(m_keyField));
            if (QTreeWidgetItem* parent = records.AddRecord(tree, nullptr, current->Text(m_parentField)))
                records.AddSuperiors(tree, parent);
        }
        break;
    case ttCurrentSup:
        if (current) {
            if (QTreeWidgetItem* top = records.AddRecord(tree, nullptr, current->Text(m_keyField)))
                records.AddSuperiors(tree, top);
        }
        break;
    case ttSub:
        if (current)
            leaveOut(current->Text(m_keyField));
        // If no record was found, the ID itself serves as the parent key, so records that name a
        // missing parent can still be listed.
        records.AddChildren(tree, nullptr, below);
        break;
    case ttCurrentSub: {
        // Without the record, the table's current one stands in as the root.
        const QString rootKey = current ? current->Text(m_keyField) : m_rows->Text(m_keyField);
        QTreeWidgetItem* root = records.AddRecord(tree, nullptr, rootKey);
        records.AddChildren(tree, root, below);
        break;
    }
    case ttAll:
        break;
    }
}

void TqxTreeEdit::CheckAll(bool checked)
{
    if (m_checkTree)
        m_checkTree->SetAllChecked(checked);
}

void TqxTreeEdit::DoEvent()
{
    if (auto* edit = qobject_cast<QLineEdit*>(ParentControl()); edit && m_tree && m_tree->currentItem()) {
        // The key hint goes in before the text, because setText() emits textChanged and its
        // receivers should find the new key.
        SetKeyHint(*edit, GetKeyValue());
        edit->setText(GetDisplayValue());
    }
    if (m_checkTree) {
        QStringList keys;
        int index = 0;
        // GetChecked() takes a node's position in this walk, so the index must advance with the
        // iterator. With A and C checked out of A, B and C, the list becomes "A,C".
        for (QTreeWidgetItemIterator it(m_checkTree); *it; ++it, ++index) {
            if (m_checkTree->GetChecked(index))
                keys << NodeOf(**it).Key;
        }
        m_selectList = keys.join(',');
    }
    // The base class comes last, so that whatever it sets off finds the edit box and m_selectList
    // already up to date.
    TqxInplaceEdit::DoEvent();
}

} // namespace pellora
