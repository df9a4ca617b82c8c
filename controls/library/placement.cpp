/*
 * Sets a pop-up's geometry from its anchor's rectangle and two limits, keeping its width.
 */
#include "controls/library/placement.h"

#include <QWidget>

#include <algorithm>

namespace pellora {

void AdjustPos(QWidget& popup, const QRect& anchor, int rightLimit, int bottomLimit)
{
    const int width = popup.width();
    int height = popup.height();

    int left = std::max(anchor.x() + anchor.width() - width, 15);
    if (left + width > rightLimit)
        left = rightLimit - width - 10;

    int top = anchor.y() + anchor.height() + 2;
    if (top + height > bottomLimit - 20)
        top = anchor.y() - height;
    // With the anchor at y 100, a height of 150 gives top -50; the height becomes 100, so the
    // pop-up still ends at the anchor.
    if (top < 0) {
        height += top;
        top = 0;
    }
    popup.setGeometry(left, top, width, height);
}

} // namespace pellora
