#pragma once

// Sales over time: one row per group of goods, one quantity column per period, and the totals; the sales curve of a
// row draws its quantities period by period.

#include "modules/analysis/analysis_query.h"

namespace pellora {

/// The sale analysis. Its columns follow the result's fields by position: the group's one or two labels, a quantity
/// per period titled by the period, then the total quantity, the amount and, for administrators only, the profit.
class TfrmSPanSaleAnalysis : public analysis::TfrmAnalysisQuery {
    Q_OBJECT

public:
    explicit TfrmSPanSaleAnalysis(QWidget* owner = nullptr);

    /// After the base's: the menu item "销售曲线" under the charts.
    void Init() override;
    /// Defines the columns from the result's fields and fills the grid itself; without a result it does nothing.
    void FillGrid() override;
    /// After the base's: the current row's quantity in each period, as a line.
    void CreateLineChart() override;
    /// After the base's: the first kind of sale, weeks, by goods, and the titles of the empty grid.
    void FormShow() override;

    /// The menu item "销售曲线": the curve, in front of the grid.
    void N5Click();

private:
    /// Whether the grouping of the result shows one label column only: by year, gender or season.
    bool OneLabel() const;

    /// The grouping position of the result that the grid shows, taken when it is filled.
    QString m_groupKey;
};

} // namespace pellora
