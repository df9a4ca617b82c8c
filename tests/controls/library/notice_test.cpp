/*
 * Checks the modal hint box: its title, text, icon, button, closing keys and width. The call under
 * test returns only when the box has closed, so a MessageBoxAnswerer must exist before it; its
 * timer fires inside the modal loop, records the box and answers it.
 */
#include "controls/library/notice.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/support/printers.h"

#include <QFontMetrics>
#include <QTest>

#include <gmock/gmock.h>

namespace pellora {
namespace {

using ::testing::ElementsAre;

TEST(Notice, IsAnInformationWithOneYesButton)
{
    MessageBoxAnswerer answerer;
    ShowHintMessage("款式已有相关数量，不允许修改");
    ASSERT_EQ(answerer.Shown().size(), 1);
    const ShownMessage& shown = answerer.Shown()[0];
    EXPECT_EQ(shown.text, "款式已有相关数量，不允许修改");
    EXPECT_EQ(shown.title, "信息");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_THAT(shown.buttons, ElementsAre("是(&Y)"));
}

TEST(Notice, ClosesWithEnterOrEscape)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A new answerer for each key starts its record empty, so the count of one belongs to that
        // key alone.
        MessageBoxAnswerer answerer([key](QMessageBox& box) { QTest::keyClick(&box, key); });
        ShowHintMessage("你没有执行此项操作的权限");
        EXPECT_EQ(answerer.Shown().size(), 1);
    }
}

TEST(Notice, AShortOneIsWideEnoughForItsTitleBesideTheTitleBarsButtons)
{
    int width = 0;
    int room = 0;
    MessageBoxAnswerer answerer([&](QMessageBox& box) {
        // Measured while the box is still open; the results are kept outside because the box is
        // gone when the call returns.
        width = box.width();
        // The title with the window manager's icon and three buttons beside it, each about seven heights of text.
        const QFontMetrics metrics(box.font());
        room = metrics.horizontalAdvance(box.windowTitle()) + 7 * metrics.height();
        box.defaultButton()->click();
    });
    ShowHintMessage("是否日结?");
    ASSERT_EQ(answerer.Shown().size(), 1);
    EXPECT_GE(width, room);
}

} // namespace
} // namespace pellora
