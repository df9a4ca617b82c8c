#pragma once

#include "runtime/forms/basic.h"
#include "shell/targets/month_calendar.h"
#include "shell/targets/target_window.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace pellora {

class TqxGrid;

/// The daily sale targets of one month: for each child organisation of an organisation or, when it has none, for
/// each of its employees. The plan grid shows the days with their weekly sums, the month's total, the average per day
/// and the business days; the trial grid beside it spreads a planned monthly amount over weeks and days by
/// percentages, and over the entities by shares, and can write the result into the plan.
///
/// A saved plan goes to the server through its file "Cache\Update\OT" + YYMM + organisation + ".txt" (GBK, CR LF),
/// which replaces the month's targets as a whole and is deleted once the server holds them. A file whose upload
/// failed waits there and is sent again when the window next opens or saves online. The targets of the entities that
/// the plan shows no column for (those revoked or departed, or out of the user's view) are written into the file as
/// they are stored, so that the month's replacement keeps them.
class TfrmTslOrgSaleTargets : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmTslOrgSaleTargets(QWidget* owner = nullptr);
    ~TfrmTslOrgSaleTargets() override;

    void FormCreate() override;

    /// The plan grid, made anew for every month and organisation; null before the first.
    TqxGrid* Grid() const { return m_grid; }
    TqxGrid* CalcGrid() const { return m_calcGrid; }
    TqxState State() const { return m_state; }
    /// Also shows the state on the status panel.
    void SetState(TqxState state);

    /// Rebuilds the plan grid for the month of `month` with the targets that the server holds. Offline it does
    /// nothing.
    void CreatePlan(const QDate& month, const QString& orgID, bool perOrg);
    /// Deletes the month's targets on the server, and its file waiting to be sent, which would put them back.
    /// Returns whether the server deleted them; a failure is shown.
    bool DeletePlan(const QDate& month, const QString& orgID, bool perOrg);
    /// Writes the plan's file and sends every waiting file. Returns whether the server took this one. Throws Error when
    /// the file cannot be written.
    bool SavePlan(const QDate& month, const QString& orgID, bool perOrg);
    /// Sends a plan's file to the server as one batch: the month's old targets go, and the file's come, together.
    /// True once the server holds exactly the file's targets of the month. A file naming an entity that is none of the
    /// organisation's children or staff is set aside unsent, since the month's replacement could never reach its rows.
    bool SaveToServer(const QString& fileName);
    /// Sends every waiting plan file and deletes each that the server took; returns the paths of those.
    QStringList SendWaiting();

    /// The folder of the waiting files, with a trailing separator.
    QString UpdateFolder();
    /// Where a file that can never be sent is kept, beside the waiting ones, with a trailing separator.
    QString RefusedFolder();
    /// The path of the month's file of the organisation.
    QString PlanFile(const QDate& month, const QString& orgID);
    /// Empties the amounts of every row of the grid but the business days.
    static void ClearGrid(TqxGrid& grid);

    // "新增F1", "修改F2", "保存F3" and "删除F5" ask the program's rights as the editor base does: a new plan takes the
    // right to add (F03), a save of any other the right to change (F04), and a deletion the right to delete (F05),
    // after which the user is asked.
    void spbInsertClick();
    void spbEditClick();
    void spbSaveClick();
    void spbDeleteClick();
    void SpeedButton1Click();
    void spbConnectClick();

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    void LayOutGrids();
    /// Writes the plan's file, replacing one of the same name, and returns its path. Throws Error when it cannot.
    QString WritePlanFile(const QDate& month, const QString& orgID, bool perOrg);
    /// Sends the waiting files and tells when the plan's own is not taken.
    bool SendPlan(const QString& path);
    /// Moves a file that can never be sent out of the waiting ones and tells why.
    void SetAside(const QString& path, const QString& reason);

    // The plan grid
    void SetEditText(int col, const QString& value);
    void SelectCell(int col, int row, bool& canSelect);
    /// The column's week sums, total and daily average.
    void SumColumn(int col);
    int EntityColumns() const;

    // The trial grid
    void MakeCalcGrid();
    void CalcSelectCell(int col, int row, bool& canSelect);
    void CalcSetEditText(int col, int row, const QString& value);
    std::optional<qint64> PlannedAmount() const;
    void WriteTrialIntoPlan();

    TqxGrid* m_grid = nullptr;
    TqxGrid* m_calcGrid = nullptr;
    std::optional<MonthCalendar> m_calendar;
    /// The stored targets of the month of entities without a column, as lines of the plan's file.
    QStringList m_kept;
    QString m_keptOrg;
    TqxState m_state = TqxState::isBrowser;
    TargetFrames m_frames;
    OrgMonthChooser* m_chooser = nullptr;
    QLabel* m_panel2 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QToolButton* m_insert = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_trial = nullptr;
    QToolButton* m_connect = nullptr;
    bool m_shown = false;
    /// While the trial grid's current row follows the plan's, which is no choice of the user.
    bool m_followingPlan = false;
};

} // namespace pellora
