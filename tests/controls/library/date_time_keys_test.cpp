/*
 * Drives the date and time key filter through a real QLineEdit and checks which characters reach
 * the box and which separators come with them. Two case tables, one for dates and one for times,
 * run through a helper that builds a fresh box per case, so no case sees the text of another. The
 * other tests set up their own box for editing keys, a read-only box, text committed by an input
 * method, and the direct call that takes the key by reference.
 */
#include "controls/library/date_time_keys.h"
#include "tests/support/printers.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

namespace pellora {
namespace {

// A refused key shows as an `after` without that character; an added separator shows as one that
// `keys` does not contain.
struct Typing {
    DateTimeKind kind;
    const char* before;
    const char* keys;
    const char* after;
};

/// Types each key into a real edit box that holds `before`, with the filter in place.
QString Typed(DateTimeKind kind, const QString& before, const QString& keys)
{
    QLineEdit edit;
    new DateTimeKeyFilter(kind, &edit);
    // setText leaves the cursor at the end, so the keys are typed after `before` and not in front
    // of it.
    edit.setText(before);
    edit.show();
    QTest::keyClicks(&edit, keys);
    return edit.text();
}

TEST(DateTimeKeys, GuideTypingADate)
{
    // A digit is judged by what can still follow it: after "2024-1" a 3 is refused because there
    // is no month 13, and after "2024-02" a 3 is refused because no day of February starts with
    // it. The separator comes only with an accepted digit: "2024" plus 0 gives "2024-0", while
    // "2024" plus 2 stays "2024" with no hyphen left hanging.
    const Typing cases[] = {
        {DateTimeKind::Date, "", "20240507", "2024-05-07"},
        {DateTimeKind::Date, "", "2024-05-07", "2024-05-07"},
        {DateTimeKind::Date, "", "20240229", "2024-02-29"},
        {DateTimeKind::Date, "2024", "0", "2024-0"},
        {DateTimeKind::Date, "2024", "2", "2024"},
        {DateTimeKind::Date, "2024-", "1", "2024-1"},
        {DateTimeKind::Date, "2024-1", "3", "2024-1"},
        {DateTimeKind::Date, "2024-1", "2", "2024-12"},
        {DateTimeKind::Date, "2024-0", "0", "2024-0"},
        {DateTimeKind::Date, "2024-05", "4", "2024-05"},
        {DateTimeKind::Date, "2024-05", "3", "2024-05-3"},
        {DateTimeKind::Date, "2024-02", "3", "2024-02"},
        {DateTimeKind::Date, "2024-02-", "2", "2024-02-2"},
        // 29 February only in a leap year.
        {DateTimeKind::Date, "2024-02-2", "9", "2024-02-29"},
        {DateTimeKind::Date, "2000-02-2", "9", "2000-02-29"},
        {DateTimeKind::Date, "2023-02-2", "9", "2023-02-2"},
        {DateTimeKind::Date, "1900-02-2", "9", "1900-02-2"},
        {DateTimeKind::Date, "2023-02-2", "8", "2023-02-28"},
        {DateTimeKind::Date, "2024-04-3", "1", "2024-04-3"},
        {DateTimeKind::Date, "2024-04-3", "0", "2024-04-30"},
        {DateTimeKind::Date, "2024-05-3", "2", "2024-05-3"},
        {DateTimeKind::Date, "2024-05-3", "1", "2024-05-31"},
        {DateTimeKind::Date, "2024-11-3", "1", "2024-11-3"},
        {DateTimeKind::Date, "2024-12-3", "1", "2024-12-31"},
        {DateTimeKind::Date, "2024-05-0", "0", "2024-05-0"},
        {DateTimeKind::Date, "2024-05-07", "1", "2024-05-07"},
        {DateTimeKind::Date, "", "a2b0c", "20"},
    };
    for (const auto& [kind, before, keys, after] : cases)
        EXPECT_EQ(Typed(kind, before, keys), after) << before << " + " << keys;
}

TEST(DateTimeKeys, GuideTypingATime)
{
    // The first hour digit can be 2 at most, and after a 2 the next cannot be 4. In a DateTime box
    // a space takes the place of the separator between day and hour, so "2024-05-07" plus 1 gives
    // "2024-05-07 1", while a 3 there is refused together with its space.
    const Typing cases[] = {
        {DateTimeKind::Time, "", "235959", "23:59:59"},
        {DateTimeKind::Time, "", "3", ""},
        {DateTimeKind::Time, "2", "4", "2"},
        {DateTimeKind::Time, "1", "9", "19"},
        {DateTimeKind::Time, "12", "6", "12"},
        {DateTimeKind::Time, "12", "5", "12:5"},
        {DateTimeKind::Time, "12:", "5", "12:5"},
        {DateTimeKind::Time, "12:59", "6", "12:59"},
        {DateTimeKind::Time, "12:59", "3", "12:59:3"},
        {DateTimeKind::Time, "12:59:30", "1", "12:59:30"},
        {DateTimeKind::DateTime, "", "20240507123456", "2024-05-07 12:34:56"},
        {DateTimeKind::DateTime, "2024-05-07", "3", "2024-05-07"},
        {DateTimeKind::DateTime, "2024-05-07", "1", "2024-05-07 1"},
        {DateTimeKind::DateTime, "2024-05-07 2", "4", "2024-05-07 2"},
        {DateTimeKind::DateTime, "2024-05-07 23:5", "9", "2024-05-07 23:59"},
        {DateTimeKind::DateTime, "2024-05-07 23:59:59", "1", "2024-05-07 23:59:59"},
    };
    for (const auto& [kind, before, keys, after] : cases)
        EXPECT_EQ(Typed(kind, before, keys), after) << before << " + " << keys;
}

TEST(DateTimeKeys, LeaveEditingKeysToTheBox)
{
    QLineEdit edit;
    new DateTimeKeyFilter(DateTimeKind::Date, &edit);
    edit.show();
    // The fifth digit brings its hyphen, so the box holds "2024-0" and two backspaces are needed
    // to get back to "2024". The hyphen must not reappear when it is deleted.
    QTest::keyClicks(&edit, "20240");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "2024");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "");

