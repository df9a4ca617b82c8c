/*
 * Checks the frame of handles that lets a user move and size a control in place. The fixture
 * attaches a TSizer to a label; the tests then drag with the mouse or press keys on the sizer and
 * compare the label's geometry after each step. The geometry carries over from one step to the
 * next, so the order of the drags matters. Giving the focus to the line edit ends the sizer.
 */
#include "controls/column_dialog/sizer.h"
#include "tests/controls/editors/pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace pellora::testing {
namespace {

class Sizing : public ::testing::Test {
protected:
    Sizing()
    {
        window.resize(400, 300);
        picture = new QLabel("图片", &window);
        picture->setGeometry(50, 40, 100, 80);
        other = new QLineEdit(&window);
        other->setGeometry(10, 250, 100, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        sizer = new TSizer;
        sizer->SetControl(picture);
    }

    // Both points are in the sizer's coordinates. The move event is built by hand so that it
    // reports the left button as held.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(sizer, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), sizer->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(sizer, &move);
        QTest::mouseRelease(sizer, Qt::LeftButton, {}, to);
    }

    QWidget window;
    QLabel* picture = nullptr;
    QLineEdit* other = nullptr;
    // A QPointer, because the sizer deletes itself when it loses the focus and the test must see
    // that it has gone.
    QPointer<TSizer> sizer;
};

TEST_F(Sizing, HandlesMoveAndSizeTheControl)
{
    EXPECT_EQ(sizer->parentWidget(), &window);
    // The sizer exceeds the label by 2 pixels on each side: 50 - 2 = 48 and 100 + 4 = 104.
    EXPECT_EQ(sizer->geometry(), QRect(48, 38, 104, 84));
    EXPECT_TRUE(sizer->hasFocus());
    KeepPicture(window, "sizer");
    const struct {
        int handle;
        QPoint at;
        TSizer::Hit hit;
    } handles[] = {{1, {2, 2}, TSizer::kTopLeft},        {2, {51, 2}, TSizer::kTop},
                   {3, {101, 2}, TSizer::kTopRight},     {4, {101, 41}, TSizer::kRight},
                   {5, {101, 81}, TSizer::kBottomRight}, {6, {51, 81}, TSizer::kBottom},
                   {7, {2, 81}, TSizer::kBottomLeft},    {8, {2, 41}, TSizer::kLeft}};
    for (const auto& h : handles) {
        EXPECT_TRUE(sizer->HandleRect(h.handle).contains(h.at)) << h.handle;
        EXPECT_EQ(sizer->HitTest(h.at), h.hit) << h.handle;
    }
    EXPECT_EQ(sizer->HitTest({30, 30}), TSizer::kClient);

    // The bottom-right corner makes it larger, the middle moves it.
    Drag({101, 81}, {121, 91});
    EXPECT_EQ(picture->geometry(), QRect(50, 40, 120, 90));
    Drag({40, 40}, {60, 50});
    EXPECT_EQ(picture->geometry(), QRect(70, 50, 120, 90));
    // The handle is looked up again because the label is now 90 high, which shifts the middle of
    // the left side.
    const QPoint left = sizer->HandleRect(8).center();
    Drag(left, left + QPoint(10, 0));
    // The left edge moves 10 to the right and the right edge stays: x goes from 70 to 80, the
    // width from 120 to 110.
    EXPECT_EQ(picture->geometry(), QRect(80, 50, 110, 90));

    // And so do the arrow keys, with Shift for the size.
    QTest::keyClick(sizer, Qt::Key_Left);
    QTest::keyClick(sizer, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(picture->geometry(), QRect(79, 50, 110, 91));
}

TEST_F(Sizing, LosingTheFocusRemovesTheHandlesAndKeepsTheBounds)
{
    Drag({40, 40}, {50, 60});
    const QRect moved = picture->geometry();
    EXPECT_EQ(moved, QRect(60, 60, 100, 80));
    QTest::mouseClick(other, Qt::LeftButton);
    // Delivers the pending deferred deletion, without which the sizer would still exist here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sizer.isNull());
    EXPECT_EQ(picture->geometry(), moved);
}

} // namespace
} // namespace pellora::testing
