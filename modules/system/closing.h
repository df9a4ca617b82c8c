#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

#include <QDate>

namespace pellora {

class BlockingBills;

/// The monthly closing of the tenant's books: once no product of the user's warehouse is below zero and the user has
/// confirmed, the server freezes every bill of the month that has ended. While open bills of that month hold it up,
/// the window stays open and lists them; a double-click opens each in its own program.
class TfrmSPacClosingCheckMonthly : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmSPacClosingCheckMonthly(QWidget* owner = nullptr);

    /// The first day that a closing of the month after `closedYear`/`closedMonth` leaves open, as the server works it
    /// out: that month's closing day, its last for a stored `closingDay` of 0 or one that the month lacks. Every bill
    /// dated before it is frozen.
    static QDate FreezeDate(int closedYear, int closedMonth, int closingDay);

    /// Asks the server to close the month. True once it has: nothing held it up. Open bills fill the grid; a call
    /// that failed, or gave no answer, tells the user why. Either way the month stays open.
    bool CloseMonth();

    void FormShow();
    void GridDBClick(int row);
    /// Closes the window, once the event loop comes round: a window being shown cannot close yet.
    void WMMYMSG();

    BlockingBills& Bills() const { return *m_bills; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Closes the window by a queued call to WMMYMSG().
    void PostClose();
    /// Whether the user's warehouse holds no product below zero; tells the user when it does.
    bool StockAllowsClosing();
    /// After a closing: the cached period and record of closings, then the main window's status line.
    void ShowNewPeriod();

    BlockingBills* m_bills = nullptr;
    DataSet m_blocking;
    bool m_shown = false;
};

} // namespace pellora