    edit.setText("2024-05");
    edit.setReadOnly(true);
    // The filter inserts separators itself, so unchanged text shows that it adds neither digit nor
    // hyphen to a read-only box.
    QTest::keyClicks(&edit, "1");
    EXPECT_EQ(edit.text(), "2024-05");
}

TEST(DateTimeKeys, FilterWhatAnInputMethodCommits)
{
    QLineEdit edit;
    new DateTimeKeyFilter(DateTimeKind::Date, &edit);
    edit.show();
    QInputMethodEvent commit;
    // The commit arrives as one string and not as key presses. The year digits stay, 年 is dropped,
    // and the 0 brings the hyphen as it does when typed.
    commit.setCommitString("2024年0");
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), "2024-0");
    EXPECT_TRUE(edit.inputMethodHints().testFlag(Qt::ImhDate));
}

TEST(DateTimeKeys, SettleTheKeyTheyAddThemselves)
{
    QLineEdit edit("2024");
    QChar key = u'0';
    // A null key on return says the digit is already in the box, here with its hyphen, so the
    // caller must not insert it again. The cursor ends at 6, behind the new digit.
    SetDateTime(DateTimeKind::Date, edit, key);
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(edit.text(), "2024-0");
    EXPECT_EQ(edit.cursorPosition(), 6);

    key = u'5';
    // No separator is due before the 5, so the key comes back unchanged and the box is not
    // touched; inserting it is left to the caller.
    SetDateTime(DateTimeKind::Date, edit, key);
    EXPECT_EQ(key, u'5');
    EXPECT_EQ(edit.text(), "2024-0");

    key = QChar(8);
    SetDateTime(DateTimeKind::Date, edit, key);
    EXPECT_EQ(key, QChar(8));
}

} // namespace
} // namespace pellora
