#pragma once

#include "controls/editors/inplace_edit.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace pellora {

class DataSet;
class TqxCheckTree;

/// Which records of a parent-linked table a tree picker shows, relative to the record CurrentID.
enum TTreeType : quint8 {
    /// All records, from those without a parent down.
    ttAll = 0,
    /// The superiors of the record, from its parent up; not the record itself.
    ttSup = 1,
    /// The record and its superiors.
    ttCurrentSup = 2,
    /// The records below it; not the record itself.
    ttSub = 3,
    /// The record with all records below it.
    ttCurrentSub = 4,
};

/// A pop-up tree over records linked to their parent by key, such as organisations. Enter or a double-click takes
/// the node: an edit box receives its key as the key hint and its text. With MultiSelect the nodes carry checks, which
/// a double-click or the space bar toggles and Ctrl+A and Ctrl+D set, and OK lists the checked keys in SelectList.
///
/// The records are read through a view of their own: the table's cursor and filter stay as they were. A cycle of
/// parents ends the walk, so every record appears once at most.
class TqxTreeEdit : public TqxInplaceEdit {
    Q_OBJECT

public:
    /// 200 × 200.
    explicit TqxTreeEdit(QWidget* owner);

    const DataSet* GetDataSet() const { return m_rows; }
    /// The records; not owned.
    void SetDataSet(const DataSet* rows) { m_rows = rows; }
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& field) { m_keyField = field; }
    const QString& CodeField() const { return m_codeField; }
    void SetCodeField(const QString& field) { m_codeField = field; }
    const QString& DisplayField() const { return m_displayField; }
    void SetDisplayField(const QString& field) { m_displayField = field; }
    /// Without it the tree stays empty.
    const QString& ParentField() const { return m_parentField; }
    void SetParentField(const QString& field) { m_parentField = field; }
    /// Kept for the caller.
    const QString& GroupField() const { return m_groupField; }
    void SetGroupField(const QString& field) { m_groupField = field; }
    /// The record the range is relative to; found without regard to case by its leading part.
    const QString& CurrentID() const { return m_currentID; }
    void SetCurrentID(const QString& key) { m_currentID = key; }
    TTreeType TreeType() const { return m_treeType; }
    void SetTreeType(TTreeType type) { m_treeType = type; }

    /// Of the selected node; empty when none is.
    QString GetKeyValue() const;
    QString GetCodeValue() const;
    QString GetDisplayValue() const;
    /// The keys of the checked nodes in the tree's order, joined by ",", once OK has been pressed with MultiSelect.
    const QString& SelectList() const { return m_selectList; }

    QTreeWidget* Tree() const { return m_tree; }

    void Popup() override;
    void DoEvent() override;

protected:
    void CheckAll(bool checked) override;

private:
    void Build();

    const DataSet* m_rows = nullptr;
    QString m_keyField;
    QString m_codeField;
    QString m_displayField;
    QString m_parentField;
    QString m_groupField;
    QString m_currentID;
    TTreeType m_treeType = ttAll;
    QTreeWidget* m_tree = nullptr;
    TqxCheckTree* m_checkTree = nullptr;
    QToolButton* m_edit = nullptr;
    QString m_selectList;
};

} // namespace pellora
