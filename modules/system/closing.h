#pragma once

#include "shell/closing/closing_window.h"

#include <QDate>

namespace pellora {

/// The monthly closing of the tenant's books: once no product of the user's warehouse is below zero and the user has
/// confirmed, the server freezes every bill of the month that has ended. While open bills of that month hold it up,
/// the window stays open and lists them; a double-click opens each in its own program.
class TfrmSPacClosingCheckMonthly : public TfrmClosing {
    Q_OBJECT

public:
    explicit TfrmSPacClosingCheckMonthly(QWidget* owner = nullptr);

    /// The first day that a closing of the month after `closedYear`/`closedMonth` leaves open, as the server works it
    /// out: that month's closing day, its last for a stored `closingDay` of 0 or one that the month lacks. Every bill
    /// dated before it is frozen.
    static QDate FreezeDate(int closedYear, int closedMonth, int closingDay);

protected:
    QString ClosingCall() override;
    /// Which day's bills are to be frozen.
    QString Question() override;
    /// Whether the user's warehouse holds no product below zero; tells the user when it does.
    bool MayClose() override;
    /// The cached period and record of closings, then the main window's status line.
    void Closed() override;
};

} // namespace pellora
