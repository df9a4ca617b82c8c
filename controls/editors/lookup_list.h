#pragma once

#include "controls/editors/inplace_edit.h"
#include "controls/editors/search.h"
#include "platform/data/data_set.h"

namespace pellora {

/// A pop-up table of the records of a lookup table, code and name, from which the user picks one: with the arrow
/// keys and Enter, a double-click, by typing the beginning of a code or name (an input method's words too), or with
/// "查找(&Q)", which asks for a code or name and goes to the first row from the current one that has it.
///
/// Into an edit box it writes the name as the text and the key as its key hint; into a grid, the code into the grid's
/// edit box, which the grid resolves to the key when the user leaves the cell. A style that the receiving grid's rows
/// already hold quantities of cannot be changed there. With MultiSelect each row has a check, and OK lists the checked
/// keys in SelectList.
///
/// The records are read through a view of their own, in the table's order and filter: the table's cursor, filter and
/// order stay as they were, and finding a row costs a hash look-up.
class TqxLookUpList : public TqxInplaceEdit {
    Q_OBJECT

public:
    /// 300 × 200.
    explicit TqxLookUpList(QWidget* owner);

    const DataSet* LookUpDataSet() const { return m_source; }
    /// The records; not owned.
    void SetLookUpDataSet(const DataSet* rows) { m_source = rows; }
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& field) { m_keyField = field; }
    const QString& CodeField() const { return m_codeField; }
    void SetCodeField(const QString& field) { m_codeField = field; }
    const QString& DisplayField() const { return m_displayField; }
    void SetDisplayField(const QString& field) { m_displayField = field; }

    /// Of the current row; empty when there is none.
    QString KeyValue() const;
    QString CodeValue() const;
    QString DisplayValue() const;
    /// The keys of the checked rows, joined by ",", once OK has been pressed with MultiSelect.
    const QString& SelectList() const { return m_selectList; }

    /// "修改(&E)": the owner opens the maintenance window of the looked-up table.
    void SetOnEditClick(std::function<void(TqxLookUpList& list)> handler) { m_onEditClick = std::move(handler); }

    TqxGrid* InnerGrid() const { return m_grid; }
    /// Grid columns of the inner grid.
    int CheckCol() const { return MultiSelect() ? 1 : -1; }
    int CodeCol() const { return MultiSelect() ? 2 : 1; }
    int NameCol() const { return CodeCol() + 1; }
    int KeyCol() const { return CodeCol() + 2; }

    /// Makes the first row from the current one whose code or name is the text current; false when there is none.
    bool FindText(const QString& text);
    /// Makes the first row whose code, or else whose name, begins with the text current.
    bool FindBeginning(const QString& text);

    void Popup() override;
    void DoEvent() override;

protected:
    void CheckAll(bool checked) override;
    bool TakesKey(const QKeyEvent& key) const override;
    void KeyTaken(const QKeyEvent& key) override;
    bool InputTaken(const QInputMethodEvent& event) override;

private:
    void AskAndFind();
    void Typed(QString typed, const QString& piece);
    QString CurrentCell(int col) const;

    const DataSet* m_source = nullptr;
    QString m_keyField;
    QString m_codeField;
    QString m_displayField;
    std::function<void(TqxLookUpList&)> m_onEditClick;

    /// The records the inner grid shows, a view of the lookup table's own.
    DataSet m_rows;
    TqxGrid* m_grid = nullptr;
    RowSearch m_search;
    TypeAhead m_typed;
    QString m_selectList;
};

} // namespace pellora
