#include "controls/editors/date_time_edit.h"

#include "controls/grid/grid.h"
#include "platform/error.h"
#include "platform/values/timestamp.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace pellora {
namespace {

constexpr QSize kSize(267, 170);

/// The text the receiver holds now.
QString ReceiverText(const QWidget* receiver)
{
    if (const auto* grid = qobject_cast<const TqxGrid*>(receiver))
        return grid->Cells(grid->Col(), grid->Row());
    if (const auto* edit = qobject_cast<const QLineEdit*>(receiver))
        return edit->text();
    return {};
}

} // namespace

TqxDateTimeEdit::TqxDateTimeEdit(QWidget* owner) : TqxInplaceEdit(owner), m_calendar(new QCalendarWidget)
{
    // Month and day names in Chinese, whatever the process's locale.
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    SetContent(m_calendar);
    resize(kSize);
    connect(m_calendar, &QCalendarWidget::activated, this, &TqxDateTimeEdit::Ok);
}

QDate TqxDateTimeEdit::GetDateTime() const
{
    return m_calendar->selectedDate();
}

void TqxDateTimeEdit::SetDateTime(QDate date)
{
    m_calendar->setSelectedDate(date);
}

void TqxDateTimeEdit::Popup()
{
    const QString text = ReceiverText(ParentControl()).trimmed();
    if (text.isEmpty()) {
        SetDateTime(Timestamp::Now().Date());
    } else {
        const std::optional<Timestamp> moment = Timestamp::Parse(text);
        if (!moment)
            throw Error(QString("“%1”不是有效的日期").arg(text.left(40)));
        SetDateTime(moment->Date());
    }
    const QSize needed = m_calendar->minimumSizeHint();
    resize(std::max(kSize.width(), needed.width() + 2), std::max(kSize.height(), needed.height() + BarHeight() + 3));
    TqxInplaceEdit::Popup();
}

void TqxDateTimeEdit::DoEvent()
{
    const QString date = DateText(GetDateTime());
    if (TqxGrid* grid = ParentGrid()) {
        const int col = grid->Col();
        const int row = grid->Row();
        grid->SetCells(col, row, date);
        // The edit box on the cell shows the date too, or its older text would overwrite the cell when the user
        // leaves it.
        if (QLineEdit* box = grid->EditBox(); box && grid->EditCol() == col && grid->EditRow() == row)
            box->setText(date);
    } else if (auto* edit = qobject_cast<QLineEdit*>(ParentControl())) {
        edit->setText(date);
    }
    TqxInplaceEdit::DoEvent();
}

bool TqxDateTimeEdit::TakesKey(const QKeyEvent& key) const
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return false;
    return TqxInplaceEdit::TakesKey(key);
}

} // namespace pellora
