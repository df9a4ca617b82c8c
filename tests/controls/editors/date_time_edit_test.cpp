/*
 * Tests the pop-up calendar that edits a date held by an edit box or a grid cell. OpenOn() names
 * the receiver and then opens the calendar, which starts on the receiver's date; Enter or Return
 * writes the chosen day back, and Escape leaves the receiver as it was. Text that is no date makes
 * opening fail with an error.
 */
#include "controls/editors/date_time_edit.h"
#include "platform/values/timestamp.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QCalendarWidget>

namespace pellora::testing {
namespace {

class DateEditing : public EditorFixture {
protected:
    DateEditing() { Show(); }

    TqxDateTimeEdit* OpenOn(QWidget* receiver)
    {
        auto* calendar = new TqxDateTimeEdit(&window);
        calendar->SetParentControl(receiver);
        calendar->PopupAt(window, QRect(300, 40, 20, 20), window.rect());
        return calendar;
    }
};

TEST_F(DateEditing, OpensOnTheReceiversDateAndWritesTheChosenDay)
{
    edit->setText("2024-02-28");
    TqxDateTimeEdit* calendar = OpenOn(edit);
    EXPECT_EQ(calendar->GetDateTime(), QDate(2024, 2, 28));
    EXPECT_GE(calendar->width(), 267);
    EXPECT_GE(calendar->height(), 170);
    EXPECT_EQ(calendar->Calendar()->locale().language(), QLocale::Chinese);
    KeepPicture(window, "popup_date");

    // 2024 is a leap year: the day after 28 February is the 29th.
    Press(Qt::Key_Right);
    Press(Qt::Key_Enter);
    EXPECT_EQ(edit->text(), "2024-02-29");
    EXPECT_TRUE(calendar->Released());
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DateEditing, GridCellAndItsEditBoxTakeTheDate)
{
    AddColumns(3);
    grid->GetColumns(2)->SetColumnType(ctDate);
    // The time is there to show that the calendar reads only the date, and that the cell holds a
    // plain date once a day is chosen.
    grid->SetCells(2, 1, "2024-05-07 09:30:00");
    Click(2, 1);
    TqxDateTimeEdit* calendar = OpenOn(grid);
    EXPECT_EQ(calendar->GetDateTime(), QDate(2024, 5, 7));
    // Page Down goes one month on, from 7 May to 7 June.
    Press(Qt::Key_PageDown);
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 1), "2024-06-07");
    // Leaving the cell keeps the date: the edit box shows it too.
    Click(1, 1);
    EXPECT_EQ(grid->Cells(2, 1), "2024-06-07");
}

TEST_F(DateEditing, EmptyReceiverOpensOnTodayAndEscapeWritesNothing)
{
    TqxDateTimeEdit* calendar = OpenOn(edit);
    EXPECT_EQ(calendar->GetDateTime(), Timestamp::Now().Date());
    // Moves off today first, so that Escape has a changed choice to discard.
    Press(Qt::Key_Down);
    Press(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(calendar->Released());
}

TEST_F(DateEditing, TextThatIsNoDateRefusesToOpen)
{
    edit->setText("2024-13-45");
    // Made without OpenOn(), since opening throws and the pointer is still needed afterwards to
    // watch the editor's end.
    auto* calendar = new TqxDateTimeEdit(&window);
    QPointer<TqxDateTimeEdit> watched(calendar);
    calendar->SetParentControl(edit);
    try {
        calendar->PopupBelow(window, *edit);
        ADD_FAILURE() << "opened on a date that does not exist";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "“2024-13-45”不是有效的日期");
    }
    // The editor is freed by a deferred deletion, so the pointer turns null only after this.
    Settle();
    EXPECT_TRUE(watched.isNull()) << "an editor that cannot open frees itself";
}

} // namespace
} // namespace pellora::testing
