#pragma once

#include "controls/editors/inplace_edit.h"

#include <QDate>

class QCalendarWidget;

namespace pellora {

/// A pop-up month calendar that opens on the receiver's date and writes the chosen date as "YYYY-MM-DD": into an
/// edit box as its text, into a grid as the current cell. Enter or a double-click on a day takes it; the arrow keys
/// move by days and weeks, Page Up and Page Down by months.
class TqxDateTimeEdit : public TqxInplaceEdit {
    Q_OBJECT

public:
    /// 267 × 170, or larger where the calendar needs it.
    explicit TqxDateTimeEdit(QWidget* owner);

    QDate GetDateTime() const;
    void SetDateTime(QDate date);

    QCalendarWidget* Calendar() const { return m_calendar; }

    /// Opens on the receiver's date, or today when it holds none. Throws Error when it holds no valid date.
    void Popup() override;
    void DoEvent() override;

protected:
    /// Enter belongs to the calendar, which takes a day with it.
    bool TakesKey(const QKeyEvent& key) const override;

private:
    QCalendarWidget* m_calendar;
};

} // namespace pellora
