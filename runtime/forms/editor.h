#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

#include <array>

class QFrame;
class QKeyEvent;
class QToolButton;

namespace pellora {

// The rules of editing that a window shares with the editor base without being an editor.

/// Refuses, with "你没有执行此项操作的权限", a function of the window's program that the user may not use.
void CheckFunctionRight(const TfrmBasic& window, const QString& functionName);
/// Asks a question with 是 and 否, 否 being the default and the answer of Escape; tells whether it was 是.
bool ConfirmQuestion(QWidget& parent, const QString& question);
/// What is asked before a deletion.
QString DeleteQuestion();
/// F1 to F5 without a modifier press the button of their place (Insert, Edit, Save, Cancle, Delete), where the window
/// has one, and accept the key.
void PressEditingButton(QKeyEvent& key, const std::array<QToolButton*, 5>& buttons);

/// The base of every window that edits the rows of one server table: it holds the table, its key field and the rows,
/// keeps the editing state and shows it, and offers the five editing operations, Insert, Edit, Save, Cancle and
/// Delete, on buttons and on F1 to F5, with their rights and refusals. The document and bill bases derive from it and
/// add the field editors, the saving and the sending.
///
/// A refusal shows its text and ends the operation with SilentAbort; the buttons and keys run the operations guarded.
class TfrmEditor : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmEditor(QWidget* owner = nullptr);
    ~TfrmEditor() override;

    /// Also shows the browsing state.
    void FormCreate() override;
    /// The base only calls the inherited one.
    void RefreshCaption() override;

    // The operations, in the order a derived window meets them. Overrides call the inherited one.

    /// Appends a new row with its system fields. Refused while a change is pending or without the right "F03".
    virtual void Insert();
    /// Puts the current row into edit mode. Refused while a change is pending, without "F04", or with no rows.
    virtual void Edit();
    /// Ends a pending change once CheckError() finds nothing; the derived windows post and send it.
    virtual void Save();
    /// Drops a pending change.
    virtual void Cancle();
    /// Deletes the current row once the user has confirmed it. Refused with no rows or without "F05".
    virtual void Delete();
    /// Connects again, and shows whether that worked.
    virtual void Connect();
    /// The window's configuration: its table, key field and the like.
    virtual void Init();
    /// Puts the reason a save must be refused into the message; the base finds none.
    virtual void CheckError(QString& message);
    /// Fills the key, tenant, creator, date and status of a new row.
    virtual void InsertSystemField(DataSet& dataSet, const QString& keyField);
    /// Opens the rows so that rows can be appended: a cached table as it is, any other as its empty result.
    virtual void ActiveTable(DataSet& dataSet, const QString& tableName);

    TqxState State() const { return m_state; }
    /// Also shows the state on the connection button.
    void SetState(TqxState state);
    /// The rows edited: the cached table of TableName() where the cache keeps it, else the window's own rows.
    DataSet* GetDataSet();
    /// Not owned.
    void SetDataSet(DataSet* rows) { m_dataSet = rows; }
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& tableName) { m_tableName = tableName; }
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& keyField) { m_keyField = keyField; }

    /// The rows of a table that is not cached.
    DataSet& OwnDataSet()
    {
        m_ownRows.SetTableName(m_tableName);
        return m_ownRows;
    }

    QToolButton* spbConnect() const { return m_connect; }
    QToolButton* spbInsert() const { return m_insert; }
    QToolButton* spbEdit() const { return m_edit; }
    QToolButton* spbSave() const { return m_save; }
    QToolButton* spbCancle() const { return m_cancel; }
    QToolButton* spbDelete() const { return m_delete; }

protected:
    /// F1 to F5 press the five buttons, whichever control has the focus.
    void FormKeyDown(QKeyEvent& key) override;
    /// Asks a question with Yes and No, and tells whether the answer was Yes.
    virtual bool Confirm(const QString& question);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* AddButton(const QString& name, const QString& text, const char* glyph, int left);
    void ShowConnection();
    void CheckRight(const QString& functionName);
    /// Puts the keyboard in the first field, in tab order, that takes typing: a record just begun or opened for a
    /// change is typed from its top.
    void FocusFirstField();

    TqxState m_state = TqxState::isBrowser;
    DataSet* m_dataSet = nullptr;
    DataSet m_ownRows;
    QString m_tableName;
    QString m_keyField;

    QFrame* m_stateBar = nullptr;
    QFrame* m_buttonBar = nullptr;
    QFrame* m_bevelTop = nullptr;
    QFrame* m_bevelBottom = nullptr;
    QToolButton* m_connect = nullptr;
    QToolButton* m_insert = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_cancel = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace pellora
