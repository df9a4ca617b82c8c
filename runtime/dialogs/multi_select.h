#pragma once

#include "controls/library/tree_nodes.h"
#include "runtime/forms/basic.h"

class QCheckBox;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace pellora {

class DataSet;
class Row;

/// The base of the dialogs in which the user picks any number of rows of one data set (styles, organisations ...)
/// into a chosen list, then confirms one action on them. The rows come into the source list by a filter (Enter in the
/// box at the top left) or one by one by their code (Enter in the box at the top right), move between the two lists,
/// or give way to "所有", every row. OK joins the chosen keys, each quoted, into SelectValue() and calls DoEvent(),
/// where a derived dialog turns them into its result.
///
///     TfrmMutiSelect dialog(this);
///     dialog.SetCache(Cache());
///     dialog.SetItemData(Cache()->DataSets("TbsStyles"));
///     dialog.SetItemID("styleID");
///     dialog.SetItemNo("styleNo");
///     dialog.SetItemCaption("styleName");
///     dialog.exec();
///     if (dialog.ResultOK()) ... dialog.SelectValue() ...
class TfrmMutiSelect : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmMutiSelect(QWidget* owner = nullptr);
    ~TfrmMutiSelect() override;

    /// The seventh hook, after the six of the base window: runs once OK has put the chosen keys into SelectValue(),
    /// before the dialog closes. An override calls the inherited one first, turns the keys into the dialog's result and
    /// may keep that with SetSelectValue(). An empty SelectValue() means every row ("所有") or none chosen. A refusal
    /// (SilentAbort) keeps the dialog open.
    virtual void DoEvent();

    // What the opener sets before showing the dialog.

    const QString& ItemID() const { return m_itemID; }
    /// The key field of the rows.
    void SetItemID(const QString& field) { m_itemID = field; }
    const QString& ItemCaption() const { return m_itemCaption; }
    /// The field that names a row in the lists.
    void SetItemCaption(const QString& field) { m_itemCaption = field; }
    const QString& ItemNo() const { return m_itemNo; }
    /// The code field, by which a row is picked.
    void SetItemNo(const QString& field) { m_itemNo = field; }
    DataSet* ItemData() const { return m_itemData; }
    /// The rows to choose from; not owned. A shared cached table is read through copies of its own, so that its filter
    /// and position stay as they were.
    void SetItemData(DataSet* rows) { m_itemData = rows; }
    const QString& ItemFilter() const { return m_itemFilter; }
    /// Which rows Enter in the filter box lists; empty for all.
    void SetItemFilter(const QString& filter) { m_itemFilter = filter; }

    // What the opener reads afterwards.

    /// Whether the dialog was confirmed with OK.
    bool ResultOK() const { return m_resultOK; }
    /// After OK: the chosen keys, each quoted, separated by "," ('k1','k2'), or what DoEvent() made of them.
    const QString& SelectValue() const { return m_selectValue; }
    void SetSelectValue(const QString& value) { m_selectValue = value; }

    /// Adds an entry for the row to the list, unless an entry there carries its key already. The entry shows two
    /// blanks, the code, two blanks and the caption, and carries the row's trimmed key, code and caption.
    void AddTo(QListWidget& list, const Row& row);
    /// The record that a list entry carries.
    static TNodeType EntryOf(const QListWidgetItem& entry);

    QTabWidget* Pages() const { return m_pages; }
    /// The page "选择资料", on which a derived dialog may add controls of its own.
    QWidget* SelectionPage() const { return m_selectionPage; }
    QLineEdit* edtTree() const { return m_edtTree; }
    /// The button beside the filter box: what it does is the derived dialog's business.
    QToolButton* spbList() const { return m_spbList; }
    QLineEdit* edtItem() const { return m_edtItem; }
    QListWidget* lvwSource() const { return m_lvwSource; }
    QListWidget* lvwDest() const { return m_lvwDest; }
    QPushButton* spbAddOne() const { return m_spbAddOne; }
    QPushButton* spbAddAll() const { return m_spbAddAll; }
    QPushButton* spbDeleteOne() const { return m_spbDeleteOne; }
    QPushButton* spbDeleteAll() const { return m_spbDeleteAll; }
    QCheckBox* chkAll() const { return m_chkAll; }
    QPushButton* spbOK() const { return m_spbOK; }
    QPushButton* spbCancle() const { return m_spbCancle; }

protected:
    // The handlers of the dialog's controls. A derived dialog may replace one; the replacement calls this one.

    /// Moves the selected entry of the source list to the chosen list; also a double-click or Enter on the entry.
    virtual void spbAddOneClick();
    /// Moves the selected chosen entry back; also a double-click or Enter on the entry.
    virtual void spbDeleteOneClick();
    /// Moves every entry of the source list to the end of the chosen list.
    virtual void spbAddAllClick();
    /// Moves every chosen entry back to the end of the source list.
    virtual void spbDeleteAllClick();
    /// Enter: the row whose code is typed joins the chosen list, or "编号不存在！".
    virtual void edtItemKeyPress(QKeyEvent& key);
    /// Enter: the rows of ItemFilter() join the source list. An override may set the filter first.
    virtual void edtTreeKeyPress(QKeyEvent& key);
    /// "所有" chosen: both lists empty and the boxes locked; unchosen: the boxes free again.
    virtual void chkAllClick();
    virtual void spbOKClick();
    virtual void spbCancleClick();

    /// Whether the key is Enter, on the main keys or the keypad.
    static bool IsEnter(const QKeyEvent& key);

    /// The dialog keeps its size, grown to what its pages need, a derived dialog's too.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Moves an entry to the end of the other list; where that list has its key already, the entry only goes.
    static void MoveEntry(QListWidget& from, int row, QListWidget& to);
    static bool Holds(const QListWidget& list, const QString& key);

    QString m_itemID;
    QString m_itemCaption;
    QString m_itemNo;
    DataSet* m_itemData = nullptr;
    QString m_itemFilter;
    bool m_resultOK = false;
    QString m_selectValue;

    QTabWidget* m_pages = nullptr;
    QWidget* m_selectionPage = nullptr;
    QLineEdit* m_edtTree = nullptr;
    QToolButton* m_spbList = nullptr;
    QLineEdit* m_edtItem = nullptr;
    QListWidget* m_lvwSource = nullptr;
    QListWidget* m_lvwDest = nullptr;
    QPushButton* m_spbAddOne = nullptr;
    QPushButton* m_spbAddAll = nullptr;
    QPushButton* m_spbDeleteOne = nullptr;
    QPushButton* m_spbDeleteAll = nullptr;
    QCheckBox* m_chkAll = nullptr;
    QPushButton* m_spbOK = nullptr;
    QPushButton* m_spbCancle = nullptr;
};

} // namespace pellora
