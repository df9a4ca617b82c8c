#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QToolButton;

namespace pellora {

class TqxGrid;

/// What needs the user's attention now, one kind of alert at a time: purchase and sale orders past their dates,
/// receivables past their term, deliveries between the chain's organisations not yet received, stock below its
/// minimum, sales into negative stock, styles short of sizes and the VIP customers' birthdays. Each kind is a procedure
/// of the server that reads the user's own settings of it. A double-click opens the bill or VIP customer of the row
/// through the form factory of the window's opener.
///
/// The main window makes it after a change of user and shows it only when one of its kinds has rows: it presses the
/// buttons of "Panel1" in turn and looks for a grid whose first cell is filled.
class TfrmAlertReport : public TfrmBasic {
    Q_OBJECT

public:
    /// The number of the kinds, which number their buttons "SpeedButton1" to "SpeedButton8".
    static constexpr int kKinds = 8;

    explicit TfrmAlertReport(QWidget* owner = nullptr);
    ~TfrmAlertReport() override;

    /// The result set and the first grid, with the row number column alone.
    void FormCreate() override;
    /// The columns of the current kind, titled from the column dictionary. It replaces the base's captions.
    void RefreshCaption() override;

    void FormShow();
    /// Shows the kind that ends the button's name.
    void SpeedButton1Click(QAbstractButton& button);
    /// Asks the server for the current kind's rows and shows them; offline nothing is asked and nothing changes.
    void ReportChange();
    /// A new grid in place of the old one, laid out, with the kind's columns and the result's rows.
    void Query();
    /// The kind's columns, then the result's rows and totals; only a grid with rows opens anything.
    void FillGrid();
    /// Opens the bill or VIP customer of the grid's current row, modally, through the opener's form factory.
    void TqxGridDblClick();
    void FormResize();

    /// From 1 to kKinds.
    int Kind() const { return m_kind; }
    /// The call that asks for the kind's rows as the user: the procedure, two blanks, the user and '0000'.
    Q_INVOKABLE QString CallText(int kind) const;
    /// The program that the kind's rows open; '' for the kinds that open nothing.
    static QString TargetProgram(int kind);
    /// The caption of the kind's button.
    static QString KindCaption(int kind);

    DataSet& Result() { return m_result; }
    TqxGrid* Grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Enter on a row of the grid opens it, as a double-click does; Escape closes the list.
    void FormKeyDown(QKeyEvent& key) override;

private:
    TqxGrid* NewGrid();
    /// Puts the grid in place of the old one, which goes once the event that may run on it is over.
    void SetGrid(TqxGrid* grid);

    QWidget* m_buttons = nullptr;
    QFrame* m_bevel = nullptr;
    QFrame* m_shapeBK = nullptr;
    QLabel* m_programDesc = nullptr;
    QFrame* m_shapeGrid = nullptr;
    TqxGrid* m_grid = nullptr;
    DataSet m_result;
    int m_kind = 1;
};

} // namespace pellora
