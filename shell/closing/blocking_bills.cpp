/*
 * Lists the bills that hold up a closing and opens the one the user picks. The widget starts with
 * its label and frame hidden; Fill() binds the grid to the caller's rows and reveals both when
 * there are rows. A double-click only emits BillChosen, so the owner decides which main window
 * goes to OpenBill(). That method reads the key and the code from the columns Fill() laid out, so
 * Fill() has to come first.
 */
#include "shell/closing/blocking_bills.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "runtime/cache/cache.h"
#include "shell/main/main_window.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace pellora {
namespace {

// The grid's columns: the row number, then the procedure's fields.
enum Col { kKey = 1, kCode = 2, kType = 3, kNumber = 4, kOrganisation = 5, kDate = 6, kColumns = 7 };

} // namespace

BlockingBills::BlockingBills(const QString& message, QHash<QString, QString> programs, QWidget* parent)
    : QWidget(parent), m_programs(std::move(programs))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_message = new QLabel(message, this);
    m_message->setObjectName("lblMessage");
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    layout->addWidget(m_message);

    auto* frame = new QFrame(this);
    frame->setObjectName("Panel1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto* framed = new QVBoxLayout(frame);
    framed->setContentsMargins(1, 1, 1, 1);
    m_grid = new TqxGrid(frame);
    m_grid->setObjectName("Grid");
    m_grid->SetShowSum(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->SetReadOnly(true);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->SetGridStyle({gsColorRow});
    m_grid->Events().OnDBlClick = [this](TqxGrid& grid) { emit BillChosen(grid.Row()); };
    framed->addWidget(m_grid);
    layout->addWidget(frame, 1);
    // Focus given to this widget lands in the grid, so the keys work on the list at once.
    setFocusProxy(m_grid);
    // The message says that the bills below hold the closing up, so it shows only with them.
    m_message->hide();
    m_frame = frame;
    m_frame->hide();
}

void BlockingBills::Fill(TfrmCache& cache, DataSet& rows)
{
    // Seven columns: number 0 for the row number, then the six of the table below at their Col
    // positions.
    m_grid->SetColCount(kColumns);
    TqxColumn& number = *m_grid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetTitleAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    // The type is shown under the caption of a type of anything.
    const struct {
        int col;
        const char* field;
        const char* caption;
        int width;
    } columns[] = {
        {kKey, "billID", "billID", -1},
        {kCode, "billCode", "billCode", -1},
        {kType, "Code", "cstType", 100},
        {kNumber, "billNo", "billNo", 150},
        {kOrganisation, "orgName", "orgName", 100},
        {kDate, "dateCreated", "dateCreated", 100},
    };
    // The key and the code get a width of -1, unlike the four columns meant for reading, but must
    // stay in the grid: OpenBill() takes them from their cells.
    for (const auto& each : columns) {
        TqxColumn& column = *m_grid->Columns(each.col);
        column.SetFieldName(each.field);
        column.SetTitle(cache.GetFieldDesc(each.caption));
        column.SetWidth(each.width);
    }
    m_grid->Columns(kType)->SetCountOn(true);
    m_grid->SetDataSet(&rows);
    m_grid->RefreshData();
    const bool any = rows.RecordCount() > 0;
    m_message->setVisible(any);
    m_frame->setVisible(any);
}

void BlockingBills::OpenBill(QWidget* opener, int row)
{
    // BillChosen carries the grid's current row unchecked, so a row that holds no data is turned
    // away here.
    if (!m_grid->IsDataRow(row))
        return;
    const QString key = m_grid->Cells(kKey, row).trimmed();
    const QString program = ProgramOf(m_grid->Cells(kCode, row));
    auto* main = qobject_cast<TfrmMain*>(opener);
    if (key.isEmpty() || program.isEmpty() || main == nullptr)
        return;
    // The factory opens whatever it is asked for: like the menu, a row leads only where the user holds a right.
    if (main->Cache() == nullptr || !main->Cache()->ProgramCanUsed(program))
        return;
    std::unique_ptr<TfrmBasic> bill;
    {
        // The wait cursor covers only the building of the window; its scope ends before exec(),
        // which would otherwise run the whole modal window under it.
        const WaitCursor wait;
        bill = main->CreateEditor(program, key);
    }
    if (!bill)
        return;
    bill->exec();
    main->FreeEditor(std::move(bill));
}

} // namespace pellora
