#pragma once

// How the stock of each style and colour is spread over the shops and warehouses and over the sizes, on one screen.

#include "modules/analysis/analysis_query.h"

namespace pellora {

/// The sizes of the size groups in a result by their position: the j-th size of every group shares the j-th size
/// column, whose title stacks the groups' j-th size names. It holds at most kMostGroups groups of kMostSizes sizes;
/// what lies beyond is left out, and Truncated() says so.
class SizePositions {
public:
    static constexpr int kMostGroups = 50;
    static constexpr int kMostSizes = 50;

    /// The groups in the order given, each with its sizes in their order within the group (`orderBy` of the group's
    /// sizes), names from the sizes. A group given twice counts once.
    SizePositions(const QStringList& groupIDs, const DataSet* groupSizes, const DataSet* sizes);

    /// The size columns: as many as the longest group has sizes.
    int PositionCount() const;
    /// The title of a size column, from 0: each group's size name at the position, joined by "|".
    QString Title(int position) const;
    /// The position, from 0, of a size within its group; -1 when the group or the size is not in the table.
    int PositionOf(const QString& groupID, const QString& sizeID) const;
    /// Whether the group is in the table, and not among those left out.
    bool Holds(const QString& groupID) const;
    bool Truncated() const { return m_truncated; }

private:
    struct Group {
        QString key;
        QStringList sizeIDs;
        QStringList names;
    };
    std::vector<Group> m_groups;
    bool m_truncated = false;
};

/// The stock distribution: each row one style, colour and warehouse with its quantity in each size column, the row's
/// total ("合计"), and the style's total ("总计") on the style's last row.
class TfrmSPstInventroyDistribute : public analysis::TfrmAnalysisQuery {
    Q_OBJECT

public:
    explicit TfrmSPstInventroyDistribute(QWidget* owner = nullptr);

    /// After the base's: the user's warehouse as the scope, and the titles of the empty grid.
    void FormShow() override;
    /// Builds the columns and fills the rows itself; offline it shows the columns alone.
    void FillGrid() override;
    /// Recomputes the row's "合计" and every style's "总计". Column and text are not used.
    void sgdInventorySetEditText(TqxGrid& grid, int col, int row, const QString& text);

protected:
    /// The fixed grouping of the procedure.
    QString GroupByValue() const override;

private:
    void RowTotal(TqxGrid& grid, int row) const;
    void StyleTotals(TqxGrid& grid) const;

    /// The size columns of the grid as it was built: the first and the one after the last.
    int m_firstSize = 0;
    int m_endSize = 0;
};

} // namespace pellora
