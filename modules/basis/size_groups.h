#pragma once

#include "shell/document/document.h"

#include <QListWidget>

class QGroupBox;

namespace pellora::basis {

/// The list of a size group's sizes, in the group's order. Dropping one size onto another swaps their places, and so
/// do Ctrl+Up and Ctrl+Down with the neighbour.
class SizeList : public QListWidget {
    Q_OBJECT

public:
    explicit SizeList(QWidget* parent = nullptr);

    /// The window's answer to a size dragged onto another.
    std::function<void(QListWidgetItem& dragged, QListWidgetItem& target)> OnSwap;

protected:
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// The size groups: the sets of sizes that the styles of one kind come in, each with its sizes in the order in which
/// bills and the product grid show them. The sizes of a group are kept in the shared cached `TbsGroupSizes` and stored
/// with the group, or at once when one is moved onto another.
class TfrmTbsGroups : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTbsGroups(QWidget* owner = nullptr);

    void Init() override;
    /// A size picked in the list of sizes joins the group.
    void AfterSetData(QObject& sender) override;
    /// The group's sizes too.
    void FillText() override;
    /// The group and then its sizes; when the sizes are refused, the window is still editing them.
    void Save() override;
    /// The sizes added or removed since the last save go too.
    void Cancle() override;
    /// The cached sizes of a deleted group go with it.
    void Delete() override;
    void ShowHide() override;

    /// Whether the list holds a size of that name, compared trimmed.
    bool SizeListCheck(const QString& sizeName) const;
    /// Takes the size out of the group, unless a product of one of the group's styles is made in it; refused then,
    /// and when that cannot be checked.
    void DeleteSize(const QString& groupID, const QString& sizeID);
    /// Shows the sizes of the current group, in its order.
    void ShowSizes();

    SizeList* lvwSize() const { return m_sizes; }
    QToolButton* spbAddSize() const { return m_addSize; }
    QToolButton* spbDeleteSize() const { return m_deleteSize; }
    QToolButton* spbClear() const { return m_clear; }

protected:
    void FormResize() override;

private:
    void spbAddSizeClick();
    void spbDeleteSizeClick();
    void spbClearClick();
    /// The dragged size takes the target's place in the group, and the target the dragged one's; stored at once,
    /// unless the group is still being added.
    void SwapSizes(QListWidgetItem& dragged, QListWidgetItem& target);
    /// Puts the group into edit mode unless it is being added or edited already.
    void EnsureEditing();
    QString GroupID() const;
    DataSet& GroupSizes() const;

    QGroupBox* m_frame = nullptr;
    SizeList* m_sizes = nullptr;
    QToolButton* m_addSize = nullptr;
    QToolButton* m_deleteSize = nullptr;
    QToolButton* m_clear = nullptr;
};

} // namespace pellora::basis
