#pragma once

#include <QHash>
#include <QWidget>

class QLabel;

namespace pellora {

class DataSet;
class TfrmCache;
class TqxGrid;

/// The bills that hold up a closing, as the monthly closing and a shop's daily closing list them: a label that says
/// what to do, over a framed grid of the procedure's rows `billID`, `billCode`, `Code`, `billNo`, `orgName` and
/// `dateCreated`. A double-click opens the row's bill in its own program, through the main window's form factory,
/// modally; a code that the window's table does not know opens nothing.
class BlockingBills : public QWidget {
    Q_OBJECT

public:
    /// `programs` gives the program that opens a bill of each `billCode`.
    BlockingBills(const QString& message, QHash<QString, QString> programs, QWidget* parent = nullptr);

    /// Lays the grid out for the rows, titled from the column dictionary, and fills it; the message and the grid show
    /// from now on if there are any. The grid reads the rows until it is filled again, so they must outlive it.
    void Fill(TfrmCache& cache, DataSet& rows);

    /// Opens the bill of a row of the grid through the factory of `opener`, the main window, and frees it once it is
    /// closed. A row without a key, with a code of no program or of one the user may not use does nothing.
    void OpenBill(QWidget* opener, int row);

    /// The program that opens a bill of the code; '' for none.
    QString ProgramOf(const QString& billCode) const { return m_programs.value(billCode.trimmed()); }

    TqxGrid& Grid() const { return *m_grid; }
    QLabel& Message() const { return *m_message; }

signals:
    /// The user double-clicked a row of the grid.
    void BillChosen(int row);

private:
    QHash<QString, QString> m_programs;
    QLabel* m_message = nullptr;
    QWidget* m_frame = nullptr;
    TqxGrid* m_grid = nullptr;
};

} // namespace pellora
