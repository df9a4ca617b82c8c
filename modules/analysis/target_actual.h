#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"
#include "shell/targets/month_calendar.h"
#include "shell/targets/target_window.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QLabel;

namespace pellora {

class TqxGrid;

namespace analysis {

/// The month's sale targets against what the tills sold: for each child organisation of an organisation or, when it
/// has none, for each of its employees, every day's sales with the day's and the month's achievement so far, and the
/// same for all of them together, with the weeks' and the month's sums, the average per day and the business days.
///
/// Each build first has the server work out the month's sales of every target row of the tenant from the till's
/// sales, then reads the targets. Offline the window keeps what it shows.
class TfrmTslOrgSaleTargetAct : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmTslOrgSaleTargetAct(QWidget* owner = nullptr);
    ~TfrmTslOrgSaleTargetAct() override;

    void FormCreate() override;

    /// The result grid, made anew by every build; null before the first.
    TqxGrid* Grid() const { return m_grid; }

    /// Rebuilds the grid for the month of `month`, per child organisation of `orgID` when `perOrg`, else per employee.
    void CreatePlan(const QDate& month, const QString& orgID, bool perOrg);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();

    /// An entity's sales of each day into column `col`, its daily achievement beside them and the cumulative one in
    /// the column after.
    void FillTargetActual(int col, const DataSet& targets, const QString& keyField, const QString& key);
    /// The row's total over the entities shown and, for a day, the achievement of all of them together.
    void SumRowTotals(int row);
    void ComputeDailyAverages();
    /// Whether the column is one of the achievement columns.
    bool IsPercentColumn(int col) const;

    TqxGrid* m_grid = nullptr;
    std::optional<MonthCalendar> m_calendar;
    /// The month's targets of the build; closed between builds.
    DataSet m_targets;
    /// The build's cumulative target and sales, over all entities.
    Money m_cumulativeTarget;
    Money m_cumulativeActual;
    int m_totalCol = -1;

    OrgMonthChooser* m_chooser = nullptr;
    TargetFrames m_frames;
    QLabel* m_programDesc = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    bool m_shown = false;
};

} // namespace analysis
} // namespace pellora
