#pragma once

#include <QDialog>
#include <QPointer>

#include <vector>

class QPushButton;

namespace pellora {

class TqxGrid;

/// The dialog "设置网格属性", in which the user adjusts the columns of a window's grid: title, width, default value,
/// formula, alignment, and whether the column is read-only, may stay empty, may be zero and is totalled; one row per
/// column. A ledger amount's eleven digit columns are left out, and left as they are.
///
///     TfrmProperty dialog(window);
///     dialog.SetGrid(*grid);
///     dialog.exec();
class TfrmProperty : public QDialog {
    Q_OBJECT

public:
    /// 632 × 453, centred on the window.
    explicit TfrmProperty(QWidget* owner);
    ~TfrmProperty() override;

    /// Shows the columns of this grid, which is not owned.
    void SetGrid(TqxGrid& target);
    TqxGrid* Target() const { return m_target; }
    /// The dialog's own grid, one row per column of the target.
    TqxGrid* PropertyGrid() const { return m_grid; }
    /// The target's column that a row of the dialog's grid stands for.
    int TargetCol(int row) const;

    /// "确定(&Y)": writes every row into its column, repaints the target and closes.
    void spbOKClick();
    /// "取消(&N)": closes without changes.
    void spbCancleClick();

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void BuildGrid();

    QPointer<TqxGrid> m_target;
    QWidget* m_gridFrame = nullptr;
    TqxGrid* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    /// The target column of each data row, from row 1.
    std::vector<int> m_targetCols;
};

} // namespace pellora
