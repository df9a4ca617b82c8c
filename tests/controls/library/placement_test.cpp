/*
 * Places real widgets with AdjustPos and compares their geometry with the expected rectangle.
 */
#include "controls/library/placement.h"

#include <QWidget>

#include <gmock/gmock.h>

namespace pellora {
namespace {

TEST(Placement, PutsAPopUpUnderItsAnchor)
{
    struct Case {
        const char* what;
        QSize size;
        QRect anchor;
        QRect placed;
    };
    const int right = 800;
    const int bottom = 600;
    // In the first case the right edges meet at 300 + 80 - 140 = 240, and the top is 200 + 20 plus
    // a gap of 2. In the last, neither 322 + 500 nor 300 - 500 fits, so the pop-up starts at 0 and
    // is cut to the 300 above the anchor.
    const Case cases[] = {
        {"below, right-aligned", {140, 100}, {300, 200, 80, 20}, {240, 222, 140, 100}},
        {"never closer than 15 to the left", {140, 100}, {0, 200, 80, 20}, {15, 222, 140, 100}},
        {"within the right limit", {300, 100}, {700, 200, 200, 20}, {490, 222, 300, 100}},
        {"above when there is no room below", {140, 100}, {300, 500, 80, 20}, {240, 400, 140, 100}},
        {"shorter when there is no room above either", {140, 500}, {300, 300, 80, 20}, {240, 0, 140, 300}},
    };
    for (const auto& [what, size, anchor, placed] : cases) {
        QWidget window;
        window.resize(right, bottom);
        QWidget popup(&window);
        popup.resize(size);
        AdjustPos(popup, anchor, right, bottom);
        EXPECT_EQ(popup.geometry(), placed) << what;
    }
}

} // namespace
} // namespace pellora
